// Tests of the integer and bit tools used by divider and band-code searches.
#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <vector>

#include "foundation/IntegerTools.h"

namespace {

struct GcdCase {
  double a, b, expected;
};

class FrequencyGcdTable : public testing::TestWithParam<GcdCase> {};

TEST_P(FrequencyGcdTable, WholeHertzEuclid) {
  const auto& c = GetParam();
  EXPECT_EQ(FrequencyGcd(c.a, c.b), c.expected);
  EXPECT_EQ(FrequencyGcd(c.b, c.a), c.expected);
}

// Non-zero expectations from python3 math.gcd on the rounded values.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FrequencyGcdTable, testing::Values(
    GcdCase{10e6, 26e6, 2e6},
    GcdCase{19.2e6, 12.8e6, 6.4e6},
    GcdCase{10e6 + 0.4, 26e6 - 0.3, 2e6},                           // rounded to whole hertz first
    GcdCase{1999999999999998, 999999999999999, 999999999999999},
    GcdCase{1999999999999999, 1999999999999997, 1},
    GcdCase{7, 7, 7},
    GcdCase{3e15, 1, 0},                                             // above 2e15
    GcdCase{0, 5, 0},
    GcdCase{-10, 5, 0},
    GcdCase{0.4, 5, 0}));                                            // rounds to 0
// clang-format on

TEST(FindDivisor, FirstDivisorInTheWindow) {
  int d = -1;
  ASSERT_TRUE(FindDivisor(91, 2, &d, 10));
  EXPECT_EQ(d, 7);
  ASSERT_TRUE(FindDivisor(91, 8, &d, 6));
  EXPECT_EQ(d, 13);  // the window 8..13 ends on the divisor
  d = -1;
  EXPECT_FALSE(FindDivisor(91, 8, &d, 5));  // 8..12
  EXPECT_FALSE(FindDivisor(91, 7, &d, 1));  // a window of one is refused
  // A window reaching 0 would divide by zero: refused.
  EXPECT_FALSE(FindDivisor(91, 0, &d, 5));
  EXPECT_FALSE(FindDivisor(91, -3, &d, 10));
  EXPECT_EQ(d, -1);
}

TEST(ContiguousRatios, DualModulusCoverage) {
  EXPECT_TRUE(ContiguousRatios(56, 56, 8));   // 56 = 8 * 7
  EXPECT_TRUE(ContiguousRatios(17, 17, 8));   // 17 / 8 = 2 >= 17 mod 8 = 1
  EXPECT_FALSE(ContiguousRatios(23, 23, 8));  // 2 < 7
  EXPECT_FALSE(ContiguousRatios(17, 25, 8));  // different swallow ranges
  EXPECT_TRUE(ContiguousRatios(16, 18, 8));   // 2 >= 2
  EXPECT_FALSE(ContiguousRatios(16, 19, 8));  // 2 < 3
  EXPECT_TRUE(ContiguousRatios(20, 19, 0));   // a >= 0 for p = 0
  EXPECT_FALSE(ContiguousRatios(-1, 19, 0));
  // p * (p - 1) for the most negative modulus is about 4.6e18: no int ratio reaches it.
  EXPECT_FALSE(ContiguousRatios(100, 100, INT_MIN));
}

TEST(BitTools, PowersAndLogarithms) {
  // clang-format off
  const std::vector<std::pair<int, int>> nextPow = {{1, 1}, {2, 2}, {3, 4}, {16, 16}, {17, 32}, {1000, 1024}, {0, 1}};
  const std::vector<std::pair<int, int>> log2 = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10}, {0, 0}, {-8, 0}};
  // clang-format on
  for (auto [n, p] : nextPow) EXPECT_EQ(NextPowerOfTwo(n), p) << n;
  for (auto [n, l] : log2) EXPECT_EQ(IntLog2(n), l) << n;
}

struct SarCase {
  int step, code, count, expected;
};

class SuccessiveApproximationTable : public testing::TestWithParam<SarCase> {};

