// OscillatorPhaseNoise: parameters, levels of every kind, table segments, multi-table interpolation, result.
#include "models/OscillatorPhaseNoise.h"

#include <cmath>
#include <vector>

#include "dataflow/YADataSource.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "foundation/Exceptions.h"
#include "models/ChoiceText.h"
#include "models/ModelHost.h"
#include "models/OscPhaseNoise.h"
#include "models/RangePoints.h"

namespace {

// Computes an oscillator's phase noise in dBc/Hz over offset frequency, from one of five
// descriptions chosen by kind_. Kinds 1 to 3 reduce to a floor and a corner in Corner; kind 4 uses
// straight segments over log frequency, which BuildTableSegments or SelectCarrierFrequency must
// prepare first. LevelAt answers for one offset and EvaluateRange for a whole range, from the same
// state. Edits arrive through CheckUpdate, which switches the kind or validates the value before
// it signals the owner. The position of a text in this array is its kind number.
const char* const kKindTexts[5] = {"None", "Corner / Floor", "Point / Floor", "Leeson", "Table"};

}  // namespace

OscillatorPhaseNoise::OscillatorPhaseNoise(const YAWorkbookDocObject* parent, const char* name,
                                           ModelHost* host)
    : YAWorkbookDocObject(parent), host_(host), name_(name ? name : "") {
  model.Init("Phase Noise", this, kModelId, nullptr, ELModelFlags::TextList, 20280);
  // segmentCount_ is still 0 here, so the list starts with four options; "Table" joins it only
  // once segments exist.
  RebuildModelOptions();
  model.SetSelectionText("None", 0);
  model.SetEditable(1);
  struct Def {
    ELDouble* p;
    const char* name;
    int id;
    const char* units;
    double value;
  };
  // Every default passes the checks in Validate. Offset and Loaded Q are also divisors in Corner,
  // so neither may start at 0.
  const Def defs[] = {
      {&floor, "PN Floor", kFloorId, "dBc/Hz", -177},
      {&corner, "Corner Freq.", kCornerId, "Hz", 100000},
      {&flicker, "Flicker Corner", kFlickerId, "Hz", 0},
      {&level, "Phase Noise", kLevelId, "dBc/Hz", -100},
      {&offset, "  at frequency", kOffsetId, "Hz", 10000},
      {&power, "Resonator Power", kPowerId, "dBm", 0},
      {&q, "Loaded Q", kQId, nullptr, 50},
      {&noiseFigure, "Noise Figure", kNoiseFigureId, "dB", 6},
      {&testFrequency, "Test Freq.", kTestFrequencyId, "Hz", 100000000},
  };
  for (const Def& d : defs) d.p->Init(d.name, this, d.id, d.units, d.value, 0x30, 20280);
  for (ELDouble* p : {&floor, &level}) {
    p->SetStepMode(ELStepMode::Increment);
    p->SetStepIncrement(2);
  }
}

OscillatorPhaseNoise::~OscillatorPhaseNoise() = default;

// The index the old list left behind would name another text in the new one: the choice is made again,
// by the kind, so that the text shown, the index stored and the kind in force stay one choice.
void OscillatorPhaseNoise::RebuildModelOptions() {
  model.ResetOptions();
  for (int k = 0; k < 4; ++k) model.AddOption(kKindTexts[k]);
  if (segmentCount_ > 0) model.AddOption(kKindTexts[4]);
  if (IsKnownKind(kind_) && model.SetSelectionText(kKindTexts[kind_], 0)) return;
  // A table too short to segment has no "Table" option: its text stays when it is still an option.
  if (!model.SetSelectionText(model.GetCurrentText().c_str(), 0)) model.SelectIndex(0, 0);
}

int OscillatorPhaseNoise::SetModel(int k) {
  // With -1 the choice already shows the new text and only kind_ has to follow it; a kind passed
  // as a number is written to both.
  if (k == -1) {
    const int found = IndexOfChoiceText(model, kKindTexts);
    if (found < 0) return 0;
    kind_ = found;
  } else {
    if (!IsKnownKind(k)) return 0;
    kind_ = k;
    model.SetSelectionText(kKindTexts[k], 1);
  }
  UpdateRows();
  return 1;
}

