/*
 * Checks the chip page's rules as plain functions: a test fills a chip, summary or design record
 * with the fields one rule reads, calls it and compares the returned number, flag or text. No
 * dialog or message sink takes part, so a refusal or warning is simply a non-empty string. Many
 * texts are compared whole, with their padding, tabs and line breaks, so rewording a rule means
 * changing the expectation too. The rules for the default configuration run over small tables
 * built by the Table helper.
 */
#include <gtest/gtest.h>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/PLLChipShortform.h"
#include "wizard/ChipPageRules.h"

namespace {

using namespace ChipPageRules;

// The code is the position of the bit, but the search order is not numeric: 0x4 comes before 0x2,
// so 0x4 | 0x2 gives 2, while 0x2 | 0x8 gives 1. An empty mask gives 0, the same answer as bit
// 0x1.
TEST(ChipPageRules, DefaultPDTypeTakesTheFirstOfTheChipsTypesInTheirOrder) {
  const struct {
    int bits;
    int code;
  } cases[] = {{0x1 | 0x4, 0}, {0x4 | 0x2, 2}, {0x2 | 0x8, 1}, {0x8 | 0x10, 3}, {0x10, 4}, {0, 0}};
  for (const auto& c : cases) {
    PLLChipData chip;
    chip.PD_Types = c.bits;
    EXPECT_EQ(DefaultPDType(chip), c.code) << c.bits;
  }
}

// A record above the stated maximum is lowered: 6 against 5.5 gives 5.5, 5 against 4 gives 3.3,
// and against 3 it gives 3. With no stated maximum VccMax takes its place, so 3.6 also turns 5
// into 3.3; with neither, the record's 4.5 stays.
TEST(ChipPageRules, VpStartsWithinWhatTheChipTakes) {
  const struct {
    bool stated;
    double maximum;
    double vccMax;  // 0: not stated
    double minimum;
    double record;
    double vp;
    const char* caption;
  } cases[] = {
      {true, 16.5, 0, 10.8, 5, 15, "Chip Vp max = 16.5V"},  // the high-voltage part raises 5 V to 15 V
      {true, 12, 0, 10.8, 5, 5, "Chip Vp max = 12.0V"},     // the Part's rule: 5 when the maximum is above 5
      {true, 5.5, 0, 0, 5, 5, "Chip Vp max =  5.5V"},       // the tutorial's 5 V is kept
      {true, 5.5, 0, 0, 6, 5.5, "Chip Vp max =  5.5V"},    {true, 4, 0, 0, 5, 3.3, "Chip Vp max =  4.0V"},
      {true, 3, 0, 0, 5, 3, "Chip Vp max =  3.0V"},        {false, 0, 3.6, 0, 5, 3.3, "Chip Vp max unknown"},
      {false, 0, 5.5, 0, 5, 5, "Chip Vp max unknown"},     {false, 0, 0, 0, 4.5, 4.5, "Chip Vp max unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    PLLChipData chip;
    // The flag makes the maximum count, not the number: the rows without it leave Vp at 0, which
    // must not be read as a limit of 0 V.
    if (c.stated) chip.infoFlags |= PLLChipData::INFO_VP;
    chip.Vp = c.maximum;
    if (c.vccMax > 0) chip.infoFlags |= PLLChipData::INFO_VCCMAX;
    chip.VccMax = c.vccMax;
    const VpChoice choice = DefaultVp(chip, c.record, c.minimum);
    // A limit taken from VccMax does not make the Vp maximum known, so this follows the INFO_VP
    // flag alone.
    EXPECT_EQ(choice.known, c.stated);
    EXPECT_DOUBLE_EQ(choice.vp, c.vp);
    // The number is padded to four characters: 5.5 has two spaces before it and 16.5 has one.
    EXPECT_EQ(choice.caption, c.caption);
  }
}

TEST(ChipPageRules, VpOutsideTheChipsRangeIsRefused) {
  PLLChipData chip;
  chip.infoFlags |= PLLChipData::INFO_VP;
  chip.Vp = 16.5;
  EXPECT_EQ(VpMinimum(8), 10.8);
  // 0 stands for no minimum, which is why the last refusal check below can pass 0 directly.
  EXPECT_EQ(VpMinimum(9), 0);
  EXPECT_EQ(VpRefusal(chip, "KSX5331HV", 9, VpMinimum(8)), "Vp must be greater than 10.8V for KSX5331HV");
  EXPECT_EQ(VpRefusal(chip, "KSX5331HV", 17, VpMinimum(8)), "Vp cannot exceed 16.5V for KSX5331HV");
  EXPECT_EQ(VpRefusal(chip, "KSX5331HV", 15, VpMinimum(8)), "");
  chip.infoFlags = 0;  // no stated maximum: any Vp above the minimum
  EXPECT_EQ(VpRefusal(chip, "KSX5331", 40, 0), "");
}

TEST(ChipPageRules, RadiosFollowTheChipsTypeBits) {
  // Entry 0 is the choice that needs no bit; bits 0x1, 0x2 and 0x4 enable entries 1, 2 and 3. The
  // mask 0x5 therefore leaves only entry 2 off.
  EXPECT_EQ(LockDetectEnabled(0x1 | 0x4), (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(ShownLockDetect(2, 0x2), 2);
  // A stored choice whose bit the chip lacks falls back to 0, not to another choice the chip does
  // have.
  EXPECT_EQ(ShownLockDetect(2, 0x1), 0);
  EXPECT_EQ(ShownLockDetect(3, 0x4), 3);
  EXPECT_EQ(ShownLockDetect(1, 0x6), 0);
  EXPECT_EQ(ShownLockDetect(0, 0x7), 0);
  EXPECT_FALSE(SpeedupEnabled(0x4));
  for (int bit : {0x1, 0x2, 0x8, 0x10}) EXPECT_TRUE(SpeedupEnabled(bit)) << bit;
  EXPECT_EQ(ShownSpeedup(1, 0x1), 1);
  // The record may hold 1, 2 or 101 for a speedup, and the page shows all three as radio 1.
  // StoredSpeedupType, tested below, goes the other way.
  EXPECT_EQ(ShownSpeedup(101, 0x8), 1);
  EXPECT_EQ(ShownSpeedup(2, 0x10), 1);
  EXPECT_EQ(ShownSpeedup(1, 0x4), 0);
  EXPECT_EQ(ShownSpeedup(0, 0x1), 0);
}

TEST(ChipPageRules, DescriptionNamesTheKindAndTheChipsRanges) {
  PLLChipData chip;
  chip.Options = PLLChipData::INTEGER_N;
  chip.FMin_V.SetValue(100e6);
  chip.FMax_V.SetValue(2.2e9);
  chip.FMax_R.SetValue(40e6);
  chip.FMax_PD.SetValue(10e6);
  // Figures carry three significant digits, so 2.2e9 reads 2.20GHz and 40e6 reads 40.0MHz. A
  // number without a decimal point is padded, hence the double space before 100MHz.
  EXPECT_EQ(
      Description(chip, "KSX5331", false),
      "KSX5331  -  Integer-N PLL chip\n   Frequency range from  100MHz to 2.20GHz\n   Reference Frequency "
      "to 40.0MHz\n   Phase Detector Maximum Frequency: 10.0MHz");
  chip.Options = PLLChipData::INTEGER_N | PLLChipData::FRACTIONAL_N;
  chip.FMax_PD_Frac.SetValue(26e6);
  // The last argument picks the detector limit as well: true reads FMax_PD_Frac (26 MHz), false
  // reads FMax_PD (10 MHz), even on a chip that can do both.
  EXPECT_NE(Description(chip, "KSX5372", true).find("  -  Int-N / Frac-N PLL chip"), std::string::npos);
  EXPECT_NE(Description(chip, "KSX5372", true).find("Maximum Frequency: 26.0MHz"), std::string::npos);
  EXPECT_NE(Description(chip, "KSX5372", false).find("Maximum Frequency: 10.0MHz"), std::string::npos);
  chip.Options = PLLChipData::FRACTIONAL_N;
  EXPECT_NE(Description(chip, "KSX5193", true).find("  -  Fractional-N PLL chip"), std::string::npos);
  chip.Options = PLLChipData::PFD_ONLY;
  // The record still holds the VCO and reference ranges set above, but for a detector alone they
  // are left out of the text.
  EXPECT_EQ(Description(chip, "KPF01", false),
            "KPF01 - Phase-Frequency Detector for Int-N PLL\n   Frequency range limited by user-provided "
            "N-counter\n   Phase Detector Maximum Frequency: 10.0MHz");
}

TEST(ChipPageRules, IncompatibilityAndEndOfLifeTexts) {
  // Each reason goes on its own indented line after a CR LF, and nothing follows the last one.
  EXPECT_EQ(
      IncompatibilityText("KSX5331", {"VCO range too high", "Reference too high"}),
      "KSX5331 is incompatible with PLL specifications:\r\n   VCO range too high\r\n   Reference too high");
  PLLChipData chip;
  EXPECT_EQ(EndOfLifeNote(chip, "KSX5160"), "");
  chip.Options = PLLChipData::OPT_EOL;
  EXPECT_EQ(EndOfLifeNote(chip, "KSX5160"),
            "KSX5160 is not recommended for new designs\r\nVisit chip webpage for status");
}

TEST(ChipPageRules, ChecksAndStoredForms) {
  PLLChipData chip;
  EXPECT_EQ(SpeedupAndLockDetectConflict(chip, "KSX5371", 1, 2), "");
  chip.Options = PLLChipData::LD_OR_FASTLOCK;
  // The option bit alone is no conflict: with lock detect at 0 the speedup may stay on.
  EXPECT_EQ(SpeedupAndLockDetectConflict(chip, "KSX5371", 1, 0), "");
  EXPECT_EQ(
      SpeedupAndLockDetectConflict(chip, "KSX5371", 1, 2),
      "WARNING - the KSX5371 cannot support both Fastlock and Lock Detect\n as these both use the MUXOUT "
      "pin. Please\t\t\t\t\t\t\t  choose only one of these features.");

  chip.SpeedupTypes = PLLChipData::FL_SWR1R2_MAX_ICP;
  // The page knows the speedup only as 0 or 1; the chip's SpeedupTypes decide whether 1 is stored
  // as 2 or as 101. Off stays 0 whatever the chip offers.
  EXPECT_EQ(StoredSpeedupType(chip, 1), 2);
  chip.SpeedupTypes = PLLChipData::FL_DIFF_SWR1_8xBW;
  EXPECT_EQ(StoredSpeedupType(chip, 1), 101);
  EXPECT_EQ(StoredSpeedupType(chip, 0), 0);

  PLLChipData plain;
  // Two things must hold: the last argument is true, and either the chip code is one that
  // qualifies (110 does, 120 does not) or the option bit is set, as for code 42 below.
  EXPECT_FALSE(ModulationEnabled(plain, 110, false));
  EXPECT_TRUE(ModulationEnabled(plain, 110, true));
  EXPECT_FALSE(ModulationEnabled(plain, 120, true));
  plain.Options = PLLChipData::KTZ063_MODULATION;
  EXPECT_TRUE(ModulationEnabled(plain, 42, true));

  // The limit itself is still allowed: code 45 at exactly 45 MHz is silent and at 50 MHz warns.
  // Code 44 is silent even at 50 MHz.
  EXPECT_EQ(PDFrequencyWarning(45, 45e6), "");
  EXPECT_EQ(PDFrequencyWarning(44, 50e6), "");
  EXPECT_EQ(PDFrequencyWarning(45, 50e6),
            "Warning: Using KSX5193 with Fpd > 45MHz requires a special VCO calibration procedure. "
            "\t\t\t\t\t\t\t  Consult datasheet for details");
}

TEST(ChipPageRules, ListAndGuideOptionsAreTheSumsTheirFiltersName) {
  // The list: loop type 0x2, no top-bit option 0x8, no converter clocks 0x20; 0x1 with the frequency filter.
  EXPECT_EQ(ListOptions(false), 0x2A);
  EXPECT_EQ(ListOptions(true), 0x2B);
  // The guide adds no complex chips (0x4) and, unless the user already had an end-of-life chip, 0x10.
  EXPECT_EQ(GuideOptions(false, false, false), 0x3E);
  EXPECT_EQ(GuideOptions(false, true, false), 0x3E) << "an end-of-life chip not yet the user's own";
  EXPECT_EQ(GuideOptions(false, false, true), 0x3E);
  // Only the second and third arguments together drop 0x10, as the two rows above show. The first
  // adds 0x1, so the sum is 0x2A + 0x4 + 0x1 = 0x2F.
  EXPECT_EQ(GuideOptions(true, true, true), 0x2F);
}

TEST(ChipPageRules, AFixedMod1NeedsTheSummaryMarkAndAStatedValue) {
  PLLChipShortform summary;
  PLLChipData chip;
  chip.MOD1.SetValue(16777216);
  // The chip's value is not enough without HAS_MOD2 in the summary. The answer 0 means no fixed
  // modulus, and ExactModeNote gives no text for it.
  EXPECT_EQ(FixedMod1(summary, chip), 0);
  summary.options = PLLChipData::HAS_MOD2;
  EXPECT_EQ(FixedMod1(summary, chip), 16777216);
  PLLChipData unstated;
  unstated.MOD1.SetDefault(0, true);
  EXPECT_EQ(FixedMod1(summary, unstated), 0);
  chip.MOD1.SetValue(0.5);
  EXPECT_EQ(FixedMod1(summary, chip), 0) << "no whole first modulus to divide by";
}

// A table of configurations by divider and placement ('i' inside, 'o' outside, 'm' multiband inside, 'M'
// multiband outside).
void Table(PLLChipShortform& summary, const std::vector<std::pair<int, char>>& entries) {
  summary.defaultConfigOnly = 0;
  summary.configCount = static_cast<int>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ChipConfigEntry& e = summary.configs[i];
    e.vcoDivider = entries[i].first;
    const char c = entries[i].second;
    // The two bits are independent: 'M' sets both and 'i' sets neither.
    e.flags = (c == 'o' || c == 'M' ? ChipConfigEntry::kDividerOutside : 0) |
              (c == 'm' || c == 'M' ? ChipConfigEntry::kMultiband : 0);
  }
}

// Without restoring, a later entry replaces the first if its divider is higher, or equal and
// outside the loop: {2i, 1o, 2o} gives 2, but {2o, 2i} stays at 0. When restoring, divider and
// placement are matched first, then the divider alone, where the last match wins: 4 outside in
// {2i, 4i, 4i} gives 2. With no match the answer is 0.
TEST(ChipPageRules, TheDefaultConfigurationByTableAndRecord) {
  const struct {
    const char* name;
    std::vector<std::pair<int, char>> table;
    bool lowDivider;
    bool restoring;
    int recordDivider;
    char recordPlacement;  // 'i', 'o' or 0 for none
    int index;
  } cases[] = {
      {"LastAboveTheFirst", {{2, 'i'}, {2, 'o'}, {4, 'i'}, {4, 'o'}}, false, false, 1, 0, 3},
      {"EqualOutsideCounts", {{2, 'i'}, {1, 'o'}, {2, 'o'}}, false, false, 1, 0, 2},
      {"EqualInsideDoesNot", {{2, 'o'}, {2, 'i'}}, false, false, 1, 0, 0},
      {"LowDividerChips", {{4, 'i'}, {2, 'i'}, {8, 'i'}}, true, false, 1, 0, 1},
      {"MultibandFirstInside", {{2, 'm'}, {4, 'i'}}, false, false, 1, 0, 1},
      {"MultibandFirstOutside", {{2, 'M'}, {4, 'i'}}, false, false, 1, 0, 0},
      {"MultibandRestoredInside", {{2, 'm'}, {4, 'i'}}, false, true, 2, 'i', 0},
      {"RestoresDividerAndPlacement", {{2, 'i'}, {2, 'o'}, {4, 'i'}, {4, 'o'}}, false, true, 4, 'i', 2},
      {"RestoresOutside", {{2, 'i'}, {2, 'o'}, {4, 'i'}, {4, 'o'}}, false, true, 2, 'o', 1},
      {"RestoresTheDividerAlone", {{2, 'i'}, {4, 'i'}, {4, 'i'}}, false, true, 4, 'o', 2},
      {"NothingToRestore", {{2, 'i'}, {4, 'o'}}, false, true, 16, 'i', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PLLChipShortform summary;
    Table(summary, c.table);
    if (c.lowDivider) summary.options = PLLChipData::CHOOSE_LOW_VCODIV;
    PLLContext design;
    // Rows with placement 0 leave the design as constructed; their recordDivider is not used.
    if (c.recordPlacement) design.SetVCODivider(c.recordDivider, c.recordPlacement == 'o', 1);
    EXPECT_EQ(DefaultConfigIndex(summary, design, c.restoring), c.index);
  }
  PLLChipShortform none;
  // Index 0 is also the answer for an empty table, so a caller must check configCount before
  // reading the entry.
  EXPECT_EQ(DefaultConfigIndex(none, PLLContext(), false), 0) << "a chip without a table";
}

TEST(ChipPageRules, TheExactModeNoteNeedsAFixedMod1AndTheCountShown) {
  PLLContext design;
  design.SetExactFrequencyMode(1, 100e3, 250);
  EXPECT_TRUE(ExactModeActive(design, 250));
  EXPECT_EQ(ExactModeNote(design, 250, 16777216), "Exact Mode: 100kHz channels");
  // The mode belongs to the count it was set for: 250 is stored, so showing 300 makes it inactive
  // without clearing it.
  EXPECT_FALSE(ExactModeActive(design, 300));
  EXPECT_EQ(ExactModeNote(design, 300, 16777216), "");
  EXPECT_EQ(ExactModeNote(design, 250, 0), "");
  design.SetExactFrequencyMode(0, 0, 0);
  // The stored and the shown count are both 0 here, so comparing them for equality would not be
  // enough.
  EXPECT_FALSE(ExactModeActive(design, 0)) << "a count of 0 is no mode";
}

}  // namespace
