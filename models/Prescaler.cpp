// Prescaler: parameters, rows, edits and checks, noise evaluation and its derived parameters, results.
#include "models/Prescaler.h"

#include <cmath>
#include <memory>

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "foundation/FormatValue.h"
#include "models/ModelHost.h"
#include "models/SchematicValueViews.h"

namespace {

// Models a prescaler's divide ratio and phase noise, and shows them as parameter rows and as a
// plotted result. Edits arrive in CheckUpdate, which validates them, derives the dependent noise
// parameter where needed and announces the change. Both noise models end in the same curve, Power,
// built from floor, corner, flicker corner and exponent; for Point/Floor, DeriveNoiseParameters
// first turns the measured point into a corner. LevelAt, EvaluateRange and CalculateResult all
// draw on that curve.
constexpr double kSilent = -300;
constexpr std::uint32_t kComputedForAnalysis = 0x200000;
constexpr std::uint32_t kTitled = 0x1000000;
constexpr std::uint32_t kNotDrawable = 0x2000000;

// The tiny addend keeps the logarithm finite: zero power gives 10 * log10(1e-30) = -300, the same
// level as kSilent.
double Decibels(double power) { return 10 * std::log10(std::fabs(power) + 1e-30); }

}  // namespace

Prescaler::Prescaler(const char* name, ModelHost* host, YAWorkbookDocObject* parent)
    : YAWorkbookDocObject(parent), YAResultsSource(name, parent), host_(host) {
  prescalerChoice.Init("Prescaler", this, kModelId, nullptr, 0, 20610);
  prescalerChoice.SetSelectionText("custom", 0);
  noiseModel.Init("Phase Noise", this, kNoiseModelId, nullptr, ELModelFlags::StringArray, 20610);
  noiseModel.SetArrayOptionCount(3);
  noiseModel.SetArrayOption(kNoNoiseModel, "none");
  noiseModel.SetArrayOption(kPointFloor, "Point/Floor");
  noiseModel.SetArrayOption(kTwoCorner, "2 Corner");
  noiseModel.SelectIndex(kNoNoiseModel, 0);
  pnFloor.Init("PN Floor", this, kFloorId, "dBc/Hz", -160, 0x30, 20611);
  corner.Init("Corner", this, kCornerId, "Hz", 1000, 0x30, 20611);
  flickerCorner.Init("1/f Corner", this, kFlickerCornerId, "Hz", 0, 0x30, 20611);
  exponent.Init("1/f exponent", this, kExponentId, "", 1, 0, 20611);
  exponent.SetPrecision(2, 0);
  pnLevel.Init("PN Level", this, kLevelId, "dBc/Hz", -140, 0x30, 20611);
  offset.Init("   at ", this, kOffsetId, "Hz", 1000, 0x30, 20611);
  measFreq.Init("Meas Freq Out", this, kMeasFreqId, "Hz", 100000000, 0x30, 20611);
  divideN.Init("Divide N", this, kDivideId, "", 2, 0x201, 20611);
  measN.SetUnset(true);
  AddPlaceholder("PhaseNoise", 0);
}

Prescaler::~Prescaler() = default;

// Each child row is added after its parent, whose id it needs. A null list just detaches the
// prescaler from the tree.
void Prescaler::CreateRows(EdListRows* list, int parentRowId) {
  list_ = list;
  if (!list) return;
  EdListRow* row = list->AddRow(GetName().c_str(), parentRowId);
  if (!row) return;
  rowId_ = row->id;
  prescalerChoice.CreateCells(row);
  icon_.Create(row, IsNoiseOff());
  auto add = [&](int parent) {
    EdListRow* r = list->AddRow("", parent);
    return r ? r->id : 0;
  };
  divideRow_ = add(rowId_);
  divideN.CreateCells(list->FindRow(divideRow_));
  divideN.SetEditable(0);
  noiseRow_ = add(rowId_);
  noiseModel.CreateCells(list->FindRow(noiseRow_));
  // Left without cells here; UpdateRows decides by noise model which parameter goes into which of
  // them.
  for (int& id : valueRows_) id = add(noiseRow_);
  noiseModel.SetEditable(1);
  UpdateRows();
}

