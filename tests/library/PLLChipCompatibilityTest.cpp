// Tests of the chip compatibility check: step order and texts, design types, reference, prescaler and
// fractional-N checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "design/PLLContext.h"
#include "library/PLLChipShortform.h"
#include "library/VCOShortform.h"

namespace {

using Reasons = std::vector<std::string>;

// An integer-N chip for 100 MHz to 3 GHz with one 8/9 prescaler option.
void MakeChip(PLLChipShortform& s) {
  s.partName = "KX100";
  s.options = PLLChipData::INTEGER_N;
  s.presenceMask = PLLChipShortform::kHasFMinVCO | PLLChipShortform::kHasFMaxVCO |
                   PLLChipShortform::kHasFMaxRef | PLLChipShortform::kHasFMaxPD | PLLChipShortform::kHasRMin |
                   PLLChipShortform::kHasRMax;
  s.fMinVCO = 100e6;
  s.fMaxVCO = 3e9;
  s.fMaxRef = 250e6;
  s.fMaxPD = 100e6;
  s.fMaxPDFrac = 50e6;
  s.rMin = 1;
  s.rMax = 16383;
  s.minFractionality = 2;
  s.maxFractionality = 4095;
  s.prescalerConfigs.dimension(1);
  s.prescalerConfigs[0] = PrescalerConfig{8, 56, 56, 262143, 0, 0, 0};
}

// 900 to 1000 MHz, integer-N, PD frequency 1 MHz entered, every channel reachable.
void MakeDesign(PLLContext& d) {
  d.SetFlagWord(PLLContext::kPDFrequencyEntry | PLLContext::kCheckAllChannels);
  d.minOutputFrequency = 900e6;
  d.maxOutputFrequency = 1000e6;
  d.pdFrequency = 1e6;
  d.channelSpacing = 1e6;
  d.referenceFrequency = 10e6;
}

struct StepCase {
  const char* name;
  std::function<void(PLLChipShortform&, PLLContext&)> change;
  Reasons reasons;
};

class CompatibilitySteps : public testing::TestWithParam<StepCase> {};

TEST_P(CompatibilitySteps, FailWithTheStepsTexts) {
  PLLChipShortform chip;
  MakeChip(chip);
  PLLContext design;
  MakeDesign(design);
  GetParam().change(chip, design);
  Reasons reasons;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, GetParam().reasons);
  // The result does not depend on whether reasons are wanted.
  EXPECT_EQ(chip.CheckCompatibility(&design, nullptr), 0);
}

