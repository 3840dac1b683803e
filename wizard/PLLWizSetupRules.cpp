// The setup page's rules: clipped loop figures, the default sets, the sweep and analysis ranges and the
// texts.
#include "wizard/PLLWizSetupRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "design/LoopFilterContext.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "foundation/ValueWithUnits.h"
#include "library/LibraryObject.h"
#include "loopfilter/LoopBandwidthOptimiser.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

// toupper is undefined for negative arguments, so each character passes through unsigned char
// first.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Hz(double x) {
  ValueWithUnits v(x);
  return v.Text();
}

// The transmitter and transceiver chips whose fractional-N designs start at 100 kHz.
bool IsWideBandwidthTransmitter(const std::string& model) {
  // Names are compared whole and in upper case: a "-1" variant needs its own entry, and new
  // entries must be written in capitals.
  static const char* const kChips[] = {"KSX0636",   "KSX0633", "KSX0638",   "KSX0763", "KSX0686",
                                       "KSX0686-1", "KSX0683", "KSX0683-1", "KSX0689"};
  const std::string upper = Upper(model);
  return std::any_of(std::begin(kChips), std::end(kChips), [&](const char* c) { return upper == c; });
}

// The noise the low-jitter set assumes at 10 kHz when the user gives none.
constexpr double kAssumedNoiseAt10k = -110;

// The chip extended option that makes every new design start from the low-jitter set.
constexpr std::uint32_t kLowJitterChip = 0x1;

}  // namespace

// An unknown kind gives an empty text, not null, so the result can go straight to a label.
const char* PLLWizSetupRules::KindText(int kind) {
  switch (kind) {
    case kFastLocking:
      return "Defaults for Fast Locking";
    case kLowJitter:
      return "Defaults for Low Jitter";
    case kNewDesign:
      return "New Design defaults";
    case kCurrentDesign:
      return "Current design values";
    case kUserModified:
      return "User modified params";
    default:
      return "";
  }
}

PLLWizSetupRules::PLLWizSetupRules(PLLContext& design) : design_(design) {}

// Only the upper end is held: zero and negative values pass through, so callers test for those
// themselves. At a 200 kHz phase-detector frequency the limit is 60 kHz.
double PLLWizSetupRules::ClipBandwidth(double bandwidth) const {
  return std::min(bandwidth, 0.3 * design_.pdFrequency);
}

// A value inside the range comes back unchanged, which ChosenForDesign uses as its range test.
double PLLWizSetupRules::ClipPhaseMargin(double degrees) { return std::clamp(degrees, 10.0, 80.0); }

// Rounds to the nearest multiple of the spacing. At 25 kHz spacing, 60 kHz gives floor(2.4 + 0.5)
// = 2 steps, or 50 kHz, while 5 kHz gives 0 steps, raised to 1, or 25 kHz.
double PLLWizSetupRules::RoundDeviation(double deviation) const {
  const double spacing = design_.channelSpacing;
  // Without a positive spacing there is no grid and the division would be meaningless, so the
  // value is kept.
  if (!(spacing > 0)) return deviation;
  return std::max(1.0, std::floor(deviation / spacing + 0.5)) * spacing;
}

PLLWizSetupRules::Loop PLLWizSetupRules::FastLocking() const {
  Loop loop;
  loop.kind = kFastLocking;
  loop.bandwidth = design_.pdFrequency / 10;
  // At 20 MHz a tenth would be 2 MHz; a fractional-N design gets 100 kHz instead. The margin stays
  // at Loop's 45 degrees.
  if (design_.IsFractionalN()) loop.bandwidth = std::min(loop.bandwidth, 100000.0);
  return loop;
}

