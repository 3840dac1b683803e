// VCOShortform: output settings, the range and design tests and the links of a list row.
#include "library/VCOShortform.h"

#include "platform/core/WebLink.h"

// With no divider in use, or a multiplier of 0 that would divide by zero, the output frequency is
// returned unchanged. Otherwise 1 GHz at the output with divider 4 and multiplier 2 gives 2 GHz at
// the VCO.
double VCODesignFigures::GetMaxVCOFrequency() const {
  return usesVCODivider && vcoMultiplier != 0 ? maxOutputFrequency * vcoDivider / vcoMultiplier
                                              : maxOutputFrequency;
}

double VCODesignFigures::GetMinVCOFrequency() const {
  return usesVCODivider && vcoMultiplier != 0 ? minOutputFrequency * vcoDivider / vcoMultiplier
                                              : minOutputFrequency;
}

VCOShortform::VCOShortform(const VCOShortform& other) = default;
VCOShortform::~VCOShortform() = default;

// Settings in order: quadrupled output, doubled output, then one per divider value.
int VCOShortform::GetOutputCount() const {
  return (HasQuadrupler() ? 1 : 0) + (HasDoubler() ? 1 : 0) + dividers.n;
}

namespace {

enum SettingKind { kQuadrupled, kDoubled, kDivided, kOutside };

// Peels off the optional quadrupled and doubled settings first, so what remains of `setting`
// indexes `dividers`. With both present and dividers {1, 2}, setting 3 becomes 2, then 1, and
// yields divider 2. `divider` is written only for kDivided, so callers preset it to 1.
SettingKind KindOf(const VCOShortform& s, int setting, int* divider) {
  if (setting < 0) return kOutside;
  if (s.HasQuadrupler()) {
    if (setting == 0) return kQuadrupled;
    --setting;
  }
  if (s.HasDoubler()) {
    if (setting == 0) return kDoubled;
    --setting;
  }
  if (setting < s.dividers.n) {
    *divider = s.dividers[setting];
    return kDivided;
  }
  return kOutside;
}

}  // namespace

int VCOShortform::GetOutputDivider(int setting) const {
  int divider = 1;
  return KindOf(*this, setting, &divider) == kDivided ? divider : 1;
}

int VCOShortform::GetOutputMultiplier(int setting) const {
  int divider = 1;
  switch (KindOf(*this, setting, &divider)) {
    case kQuadrupled:
      return 4;
    case kDoubled:
      return 2;
    default:
      // An always-on doubler acts on divided settings too; the quadrupled and doubled cases above
      // already return their whole factor.
      return HasDoublerAlways() ? 2 : 1;
  }
}

// VCO frequency over output frequency. Divider 4 behind an always-on doubler gives 2.
double VCOShortform::GetOutputRatio(int setting) const {
  int divider = 1;
  switch (KindOf(*this, setting, &divider)) {
    case kQuadrupled:
      return 0.25;
    case kDoubled:
      return 0.5;
    case kDivided:
      return HasDoublerAlways() ? divider * 0.5 : divider;
    default:
      return 1;
  }
}

int VCOShortform::GetSettingDivider() const { return GetOutputDivider(matchedSetting); }

int VCOShortform::GetSettingMultiplier() const { return GetOutputMultiplier(matchedSetting & 0xFF); }

// Frequencies outside the range are extrapolated, not clamped. A row of 100 to 200 MHz over 1 to 5
// V gives 3 V at 150 MHz. `range` must be a valid index when it is not negative.
double VCOShortform::VoltageAt(double frequency, int range) const {
  double fa = minFrequency, fb = maxFrequency;
  if (range >= 0) {
    fa = tuningRanges[range].minFrequency;
    fb = tuningRanges[range].maxFrequency;
  }
  // A single-frequency range has no slope and would divide by zero.
  if (fb == fa) return minTuningVoltage;
  return minTuningVoltage + (frequency - fa) * (maxTuningVoltage - minTuningVoltage) / (fb - fa);
}

// `low` and `high` are frequencies at the VCO, not at the output. The match fields change only on
// success, so a failed try leaves them as they were.
bool VCOShortform::FitsRange(const VCODesignFigures& design, double low, double high, int setting,
                             bool checkTuning) {
  if (tuningRanges.n > 0) {
    bool found = false;
    // One range must hold the whole span; two adjoining ranges do not add up. With an optional
    // inductor only the second half of the ranges is searched: of four, indexes 2 and 3.
    for (int i = (inductorType & kInductorOptional) ? tuningRanges.n / 2 : 0; i < tuningRanges.n && !found;
         ++i)
      found = tuningRanges[i].minFrequency <= low && high <= tuningRanges[i].maxFrequency;
    if (!found) return false;
  } else {
    if (high > maxFrequency || low < minFrequency) return false;
    if (checkTuning) {
      // Each end is tested only where the design's window is tighter than the VCO's. If the VCO
      // starts at 1 V and the design at 2 V, `low` must need at least 2 V.
      if (design.minTuningVoltage > minTuningVoltage && VoltageAt(low, -1) < design.minTuningVoltage)
        return false;
      if (design.maxTuningVoltage < maxTuningVoltage && design.maxTuningVoltage < VoltageAt(high, -1))
        return false;
    }
  }
  chosenInductor = -1;
  // The flag bit is kept beside the setting number: setting 1 without the inductor is stored as
  // 0x201.
  if (setting >= 0 && dividers.n > 0)
    matchedSetting = setting | ((inductorType & kInductorOptional) ? kWithoutInductor : 0);
  return true;
}

