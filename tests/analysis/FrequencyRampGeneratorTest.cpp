// Tests of the ramp generator's stage sequences, its analysis window and the programming of the stages
// from the chip's ramp words.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/FrequencyRampGenerator.h"
#include "analysis/RampProgram.h"

namespace {

constexpr double kFpd = 1e6;

// The value after each of n reference cycles (cycle k at time k / fPD).
std::vector<double> RunCycles(FrequencyRampGenerator& g, int n) {
  std::vector<double> v;
  for (int k = 1; k <= n; ++k) {
    g.Step(k / kFpd);
    v.push_back(g.value);
  }
  return v;
}

// A stage of 3 steps of +0.5 every 4 cycles from N = 100.
void Stage(RampStage& s, int delayed, int continuing, int reset, int steps = 3) {
  s.delayedFirstStep = delayed;
  s.continuing = continuing;
  s.resetAtEnd = reset;
  s.steps = steps;
  s.step = 0.5;
  s.cyclesPerStep = 4;
  s.fskOn = 0;
}

// Expected values written out cycle by cycle: v[i] is the value after cycle i + 1.
std::vector<double> Expect(std::initializer_list<std::pair<int, double>> changes, int n, double start) {
  std::vector<double> v(n, start);
  for (const auto& c : changes)
    for (int i = c.first - 1; i < n; ++i) v[i] = c.second;
  return v;
}

TEST(RampGenerator, SingleRampHoldsItsFinalValueAfterNSteps) {
  FrequencyRampGenerator g;
  g.Reset(100, kFpd);
  Stage(g.a, 1, 1, 0);
  g.stopAfterA = 1;
  EXPECT_EQ(0, g.Start(100, 0));
  EXPECT_EQ(Expect({{4, 100.5}, {8, 101}, {12, 101.5}}, 40, 100), RunCycles(g, 40));
  EXPECT_EQ(FrequencyRampGenerator::kStopped, g.mode);
}

TEST(RampGenerator, SingleSawtoothReturnsOneStepPeriodAfterTheLastStepAndStops) {
  FrequencyRampGenerator g;
  g.Reset(100, kFpd);
  Stage(g.a, 1, 1, 1);
  g.stopAfterA = 1;
  g.Start(100, 0);
  EXPECT_EQ(Expect({{4, 100.5}, {8, 101}, {12, 101.5}, {16, 100}}, 40, 100), RunCycles(g, 40));
  EXPECT_EQ(FrequencyRampGenerator::kStopped, g.mode);
}

TEST(RampGenerator, SawtoothStartsAgainAfterItsReset) {
  FrequencyRampGenerator g;
  g.Reset(100, kFpd);
  Stage(g.a, 1, 1, 1);
  g.Start(100, 0);
  EXPECT_EQ(Expect({{4, 100.5}, {8, 101}, {12, 101.5}, {16, 100}, {20, 100.5}, {24, 101}}, 26, 100),
            RunCycles(g, 26));
  EXPECT_EQ(2, g.stageStarts);
}

TEST(RampGenerator, StageWithNoStepsEndsOnItsFirstStepPeriod) {
  FrequencyRampGenerator g;
  g.Reset(100, kFpd);
  Stage(g.a, 1, 0, 0, 0);
  g.stopAfterA = 1;
  g.Start(100, 0);
  RunCycles(g, 3);
  EXPECT_EQ(FrequencyRampGenerator::kStageA, g.mode);
  RunCycles(g, 1);
  EXPECT_EQ(1, g.a.ended);
  EXPECT_EQ(FrequencyRampGenerator::kStopped, g.mode);
  EXPECT_EQ(100, g.value);
}

// A triangle of 3 steps up and 3 down, with a 2-cycle delay word.
struct TriangleCase {
  int triangleDelay;
  std::vector<double> expected;
};

class Triangle : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(Triangle, DelayWordPausesBeforeTheUpRampAndOnlyWithTriangleDelayBeforeTheDownRamp) {
  RampWords w;
  w.clk1 = 2;
  w.clk2 = 2;  // 4 cycles a step
  w.nSteps = 3;
  w.dev = 1 << 16;
  w.devOffset = 8;  // 2^24 / 2^25 = 0.5 a step with r = 1
  w.rampDelay = 1;
  w.delayStartWord = 2;
  w.triangleDelay = GetParam().triangleDelay;
  FrequencyRampGenerator g;
  ProgramRampGenerator(g, kTriangle, w, 100, kFpd, 1.0);
  g.Start(100, 0);
  EXPECT_EQ(GetParam().expected, RunCycles(g, static_cast<int>(GetParam().expected.size())));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RampGenerator, Triangle, ::testing::Values(
    // Up at 4, 8, 12 (A ends, B starts at once), down at 16, 20, 24, pause 25-26, up again at 30.
    TriangleCase{0, Expect({{4, 100.5}, {8, 101}, {12, 101.5}, {16, 101}, {20, 100.5}, {24, 100}, {30, 100.5}}, 30, 100)},
    // The same pause of 2 cycles also between the up ramp's end and the down ramp: down at 18, 22, 26.
    TriangleCase{1, Expect({{4, 100.5}, {8, 101}, {12, 101.5}, {18, 101}, {22, 100.5}, {26, 100}, {32, 100.5}}, 32, 100)}));
// clang-format on

TEST(RampGenerator, StartDelayWaitsBeforeTheFirstStage) {
  FrequencyRampGenerator g;
  g.Reset(100, kFpd);
  Stage(g.a, 0, 1, 0);
  g.stopAfterA = 1;
  EXPECT_EQ(0, g.Start(100, 3));
  EXPECT_EQ(FrequencyRampGenerator::kStartDelay, g.mode);
  // Immediate first step when the delay has passed (cycle 3), then every 4 cycles.
  EXPECT_EQ(Expect({{3, 100.5}, {7, 101}, {11, 101.5}}, 20, 100), RunCycles(g, 20));
}

TEST(RampGenerator, TotalCyclesCountsTheDelayedAndTheContinuingStep) {
  RampStage s;
  Stage(s, 1, 1, 0, 10);
  EXPECT_EQ((10 - 1 + 1 + 1) * 4, s.TotalCycles());
  Stage(s, 0, 0, 0, 10);
  EXPECT_EQ(9 * 4, s.TotalCycles());
  // The longest the words allow: 1048575 steps of 4095 x 4095 cycles.
  Stage(s, 1, 1, 0, 1048575);
  s.cyclesPerStep = 4095 * 4095;
  EXPECT_EQ(INT64_C(1048576) * 16769025, s.TotalCycles());
}

TEST(RampGenerator, IdealValueFollowsTheLineThroughTheMiddleOfEachStepPeriod) {
  FrequencyRampGenerator g;
  g.Reset(100, kFpd);
  Stage(g.a, 1, 1, 0);
  g.Start(100, 0);
  // 0.5 per 4 us: the slope is 125000 per second, 100 at 2 us.
  EXPECT_DOUBLE_EQ(100.0, g.GetValue(2e-6));
  EXPECT_DOUBLE_EQ(100.5, g.GetValue(6e-6));
}

// Window tests: a sawtooth of 6 steps, 4 cycles a step, analysed ramp 2.
struct WindowCase {
  int skipStart, skipEnd;
  double start, end;  // us
};

class Window : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Window, OpensAfterSkipStartStepsOfTheChosenRampAndClosesBeforeSkipEndSteps) {
  FrequencyRampGenerator g;
  g.Reset(100, kFpd);
  Stage(g.a, 1, 1, 1, 6);
  g.analysisOn = 1;
  g.rampNumber = 2;
  g.skipStart = GetParam().skipStart;
  g.skipEnd = GetParam().skipEnd;
  g.Start(100, 0);
  EXPECT_EQ(FrequencyRampGenerator::kWindowArmed, g.windowState);
  RunCycles(g, 80);
  EXPECT_EQ(FrequencyRampGenerator::kWindowClosed, g.windowState);
  EXPECT_NEAR(GetParam().start * 1e-6, g.windowStart, 1e-12);
  EXPECT_NEAR(GetParam().end * 1e-6, g.windowEnd, 1e-12);
  EXPECT_DOUBLE_EQ(0.5 * kFpd / 4, g.slopeAtWindow);
}