int OscillatorPhaseNoise::CheckUpdate(int id) {
  // The ids run without gaps from 101 to 110, so a range test recognises this object's parameters.
  if (id < kModelId || id > kTestFrequencyId) return 0;
  if (id == kModelId) {
    SetModel(-1);
  } else if (!Validate(id)) {
    return 0;
  }
  if (owner_) owner_->Changed(mask_);
  return 1;
}

// ---------------------------------------------------------------- levels

void OscillatorPhaseNoise::Corner(double* L0, double* F) const {
  // L0 and F are chosen so that one formula in the callers, L0 + 10 log10(1 + (F / f)²) plus the
  // flicker term, serves all three kinds.
  switch (kind_) {
    case 1:
      *L0 = floor.Value();
      *F = corner.Value();
      return;
    case 2: {
      *L0 = floor.Value();
      const double fc = flicker.Value();
      const double fpt = offset.Value();
      // Solves that formula for F so that the curve passes through the given point. A level of
      // -100 at 10 kHz over a floor of -140 gives delta 40, rise 9999 and F of about 1 MHz.
      double delta = level.Value() - floor.Value();
      // The callers add the flicker term again at every offset, so its share at the point is taken
      // out here; with fc equal to fpt that is 3 dB.
      if (fc > 0) delta -= 10 * std::log10(1 + fc / fpt);
      // A point that the flicker term alone already reaches leaves no corner, not a NaN.
      const double rise = std::pow(10.0, delta / 10) - 1;
      *F = rise > 0 ? fpt * std::sqrt(rise) : 0;
      return;
    }
    // Leeson: the initial values give L0 = 6 - 177 - 0 = -171 and F = 1e8 / (2 * 50) = 1 MHz, half
    // the bandwidth of the loaded resonator.
    default:
      *L0 = noiseFigure.Value() - 177 - power.Value();
      *F = testFrequency.Value() / (2 * q.Value());
      return;
  }
}

double OscillatorPhaseNoise::RollOffConstant() const {
  const double Pf = std::pow(10.0, floor.Value() / 10);
  // Works on linear ratios. A last point of -150 at 1 MHz over a floor of -160 gives a ratio of 10
  // and K = 9e12, so at 2 MHz the level is 10 log10(3.25) = 5.1 dB above the floor. A last point
  // at or below the floor gives 0, and the curve past the table is the floor itself.
  return Plast_ > Pf ? flast_ * flast_ * (Plast_ / Pf - 1) : 0;
}

// Needs f > 0, because f is a divisor and the argument of a logarithm.
double OscillatorPhaseNoise::LevelAt(double f) const {
  if (kind_ == 0) return -300;
  if (kind_ >= 1 && kind_ <= 3) {
    double L0 = 0, F = 0;
    Corner(&L0, &F);
    const double fc = flicker.Value();
    const double r = F / f;
    double L = L0 + 10 * std::log10(1 + r * r) - D_;
    if (fc != 0) L += 10 * std::log10(1 + fc / f);
    return L;
  }
  if (kind_ == 4) {
    // The first segment whose end reaches f is taken, so an offset below the first point continues
    // the first segment's line. An offset past the last end falls through to the roll-off.
    for (int i = 0; i < segmentCount_; ++i)
      if (end_.data[i] >= f) return slope_.data[i] * std::log10(f) + intercept_.data[i] - D_;
    return floor.Value() + 10 * std::log10(1 + RollOffConstant() / (f * f)) - D_;
  }
  return 0;
}

