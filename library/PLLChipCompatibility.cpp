// PLLChipShortform: whether a chip can serve a design, and the configurations it can serve it in.
#include <string>

#include "design/PLLContext.h"
#include "library/PLLChipShortform.h"
#include "library/VCOShortform.h"

namespace {

// Decides whether a chip fits a design and leaves the usable configurations in configs.
// CheckCompatibility first applies the plain exclusions and frequency limits, then has
// BuildConfigurations list the candidate settings, decides the prescaler for them, runs the check
// for the design type and drops the failures. Multiband candidates are built only when no single
// setting of the integrated VCO matches, and their check temporarily changes the design or the
// entry. Reasons are collected through Say, which accepts a null list.
void Say(std::vector<std::string>* reasons, std::string text) {
  if (reasons) reasons->push_back(std::move(text));
}

// What the band split needs of the integrated VCO: its range and its output settings.
VCOOutputOptions OutputOptionsOf(const VCOShortform& vco) {
  // The ratio, divider and multiplier of one output setting stay together under the same index.
  VCOOutputOptions out;
  out.vcoMin = vco.minFrequency;
  out.vcoMax = vco.maxFrequency;
  for (int i = 0; i < vco.GetOutputCount(); ++i)
    out.options.push_back({vco.GetOutputRatio(i), vco.GetOutputDivider(i), vco.GetOutputMultiplier(i)});
  return out;
}

// The design's output range, replaced for one check and put back whatever happens.
class OutputRangeOverride {
 public:
  // The initialisers save the old range before the body overwrites it; the destructor puts it back
  // even when a check throws. The design must outlive this object.
  OutputRangeOverride(PLLContext* design, double high, double low)
      : design_(design), high_(design->maxOutputFrequency), low_(design->minOutputFrequency) {
    design->maxOutputFrequency = high;
    design->minOutputFrequency = low;
  }
  ~OutputRangeOverride() {
    design_->maxOutputFrequency = high_;
    design_->minOutputFrequency = low_;
  }
  OutputRangeOverride(const OutputRangeOverride&) = delete;
  OutputRangeOverride& operator=(const OutputRangeOverride&) = delete;

 private:
  PLLContext* design_;
  double high_;
  double low_;
};

}  // namespace

