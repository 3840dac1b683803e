// Tests of the configuration list a compatibility check builds for chips with an integrated VCO.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "design/PLLContext.h"
#include "library/PLLChipShortform.h"
#include "library/VCOShortform.h"

namespace {

using Reasons = std::vector<std::string>;

// An integer-N chip without prescaler options, so that every configuration
// the VCO offers passes the design-type check and stays in the list.
struct Configurations : testing::Test {
  void SetUp() override {
    chip.partName = "KV400";
    chip.options = PLLChipData::INTEGER_N;
    chip.presenceMask = PLLChipShortform::kVCODivInside | PLLChipShortform::kVCODivOutside;
    design.SetFlagWord(PLLContext::kPDFrequencyEntry | PLLContext::kCheckAllChannels);
    design.pdFrequency = 1e6;
    design.channelSpacing = 1e6;
  }
  VCOShortform& Vco(double low, double high, std::initializer_list<int> dividers, std::uint32_t options = 0) {
    chip.integratedVCO = new VCOShortform();
    VCOShortform& v = *chip.integratedVCO;
    v.minFrequency = low;
    v.maxFrequency = high;
    v.options = options;
    v.dividers.dimension(static_cast<int>(dividers.size()));
    int i = 0;
    for (int d : dividers) v.dividers[i++] = d;
    return v;
  }
  void Range(double low, double high) {
    design.minOutputFrequency = low;
    design.maxOutputFrequency = high;
  }
  // (divider, multiplier, outside) of each configuration.
  std::vector<std::vector<int>> List() const {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < chip.configCount; ++i)
      out.push_back(
          {chip.configs[i].vcoDivider, chip.configs[i].vcoMultiplier, chip.configs[i].IsOutside() ? 1 : 0});
    return out;
  }

  PLLChipShortform chip;
  PLLContext design;
  Reasons reasons;
};

TEST_F(Configurations, VCOCoveringTheDesignGivesTheDefaultOnly) {
  Vco(1e9, 2e9, {});
  Range(1.2e9, 1.8e9);
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configCount, 1);
  EXPECT_EQ(chip.defaultConfigOnly, 1);
  EXPECT_TRUE(chip.configs[0].IsDefault());
}

// 520 to 560 MHz needs 2.08 to 2.24 GHz with divider 4 and 4.16 to 4.48 GHz with 8; 2 is too low.
TEST_F(Configurations, BothPlacementsInsideFirst) {
  Vco(2e9, 4.5e9, {2, 4, 8});
  Range(520e6, 560e6);
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.defaultConfigOnly, 0);
  EXPECT_EQ(List(), (std::vector<std::vector<int>>{{4, 1, 0}, {4, 1, 1}, {8, 1, 0}, {8, 1, 1}}));
  // One placement allowed: no duplicates.
  chip.presenceMask = PLLChipShortform::kVCODivOutside;
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(List(), (std::vector<std::vector<int>>{{4, 1, 1}, {8, 1, 1}}));
  chip.presenceMask = 0;
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(List(), (std::vector<std::vector<int>>{{4, 1, 0}, {8, 1, 0}}));
}

// 2.2 to 2.4 GHz: the doubled output (VCO 1.1 to 1.2 GHz), divider 2 (4.4 to 4.8 GHz) and 4 (8.8 to 9.6 GHz).
TEST_F(Configurations, MultipliedOutputSitsOutsideAndEndsTheDuplicates) {
  Vco(1e9, 10e9, {2, 4}, VCOShortform::kOptionDoubler);
  Range(2.2e9, 2.4e9);
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(List(), (std::vector<std::vector<int>>{{1, 2, 1}, {2, 1, 0}, {4, 1, 0}}));
}

// Every one of 40 dividers fits 1.00 to 1.01 MHz; at most 32 candidates, 64 configurations.
TEST_F(Configurations, CandidatesAndConfigurationsAreBounded) {
  VCOShortform& v = Vco(1e3, 1e12, {});
  v.dividers.dimension(40);
  for (int i = 0; i < 40; ++i) v.dividers[i] = i + 2;
  Range(1e6, 1.01e6);
  design.pdFrequency = 1e3;
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configCount, 64);
  EXPECT_EQ(chip.configs[62].vcoDivider, 33);
  EXPECT_EQ(chip.configs[63].vcoDivider, 33);
  EXPECT_TRUE(chip.configs[63].IsOutside());
}

TEST_F(Configurations, NoSettingFitsLeavesTheDefault) {
  Vco(2e9, 4.5e9, {2, 4});
  Range(3e9, 3.5e9);
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, Reasons{"PLL Frequency range out of KV400 VCO range"});
  EXPECT_EQ(chip.configCount, 1);
  EXPECT_EQ(chip.defaultConfigOnly, 1);
  EXPECT_TRUE(chip.configs[0].IsDefault());
  reasons.clear();
  design.SetFixedFrequency(1);
  Range(3.2e9, 3.2e9);
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, Reasons{"PLL Frequency out of KV400 VCO range"});
}

// 300 MHz to 1.5 GHz from a 2 to 4 GHz VCO: no divider covers it, three bands (divided by 2, 4 and 8) do.
TEST_F(Configurations, MultibandChipSplitsTheRange) {
  chip.options |= PLLChipData::MULTIBAND;
  Vco(2e9, 4e9, {2, 4, 8});
  Range(300e6, 1.5e9);
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  ASSERT_EQ(chip.configCount, 2);
  const ChipConfigEntry& outside = chip.configs[0];
  const ChipConfigEntry& inside = chip.configs[1];
  EXPECT_EQ(outside.flags & 0x82u, 0x82u);
  EXPECT_EQ(inside.flags & 0x82u, 0x80u);
  EXPECT_EQ(outside.vcoDivider, 2);
  EXPECT_EQ(inside.vcoDivider, 2);
  EXPECT_EQ(outside.bands.count, 3);
  EXPECT_EQ(outside.bands.abuttingBands, 1);
  EXPECT_EQ(design.maxOutputFrequency, 1.5e9);  // put back after the check
  ChipConfigEntry described = outside;
  EXPECT_EQ(described.Describe(), "VCO divider is configured outside the loop and takes multiple values");

  // This part, and any VCO with more than 10 dividers, splits without abutting bands.
  chip.partName = "KMQ2099";
  ASSERT_EQ(chip.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(chip.configs[0].bands.abuttingBands, 0);

  // A chip whose multi-band mode stops below the design does not split.
  chip.partName = "KV400";
  chip.fMaxVCOMultiband = 1e9;
  EXPECT_EQ(chip.CheckCompatibility(&design, &reasons), 0);
  EXPECT_EQ(reasons, Reasons{"PLL Frequency range out of KV400 VCO range"});
}

}  // namespace
