// Tests of rounding to decade steps, significant digits and decade ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Rounding.h"

namespace {

struct DecadeStepCase {
  double x;
  bool coarse;
  double expected;
};

class RoundToDecadeStepTable : public testing::TestWithParam<DecadeStepCase> {};

TEST_P(RoundToDecadeStepTable, PicksStepFromTheDecadeFraction) {
  const auto& c = GetParam();
  EXPECT_NEAR(RoundToDecadeStep(c.x, c.coarse), c.expected, 1e-12 * c.expected);
}

// Fractions of the decade from python3 math.log10: 0.0031 -> 0.4914, 7 -> 0.8451,
// 1.5 -> 0.1761, 1.4 -> 0.1461, 3 -> 0.4771, 3.2 -> 0.5051, 8 -> 0.9031, 1.9 -> 0.2788.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RoundToDecadeStepTable, testing::Values(
    DecadeStepCase{0.0031, false, 0.002},
    DecadeStepCase{7, true, 10},
    DecadeStepCase{7, false, 5},
    DecadeStepCase{1.4, false, 1},
    DecadeStepCase{1.5, false, 2},
    DecadeStepCase{3.2, false, 5},
    DecadeStepCase{8, false, 10},
    DecadeStepCase{1.9, true, 2},
    DecadeStepCase{3, true, 5},
    DecadeStepCase{-3e6, true, 5e6},   // the sign is dropped
    DecadeStepCase{-0.0031, false, 0.002}));
// clang-format on

TEST(RoundToDecadeStep, ZeroStaysZero) { EXPECT_EQ(RoundToDecadeStep(0, true), 0); }

TEST(NearestPowerOfTen, RoundsTheExponent) {
  EXPECT_DOUBLE_EQ(NearestPowerOfTen(3.1), 1);   // log10 0.491
  EXPECT_DOUBLE_EQ(NearestPowerOfTen(3.2), 10);  // log10 0.505
  EXPECT_DOUBLE_EQ(NearestPowerOfTen(4e-7), 1e-6);
  EXPECT_EQ(NearestPowerOfTen(0), 0);
  EXPECT_EQ(NearestPowerOfTen(-5), 0);
}

struct SignificantCase {
  double x;
  int digits;
  int mode;
  double expected;
};

class RoundToSignificantTable : public testing::TestWithParam<SignificantCase> {};

TEST_P(RoundToSignificantTable, Rounds) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(RoundToSignificant(c.x, c.digits, c.mode), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RoundToSignificantTable, testing::Values(
    SignificantCase{123.456, 2, 0, 120},
    SignificantCase{123.456, 2, 1, 130},
    SignificantCase{-123.456, 2, -1, -120},   // down in magnitude
    SignificantCase{-123.456, 2, 1, -130},
    SignificantCase{0.0012345, 3, 0, 0.00123},
    SignificantCase{9.96, 2, 0, 10},
    SignificantCase{1000, 1, 1, 1000},        // an exact power of ten is its own ceiling
    SignificantCase{123.456, 2, 5, 123.456},  // unknown mode: unrounded
    SignificantCase{0, 3, 0, 0}));
// clang-format on

TEST(DecadeRange, WidensNearTheEdges) {
  double lo = 0, hi = 0;
  ASSERT_TRUE(DecadeRange(3e6, 0.1, &lo, &hi));
  EXPECT_DOUBLE_EQ(lo, 1e6);
  EXPECT_DOUBLE_EQ(hi, 1e7);
  ASSERT_TRUE(DecadeRange(1.05e6, 0.1, &lo, &hi));  // just above a decade: one more below
  EXPECT_DOUBLE_EQ(lo, 1e5);
  EXPECT_DOUBLE_EQ(hi, 1e7);
  ASSERT_TRUE(DecadeRange(9.5e6, 0.1, &lo, &hi));  // just below a decade: one more above
  EXPECT_DOUBLE_EQ(lo, 1e6);
  EXPECT_DOUBLE_EQ(hi, 1e8);
  lo = hi = -1;
  EXPECT_FALSE(DecadeRange(0, 0.1, &lo, &hi));
  EXPECT_FALSE(DecadeRange(5, -0.01, &lo, &hi));
  EXPECT_FALSE(DecadeRange(5, 0.317, &lo, &hi));
  EXPECT_EQ(lo, -1);
  EXPECT_TRUE(DecadeRange(5, 0.316, &lo, &hi));
}

TEST(IsNearInteger, ComparesWithTheNearestWholeNumber) {
  EXPECT_TRUE(IsNearInteger(2.9999, 1e-3));
  EXPECT_TRUE(IsNearInteger(-3.0001, 1e-3));
  EXPECT_FALSE(IsNearInteger(2.5, 0.4));
  EXPECT_FALSE(IsNearInteger(7, 0));  // strict comparison
}

}  // namespace
