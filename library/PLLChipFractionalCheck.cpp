// PLLChipShortform: the fractional-N check with channel spacing entered, for fixed and free reference
// frequencies.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "design/PLLContext.h"
#include "design/TruncateToInt.h"
#include "foundation/FormatValue.h"
#include "foundation/IntegerTools.h"
#include "foundation/Rounding.h"
#include "library/PLLChipShortform.h"

namespace {

// Finds a modulus and phase detector frequency that give a fractional-N design its channel
// spacing. With a fixed reference, each prescaler option gets the smallest usable reference
// division; an exact split of the reference into modulus times R is tried first, then a modulus
// from the greatest common divisor. With a free reference there is no R to choose, so the result
// is a range of moduli. In both cases the first option that works is stored in the configuration
// and ends the search.
void Say(std::vector<std::string>* reasons, std::string text) {
  if (reasons) reasons->push_back(std::move(text));
}

std::string Frequency3(double hz) {
  std::string text;
  FormatValue(text, hz, 3, "Hz", FormatValueFlags::SIPrefix);
  return text;
}

// Without a list the frequency text is not built at all.
void SayPrescalerOut(std::vector<std::string>* reasons, int p, double fMaxOut) {
  if (!reasons) return;
  char text[256];
  std::snprintf(text, sizeof text, "Using P=%d Prescaler exceeds max prescaler output freq. of %s", p,
                Frequency3(fMaxOut).c_str());
  reasons->push_back(text);
}

// A reference division as a whole number; beyond int it cannot be a register value.
double CeilCount(double x) { return std::isfinite(x) ? std::ceil(x) : 4e9; }

}  // namespace

int PLLChipShortform::CheckFractionalChannelSpacing(PLLContext* design, ChipConfigEntry& config,
                                                    std::vector<std::string>* reasons) {
  config.flags &= ~ChipConfigEntry::kDescribed;
  if (design->IsReferenceFixed()) return CheckFractionalFixedReference(design, config, reasons);
  return CheckFractionalFreeReference(design, config, reasons);
}