void Fractional(PLLChipShortform&, PLLContext& d) { d.SetFractionalN(1); }
void WithVCO(PLLChipShortform& s) { s.integratedVCO = new VCOShortform(); }
void SingleAt(PLLContext& d, double f) {
  d.SetFixedFrequency(1);
  d.minOutputFrequency = d.maxOutputFrequency = f;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, CompatibilitySteps, testing::Values(
    StepCase{"IntegerChipFractionalDesign", Fractional, {"Integer-N chip cannot be used in Fractional-N PLL"}},
    StepCase{"FractionalChipIntegerDesign", [](PLLChipShortform& s, PLLContext&) { s.options = PLLChipData::FRACTIONAL_N; }, {"Fractional-N chip cannot be used in Integer-N PLL"}},
    StepCase{"VCOWithExternalPrescaler", [](PLLChipShortform& s, PLLContext& d) { WithVCO(s); d.SetExternalPrescaler(1); }, {"Chips with integrated VCO cannot be used with external prescaler"}},
    StepCase{"VCOWithVantoVCO", [](PLLChipShortform& s, PLLContext& d) { WithVCO(s); d.SetVantoVCO(1); }, {"KX100 cannot be used with external VCO"}},
    StepCase{"NValuesNeedFixedFrequency", [](PLLChipShortform& s, PLLContext&) { s.nValues.dimension(1); s.nValues[0] = 950; }, {"KX100 must be used in fixed frequency mode"}},
    StepCase{"AboveMaximum", [](PLLChipShortform&, PLLContext& d) { d.maxOutputFrequency = 3.5e9; }, {"PLL Max chip Frequency out of KX100 range"}},
    StepCase{"AboveAndBelow", [](PLLChipShortform&, PLLContext& d) { d.maxOutputFrequency = 3.5e9; d.minOutputFrequency = 50e6; }, {"PLL Max chip Frequency out of KX100 range", "PLL Min chip Frequency out of KX100 range"}},
    StepCase{"SingleBelowMinimum", [](PLLChipShortform&, PLLContext& d) { SingleAt(d, 50e6); }, {"PLL chip Frequency out of KX100 range"}},
    StepCase{"FixedReferenceTooHigh", [](PLLChipShortform&, PLLContext& d) { d.SetReferenceFixed(1); d.referenceFrequency = 300e6; }, {"PLL Reference frequency too high for KX100"}},
    StepCase{"PDTooHigh", [](PLLChipShortform&, PLLContext& d) { d.pdFrequency = 200e6; }, {"", "PLL Phase Detector frequency too high for KX100"}},
    StepCase{"PDTooLow", [](PLLChipShortform& s, PLLContext&) { s.fMinPD = 2e6; }, {"", "PLL Phase Detector frequency too low for KX100"}},
    // R = 10 MHz / 0.8 MHz = 12.5 and 10 MHz / 819672.13 Hz = 12.2: the texts keep the integer part.
    StepCase{"HalfReferenceDivision", [](PLLChipShortform&, PLLContext& d) { d.SetReferenceFixed(1); d.pdFrequency = 0.8e6; }, {"", "Reference division of 12.5 cannot be achieved by KX100"}},
    StepCase{"ReferenceDivisionOutOfRange", [](PLLChipShortform& s, PLLContext& d) { s.rMax = 8; d.SetReferenceFixed(1); d.pdFrequency = 10e6 / 12.2; }, {"", "Reference division of 12 cannot be achieved by KX100"}},
    StepCase{"NMinAboveRange", [](PLLChipShortform& s, PLLContext&) { s.prescalerConfigs[0].NMin = 2000; }, {"P=8 Prescaler cannot achieve min N value of 900", "", "No valid prescaler option could be found"}},
    StepCase{"NotContiguous", [](PLLChipShortform& s, PLLContext& d) { s.prescalerConfigs[0].PrescalerN = 32; d.minOutputFrequency = 900e6; }, {"P=32 Prescaler cannot achieve contiguous channels with N = 900", "", "No valid prescaler option could be found"}},
    // 47 = 5 x 8 + 7: the swallow count 7 exceeds the 5 main counts an 8/9 prescaler has there.
    StepCase{"SingleChannelUnreachable", [](PLLChipShortform& s, PLLContext& d) { s.fMinVCO = 10e6; s.prescalerConfigs[0].NMin = 1; SingleAt(d, 47e6); }, {"P=8 Prescaler cannot achieve desired channel", "", "No valid prescaler option could be found"}},
    StepCase{"SingleAboveNMax", [](PLLChipShortform& s, PLLContext& d) { s.prescalerConfigs[0].NMax = 500; SingleAt(d, 950e6); }, {"Using P=8 Prescaler cannot achieve max N = 950", "", "No valid prescaler option could be found"}},
    // A damaged cache's fixed prescaler of 2^30 behind a divide-by-4 feedback path: K = 2^32, so N at
    // 900 MHz and 1 MHz is 900 / 2^32, truncated to 0.
    StepCase{"FixedPrescalerBeyondInt", [](PLLChipShortform& s, PLLContext& d) { s.fixedPrescaler = 1 << 30; d.SetFlagWord(PLLContext::kCheckAllChannels); d.feedbackPathDivider = 4; }, {"P=8 Prescaler cannot achieve min N value of 0", "", "No valid prescaler option could be found"}},
    StepCase{"SingleNotAmongNValues", [](PLLChipShortform& s, PLLContext& d) { s.nValues.dimension(1); s.nValues[0] = 951; SingleAt(d, 950e6); }, {"Cannot achieve desired N divide ratio", "", "No valid prescaler option could be found"}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(ChipCompatibility, IntegerNFailureLeavesConfigurationsUntouched) {
  PLLChipShortform chip;
  MakeChip(chip);
  chip.configCount = 5;
  chip.defaultConfigOnly = 0;
  PLLContext design;
  MakeDesign(design);
  design.SetFractionalN(1);
  Reasons reasons;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, Reasons{"Integer-N chip cannot be used in Fractional-N PLL"});
  EXPECT_EQ(chip.configCount, 5);
  EXPECT_EQ(chip.defaultConfigOnly, 0);
}

TEST(ChipCompatibility, ChipWithoutVCOHasOneDefaultConfiguration) {
  PLLChipShortform chip;
  MakeChip(chip);
  PLLContext design;
  MakeDesign(design);
  Reasons reasons;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_TRUE(reasons.empty());
  ASSERT_EQ(chip.configCount, 1);
  EXPECT_EQ(chip.defaultConfigOnly, 1);
  EXPECT_TRUE(chip.configs[0].IsDefault());
  EXPECT_EQ(chip.configs[0].prescalerP, 8);
  EXPECT_NE(chip.configs[0].checkResult, 0);
}

// Design types 1 and 3 (a single frequency with a channel spacing) have no check.
TEST(ChipCompatibility, SingleFrequencyWithChannelSpacingAlwaysFails) {
  for (int fractional : {0, 1}) {
    PLLChipShortform chip;
    MakeChip(chip);
    chip.options |= PLLChipData::FRACTIONAL_N;
    PLLContext design;
    MakeDesign(design);
    design.SetFlagWord(PLLContext::kFixedFrequency);
    design.SetFractionalN(fractional);
    design.minOutputFrequency = design.maxOutputFrequency = 950e6;
    ASSERT_EQ(design.GetDesignType(), 1 + 2 * fractional);
    Reasons reasons;
    EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
    EXPECT_TRUE(reasons.empty());
    EXPECT_EQ(chip.configCount, 0);
  }
}

TEST(ChipCompatibility, SingleFrequencyWithPDFrequency) {
  PLLChipShortform chip;
  MakeChip(chip);
  PLLContext design;
  MakeDesign(design);
  SingleAt(design, 950e6);
  ASSERT_EQ(design.GetDesignType(), 5);
  EXPECT_EQ(chip.CheckCompatibility(&design, nullptr), 1);
  // 950 MHz / 0.3 MHz is no whole N: the configuration fails without a word.
  design.pdFrequency = 0.3e6;
  Reasons reasons;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_TRUE(reasons.empty());
  // A chip that allows only listed N values.
  design.pdFrequency = 1e6;
  chip.nValues.dimension(2);
  chip.nValues[0] = 900;
  chip.nValues[1] = 950;
  EXPECT_EQ(chip.CheckCompatibility(&design, nullptr), 1);
}

struct ReferenceCase {
  double pdFrequency;
  std::vector<double> rValues;
  int result;
};

class ReferenceDivision : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceDivision, ListedOrWithinTolerance) {
  const ReferenceCase& c = GetParam();
  PLLChipShortform chip;
  MakeChip(chip);
  chip.rValues.dimension(static_cast<int>(c.rValues.size()));
  for (int i = 0; i < chip.rValues.n; ++i) chip.rValues[i] = c.rValues[i];
  PLLContext design;
  MakeDesign(design);
  design.SetReferenceFixed(1);
  design.pdFrequency = c.pdFrequency;
  EXPECT_EQ(chip.CheckCompatibility(&design, nullptr), c.result);
}

// R = 10 MHz / PD frequency. Listed values match within 1e-9 absolute; a
// counter range within 1e-8 of R relative.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceDivision, testing::Values(
    ReferenceCase{10e6 / 10.0000000005, {10}, 1},
    ReferenceCase{10e6 / 10.00000001, {10}, 0},
    ReferenceCase{10e6 / 12.5, {10, 12.5}, 1},
    ReferenceCase{10e6 / (10 * (1 + 5e-9)), {}, 1},
    ReferenceCase{10e6 / (10 * (1 + 2e-8)), {}, 0},
    ReferenceCase{10e6 / 10.5, {}, 0}));
