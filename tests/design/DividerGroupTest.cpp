// Tests of the divider group: rounding to achievable ratios, register values and achievability.
#include <gtest/gtest.h>

#include "design/DividerGroup.h"

namespace {

// Checks how a DividerGroup turns a wanted ratio into one it can set, and what its register, half
// flag and divide-by-2 stage then hold. Each RoundCase row gives the group's limits and options, a
// ratio x and a direction, and RatioAndRegister builds a fresh group from it. Rounding both
// returns the ratio and records the choice, so the getters are read after the call. A returned 0
// means that no ratio fits. The later tests build groups from explicit ratio lists, or look for
// the largest product under a limit.
struct RoundCase {
  double min, max;
  int half, divideBy2;
  bool up;
  double x;
  double ratio;
  int reg, halfFlag, stageUsed;
};

class DividerRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(DividerRounding, RatioAndRegister) {
  const RoundCase& c = GetParam();
  DividerGroup g(c.min, c.max, c.half, c.divideBy2);
  double ratio = c.up ? g.RoundUpToValidRatio(c.x) : g.RoundDownToValidRatio(c.x);
  EXPECT_DOUBLE_EQ(ratio, c.ratio);
  // With no valid ratio the row's register columns are only fillers, so the getters are not
  // compared.
  if (c.ratio == 0) return;
  EXPECT_DOUBLE_EQ(g.GetChosenRatio(), c.ratio);
  EXPECT_EQ(g.GetRegisterValue(), c.reg);
  EXPECT_EQ(g.GetHalfFlag(), c.halfFlag);
  EXPECT_EQ(g.GetDivideBy2Used(), c.stageUsed);
}

// Worked by hand from the ratio rules: the register holds the ratio, twice it
// with the half flag, or half of it behind the divide-by-2 stage.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DividerRounding, ::testing::Values(
    RoundCase{1, 15, 0, 1, true,  17,   18,  9, 0, 1},
    RoundCase{1, 15, 0, 1, false, 12,   12,  6, 0, 1},
    RoundCase{1, 15, 0, 1, false, 13.9, 13, 13, 0, 0},
    RoundCase{1, 15, 0, 1, false, 17.5, 16,  8, 0, 1},
    RoundCase{1, 15, 0, 1, true,  30,   30, 15, 0, 1},
    RoundCase{1, 15, 0, 1, true,  30.5,  0,  0, 0, 0},
    RoundCase{1, 15, 0, 1, false, 31,    0,  0, 0, 0},
    RoundCase{2, 15, 1, 0, false, 3.7,  3.5, 7, 1, 0},
    RoundCase{2, 15, 1, 0, true,  1.2,  1.5, 3, 1, 0},
    RoundCase{2, 15, 1, 0, true,  0.3,  1,   2, 1, 0},
    RoundCase{2, 15, 1, 0, false, 0.9,  0,   0, 0, 0},
    RoundCase{2, 15, 1, 0, false, 9.6,  9,   9, 0, 0},
    RoundCase{2, 15, 0, 0, true,  16,   0,   0, 0, 0},
    // Below the register range rounding up gives the smallest register value.
    RoundCase{2, 15, 0, 0, true,  0.5,  2,   2, 0, 0}));
// clang-format on

TEST(DividerGroup, MinRatioWithHalfIntegers) {
  // Register value 2 with the half flag divides by 1; without half ratios the smallest ratio is
  // the register minimum itself.
  EXPECT_DOUBLE_EQ(DividerGroup(2, 15, 1, 0).GetMinRatio(), 1);
  EXPECT_DOUBLE_EQ(DividerGroup(2, 15, 0, 0).GetMinRatio(), 2);
}