int PLLChipShortform::CheckCompatibility(PLLContext* design, std::vector<std::string>* reasons) {
  // The exclusions down to the frequency limits return before configs is touched, so after such a
  // 0 it still holds what an earlier call left there.
  const bool fractional = design->IsFractionalN();
  if (fractional && !HasOption(PLLChipData::FRACTIONAL_N)) {
    Say(reasons, "Integer-N chip cannot be used in Fractional-N PLL");
    return 0;
  }
  if (!fractional && !HasOption(PLLChipData::INTEGER_N)) {
    Say(reasons, "Fractional-N chip cannot be used in Integer-N PLL");
    return 0;
  }
  if (design->HasExternalPrescaler() && integratedVCO) {
    Say(reasons, "Chips with integrated VCO cannot be used with external prescaler");
    return 0;
  }
  if (design->IsVantoVCO() && integratedVCO && !HasOption(PLLChipData::EXTERNAL_VCO)) {
    Say(reasons, partName + " cannot be used with external VCO");
    return 0;
  }
  if (design->IsTranslationLoop() && integratedVCO) {
    Say(reasons, "Chips with integrated VCO cannot be used in translation loops");
    return 0;
  }
  const bool single = design->IsFixedFrequency();
  // A chip with a list of N values is accepted only for a single frequency.
  if (!single && nValues.n > 0) {
    Say(reasons, partName + " must be used in fixed frequency mode");
    return 0;
  }

  double highest = 0, lowest = 0, divider = 1.0;
  design->GetChipInputFrequencyRange(&highest, &lowest, &divider);
  // Too high a frequency does not return at once, so that a range passing both limits gets both
  // reasons: with limits of 500 and 3000, a design from 400 to 3500 reports each end.
  bool tooHigh = false;
  // A limit counts only when its flag says the chip data has one.
  if (Has(kHasFMaxVCO) && highest > fMaxVCO) {
    Say(reasons, "PLL Max chip Frequency out of " + partName + " range");
    tooHigh = true;
  }
  if (Has(kHasFMinVCO) && fMinVCO > lowest) {
    Say(reasons,
        (single ? "PLL chip Frequency out of " : "PLL Min chip Frequency out of ") + partName + " range");
    return 0;
  }
  if (tooHigh) return 0;

  // On failure one default entry is left behind, so configs[0] is usable although the result is 0.
  if (BuildConfigurations(design) == 0) {
    Say(reasons,
        (single ? "PLL Frequency out of " : "PLL Frequency range out of ") + partName + " VCO range");
    configs[0].MakeDefault();
    configCount = 1;
    defaultConfigOnly = 1;
    return 0;
  }
  if (design->IsReferenceFixed() && Has(kHasFMaxRef) && design->GetChipReferenceFrequency() > fMaxRef) {
    Say(reasons, "PLL Reference frequency too high for " + partName);
    return 0;
  }
  // Must precede the checks: EffectiveFixedPrescaler goes by the flag decided here.
  if (HasOption(PLLChipData::OPT_VCOPRESCALER))
    for (int i = 0; i < configCount; ++i) DecideVCOPrescaler(design, configs[i]);
  for (int i = 0; i < configCount; ++i)
    configs[i].checkResult = RunConfigurationCheck(design, configs[i], reasons);

  // Closes the gaps in place and keeps the order: results 0, 1, 1 move entries 1 and 2 to places 0
  // and 1 and leave a count of 2. When none passes, the count is 0.
  int kept = 0;
  for (int i = 0; i < configCount; ++i) {
    if (configs[i].checkResult == 0) continue;
    if (kept != i) configs[kept] = configs[i];
    ++kept;
  }
  configCount = kept;
  return kept > 0 ? 1 : 0;
}

int PLLChipShortform::BuildConfigurations(PLLContext* design) {
  configCount = 0;
  // Without an integrated VCO there is no output divider to choose, so one default entry is
  // enough.
  if (!integratedVCO) {
    configs[0].MakeDefault();
    configCount = 1;
    defaultConfigOnly = 1;
    return configCount;
  }

  defaultConfigOnly = 0;
  struct Candidate {
    int divider;
    int multiplier;
    double inductor;
    bool noInductor;
  };
  Candidate candidates[kMaxCandidates];
  int found = 0;
  VCOShortform& vco = *integratedVCO;
  const VCODesignFigures figures = VCODesignFigures::Of(*design);
  // The second argument is the setting to start from; later calls resume behind the last match,
  // which collects the matches one by one.
  bool matched = vco.MatchesDesign(figures, 0, false);
  while (matched && found < kMaxCandidates) {
    const int setting = vco.matchedSetting;
    Candidate& c = candidates[found++];
    c.inductor = vco.chosenInductor;
    // The setting packs an index in its low byte with flags above it: 0x203 means setting 3
    // without an inductor, and the search resumes at 4.
    c.noInductor = (setting & 0x200) != 0;
    // This flag ends the search and asks for the default configuration instead of a list.
    if (setting & 0x100) {
      c.divider = 1;
      c.multiplier = 1;
      defaultConfigOnly = 1;
      break;
    }
    // These describe the setting just matched, so they are read before MatchesDesign is called
    // again.
    c.divider = vco.GetSettingDivider();
    c.multiplier = vco.GetSettingMultiplier();
    matched = vco.MatchesDesign(figures, (setting & 0xFF) + 1, false);
  }

  if (found > 0 && defaultConfigOnly) {
    configs[0].MakeDefault();
    if (candidates[0].noInductor) configs[0].flags |= ChipConfigEntry::kNoInductor;
    configCount = 1;
    return configCount;
  }

  // A chip that states neither placement counts as having its divider inside the loop; only a chip
  // with just the outside flag is refused it.
  const bool insideAllowed = Has(kVCODivInside) || !Has(kVCODivOutside);
  bool bothPlacements = Has(kVCODivInside) && Has(kVCODivOutside);
  for (int i = 0; i < found && configCount < kMaxConfigs; ++i) {
    const Candidate& c = candidates[i];
    ChipConfigEntry& e = configs[configCount++];
    e.Clear();
    e.prescalerText.clear();
    e.vcoDivider = c.divider;
    e.vcoMultiplier = c.multiplier;
    e.inductor = c.inductor;
    if (c.noInductor) e.flags |= ChipConfigEntry::kNoInductor;
    if (!insideAllowed) e.flags |= ChipConfigEntry::kDividerOutside;
    if (c.multiplier > 1) {
      // A multiplied output can only sit outside the loop, and from here on no divider doubles up.
      e.flags |= ChipConfigEntry::kDividerOutside;
      bothPlacements = false;
    }
    // A divider of 4 on a chip with both placements gives two entries, inside first and outside
    // second. A divider of 1 gives one.
    if (bothPlacements && c.divider > 1 && configCount < kMaxConfigs) {
      ChipConfigEntry& outside = configs[configCount++];
      // Copied after the other fields and flags are complete, so the two entries differ only in
      // placement.
      outside = e;
      outside.flags |= ChipConfigEntry::kDividerOutside;
    }
  }
  // Reached with no entries when no single setting matched; the design's range is then split over
  // several bands.
  if (configCount == 0 && HasOption(PLLChipData::MULTIBAND)) BuildMultibandConfigurations(design);
  return configCount;
}