TEST_P(SuccessiveApproximationTable, TrialCode) {
  const auto& c = GetParam();
  EXPECT_EQ(SuccessiveApproximationCode(c.step, c.code, c.count), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SuccessiveApproximationTable, testing::Values(
    SarCase{1, 0, 16, 8},
    SarCase{2, 8, 16, 12},
    SarCase{2, 0, 16, 4},
    SarCase{1, 0, 10, 8},
    SarCase{2, 8, 12, 11},     // 12 is not below 12
    SarCase{4, 13, 16, 13},    // bit 1 set, lower bits none: 12 | 1
    SarCase{4, 6, 16, 7},
    SarCase{3, 7, 16, 6},      // bit 2 set, bit 1 cleared
    SarCase{5, 9, 16, 9},      // past bit 1: unchanged
    SarCase{40, 9, 16, 9},
    SarCase{1, 5, 1, 5},       // one code only: unchanged
    SarCase{0, 5, 16, 5}));
// clang-format on

TEST(ContinuedFraction, TermsAndLastConvergent) {
  int terms[60] = {};
  int num = 0, den = 0;
  ASSERT_EQ(ContinuedFraction(0.75, terms, 60, &num, &den, 1000000), 3);
  EXPECT_EQ(terms[0], 0);
  EXPECT_EQ(terms[1], 1);
  EXPECT_EQ(terms[2], 3);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(den, 4);

  // pi = [3; 7, 15, 1, 292, ...]: four terms give 355 / 113, five give 103993 / 33102.
  ASSERT_EQ(ContinuedFraction(3.14159265358979323846, terms, 4, &num, &den, 1000000), 4);
  EXPECT_EQ(num, 355);
  EXPECT_EQ(den, 113);
  ContinuedFraction(3.14159265358979323846, terms, 5, &num, &den, 1000000);
  EXPECT_EQ(terms[4], 292);
  EXPECT_EQ(num, 103993);
  EXPECT_EQ(den, 33102);
  // A limit below the next remainder stops before storing it: after the term 1 it is 292.6.
  ASSERT_EQ(ContinuedFraction(3.14159265358979323846, terms, 60, &num, &den, 100), 4);
  EXPECT_EQ(num, 355);
  // A whole number is one term.
  ASSERT_EQ(ContinuedFraction(12, terms, 60, &num, &den, 1000), 1);
  EXPECT_EQ(num, 12);
  EXPECT_EQ(den, 1);
  // A first term beyond int stores nothing: the empty convergent 1 / 0.
  EXPECT_EQ(ContinuedFraction(1e12, terms, 60, &num, &den, 1000), 0);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(den, 0);
  EXPECT_EQ(ContinuedFraction(std::nan(""), terms, 60, &num, &den, 1000), 0);
}

TEST(ContinuedFraction, StopsBeforeTheConvergentLeavesInt) {
  // The double nearest pi, expanded in exact rational arithmetic, begins
  // [3; 7, 15, 1, 292, 1, 1, 1, 2, 1, 3, 1, 14, 3, 3, 2, ...]. Its fifteenth convergent
  // 817696623 / 260280919 is the last whose numerator fits in int: the sixteenth term, whatever
  // floating remainders make of it, would carry the numerator past 2^31 - 1.
  int terms[60] = {};
  int num = 0, den = 0;
  bool outOfRange = false;
  ASSERT_EQ(ContinuedFraction(3.14159265358979323846, terms, 60, &num, &den, 1000, &outOfRange), 15);
  EXPECT_EQ(num, 817696623);
  EXPECT_EQ(den, 260280919);
  EXPECT_TRUE(outOfRange);
  const int expected[15] = {3, 7, 15, 1, 292, 1, 1, 1, 2, 1, 3, 1, 14, 3, 3};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(terms[i], expected[i]) << i;

  // A negative value: -0.75 = [-1; 4], whose convergent is -3 / 4; nothing left int.
  ASSERT_EQ(ContinuedFraction(-0.75, terms, 60, &num, &den, 1000, &outOfRange), 2);
  EXPECT_EQ(num, -3);
  EXPECT_EQ(den, 4);
  EXPECT_FALSE(outOfRange);

  // A first term beyond int, and a NaN, are reported the same way.
  ContinuedFraction(1e12, terms, 60, &num, &den, 1000, &outOfRange);
  EXPECT_TRUE(outOfRange);
  ContinuedFraction(std::nan(""), terms, 60, &num, &den, 1000, &outOfRange);
  EXPECT_TRUE(outOfRange);
}

}  // namespace
