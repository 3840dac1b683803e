// VCO: phase noise at the output with the multiplier and divider the output configuration applies.
#include <cmath>

#include "dataflow/EdListRow.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "models/VCO.h"

// Output configuration code c (low four bits): 0 what the VCO has, 2 the
// multiplier only, 3 the divider only, 4 both, anything else neither.
bool VCO::MultiplierApplies(int c) const {
  c &= 0xF;
  return c == 0 ? multiplier > 1 : c == 2 || c == 4;
}

// For code 0, a divider that is present counts only when it can change the level: a ratio above 1,
// or a table for unit ratio. DividerAppliesToResult asks only whether it is present.
bool VCO::DividerAppliesToLevel(int c) const {
  c &= 0xF;
  if (c == 0) return dividerPresent && (divider.GetRatio() > 1 || divider.HasUnitRatioTable());
  return c == 3 || c == 4;
}

bool VCO::DividerAppliesToResult(int c) const {
  c &= 0xF;
  return c == 0 ? dividerPresent != 0 : c == 3 || c == 4;
}

// The multiplier comes before the divider. It adds 20 log10 of its factor, so a factor of 2 adds
// about 6.02 dB, and the divider receives level and floor raised by the same amount.
double VCO::GetPhaseNoiseAt(double f, int c) const {
  if (IsNoiseOff()) return -300;
  c &= 0xF;
  const double b = MultiplierApplies(c) ? 20 * std::log10(static_cast<double>(multiplier)) : 0;
  const double L = phaseNoise.LevelAt(f);
  // Code 3 bypasses the multiplier, so the divider gets the VCO's own level and floor.
  if (c == 3) return divider.LevelAt(f, L, phaseNoise.GetFloor());
  if ((c == 0 || c == 4) && DividerAppliesToLevel(c))
    return divider.LevelAt(f, L + b, phaseNoise.GetFloor() + b);
  return L + b;
}

// The whole-range counterpart of GetPhaseNoiseAt, with the same order of stages. floor is written
// on every path, so it must not be null.
void VCO::GetPhaseNoiseCurve(const YARange& range, Vector<double>& curve, double* floor, int c) const {
  if (IsNoiseOff()) {
    curve.dimension(range.GetCount());
    curve.Fill(-300);
    *floor = -300;
    return;
  }
  phaseNoise.EvaluateRange(range, curve, nullptr);
  *floor = phaseNoise.GetFloor();
  if (MultiplierApplies(c)) {
    const double b = 20 * std::log10(static_cast<double>(multiplier));
    for (int i = 0; i < curve.n; ++i) curve.data[i] += b;
    *floor += b;
  }
  if (DividerAppliesToLevel(c)) divider.DivideCurve(range, curve, floor, 0);
}

// Works back from the output to the VCO, so the divider is undone before the multiplier. With
// ratio 4 and multiplier 2, a frequency of 500 MHz becomes 2 GHz, then 1 GHz.
YARealResult& VCO::GetPhaseNoiseResult(YARealResult& result, double* floor, double* frequency, int c) const {
  *floor = phaseNoise.GetFloor();
  const bool multiplied = MultiplierApplies(c);
  const double b = multiplied ? 20 * std::log10(static_cast<double>(multiplier)) : 0;
  if (DividerAppliesToResult(c)) {
    // The divider's input floor includes the multiplier's rise; the floor handed to the caller
    // stays the VCO's own.
    divider.MultiplyResult(result, *floor + b);
    *frequency *= divider.GetRatio();
  }
  if (multiplied) {
    OffsetResultValues(&result, -b);
    *frequency /= multiplier;
  }
  return result;
}

// A negative shown changes the image and leaves the visibility alone.
void VCO::ShowNoiseImage(int image, int shown) {
  noiseIcon_.SetNoiseOff(image == kImageNoiseOff);
  if (shown >= 0) noiseIcon_.Show(shown != 0);
}

int VCO::Notify(int id, int code, int) {
  if (id != 2 || code != 2) return 0;
  // Read before the flip, because the new image is chosen from the old state.
  const bool wasOff = IsNoiseOff();
  flags ^= kNoiseOff;
  Changed(kNoiseChanged);
  ShowNoiseImage(wasOff ? kImageNoiseOn : kImageNoiseOff, -1);
  return 1;
}

void VCO::Broadcast(int code, int arg) {
  if (code == 101) {
    if (arg) {
      noiseIcon_.Show(true);
    } else {
      const bool wasOff = IsNoiseOff();
      flags &= ~kNoiseOff;
      // Listeners are told only when the noise had really been off.
      if (wasOff) Changed(kNoiseChanged);
      ShowNoiseImage(kImageNoiseOn, 0);
    }
  }
  YAResultsSource::Broadcast(code, arg);
}
