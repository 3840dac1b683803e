// Layout of the paste dialog, the preview rewritten on every unit click, and OK taking the chosen unit.
#include "controls/DialogTuningTablePaste.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/TuningTableDialogLayout.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/ProjectFonts.h"

DialogTuningTablePaste::DialogTuningTablePaste(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Paste to Tuning Table"));
  const platform::gui::DialogUnits du(font());
  units_ = new QButtonGroup(this);
  QVBoxLayout* unitColumn = tuningtable::MakeUnitColumn(QStringLiteral("Frequencies are:"), units_, this);

  // The preview lines its columns up with blanks, so it needs a fixed pitch.
  preview_ = new QLabel(this);
  preview_->setFont(platform::gui::FixedFont());
  preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  preview_->setTextFormat(Qt::PlainText);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setMargin(du.X(3));
  preview_->setMinimumSize(du.Size(120, 60));

  const tuningtable::DialogButtons buttons = tuningtable::LayOutDialog(this, unitColumn, preview_);
  ok_ = buttons.ok;
  cancel_ = buttons.cancel;
  connect(units_, &QButtonGroup::idClicked, this, [this](int unit) { OnUnit(unit); });
}

DialogTuningTablePaste::~DialogTuningTablePaste() = default;

QAbstractButton* DialogTuningTablePaste::UnitButton(int unit) const { return units_->button(unit); }

void DialogTuningTablePaste::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (filled_) return;
  filled_ = true;
  if (QAbstractButton* b = units_->button(choices_.unitIndex)) b->setChecked(true);
  preview_->setText(QString::fromLatin1(choices_.Preview()));
}

void DialogTuningTablePaste::OnUnit(int unit) {
  choices_.SetUnit(unit);
  preview_->setText(QString::fromLatin1(choices_.Preview()));
}

void DialogTuningTablePaste::accept() {
  // The multiplier follows the button that is checked, however it came to be.
  if (units_->checkedId() >= 0) choices_.SetUnit(units_->checkedId());
  QDialog::accept();
}
