// Tests of DividerSettings: reset values, output frequency per divider placement, offset-loop form.
#include <gtest/gtest.h>

#include "design/DividerSettings.h"

namespace {

struct PlacementCase {
  int placement;
  int modulus;
  int modulus2;
  double expected;
};

class OutputFrequency : public ::testing::TestWithParam<PlacementCase> {};

// Words INT 100, FRAC 3, FRAC2 2 at 1 MHz PD, prescaling 8, doubler, divider 4, LO 500 MHz.
// Expected values by hand in python3, e.g. (100.375 * 1e6 * 8 + 5e8) * 2 = 2606e6.
TEST_P(OutputFrequency, FollowsThePlacement) {
  DividerSettings d;
  d.pdFrequency = 1e6;
  d.fixedPrescaler = 8;
  d.vcoMultiplier = 2;
  d.vcoDivider = 4;
  d.loFrequency = 5e8;
  d.dividerPlacement = GetParam().placement;
  d.modulus = GetParam().modulus;
  d.modulus2 = GetParam().modulus2;
  EXPECT_DOUBLE_EQ(d.GetOutputFrequency(100, 3, 2), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Placements, OutputFrequency, ::testing::Values(
    PlacementCase{0, 8, 0, 2606e6},
    PlacementCase{1, 8, 0, 1606e6},
    PlacementCase{2, 8, 0, 401.5e6},
    PlacementCase{3, 8, 0, 1e6},       // unknown placement
    PlacementCase{1, 0, 4, 1600e6},    // integer-N: frac and frac2 ignored
    PlacementCase{1, 8, 4, 1607e6}));  // 100 + (3 + 2/4) / 8
// clang-format on

TEST(DividerSettings, ResetValues) {
  DividerSettings d;
  EXPECT_EQ(d.vcoDivider, 1);
  EXPECT_EQ(d.vcoMultiplier, 1);
  EXPECT_EQ(d.loMultiplier, 1);
  EXPECT_EQ(d.fixedPrescaler, 0);
  EXPECT_FALSE(d.offsetLoop);
  d.pdFrequency = 1e6;
  for (int placement : {1, 2}) {
    d.dividerPlacement = placement;
    EXPECT_EQ(d.GetOutputFrequency(100, 0, 0), 0);  // no prescaling yet
  }
}

TEST(DividerSettings, OffsetLoopForm) {
  DividerSettings d;
  d.modulus = 5;
  d.frac = 3;
  d.SetOffsetLoop(1.9e9, 1.0e9, 20e6, 1e6, -1, 2, 100, 2);
  EXPECT_EQ(d.refDivider, 20);
  EXPECT_EQ(d.outputFrequency, 0.95e9);
  EXPECT_EQ(d.totalN, 100);
  EXPECT_EQ(d.n, 100);
  EXPECT_EQ(d.dividerPlacement, 2);
  EXPECT_EQ(d.fixedPrescaler, 1);
  EXPECT_TRUE(d.offsetLoop);
  EXPECT_TRUE(d.pdSignNegative);
  EXPECT_EQ(d.modulus, 0);
  EXPECT_EQ(d.frac, 0);
  EXPECT_EQ(d.GetIFFrequency(), 0.1e9);    // |1.9 GHz - 2 x 1.0 GHz|
  EXPECT_EQ(d.GetEffectiveTotalN(), 100);  // IF over PD
  EXPECT_EQ(d.GetVCOToOutputRatio(), 2);
}

TEST(DividerSettings, StepAndRatios) {
  DividerSettings d;
  d.pdFrequency = 1e6;
  d.fixedPrescaler = 8;
  d.vcoDivider = 4;
  d.vcoMultiplier = 2;
  d.vcoFrequency = 3.2e9;
  EXPECT_EQ(d.GetEffectiveTotalN(), 3200);
  d.dividerPlacement = 1;
  EXPECT_EQ(d.GetFeedbackFactor(), 32);
  EXPECT_EQ(d.GetVCOStep(), 32e6);
  d.modulus = 16;
  EXPECT_EQ(d.GetVCOStep(), 2e6);
  EXPECT_EQ(d.GetVCOToOutputRatio(), 2);
  d.dividerPlacement = 2;
  EXPECT_EQ(d.GetFeedbackFactor(), 8);
  d.dividerPlacement = 0;
  EXPECT_EQ(d.GetVCOToOutputRatio(), 0.5);
  d.dividerPlacement = 9;
  EXPECT_EQ(d.GetVCOToOutputRatio(), 1);
}

}  // namespace