// The first ramp runs cycles 1-28 (steps at 4..24, end at 28 where ramp 2 starts). Ramp 2's steps done
// reach k at cycle 28 + 4k; the window tests at the start of each cycle, before the cycle's step.
// clang-format off
INSTANTIATE_TEST_SUITE_P(RampGenerator, Window, ::testing::Values(
    WindowCase{0, 0, 29, 56},   // opens on the first cycle of ramp 2, closes with the stage's end at 56
    WindowCase{2, 0, 37, 56},   // two steps (cycle 36) skipped
    WindowCase{2, 2, 37, 49},   // closes once steps done + 2 > 6, tested at the cycle after step 5 (48)
    WindowCase{0, 6, 29, 33}));  // skip end at least the step count: closes after the first step (32)
// clang-format on

TEST(RampGenerator, TriangleWithAnEvenRampNumberAnalysesTheDownRamp) {
  RampWords w;
  w.clk1 = 2;
  w.clk2 = 2;
  w.nSteps = 3;
  w.dev = 1 << 16;
  w.devOffset = 8;
  FrequencyRampGenerator g;
  ProgramRampGenerator(g, kTriangle, w, 100, kFpd, 1.0);
  g.analysisOn = 1;
  g.rampNumber = 2;
  g.Start(100, 0);
  RunCycles(g, 30);
  EXPECT_DOUBLE_EQ(-0.5 * kFpd / 4, g.slopeAtWindow);
}