// clang-format on

TEST(ChipCompatibility, HalfIntegerReferenceDivision) {
  PLLChipShortform chip;
  MakeChip(chip);
  PLLContext design;
  MakeDesign(design);
  design.SetReferenceFixed(1);
  design.pdFrequency = 0.8e6;
  EXPECT_EQ(chip.CheckCompatibility(&design, nullptr), 0);
  chip.presenceMask |= PLLChipShortform::kRMinBelowOne;
  EXPECT_EQ(chip.CheckCompatibility(&design, nullptr), 1);
}

// 8/9 counts N up to 799 (800 MHz at 1 MHz); 16/17 starts at N 700. Neither
// covers 500 to 1000 MHz alone; together they do.
TEST(ChipCompatibility, TwoPrescalersShareTheRange) {
  PLLChipShortform chip;
  MakeChip(chip);
  chip.prescalerConfigs.dimension(2);
  chip.prescalerConfigs[0] = PrescalerConfig{8, 56, 56, 799, 0, 0, 0};
  chip.prescalerConfigs[1] = PrescalerConfig{16, 240, 700, 0, 0, 0, 0};
  PLLContext design;
  MakeDesign(design);
  design.minOutputFrequency = 500e6;
  Reasons reasons{"earlier line"};
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(reasons, Reasons{"earlier line"});
  ASSERT_EQ(chip.configCount, 1);
  const ChipConfigEntry& c = chip.configs[0];
  EXPECT_TRUE(c.flags & ChipConfigEntry::kSharedPrescalers);
  EXPECT_EQ(c.prescalerP, 8);
  EXPECT_EQ(c.prescalerText,
            "  Prescaler 8/9 used from lowest VCO frequency to 800MHz\n"
            "  Prescaler 16/17 used from 800MHz to the highest VCO frequency\n");

  // Without the second option the first pass's reasons stay.
  chip.prescalerConfigs.dimension(1);
  chip.prescalerConfigs[0] = PrescalerConfig{8, 56, 56, 799, 0, 0, 0};
  reasons.clear();
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, (Reasons{"Using P=8 Prescaler cannot achieve max N = 1000", "",
                              "No valid prescaler option could be found"}));
}