// Does nothing before the rows exist. It can be called again after a change of use, noise model or
// custom setting, since it assigns the value rows afresh.
void Prescaler::UpdateRows() {
  if (!list_ || rowId_ < 0) return;
  auto show = [&](int id, bool on) {
    if (EdListRow* r = list_->FindRow(id)) r->SetVisible(on ? 1 : 0);
  };
  if (!inUse) {
    for (int id : valueRows_) show(id, false);
    show(divideRow_, false);
    show(rowId_, false);
    list_->RecalcLayout();
    return;
  }
  show(divideRow_, true);
  show(rowId_, true);
  ELDouble* all[] = {&pnFloor, &corner, &flickerCorner, &exponent, &pnLevel, &offset, &measFreq};
  // The same parameter lands in different rows, so old cells go first: pnFloor is in slot 2 for
  // Point/Floor and in slot 3 for 2 Corner.
  for (ELDouble* p : all) p->ReleaseCells();
  noiseModel.SetEditable(custom ? 1 : 0);
  // Slots left null have their rows hidden: 2 Corner fills five of the six, and no noise model
  // fills none.
  ELDouble* placed[6] = {};
  switch (GetNoiseModel()) {
    case kPointFloor:
      placed[0] = &pnLevel, placed[1] = &offset, placed[2] = &pnFloor, placed[3] = &flickerCorner,
      placed[4] = &exponent, placed[5] = &measFreq;
      break;
    case kTwoCorner:
      placed[0] = &corner, placed[1] = &flickerCorner, placed[2] = &exponent, placed[3] = &pnFloor,
      placed[4] = &measFreq;
      break;
    default:
      break;
  }
  for (int i = 0; i < 6; ++i) {
    EdListRow* row = list_->FindRow(valueRows_[i]);
    if (!row) continue;
    if (!placed[i]) {
      row->SetVisible(0);
      continue;
    }
    placed[i]->CreateCells(row);
    // The exponent is the library's: an edit of it would not reach the noise, so it is never offered.
    placed[i]->SetEditable(custom && placed[i] != &exponent ? 1 : 0);
    row->SetVisible(1);
  }
  list_->RecalcLayout();
}

void Prescaler::SetRowExpanded(int expand) {
  if (EdListRow* row = list_ ? list_->FindRow(rowId_) : nullptr) row->SetExpanded(expand);
}

void Prescaler::BindSchematicViews(SchematicValueViews* schematic) {
  if (!schematic) return;
  prescalerChoice.AttachView(schematic->GetPrescalerValueView("Prescaler"));
  divideN.AttachView(schematic->GetPrescalerValueView("divide by"));
}

void Prescaler::UnbindSchematicViews(SchematicValueViews* schematic) {
  if (!schematic) return;
  prescalerChoice.RemoveView(schematic->GetPrescalerValueView("Prescaler"));
  divideN.RemoveView(schematic->GetPrescalerValueView("divide by"));
}

// An unused prescaler counts as dividing by 1, so it leaves a frequency unchanged.
double Prescaler::GetDivideRatio() const { return inUse ? divideN.Value() : 1.0; }

// Without a host the input is taken as 100 MHz, which with N = 2 gives 50 MHz.
double Prescaler::OutputFrequency() const {
  return (host_ ? host_->GetAnalysisFrequency() : 1e8) / divideN.Value();
}

bool Prescaler::Silent() const { return IsNoiseOff() || GetNoiseModel() == kNoNoiseModel || !inUse; }

