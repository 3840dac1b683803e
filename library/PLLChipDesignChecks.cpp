// PLLChipShortform: the design-type checks of one configuration: PD limit, reference division, prescaler
// choice.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "design/DividerGroup.h"
#include "design/PLLContext.h"
#include "design/TruncateToInt.h"
#include "foundation/FormatValue.h"
#include "foundation/IntegerTools.h"
#include "foundation/Rounding.h"
#include "foundation/ValueWithUnits.h"
#include "library/PLLChipShortform.h"

namespace {

// Decides whether one chip configuration can serve a design, answering 1 or 0 and explaining
// refusals in an optional list of reasons. Each design-type method clears the described mark and
// derives or accepts a phase detector frequency, then passes through CheckPDSteps. That tests the
// frequency limits, then the reference division when the reference is fixed, and last the
// prescaler options. The outcome is left in the ChipConfigEntry, so frequencies stored there must
// be set before the prescaler step reads them. CheckPrescalerOption judges a single option and has
// a third answer, 2, for one that covers just the lower part of the tuning range.
std::string Format(const char* format, ...) {
  // A message longer than 511 characters is cut, since vsnprintf stops at the buffer size and
  // still terminates the text.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

void Say(std::vector<std::string>* reasons, std::string text) {
  if (reasons) reasons->push_back(std::move(text));
}

// The configuration's description goes once before the first message about it.
void SayAbout(std::vector<std::string>* reasons, ChipConfigEntry& config, std::string text) {
  // Leaving here without a list also spares the cost of building the description.
  if (!reasons) return;
  if (!(config.flags & ChipConfigEntry::kDescribed)) reasons->push_back(config.Describe());
  reasons->push_back(std::move(text));
}

std::string Frequency3(double hz) {
  std::string text;
  FormatValue(text, hz, 3, "Hz", FormatValueFlags::SIPrefix);
  return text;
}

std::string PrescalerOutText(int p, double fMaxOut) {
  return Format("Using P=%d Prescaler exceeds max prescaler output freq. of %s", p,
                Frequency3(fMaxOut).c_str());
}

// floor(x + 0.5) kept inside 64 bits; false for what no divider count can be.
bool RoundToCount(double x, std::int64_t* out) {
  // Written as a negated comparison so that NaN is refused too. Below 9e15 a double still holds
  // whole numbers exactly. On refusal *out keeps its old value, so callers set it first.
  if (!(x >= 0) || x > 9e15) return false;
  *out = static_cast<std::int64_t>(std::floor(x + 0.5));
  return true;
}

}  // namespace

// The cheap frequency test comes first and a failure ends the check, so the reasons name the first
// obstacle. fpd is not handed on to ChoosePrescaler: that step reads the frequency from the
// design, or from config in the fixed-frequency case when kPDFrequencySet is set.
int PLLChipShortform::CheckPDSteps(PLLContext* design, double fpd, ChipConfigEntry& config,
                                   std::vector<std::string>* reasons) {
  if (!CheckPDFrequency(design, fpd, config, reasons)) return 0;
  if (design->IsReferenceFixed() && !CheckReferenceDivision(design, fpd, config, reasons)) return 0;
  return ChoosePrescaler(design, config, reasons);
}

// The phase detector frequency follows from the channel spacing, because one step of N moves the
// loop by k times that frequency. With 200 kHz spacing, k = 2 and an outside divider of 4, it is
// 200 / 2 * 4 = 400 kHz.
int PLLChipShortform::CheckIntegerChannelSpacing(PLLContext* design, ChipConfigEntry& config,
                                                 std::vector<std::string>* reasons) {
  config.flags &= ~ChipConfigEntry::kDescribed;
  const double k = FeedbackTimesPrescaler(design, config);
  double fpd = design->channelSpacing / k;
  if (config.IsOutside()) fpd *= config.vcoDivider;
  // The derived value differs from the design's own here, so it is stored with its flag for
  // CheckPrescalerOption to find.
  if (config.IsOutside() || k > 1) {
    config.pdFrequency = fpd;
    config.flags |= ChipConfigEntry::kPDFrequencySet;
  }
  return CheckPDSteps(design, fpd, config, reasons);
}

// The phase detector frequency is taken as entered. With an outside divider it is the loop's
// channel step that shrinks: 200 kHz spacing behind a divider of 4 needs 50 kHz.
int PLLChipShortform::CheckIntegerPDEntry(PLLContext* design, ChipConfigEntry& config,
                                          std::vector<std::string>* reasons) {
  config.flags &= ~ChipConfigEntry::kDescribed;
  if (config.IsOutside()) {
    config.channelStep = design->channelSpacing / config.vcoDivider;
    config.flags |= ChipConfigEntry::kChannelStepSet;
  }
  return CheckPDSteps(design, design->pdFrequency, config, reasons);
}

// A single frequency with integer N works only if N comes out whole. With f = 2400 MHz, k = 2 and
// a 1 MHz phase detector, N is 1200 and the check goes on; 2401 MHz gives 1200.5 and is refused
// without a message.
int PLLChipShortform::CheckFixedIntegerPDEntry(PLLContext* design, ChipConfigEntry& config,
                                               std::vector<std::string>* reasons) {
  config.flags &= ~ChipConfigEntry::kDescribed;
  const double k = FeedbackTimesPrescaler(design, config);
  double f = design->GetMinLoopFrequency();
  if (config.IsOutside()) f *= config.vcoDivider;
  if (!IsNearInteger(f / (k * design->pdFrequency), 1e-6)) return 0;
  return CheckPDSteps(design, design->pdFrequency, config, reasons);
}

int PLLChipShortform::CheckFractionalPDEntry(PLLContext* design, ChipConfigEntry& config,
                                             std::vector<std::string>* reasons) {
  config.flags &= ~ChipConfigEntry::kDescribed;
  return CheckPDSteps(design, design->pdFrequency, config, reasons);
}

int PLLChipShortform::CheckFixedFractionalPDEntry(PLLContext* design, ChipConfigEntry& config,
                                                  std::vector<std::string>* reasons) {
  return CheckFractionalPDEntry(design, config, reasons);
}

// Both limits are inclusive. The upper one counts only when the chip states it, while the lower
// one is tested regardless, which works because FillFrom stores 0 for an unset minimum.
int PLLChipShortform::CheckPDFrequency(PLLContext* design, double fpd, ChipConfigEntry& config,
                                       std::vector<std::string>* reasons) {
  const double limit = design->IsFractionalN() ? fMaxPDFrac : fMaxPD;
  if (Has(kHasFMaxPD) && fpd > limit) {
    SayAbout(reasons, config, "PLL Phase Detector frequency too high for " + partName);
    return 0;
  }
  if (fpd < fMinPD) {
    SayAbout(reasons, config, "PLL Phase Detector frequency too low for " + partName);
    return 0;
  }
  return 1;
}

// A list of permitted R values replaces the range test entirely. Without one, DividerGroup judges
// the ratio, with 1 and 134217727 standing in for limits the chip does not state.
int PLLChipShortform::CheckReferenceDivision(PLLContext* design, double fpd, ChipConfigEntry& config,
                                             std::vector<std::string>* reasons) {
  const double r = design->GetChipReferenceFrequency() / fpd;
  if (rValues.n > 0) {
    for (int i = 0; i < rValues.n; ++i)
      if (std::fabs(rValues[i] - r) < 1e-9) return 1;
  } else {
    DividerGroup group(Has(kHasRMin) ? rMin : 1, Has(kHasRMax) ? rMax : 134217727, Has(kRMinBelowOne) ? 1 : 0,
                       Has(kRefDivide2) ? 1 : 0);
    if (group.IsRatioAchievable(r, 1e-8)) return 1;
  }
  std::int64_t k = 0;
  // The ratio is counted in halves for the message: r = 12.5 gives k = 25, which is odd and prints
  // as 12.5, while r = 12 gives 24 and prints as 12. A ratio that RoundToCount refuses leaves k at
  // 0.
  RoundToCount(2 * r, &k);
  const char* format = (k % 2) ? "Reference division of %lld.5 cannot be achieved by %s"
                               : "Reference division of %lld cannot be achieved by %s";
  SayAbout(reasons, config, Format(format, static_cast<long long>(k / 2), partName.c_str()));
  return 0;
}

// The first pass takes the first option, in list order, that covers the design alone. If none does
// but some reach part of the range, a second pass chains options from the lowest frequency upward.
// A chip without prescaler options passes at once.
int PLLChipShortform::ChoosePrescaler(PLLContext* design, ChipConfigEntry& config,
                                      std::vector<std::string>* reasons) {
  if (prescalerConfigs.n == 0) return 1;
  // Marks where this call's messages begin, so that a later success by sharing can drop them and
  // keep older ones.
  const std::size_t remembered = reasons ? reasons->size() : 0;
  bool partly = false;
  for (int i = 0; i < prescalerConfigs.n; ++i) {
    const int answer = CheckPrescalerOption(prescalerConfigs[i], design, *this, config, nullptr, reasons);
    if (answer == 1) {
      config.flags &= ~ChipConfigEntry::kSharedPrescalers;
      config.prescalerP = prescalerConfigs[i].PrescalerN;
      return 1;
    }
    if (answer == 2) partly = true;
  }
  if (partly && !design->IsFixedFrequency()) {
    // The options that each reach part of the range may share it between them.
    // P + 1 is taken in 64 bits: a damaged cache may hold any P.
    double limit = 0;
    std::string text, limitText;
    bool first = true;
    for (int i = 0; i < prescalerConfigs.n; ++i) {
      const int p = prescalerConfigs[i].PrescalerN;
      // limit carries the state of the chain. It starts at 0, meaning the design's lowest
      // frequency, and after an answer of 2 it holds the point where the next option must take
      // over. Answer 0 leaves it unchanged. No reasons are passed because the first pass has
      // already given them.
      const int answer = CheckPrescalerOption(prescalerConfigs[i], design, *this, config, &limit, nullptr);
      if (answer == 2) {
        ValueWithUnits value(limit);
        const std::string newText = value.Text();
        if (first) {
          // The entry records the P of the lowest section; the other sections appear in
          // prescalerText.
          config.prescalerP = p;
          text = Format("  Prescaler %d/%lld used from lowest VCO frequency to %s\n", p, p + 1LL,
                        newText.c_str());
          first = false;
        } else {
          text += Format("  Prescaler %d/%lld used for VCO frequencies from %s to %s\n", p, p + 1LL,
                         limitText.c_str(), newText.c_str());
        }
        limitText = newText;
      } else if (answer == 1) {
        config.flags |= ChipConfigEntry::kSharedPrescalers;
        config.prescalerText =
            text + Format("  Prescaler %d/%lld used from %s to the highest VCO frequency\n", p, p + 1LL,
                          limitText.c_str());
        // The options' separate refusals no longer matter once they cover the range together.
        if (reasons) reasons->resize(remembered);
        return 1;
      }
    }
    config.prescalerText.clear();
  }
  SayAbout(reasons, config, "No valid prescaler option could be found");
  return 0;
}

// Answers 0 when the option cannot serve, 1 when it covers the range and 2 when it starts low
// enough but stops short. A positive *limit replaces the lowest loop frequency on entry, and after
// answer 2 it holds the highest frequency reached.
int CheckPrescalerOption(const PrescalerConfig& option, PLLContext* design, const PLLChipShortform& chip,
                         const ChipConfigEntry& config, double* limit, std::vector<std::string>* reasons) {
  const bool fractional = design->IsFractionalN();
  const int p = option.PrescalerN;
  int nMin = option.NMin;
  int nMax = option.NMax;
  // A fractional limit of 0 means none is given, so the integer limit stays in force.
  if (fractional && option.NMinFrac > 0) nMin = option.NMinFrac;
  if (fractional && option.NMaxFrac > 0) nMax = option.NMaxFrac;

  // Here the bands decide on N alone. The answer is 0 or 1, so such an option never takes part in
  // sharing.
  if (config.IsMultiband() && chip.HasOption(PLLChipData::OPT_VCOPRESCALER)) {
    // An N maximum of 0 means the counter has no limit.
    if (nMax > 0 && !config.bands.CheckMaxN(nMax, reasons)) return 0;
    return config.bands.CheckMinN(nMin, reasons) ? 1 : 0;
  }

  const double k = static_cast<double>(chip.EffectiveFixedPrescaler(config)) * design->GetFeedbackDivider();
  const double ratio = config.Ratio();

  if (!design->IsFixedFrequency()) {
    const double fLow = limit && *limit > 0 ? *limit : design->GetMinLoopFrequency();
    const double fHigh = design->GetMaxLoopFrequency();
    const double fpd = design->pdFrequency;
    const double nLow = fLow * ratio / fpd / k;
    const double nHigh = fHigh * ratio / fpd / k;
    // N grows with frequency, so the low end decides. With a 1 MHz phase detector, k and ratio 1
    // and nMin = 2000, a range from 1000 MHz fails, yet the same option passes once an earlier one
    // has raised the start to 2500 MHz.
    if (nMin > nLow) {
      Say(reasons, Format("P=%d Prescaler cannot achieve min N value of %d", p, TruncateToInt(nLow)));
      return 0;
    }
    // The chip's stated contiguous minimum applies to both kinds of N; the test over the span of
    // ratios is for integer N.
    if (design->ChecksAllChannels() &&
        (option.MinCtgsDivideRatio > nLow ||
         (!fractional && !ContiguousRatios(TruncateToInt(nLow), TruncateToInt(nHigh), p)))) {
      Say(reasons,
          Format("P=%d Prescaler cannot achieve contiguous channels with N = %d", p, TruncateToInt(nLow)));
      return 0;
    }
    bool limited = false;
    double fLimit = 0;
    if (nMax > 0 && nMax < nHigh) {
      if (!limit)
        Say(reasons, Format("Using P=%d Prescaler cannot achieve max N = %d", p, TruncateToInt(nHigh)));
      limited = true;
      // The frequency at which N would reach nMax + 1, where the next option has to take over.
      // With nMax = 2047, a 1 MHz phase detector and k and ratio 1, that is 2048 MHz.
      fLimit = (nMax + 1.0) * fpd * k / ratio;
    }
    if (option.FMax_PrescalerOut > 0 && fHigh * ratio / (p * k) > option.FMax_PrescalerOut) {
      if (!limit) Say(reasons, PrescalerOutText(p, option.FMax_PrescalerOut));
      // The loop frequency at which the prescaler output meets its maximum: P = 8 and 300 MHz give
      // 2400 MHz with k and ratio 1. If the N counter runs out earlier, its lower limit wins.
      double top = p * option.FMax_PrescalerOut * k / ratio;
      if (limited && fLimit < top) top = fLimit;
      if (limit) *limit = top;
      return 2;
    }
    if (!limited) return 1;
    if (limit) *limit = fLimit;
    return 2;
  }

  // For a fixed frequency the lowest loop frequency is the only one that matters, so the answer is
  // a plain yes or no.
  const double f = design->GetMinLoopFrequency() * ratio / k;
  const double fpd =
      (config.flags & ChipConfigEntry::kPDFrequencySet) ? config.pdFrequency : design->pdFrequency;
  const double n = f / fpd;
  if (chip.nValues.n == 0) {
    if (nMin > n) {
      Say(reasons, Format("P=%d Prescaler cannot achieve N value of %d", p, TruncateToInt(n)));
      return 0;
    }
    std::int64_t whole = 0;
    // A P/(P+1) prescaler builds N as quotient times P plus remainder, and the remainder may not
    // exceed the quotient. With P = 8, N = 31 fails (7 > 3) and N = 35 passes (3 <= 4). From P *
    // (P - 1) upward the rule holds by itself. Testing p > 0 first keeps the modulo from dividing
    // by zero.
    if (p > 0 && n < static_cast<double>(p) * (p - 1) && RoundToCount(n, &whole) && whole % p > whole / p) {
      Say(reasons, Format("P=%d Prescaler cannot achieve desired channel", p));
      return 0;
    }
    if (nMax > 0 && nMax < n) {
      Say(reasons, Format("Using P=%d Prescaler cannot achieve max N = %d", p, TruncateToInt(n)));
      return 0;
    }
  } else {
    bool found = false;
    std::int64_t x = 0;
    if (!fractional) {
      // A chip that lists its N values accepts nothing else, so the minimum and maximum are not
      // consulted.
      if (RoundToCount(n, &x))
        for (int i = 0; i < chip.nValues.n && !found; ++i) found = chip.nValues[i] == x;
    } else if (const int m = chip.maxFractionality; m > 0 && RoundToCount(m * n, &x)) {
      // For fractional N the list holds pairs, a whole part and a numerator over maxFractionality.
      // With m = 16, N = 50.25 gives x = 804, hence the pair 50 and 4.
      const std::int64_t whole = x / m, fraction = x - whole * m;
      for (int i = 0; i + 1 < chip.nValues.n && !found; i += 2)
        found = chip.nValues[i] == whole && chip.nValues[i + 1] == fraction;
    }
    if (!found) {
      Say(reasons, "Cannot achieve desired N divide ratio");
      return 0;
    }
  }
  // This applies to listed N values as well. An FMax_PrescalerOut of 0 means no limit.
  if (option.FMax_PrescalerOut > 0 && f / p > option.FMax_PrescalerOut) {
    Say(reasons, PrescalerOutText(p, option.FMax_PrescalerOut));
    return 0;
  }
  return 1;
}
