// Layout of the text editor dialog, its OK, and its use as the drawing texts' editor.
#include "controls/CEditDrawText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/FontSizeChoice.h"
#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"
#include "schematic/YADrawText.h"

namespace {

// Edits one drawing text in a modal dialog and hands the result back to the drawing code. A Values
// record fills the widgets in the constructor and also starts result_; accept checks the icon
// number, then overwrites result_ from the widgets. The installed editor function copies a text's
// fields into Values, runs the dialog, and copies the result back only after OK.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A column of three radio buttons under a label, ids 0 to 2.
QButtonGroup* RadioColumn(QWidget* box, QGridLayout* grid, int column, const QString& title,
                          const char* const labels[3], int checked) {
  auto* group = new QButtonGroup(box);
  grid->addWidget(new QLabel(title, box), 0, column);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(labels[i]), box);
    group->addButton(b, i);
    grid->addWidget(b, i + 1, column);
  }
  // A value outside 0 to 2 finds no button, so the column starts with nothing selected and
  // checkedId later returns -1.
  if (QAbstractButton* b = group->button(checked)) b->setChecked(true);
  return group;
}

}  // namespace

CEditDrawText::CEditDrawText(QWidget* parent) : CEditDrawText(Values(), parent) {}

CEditDrawText::CEditDrawText(const Values& values, QWidget* parent) : QDialog(parent), result_(values) {
  setWindowTitle(QStringLiteral("Text Editor"));
  const platform::gui::DialogUnits du(font());

  text_ = new QPlainTextEdit(this);
  text_->setPlainText(Q(values.text));
  text_->setMinimumSize(du.Size(200, 60));
  // Tab moves to the next control instead of typing a tab into the text.
  text_->setTabChangesFocus(true);

  auto* alignBox = new QGroupBox(QStringLiteral("Alignment"), this);
  auto* alignGrid = new QGridLayout(alignBox);
  alignGrid->setHorizontalSpacing(du.X(10));
  static const char* const kHorizontal[3] = {"Left", "Centred", "Right"};
  static const char* const kVertical[3] = {"Top", "Centred", "Bottom"};
  horizontal_ =
      RadioColumn(alignBox, alignGrid, 0, QStringLiteral("Horizontal"), kHorizontal, values.horizontal);
  vertical_ = RadioColumn(alignBox, alignGrid, 1, QStringLiteral("Vertical"), kVertical, values.vertical);

  sizes_ = new QButtonGroup(this);
  // The group has to exist before this call, and accept later reads the chosen size from it.
  QGroupBox* sizeBox = FontSizeChoice(this, sizes_, values.fontRole);

  control_ = new QLineEdit(Q(values.control), this);
  control_->setMinimumWidth(du.X(120));
  auto* controlLabel = new QLabel(QStringLiteral("Control:"), this);
  controlLabel->setBuddy(control_);

  hasIcon_ = new QCheckBox(QStringLiteral("Has Icon"), this);
  hasIcon_->setChecked(values.hasIcon);
  iconId_ = new QLineEdit(QString::number(values.iconId), this);
  iconId_->setMaximumWidth(du.X(40));
  auto* iconLabel = new QLabel(QStringLiteral("Icon ID"), this);
  iconLabel->setBuddy(iconId_);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(7));
  grid->setVerticalSpacing(du.Y(5));
  grid->addWidget(text_, 0, 0, 1, 2);
  grid->addWidget(alignBox, 1, 0);
  grid->addWidget(sizeBox, 1, 1, Qt::AlignTop);
  auto* controlRow = new QHBoxLayout;
  controlRow->addWidget(controlLabel);
  controlRow->addWidget(control_, 1);
  grid->addLayout(controlRow, 2, 0, 1, 2);
  auto* iconRow = new QHBoxLayout;
  iconRow->addWidget(hasIcon_);
  iconRow->addSpacing(du.X(10));
  iconRow->addWidget(iconLabel);
  iconRow->addWidget(iconId_);
  iconRow->addStretch(1);
  grid->addLayout(iconRow, 3, 0, 1, 2);
  // The button column spans all four rows to the right of the fields.
  grid->addWidget(buttons_, 0, 2, 4, 1, Qt::AlignTop);
  text_->setFocus();
}

void CEditDrawText::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  text_->setFocus();
}

void CEditDrawText::accept() {
  int iconId = result_.iconId;
  // The number is read only when the icon box is checked, and must then lie in 0 to 65535. A
  // failed read returns before any field of result_ is written, and the dialog stays open. With
  // the box unchecked the earlier number is kept: starting from 5, whatever is typed in the field
  // leaves 5.
  if (hasIcon_->isChecked() && !platform::gui::ReadIntField(iconId_, 0, 65535, &iconId)) return;
  result_.text = text_->toPlainText().toStdString();
  result_.horizontal = horizontal_->checkedId();
  result_.vertical = vertical_->checkedId();
  result_.fontRole = sizes_->checkedId();
  result_.control = control_->text().toStdString();
  result_.hasIcon = hasIcon_->isChecked();
  result_.iconId = iconId;
  QDialog::accept();
}

// Texts fill and read the text, the alignments, the font size and the control string; the icon
// fields are left as the dialog starts them. A size or alignment left unselected keeps the text's.
void InstallEditDrawTextDialog(QWidget* parent) {
  // A null parent removes the editor. Otherwise the function keeps the bare pointer, so it must be
  // removed or replaced before that parent is destroyed.
  if (!parent) {
    YADrawText::SetEditor(nullptr);
    return;
  }
  YADrawText::SetEditor([parent](YADrawText::Edit& edit) {
    CEditDrawText::Values v;
    v.text = edit.text;
    v.horizontal = edit.horizontal;
    v.vertical = edit.vertical;
    v.fontRole = edit.fontRole;
    v.control = edit.control;
    CEditDrawText dialog(v, parent);
    // Any ending other than OK returns false with the caller's text untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    // The reference points into the dialog on the stack, so its values are copied out before the
    // function returns.
    const CEditDrawText::Values& r = dialog.Result();
    edit.text = r.text;
    // With no button selected the result is -1 and is not copied: an alignment that came in as 7
    // selects nothing and stays 7.
    if (r.horizontal >= 0) edit.horizontal = r.horizontal;
    if (r.vertical >= 0) edit.vertical = r.vertical;
    if (r.fontRole >= 0) edit.fontRole = r.fontRole;
    edit.control = r.control;
    return true;
  });
}