// f is the offset and r the output frequency over the measurement frequency. The floor scales with
// r and the excess above it with r squared, so doubling r adds about 3 dB to the one and 6 dB to
// the other. With a floor of -160, a corner of 1000 Hz, no flicker, r = 1 and f = 1000, the power
// is 2e-16, about -157 dBc/Hz. f must be above 0, as it is divided by.
double Prescaler::Power(double f, double r) const {
  const double Pf = std::pow(10.0, pnFloor.Value() / 10);
  const double f1 = flickerCorner.Value(), fcor = corner.Value();
  const double flicker = f1 > 0 ? std::pow(f1 / f, exponent.Value()) : 0;
  return Pf * r * (1 + r * ((1 + flicker) * (1 + fcor * fcor / (f * f)) - 1));
}

double Prescaler::LevelAt(double f) const {
  if (Silent()) return kSilent;
  return Decibels(Power(f, OutputFrequency() / measFreq.Value()));
}

// Gives linear power, not decibels, with zeros when silent. The output is sized from the range's
// count, and the index test stops the loop from writing past it.
void Prescaler::EvaluatePower(const YARange& range, Vector<double>& out) const {
  out.dimension(range.GetCount());
  if (Silent()) {
    out.Fill(0);
    return;
  }
  const double r = OutputFrequency() / measFreq.Value();
  YARangeIterator it;
  for (bool more = range.First(it); more && it.index < out.n; range.Next(it), more = it.more)
    out[it.index] = Power(it.x, r);
}

void Prescaler::EvaluateRange(const YARange& range, Vector<double>& out) const {
  if (Silent()) {
    out.dimension(range.GetCount());
    out.Fill(kSilent);
    return;
  }
  EvaluatePower(range, out);
  for (int i = 0; i < out.n; ++i) out[i] = Decibels(out[i]);
}

int Prescaler::DeriveNoiseParameters() {
  switch (GetNoiseModel()) {
    case kPointFloor: {
      // At the measurement frequency (r = 1).
      const double a = std::pow(10.0, pnLevel.Value() / 10);
      const double Pf = std::pow(10.0, pnFloor.Value() / 10);
      const double f1 = flickerCorner.Value(), fpt = offset.Value();
      const double flicker = f1 > 0 ? std::pow(f1 / fpt, exponent.Value()) : 0;
      // Solves the curve for the corner that passes through the measured point: level = floor * (1
      // + flicker) * (1 + corner² / offset²). With level -140, floor -160, offset 1000 Hz and no
      // flicker, the ratio is 100, g is 99 and the corner about 9950 Hz.
      const double g = a / ((1 + flicker) * Pf) - 1;
      // A point below the floor with its flicker has no such corner. The corner is then left
      // alone, and CheckUpdate turns down an edit of the floor, level, offset or measurement
      // frequency. The negated test also catches a NaN.
      if (!(g >= 0)) return 0;
      corner.SetValue(fpt * std::sqrt(g), 1);
      return 1;
    }
    case kTwoCorner:
      // The point shown follows the curve at the actual output frequency, whatever the noise switch.
      pnLevel.SetValue(Decibels(Power(offset.Value(), OutputFrequency() / measFreq.Value())), 1);
      return 1;
    default:
      return 0;
  }
}

// A return of 0 means the edit was not accepted. Validation comes before Changed in each case, so
// a value that fails it is not announced.
int Prescaler::CheckUpdate(int id) {
  switch (id) {
    case kDivideId:
      if (!ValidateInputs(id)) return 0;
      Changed(kDivideChanged);
      return 1;
    case kNoiseModelId:
      if (!ValidateInputs(id)) return 0;
      UpdateRows();
      // Skipped without a noise model, where there is nothing to derive.
      if (GetNoiseModel() != kNoNoiseModel) DeriveNoiseParameters();
      Changed(kNoiseChanged);
      return 1;
    case kCornerId:
    case kFlickerCornerId:
      if (!ValidateInputs(id)) return 0;
      Changed(kNoiseChanged);
      return 1;
    case kFloorId:
    case kLevelId:
    case kOffsetId:
    case kMeasFreqId:
      if (!ValidateInputs(id) || !DeriveNoiseParameters()) return 0;
      Changed(kNoiseChanged);
      return 1;
    default:
      return 0;
  }
}