void PLLChipShortform::BuildMultibandConfigurations(PLLContext* design) {
  const VCOShortform& vco = *integratedVCO;
  // A multiband limit of 0 means no limit.
  const bool allowed = fMaxVCOMultiband == 0 || fMaxVCOMultiband >= design->maxOutputFrequency;
  // Gives up when the VCO stays below the design's highest output and has a separate doubler
  // output.
  if (!(vco.maxFrequency >= design->maxOutputFrequency || !vco.HasSeparateDoublerOutput())) return;
  MultibandDesign split;
  // Abutting bands are turned off for one named part and for VCOs with more than ten dividers.
  split.abuttingBands = (partName == "KMQ2099" || vco.dividers.n > 10) ? 0 : 1;
  if (!allowed || !split.Split(design->minOutputFrequency, design->maxOutputFrequency, design->pdFrequency,
                               OutputOptionsOf(vco)))
    return;
  // Applied before the split is copied into the entries, so both carry the prescaler decision.
  if (HasOption(PLLChipData::OPT_VCOPRESCALER)) split.ApplyVCOPrescaler(fMaxPrescalerOut, fixedPrescaler);
  // The count is 0 on entry, so the outside entry, if there is one, comes first and the inside
  // entry after it.
  if (Has(kVCODivOutside)) {
    ChipConfigEntry& e = configs[configCount++];
    e.Clear();
    e.prescalerText.clear();
    e.flags = ChipConfigEntry::kMultiband | ChipConfigEntry::kDividerOutside;
    e.bands = split;
    e.inductor = 0;
    // RunConfigurationCheck divides by this multiplier when it works out the output range.
    if (vco.HasDoublerAlways()) e.vcoMultiplier = 2;
    e.vcoDivider = split.smallestDivider;
  }
  if (Has(kVCODivInside)) {
    ChipConfigEntry& e = configs[configCount++];
    e.Clear();
    e.prescalerText.clear();
    e.flags = ChipConfigEntry::kMultiband;
    e.bands = split;
    e.vcoDivider = split.smallestDivider;
    e.inductor = 0;
  }
}

int PLLChipShortform::EffectiveFixedPrescaler(const ChipConfigEntry& config) const {
  // An optional prescaler that the configuration does not need counts as 1; one that is not
  // optional counts in full.
  if (HasOption(PLLChipData::OPT_VCOPRESCALER) && !(config.flags & ChipConfigEntry::kFixedPrescalerNeeded))
    return 1;
  return fixedPrescaler;
}

