// The chip page's decisions from the chip record alone, and their texts.
#include "wizard/ChipPageRules.h"

#include <algorithm>
#include <cstdio>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/FormatValue.h"
#include "foundation/ValueWithUnits.h"
#include "library/ChipSelectorGuide.h"
#include "library/PLLChipShortform.h"

namespace ChipPageRules {

namespace {

// Answers the chip page's questions with free functions that keep no state and change none of
// their arguments, so they can be called in any order. Several belong together and must be changed
// together. StoredSpeedupType turns a radio choice into the record's code and ShownSpeedup turns
// it back, ShownLockDetect indexes the list from LockDetectEnabled, and GuideOptions extends
// ListOptions. The functions that return a message use an empty string for "nothing to say".
std::string Hz(double value) {
  std::string text;
  FormatValue(text, value, 3, "Hz", FormatValueFlags::SIPrefix);
  return text;
}

// A value counts as stated only if it is neither a default nor marked as not used.
bool States(const ParamValue& value) { return !value.IsDefaulted() && !value.IsNotUsed(); }

std::string VoltText(const char* format, double volts, const std::string& chipName) {
  char text[200];
  // The format must take the voltage first and the name second. A long name is cut at the buffer's
  // size, not written past it.
  std::snprintf(text, sizeof text, format, volts, chipName.c_str());
  return text;
}

}  // namespace

int DefaultPDType(const PLLChipData& chip) {
  static const int kOrder[] = {0, 2, 1, 3, 4};
  // The first supported code wins, so the order of the array is the preference: a chip with codes
  // 1 and 2 gets 2.
  for (int code : kOrder)
    if (chip.SupportsPDType(static_cast<unsigned>(code))) return code;
  return 0;
}

double VpMinimum(int chipTypeCode) { return chipTypeCode == kHighVoltageChip ? 10.8 : 0; }

VpChoice DefaultVp(const PLLChipData& chip, double recordVp, double vpMinimum) {
  VpChoice choice;
  choice.vp = recordVp;
  if (chip.infoFlags & PLLChipData::INFO_VP) {
    const double m = chip.Vp;
    choice.known = true;
    char text[64];
    std::snprintf(text, sizeof text, "Chip Vp max = %4.1fV", m);
    choice.caption = text;
    // A record value above the maximum falls to the maximum, or to at most 3.3 V for a chip below
    // 5 V: 15 V becomes 5.5 V for a 5.5 V chip and 3.3 V for a 3.6 V chip.
    if (recordVp > m)
      choice.vp = m < 5 ? std::min(3.3, m) : m;
    else if (recordVp < vpMinimum)
      choice.vp = m > 15 ? 15 : m > 5 ? 5 : std::min(3.3, m);
    return choice;
  }
  choice.caption = "Chip Vp max unknown";
  // With no stated maximum the record's Vp stays, unless a stated supply limit below 5 V suggests
  // a low-voltage chip.
  if ((chip.infoFlags & PLLChipData::INFO_VCCMAX) && chip.VccMax < 5) choice.vp = 3.3;
  return choice;
}

std::string VpRefusal(const PLLChipData& chip, const std::string& chipName, double v, double vpMinimum) {
  // Both limits are themselves accepted, and the maximum is tested first. A chip that states no
  // maximum is checked against the minimum only.
  if ((chip.infoFlags & PLLChipData::INFO_VP) && v > chip.Vp)
    return VoltText("Vp cannot exceed %4.1fV for %s", chip.Vp, chipName);
  if (v < vpMinimum) return VoltText("Vp must be greater than %4.1fV for %s", vpMinimum, chipName);
  return std::string();
}

std::vector<bool> LockDetectEnabled(int ldTypes) {
  // The positions are the radio codes, and there must be kLockDetectRadios of them, because
  // ShownLockDetect uses that count as its bound.
  return {true, (ldTypes & PLLChipData::LD_ANALOGUE) != 0, (ldTypes & PLLChipData::LD_ANALOGUE_OD) != 0,
          (ldTypes & PLLChipData::LD_DIGITAL) != 0};
}

int ShownLockDetect(int storedType, int ldTypes) {
  // This rejects codes outside the list before they are used as an index. Type 2 on a chip without
  // LD_ANALOGUE_OD also shows as 0.
  if (storedType < 1 || storedType >= kLockDetectRadios) return 0;
  return LockDetectEnabled(ldTypes)[static_cast<std::size_t>(storedType)] ? storedType : 0;
}

// The mask holds bits 0x01, 0x02, 0x08 and 0x10; a chip with only 0x04 set does not get the radio.
bool SpeedupEnabled(int speedupTypes) { return (speedupTypes & 0x1B) != 0; }

int ShownSpeedup(int storedType, int speedupTypes) {
  // 2 and 101 are the record's forms of the switched R1 for chips that vary it.
  const bool switched = storedType == 1 || storedType == 2 || storedType == 101;
  return switched && SpeedupEnabled(speedupTypes) ? 1 : 0;
}

std::string Description(const PLLChipData& chip, const std::string& chipName, bool fractionalDesign) {
  std::string text = chipName;
  // Tested before the other options because such a chip has no N-counter of its own, which also
  // changes the frequency lines below.
  const bool pfd = chip.HasOption(PLLChipData::PFD_ONLY);
  if (pfd)
    text += " - Phase-Frequency Detector for Int-N PLL";
  else if (!chip.HasOption(PLLChipData::FRACTIONAL_N))
    text += "  -  Integer-N PLL chip";
  else if (chip.HasOption(PLLChipData::INTEGER_N))
    text += "  -  Int-N / Frac-N PLL chip";
  else
    text += "  -  Fractional-N PLL chip";
  if (pfd) {
    text += "\n   Frequency range limited by user-provided N-counter";
  } else {
    text += "\n   Frequency range from " + Hz(chip.FMin_V.value) + " to " + Hz(chip.FMax_V.value);
    text += "\n   Reference Frequency to " + Hz(chip.FMax_R.value);
  }
  // The fractional limit needs both a fractional design and a chip that states it; otherwise the
  // general limit is shown.
  const double pdMax =
      fractionalDesign && States(chip.FMax_PD_Frac) ? chip.FMax_PD_Frac.value : chip.FMax_PD.value;
  text += "\n   Phase Detector Maximum Frequency: " + Hz(pdMax);
  return text;
}

std::string IncompatibilityText(const std::string& chipName, const std::vector<std::string>& reasons) {
  std::string text = chipName + " is incompatible with PLL specifications:\r\n";
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    // The break goes before every reason but the first, so the text does not end in an empty line.
    if (i) text += "\r\n";
    text += "   " + reasons[i];
  }
  return text;
}