// Tests all the values, not just the edited one, and passes ok through each report so that several
// failures can be raised in one call. The negated comparisons make a NaN fail too. An unused
// prescaler passes whatever its values.
int Prescaler::ValidateInputs(int id) {
  if (!inUse) return 1;
  struct Check {
    bool bad;
    int param;
    const char* text;
  };
  const Check checks[] = {
      {!(divideN.Value() >= 2), kDivideId, "Prescaler N must be >= 2"},
      {!(corner.Value() >= 0), kCornerId, "Corner Freq must be >= 0"},
      {!(flickerCorner.Value() >= 0), kFlickerCornerId, "Corner Freq must be >= 0"},
      {!(exponent.Value() > 0), kExponentId, "Flicker denominator coeff must be >= 0  (default = 1)"},
      {!(pnFloor.Value() <= 0), kFloorId, "Phase Noise Floor must be < 0dBc/Hz"},
      {!(pnLevel.Value() <= 0), kLevelId, "Phase Noise Level must be < 0dBc/Hz"},
      {!(offset.Value() > 0), kOffsetId, "Phase Noise Offset must be > 0"},
      {!(measFreq.Value() > 0), kMeasFreqId, "Phase Noise Measurement frequency must be > 0"},
  };
  int ok = 1;
  for (const Check& c : checks)
    if (c.bad) ok = ReportParamError(id, c.param, kReportCode, c.text, ok);
  return ok;
}

int Prescaler::Notify(int id, int code, int) {
  if (id != kIconId || code != 2) return 0;
  icon_.Toggle(flags, kNoiseOff);
  Changed(kNoiseChanged);
  return 1;
}

// The icon handles the noise control code first, then the base class gets this and every other
// code.
void Prescaler::Broadcast(int code, int arg) {
  if (code == 101) icon_.OnNoiseControl(arg, flags, kNoiseOff);
  YAResultsSource::Broadcast(code, arg);
}

YAResult* Prescaler::CreateResult(int type, int) {
  // The typed null selects the overload that takes a range, which then falls back to its default
  // span.
  return CreateResult(type, static_cast<const YARange*>(nullptr));
}

YAResult* Prescaler::CreateResult(int type, const YARange* range) {
  if (type != 0) return nullptr;
  auto* result = new YARealResult("PhaseNoise", this, 0, 5, 0);
  // The caller's range is cloned, so the result does not depend on that object.
  result->SetXRange(range ? range->Clone() : new YALogarithmicRange(100, 1e7, 10, 1));
  return KeepCreatedResult(result);
}

int Prescaler::CalculateResult(YAResult* result, int) {
  auto* r = dynamic_cast<YARealResult*>(result);
  if (!r || r->typeCode != 0) return 0;
  r->flags |= kComputedForAnalysis;
  // An unused prescaler marks the result as not drawable instead of filling it; the mark is
  // cleared again once it is in use.
  if (!inUse) {
    r->flags |= kNotDrawable;
    return 0;
  }
  r->flags &= ~kNotDrawable;
  std::string fout;
  FormatValue(fout, OutputFrequency(), 3, "Hz", FormatValueFlags::SIPrefix);
  r->caption = "Prescaler Phase Noise: Fout = " + fout;
  r->flags |= kTitled;
  // These limits hold only without a host, which otherwise sets its own. The result's earlier
  // range is replaced, and the values are computed over the same range so that both have matching
  // points.
  YALogarithmicRange range(10, 1e6, 10, 1);
  if (host_) host_->GetFrequencyRange(range);
  r->SetXRange(range.Clone());
  EvaluateRange(range, r->values);
  r->xTitle = "Offset Frequency";
  r->yTitle = "SSB Phase Noise (dBc/Hz)";
  return 1;
}
