// Layout of the graph-control dialog in dialog units, its spin arrows and its checks.
#include "libraryeditor/KestraneVCOProperties.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"

namespace {

// Builds a fixed-size dialog for five graph ranges, each held as an ELDouble with an edit control
// attached as its view. The constructor fills the values first, lays out the widgets next and
// attaches the views last. Arrow clicks reach the two phase-noise values through OnSpin, and OK
// reaches accept, which closes the dialog only when CheckValues finds no problem. Ranges gathers
// the result from the values and the check box.
constexpr std::uint32_t kEngineering = ELDoubleFlags::EngMultipliers | ELDoubleFlags::PrefixInUnits;

}  // namespace

KestraneVCOProperties::KestraneVCOProperties(const VCOGraphRanges& initial, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("VCO Graph Control"));
  for (auto& v : values_) v = std::make_unique<ELDouble>();
  values_[kStopVolts]->Init("", this, kStopVolts, "V", initial.stopVolts, kEngineering, 0);
  values_[kStartVolts]->Init("", this, kStartVolts, "V", initial.startVolts, kEngineering, 0);
  values_[kPoints]->Init("", this, kPoints, "", initial.points, ELDoubleFlags::Integer, 0);
  values_[kPhaseNoiseStart]->Init("", this, kPhaseNoiseStart, "Hz", initial.phaseNoiseStart, kEngineering, 0);
  values_[kPhaseNoiseStop]->Init("", this, kPhaseNoiseStop, "Hz", initial.phaseNoiseStop, kEngineering, 0);
  for (int id : {kPhaseNoiseStart, kPhaseNoiseStop}) {
    // The two frequencies step by ratio, so one click on an up arrow takes 100 Hz to 1 kHz.
    values_[static_cast<std::size_t>(id)]->SetStepMode(ELStepMode::Ratio);
    values_[static_cast<std::size_t>(id)]->SetStepRatio(10);
  }

  const platform::gui::DialogUnits du(font());
  auto place = [&du](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
  };
  auto* tuning = new QGroupBox(QStringLiteral("Tuning Law"), this);
  place(tuning, 7, 7, 176, 62);
  auto* noise = new QGroupBox(QStringLiteral("Phase Noise"), this);
  place(noise, 7, 74, 176, 46);
  struct Row {
    int value;
    const char* label;
    int x, y;
  };
  const Row rows[] = {{kStartVolts, "Start Volts: ", 14, 20},
                      {kStopVolts, "Stop Volts: ", 14, 35},
                      {kPoints, "Number of Points: ", 14, 50},
                      {kPhaseNoiseStart, "Start:", 14, 87},
                      {kPhaseNoiseStop, "Stop: ", 14, 102}};
  for (const Row& r : rows) {
    // The label is 8 units high and the edit 12, so an offset of 2 centres the label on its row.
    place(new QLabel(QString::fromUtf8(r.label), this), r.x, r.y + 2, 70, 8);
    auto* edit = new ELDblEdit(this);
    place(edit, 86, r.y, 70, 12);
    // Edits are filed by value id, not by row: Start Volts is the first row but has id 1.
    edits_[static_cast<std::size_t>(r.value)] = edit;
  }
  int arrow = 0;
  for (int spin : {kStartSpin, kStopSpin}) {
    auto* box = new QWidget(this);
    // x is 156 because the edits end there (86 + 70); y repeats the row positions of the two
    // frequencies and must move with them.
    place(box, 156, spin == kStartSpin ? 87 : 102, 9, 12);
    for (bool up : {true, false}) {
      auto* a = new QToolButton(box);
      a->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
      a->setAutoRepeat(true);
      a->setGeometry(0, up ? 0 : du.Y(6), du.X(9), du.Y(6));
      // The up arrow of a spin control of the default range reports a negative change.
      connect(a, &QToolButton::clicked, this, [this, spin, up] { OnSpin(spin, up ? -1 : 1); });
      // The loops fill the array as start up, start down, stop up, stop down; Arrow relies on this
      // order.
      arrows_[static_cast<std::size_t>(arrow++)] = a;
    }
  }
  keep_ = new QCheckBox(QStringLiteral("Keep for Future Models  "), this);
  place(keep_, 7, 126, 176, 10);
  keep_->setChecked(initial.fixedRanges != 0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  place(buttons, 7, 142, 176, 16);
  // accept is virtual, so this connection runs the override below with its check.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setFixedSize(du.Size(190, 165));
  // Values and edits are paired by index, which works only once every row has filled its slot in
  // edits_.
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i]->AttachView(edits_[i]);
}

KestraneVCOProperties::~KestraneVCOProperties() {
  // The members are destroyed before QWidget deletes the child edits, so the edits outlive the
  // values and must be detached first.
  for (auto& v : values_) v->DetachAllViews();
}

QToolButton* KestraneVCOProperties::Arrow(int spinId, bool up) const {
  // Stop down, for example, is 2 + 1 = 3. An id other than kStartSpin counts as the stop spin.
  const std::size_t base = spinId == kStartSpin ? 0 : 2;
  return arrows_[base + (up ? 0 : 1)];
}

void KestraneVCOProperties::OnSpin(int spinId, int delta) {
  ELDouble& v = Param(spinId == kStartSpin ? kPhaseNoiseStart : kPhaseNoiseStop);
  if (delta < 0)
    v.Step(1);
  else if (delta > 0)
    v.Step(0);
}

int KestraneVCOProperties::CheckValues() {
  const std::string text =
      GraphRangeProblems(Param(kStartVolts).Value(), Param(kStopVolts).Value(), Param(kPoints).Value(),
                         Param(kPhaseNoiseStart).Value(), Param(kPhaseNoiseStop).Value());
  if (text.empty()) return 1;
  platform::ShowMessageBox(text);
  return 0;
}

int KestraneVCOProperties::CheckUpdate(int id) {
  // A change to one value checks all five together; an id outside 0 to 4 is accepted unchecked.
  return id >= kStopVolts && id <= kPhaseNoiseStop ? CheckValues() : 1;
}

VCOGraphRanges KestraneVCOProperties::Ranges() const {
  VCOGraphRanges r;
  r.fixedRanges = keep_->isChecked() ? 1 : 0;
  r.startVolts = values_[kStartVolts]->Value();
  r.stopVolts = values_[kStopVolts]->Value();
  const double points = values_[kPoints]->Value();
  // The range is tested before the cast, as converting a double too large for int is undefined.
  // 50.9 becomes 50, while 9, 202 or NaN gives the default count.
  r.points = points >= 10 && points <= 201 ? static_cast<int>(points) : VCOGraphRanges{}.points;
  r.phaseNoiseStart = values_[kPhaseNoiseStart]->Value();
  r.phaseNoiseStop = values_[kPhaseNoiseStop]->Value();
  return r;
}

void KestraneVCOProperties::accept() {
  if (!CheckValues()) return;
  QDialog::accept();
}