TEST(RampProgram, FastRampWithUnequalExcursionsWarnsAndStillRuns) {
  RampWords w;  // up 128 x 1024 x 2^8, down 4 x 16384 x 2^9: 33554432 against 33554432
  FrequencyRampGenerator g;
  EXPECT_EQ(0, ProgramRampGenerator(g, kFastRamp, w, 100, kFpd, 1.0).deviationsUnequal);
  w.nStepsB = 5;
  EXPECT_EQ(1, ProgramRampGenerator(g, kFastRamp, w, 100, kFpd, 1.0).deviationsUnequal);
  EXPECT_EQ(1, g.b.delayedFirstStep == 0);
  g.Start(100, 0);
  RunCycles(g, 128 * 40 + 45 * 5 * 5);
  EXPECT_NE(FrequencyRampGenerator::kIdle, g.mode);
}

// Ramp FSK on a single ramp of two steps of 0.5, four cycles a step, with a pulse of 0.25 at the
// middle of each step: the pulse comes at the second cycle, goes with the step that follows, and the
// one left at the end of the ramp is taken away when the ramp ends.
TEST(RampProgram, RampFskPulsesWithinEachStepAndIsRemovedAtTheEnd) {
  RampWords w;
  w.clk1 = 2;
  w.clk2 = 2;
  w.nSteps = 2;
  w.dev = 1 << 16;
  w.devOffset = 8;
  w.rampFsk = 1;
  w.fskDeviation = 0.25 * kFpd;  // Hz: a quarter of a divide step at the PD frequency
  FrequencyRampGenerator g;
  ProgramRampGenerator(g, kSingleRamp, w, 100, kFpd, 1.0);
  g.Start(100, 0);
  const std::vector<double> expected = {100,   100.25, 100.25, 100.5, 100.5, 100.75, 100.75,
                                        101,   101,    101.25, 101.25, 101,  101,    101};
  EXPECT_EQ(expected, RunCycles(g, 14));
  EXPECT_EQ(FrequencyRampGenerator::kStopped, g.mode);
}

TEST(RampProgram, StepSizesOfTheTwoFamilies) {
  RampWords w;
  FrequencyRampGenerator g;
  ProgramRampGenerator(g, kSawtooth, w, 100, kFpd, 2.0);
  EXPECT_DOUBLE_EQ(256.0 * 1024 / 33554432 * 2, g.a.step);
  EXPECT_EQ(40, g.a.cyclesPerStep);
  w.family24 = 1;
  ProgramRampGenerator(g, kSawtooth, w, 100, kFpd, 2.0);
  EXPECT_DOUBLE_EQ(1024.0 / 16777216 * 2, g.a.step);
  EXPECT_EQ(1, g.a.cyclesPerStep);
  ProgramRampGenerator(g, kSingleRamp, w, 100, kFpd, 2.0);  // always the 25-bit form
  EXPECT_EQ(40, g.a.cyclesPerStep);
}

TEST(RampProgram, DerivedValuesOfTheDefaultWords) {
  RampWords w;  // n 128, DEV 1024, offset 8, CLK1 5, CLK2 8 at 1 MHz
  RampDerivedValues v = ComputeRampDerivedValues(kSingleRamp, w, kFpd);
  EXPECT_DOUBLE_EQ(128 * 1024 * 256.0 / 33554432 * 1e6, v.rampDev);
  EXPECT_DOUBLE_EQ(128 * 40 * 1e-6, v.rampTime);
  w.rampDelay = 1;
  w.clockSource = 1;  // 100 x CLK1 cycles
  v = ComputeRampDerivedValues(kSawtooth, w, kFpd);
  EXPECT_DOUBLE_EQ(129 * 40e-6 + 500e-6, v.modPeriod);
  EXPECT_DOUBLE_EQ(500e-6, v.delay);
  EXPECT_DOUBLE_EQ(1 / v.modPeriod, v.modFreq);
  v = ComputeRampDerivedValues(kTriangle, w, kFpd);
  EXPECT_DOUBLE_EQ(2 * 128 * 40e-6 + 500e-6, v.modPeriod);
  v = ComputeRampDerivedValues(kFastRamp, w, kFpd);
  EXPECT_DOUBLE_EQ(45.0 * 5 * 4 * 1e-6 + 128 * 40e-6 + 500e-6, v.modPeriod);
  EXPECT_DOUBLE_EQ(512.0 * 1e6 / 33554432 * 16384 * 4, v.rampDevB);
}

}  // namespace
