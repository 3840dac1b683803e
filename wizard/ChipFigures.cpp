// The figures by design type, from the record's plan and the configuration's divider, mode and fixed values.
#include "wizard/ChipFigures.h"

#include <cmath>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/FormatValue.h"
#include "library/ChipConfigEntry.h"

// Derives the figures of one configuration from the design's plan in a single pass without
// changing its inputs. The design type selects which of phase-detector frequency and spacing is
// given and which is calculated, and the switch settles both. The noise figures come after the
// switch because they need the final phase-detector frequency. A null entry works as divider 1,
// multiplier 1 and no fixed values.
ChipFigures ChipFigures::Compute(const PLLContext& design, const PLLChipData& chip,
                                 const ChipConfigEntry* entry, double modulus, int mod1) {
  ChipFigures out;
  const PLLContext& d = design;
  // Three independent bits: 1 for a fixed frequency, 2 for fractional-N, 4 for an entered
  // phase-detector frequency. A fractional-N design over a range with that entry is 2 + 4 = 6.
  const int type =
      (d.IsFixedFrequency() ? 1 : 0) | (d.IsFractionalN() ? 2 : 0) | (d.IsPDFrequencyEntry() ? 4 : 0);
  const double s = d.channelSpacing;
  double f = d.pdFrequency;
  double spacing = s;
  // A missing or zero divider becomes 1, so that the products and quotients below need no special
  // case; the multiplier is treated alike.
  const double divider = entry && entry->vcoDivider > 0 ? entry->vcoDivider : 1;
  const double mode = entry && entry->vcoMultiplier > 0 ? entry->vcoMultiplier : 1;
  const bool outside = entry && entry->IsOutside();
  const bool feedback = d.HasFeedbackDivision();
  const double b = feedback ? d.GetFeedbackDivider() : 1;
  // With the VCO-prescaler option the fixed prescaler is there only for the configurations that need it.
  const bool prescalerInPath = !chip.HasOption(PLLChipData::OPT_VCOPRESCALER) ||
                               (entry && (entry->flags & ChipConfigEntry::kFixedPrescalerNeeded));
  const double l = prescalerInPath && chip.FixedPrescaler.value > 1 ? chip.FixedPrescaler.value : 1;
  const bool single = (type & 1) != 0;
  out.vcoLow = divider * d.GetMinLoopFrequency();
  out.vcoHigh = single ? 0 : divider * d.GetMaxLoopFrequency();
  const bool pdFixed = entry && (entry->flags & ChipConfigEntry::kPDFrequencySet);
  const bool spacingFixed = entry && (entry->flags & ChipConfigEntry::kChannelStepSet);

  // Spacing from a phase-detector frequency t per modulus step: through the divider, mode, feedback and
  // prescaler.
  const auto spacingFrom = [&](double t) {
    // Only a divider outside the loop reduces the step: 10 MHz with divider 2 gives 5 MHz there,
    // but stays 10 MHz inside the loop, before the other factors.
    if (outside) t /= divider;
    double result = mode * t;
    if (feedback) result *= b;
    if (l > 1) result *= l;
    return result;
  };
  switch (type) {
    case 0:
      if (pdFixed) f = entry->pdFrequency;
      out.pdBlue = outside || feedback;
      break;
    case 2:
      if (d.IsReferenceFixed()) {
        if (pdFixed) f = entry->pdFrequency;
        if (spacingFixed) spacing = entry->channelStep;
      } else {
        // With the reference free, the frequency follows from the wanted spacing: 200 kHz with
        // modulus 65 and b = 1 gives 13 MHz. An outside divider of 2 halves the output step, so 26
        // MHz is needed.
        f = s * modulus / b;
        if (outside) f *= divider;
      }
      out.pdBlue = true;
      // The configuration's step is finer than the channels asked for, so only some of its
      // channels are used: 200 kHz over 50 kHz gives the ordinal of 4. The test for a positive
      // spacing also guards the division.
      if (spacing < s && spacing > 0) {
        std::string ordinal;
        FormatOrdinal(ordinal, static_cast<int>(std::floor(s / spacing + 0.5)));
        out.notes = "Use every " + ordinal + " channel";
        out.notesBlue = out.spacingBlue = true;
      }
      break;
    case 4:
      spacing = spacingFrom(f);
      out.spacingBlue = outside || feedback || l > 1;
      break;
    case 5:
      out.showSpacing = false;
      break;
    case 6:
    case 7: {
      double t = f;
      // With a fixed first modulus the shown modulus divides as a second one, and only in some
      // exact-frequency modes. 100 MHz over 1000 gives 100 kHz, and a modulus of 50 brings it to 2
      // kHz.
      if (mod1) {
        t /= mod1;
        const bool byModulus = type == 6 ? d.exactFrequencyMode != 2 : d.exactFrequencyMode == 1;
        if (byModulus) t /= modulus;
      } else {
        t /= modulus;
      }
      spacing = spacingFrom(t);
      out.spacingBlue = true;
      out.showSpacing = type == 6;
      break;
    }
    default:  // 1, 3: the single-frequency types without phase-detector entry
      break;
  }
  out.pdFrequency = f;
  out.channelSpacing = spacing;

  const bool fractional = (type & 2) != 0;
  // The fractional noise floor counts only if the chip states it; otherwise the general one is
  // used.
  const double p = fractional && !chip.PDNoiseFloorFrac.IsDefaulted() && !chip.PDNoiseFloorFrac.IsNotUsed()
                       ? chip.PDNoiseFloorFrac.GetMin()
                       : chip.PDNoiseFloor.value;
  // The loop's geometric mean frequency over f: 900 MHz to 1600 MHz has the mean 1200 MHz, so f =
  // 1 MHz gives n = 1200. With p = -220 the floor is 61.6 - 220 + 60 = -98.4 dBc/Hz.
  const double n = std::sqrt(d.GetMinLoopFrequency() * d.GetMaxLoopFrequency()) / f;
  out.noiseFloor = 20 * std::log10(n) + p + 10 * std::log10(f);
  // For a fixed frequency vcoHigh is 0, and the square root of the product would be 0 too.
  out.estimateVCOFrequency = single ? out.vcoLow : std::sqrt(out.vcoLow * out.vcoHigh);
  out.inBandNoise = 20 * std::log10(out.estimateVCOFrequency / f) + p + 10 * std::log10(f);
  return out;
}