TEST(ChipCompatibility, PrescalerOutputLimit) {
  PLLChipShortform chip;
  MakeChip(chip);
  // 1000 MHz / 8 = 125 MHz exceeds 100 MHz: usable up to 8 x 100 MHz.
  chip.prescalerConfigs.dimension(2);
  chip.prescalerConfigs[0] = PrescalerConfig{8, 56, 56, 0, 0, 0, 100e6};
  chip.prescalerConfigs[1] = PrescalerConfig{16, 240, 700, 0, 0, 0, 0};
  PLLContext design;
  MakeDesign(design);
  design.minOutputFrequency = 500e6;
  Reasons reasons;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configs[0].prescalerP, 8);
  EXPECT_EQ(chip.configs[0].prescalerText,
            "  Prescaler 8/9 used from lowest VCO frequency to 800MHz\n"
            "  Prescaler 16/17 used from 800MHz to the highest VCO frequency\n");
  // The single-frequency search has no second pass.
  SingleAt(design, 950e6);
  reasons.clear();
  chip.prescalerConfigs.dimension(1);
  chip.prescalerConfigs[0] = PrescalerConfig{8, 56, 56, 0, 0, 0, 100e6};
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, (Reasons{"Using P=8 Prescaler exceeds max prescaler output freq. of  100MHz", "",
                              "No valid prescaler option could be found"}));
}

// A damaged cache can hold any prescaler ratio; the texts still show P and P + 1.
// 2147483647/2147483648 counts N up to 950 (951 MHz at 1 MHz); 8/9 starts at N 940. The limit has
// three digits, so the value text is four wide: a blank, then 951MHz.
TEST(ChipCompatibility, PrescalerRatioAtTheIntLimit) {
  PLLChipShortform chip;
  MakeChip(chip);
  chip.prescalerConfigs.dimension(2);
  chip.prescalerConfigs[0] = PrescalerConfig{2147483647, 1, 1, 950, 0, 0, 0};
  chip.prescalerConfigs[1] = PrescalerConfig{8, 1, 940, 0, 0, 0, 0};
  PLLContext design;
  MakeDesign(design);
  design.SetFlagWord(PLLContext::kPDFrequencyEntry);
  Reasons reasons;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_TRUE(reasons.empty());
  ASSERT_EQ(chip.configCount, 1);
  EXPECT_EQ(chip.configs[0].prescalerP, 2147483647);
  EXPECT_EQ(chip.configs[0].prescalerText,
            "  Prescaler 2147483647/2147483648 used from lowest VCO frequency to  951MHz\n"
            "  Prescaler 8/9 used from  951MHz to the highest VCO frequency\n");
}

// A fixed 4x prescaler that the chip bypasses unless the VCO range (above 2 GHz)
// or the N counter (up to 2000) needs it.
TEST(ChipCompatibility, BypassablePrescalerDividesOnlyWhenNeeded) {
  PLLChipShortform chip;
  MakeChip(chip);
  chip.options |= PLLChipData::OPT_VCOPRESCALER;
  chip.fMaxVCO = 6e9;
  chip.fixedPrescaler = 4;
  chip.fMaxPrescalerOut = 2e9;
  chip.prescalerConfigs[0] = PrescalerConfig{8, 56, 700, 2000, 0, 0, 0};
  PLLContext design;
  MakeDesign(design);
  ASSERT_EQ(chip.CheckCompatibility(&design, nullptr), 1);
  EXPECT_FALSE(chip.configs[0].flags & ChipConfigEntry::kFixedPrescalerNeeded);
  // 3 to 3.5 GHz: divided by 4 the counter sees N 750 to 875.
  design.minOutputFrequency = 3e9;
  design.maxOutputFrequency = 3.5e9;
  ASSERT_EQ(chip.CheckCompatibility(&design, nullptr), 1);
  EXPECT_TRUE(chip.configs[0].flags & ChipConfigEntry::kFixedPrescalerNeeded);
  chip.prescalerConfigs[0].NMin = 800;
  Reasons reasons;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, (Reasons{"P=8 Prescaler cannot achieve min N value of 750", "",
                              "No valid prescaler option could be found"}));
}

