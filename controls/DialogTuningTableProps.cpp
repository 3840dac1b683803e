// Layout of the tuning-table properties dialog, the change-rows rule on every click, and OK reading the
// choices with the row-count check while the count is to change.
#include "controls/DialogTuningTableProps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/TuningTableDialogLayout.h"
#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Edits a tuning table's properties through a choices object that the caller fills before the
// dialog is shown and reads after OK. The first show copies the choices into the widgets, a click
// on the change-rows box updates which row controls can be used, and OK copies the widgets back.
// Button ids in both radio groups equal the values stored in the choices, so no translation is
// needed either way.
void CheckOnly(QButtonGroup* group, int id) {
  // An exclusive group cannot be emptied by unchecking its checked button.
  group->setExclusive(false);
  // An id that no button has leaves the whole group unchecked.
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == id);
  group->setExclusive(true);
}

}  // namespace

DialogTuningTableProps::DialogTuningTableProps(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Tuning Table Properties"));
  const platform::gui::DialogUnits du(font());

  units_ = new QButtonGroup(this);
  QVBoxLayout* unitColumn = tuningtable::MakeUnitColumn(QStringLiteral("Show Frequencies as:"), units_, this);

  auto* size = new QGroupBox(QStringLiteral("Edit Table Size"), this);
  changeRows_ = new QCheckBox(QStringLiteral("Change Number of Rows"), size);
  rows_ = new QLineEdit(size);
  rows_->setMaximumWidth(du.X(30));
  auto* rowLine = new QHBoxLayout;
  rowLine->addWidget(new QLabel(QStringLiteral("Number of Rows"), size));
  rowLine->addWidget(rows_);
  rowLine->addStretch(1);
  resize_ = new QButtonGroup(this);
  auto* sizeColumn = new QVBoxLayout(size);
  sizeColumn->addWidget(changeRows_);
  sizeColumn->addLayout(rowLine);
  const char* modeNames[] = {"Preserve Data", "Zero Frequency Data", "Zero All Cells"};
  // The mode serves both as index into modeNames and as button id, so the names must stay in the
  // order of the enum values.
  for (int mode = TuningTableProps::kPreserveData; mode <= TuningTableProps::kZeroAllCells; ++mode) {
    auto* b = new QRadioButton(QString::fromLatin1(modeNames[mode]), size);
    // Hiding the choices must not make the box jump in size.
    QSizePolicy policy = b->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    b->setSizePolicy(policy);
    resize_->addButton(b, mode);
    sizeColumn->addWidget(b);
  }
  sizeColumn->addStretch(1);

  headingOnly_ = new QCheckBox(QStringLiteral("Change heading only - do not scale table entries"), this);

  const tuningtable::DialogButtons buttons = tuningtable::LayOutDialog(this, unitColumn, size, headingOnly_);
  ok_ = buttons.ok;
  cancel_ = buttons.cancel;

  // clicked is sent for user clicks but not for setChecked, so code that sets the box must call
  // OnChangeRows itself, as showEvent does.
  connect(changeRows_, &QCheckBox::clicked, this, [this] { OnChangeRows(); });
}

DialogTuningTableProps::~DialogTuningTableProps() = default;

QAbstractButton* DialogTuningTableProps::UnitButton(int unit) const { return units_->button(unit); }
QAbstractButton* DialogTuningTableProps::ResizeButton(int mode) const { return resize_->button(mode); }

void DialogTuningTableProps::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The widgets are filled at the first show rather than in the constructor, because the caller
  // sets the choices in between. A later show keeps what the widgets hold.
  if (filled_) return;
  filled_ = true;
  CheckOnly(units_, choices_.unitIndex);
  changeRows_->setChecked(choices_.changeRows != 0);
  CheckOnly(resize_, choices_.resizeMode);
  headingOnly_->setChecked(choices_.headingOnly != 0);
  // Must follow the setChecked on the change-rows box, since it reads that box back into the
  // choices. It also puts the row count into the edit for the first time.
  OnChangeRows();
}

void DialogTuningTableProps::OnChangeRows() {
  choices_.changeRows = changeRows_->isChecked() ? 1 : 0;
  rows_->setEnabled(choices_.RowEditEnabled());
  for (QAbstractButton* b : resize_->buttons()) b->setVisible(choices_.ResizeChoicesVisible());
  // The edit is rewritten from the stored count at each click on the box, so digits typed but not
  // yet accepted are replaced.
  rows_->setText(QString::number(choices_.numberOfRows));
}

void DialogTuningTableProps::accept() {
  // Read in the order the fields are checked; a refused row count keeps the dialog open on its edit.
  choices_.unitIndex = units_->checkedId();
  // Stored before the test below, because RowCountChecked is asked of the choices and not of the
  // widgets.
  choices_.changeRows = changeRows_->isChecked() ? 1 : 0;
  // The row field is read only when the choices call for it; otherwise its text is ignored and
  // numberOfRows keeps its value. On a refusal the return comes before the resize mode and heading
  // choice are stored and before the dialog closes.
  if (choices_.RowCountChecked() &&
      !platform::gui::ReadIntField(rows_, TuningTableProps::kMinRows, TuningTableProps::kMaxRows,
                                   &choices_.numberOfRows))
    return;
  choices_.resizeMode = resize_->checkedId();
  choices_.headingOnly = headingOnly_->isChecked() ? 1 : 0;
  QDialog::accept();
}
