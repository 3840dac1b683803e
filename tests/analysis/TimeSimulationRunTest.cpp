// Tests of the transient run: an ideal charge-pump loop against its linear model, the phase-detector
// edges, rejections and retries, sizing and sampling, Cancel and the lock-time rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "TransientTestLoop.h"
#include "analysis/TimeSimulationRun.h"
#include "foundation/Exceptions.h"

namespace {

using namespace transient_test;

// A clock that jumps, and a Cancel given at the chosen look.
class FakeProgress : public TimeSimulationProgress {
 public:
  std::int64_t ElapsedMs() override { return ms += 600; }
  void Open(const char* title, const char*) override { opened = title; }
  bool Update(int percent) override {
    percents.push_back(percent);
    return static_cast<int>(percents.size()) >= cancelAt;
  }
  void Close() override { closed = 1; }
  std::int64_t ms = 0;
  std::string opened;
  std::vector<int> percents;
  int cancelAt = 1 << 30;
  int closed = 0;
};

// The linear model of the same loop: the charge pump gives Icp/2pi per radian of phase error, the
// filter's three nodes obey their ODEs, the VCO is f0 + Kv (v3 - V0). Fourth-order Runge-Kutta on a
// step of 1/400 reference period; returns the frequency at every step and the step length.
struct LinearModel {
  std::vector<double> f;
  double h = 1 / (400 * kFpd);
  LinearModel(const ThirdOrderFilter& F, double fStart, double T) {
    const double vStart = kV0 + (fStart - kN * kFpd) / kKv;
    double y[4] = {0, vStart, vStart, vStart};  // phase error (rad), v1, v2, v3
    auto deriv = [&](const double* s, double* d) {
      const double fv = kN * kFpd + kKv * (s[3] - kV0);
      const double i = kIcp * s[0] / (2 * M_PI);
      d[0] = 2 * M_PI * (kFpd - fv / kN);
      const double i2 = (s[1] - s[2]) / F.R2, i3 = (s[1] - s[3]) / F.R3;
      d[1] = (i - i2 - i3) / F.C1;
      d[2] = i2 / F.C2;
      d[3] = i3 / F.C3;
    };
    const int n = static_cast<int>(T / h);
    f.push_back(fStart);
    for (int k = 0; k < n; ++k) {
      double k1[4], k2[4], k3[4], k4[4], s[4];
      deriv(y, k1);
      for (int j = 0; j < 4; ++j) s[j] = y[j] + h / 2 * k1[j];
      deriv(s, k2);
      for (int j = 0; j < 4; ++j) s[j] = y[j] + h / 2 * k2[j];
      deriv(s, k3);
      for (int j = 0; j < 4; ++j) s[j] = y[j] + h * k3[j];
      deriv(s, k4);
      for (int j = 0; j < 4; ++j) y[j] += h / 6 * (k1[j] + 2 * k2[j] + 2 * k3[j] + k4[j]);
      f.push_back(kN * kFpd + kKv * (y[3] - kV0));
    }
  }
  double PeriodAverage(int k) const {
    const int per = static_cast<int>(std::lround(1 / (kFpd * h)));
    double s = 0;
    for (int j = k * per + 1; j <= (k + 1) * per; ++j) s += f[j];
    return s / per;
  }
  // The last time the error enters the band |f - target| <= tol.
  double LastEntry(double target, double tol) const {
    double t = 0;
    for (size_t j = 1; j < f.size(); ++j)
      if (std::fabs(f[j - 1] - target) > tol && std::fabs(f[j] - target) <= tol) t = j * h;
    return t;
  }
};

TEST_F(Transient, IdealChargePumpLoopFollowsItsLinearStepResponseAndLocks) {
  const double step = kFpd;  // 999 MHz to 1 GHz
  in.stopTime = 800 / kFpd;
  in.maxStep = 0.05 / kFpd;
  in.lock.frequencyOn = 1;
  in.lock.frequencyTolerance[0] = 0.01 * step;
  in.lock.frequencyTolerance[1] = 0.001 * step;
  run.Run(in);
  const LinearModel model(filter, in.startVCOFrequency, in.stopTime);
  // The frequency just before each reference edge, where the charge-pump pulse of the period has
  // passed, against the linear response at the same time.
  double worst = 0, last = 0;
  int compared = 0;
  for (int i = 0; i < run.time.n; ++i) {
    const double k = run.time.data[i] * kFpd;
    if (std::fabs(k - std::round(k)) > 1e-6 || k < 0.5) continue;
    const double linear = model.f[static_cast<size_t>(std::lround(run.time.data[i] / model.h))];
    worst = std::max(worst, std::fabs(run.frequency.data[i] - linear));
    last = run.frequency.data[i];
    ++compared;
  }
  EXPECT_GE(compared, 790);
  EXPECT_LT(worst, 0.02 * step);
  EXPECT_NEAR(kN * kFpd, last, 1e-4 * step);  // settled on the target
  for (int i = 0; i < 2; ++i) {
    const double expected = model.LastEntry(kN * kFpd, in.lock.frequencyTolerance[i]);
    ASSERT_GT(expected, 0);
    const double got = run.lockTimes.Reported(i, run.endTime, kFpd);
    EXPECT_NEAR(expected, got, 0.05 * expected) << i;
  }
  EXPECT_EQ(0.0, run.time.data[0]);
  EXPECT_NEAR(in.stopTime, run.endTime, 0.1 / kFpd);
}

// Both edges in one step from the off state go straight to the reset state, which is the reset pulse
// only with an anti-backlash pulse.
class BothEdges : public Transient, public ::testing::WithParamInterface<double> {};

TEST_P(BothEdges, FromOffGoToTheResetState) {
  if (GetParam() > 0) {
    chip.abPulse.ChangeStateFlags(0, ELDoubleFlags::NotUsed);
    chip.abPulse.SetValue(GetParam(), 0);
  }
  in.startVCOFrequency = kN * kFpd;
  run.PrepareRun(in);
  ASSERT_EQ(IntegrationContext::kOff, run.PDState());
  run.ExecuteStep(1.0001 / kFpd, 0, 0);  // the reference and the divider both wrap
  EXPECT_EQ(GetParam() > 0 ? IntegrationContext::kResetPulse : IntegrationContext::kOff, run.PDState());
  EXPECT_EQ(GetParam() > 0 ? IntegrationContext::kResetPulse : IntegrationContext::kOff, run.ResetState());
}

INSTANTIATE_TEST_SUITE_P(Transient, BothEdges, ::testing::Values(0.0, 5e-9));

TEST_F(Transient, OneEdgeFromOffDrivesUpOrDown) {
  in.startVCOFrequency = kN * kFpd * 0.99;  // the divider is late: the reference comes first
  run.PrepareRun(in);
  run.ExecuteStep(1.0001 / kFpd, 0, 0);
  EXPECT_EQ(IntegrationContext::kUp, run.PDState());
  in.startVCOFrequency = kN * kFpd * 1.01;
  run.PrepareRun(in);
  run.ExecuteStep(0.995 / kFpd, 0, 0);  // only the divider wraps
  EXPECT_EQ(IntegrationContext::kDown, run.PDState());
}

TEST_F(Transient, RetryRepeatsTheStepWithoutDuplicatingSamples) {
  long calls = 0;
  filter.reject = [&](IntegrationContext& c) {
    if (++calls % 50 != 0) return false;
    c.stepRejected = 1;
    c.retryStep = c.stepLength / 3;
    return true;
  };
  run.Run(in);
  EXPECT_GT(run.rejections, 0);
  // Edges closer than the time resolution may share a time, but a sample is never written twice: a
  // repeated sample would have the same time and the same values.
  for (int i = 1; i < run.time.n; ++i) {
    ASSERT_LE(run.time.data[i - 1], run.time.data[i]) << i;
    const bool same = run.time.data[i - 1] == run.time.data[i] &&
                      run.frequency.data[i - 1] == run.frequency.data[i] &&
                      run.pdOutput.data[i - 1] == run.pdOutput.data[i] &&
                      run.phaseError.data[i - 1] == run.phaseError.data[i];
    ASSERT_FALSE(same) << i;
  }
  EXPECT_NEAR(in.stopTime, run.endTime, 1.5 / kFpd);
}

// More than 20 rejections in a row fail the run, also when the step refuses without asking for a
// shorter step (the time would stand still).
class Rejections : public Transient, public ::testing::WithParamInterface<int> {};

TEST_P(Rejections, MoreThanTwentyInARowAreAnIterationTimeout) {
  const int setsFlag = GetParam();
  filter.reject = [&](IntegrationContext& c) {
    if (c.stepStartTime < 50 / kFpd) return false;
    if (setsFlag) {
      c.stepRejected = 1;
      c.retryStep = c.stepLength / 2;
    }
    return true;
  };
  try {
    run.Run(in);
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1600, e.code);
    EXPECT_EQ("Time Simulation - Iteration Timeout", e.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Transient, Rejections, ::testing::Values(1, 0));

// A run that fails half-way closes the progress dialog it opened and gives the chip back its normal
// current: the filter's frequency responses read the chip's fastlock state after the run.
TEST_F(Transient, AFailedRunClosesItsDialogAndEndsTheChipsFastlock) {
  chip.fastlockIcp.SetValue(4e-3, 0);
  chip.SetCapabilities(31, 3, 31, PLLSynthChip::FL_SWR1_2xBW | PLLSynthChip::FL_SWR1_4xBW, 1);
  chip.SetSpeedupMode(1);
  chip.SetTimeoutKind(0);
  chip.SetMode(0);
  chip.refIntervals.SetValue(100000, 0);  // fastlock outlasts the run
  FakeProgress progress;
  run.SetProgress(&progress);
  in.stopTime = 4000 / kFpd;
  filter.reject = [&](IntegrationContext& c) { return c.stepStartTime > 1500 / kFpd; };
  try {
    run.Run(in);
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1600, e.code);
  }
  EXPECT_EQ("Running time simulation", progress.opened);
  EXPECT_EQ(1, progress.closed);
  EXPECT_EQ(0, chip.IsFastlockActive());
}

TEST_F(Transient, CancelReturnsThePartialTransient) {
  FakeProgress progress;
  progress.cancelAt = 3;
  run.SetProgress(&progress);
  in.stopTime = 4000 / kFpd;
  run.Run(in);
  EXPECT_EQ(1, run.cancelled);
  EXPECT_EQ("Running time simulation", progress.opened);
  EXPECT_EQ(1, progress.closed);
  EXPECT_LT(run.endTime, in.stopTime);
  ASSERT_GT(run.time.n, 10);
  // The last kept sample lies within a reference period of the time actually simulated.
  EXPECT_LE(run.time.data[run.time.n - 1], run.endTime);
  EXPECT_GE(run.time.data[run.time.n - 1], run.endTime - 2 / kFpd);
}

// The report is looked at on every 501st pass, also while the run takes maximum steps between edges:
// the first look finds less than a second gone, the second opens the dialog and moves the bar, and a
// Cancel at the third move ends the run with the pass of the fourth look.
TEST_F(Transient, CancelEndsTheRunWithThePassThatLookedAtTheReport) {
  FakeProgress progress;
  progress.cancelAt = 3;
  run.SetProgress(&progress);
  in.maxStep = 0.05 / kFpd;
  in.stopTime = 2000 / kFpd;
  run.Run(in);
  EXPECT_EQ(1, run.cancelled);
  EXPECT_EQ(3u, progress.percents.size());
  EXPECT_EQ(4 * 501, run.passes + run.rejections);
}

// A maximum step or a stop time that is not positive (as a stored design may bring) is refused before
// anything runs, and the previous run's results stay.
struct BadTimeCase {
  double maxStep, stopTime;
  const char* message;
};

class BadTimes : public Transient, public ::testing::WithParamInterface<BadTimeCase> {};

TEST_P(BadTimes, AreRefusedAndKeepThePreviousResults) {
  run.Run(in);
  const int points = run.time.n;
  ASSERT_GT(points, 10);
  const double last = run.frequency.data[points - 1];
  in.maxStep = GetParam().maxStep;
  in.stopTime = GetParam().stopTime;
  // A run that starts in spite of the times is cancelled at its first look at the clock, so a missing
  // refusal fails here instead of running for ever.
  FakeProgress progress;
  progress.cancelAt = 1;
  run.SetProgress(&progress);
  try {
    run.Run(in);
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(2002, e.code);
    EXPECT_EQ(GetParam().message, e.message);
  }
  EXPECT_EQ(points, run.time.n);
  EXPECT_EQ(last, run.frequency.data[points - 1]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Transient, BadTimes, ::testing::Values(
    BadTimeCase{0.0, 400 / kFpd, "Max Time Step must be > 0"},
    BadTimeCase{-1e-7, 400 / kFpd, "Max Time Step must be > 0"},
    BadTimeCase{std::nan(""), 400 / kFpd, "Max Time Step must be > 0"},
    BadTimeCase{1, 0.0, "Stop Time must be at least one phase detector cycle"},
    BadTimeCase{1, std::nan(""), "Stop Time must be at least one phase detector cycle"},
    // Steps of 1e-300 s no longer move the time: without the refusal the run never ends.
    BadTimeCase{1e-300, 400 / kFpd, "Max Time Step 1e-300 s is too small for Stop Time 0.0004 s: more than 1e8 steps"},
    BadTimeCase{1e-13, 400 / kFpd, "Max Time Step 1e-13 s is too small for Stop Time 0.0004 s: more than 1e8 steps"}));
// clang-format on

// A sawtooth analysed over its second ramp, with the longest ramp the words allow (1048575 steps of
// 4095 x 4095 cycles, more reference cycles than an int holds), in a run of 50 cycles: the regression
// keeps room for the cycles of the run, one sample each, not for the ramp.
TEST_F(Transient, ARampLongerThanTheRunSizesTheChirpStoreByTheRun) {
  in.type = TimeSimulationInputs::kModulation;
  in.modulationKind = kSawtooth;
  in.newVCOFrequency = kN * kFpd;
  in.ramp.clk1 = 4095;
  in.ramp.clk2 = 4095;
  in.ramp.nSteps = 1048575;
  in.rampAnalysis = 1;
  in.stopTime = 50 / kFpd;
  run.Run(in);
  EXPECT_LE(run.chirp.capacity, 50 + 11);
  EXPECT_GE(run.chirp.capacity, 50);
  EXPECT_NEAR(in.stopTime, run.endTime, 1 / kFpd);
}

// Frequency-shift keying through the loop: 100 kHz peak to peak at 1 MHz fPD gives the divide values
// 1000 -+ 0.05. The run starts on the lower frequency with the upper divide value (bit 1) and the bit
// toggles every 2 ms, so the loop settles on 1000.05 MHz by the end of the first bit and on 999.95 MHz
// by the end of the second.
TEST_F(Transient, FrequencyShiftKeyingSettlesOnEachBitsFrequency) {
  in.type = TimeSimulationInputs::kModulation;
  in.modulationKind = kFSK;
  in.deviationPP = 100e3;
  in.dataRate = 500;
  in.stopTime = 4e-3;
  run.Run(in);
  ASSERT_GT(run.time.n, 100);
  EXPECT_NEAR(999.95e6, run.frequency.data[0], 1);  // the start: the lower value times fPD
  // The last sample before each toggle (and before the end).
  auto before = [&](double t) {
    double f = 0;
    for (int i = 0; i < run.time.n && run.time.data[i] < t; ++i) f = run.frequency.data[i];
    return f;
  };
  EXPECT_NEAR(1000.05e6, before(2e-3), 100);
  EXPECT_NEAR(999.95e6, before(4e-3), 100);
  // Half-way through the first bit the loop is already near the upper value, half-way through the
  // second it has left it.
  EXPECT_GT(before(1e-3), 1000.0e6);
  EXPECT_LT(before(3e-3), 1000.0e6);
}

// Phase-shift keying without the chip's phase option: bit 1 moves the divider threshold by pi / N,
// half a cycle at the output, bit 0 takes it back. Once settled the output phase error is 180 degrees
// through the first bit and 0 through the second.
TEST_F(Transient, PhaseShiftKeyingMovesTheOutputPhaseByHalfACycle) {
  in.type = TimeSimulationInputs::kModulation;
  in.modulationKind = kPSK;
  in.dataRate = 500;
  in.stopTime = 4e-3;
  run.Run(in);
  auto before = [&](double t) {
    double e = 0;
    for (int i = 0; i < run.time.n && run.time.data[i] < t; ++i) e = run.phaseError.data[i];
    return e;
  };
  EXPECT_NEAR(180, before(2e-3), 1);
  EXPECT_NEAR(0, before(4e-3), 1);
}

TEST_F(Transient, ProgressIsNotShownWithinTheFirstSecond) {
  FakeProgress progress;
  progress.ms = -1000000;  // the clock never passes a second
  run.SetProgress(&progress);
  run.Run(in);
  EXPECT_EQ("", progress.opened);
  EXPECT_EQ(0, run.cancelled);
}

// clang-format off
struct SizingCase { double fPD, T, maxStep; int capacity; double spacing; };
const SizingCase kSizing[] = {
    // nPD 400, s = max(4e-7, 1e-7) = 4e-7, m = ceil(2.5) = 3: (3 + 4) x 400.
    {1e6, 4e-4, 1, 2800, 4e-7},
    // The maximum step 1e-7 fits 4 times into s: s = 4 x 1.01 x 1e-7, m = ceil(1 / 0.404) = 3.
    {1e6, 4e-4, 1e-7, 2800, 4.04e-7},
    // Less than one PD cycle: no estimate, 1000 points.
    {1e6, 5e-7, 1, 1000, 1e-7},
    // A long run is capped at 2,000,000 points; fPD x T would overflow an int.
    {1e9, 10, 1, 2000000, 0.01},
};
// clang-format on

class Sizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(Sizing, CapacityFollowsTheEstimateWithinItsBounds) {
  const SizingCase& c = GetParam();
  const auto z = TimeSimulationRun::ComputeSizing(c.fPD, c.T, c.maxStep);
  EXPECT_EQ(c.capacity, z.capacity);
  EXPECT_NEAR(c.spacing, z.spacing, 1e-12 * c.spacing);
  EXPECT_GT(z.iterationLimit, 0);
}

INSTANTIATE_TEST_SUITE_P(Transient, Sizing, ::testing::ValuesIn(kSizing));

TEST(TransientSampling, MinMaxOnlyForLongRunsWithTheOptionAndNeverForSingleRampsOrAutocal) {
  TimeSimulationInputs in;
  TimeSimulationRun::Sizing z;
  z.estimate = 2501;
  EXPECT_TRUE(TimeSimulationRun::UsesMinMax(in, z));
  z.estimate = 2500;
  EXPECT_FALSE(TimeSimulationRun::UsesMinMax(in, z));
  z.estimate = 2501;
  in.useMinMaxSampling = 0;
  EXPECT_FALSE(TimeSimulationRun::UsesMinMax(in, z));
  in.useMinMaxSampling = 1;
  in.type = TimeSimulationInputs::kModulation;
  for (int kind : {kSingleRamp, kSingleSawtooth, kFastRamp}) {
    in.modulationKind = kind;
    EXPECT_FALSE(TimeSimulationRun::UsesMinMax(in, z)) << kind;
  }
  in.modulationKind = kSawtooth;
  EXPECT_TRUE(TimeSimulationRun::UsesMinMax(in, z));
  in.autocal.active = 1;
  EXPECT_FALSE(TimeSimulationRun::UsesMinMax(in, z));
}

TEST_F(Transient, LongRunInMinMaxModeKeepsTwoPointsAnInterval) {
  in.useMinMaxSampling = 1;
  in.stopTime = 3000 / kFpd;
  run.Run(in);
  EXPECT_EQ(1, run.minMaxMode);
  EXPECT_EQ(0, run.time.n % 2);
  EXPECT_LE(run.time.n, 2000);
  EXPECT_GE(run.time.n, 1998);
  // Each interval keeps its minimum and then its maximum.
  for (int i = 0; i + 1 < run.frequency.n; i += 2)
    ASSERT_LE(run.frequency.data[i], run.frequency.data[i + 1]);
}

// clang-format off
struct LockCase { double previousStart; double e[4]; double end; double tol; double expected; };
const LockCase kLock[] = {
    {0, {3, 3, 2, 1}, 1e-3, 4, 0},          // never outside the band: the previous value starts at 0
    {0, {5, 30, 2, 1}, 1e-3, 4, 3e-6},      // entered at the third sample
    {0, {30, 2, 30, 2}, 1e-3, 4, 4e-6},     // the last entry counts
    {0, {30, 30, 2, 30}, 1e-3, 4, 0},       // ended outside the band
    {0, {30, 30, 2, 2}, 5.5e-6, 4, 0},      // ended less than 3 cycles after the entry
};
// clang-format on

class LockRules : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockRules, FrequencyLockTimeIsTheLastEntryWhenTheRunEndsSettled) {
  const LockCase& c = GetParam();
  LockTimeDetectors d;
  d.frequencyOn = 1;
  d.frequencyTolerance[0] = c.tol;
  d.Clear();
  for (int i = 0; i < 4; ++i) d.Update((i + 1) * 1e-6, c.e[i], 0, 0);
  EXPECT_DOUBLE_EQ(c.expected, d.Reported(0, c.end, 1e6));
}

INSTANTIATE_TEST_SUITE_P(Transient, LockRules, ::testing::ValuesIn(kLock));

TEST(TransientLock, LockDetectTimeIsTheLastRiseAboveItsThreshold) {
  LockTimeDetectors d;
  d.lockDetectOn = 1;
  d.lockDetectThreshold = 2;
  d.Clear();
  const double v[] = {0, 3, 1, 4, 4};
  for (int i = 0; i < 5; ++i) d.Update((i + 1) * 1e-6, 0, 0, v[i]);
  EXPECT_DOUBLE_EQ(4e-6, d.Reported(4, 1e-3, 1e6));
}

TEST(TransientAutocal, TimeCountsTheAlternateStepsAndTheExtraCycles) {
  AutocalTiming a;
  a.steps = 8;
  a.cyclesPerStep = 100;
  a.extraCycles = 31;
  a.ComputeTime(1e6);
  EXPECT_DOUBLE_EQ((8 * 100 + 31) / 1e6, a.time);
  a.alternateSteps = 3;
  a.alternateCycles = 40;
  a.ComputeTime(1e6);
  EXPECT_DOUBLE_EQ((3 * 40 + 100 * 5 + 31) / 1e6, a.time);
}

}  // namespace
