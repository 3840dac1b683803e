// VCO: the published results "TuningLaw", "TuningSensitivity" and "PhaseNoise".
#include <cmath>
#include <cstdio>
#include <memory>

#include "dataflow/YAInterpolatingTable.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "foundation/CheckedInt.h"
#include "foundation/FormatValue.h"
#include "models/ModelHost.h"
#include "models/VCO.h"

namespace {

// Creates and calculates the three results a VCO publishes. CreateResult gives a new result a copy
// of the caller's range or one from DefaultRange, and CalculateResult later picks the calculation
// by the result's type code. The tuning calculations may replace that range with the table's span
// or the bands' voltages, so they fetch it again before sizing the values. Multiband model 9 works
// on the analysis band, which BandForCall selects for the length of one calculation. A law that
// has no curve to show gives zeros flagged as not drawable.
constexpr std::uint32_t kTitled = 0x1000000;
constexpr std::uint32_t kNotDrawable = 0x2000000;

// The axes of both tuning results: volts along x.
int LabelTuningResult(YARealResult& r, const char* yTitle, const char* yUnits) {
  r.flags |= 0x3;
  r.xTitle = "Voltage";
  r.yTitle = yTitle;
  r.xUnits = "V";
  r.yUnits = yUnits;
  return 1;
}

// Zeros over the result's range, flagged as not drawable.
int Undrawable(YARealResult& r) {
  const YARange* range = r.GetXRange();
  r.values.dimension(range ? range->GetCount() : 0);
  r.values.Fill(0);
  r.flags |= kNotDrawable;
  return 0;
}

// Selects a band for one calculation and puts the old one back afterwards.
class BandForCall {
 public:
  BandForCall(VCO& vco, int band) : vco_(vco), kept_(vco.GetSelectedBand()) {
    if (band != kept_) {
      vco_.SetSelectedBand(band);
      // Taken from the band selected afterwards, so a request that had no effect causes no second
      // selection on the way out.
      changed_ = vco_.GetSelectedBand() != kept_;
    }
  }
  // Runs on every way out of the calculation, exceptions included. The callers hold the object in
  // a pointer declared at function level, so the band stays selected until they return.
  ~BandForCall() {
    if (changed_) vco_.SetSelectedBand(kept_);
  }
  bool Changed() const { return changed_; }

 private:
  VCO& vco_;
  int kept_;
  bool changed_ = false;
};

}  // namespace

// Without a host the title falls back to 100 MHz.
double VCO::GetNoiseTitleFrequency() const { return host ? host->GetAnalysisFrequency() : 1e8; }

// Picks the bands whose a0 exceeds that of every band before them and gives each a group of ten
// voltages. owners maps a group back to its band index, since skipped bands get no group.
void VCO::BandVoltageList(Vector<double>& volts, Vector<int>& owners) const {
  int groups = 0;
  double running = 0;
  // This pass only counts the groups to size the vectors, so its test must match the one in the
  // second pass. With a0 values of 1, 3, 2 and 5 there are three groups, owned by bands 0, 1 and
  // 3.
  for (int i = 0; i < bands.n; ++i)
    if (bands[i].a0 > running) {
      ++groups;
      running = bands[i].a0;
    }
  volts.dimension(10 * groups);
  owners.dimension(groups);
  running = 0;
  int g = 0;
  for (int i = 0; i < bands.n; ++i) {
    const MBT& band = bands[i];
    if (!(band.a0 > running)) continue;
    double Vs = 0;
    // A group starts at the voltage where its band gives the previous group's a0, so the groups
    // join up in frequency. If the lookup fails it starts at 0 V.
    if (i > 0 && !band.InverseLookup(running, &Vs)) Vs = 0;
    // Dividing by 9 includes both ends: from 1 V to 10 V the points are 1, 2, 3 and so on up to
    // 10.
    for (int k = 0; k < 10; ++k) volts[10 * g + k] = Vs + (band.V0 - Vs) * k / 9;
    owners[g++] = i;
    running = band.a0;
  }
}

YAResult* VCO::CreateResult(int type, int) {
  return CreateResult(type, static_cast<const YARange*>(nullptr));
}