std::string EndOfLifeNote(const PLLChipData& chip, const std::string& chipName) {
  if (!chip.HasOption(PLLChipData::OPT_EOL)) return std::string();
  return chipName + " is not recommended for new designs\r\nVisit chip webpage for status";
}

std::string SpeedupAndLockDetectConflict(const PLLChipData& chip, const std::string& chipName,
                                         int speedupType, int lockDetectType) {
  // All three must hold: the chip shares the pin, and both features are chosen. Type 0 means
  // "None" for either one.
  if (!chip.HasOption(PLLChipData::LD_OR_FASTLOCK) || speedupType == 0 || lockDetectType == 0)
    return std::string();
  return "WARNING - the " + chipName +
         " cannot support both Fastlock and Lock Detect\n as these both use the MUXOUT pin. "
         "Please\t\t\t\t\t\t\t  choose only one of these features.";
}

int StoredSpeedupType(const PLLChipData& chip, int speedupType) {
  // "None" stays none: the chip's own forms apply to a chosen speed-up only.
  if (speedupType == 0) return 0;
  // This form comes first and replaces any chosen type, so a chip with both bits gets 101. The
  // next form changes only type 1.
  if (chip.SpeedupTypes & PLLChipData::FL_DIFF_SWR1_8xBW) return 101;
  if ((chip.SpeedupTypes & PLLChipData::FL_SWR1R2_MAX_ICP) && speedupType == 1) return 2;
  return speedupType;
}

bool ModulationEnabled(const PLLChipData& chip, int chipTypeCode, bool fractionalDesign) {
  if (!fractionalDesign) return false;
  // Both ends of the code range count, so 100 and 119 are included.
  const bool transceiver = chipTypeCode >= 100 && chipTypeCode <= 119;
  return transceiver || chip.HasOption(PLLChipData::KSX5394_MODULATION | PLLChipData::KTZ066_MODULATION |
                                       PLLChipData::KTZ063_MODULATION | PLLChipData::KTZ061_MODULATION);
}