void OscillatorPhaseNoise::EvaluateRange(const YARange& range, Vector<double>& out, double* floorOut) const {
  out.dimension(range.GetCount());
  double* o = out.data;
  if (kind_ == 0) {
    out.Fill(-300);
    if (floorOut) *floorOut = -300;
    return;
  }
  if (kind_ >= 1 && kind_ <= 3) {
    double L0 = 0, F = 0;
    Corner(&L0, &F);
    const double fc = flicker.Value();
    const double F2 = F * F;
    const double base = L0 - D_;
    // One logarithm a point: both factors multiply inside it.
    ForEachPoint(range, out.n,
                 [=](int i, double f) { o[i] = base + Decibels((1 + F2 / (f * f)) * (1 + fc / f)); });
    if (floorOut) *floorOut = L0;
    return;
  }
  if (kind_ != 4) {
    out.Fill(0);
    return;
  }
  // The segment index only moves forward from point to point, so the whole range costs one walk
  // through the table; this is why the range must ascend.
  int i = 0;
  bool pastEnd = segmentCount_ == 0;
  // Turns a natural logarithm into a decimal one, the unit slope_ and intercept_ are computed in.
  const double perNeper = 1 / std::log(10.0);
  const double K = RollOffConstant();
  const double rollBase = floor.Value() - D_;
  ForEachPoint(range, out.n, [&](int k, double f) {
    while (i < segmentCount_ && end_.data[i] < f) ++i;
    if (i < segmentCount_) {
      o[k] = slope_.data[i] * (perNeper * std::log(f)) + intercept_.data[i] - D_;
    } else {
      o[k] = rollBase + Decibels(1 + K / (f * f));
      pastEnd = true;
    }
  });
  // For a table the floor is reported only when a point lay past the last segment or there are no
  // segments. Otherwise *floorOut stays untouched, so the caller has to set it beforehand.
  if (floorOut && pastEnd) *floorOut = floor.Value();
}

double OscillatorPhaseNoise::GetFloor() const {
  // Leeson has no floor parameter in use; its floor is the same expression Corner computes for L0.
  double L = kind_ == 0 ? -400 : kind_ == 3 ? noiseFigure.Value() - 177 - power.Value() : floor.Value();
  if (D_ > 0) L -= D_ / 2;
  return L;
}

// ---------------------------------------------------------------- table segments

void OscillatorPhaseNoise::SetSegment(int i, double fi, double Li, double fj, double Lj) {
  end_[i] = fj;
  // The slope is in dB per decade. From -80 at 1 kHz to -110 at 10 kHz it is 30 / -1 = -30, and
  // the intercept is -80 + 30 * 3 = 10, which gives 10 - 120 = -110 at the end. The two
  // frequencies must be positive and different.
  slope_[i] = (Li - Lj) / std::log10(fi / fj);
  intercept_[i] = Li - slope_[i] * std::log10(fi);
}

void OscillatorPhaseNoise::BuildTableSegments() {
  const int m = pointTable.n;
  const int n = carrierFrequencies.n;
  multiTable_ = n > 1;
  int count = 0;
  if (multiTable_) {
    // Rows of n + 1 values; a table shorter than one row has nothing to segment.
    count = m >= n + 1 ? m / (n + 1) - 1 : 0;
  } else {
    // Pairs f, L: six values are three points and two segments, while a single point gives none.
    count = m / 2 > 1 ? m / 2 - 1 : 0;
  }
  segmentCount_ = count > 0 ? count : 0;
  if (count <= 0) {
    end_.dimension(0);
    slope_.dimension(0);
    intercept_.dimension(0);
    return;
  }
  end_.dimension(count);
  slope_.dimension(count);
  intercept_.dimension(count);
  if (multiTable_) {
    // Carrier 0 selects the first table alone until a real carrier is chosen. The count and the
    // three arrays must be set before this call, which returns at once without segments and writes
    // into the arrays.
    SelectCarrierFrequency(0);
    return;
  }
  // The last point is kept as a frequency and a linear power, the form in which RollOffConstant
  // compares it with the floor.
  flast_ = pointTable[m - 2];
  Plast_ = std::pow(10.0, pointTable[m - 1] / 10);
  for (int i = 0; i < count; ++i)
    SetSegment(i, pointTable[2 * i], pointTable[2 * i + 1], pointTable[2 * i + 2], pointTable[2 * i + 3]);
}

