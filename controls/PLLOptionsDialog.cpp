// Layout of the "PLL Options" window, its OK, and the runner that shows it.
#include "controls/PLLOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/gui/DialogFields.h"
#include "platform/gui/DialogUnits.h"

namespace {

// One group of the six series buttons, the stored code checked; a code
// outside 0..5 leaves them all unchecked, as the group shows no series then.
QGroupBox* SeriesGroup(const char* title, int code, QButtonGroup* group, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromLatin1(title), parent);
  auto* column = new QVBoxLayout(box);
  for (int i = 0; i < 6; ++i) {
    auto* b = new QRadioButton(QString::fromLatin1(PLLOptionsDialogue::kSeriesTexts[i]), box);
    // The button's id is its series code, which lets accept() read the choice back with
    // checkedId() without a table.
    group->addButton(b, i);
    column->addWidget(b);
  }
  // button() returns null for an id the group does not have, so a code such as 7 falls through
  // here and checks nothing.
  if (QAbstractButton* b = group->button(code)) b->setChecked(true);
  return box;
}

}  // namespace

// The dialog keeps a reference to `values`, not a copy, so the caller's object must outlive it.
// The fields are filled from it here, and it is not written again until accept().
PLLOptionsDialog::PLLOptionsDialog(PLLOptionsDialogue& values, QWidget* parent)
    : QDialog(parent), values_(values) {
  setWindowTitle(QString::fromLatin1(PLLOptionsDialogue::kCaption));
  const platform::gui::DialogUnits du(font());

  spurs_ = new QLineEdit(QString::number(values.referenceSpurs), this);
  spurs_->setMaximumWidth(du.X(30));
  auto* spurLabel = new QLabel(QStringLiteral("Number of Ref Spurs to calculate: "), this);
  spurLabel->setBuddy(spurs_);
  sampling_ = new QCheckBox(QStringLiteral("Use Sampling in Time Domain plots (default)"), this);
  sampling_->setChecked(values.sampling != 0);
  spline_ = new QCheckBox(QStringLiteral("Use cubic spline interpolation for VCO tuning data"), this);
  spline_->setChecked(values.cubicSpline != 0);
  auto* wizardNote = new QLabel(QStringLiteral("(Must revisit wizard to take effect)"), this);

  resistors_ = new QButtonGroup(this);
  capacitors_ = new QButtonGroup(this);
  QGroupBox* resistorBox = SeriesGroup("Resistors", values.resistorSeries, resistors_, this);
  QGroupBox* capacitorBox = SeriesGroup("Capacitors", values.capacitorSeries, capacitors_, this);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept() is virtual, so OK arrives at this class's version with its range check, although the
  // base class is named here.
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* spurRow = new QHBoxLayout;
  spurRow->addWidget(spurLabel);
  spurRow->addWidget(spurs_);
  spurRow->addStretch(1);

  auto* groups = new QHBoxLayout;
  groups->setSpacing(du.X(7));
  groups->addWidget(resistorBox);
  groups->addWidget(capacitorBox);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  layout->setSpacing(du.Y(4));
  layout->addLayout(spurRow);
  layout->addWidget(sampling_);
  layout->addWidget(spline_);
  layout->addWidget(wizardNote);
  layout->addSpacing(du.Y(4));
  layout->addWidget(new QLabel(QStringLiteral("Tools / Build command sets components as follows:"), this));
  layout->addLayout(groups);
  layout->addWidget(buttons_);
}

// The spur count is read first because it is the one field that can be refused. Returning before
// the first assignment leaves every stored value as it was, so the dialogue never holds half of an
// edit.
void PLLOptionsDialog::accept() {
  int spurs = 0;
  if (!platform::gui::ReadIntField(spurs_, PLLOptions::kMinReferenceSpurs, PLLOptions::kMaxReferenceSpurs,
                                   &spurs))
    return;
  values_.referenceSpurs = spurs;
  values_.sampling = sampling_->isChecked() ? 1 : 0;
  values_.cubicSpline = spline_->isChecked() ? 1 : 0;
  // checkedId() gives the series code of the checked button, or -1 while no button of the group is
  // checked.
  values_.resistorSeries = resistors_->checkedId();
  values_.capacitorSeries = capacitors_->checkedId();
  QDialog::accept();
}

// The runner holds the bare `parent` pointer. Call this again with null before that widget is
// destroyed, or a later request would build a dialog over a dead parent.
void InstallPLLOptionsDialog(QWidget* parent) {
  if (!parent) {
    PLLOptionsDialogue::SetRunner(nullptr);
    return;
  }
  // A new dialog is built for each request, so the fields start from the values passed in. It ends
  // before the runner returns, which keeps its reference to `values` valid throughout.
  PLLOptionsDialogue::SetRunner([parent](PLLOptionsDialogue& values) {
    PLLOptionsDialog dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
  });
}
