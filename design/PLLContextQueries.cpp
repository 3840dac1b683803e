// PLLContext: derived frequencies, dividers and tuning voltages, and the setters with side effects.
#include <cmath>

#include "design/MultibandDesign.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"

// Derives frequencies, divider ratios and tuning voltages from the fields of the design record,
// and holds the setters that must change several fields together. The queries build on one
// another: the prescaler ratio feeds the feedback divider, which feeds the chip input range, and
// the VCO limits feed the required Kv. Setters here that change the flags or pllType recompute
// designType, and those that set a divider first drop an active multiband design. The prescaler
// ratio counts when its flag is set and a nonzero kind or library data backs it; otherwise it is
// 1, so callers can multiply by it freely.
int PLLContext::GetExternalPrescalerRatio() const {
  if ((flags & kExternalPrescaler) && (prescalerKind != 0 || prescalerLibraryData)) return prescalerRatio;
  return 1;
}

// A path divider of 0 or 1 counts as none. Prescaler 4 with path divider 2 gives 8.
int PLLContext::GetFeedbackDivider() const {
  int d = GetExternalPrescalerRatio();
  if (feedbackPathDivider > 1) d *= feedbackPathDivider;
  return d;
}

void PLLContext::GetChipInputFrequencyRange(double* maxOut, double* minOut, double* dividerOut) const {
  double max = 0, min = 0, d = 1;
  // The older translation loop shifts the range down by the LO and reports divider 1; otherwise
  // the range is divided, so 100 to 130 MHz with divider 2 gives 50 to 65 MHz.
  if (legacyTranslationLoop) {
    max = maxOutputFrequency - loFrequency;
    min = minOutputFrequency - loFrequency;
  } else {
    d = GetFeedbackDivider();
    max = maxOutputFrequency / d;
    min = minOutputFrequency / d;
  }
  if (maxOut) *maxOut = max;
  if (minOut) *minOut = min;
  if (dividerOut) *dividerOut = d;
}

double PLLContext::GetMaxLoopFrequency() const {
  return legacyTranslationLoop ? maxOutputFrequency - loFrequency : maxOutputFrequency;
}

double PLLContext::GetMinLoopFrequency() const {
  return legacyTranslationLoop ? minOutputFrequency - loFrequency : minOutputFrequency;
}

double PLLContext::GetMaxVCOFrequency() const {
  if (!HasVCODivider()) return maxOutputFrequency;
  // Undoes output = VCO * multiplier / divider: 130 MHz with divider 2 and multiplier 1 needs 260
  // MHz.
  return vcoDivider * maxOutputFrequency / vcoMultiplier;
}

double PLLContext::GetMinVCOFrequency() const {
  if (!HasVCODivider()) return minOutputFrequency;
  return vcoDivider * minOutputFrequency / vcoMultiplier;
}

double PLLContext::GetVCOCentreFrequency() const { return (GetMaxVCOFrequency() + GetMinVCOFrequency()) / 2; }

double PLLContext::GetChipReferenceFrequency() const {
  return (flags & kReferenceDivider) ? referenceFrequency / referenceDivider : referenceFrequency;
}

bool PLLContext::HasFeedbackDivision() const {
  return (flags & kExternalPrescaler) || feedbackPathDivider > 1;
}

bool PLLContext::HasMultibandDesign() const { return (vcoDividerMode & kMultiband) && multibandDesign; }

bool PLLContext::IsInOutputRange(double f) const {
  return minOutputFrequency <= f && f <= maxOutputFrequency;
}

double PLLContext::NearestChannelFrequency(double f) const {
  double x = std::fmin(std::fmax(f, minOutputFrequency), maxOutputFrequency);
  // Rounds to the nearest multiple of the spacing counted from 0 Hz, which can fall just outside
  // the range. With a minimum of 100.01 MHz and 25 kHz spacing, 100.01 rounds to 100.000 and is
  // stepped up to 100.025 MHz.
  double c = std::floor(x / channelSpacing + 0.5) * channelSpacing;
  if (c < minOutputFrequency) c += channelSpacing;
  if (c > maxOutputFrequency) c -= channelSpacing;
  // A range narrower than one step may hold no channel; the minimum is returned then.
  return std::fmax(c, minOutputFrequency);
}