PLLWizSetupRules::Loop PLLWizSetupRules::NewDesignDefaults() const {
  const double f = design_.pdFrequency;
  Loop loop;
  loop.kind = kNewDesign;
  loop.bandwidth = f / 10;
  if (design_.IsFractionalN()) {
    // The largest of three lower figures, but never above a tenth of the phase-detector frequency.
    // With f = 25 MHz and 200 kHz spacing they are 12.5, 20 and 10 kHz, giving 20 kHz; with f = 50
    // kHz the tenth, 5 kHz, wins.
    loop.bandwidth = std::min(f / 10, std::max({5e-4 * f, 0.1 * design_.channelSpacing, 1e4}));
    // The 1 MHz condition keeps the fixed 100 kHz within a tenth of f.
    if (f >= 1e6 && IsWideBandwidthTransmitter(design_.GetChipModelName())) loop.bandwidth = 100000;
  }
  return loop;
}

PLLWizSetupRules::Loop PLLWizSetupRules::LowJitterFromNoiseAt10k(double v, double inBand) const {
  Loop loop;
  loop.kind = kLowJitter;
  loop.phaseMargin = 60;
  // Assumes VCO noise falling 20 dB per decade and finds where it meets the in-band level: -110 at
  // 10 kHz against -90 in band gives 10^(-1) * 10 kHz = 1 kHz.
  const double e = std::pow(10.0, (v - inBand) / 20) * 10000;
  loop.bandwidth = std::max(100.0, std::min(design_.pdFrequency / 10, e));
  return loop;
}

// Takes the decade holding b and widens it when b lies near an end. 1000 Hz is below 1.2 * 1000,
// giving 100 to 10000; 9000 Hz gives 1000 to 100000, as 10000 is below 1.2 * 9000. b must be above
// 0 for the logarithm.
void PLLWizSetupRules::SweepRange(double b, double* start, double* stop) {
  const double c = std::floor(std::log10(b));
  const double decade = std::pow(10.0, c);
  *start = b < 1.2 * decade ? decade / 10 : decade;
  *stop = 10 * decade < 1.2 * b ? 100 * decade : 10 * decade;
}

bool PLLWizSetupRules::NeedsPhaseMarginWarning() const {
  if (!design_.IsReconfiguring()) return false;
  const std::string model = Upper(design_.GetChipModelName());
  // The tolerance lets 45.05 degrees pass as 45, while 45.2 warns.
  return (model == "KSX5371" || model == "KSX5372") && std::fabs(design_.loopFilter.phaseMargin - 45) > 0.1;
}

std::string PLLWizSetupRules::AnalysisRangeText() const {
  return "Phase Noise and Loop Gain calculated over range\n   from " + Hz(design_.freqDomainMinFrequency) +
         " to " + Hz(design_.freqDomainMaxFrequency);
}

std::string PLLWizSetupRules::JitterRangeText() const {
  if (!design_.IsJitterIntegrationEnabled())
    return "Jitter calculation from integrated phase noise\n   disabled";
  return "Jitter calculated by integrating phase noise\n   over the range from  " +
         Hz(design_.jitterStartFrequency) + " to " + Hz(design_.jitterStopFrequency);
}

// The chip's own statement wins over the design's. When neither has one, *degrees is left alone,
// so LowJitter keeps its 60.
bool PLLWizSetupRules::StatedPhaseMargin(double* degrees) const {
  double pm = 0;
  if (chipDefaults_ && chipDefaults_->GetDouble("phaseMargin", pm)) {
    *degrees = pm;
    return true;
  }
  if (design_.wizardDefaults && design_.wizardDefaults->GetDouble("phaseMargin", pm)) {
    *degrees = pm;
    return true;
  }
  return false;
}