// A fractional-N chip: modulus 2 to 4095, PD up to 50 MHz, a 4/5 prescaler from N 23.
struct FractionalFixture : testing::Test {
  void SetUp() override {
    MakeChip(chip);
    chip.options = PLLChipData::FRACTIONAL_N;
    chip.prescalerConfigs[0] = PrescalerConfig{4, 1, 23, 0, 0, 0, 0};
    MakeDesign(design);
    design.SetFlagWord(PLLContext::kCheckAllChannels);
    design.SetFractionalN(1);
    design.channelSpacing = 100e3;
  }
  PLLChipShortform chip;
  PLLContext design;
  Reasons reasons;
};

TEST_F(FractionalFixture, FixedReferenceExactSolution) {
  design.SetReferenceFixed(1);
  ASSERT_EQ(design.GetDesignType(), 2);
  // 10 MHz / 100 kHz = 100 = modulus 100 with R = 1.
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  const ChipConfigEntry& c = chip.configs[0];
  EXPECT_EQ(c.modulus, 100);
  EXPECT_EQ(c.channelStep, 100e3);
  EXPECT_EQ(c.pdFrequency, 10e6);
  EXPECT_EQ(c.prescalerP, 4);
  EXPECT_EQ(c.flags & 0x1c, 0x1cu);
}

TEST_F(FractionalFixture, FixedReferenceGeneralSolution) {
  design.SetReferenceFixed(1);
  // 10 MHz / 30 kHz is not whole: gcd(10 MHz, 30 kHz) = 10 kHz gives modulus 1000, step 30 kHz / 3.
  design.channelSpacing = 30e3;
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configs[0].modulus, 1000);
  EXPECT_EQ(chip.configs[0].channelStep, 10e3);
  EXPECT_EQ(chip.configs[0].pdFrequency, 10e6);
  // Above the modulus range nothing fits.
  chip.maxFractionality = 999;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, Reasons{"No valid prescaler option could be found"});
}

TEST_F(FractionalFixture, FixedReferencePrescalerOutput) {
  design.SetReferenceFixed(1);
  chip.presenceMask |= PLLChipShortform::kHasFMaxPrescalerOut;
  chip.prescalerConfigs[0].FMax_PrescalerOut = 200e6;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, (Reasons{"Using P=4 Prescaler exceeds max prescaler output freq. of  200MHz",
                              "No valid prescaler option could be found"}));
}

TEST_F(FractionalFixture, FreeReferenceModulusRange) {
  // hi = floor(900 MHz / (23 x 100 kHz)) = 391; lo = the modulus minimum 2;
  // the PD limit allows modulus up to 50 MHz / 100 kHz = 500.
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configs[0].modulusMin, 2);
  EXPECT_EQ(chip.configs[0].modulusMax, 391);
  EXPECT_EQ(chip.configs[0].prescalerP, 4);
  // With N up to 4000: lo = ceil(1000 MHz / (4000 x 100 kHz)) = 3.
  chip.prescalerConfigs[0].NMax = 4000;
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configs[0].modulusMin, 3);
  // Modulus 2 at 30 MHz spacing needs 60 MHz at the PD.
  design.channelSpacing = 30e6;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, Reasons{"PLL Channel Spacing too high for KX100"});
}

// A damaged cache's prescaler ratio of -2^31 without a contiguous-N figure asks for N of at least
// P x (P - 1) = 2^31 x (2^31 + 1): no modulus fits, and the next option is taken.
TEST_F(FractionalFixture, FreeReferenceSkipsAnImpossibleRatio) {
  chip.prescalerConfigs.dimension(2);
  chip.prescalerConfigs[0] = PrescalerConfig{-2147483647 - 1, 0, 23, 0, 0, 0, 0};
  chip.prescalerConfigs[1] = PrescalerConfig{4, 1, 23, 0, 0, 0, 0};
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configs[0].prescalerP, 4);
  EXPECT_EQ(chip.configs[0].modulusMin, 2);
  EXPECT_EQ(chip.configs[0].modulusMax, 391);
}

}  // namespace