void PLLContext::SetFrequencyDomainRangeForBandwidth(double loopBandwidth) {
  // Starts the plot at the decade below a fiftieth of the bandwidth: 2500 Hz gives 50.01 and so 10
  // Hz. The 0.01 keeps log10 away from zero when the bandwidth is 0.
  double low = std::pow(10.0, std::floor(std::log10(std::fabs(loopBandwidth / 50) + 0.01)));
  freqDomainMinFrequency = std::fmin(low, 1000);
  freqDomainMaxFrequency = 1e8;
}

double PLLContext::GetMaxTuningVoltage() const {
  return loopFilterType.active ? opAmpPositiveRail : chargePumpSupply;
}

double PLLContext::GetMinTuningVoltage() const { return loopFilterType.active ? opAmpNegativeRail : 0; }

double PLLContext::GetTuningVoltageCentre() const {
  double vmin = GetMinTuningVoltage();
  double vmax = GetMaxTuningVoltage();
  // With rails on both sides of zero just the positive part counts, so -15 V and +15 V give 7.5 V,
  // not 0.
  return vmin < 0 && 0 < vmax ? vmax / 2 : (vmin + vmax) / 2;
}

double PLLContext::GetTuningVoltageAtMaxFrequency() const {
  const VCOContext* vco = GetVCOData();
  double v = 0;
  if (vco && vco->TuningVoltageAt(maxOutputFrequency, &v)) return v;
  // 0 also stands for no VCO data or no voltage found, so a caller cannot tell these from a real 0
  // V.
  return 0;
}

double PLLContext::GetRequiredKv() const {
  if (maxOutputFrequency - minOutputFrequency <= 0 || (flags & kFixedFrequency)) return 0;
  double vmin = GetMinTuningVoltage();
  double vmax = GetMaxTuningVoltage();
  double vlow = vmin < 0 && 0 < vmax ? 0 : vmin;
  // Rails that leave no tuning span give no Kv to propose, not an infinite one.
  if (!(vmax - vlow > 0)) return 0;
  // VCO span over usable voltage span: 100 to 130 MHz without a VCO divider, on a 0 to 5 V passive
  // filter, needs 6 MHz/V.
  return (GetMaxVCOFrequency() - GetMinVCOFrequency()) / (vmax - vlow);
}

// The three bits add up, so a fixed-frequency design with pllType 1 and no PD frequency entry
// gives 3.
void PLLContext::RecomputeDesignType() {
  designType = 0;
  if (flags & kFixedFrequency) designType += 1;
  if (pllType == 1) designType += 2;
  if (flags & kPDFrequencyEntry) designType += 4;
}

int PLLContext::GetDesignType() {
  // Recomputed on each read, so a flag changed directly elsewhere cannot leave a stale type.
  RecomputeDesignType();
  return designType;
}

void PLLContext::SetFractionalN(int on) {
  pllType = on ? 1 : 0;
  RecomputeDesignType();
}

void PLLContext::SetFixedFrequency(int on) {
  SetFlag(kFixedFrequency, on);
  RecomputeDesignType();
}

void PLLContext::SetFlagWord(std::uint32_t word) {
  flags = word;
  RecomputeDesignType();
}

int PLLContext::EnsureRangeDefaults() {
  if (!(flags & kFixedFrequency) && pllType != 1 && (flags & kCheckAllChannels) &&
      (flags & kPDFrequencyEntry))
    return 1;
  flags &= ~kFixedFrequency;
  pllType = 0;
  flags |= kCheckAllChannels;
  RecomputeDesignType();
  return 0;
}

void PLLContext::SetExactFrequencyMode(int mode, double frequency, int modulusIn) {
  exactFrequencyMode = mode;
  exactFrequency = frequency;
  exactModulus = modulusIn;
}

