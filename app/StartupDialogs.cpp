// The tutorial question and the start dialog.
#include "app/StartupDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/HelpSink.h"
#include "platform/gui/DialogUnits.h"

// Builds two modal dialogs that hand their answers back through public members, not through
// signals. The tutorial question needs its members set and then Load called before it is run. The
// start dialog takes its input in the constructor, and Check keeps its radio buttons and the
// design list in step from then on. In both, accept copies the controls into the members, so after
// a cancel the members still hold what they held before.
WelcomeTutorialQuestionDlg::WelcomeTutorialQuestionDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Welcome"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      QStringLiteral(
          "If this is the first time you have used Tarvis we would recommend running the tutorial"),
      this);
  text->setWordWrap(true);
  layout->addWidget(text);
  run_ = new QCheckBox(QStringLiteral("Run Tutorial"), this);
  layout->addWidget(run_);
  auto* later =
      new QLabel(QStringLiteral("The tutorial can be run at any later stage from the Help menu"), this);
  later->setWordWrap(true);
  layout->addWidget(later);
  doNotShow_ = new QCheckBox(QStringLiteral("Do not show this again"), this);
  layout->addWidget(doNotShow_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  setMinimumWidth(platform::gui::DialogUnits(font()).X(200));
}

// Must run before the dialog is shown: the constructor leaves both boxes unticked whatever the
// members say, and accept would then write those unticked states over the caller's values.
void WelcomeTutorialQuestionDlg::Load() {
  doNotShow_->setChecked(doNotShowAgain);
  run_->setChecked(runTutorial);
}

// The members are written before the base call ends the dialog, so the caller finds them filled
// when exec returns.
void WelcomeTutorialQuestionDlg::accept() {
  doNotShowAgain = doNotShow_->isChecked();
  runTutorial = run_->isChecked();
  QDialog::accept();
}

YAStartingDialog::YAStartingDialog(const std::string& lastFile,
                                   const std::vector<std::string>& referenceTitles, QWidget* parent)
    : QDialog(parent), group_(new QButtonGroup(this)) {
  setWindowTitle(QStringLiteral("How do you want to start Corvelle"));
  const platform::gui::DialogUnits u(font());
  auto* layout = new QGridLayout(this);
  const char* captions[] = {"Create a New Design", "Open an existing Design File",
                            "Open last Design File:", "Start with a Reference Design:"};
  // The loop index becomes the button id, so the captions must stay in the order of the Choice
  // values; the third caption, for example, gets id 2, which is kLastFile.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(captions[i]), this);
    group_->addButton(radio, i);
  }
  layout->addWidget(group_->button(0), 0, 0, 1, 2);
  layout->addWidget(group_->button(1), 1, 0, 1, 2);
  layout->addWidget(group_->button(2), 2, 0);
  lastFile_ = new QLabel(ShownLastFile(lastFile), this);
  // The label may show only the end of the path, so the tooltip carries all of it.
  lastFile_->setToolTip(QString::fromStdString(lastFile));
  layout->addWidget(lastFile_, 2, 1);
  layout->addWidget(group_->button(3), 3, 0, 1, 2);
  designs_ = new QListWidget(this);
  designs_->setSortingEnabled(true);
  designs_->setMinimumSize(u.Size(180, 60));
  layout->addWidget(designs_, 4, 0, 1, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* about = buttons->addButton(QStringLiteral("About Corvelle"), QDialogButtonBox::HelpRole);
  layout->addWidget(buttons, 5, 0, 1, 2);

  // Without a last file there is nothing to reopen, so that choice cannot be picked; the reference
  // choice is tied to the titles in the same way below.
  group_->button(kLastFile)->setEnabled(!lastFile.empty());
  for (const std::string& title : referenceTitles) designs_->addItem(QString::fromStdString(title));
  group_->button(kReferenceDesign)->setEnabled(!referenceTitles.empty());
  designs_->setEnabled(false);
  // At this point choice still has its initial value kNewDesign, so the dialog opens with that
  // radio checked and the list disabled. Setting choice after construction does not move the
  // radio.
  Check(choice);

  // idClicked reports clicks but not setChecked, which is why Check sets the list's state itself.
  connect(group_, &QButtonGroup::idClicked, this,
          [this](int id) { designs_->setEnabled(id == kReferenceDesign); });
  // Connected after the list is filled. Picking a design also checks the reference radio, so the
  // two cannot disagree at that moment.
  connect(designs_, &QListWidget::currentRowChanged, this, [this](int) { Check(kReferenceDesign); });
  connect(about, &QPushButton::clicked, this, [] { platform::CurrentHelpSink().ShowHelp(kAboutHelpTopic); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// A path of 20 characters is returned unchanged, while one of 21 loses its first character and
// gains the dots, so the longest result has 23 characters.
QString YAStartingDialog::ShownLastFile(const std::string& path) {
  const QString text = QString::fromStdString(path);
  return text.size() > 20 ? QStringLiteral("...") + text.right(20) : text;
}

// Gives null for an id that no button has.
QRadioButton* YAStartingDialog::Radio(int id) const {
  return qobject_cast<QRadioButton*>(group_->button(id));
}

// The radios are exclusive, so checking one clears the others. An unknown id leaves them alone but
// still disables the list.
void YAStartingDialog::Check(int id) {
  if (QAbstractButton* b = group_->button(id)) b->setChecked(true);
  designs_->setEnabled(id == kReferenceDesign);
}

// A click on the list while it is still disabled means the user wants a reference design.
void YAStartingDialog::mousePressEvent(QMouseEvent* event) {
  // Qt passes a press on a disabled child on to its parent, so it arrives here in dialog
  // coordinates, the same ones geometry() uses. The count test keeps an empty list from selecting
  // the reference choice, whose radio is disabled then. The press only enables the list; a row is
  // picked by a later click.
  if (event->button() == Qt::LeftButton && !designs_->isEnabled() && designs_->count() > 0 &&
      designs_->geometry().contains(event->position().toPoint()))
    Check(kReferenceDesign);
  QDialog::mousePressEvent(event);
}

// The current row is stored whatever radio is checked, so selectedDesign has a meaning only when
// choice is kReferenceDesign. It is empty when no row is current.
void YAStartingDialog::accept() {
  choice = group_->checkedId();
  const QListWidgetItem* item = designs_->currentItem();
  selectedDesign = item ? item->text().toStdString() : std::string();
  QDialog::accept();
}
