// The frequency-domain setup's rules: powers of ten for the analysis range, an ordered jitter range.
#include "wizard/PLLWizSetupFreqDomainRules.h"

#include <cmath>

#include "design/PLLContext.h"

namespace {

// Rounds on the logarithm, so the border between 1000 and 10000 lies near 3162: 3000 gives
// floor(3.477 + 0.5) = 3 and so 1000, while 3200 gives 10000. x must be above 0; CheckUpdate tests
// its limits first.
double NearestPowerOfTen(double x) { return std::pow(10.0, std::floor(std::log10(x) + 0.5)); }

constexpr std::uint32_t kAnalysisFlags =
    ELDoubleFlags::StepToMultiples | ELDoubleFlags::EngMultipliers | ELDoubleFlags::PrefixInUnits;
constexpr std::uint32_t kJitterFlags = ELDoubleFlags::EngMultipliers | ELDoubleFlags::PrefixInUnits;

}  // namespace

PLLWizSetupFreqDomainRules::PLLWizSetupFreqDomainRules() {
  lowest_.Init("Lowest Frequency", this, kLowest, "Hz", kDefaultLowest, kAnalysisFlags, 0);
  highest_.Init("Highest Frequency", this, kHighest, "Hz", kDefaultHighest, kAnalysisFlags, 0);
  jitterStart_.Init("Jitter Start", this, kJitterStart, "Hz", kDefaultJitterStart, kJitterFlags, 0);
  jitterStop_.Init("Jitter Stop", this, kJitterStop, "Hz", kDefaultJitterStop, kJitterFlags, 0);
  for (ELDouble* p : {&lowest_, &highest_, &jitterStart_, &jitterStop_}) p->SetEditable(1);
  // A ratio of ten takes one power of ten to the next, 1000 to 10000, which suits the rounding in
  // CheckUpdate. The jitter ends are not rounded and step by two.
  for (ELDouble* p : {&lowest_, &highest_}) {
    p->SetStepMode(ELStepMode::Ratio);
    p->SetStepRatio(10);
  }
  for (ELDouble* p : {&jitterStart_, &jitterStop_}) {
    p->SetStepMode(ELStepMode::Ratio);
    p->SetStepRatio(2);
  }
}

// An id outside the enum also yields jitterStop_, so the reference is valid for whatever id is
// passed.
ELDouble& PLLWizSetupFreqDomainRules::Param(int id) {
  switch (id) {
    case kLowest:
      return lowest_;
    case kHighest:
      return highest_;
    case kJitterStart:
      return jitterStart_;
    default:
      return jitterStop_;
  }
}

void PLLWizSetupFreqDomainRules::Load(const PLLContext& design) {
  lowest_.SetValue(design.freqDomainMinFrequency, 1);
  highest_.SetValue(design.freqDomainMaxFrequency, 1);
  jitterStart_.SetValue(design.jitterStartFrequency, 1);
  jitterStop_.SetValue(design.jitterStopFrequency, 1);
  jitter = design.IsJitterIntegrationEnabled();
}

void PLLWizSetupFreqDomainRules::Store(PLLContext& design) const {
  design.freqDomainMinFrequency = lowest_.Value();
  design.freqDomainMaxFrequency = highest_.Value();
  design.SetJitterIntegrationEnabled(jitter ? 1 : 0);
  // With jitter off, the design keeps its earlier jitter range, even if the two values were
  // changed here before the switch went off.
  if (!jitter) return;
  design.jitterStartFrequency = jitterStart_.Value();
  design.jitterStopFrequency = jitterStop_.Value();
}

// The jitter flag is left as it is; only the four frequencies go back.
void PLLWizSetupFreqDomainRules::RestoreDefaults() {
  lowest_.SetValue(kDefaultLowest, 1);
  highest_.SetValue(kDefaultHighest, 1);
  jitterStart_.SetValue(kDefaultJitterStart, 1);
  jitterStop_.SetValue(kDefaultJitterStop, 1);
}

// Returns 0 to refuse the new value and 1 to accept it. The limits are written as negated
// comparisons so that a NaN fails them too. An accepted value may move the other end of its range.
int PLLWizSetupFreqDomainRules::CheckUpdate(int id) {
  switch (id) {
    case kLowest: {
      // A lowest end whose hundredfold is not a number would leave the range without a top.
      if (!(lowest_.Value() >= 10) || !std::isfinite(100 * NearestPowerOfTen(lowest_.Value()))) return 0;
      lowest_.SetRawValue(NearestPowerOfTen(lowest_.Value()));
      // Between powers of ten, 99 separates a tenfold range from a hundredfold one and leaves room
      // for rounding. With highest at 1e8, a lowest of 1e6 passes (9.9e7), while 1e7 moves highest
      // to 1e9.
      if (99 * lowest_.Value() > highest_.Value()) highest_.SetValue(100 * lowest_.Value(), 1);
      return 1;
    }
    case kHighest: {
      if (!(highest_.Value() >= 1e5)) return 0;
      highest_.SetRawValue(NearestPowerOfTen(highest_.Value()));
      // The same rule from the other end: highest 1e5 with lowest 1e4 exceeds 1010, so lowest
      // becomes 1000. As highest is at least 1e5, lowest is never pushed below 1000 here.
      if (lowest_.Value() > highest_.Value() / 99) lowest_.SetValue(highest_.Value() / 100, 1);
      return 1;
    }
    case kJitterStart:
      if (!(jitterStart_.Value() >= 10)) return 0;
      // The end just entered wins and the other follows: a start of 5e7 against a stop of 2e7
      // moves the stop to 5e7. Equal ends are allowed.
      if (jitterStart_.Value() > jitterStop_.Value()) jitterStop_.SetValue(jitterStart_.Value(), 1);
      return 1;
    case kJitterStop:
      // Strictly above 10, so a start pulled down to the stop still meets its own limit of at
      // least 10.
      if (!(jitterStop_.Value() > 10)) return 0;
      if (jitterStart_.Value() > jitterStop_.Value()) jitterStart_.SetValue(jitterStop_.Value(), 1);
      return 1;
    default:
      return 0;
  }
}
