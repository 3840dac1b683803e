// Rounding to and stepping through the preferred-number series and the 1-2-5 sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "foundation/PreferredNumbers.h"

namespace {

struct RoundCase {
  double x;
  int series;
  double expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.x << " series " << c.series; }

class RoundToPreferredValueTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToPreferredValueTable, NearestInLogarithmicDistance) {
  const RoundCase& c = GetParam();
  EXPECT_DOUBLE_EQ(RoundToPreferredValue(c.x, c.series), c.expected);
}

// Hand-worked: the neighbour with the smaller |log10(x) - log10(v)| wins.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Series, RoundToPreferredValueTable, ::testing::Values(
    RoundCase{1.3, 2, 1.2},
    RoundCase{4.0, 2, 3.9},
    RoundCase{9.0, 2, 8.2},
    RoundCase{9.1, 2, 10},          // carried up into the next decade
    RoundCase{0.0013, 2, 0.0012},
    RoundCase{4700, 2, 4700},
    RoundCase{91, 2, 100},
    RoundCase{2.0, 1, 2.2},
    RoundCase{4.0, 1, 4.7},
    RoundCase{4.0, 3, 3.9},
    RoundCase{1.25, 3, 1.3},
    RoundCase{4.0, 4, 4.02},
    RoundCase{4.0, 5, 4.02},
    RoundCase{9.9, 5, 10},
    RoundCase{4.0, 0, 4.0},         // not a series number: unchanged
    RoundCase{4.0, 6, 4.0}));
// clang-format on

TEST(RoundToE12, GeometricMidPointGoesToTheUpperValue) {
  // sqrt(8.2 * 10) is an exact tie in double arithmetic (checked with python3:
  // 1 - log10(x) == log10(x) - log10(8.2)); one step below it the lower value is nearer.
  const double mid = std::sqrt(82.0);
  EXPECT_DOUBLE_EQ(RoundToE12(mid), 10.0);
  EXPECT_DOUBLE_EQ(RoundToE12(std::nextafter(mid, 0.0)), 8.2);
}

TEST(RoundToSeries, EveryValueOfAllFiveSeriesMapsToItself) {
  // E24 as listed by the standard; E12 is every second and E6 every fourth value of it.
  const double e24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                        3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
  for (int i = 0; i < 24; ++i) {
    EXPECT_DOUBLE_EQ(RoundToE24(e24[i] * 10), e24[i] * 10);
    if (i % 2 == 0) {
      EXPECT_DOUBLE_EQ(RoundToE12(e24[i]), e24[i]);
    }
    if (i % 4 == 0) {
      EXPECT_DOUBLE_EQ(RoundToE6(e24[i] / 10), e24[i] / 10);
    }
  }
  // E48 and E96 are 10^(i/n) rounded to three figures.
  for (int i = 0; i < 96; ++i) {
    const double v = std::round(std::pow(10.0, i / 96.0) * 100) / 100;
    EXPECT_DOUBLE_EQ(RoundToE96(v), v) << i;
    if (i % 2 == 0) {
      EXPECT_DOUBLE_EQ(RoundToE48(v), v) << i;
    }
  }
}

struct StepCase {
  double (*step)(double, bool);
  double x;
  bool up;
  double expected;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.x << (c.up ? " up" : " down"); }

class StepSeriesTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepSeriesTable, MovesToTheNeighbour) {
  const StepCase& c = GetParam();
  EXPECT_DOUBLE_EQ(c.step(c.x, c.up), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Series, StepSeriesTable, ::testing::Values(
    StepCase{StepE12, 1.0, true, 1.2},
    StepCase{StepE12, 1.0, false, 0.82},
    StepCase{StepE12, 8.2, true, 10},
    StepCase{StepE12, 1.3, true, 1.5},      // off the series: rounded after the step
    StepCase{StepE24, 1.0, true, 1.1},
    StepCase{StepE48, 1.0, true, 1.05},
    StepCase{StepE96, 1.0, true, 1.02},
    StepCase{StepE96, 9.76, true, 10},
    StepCase{StepE96, 1.0, false, 0.976},
    StepCase{StepE12, 0.0, true, 0.0},      // not positive: unchanged
    StepCase{StepE24, -1.0, false, -1.0}));
// clang-format on

struct Next125Case {
  double x;
  bool up;
  double expected;
};

void PrintTo(const Next125Case& c, std::ostream* os) { *os << c.x << (c.up ? " up" : " down"); }

class NextValue125Table : public ::testing::TestWithParam<Next125Case> {};

TEST_P(NextValue125Table, FollowsTheSequence) {
  const Next125Case& c = GetParam();
  EXPECT_DOUBLE_EQ(NextValue125(c.x, c.up), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, NextValue125Table, ::testing::Values(
    Next125Case{1, true, 2},
    Next125Case{2, true, 5},
    Next125Case{5, true, 10},
    Next125Case{1, false, 0.5},
    Next125Case{5, false, 2},
    Next125Case{2, false, 1},
    Next125Case{3, true, 5},        // nearest to twice 3
    Next125Case{3, false, 2},       // nearest to half of 3
    Next125Case{0.02, true, 0.05},
    Next125Case{-1, true, -0.5},
    Next125Case{-1, false, -2},
    Next125Case{-20, false, -50},
    Next125Case{0, true, 0},
    Next125Case{0, false, 0}));
// clang-format on

}  // namespace
