// The tutorial-properties dialog: the file list is editable only for a tutorial.
#include "app/YATutorialDialogue.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"

// Carries the dialog's data between the public fields and the widgets: showEvent copies isTutorial
// and files in, accept copies them back. A caller therefore sets the fields before showing the
// dialog and reads them after OK, while Cancel leaves them untouched.
YATutorialDialogue::YATutorialDialogue(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Edit Tutorial Properties"));
  auto* layout = new QVBoxLayout(this);
  check_ = new QCheckBox(QStringLiteral("Is a Tutorial File"), this);
  auto* hint = new QLabel(QStringLiteral("List of Tutorial Files,  from install dir,  ; delim"), this);
  files_ = new QLineEdit(this);
  hint->setBuddy(files_);
  files_->setMinimumWidth(platform::gui::DialogUnits(font()).X(200));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(check_, &QCheckBox::toggled, files_, &QWidget::setEnabled);
  layout->addWidget(check_);
  layout->addWidget(hint);
  layout->addWidget(files_);
  layout->addWidget(buttons);
}

void YATutorialDialogue::showEvent(QShowEvent* event) {
  check_->setChecked(isTutorial);
  files_->setText(QString::fromStdString(files));
  // toggled fires only when the state changes, so a new, unchecked box with isTutorial false would
  // leave the line enabled without this call.
  files_->setEnabled(isTutorial);
  QDialog::showEvent(event);
}

// The file text is stored even with the box unchecked.
void YATutorialDialogue::accept() {
  isTutorial = check_->isChecked();
  files = files_->text().toStdString();
  QDialog::accept();
}
