// SimpleDivider: own noise, division and referral of curves and points, jitter tables and archive.
#include "models/SimpleDivider.h"

#include <cmath>

#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/ParamValue.h"
#include "design/PrescalerData.h"
#include "design/RecordVersion.h"
#include "foundation/MathConstants.h"
#include "foundation/TableInterpolation.h"
#include "models/RangePoints.h"
#include "platform/core/Archive.h"

namespace {

// Refers phase noise through a frequency divider in both directions, working on power ratios and
// returning to decibels at the end. The setters choose a noise mode and its data, and AddedNoiseAt
// turns these into the divider's own noise at an offset. Ratio and input frequency must be set
// first, since that noise scales with the output frequency fin / N. Curves may carry spur triples
// behind their points, which are updated after the curve. A floor level of 0 or more stands for no
// floor and counts as zero power.
double FloorPower(double level) { return level < 0 ? std::pow(10.0, level / 10) : 0; }
// The magnitude and the tiny addend keep the logarithm's argument above zero when a subtraction
// leaves nothing or a negative power.
double Level(double p) { return Decibels(std::fabs(p) + 1e-30); }

}  // namespace

bool SimpleDivider::SetRatio(int n) {
  if (n < 1) return false;
  N = n;
  // Jitter from a table depends on the ratio, so it is looked up again here. `n` counts numbers,
  // not pairs: interpolation needs two pairs, hence 4, and a shorter table gives zero jitter.
  if (mode == kJitter && jitterTable.n > 0) {
    J = 0;
    if (jitterTable.n >= 4) InterpolateYAtX(jitterTable, &J, N, 2);
  }
  return true;
}

void SimpleDivider::ClearNoise() {
  mode = kNoNoise;
  jitterTable.dimension(0);
  J = 0;
}

void SimpleDivider::SetNoiseFromParam(const ParamValue& p) {
  if (p.IsNotUsed()) {
    ClearNoise();
    return;
  }
  mode = kJitter;
  if (p.IsTableValued()) {
    jitterTable = p.table;
    // Setting the unchanged ratio again is what derives J from the new table.
    SetRatio(N);
  } else {
    J = p.value;
    jitterTable.dimension(0);
  }
}

void SimpleDivider::SetFromPrescalerData(const PrescalerData& r) {
  ClearNoise();
  if (r.PNFlickerCorner.IsNotUsed()) return;
  mode = kMeasured;
  const int ratio =
      static_cast<int>(r.divN.IsTableValued() && r.divN.table.n > 0 ? r.divN.table[0] : r.divN.value);
  // Must precede the scaling of `fmeas`, which falls back on N. Writing N directly is enough
  // because ClearNoise has emptied the jitter table.
  if (ratio >= 1) N = ratio;
  f1 = r.PNFlickerCorner.value;
  k = !r.PNFlickerAlpha.IsNotUsed() ? r.PNFlickerAlpha.value : 1;
  Pf = !r.PNFloor.IsNotUsed() ? std::pow(10.0, r.PNFloor.value / 10) : 1e-10;
  fmeas = r.PN_MeasFreq.value;
  // `fmeas` is kept as an output frequency: 1 GHz measured at the input with a ratio of 10 becomes
  // 100 MHz.
  if (r.measuredAtInput) fmeas /= !r.PN_MeasN.IsNotUsed() ? r.PN_MeasN.value : N;
}

double SimpleDivider::GetAddedNoisePower() const {
  const double fout = fin / N;
  switch (mode) {
    case kJitter:
      return kTwoPiSquared * J * J * fout;
    case kMeasured:
      return fout * Pf / fmeas + kTwoPiSquared * J * J * fout;
    default:
      return 0;
  }
}

// The white part grows with h and the flicker part with h squared. At h = 1 and f = f1 the two are
// equal, so the measured noise is 2 * Pf, about 3 dB above the floor.
double SimpleDivider::AddedNoiseAt(double f) const {
  if (mode != kMeasured) return GetAddedNoisePower();
  const double fout = fin / N;
  const double h = fout / fmeas;
  return Pf * h * (1 + h * std::pow(f1 / f, k)) + kTwoPiSquared * J * J * fout;
}

void SimpleDivider::Divide(double ratio, bool withOwnNoise, const YARange& range, Vector<double>& v,
                           double* floorLevel, int spurCount) const {
  // Taken before the caller's floor is lowered below. With ratio 10 and no own noise, a point at
  // -100 over a floor of -150 comes out near -120, and the floor becomes -160.
  const double P0 = FloorPower(*floorLevel);
  const double r2 = ratio * ratio;
  double* o = v.data;
  ForEachPoint(range, v.n, [&](int i, double f) {
    double P = (PowerRatio(o[i]) - P0) / r2 + P0 / ratio;
    if (withOwnNoise) P += AddedNoiseAt(f);
    o[i] = Level(P);
  });
  *floorLevel -= 10 * std::log10(ratio);
  UpdateSpurs(range, v, spurCount, -20 * std::log10(static_cast<double>(N)));
}

