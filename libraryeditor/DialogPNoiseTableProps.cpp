// Layout and data exchange of the phase-noise table properties dialog.
#include "libraryeditor/DialogPNoiseTableProps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"

// Lets the user choose a new row count and what happens to the existing data. The opener sets the
// three public values, showEvent puts them into the controls, and accept checks the input and
// stores it back. Ticking the box updates changeRows at once, even if the dialog is later
// cancelled, so the values count only after OK. Control positions are given in dialog units and
// scaled with the font.
DialogPNoiseTableProps::DialogPNoiseTableProps(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Phase Noise Table Properties"));
  const platform::gui::DialogUnits du(font());
  auto place = [&du](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
  };
  changeBox_ = new QCheckBox(QStringLiteral("Change Number of Rows"), this);
  place(changeBox_, 7, 7, 120, 10);
  place(new QLabel(QStringLiteral("Number of Rows"), this), 18, 24, 60, 8);
  rowEdit_ = new QLineEdit(this);
  place(rowEdit_, 82, 22, 40, 12);
  options_ = new QButtonGroup(this);
  const char* texts[] = {"Preserve Data", "Zero Frequency Data", "Zero All Cells"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), this);
    place(radio, 18, 40 + 13 * i, 110, 10);
    // The loop index becomes the button's id and is later stored as dataOption, so the order of
    // the texts must match the DataOption values.
    options_->addButton(radio, i);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  place(buttons, 7, 84, 140, 16);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(changeBox_, &QCheckBox::toggled, this, [this](bool on) {
    changeRows = on ? 1 : 0;
    OnChangeNumberOfRows();
  });
  setFixedSize(du.Size(154, 106));
}

QRadioButton* DialogPNoiseTableProps::OptionButton(int option) const {
  return qobject_cast<QRadioButton*>(options_->button(option));
}

void DialogPNoiseTableProps::showEvent(QShowEvent* event) {
  changeBox_->setChecked(changeRows != 0);
  // A dataOption outside 0 to 2 has no button, and the selection then stays as it is.
  if (QAbstractButton* b = options_->button(dataOption)) b->setChecked(true);
  // Called explicitly because setChecked emits toggled only when the state changes; an unticked
  // box that stays unticked would leave the controls below it unprepared.
  OnChangeNumberOfRows();
  QDialog::showEvent(event);
}

void DialogPNoiseTableProps::OnChangeNumberOfRows() {
  const bool on = changeRows != 0;
  rowEdit_->setEnabled(on);
  for (QAbstractButton* b : options_->buttons()) b->setVisible(on);
  // Each toggle puts the stored count back. With rowCount 10, typing 20 and then unticking the box
  // shows 10 again.
  rowEdit_->setText(QString::number(rowCount));
}

void DialogPNoiseTableProps::accept() {
  bool ok = false;
  // Blanks around the number are allowed; empty text or "12a" clears `ok`. The limits themselves
  // pass: 3 and 50 are accepted, 2 and 51 refused.
  const int rows = rowEdit_->text().trimmed().toInt(&ok);
  // The row count is checked whether or not it is to change, as the framework's range check does.
  if (!ok || rows < kMinRows || rows > kMaxRows) {
    platform::ShowMessageBox("Please enter an integer between " + std::to_string(kMinRows) + " and " +
                             std::to_string(kMaxRows) + ".");
    rowEdit_->setFocus();
    rowEdit_->selectAll();
    // Leaves before anything is stored and without calling the base class, so the dialog stays
    // open for a correction.
    return;
  }
  rowCount = rows;
  changeRows = changeBox_->isChecked() ? 1 : 0;
  // checkedId gives -1 when no button is selected, which counts as preserving the data.
  dataOption = options_->checkedId() < 0 ? kPreserveData : options_->checkedId();
  QDialog::accept();
}