// Puts the bandwidth where the VCO's noise meets the in-band level, refined by the chip's noise
// figures; without usable VCO noise it estimates from one value at 10 kHz.
bool PLLWizSetupRules::LowJitter(const NoisePrompt& ask, Loop* out) {
  const double f = design_.pdFrequency;
  Loop loop;
  loop.kind = kLowJitter;
  loop.phaseMargin = 60;
  StatedPhaseMargin(&loop.phaseMargin);
  double inBand = design_.inBandPhaseNoise;
  double fv = design_.inBandNoiseFrequency;
  VCOContext* vco = design_.UsesIntegratedVCO() ? design_.GetIntegratedVCO() : design_.GetVCOData();
  double e = 0;
  if (vco && vco->phaseNoise.HasModel() && fv > 0) {
    const int d = vco->FindOutputDivider(fv);
    // The in-band level is known at the divided output, but the noise model describes the VCO
    // itself. For d = 2 the frequency doubles and -100 becomes about -94.
    if (d > 1) {
      fv *= d;
      inBand += 20 * std::log10(static_cast<double>(d));
    }
    // Leaves before *out or the design's sweep is written, so a failed search changes neither.
    if (!vco->FindNoiseOffset(fv, inBand, &e)) return false;
    const PLLChipData* chip =
        design_.GetLibraryChip() ? design_.GetLibraryChip() : design_.GetCustomChipData();
    if (chip) {
      const double p = std::pow(10.0, chip->PDNoiseFloor.value / 10);
      const double K = chip->PD_PN10kHz.value;
      // A negative figure is taken as decibels and converted; zero or above is used as it stands.
      // Zero makes h zero and leaves e unchanged.
      const double k = K >= 0 ? K : std::pow(10.0, (K - 140) / 10);
      // The step below solves x * x + 2 * h * x = e * e for the new crossing x: e = 100 kHz and h
      // = 75 kHz give 125 - 75 = 50 kHz. A zero p or e makes h non-finite, and the correction is
      // skipped.
      const double h = k * f / (2 * p * e);
      // The phase detector's flicker noise pulls the crossing in; h is large only for a noisy detector.
      if (std::isfinite(h)) e = std::sqrt(h * h + e * e) - h;
    }
    if (design_.IsFractionalN() && design_.chipType.IsKPWPart()) {
      LoopBandwidthOptimiser optimiser;
      // The VCO range is represented by its geometric mean: 1 to 4 GHz counts as 2 GHz.
      optimiser.ConfigureFromType(design_.loopFilterType,
                                  std::sqrt(design_.GetMinVCOFrequency() * design_.GetMaxVCOFrequency()), f);
      optimiser.SetVCONoise(vco->phaseNoise);
      optimiser.InitSDMNoise(4, 2);
      optimiser.SetDesign(e, 50);
      e = optimiser.Optimise(6);
    }
    // The optimiser's result is limited too. The outer max means 100 Hz holds even when f / 10 is
    // lower.
    loop.bandwidth = std::max(100.0, std::min(f / 10, e));
  } else {
    // Reached without a VCO, a noise model or an in-band frequency. The assumed value is offered
    // in the prompt and restored on refusal, as the prompt may have altered v; an accepted value
    // is also stored in the custom VCO data.
    double v = kAssumedNoiseAt10k;
    if (ask && ask(&v))
      design_.GetOrCreateCustomVCOData()->phaseNoise.SetPointFloor(v, 0);
    else
      v = kAssumedNoiseAt10k;
    // Only the bandwidth is taken over, since the estimate carries a fixed 60 degrees and would
    // override a stated margin.
    const Loop estimate = LowJitterFromNoiseAt10k(v, inBand);
    loop.bandwidth = estimate.bandwidth;
  }
  if (design_.IsNewDesign())
    SweepRange(loop.bandwidth, &design_.sweepStartBandwidth, &design_.sweepStopBandwidth);
  *out = loop;
  return true;
}