// Success fills in the modulus, channel step, phase detector frequency and prescaler, with flags
// for the first three. A chip without prescaler options passes with none of these set.
int PLLChipShortform::CheckFractionalFixedReference(PLLContext* design, ChipConfigEntry& config,
                                                    std::vector<std::string>* reasons) {
  const double k = FeedbackTimesPrescaler(design, config);
  const double d = config.vcoDivider;
  const double sp = design->channelSpacing;
  const double fref = design->GetChipReferenceFrequency();
  // Both ends of the range are taken behind the fixed prescaler and feedback divider, so dividing
  // them by the phase detector frequency gives N directly.
  const double fLo = design->GetMinLoopFrequency() * d / k;
  const double fHi = design->GetMaxLoopFrequency() * d / k;
  const bool half = Has(kRMinBelowOne);
  // With no stated maximum, three times the reference is high enough to have no effect: the ratios
  // below become 1/3 and 2/3, and both round up to 1.
  const double pdMax = Has(kHasFMaxPD) ? fMaxPDFrac : 3 * fref;
  if (prescalerConfigs.n == 0) return 1;

  // Accepts r as the reference division of an exact solution q = modulus × r.
  auto exact = [&](double q, double source, double lowestR, int p) {
    if (!IsNearInteger(q, 1e-6) || maxFractionality <= 0 || !(q >= 1) || q > 2e9) return false;
    const std::int64_t whole = static_cast<std::int64_t>(std::floor(q + 0.5));
    // The smallest r that keeps the modulus within maxFractionality. For q = 1300 and a maximum of
    // 127, m is 11. Since q is at least 1, m is too, so the modulo below never divides by zero.
    const std::int64_t m = (whole - 1) / maxFractionality + 1;
    if (m > rMax) return false;
    std::int64_t r = 0;
    // Looks for a true divisor among 100 candidates from m upward. For 1300, 11 and 12 leave a
    // remainder and 13 divides, giving r = 13 and modulus 100.
    for (std::int64_t t = m; t < m + 100; ++t)
      if (whole % t == 0) {
        r = t;
        break;
      }
    if (r == 0) return false;
    const std::int64_t modulus = whole / r;
    const double f = source / r;
    // lowestR carries the bounds that come from the minimum N and the highest phase detector
    // frequency; a smaller r would break one of them.
    if (r < rMin || r > rMax || r < lowestR || modulus < minFractionality || modulus > maxFractionality ||
        f < fMinPD)
      return false;
    // Nothing is written until the tests have passed, so a failed attempt leaves the configuration
    // as it was.
    config.modulus = static_cast<int>(modulus);
    config.channelStep = sp;
    config.pdFrequency = f;
    config.prescalerP = p;
    config.flags |=
        ChipConfigEntry::kModulusSet | ChipConfigEntry::kChannelStepSet | ChipConfigEntry::kPDFrequencySet;
    return true;
  };

  for (int i = 0; i < prescalerConfigs.n; ++i) {
    const PrescalerConfig& option = prescalerConfigs[i];
    const int p = option.PrescalerN;
    if (Has(kHasFMaxPrescalerOut) && fHi / p > option.FMax_PrescalerOut) {
      SayPrescalerOut(reasons, p, option.FMax_PrescalerOut);
      continue;
    }
    // A fractional minimum replaces the integer figures even when it is lower than they are.
    const double nMin =
        option.NMinFrac > 0 ? option.NMinFrac : std::max(option.NMin, option.MinCtgsDivideRatio);
    bool canDivide = true;
    // The smallest R that keeps N at or above nMin at the low end, respects rMin and holds the
    // phase detector within its maximum. With a 100 MHz reference, fLo = 2000 MHz, nMin = 30 and
    // pdMax = 40 MHz the bounds are 1.5 and 2.5, so R is 3.
    const double r =
        std::max({CeilCount(nMin * fref / fLo), static_cast<double>(rMin), CeilCount(fref / pdMax)});
    double fpd = fref / r;
    // Zero marks an R beyond the chip's maximum.
    double rUsed = r <= rMax ? r : 0;
    bool doubled = false;
    double r2 = 0;
    if (half) {
      // r2 counts R in halves. If the bound is 1.5, r is 2 but r2 is 3, and as 3 < 2 * 2 the half
      // step wins with a faster phase detector. From here on rUsed is in halves and the reference
      // is doubled to match.
      r2 = std::max(
          {CeilCount(2 * nMin * fref / fLo), static_cast<double>(rMin), CeilCount(2 * fref / pdMax)});
      if (r2 <= rMax && (r2 < 2 * rUsed || rUsed == 0)) {
        doubled = true;
        rUsed = r2;
        fpd = 2 * fref / r2;
      }
    }
    if (!doubled && rUsed == 0) {
      canDivide = false;
      Say(reasons, "Cannot divide reference of " + Frequency3(fref) + " to phase detector range");
    }
    // One step is the phase detector frequency over the modulus, so modulus times R must equal
    // this quotient. A 13 MHz reference and 10 kHz spacing with k and d of 1 give 1300. The next
    // line repeats the test in half steps.
    if (exact(fref * k / (sp * d), fref, r, p)) return 1;
    if (half && exact(2 * fref * k / (sp * d), 2 * fref, r2, p)) return 1;

    const int nMax = option.NMaxFrac > 0 ? option.NMaxFrac : option.NMax;
    if (nMax > 0 && std::floor(fHi / fpd) > nMax) {
      Say(reasons, "N value needed is too high");
      continue;
    }
    if (!canDivide) continue;
    const double x = fref * k * (doubled ? 2 : 1);
    const double s = rUsed * sp * d;
    // Reduces the ratio of x to s to a / b. A 10 MHz reference with R = 1, 300 kHz spacing and k
    // and d of 1 has a divisor of 100 kHz, so a = 100 is the modulus, b = 3, and each channel is
    // three steps of 100 kHz.
    const double g = FrequencyGcd(x, s);
    if (!(g > 0)) continue;
    const double a = std::floor(x / g + 0.5);
    const double b = std::floor(s / g + 0.5);
    const double f = fref / rUsed * (doubled ? 2 : 1);
    if (minFractionality <= a && a <= maxFractionality && f >= fMinPD) {
      config.modulus = TruncateToInt(a);
      config.channelStep = sp / b;
      config.pdFrequency = f;
      config.prescalerP = p;
      config.flags |=
          ChipConfigEntry::kModulusSet | ChipConfigEntry::kChannelStepSet | ChipConfigEntry::kPDFrequencySet;
      return 1;
    }
  }
  Say(reasons, "No valid prescaler option could be found");
  return 0;
}

