#include <gtest/gtest.h>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipConfigEntry.h"
#include "wizard/ChipFigures.h"

namespace {

struct FiguresFixture : ::testing::Test {
  PLLContext design;
  PLLChipData chip;
  ChipConfigEntry entry;

  void SetType(int type) {
    design.SetFixedFrequency(type & 1);
    design.SetFractionalN(type & 2 ? 1 : 0);
    if (type & 4)
      design.flags |= PLLContext::kPDFrequencyEntry;
    else
      design.flags &= ~PLLContext::kPDFrequencyEntry;
  }
  FiguresFixture() {
    entry.vcoDivider = 1;
    entry.vcoMultiplier = 1;
    chip.PDNoiseFloor.SetValue(-220);
  }
};

// The Part's example: 200 kHz spacing with modulus 125 asks for 25 MHz at the phase detector.
TEST_F(FiguresFixture, FractionalRangeWithSpacingEntryDerivesThePDFrequency) {
  SetType(2);
  design.channelSpacing = 200e3;
  const ChipFigures f = ChipFigures::Compute(design, chip, &entry, 125, 0);
  EXPECT_DOUBLE_EQ(f.pdFrequency, 25e6);
  EXPECT_TRUE(f.pdBlue);
  EXPECT_DOUBLE_EQ(f.channelSpacing, 200e3);
  EXPECT_EQ(f.notes, "");

  // Divided outside the loop by 4, the phase detector runs 4 times as fast.
  entry.vcoDivider = 4;
  entry.flags = ChipConfigEntry::kDividerOutside;
  EXPECT_DOUBLE_EQ(ChipFigures::Compute(design, chip, &entry, 125, 0).pdFrequency, 100e6);
}

TEST_F(FiguresFixture, AFixedSpacingBelowTheEnteredOneUsesEveryNthChannel) {
  SetType(2);
  design.flags |= PLLContext::kReferenceFixed;
  design.channelSpacing = 200e3;
  entry.flags = ChipConfigEntry::kChannelStepSet | ChipConfigEntry::kPDFrequencySet;
  entry.channelStep = 100e3;
  entry.pdFrequency = 20e6;
  const ChipFigures f = ChipFigures::Compute(design, chip, &entry, 125, 0);
  EXPECT_DOUBLE_EQ(f.pdFrequency, 20e6);
  EXPECT_EQ(f.notes, "Use every 2nd channel");
  EXPECT_TRUE(f.notesBlue);
  EXPECT_TRUE(f.spacingBlue);
}

TEST_F(FiguresFixture, SpacingFromThePDFrequencyByType) {
  SetType(4);
  design.pdFrequency = 10e6;
  ChipFigures f = ChipFigures::Compute(design, chip, &entry, 1, 0);
  EXPECT_DOUBLE_EQ(f.channelSpacing, 10e6);
  EXPECT_FALSE(f.spacingBlue);
  entry.vcoDivider = 2;
  entry.flags = ChipConfigEntry::kDividerOutside;
  f = ChipFigures::Compute(design, chip, &entry, 1, 0);
  EXPECT_DOUBLE_EQ(f.channelSpacing, 5e6);
  EXPECT_TRUE(f.spacingBlue);

  entry = ChipConfigEntry();
  entry.vcoDivider = entry.vcoMultiplier = 1;
  SetType(6);
  design.pdFrequency = 20e6;
  EXPECT_DOUBLE_EQ(ChipFigures::Compute(design, chip, &entry, 200, 0).channelSpacing, 100e3);
  // A fixed MOD1 divides first; in exact mode 2 the modulus is not divided by again.
  EXPECT_DOUBLE_EQ(ChipFigures::Compute(design, chip, &entry, 200, 4096).channelSpacing, 20e6 / 4096 / 200);
  design.exactFrequencyMode = 2;
  EXPECT_DOUBLE_EQ(ChipFigures::Compute(design, chip, &entry, 200, 4096).channelSpacing, 20e6 / 4096);

  SetType(5);
  EXPECT_FALSE(ChipFigures::Compute(design, chip, &entry, 1, 0).showSpacing);
  SetType(7);
  EXPECT_FALSE(ChipFigures::Compute(design, chip, &entry, 1, 0).showSpacing);
}

// Integer-N with phase-detector entry: spacing = M x F x L, L the chip's fixed prescaler, which a chip with
// the VCO-prescaler option puts in only for the configurations that need it.
TEST_F(FiguresFixture, TheFixedPrescalerMultipliesTheSpacing) {
  SetType(4);
  design.pdFrequency = 10e6;
  chip.FixedPrescaler.SetValue(2);
  ChipFigures f = ChipFigures::Compute(design, chip, &entry, 1, 0);
  EXPECT_DOUBLE_EQ(f.channelSpacing, 20e6) << "no option: the prescaler is always there";
  EXPECT_TRUE(f.spacingBlue);
  chip.Options |= PLLChipData::OPT_VCOPRESCALER;
  f = ChipFigures::Compute(design, chip, &entry, 1, 0);
  EXPECT_DOUBLE_EQ(f.channelSpacing, 10e6);
  EXPECT_FALSE(f.spacingBlue);
  entry.flags = ChipConfigEntry::kFixedPrescalerNeeded;
  EXPECT_DOUBLE_EQ(ChipFigures::Compute(design, chip, &entry, 1, 0).channelSpacing, 20e6);
  // The doubler's multiplier on top: 2 x 10 MHz x 2.
  entry.vcoMultiplier = 2;
  EXPECT_DOUBLE_EQ(ChipFigures::Compute(design, chip, &entry, 1, 0).channelSpacing, 40e6);
}

TEST_F(FiguresFixture, NoiseFloorFromTheChipsFigureOfMerit) {
  SetType(0);  // 100 to 130 MHz at 25 kHz
  design.pdFrequency = 25e3;
  EXPECT_NEAR(ChipFigures::Compute(design, chip, &entry, 1, 0).noiseFloor, -102.840, 1e-3);
  // A fractional-N design takes the fractional figure when the chip states one.
  SetType(2);
  chip.PDNoiseFloorFrac.SetValue(-210);
  design.channelSpacing = 25e3;
  EXPECT_NEAR(ChipFigures::Compute(design, chip, &entry, 1, 0).noiseFloor, -92.840, 1e-3);
}

// The in-band noise is estimated at one VCO frequency: the geometric mean of the VCO's range, or its one
// frequency. 100 to 130 MHz at 25 kHz with a floor of -220 dBc/Hz: sqrt(100 x 130) MHz = 114.0175 MHz,
// 20 log10(114.0175 MHz / 25 kHz) - 220 + 10 log10(25 kHz) = -102.840 dBc/Hz; a VCO divider of 2 doubles
// the VCO (+6.021 dB); a single 100 MHz gives 20 log10(4000) - 220 + 43.979 = -103.979.
struct InBandCase {
  const char* name;
  int type, divider;
  double minimum, maximum, vco, inBand;
};

// clang-format off
const InBandCase kInBand[] = {
    {"RangeAtTheMeanOfItsEnds",   0, 1, 100e6, 130e6, 114.0175425e6, -102.83997},
    {"ADividedVCOAtTwiceTheMean", 0, 2, 100e6, 130e6, 228.0350850e6, -96.81937},
    {"SingleFrequencyAtItself",   1, 1, 100e6, 100e6, 100e6,         -103.97940},
};
// clang-format on

class InBandNoise : public FiguresFixture, public ::testing::WithParamInterface<InBandCase> {};

TEST_P(InBandNoise, IsEstimatedAtTheVCOFrequencyOfThePlan) {
  const InBandCase& c = GetParam();
  SetType(c.type);
  design.minOutputFrequency = c.minimum;
  design.maxOutputFrequency = c.maximum;
  design.channelSpacing = design.pdFrequency = 25e3;
  entry.vcoDivider = c.divider;
  const ChipFigures f = ChipFigures::Compute(design, chip, &entry, 1, 0);
  EXPECT_NEAR(f.estimateVCOFrequency, c.vco, 1);
  EXPECT_NEAR(f.inBandNoise, c.inBand, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, InBandNoise, ::testing::ValuesIn(kInBand),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