// Runs after the curve has changed, because it resamples the new curve at each spur frequency.
// With 100 points the second triple occupies entries 103 to 105; a vector too short for all the
// triples is left alone.
void SimpleDivider::UpdateSpurs(const YARange& range, Vector<double>& v, int spurCount, double shift) {
  const int m = range.GetCount();
  if (spurCount <= 0 || v.n < m + 3 * spurCount) return;
  for (int s = 0; s < spurCount; ++s) {
    const int at = m + 3 * s;
    v[at + 1] = range.InterpolateLinear(v[at], &v);
    v[at + 2] += shift;
  }
}

void SimpleDivider::DivideCurve(const YARange& range, Vector<double>& curve, double* floorLevel,
                                int spurCount) const {
  Divide(N, true, range, curve, floorLevel, spurCount);
}

void SimpleDivider::DivideByRatio(double ratio, const YARange& range, Vector<double>& curve,
                                  double* floorLevel, int spurCount) const {
  Divide(ratio, false, range, curve, floorLevel, spurCount);
}

int SimpleDivider::SpurCountOf(const YARealResult& result) {
  const YARange* range = result.GetXRange();
  if (range == nullptr || (result.flags & YAResult::kExtraTriples) == 0) return 0;
  // 106 values over 100 points give 2 triples. A count above 20 is taken as no triples at all.
  const int count = (result.values.n - range->GetCount()) / 3;
  return count >= 1 && count <= 20 ? count : 0;
}

// The floor is passed by value, so the lowered floor is lost here; a caller that needs it must use
// DivideCurve.
void SimpleDivider::DividePhaseNoise(YARealResult& result, double floorLevel) const {
  const YARange* range = result.GetXRange();
  if (range == nullptr) return;
  DivideCurve(*range, result.values, &floorLevel, SpurCountOf(result));
}

void SimpleDivider::DivideResultByRatio(double ratio, YARealResult& result, double floorLevel) const {
  const YARange* range = result.GetXRange();
  if (range == nullptr) return;
  DivideByRatio(ratio, *range, result.values, &floorLevel, SpurCountOf(result));
}

// Solves the division for its input: own noise comes off first, then the excess is scaled by n
// squared. `floorLevel` is the floor at the divider's input, not at its output.
void SimpleDivider::MultiplyPhaseNoise(const YARange& range, Vector<double>& out, double floorLevel,
                                       const Vector<double>& in, int spurCount) const {
  const double P0 = FloorPower(floorLevel);
  const double n = N;
  // MultiplyResult passes the same vector for both, which is then converted in place.
  if (&out != &in) out = in;
  double* o = out.data;
  ForEachPoint(range, out.n, [&](int i, double f) {
    const double P = (PowerRatio(o[i]) - AddedNoiseAt(f)) * n * n - (n - 1) * P0;
    o[i] = Level(P);
  });
  UpdateSpurs(range, out, spurCount, 20 * std::log10(n));
}

void SimpleDivider::MultiplyResult(YARealResult& result, double floorLevel) const {
  const YARange* range = result.GetXRange();
  if (range == nullptr) return;
  MultiplyPhaseNoise(*range, result.values, floorLevel, result.values, SpurCountOf(result));
}

double SimpleDivider::LevelAt(double f, double inputLevel, double inputFloor) const {
  const double P0 = FloorPower(inputFloor);
  // A level of 100 or more counts as no input power.
  double E = inputLevel < 100 ? std::pow(10.0, inputLevel / 10) : 0;
  E -= P0;
  const double n = N;
  const double A = mode == kNoNoise ? 0 : AddedNoiseAt(f);
  return Level(P0 / n + E / (n * n) + A);
}

void SimpleDivider::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(N);
    ar.WriteDouble(fin);
    ar.WriteDouble(J);
    ar.WriteInt32(mode);
    ar.WriteDouble(Pf);
    ar.WriteDouble(f1);
    ar.WriteDouble(k);
    ar.WriteDouble(fmeas);
    jitterTable.Serialize(ar);
    return;
  }
  // Everything is read into locals and assigned at the end, so a read that throws leaves the
  // divider unchanged.
  const int version = ReadRecordVersion(ar, "divider", kVersion);
  const int ratio = ar.ReadInt32();
  if (ratio < 1) ar.Fail("divider: ratio below 1");
  const double inFrequency = ar.ReadDouble();
  const double jitter = ar.ReadDouble();
  int storedMode = -1;
  double p[4] = {0, 0, 1, 0};
  if (version >= 2) {
    storedMode = ar.ReadInt32();
    for (double& x : p) x = ar.ReadDouble();
  }
  Vector<double> table;
  table.Serialize(ar);
  N = ratio;
  fin = inFrequency;
  J = jitter;
  // Version 1 records hold no mode; a jitter table implies kJitter, and without one the divider is
  // noiseless.
  mode = storedMode >= 0 ? storedMode : (table.n > 0 ? kJitter : kNoNoise);
  Pf = p[0];
  f1 = p[1];
  k = p[2];
  fmeas = p[3];
  jitterTable.Swap(table);
}