double PLLChipShortform::FeedbackTimesPrescaler(PLLContext* design, const ChipConfigEntry& config) const {
  // In double: a cached fixed prescaler times the design's divider can pass the int range.
  const int feedback = design->HasFeedbackDivision() ? design->GetFeedbackDivider() : 1;
  return static_cast<double>(feedback) * EffectiveFixedPrescaler(config);
}

void PLLChipShortform::DecideVCOPrescaler(PLLContext* design, ChipConfigEntry& config) const {
  if (config.IsMultiband()) {
    // The split has already settled this for its bands, so the frequency test below is skipped.
    if (config.bands.UsesPrescaler()) config.flags |= ChipConfigEntry::kFixedPrescalerNeeded;
    return;
  }
  double highest = 0, lowest = 0, divider = 1.0;
  design->GetChipInputFrequencyRange(&highest, &lowest, &divider);
  // With the divider outside the loop the chip input runs above the design's output, so the
  // highest frequency is scaled by the ratio first.
  if (integratedVCO && config.IsOutside()) highest *= config.Ratio();
  int nMax0 = 0;
  if (prescalerConfigs.n > 0) {
    const PrescalerConfig& first = prescalerConfigs[0];
    // The fractional limit is used only when it is given; otherwise the general limit serves both
    // modes.
    nMax0 = design->IsFractionalN() && first.NMaxFrac > 0 ? first.NMaxFrac : first.NMax;
  }
  // Without prescaler data the limit is 0 and the prescaler is taken as needed. With data, 4000
  // MHz at a 1 MHz phase detector needs N = 4000, which is past a limit of 2047.
  const bool needed = highest > fMaxPrescalerOut || nMax0 == 0 || highest / design->pdFrequency > nMax0;
  if (needed)
    config.flags |= ChipConfigEntry::kFixedPrescalerNeeded;
  else
    config.flags &= ~ChipConfigEntry::kFixedPrescalerNeeded;
}

int PLLChipShortform::RunConfigurationCheck(PLLContext* design, ChipConfigEntry& config,
                                            std::vector<std::string>* reasons) {
  const int type = design->GetDesignType();
  if (!config.IsMultiband()) return RunDesignTypeCheck(type, design, config, reasons);
  if (config.IsOutside()) {
    config.vcoDivider = config.bands.smallestDivider;
    // Kept as a double because the ratio can fall below 1: divider 1 with multiplier 2 gives 0.5,
    // so a VCO maximum of 3000 becomes an output of 6000.
    double d = config.vcoDivider;
    if (config.vcoMultiplier > 1) d /= config.vcoMultiplier;
    // The design shows the whole VCO range, referred to the output, until this block is left.
    OutputRangeOverride range(design, config.bands.vcoMax / d, config.bands.vcoMin / d);
    return RunDesignTypeCheck(type, design, config, reasons);
  }
  const int divider = config.vcoDivider;
  // With the divider inside, the check runs with a divider of 1; the real one is put back
  // afterwards, also when the check throws, because the entry belongs to the caller's list.
  config.vcoDivider = 1;
  int result = 0;
  try {
    result = RunDesignTypeCheck(type, design, config, reasons);
  } catch (...) {
    config.vcoDivider = divider;
    throw;
  }
  config.vcoDivider = divider;
  return result;
}

int PLLChipShortform::RunDesignTypeCheck(int designType, PLLContext* design, ChipConfigEntry& config,
                                         std::vector<std::string>* reasons) {
  // A result of 0 makes CheckCompatibility drop the entry, so a design type without a case here
  // leaves the chip with no configuration.
  switch (designType) {
    case 0:
      return CheckIntegerChannelSpacing(design, config, reasons);
    case 2:
      return CheckFractionalChannelSpacing(design, config, reasons);
    case 4:
      return CheckIntegerPDEntry(design, config, reasons);
    case 5:
      return CheckFixedIntegerPDEntry(design, config, reasons);
    case 6:
      return CheckFractionalPDEntry(design, config, reasons);
    case 7:
      return CheckFixedFractionalPDEntry(design, config, reasons);
    default:
      // A single frequency with a channel spacing (1, 3) has no check.
      return 0;
  }
}