void OscillatorPhaseNoise::SelectCarrierFrequency(double x) {
  if (!multiTable_ || segmentCount_ <= 0) return;
  const int n = carrierFrequencies.n;
  int b = 0;
  double t = 0;
  LocateCarrier(carrierFrequencies, x, &b, &t);
  const int r = n + 1;
  const int c = segmentCount_;
  // Column 0 of a row is the frequency, so table b sits in column b + 1. Levels are blended in dB:
  // -100 and -108 with t = 0.25 give -102.
  auto levelAt = [&](int row) {
    return (1 - t) * pointTable[row * r + b + 1] + t * pointTable[row * r + b + 2];
  };
  flast_ = pointTable[c * r];
  Plast_ = std::pow(10.0, levelAt(c) / 10);
  for (int i = 0; i < c; ++i)
    SetSegment(i, pointTable[i * r], levelAt(i), pointTable[(i + 1) * r], levelAt(i + 1));
  // Overwrites the floor parameter with the blended one when both tables state a floor.
  // RollOffConstant reads it at evaluation time, so the roll-off follows.
  if (tableFloors.n >= b + 2) floor.SetValue((1 - t) * tableFloors[b] + t * tableFloors[b + 1], 1);
}

// ---------------------------------------------------------------- result and checks

int OscillatorPhaseNoise::CalculateResult(YARealResult* result, int noiseOff) {
  result->flags |= 0x200000;
  // These limits stay in force only when there is neither a host nor a range source; a host takes
  // precedence over the source.
  auto* range = new YALogarithmicRange(1, 10, 10, 1);
  if (host_) {
    host_->GetFrequencyRange(*range);
  } else if (rangeSource_) {
    rangeSource_->GetFrequencyRange(*range);
  }
  result->SetXRange(range);
  if (noiseOff) {
    result->values.dimension(range->GetCount());
    result->values.Fill(-300);
  } else {
    EvaluateRange(*range, result->values, nullptr);
  }
  result->xTitle = "Offset Frequency";
  result->yTitle = "SSB Phase Noise (dBc/Hz)";
  return 1;
}

// An owner decides the running result itself. Without one, only a failure of the parameter being
// edited refuses the edit; a failure elsewhere leaves the result as it was.
int OscillatorPhaseNoise::Check(int id, int paramId, const char* text, int result) {
  if (owner_) return owner_->ReportParamError(id, paramId, reportCode_, text, result);
  return paramId == id ? 0 : result;
}

// Runs through all checks instead of stopping at the first failure, and passes ok along so that
// each report can build on the one before. The kind in force plays no part.
int OscillatorPhaseNoise::Validate(int id) {
  int ok = 1;
  if (corner.Value() <= 0) ok = Check(id, kCornerId, "Phase Noise: Corner Freq must be > 0", ok);
  if (flicker.Value() < 0) ok = Check(id, kFlickerId, "Phase Noise: Flicker Corner Freq must be >= 0", ok);
  if (flicker.Value() > 10000000)
    ok = Check(id, kFlickerId, "Phase Noise: Flicker Corner Freq must be <= 10MHz", ok);
  if (offset.Value() <= 0) ok = Check(id, kOffsetId, "Phase Noise: Offset Freq must be > 0", ok);
  if (q.Value() <= 0) ok = Check(id, kQId, "Phase Noise: Loaded Q must be > 0", ok);
  if (noiseFigure.Value() <= 0) ok = Check(id, kNoiseFigureId, "Phase Noise: Noise Figure must be > 0dB", ok);
  if (testFrequency.Value() <= 0) ok = Check(id, kTestFrequencyId, "Phase Noise: Test Freq must be > 0", ok);
  return ok;
}

void OscillatorPhaseNoise::CheckPointAboveFloor() const {
  // With the level at or below the floor, rise in Corner is not positive and the corner becomes 0,
  // so the point could not shape the curve.
  if (kind_ == 2 && floor.Value() >= level.Value())
    throw XRecalc(kLevelBelowFloorCode, (name_ + " Specified PN Level <= PN Floor").c_str());
}