TEST(DividerGroup, Achievable) {
  EXPECT_EQ(DividerGroup(2, 15, 1, 0).IsRatioAchievable(7.5, 1e-8), 1);  // register 15, half
  EXPECT_EQ(DividerGroup(2, 15, 0, 0).IsRatioAchievable(7.5, 1e-8), 0);
  DividerGroup stage(1, 15, 0, 1);
  EXPECT_EQ(stage.IsRatioAchievable(30, 1e-8), 1);
  // Beyond 15 only the divide-by-2 stage helps, and it gives even ratios: 30 is 2 × 15, while 29
  // would need register 14.5.
  EXPECT_EQ(stage.IsRatioAchievable(29, 1e-8), 0);
  EXPECT_EQ(stage.IsRatioAchievable(15, 1e-8), 1);
  EXPECT_EQ(stage.IsRatioAchievable(32, 1e-8), 0);
  EXPECT_EQ(stage.IsRatioAchievable(12.0000001, 1e-8), 1);  // 1e-7 off, within 12 × 1e-8
  EXPECT_EQ(stage.IsRatioAchievable(12.000001, 1e-8), 0);   // 1e-6 off
}

TEST(DividerGroup, ListChoosesTheLargestProductButNeverTheFirstEntry) {
  Vector<double> list(4);
  for (int i = 0; i < 4; ++i) list[i] = 1 << i;  // 1, 2, 4, 8
  DividerGroup g(list);
  // The products are 10, 20, 40 and 80 MHz, and 20 MHz is the largest within the 35 MHz limit.
  EXPECT_DOUBLE_EQ(g.ChooseLargestRatio(10e6, 35e6), 20e6);
  EXPECT_DOUBLE_EQ(g.GetChosenRatio(), 2);
  EXPECT_EQ(g.GetRegisterValue(), 2);
  // Even ratio 1 gives 10 MHz, above the 5 MHz limit, so the result is 0 while the chosen ratio
  // falls back to 1.
  EXPECT_DOUBLE_EQ(g.ChooseLargestRatio(10e6, 5e6), 0);
  EXPECT_DOUBLE_EQ(g.GetChosenRatio(), 1);
  EXPECT_DOUBLE_EQ(g.RoundUpToValidRatio(3), 4);
  EXPECT_DOUBLE_EQ(g.RoundDownToValidRatio(7.9), 4);
  EXPECT_DOUBLE_EQ(g.RoundDownToValidRatio(9), 0);  // above the largest entry
  EXPECT_EQ(g.IsRatioAchievable(8, 1e-8), 1);
  EXPECT_EQ(g.IsRatioAchievable(3, 1e-8), 0);
}

TEST(DividerGroup, ListWithAHalfRatio) {
  Vector<double> list(3);
  list[0] = 0.5;
  list[1] = 1.5;
  list[2] = 3;
  DividerGroup g(list);
  // The lower bound is half the smallest entry, 0.5 / 2.
  EXPECT_DOUBLE_EQ(g.GetMinRatio(), 0.25);  // a list below 1 turns half-integer ratios on
  EXPECT_DOUBLE_EQ(g.RoundUpToValidRatio(1), 1.5);
  EXPECT_EQ(g.GetRegisterValue(), 3);
  EXPECT_EQ(g.GetHalfFlag(), 1);
}

TEST(DividerGroup, EmptyListIsTheRangeOneToOne) {
  // The braces matter: with parentheses this line would declare a function instead of a group.
  DividerGroup g{Vector<double>()};
  EXPECT_EQ(g.IsRatioAchievable(1, 1e-8), 1);
  EXPECT_EQ(g.IsRatioAchievable(2, 1e-8), 0);
  EXPECT_DOUBLE_EQ(g.RoundDownToValidRatio(1), 1);
  EXPECT_DOUBLE_EQ(g.RoundUpToValidRatio(1.5), 0);
}

TEST(DividerGroup, RangeChoosesTheOverallMaximumWhenTheLimitAllows) {
  DividerGroup g(1, 15, 0, 1);
  EXPECT_DOUBLE_EQ(g.ChooseLargestRatio(1e6, 100e6), 30e6);
  EXPECT_EQ(g.GetRegisterValue(), 15);
  EXPECT_EQ(g.GetDivideBy2Used(), 1);
  // 25 is odd and above 15, so the best ratio under 25.5 is 24, register 12 behind the stage.
  EXPECT_DOUBLE_EQ(g.ChooseLargestRatio(1e6, 25.5e6), 24e6);
  EXPECT_EQ(g.GetRegisterValue(), 12);
}

}  // namespace