// Low jitter serves translation loops, chips with that option and designs without wizard defaults;
// otherwise the new-design figures are used, with bandwidth and margin each replaced if the
// defaults state a usable one.
bool PLLWizSetupRules::ChosenForDesign(const NoisePrompt& ask, Loop* loop) {
  if (design_.IsTranslationLoop() || design_.LibraryChipHasExtOption(kLowJitterChip) ||
      !design_.wizardDefaults)
    return LowJitter(ask, loop);
  *loop = NewDesignDefaults();
  // The defaults are a file of the user's: a bandwidth or margin no loop can be designed for is told and the
  // new design's own kept.
  double x = 0;
  // The ranges are those a typed value is held to on this page: above 0 and at most the clipped
  // bandwidth, and the clipped margin.
  if (design_.wizardDefaults->GetDouble("lbw", x)) {
    // An out-of-range value is refused, not clipped: at 1 MHz, 200000 is taken and 400000 is not.
    // Without a positive phase-detector frequency the upper limit is left out, as it would refuse
    // every positive value.
    const bool aboveZero = std::isfinite(x) && x > 0;
    if (aboveZero && (!(design_.pdFrequency > 0) || ClipBandwidth(x) == x))
      loop->bandwidth = x;
    else if (!aboveZero)
      platform::ShowMessageBox("The wizard defaults give a loop bandwidth (lbw) of " +
                               platform::FormatC("%g", x) +
                               " Hz, which is not above 0; the new design's own is used.");
    else
      platform::ShowMessageBox("The wizard defaults give a loop bandwidth (lbw) of " + platform::FormatC("%g", x) +
                               " Hz, above the " + platform::FormatC("%g", ClipBandwidth(x)) +
                               " Hz a loop at this phase-detector frequency can have; the new design's own is used.");
  }
  if (design_.wizardDefaults->GetDouble("phaseMargin", x)) {
    if (std::isfinite(x) && ClipPhaseMargin(x) == x)
      loop->phaseMargin = x;
    else
      platform::ShowMessageBox("The wizard defaults give a phase margin (phaseMargin) of " +
                               platform::FormatC("%g", x) +
                               " degrees, outside 10 to 80 degrees; the new design's own is used.");
  }
  // Refused defaults are only reported; the set is still made.
  return true;
}

bool PLLWizSetupRules::MakeSet(int set, const NoisePrompt& ask, Loop* loop) {
  switch (set) {
    case kFastSet:
      *loop = FastLocking();
      return true;
    case kLowJitterSet:
      return LowJitter(ask, loop);
    case kNewDesignSet:
      return ChosenForDesign(ask, loop);
    default:
      return false;
  }
}

// Replaces figures, mode, poles and kind together. At 1 MHz the extra poles land at 3 and 6 MHz,
// both marked present.
void PLLWizSetupRules::Apply(const Loop& loop) {
  LoopFilterContext& c = design_.loopFilter;
  const double f = design_.pdFrequency;
  c.loopBandwidth = loop.bandwidth;
  c.phaseMargin = loop.phaseMargin;
  c.designMode = LoopFilterContext::kPhaseMargin;
  c.pole2 = 3 * f;
  c.pole3 = 6 * f;
  c.pole2Present = 1;
  c.pole3Present = 1;
  c.wizardWord = 0;
  c.bandwidthChoice = loop.kind;
}

bool PLLWizSetupRules::StoreLoop(const LoopFilterContext& arrival, double bandwidth, double phaseMargin,
                                 bool resetLoopFilter, bool resetLockDetect, bool resetOthers) {
  LoopFilterContext& c = design_.loopFilter;
  // The section's kind was already updated by Apply or by typing, so choosing another kind of set
  // counts as a change even when its figures equal those on arrival.
  const bool changed = phaseMargin != arrival.phaseMargin || bandwidth != arrival.loopBandwidth ||
                       c.bandwidthChoice != arrival.bandwidthChoice;
  if (changed) {
    c.loopBandwidth = bandwidth;
    c.phaseMargin = phaseMargin;
  }
  // Flags only a bandwidth that was changed to below 1 kHz; one that arrived at 800 Hz and stayed
  // there is not flagged.
  if (bandwidth != arrival.loopBandwidth && bandwidth < 1000) design_.SetLowBandwidthChanged(1);
  if (design_.IsReconfiguring() || !design_.IsNewDesign()) {
    // Changed figures reset the loop filter even when its box is unchecked; the other two resets
    // follow their boxes alone.
    design_.SetResetLoopFilter(resetLoopFilter || changed ? 1 : 0);
    design_.SetResetLockDetect(resetLockDetect ? 1 : 0);
    design_.SetResetOtherParameters(resetOthers ? 1 : 0);
  } else {
    design_.SetResetAll(1);
  }
  return changed;
}