// The two-point and datasheet laws run from V1 to V2, as does the sensitivity of a multiband law.
// Only the tuning law of a multiband model other than 9 gets a vector of band voltages.
std::unique_ptr<YARange> VCO::DefaultRange(int type) const {
  if (type == 2) return std::make_unique<YALogarithmicRange>(100, 1e7, 10, 1);
  const bool wide = tuningLaw == kIdealKv || tuningLaw == kTable;
  if (wide || (type == 0 && tuningLaw == kMultiband && mbModel == 9))
    return std::make_unique<YALinearRange>(0, 30, 60);
  if (type == 0 && tuningLaw == kMultiband) {
    Vector<double> volts;
    Vector<int> owners;
    BandVoltageList(volts, owners);
    auto list = std::make_unique<YAVectorRange>(0);
    list->SetPoints(volts);
    return list;
  }
  return std::make_unique<YALinearRange>(v1.Value(), v2.Value(), 60);
}

YAResult* VCO::CreateResult(int type, const YARange* range) {
  static const char* const kNames[3] = {"TuningLaw", "TuningSensitivity", "PhaseNoise"};
  if (type < 0 || type > 2) return nullptr;
  // A copy is taken, so the caller keeps its own range.
  std::unique_ptr<YARange> r(range ? range->Clone() : nullptr);
  if (!r) r = DefaultRange(type);
  auto* result = new YARealResult(kNames[type], this, type, type == 2 ? 5 : 3, 0);
  result->SetXRange(r.release());
  return KeepCreatedResult(result);
}

int VCO::CalculateResult(YAResult* result, int) {
  // A result of another class, or with an unknown type code, is reported as not calculated.
  auto* r = dynamic_cast<YARealResult*>(result);
  if (!r) return 0;
  switch (r->typeCode) {
    case 0:
      return CalculateTuningLaw(*r);
    case 1:
      return CalculateTuningSensitivity(*r);
    case 2:
      return CalculatePhaseNoise(*r);
    default:
      return 0;
  }
}

// Of the multiband models only 1 to 4 and 9 have a curve; every other tuning law has one.
bool VCO::HasTuningCurve() const {
  return tuningLaw != kMultiband || (mbModel >= 1 && mbModel <= 4) || mbModel == 9;
}

// Puts one point per table entry between the table's end voltages. Callers check for at least two
// entries first, and must drop any range pointer they fetched before the call.
void VCO::UseTableSpan(YARealResult& r) const {
  r.SetXRange(new YALinearRange(tuningTable->x[0], tuningTable->x[tuningTable->n - 1], tuningTable->n));
}

int VCO::CalculateTuningLaw(YARealResult& r) {
  if (!HasTuningCurve()) return Undrawable(r);
  const bool model9 = tuningLaw == kMultiband && mbModel == 9;
  r.caption = "Freq vs Volts";
  std::unique_ptr<BandForCall> band;
  if (model9 && BandIndexValid(analysisBand)) {
    band = std::make_unique<BandForCall>(*this, analysisBand);
    r.caption = "Freq vs Volts for " + vcoChoice.GetText() + " : " + record.TuningBands[analysisBand].name;
  }
  r.flags |= kTitled;
  const bool wantVector = tuningLaw == kMultiband && !model9;
  const YARange* range = r.GetXRange();
  // Multiband models 1 to 4 need a vector range and the other laws a linear one, so a range of the
  // wrong sort is replaced by the default.
  if (!range || (range->IsVector() != 0) != wantVector || range->IsLogarithmic()) {
    std::unique_ptr<YARange> replacement = DefaultRange(0);
    r.SetXRange(replacement.release());
    range = r.GetXRange();
  }
  if ((tuningLaw == kTable || model9) && tuningTable && tuningTable->n >= 2) {
    UseTableSpan(r);
    range = r.GetXRange();
  }
  const int n = range->GetCount();
  r.values.dimension(n);
  if (wantVector) {
    Vector<double> volts;
    Vector<int> owners;
    BandVoltageList(volts, owners);
    // Points go to bands by position: point 23 belongs to group 2 whatever its voltage. The test
    // against n covers a vector range shorter than the band list.
    for (int g = 0; g < owners.n; ++g)
      for (int k = 0; k < 10 && 10 * g + k < n; ++k)
        r.values[10 * g + k] = bands[owners[g]].Evaluate(range->ValueAt(10 * g + k));
  } else {
    for (int i = 0; i < n; ++i) {
      const double V = range->ValueAt(i);
      double f = 0;
      if (tuningLaw == kIdealKv || tuningLaw == kDatasheetKv) {
        f = LineFrequency(V);
      } else if (tuningLaw == kTwoPoint) {
        // The line starts from the first point: with 1 GHz at 1 V and a slope of 100 MHz/V, 3 V
        // gives 1.2 GHz.
        f = f1.Value() + (V - v1.Value()) * TwoPointSlope();
      } else if (tuningTable) {
        f = tuningTable->Evaluate(V, nullptr);
      }
      r.values[i] = f;
    }
  }
  return LabelTuningResult(r, "Frequency", "Hz");
}

