// The setup page's rules: clipped loop figures, the default sets, the sweep and analysis ranges and the
// texts.
#include "wizard/PLLWizSetupRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "design/PLLContext.h"
#include "foundation/ValueWithUnits.h"

namespace {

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
  static const char* const kChips[] = {"KSX0636",   "KSX0633", "KSX0638",   "KSX0763", "KSX0686",
                                       "KSX0686-1", "KSX0683", "KSX0683-1", "KSX0689"};
  const std::string upper = Upper(model);
  return std::any_of(std::begin(kChips), std::end(kChips), [&](const char* c) { return upper == c; });
}

}  // namespace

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

double PLLWizSetupRules::ClipBandwidth(double bandwidth) const {
  return std::min(bandwidth, 0.3 * design_.pdFrequency);
}

double PLLWizSetupRules::ClipPhaseMargin(double degrees) { return std::clamp(degrees, 10.0, 80.0); }

double PLLWizSetupRules::RoundDeviation(double deviation) const {
  const double spacing = design_.channelSpacing;
  if (!(spacing > 0)) return deviation;
  return std::max(1.0, std::floor(deviation / spacing + 0.5)) * spacing;
}

PLLWizSetupRules::Loop PLLWizSetupRules::FastLocking() const {
  Loop loop;
  loop.kind = kFastLocking;
  loop.bandwidth = design_.pdFrequency / 10;
  if (design_.IsFractionalN()) loop.bandwidth = std::min(loop.bandwidth, 100000.0);
  return loop;
}

PLLWizSetupRules::Loop PLLWizSetupRules::NewDesignDefaults() const {
  const double f = design_.pdFrequency;
  Loop loop;
  loop.kind = kNewDesign;
  loop.bandwidth = f / 10;
  if (design_.IsFractionalN()) {
    loop.bandwidth = std::min(f / 10, std::max({5e-4 * f, 0.1 * design_.channelSpacing, 1e4}));
    if (f >= 1e6 && IsWideBandwidthTransmitter(design_.GetChipModelName())) loop.bandwidth = 100000;
  }
  return loop;
}

PLLWizSetupRules::Loop PLLWizSetupRules::LowJitterFromNoiseAt10k(double v, double inBand) const {
  Loop loop;
  loop.kind = kLowJitter;
  loop.phaseMargin = 60;
  const double e = std::pow(10.0, (v - inBand) / 20) * 10000;
  loop.bandwidth = std::max(100.0, std::min(design_.pdFrequency / 10, e));
  return loop;
}

void PLLWizSetupRules::SweepRange(double b, double* start, double* stop) {
  const double c = std::floor(std::log10(b));
  const double decade = std::pow(10.0, c);
  *start = b < 1.2 * decade ? decade / 10 : decade;
  *stop = 10 * decade < 1.2 * b ? 100 * decade : 10 * decade;
}

double PLLWizSetupRules::AnalysisLowest(double bandwidth) {
  return std::min(1000.0, std::pow(10.0, std::floor(std::log10(bandwidth / 50 + 0.01))));
}

bool PLLWizSetupRules::NeedsPhaseMarginWarning() const {
  if (!design_.IsReconfiguring()) return false;
  const std::string model = Upper(design_.GetChipModelName());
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