bool VCOShortform::TryInductor(const VCODesignFigures& design, double low, double high, int divider,
                               int setting) {
  const int form = inductorType & 0xFF;
  if (form != 1 && form != 2) return false;
  // By formula an inductor scales both range ends by one factor, so the design's high-to-low ratio
  // may not exceed the row's. A row of 100 to 150 MHz refuses 100 to 160 MHz, since 160 * 100 >
  // 150 * 100.
  if (form == 1 && high * minFrequency > low * maxFrequency) return false;
  const double inductor = FindInductor(divider, design.maxOutputFrequency, design.minOutputFrequency);
  // Written as a negation so that NaN is refused along with the -1 that means no inductor.
  if (!(inductor > 0)) return false;
  chosenInductor = inductor;
  if (setting >= 0 && dividers.n > 0) matchedSetting = setting;
  return true;
}

// Clears the previous match first, so after a false result neither field holds an old choice.
bool VCOShortform::MatchesDesign(const VCODesignFigures& design, int start, bool checkTuning) {
  chosenInductor = -1;
  matchedSetting = kNoSetting;
  if (!(design.maxOutputFrequency > 0) || !(design.minOutputFrequency > 0)) return false;
  const int count = GetOutputCount();
  if (count > 0 && start >= count) return false;

  // Used by the VCXO branch alone, and stricter than FitsRange: the VCO's whole tuning window must
  // lie inside the design's.
  const bool tuningFits = !checkTuning || (minTuningVoltage >= design.minTuningVoltage &&
                                           design.maxTuningVoltage >= maxTuningVoltage);
  if (options & kOptionVCXO) {
    const double vcoMax = design.GetMaxVCOFrequency();
    const double vcoMin = design.GetMinVCOFrequency();
    if (!(options & kOptionVCXOLimits)) return maxFrequency >= vcoMax && minFrequency <= vcoMin && tuningFits;
    double centre = vcoMin;
    if (!design.fixedFrequency) {
      centre = (vcoMin + vcoMax) / 2;
      // Half the span relative to the centre, in parts per million: 99.99 to 100.01 MHz needs a
      // pull of 100 ppm.
      if ((vcoMax - vcoMin) * 1e6 / (vcoMax + vcoMin) > vcxoPull) return false;
    }
    if (centre < minFrequency || centre > maxFrequency || !tuningFits) return false;
    vcxoCentre = centre;
    // Turns ppm per volt into Hz per volt: 10 ppm/V at 100 MHz is 1000 Hz/V.
    vcxoKvAtCentre = centre * Kv * 1e-6;
    return true;
  }

  // Moves the output range to the VCO, so divider 2 turns 500 to 550 MHz into 1000 to 1100 MHz.
  // Where the inductor is optional, the fit without it is tried first and the inductor is the
  // fallback.
  auto tryPair = [&](int divider, int multiplier, int setting) {
    const double low = divider * design.minOutputFrequency / multiplier;
    const double high = divider * design.maxOutputFrequency / multiplier;
    if ((inductorType == 0 || (inductorType & kInductorOptional)) &&
        FitsRange(design, low, high, setting, checkTuning))
      return true;
    return inductorType != 0 && TryInductor(design, low, high, divider, setting);
  };
  if (start < 0) {
    const int multiplier = design.vcoMultiplier > 0 ? design.vcoMultiplier : 1;
    // Setting -1 keeps matchedSetting at kNoSetting, because the divider is the design's and not
    // one of the row's.
    return tryPair(design.usesVCODivider ? design.vcoDivider : 1, multiplier, -1);
  }
  if (count == 0) return tryPair(1, 1, -1);
  // The first setting that fits wins, so the order of the settings decides which one is kept.
  for (int s = start; s < count; ++s)
    if (tryPair(GetOutputDivider(s), GetOutputMultiplier(s), s)) return true;
  return false;
}

bool VCOShortform::HasLink(int column) const {
  if (column == 0) return !partWeb.empty();
  if (column == makerLinkColumn && makerColumnShown) return !makerWeb.empty();
  if (column == secondLinkColumn) return !makerWeb.empty();
  return false;
}

std::string VCOShortform::GetLinkText(int column) const {
  if (!HasLink(column)) return {};
  // The prefix is for display; OpenLink hands over the address without it.
  return "http://" + (column == 0 ? partWeb : makerWeb);
}

bool VCOShortform::OpenLink(int column) {
  if (!HasLink(column)) return false;
  // Taken even when refused: a damaged address must not accept the row instead.
  platform::OpenWebLink(column == 0 ? partWeb : makerWeb);
  return true;
}