// The reference can follow the modulus, so the phase detector frequency is modulus * sp * d / k.
// If even the smallest modulus puts that above the maximum, no option can help.
int PLLChipShortform::CheckFractionalFreeReference(PLLContext* design, ChipConfigEntry& config,
                                                   std::vector<std::string>* reasons) {
  const double k = FeedbackTimesPrescaler(design, config);
  const double d = config.vcoDivider;
  const double sp = design->channelSpacing;
  const double fHi = design->GetMaxLoopFrequency() * d / k;
  if (Has(kHasFMaxPD) && minFractionality * sp * d / k > fMaxPDFrac) {
    Say(reasons, "PLL Channel Spacing too high for " + partName);
    return 0;
  }
  config.modulusMin = minFractionality;
  config.modulusMax = maxFractionality;
  // The largest modulus that stays under the phase detector maximum: 50 MHz with 200 kHz spacing
  // and k and d of 1 allows 250.
  if (Has(kHasFMaxPD))
    config.modulusMax = std::min(config.modulusMax, TruncateToInt(std::floor(k * fMaxPDFrac / (sp * d))));
  // Zero stands until an option fits; if none does, the modulus range above is left in the entry.
  config.prescalerP = 0;

  for (int i = 0; i < prescalerConfigs.n; ++i) {
    const PrescalerConfig& option = prescalerConfigs[i];
    const int p = option.PrescalerN;
    if (Has(kHasFMaxPrescalerOut) && fHi / p > option.FMax_PrescalerOut) {
      SayPrescalerOut(reasons, p, option.FMax_PrescalerOut);
      continue;
    }
    double nMin = std::max(option.NMin, option.MinCtgsDivideRatio);
    // Without a stated contiguous minimum, P * (P - 1) serves, for example 56 for P = 8. A
    // fractional minimum overrides both.
    if (option.MinCtgsDivideRatio == 0) nMin = std::max(nMin, static_cast<double>(p) * (p - 1.0));
    if (option.NMinFrac > 0) nMin = option.NMinFrac;
    // A larger modulus raises the phase detector frequency and lowers N, so the minimum N caps the
    // modulus at the lowest loop frequency. With 2400 MHz, nMin = 56 and 200 kHz the cap is 214.
    // The maximum N likewise sets the floor at the highest frequency.
    int hi = nMin > 0 ? TruncateToInt(std::floor(design->GetMinLoopFrequency() * d / (nMin * d * sp)))
                      : maxFractionality;
    const int nMax = option.NMaxFrac > 0 ? option.NMaxFrac : option.NMax;
    int lo = nMax > 0 ? TruncateToInt(std::ceil(design->GetMaxLoopFrequency() * d / (nMax * d * sp))) : 1;
    lo = std::max(lo, minFractionality);
    hi = std::min(hi, config.modulusMax);
    if (lo <= hi) {
      config.prescalerP = p;
      config.modulusMin = lo;
      config.modulusMax = hi;
      return 1;
    }
  }
  Say(reasons, "No valid prescaler option could be found");
  return 0;
}