bool PLLContext::IsDifferentialPD() const {
  return pdOutputType == 1 || pdOutputType == 3 || pdOutputType == 4;
}

TranslationLoopConfig* PLLContext::GetTranslationLoopConfig() const {
  return AsTranslationLoopConfig(translationLoop.get());
}

int PLLContext::GetTranslationLoopMode() const {
  const TranslationLoopConfig* c = GetTranslationLoopConfig();
  return c ? c->mode : 0;
}

bool PLLContext::HasLockedReferenceMode() const {
  if (!translationLoop) return true;
  int mode = GetTranslationLoopMode();
  return mode == 1 || mode == 3 || mode == 4;
}

void PLLContext::SetTranslationLoopMode(int mode) {
  if (mode == 0) {
    translationLoop.reset();
    return;
  }
  if (!translationLoop) {
    auto config = std::make_shared<TranslationLoopConfig>();
    config->SetModeOnly(mode);
    translationLoop = std::move(config);
    return;
  }
  // A loop object that yields no TranslationLoopConfig is left as it is.
  if (TranslationLoopConfig* c = GetTranslationLoopConfig()) c->SetModeOnly(mode);
}

void PLLContext::CopyTranslationLoopConfig(const TranslationLoopConfig* source) {
  translationLoop.reset();
  if (source) translationLoop = std::make_shared<TranslationLoopConfig>(*source);
}

bool PLLContext::IsReferenceFixed() const {
  // A translation loop overrides the record's own fixed-reference flag.
  if (translationLoop) return translationLoop->GetFixedReference(nullptr);
  return (flags & kReferenceFixed) != 0;
}

bool PLLContext::HasReferenceRange() const {
  if ((flags & kReferenceFixed) || !translationLoop) return false;
  return translationLoop->HasReferenceRange();
}

void PLLContext::GetReferenceRange(double range[2]) const {
  // Leaves range untouched when there is no reference range, so the caller must preset it or ask
  // HasReferenceRange first.
  if ((flags & kReferenceFixed) || !translationLoop) return;
  Interval r;
  if (translationLoop->GetReferenceRange(&r)) {
    range[0] = r.low;
    range[1] = r.high;
  }
}

void PLLContext::DeleteActiveMultibandDesign() {
  if (!HasMultibandDesign()) return;
  multibandDesign.reset();
  vcoDividerMode = 0;
}

void PLLContext::SetVCODivider(int divider, int outsideLoop, int multiplier) {
  // Must come before the mode is set, because dropping the bands clears vcoDividerMode.
  DeleteActiveMultibandDesign();
  vcoDivider = divider;
  vcoDividerMode = outsideLoop ? kDividerOutsideLoop : kDividerInsideLoop;
  vcoMultiplier = multiplier;
}

void PLLContext::SetFeedbackPathDivider(int divider) {
  DeleteActiveMultibandDesign();
  // A feedback path divider replaces the VCO divider, so divider and multiplier go back to 1.
  vcoDivider = 1;
  feedbackPathDivider = divider;
  vcoMultiplier = 1;
  vcoDividerMode = 0;
}

void PLLContext::SetMultibandDesign(const Slist<FreqBand>& bands, int outsideLoop) {
  if (!multibandDesign) multibandDesign = std::make_shared<MultibandDesign>();
  multibandDesign->CopyBandsFrom(bands);
  vcoDividerMode = kMultiband | (outsideLoop ? kDividerOutsideLoop : kDividerInsideLoop);
}

void PLLContext::ClearMultibandDesign() {
  multibandDesign.reset();
  vcoDividerMode = 0;
}

int PLLContext::SetChipName(const char* name) {
  chipName = name ? name : "";
  // The name is kept even when no chip type is recognised from it; the result 0 reports that.
  return chipType.SetFromPartName(chipName) ? 1 : 0;
}

bool PLLContext::IsChipChanged() const {
  if (flags & kNewDesign) return true;
  return chipName != chipNameAtFill;
}

void PLLContext::SetConfigMarks(bool first, bool second) { configMarks = (first ? 1 : 0) | (second ? 2 : 0); }
