// Layout of the paste dialog, the preview rewritten on every unit click, and OK taking the chosen unit.
#include "controls/DialogTuningTablePaste.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/gui/DialogUnits.h"

DialogTuningTablePaste::DialogTuningTablePaste(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Paste to Tuning Table"));
  const platform::gui::DialogUnits du(font());
  units_ = new QButtonGroup(this);
  auto* unitColumn = new QVBoxLayout;
  unitColumn->addWidget(new QLabel(QStringLiteral("Frequencies are:"), this));
  const char* names[] = {"Hz", "kHz", "MHz", "GHz"};
  for (int unit = TuningTableUnits::kHz; unit <= TuningTableUnits::kGHz; ++unit) {
    auto* b = new QRadioButton(QString::fromLatin1(names[unit]), this);
    units_->addButton(b, unit);
    unitColumn->addWidget(b);
  }
  unitColumn->addStretch(1);

  // The preview lines its columns up with blanks, so it needs a fixed pitch.
  preview_ = new QLabel(this);
  preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  preview_->setTextFormat(Qt::PlainText);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_->setMargin(du.X(3));
  preview_->setMinimumSize(du.Size(120, 60));

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  grid->setHorizontalSpacing(du.X(10));
  grid->addLayout(unitColumn, 0, 0);
  grid->addWidget(preview_, 0, 1);
  grid->addLayout(buttons, 0, 2);
  grid->setColumnStretch(1, 1);

  connect(units_, &QButtonGroup::idClicked, this, [this](int unit) { OnUnit(unit); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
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