int VCO::CalculateTuningSensitivity(YARealResult& r) {
  // An earlier calculation may have left the flag set through Undrawable.
  r.flags &= ~kNotDrawable;
  if (!HasTuningCurve()) return Undrawable(r);
  const bool model9 = tuningLaw == kMultiband && mbModel == 9;
  std::unique_ptr<BandForCall> band;
  if (model9 && BandIndexValid(analysisBand)) band = std::make_unique<BandForCall>(*this, analysisBand);
  if (tuningLaw == kTable || model9) {
    if (!tuningTable || tuningTable->n < 2) {
      // Model 9 has nothing but its table to take a slope from, so without a usable one there is
      // no curve.
      if (model9) return Undrawable(r);
    } else {
      UseTableSpan(r);
    }
  } else if (tuningLaw == kMultiband) {
    // Models 1 to 4 have a frequency curve but no sensitivity curve.
    return Undrawable(r);
  }
  const YARange* range = r.GetXRange();
  const int n = range ? range->GetCount() : 0;
  r.values.dimension(n);
  for (int i = 0; i < n; ++i) {
    // The ideal and datasheet laws keep this constant Kv at every point.
    double slope = kv.Value();
    if (tuningLaw == kTwoPoint) {
      slope = TwoPointSlope();
    } else if (tuningLaw == kTable || model9) {
      slope = 0;
      // The slope comes back through the pointer; the frequency that Evaluate returns is not
      // needed here.
      if (tuningTable) tuningTable->Evaluate(range->ValueAt(i), &slope);
    }
    r.values[i] = slope;
  }
  return LabelTuningResult(r, "Kv", "Hz/V");
}

int VCO::CalculatePhaseNoise(YARealResult& r) {
  std::string at;
  FormatValue(at, GetNoiseTitleFrequency(), 3, "Hz", FormatValueFlags::SIPrefix);
  char title[160];
  const int N = CheckedInt(dividerN.Value());
  // A divider above 1 decides the title even when a multiplier is also set.
  if (dividerPresent && N > 1) {
    std::snprintf(title, sizeof title, "VCO (div by %d) Phase Noise at %s", N, at.c_str());
  } else if (multiplier < 2) {
    std::snprintf(title, sizeof title, "VCO Phase Noise at %s", at.c_str());
  } else {
    std::snprintf(title, sizeof title, "VCO (doubled) Phase Noise at %s", at.c_str());
  }
  r.caption = title;
  r.flags |= kTitled;
  std::unique_ptr<BandForCall> band;
  if (tuningLaw == kMultiband && mbModel == 9 && BandIndexValid(analysisBand)) {
    band = std::make_unique<BandForCall>(*this, analysisBand);
    if (band->Changed()) phaseNoise.SelectCarrierFrequency(vcoFrequency);
    r.caption += " : " + record.TuningBands[analysisBand].name;
  }
  const int filled = phaseNoise.CalculateResult(&r, IsNoiseOff() ? 1 : 0);
  // A silenced VCO stays at -300 dBc/Hz: dividing would subtract the floor from nothing.
  if (IsNoiseOff()) return filled;
  if (dividerPresent && N > 1 && filled) divider.DividePhaseNoise(r, phaseNoise.GetFloor());
  // In dB the multiplier is a plain shift: a factor of 2 raises every value by about 6.02 dB.
  if (multiplier > 1) OffsetResultValues(&r, 20 * std::log10(static_cast<double>(multiplier)));
  return filled;
}