std::string PDFrequencyWarning(int chipTypeCode, double pdFrequency) {
  // Exactly 45 MHz gives no warning, and the negated comparison also gives none for a value that
  // is not a number.
  if (chipTypeCode != kCalibratedVCOChip || !(pdFrequency > 45e6)) return std::string();
  return "Warning: Using KSX5193 with Fpd > 45MHz requires a special VCO calibration procedure. "
         "\t\t\t\t\t\t\t  Consult datasheet for details";
}

int ListOptions(bool frequencyFilter) {
  return ChipSelectorGuide::kSuitableLoopType | ChipSelectorGuide::kNoObsoleteChips |
         ChipSelectorGuide::kNoConverterClocks | (frequencyFilter ? ChipSelectorGuide::kCompatibleOnly : 0);
}

int GuideOptions(bool frequencyFilter, bool currentEndOfLife, bool keepsCurrent) {
  int options = ListOptions(frequencyFilter) | ChipSelectorGuide::kNoComplexChips;
  // End-of-life chips stay in the list only when both conditions hold; if either is false they are
  // filtered out.
  if (!(currentEndOfLife && keepsCurrent)) options |= ChipSelectorGuide::kNoEndOfLifeChips;
  return options;
}

int FixedMod1(const PLLChipShortform& summary, const PLLChipData& chip) {
  if (!summary.HasOption(PLLChipData::HAS_MOD2) || !States(chip.MOD1)) return 0;
  // A MOD1 that is not a positive whole number would divide every figure by nothing sensible.
  const double m = chip.MOD1.value;
  // The upper bound of 1073741824 fits an int, so the cast is well defined. A value that is not a
  // number fails the comparison and gives 0.
  return m >= 1 && m <= 1 << 30 ? static_cast<int>(m) : 0;
}

int DefaultConfigIndex(const PLLChipShortform& summary, const PLLContext& design, bool restoring) {
  const int n = summary.configCount;
  // The result is always usable as a row number, but for an empty table there is no entry behind
  // the 0.
  if (summary.defaultConfigOnly || n <= 0) return 0;
  const ChipConfigEntry* table = summary.configs;
  // Two entries that differ in placement: the outside one is the default, and restoring a design
  // with the divider inside takes the other. If entry 0 is outside, that gives 1.
  if (table[0].IsMultiband() && n == 2) {
    int index = table[0].IsOutside() ? 0 : 1;
    if (restoring && design.IsVCODividerInsideLoop()) index = 1 - index;
    return index;
  }
  int index = 0;
  if (!restoring) {
    const int first = table[0].vcoDivider;
    const bool lower = summary.HasOption(PLLChipData::CHOOSE_LOW_VCODIV);
    for (int i = 1; i < n; ++i) {
      const int d = table[i].vcoDivider;
      if ((lower ? d < first : d > first) || (d == first && table[i].IsOutside())) index = i;
    }
    return index;
  }
  const bool outside = design.IsVCODividerOutsideLoop();
  // -1 means not found, since 0 is a valid index. Both are collected in one pass, so an exact
  // match can win wherever it stands in the table.
  int sameDivider = -1;
  int samePlacement = -1;
  for (int i = 0; i < n; ++i) {
    if (table[i].vcoDivider != design.vcoDivider) continue;
    sameDivider = i;
    if (table[i].IsOutside() == outside) samePlacement = i;
  }
  // Divider and placement together come first, then the divider alone, then entry 0. With entries
  // 2 inside, 2 outside and 4 inside, a record of 2 outside gives 1, 4 outside gives 2, and 8
  // gives 0.
  if (samePlacement >= 0) return samePlacement;
  return sameDivider >= 0 ? sameDivider : 0;
}

bool ExactModeActive(const PLLContext& design, int modulus) {
  // The test for a positive count keeps a record with 0 from matching a modulus of 0.
  return design.exactModulus > 0 && design.exactModulus == modulus;
}

std::string ExactModeNote(const PLLContext& design, int modulus, int mod1) {
  if (!mod1 || !ExactModeActive(design, modulus)) return std::string();
  // The leading std::string makes the + join text; the character pointers alone could not be
  // added.
  return std::string("Exact Mode: ") + ValueWithUnits(design.exactFrequency).Text() + " channels";
}

}  // namespace ChipPageRules
