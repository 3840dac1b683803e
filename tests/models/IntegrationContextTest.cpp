// Tests of the time-domain integration context: detector output, cycle counts, clamping, retries, lock
// detect.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/Exceptions.h"
#include "models/IntegrationContext.h"

namespace {

using IC = IntegrationContext;

// 1 mA charge pump, 1 uA leakage, a 1 kOhm path to a 5 V rail; the four output levels told apart.
IC MakeDetector(bool negative, bool resistive) {
  IC ic;
  ic.negativePolarity = negative ? 1 : 0;
  ic.pdGain = negative ? -1e-3 : 1e-3;
  ic.leakageCurrent = 1e-6;
  ic.resistivePathOn = resistive ? 1 : 0;
  ic.resistivePathConductance = 1.0 / 1000;
  ic.upperRail = 5;
  ic.outputOneHigh = 4.1;
  ic.outputOneLow = 0.3;
  ic.outputTwoHigh = 4.2;
  ic.outputTwoLow = 0.4;
  ic.lockDetectType = 1;  // not digital: the pin follows the pulses
  return ic;
}

struct PDRow {
  int state;
  bool negative, resistive;
  double current, conductance, one, two;
};

class PDStateTest : public ::testing::TestWithParam<PDRow> {};

TEST_P(PDStateTest, OutputCurrentConductanceAndLevels) {
  const PDRow& r = GetParam();
  IC ic = MakeDetector(r.negative, r.resistive);
  ic.SetPDState(r.state);
  EXPECT_EQ(r.state, ic.pdState);
  EXPECT_NEAR(r.current, ic.outputCurrent, 1e-15);
  EXPECT_NEAR(r.conductance, ic.outputConductance, 1e-15);
  EXPECT_EQ(r.one, ic.outputOneLevel);
  EXPECT_EQ(r.two, ic.outputTwoLevel);
  EXPECT_NEAR(r.two - r.one, ic.VoltageOutput(), 1e-15);
  // The pin is driven for every pulse and released while the detector is off.
  EXPECT_EQ(r.state == 0 ? 0 : 1, ic.lockDetectPinActive);
  EXPECT_EQ(r.state == 0 ? 5.0 : 0.0, ic.lockDetectLevel);
}

// Rail term G x V+ = 1e-3 x 5 = 5e-3; the polarity sign is in the gain.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PDStateTest, ::testing::Values(
    PDRow{ 0, false, false,  1e-6,               0,    4.1, 4.2},
    PDRow{ 1, false, false,  1e-3 + 1e-6,        0,    0.3, 4.2},
    PDRow{-1, false, false, -1e-3 + 1e-6,        0,    4.1, 0.4},
    PDRow{ 0, false, true,   1e-6,               0,    4.1, 4.2},
    PDRow{ 1, false, true,   1e-3 + 1e-6 + 5e-3, 1e-3, 0.3, 4.2},
    PDRow{-1, false, true,  -1e-3 + 1e-6,        1e-3, 4.1, 0.4},
    PDRow{ 1, true,  true,  -1e-3 + 1e-6,        1e-3, 4.1, 0.4},
    PDRow{-1, true,  true,   1e-3 + 1e-6 + 5e-3, 1e-3, 0.3, 4.2},
    PDRow{ 1, true,  false, -1e-3 + 1e-6,        0,    4.1, 0.4},
    PDRow{ 2, false, true,   1e-6 + 5e-3,        2e-3, 4.1, 4.2},
    PDRow{ 2, true,  true,   1e-6 + 5e-3,        2e-3, 4.1, 4.2},
    PDRow{ 2, false, false,  1e-6,               0,    4.1, 4.2}));
// clang-format on

TEST(IntegrationContext, ResetPulseEndsOneWidthAfterTheStepStart) {
  IC ic = MakeDetector(false, false);
  ic.stepStartTime = 1e-6;
  ic.resetPulseWidth = 3e-9;
  ic.SetPDState(IC::kResetPulse);
  EXPECT_DOUBLE_EQ(1e-6 + 3e-9, ic.resetPulseEnd);
}

TEST(IntegrationContext, CycleCountIsClampedToTheLimitAndEntersTheCurrent) {
  IC ic = MakeDetector(false, true);
  ic.cycleLimit = 3;
  ic.SetPDState(IC::kUp);
  EXPECT_EQ(2, ic.AddPDCycles(2));
  // (2 + 1) g + leakage: no rail term in the cycle update.
  EXPECT_NEAR(3e-3 + 1e-6, ic.outputCurrent, 1e-15);
  EXPECT_EQ(3, ic.AddPDCycles(5));
  EXPECT_EQ(-3, ic.AddPDCycles(-10));
  EXPECT_NEAR(-2e-3 + 1e-6, ic.outputCurrent, 1e-15);
  ic.SetPDState(IC::kDown);  // (-3 - 1) g + leakage, no rail term for a down pulse
  EXPECT_NEAR(-4e-3 + 1e-6, ic.outputCurrent, 1e-15);
  ic.SetPDState(IC::kOff);
  EXPECT_EQ(-3, ic.AddPDCycles(0));
  EXPECT_NEAR(-3e-3 + 1e-6, ic.outputCurrent, 1e-15);
  ic.ResetPDCycleCount();
  EXPECT_EQ(0, ic.cycleCount);
}

TEST(IntegrationContext, NoCycleLimitLeavesCountAndCurrentAlone) {
  IC ic = MakeDetector(false, false);
  ic.SetPDState(IC::kUp);
  const double before = ic.outputCurrent;
  EXPECT_EQ(0, ic.AddPDCycles(4));
  EXPECT_EQ(0, ic.cycleCount);
  EXPECT_EQ(before, ic.outputCurrent);
}

// Charge pump between 0 V and 5 V with the default 1 mV band; all in the linear state.
struct VoltageRow {
  double v;
  int result, clampState;
  double clamped, last;
};

class CheckVoltageTest : public ::testing::TestWithParam<VoltageRow> {};

TEST_P(CheckVoltageTest, AcceptsClampsOrRefuses) {
  const VoltageRow& r = GetParam();
  IC ic;
  ic.lastOutputVoltage = 2.0;
  EXPECT_EQ(r.result, ic.CheckOutputVoltage(r.v, 0));
  EXPECT_EQ(r.clampState, ic.clampState);
  EXPECT_EQ(r.clamped, ic.clampedVoltage);
  EXPECT_EQ(r.last, ic.lastOutputVoltage);
  EXPECT_EQ(0, ic.stepRejected);  // a refusal without leave to shorten asks for no retry
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CheckVoltageTest, ::testing::Values(
    VoltageRow{2.5,           1, IC::kLinear,     0,             2.5},
    VoltageRow{0.0011,        1, IC::kLinear,     0,             0.0011},
    VoltageRow{5.0 - 0.001,   1, IC::kAtUpperRail, 5.0 - 0.001,  2.0},
    VoltageRow{5.0009,        1, IC::kAtUpperRail, 5.0009,       2.0},
    VoltageRow{0.0 + 0.001,   1, IC::kAtLowerRail, 0.001,        2.0},
    VoltageRow{-0.0009,       1, IC::kAtLowerRail, -0.0009,      2.0},
    VoltageRow{5.0 + 0.001,   0, IC::kLinear,     0,             2.0},
    VoltageRow{-0.001,        0, IC::kLinear,     0,             2.0},
    VoltageRow{std::nan(""),  0, IC::kLinear,     0,             2.0}));
// clang-format on

TEST(IntegrationContext, HeldNodeAcceptsAnyVoltage) {
  IC ic;
  ic.clampState = IC::kAtLowerRail;
  EXPECT_EQ(1, ic.CheckOutputVoltage(9.0, 1));
  EXPECT_EQ(IC::kAtLowerRail, ic.clampState);
  EXPECT_EQ(0, ic.stepRejected);
}

// Retry step after consecutive rejections c; last 4 V, a try at 9 V overshoots the 5 V rail:
// the linear estimate is (5 - 4) / (9 - 4) h = h / 5.
struct RetryRow {
  int rejections;
  double fractionOfStep;
};

class RetryTest : public ::testing::TestWithParam<RetryRow> {};

TEST_P(RetryTest, ShrinksTheEstimateOnOddRepeats) {
  IC ic;
  ic.stepLength = 1e-6;
  ic.lastOutputVoltage = 4.0;
  ic.consecutiveRejections = GetParam().rejections;
  EXPECT_EQ(0, ic.CheckOutputVoltage(9.0, 1));
  EXPECT_EQ(1, ic.stepRejected);
  EXPECT_NEAR(GetParam().fractionOfStep * 1e-6, ic.retryStep, 1e-20);
  EXPECT_EQ(IC::kLinear, ic.clampState);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RetryTest, ::testing::Values(
    RetryRow{0,  0.2},
    RetryRow{1,  0.2},
    RetryRow{2,  0.2},
    RetryRow{3,  0.2 * 0.85},
    RetryRow{4,  0.2},
    RetryRow{11, 0.2 * 0.45},
    RetryRow{19, 0.2 * 0.05},
    RetryRow{20, 0.2},
    RetryRow{21, 0.5},
    RetryRow{22, 0.2},
    RetryRow{35, 0.5}));
// clang-format on

TEST(IntegrationContext, RetryTowardsTheLowerRailAndDegenerateEstimates) {
  IC ic;
  ic.stepLength = 1e-6;
  ic.lastOutputVoltage = 1.0;
  EXPECT_EQ(0, ic.CheckOutputVoltage(-3.0, 1));
  EXPECT_NEAR(0.25e-6, ic.retryStep, 1e-20);  // (0 - 1) / (-3 - 1) h
  // Already at the rail: the estimate is 0, so half the step.
  ic.SetOutputVoltage(5.0);
  EXPECT_EQ(0, ic.CheckOutputVoltage(6.0, 1));
  EXPECT_NEAR(0.5e-6, ic.retryStep, 1e-20);
  // A voltage equal to the last accepted one is taken as it is.
  ic.stepRejected = 0;
  ic.lastOutputVoltage = 6.0;
  EXPECT_EQ(1, ic.CheckOutputVoltage(6.0, 1));
  EXPECT_EQ(0, ic.stepRejected);
}

TEST(IntegrationContext, EndStepCountsConsecutiveRejections) {
  IC ic;
  ic.referenceEdgeSeen = 1;
  ic.stepRejected = 1;
  ic.EndStep();
  EXPECT_EQ(1, ic.consecutiveRejections);
  EXPECT_EQ(0, ic.stepRejected);
  EXPECT_EQ(0, ic.referenceEdgeSeen);
  ic.stepRejected = 1;
  ic.EndStep();
  EXPECT_EQ(2, ic.consecutiveRejections);
  ic.EndStep();
  EXPECT_EQ(0, ic.consecutiveRejections);
}

TEST(IntegrationContext, SetOutputVoltageHoldsBeyondTheRailsAndLeavesOnReversedDrive) {
  IC ic;
  EXPECT_EQ(1, ic.SetOutputVoltage(5.0));  // on the rail is still linear
  EXPECT_EQ(0, ic.GetClampedVoltage());
  EXPECT_EQ(0, ic.CheckLeaveClamp(1.0));
  EXPECT_EQ(0, ic.SetOutputVoltage(7.0));
  EXPECT_EQ(IC::kAtUpperRail, ic.clampState);
  EXPECT_EQ(5.0, ic.lastOutputVoltage);
  EXPECT_EQ(5.0, ic.GetClampedVoltage());
  EXPECT_EQ(1, ic.CheckLeaveClamp(0.0));
  EXPECT_EQ(1, ic.CheckLeaveClamp(1e-3));
  EXPECT_EQ(0, ic.CheckLeaveClamp(-1e-9));
  EXPECT_EQ(IC::kLinear, ic.clampState);
  EXPECT_EQ(0, ic.SetOutputVoltage(-1.0));
  EXPECT_EQ(IC::kAtLowerRail, ic.clampState);
  EXPECT_EQ(0.0, ic.GetClampedVoltage());
  ic.lowerRail = -2;  // a rail other than 0 shows the held value
  EXPECT_EQ(0, ic.SetOutputVoltage(-3.0));
  EXPECT_EQ(-2.0, ic.GetClampedVoltage());
  EXPECT_EQ(1, ic.CheckLeaveClamp(0.0));
  EXPECT_EQ(1, ic.CheckLeaveClamp(-1.0));
  EXPECT_EQ(0, ic.CheckLeaveClamp(1e-9));
  EXPECT_EQ(IC::kLinear, ic.clampState);
}

TEST(IntegrationContext, ChargePumpStartOutsideTheRailsFailsWithError2001) {
  IC ic;
  ic.upperRail = 4;
  ic.lowerRail = 1;
  try {
    ic.Initialize(5.5);
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(2001, e.code);
    EXPECT_EQ("    5.500000 Volts is out of Phase Detector Range", e.message);
  }
  EXPECT_THROW(ic.Initialize(0.5), XRecalc);
  EXPECT_THROW(ic.Initialize(std::nan("")), XRecalc);
  ic.Initialize(4.0);  // the rails themselves are inside
  EXPECT_EQ(2.5, ic.midSupplyVoltage);
  EXPECT_EQ(4.0, ic.lastOutputVoltage);
  ic.pdType = 1;  // voltage outputs have no such range
  ic.Initialize(5.5);
  EXPECT_EQ(4.0, ic.lastOutputVoltage);
}

TEST(IntegrationContext, InitializeResetsTheRunState) {
  IC ic = MakeDetector(false, false);
  ic.stepStartTime = 3;
  ic.consecutiveRejections = 4;
  ic.stepRejected = 1;
  ic.cycleCount = 2;
  ic.railTolerance = 0.5;
  ic.clampState = IC::kAtUpperRail;
  ic.Initialize(2.0);
  EXPECT_EQ(0, ic.stepStartTime);
  EXPECT_EQ(0, ic.consecutiveRejections);
  EXPECT_EQ(0, ic.stepRejected);
  EXPECT_EQ(0, ic.cycleCount);
  EXPECT_EQ(0.001, ic.railTolerance);
  EXPECT_EQ(IC::kLinear, ic.clampState);
  EXPECT_EQ(IC::kOff, ic.pdState);
  EXPECT_NEAR(1e-6, ic.outputCurrent, 1e-18);  // the count was cleared before the state was set
  EXPECT_EQ(0, ic.digitalLockDetectOn);
}

// Digital lock detect with windows that are exact binary fractions, so pulse widths measure exactly.
struct LockDetectRig {
  static constexpr double kLockWindow = 1.0 / (1 << 26);    // ~15 ns
  static constexpr double kUnlockWindow = 1.0 / (1 << 23);  // ~119 ns

  void Start(int type, int lockCount, int startOutOfLock, std::uint32_t options) {
    ic.lockDetectType = type;
    ic.lockCount = lockCount;
    ic.lockWindow = kLockWindow;
    ic.unlockWindow = kUnlockWindow;
    ic.startOutOfLock = startOutOfLock;
    ic.options = options;
    ic.lockDetectLockedLevel = 3.3;
    ic.lockDetectUnlockedLevel = 0.2;
    ic.pdGain = 1e-3;
    ic.Initialize(2.5);
  }
  // An up pulse of the given width, then the detector off; time moves on by a gap afterwards.
  void Pulse(double width) {
    ic.SetPDState(IC::kUp);
    ic.stepStartTime += width;
    ic.SetPDState(IC::kOff);
    ic.stepStartTime += kUnlockWindow;
  }
  bool Locked() const { return ic.lockDetectState == IC::kLocked; }

  IC ic;
};

class DigitalLockDetect : public ::testing::Test, public LockDetectRig {};

TEST_F(DigitalLockDetect, StartTestDecidesTheFirstLevel) {
  Start(3, 5, 0, 0);
  EXPECT_EQ(1, ic.digitalLockDetectOn);
  EXPECT_EQ(1, ic.StartsLocked());
  EXPECT_TRUE(Locked());
  EXPECT_EQ(3.3, ic.lockDetectLevel);
  EXPECT_EQ(0, ic.lockDetectPinActive);
  Start(5, 5, 0, IC::kStartsUnlocked);
  EXPECT_EQ(0, ic.StartsLocked());
  EXPECT_EQ(IC::kUnlocked, ic.lockDetectState);
  EXPECT_EQ(0.2, ic.lockDetectLevel);
  EXPECT_EQ(1, ic.lockDetectPinActive);
  Start(3, 5, 1, 0);
  EXPECT_EQ(0, ic.StartsLocked());
  EXPECT_EQ(0.2, ic.lockDetectLevel);
}

TEST_F(DigitalLockDetect, LockedStaysThroughPulsesUpToTheUnlockWindow) {
  Start(3, 5, 0, 0);
  ic.SetPDState(IC::kUp);
  EXPECT_EQ(3.3, ic.lockDetectLevel);  // the level follows the state, not the pulse
  ic.stepStartTime += kUnlockWindow;
  ic.SetPDState(IC::kOff);
  EXPECT_TRUE(Locked());
  Pulse(kUnlockWindow + kLockWindow);
  EXPECT_EQ(IC::kUnlocked, ic.lockDetectState);
  EXPECT_EQ(0.2, ic.lockDetectLevel);
  EXPECT_EQ(1, ic.lockDetectPinActive);
}

TEST_F(DigitalLockDetect, AWideningPulseWhileLockingFallsBackToUnlocked) {
  Start(3, 5, 1, 0);
  Pulse(kLockWindow / 2);
  Pulse(kLockWindow / 2);
  EXPECT_EQ(IC::kLocking, ic.lockDetectState);
  EXPECT_EQ(0.2, ic.lockDetectLevel);
  Pulse(kLockWindow);  // exactly the window no longer counts as narrow
  EXPECT_EQ(IC::kUnlocked, ic.lockDetectState);
  Pulse(kLockWindow);
  EXPECT_EQ(IC::kUnlocked, ic.lockDetectState);
  // A reset pulse ends a timed pulse as the off state does.
  ic.SetPDState(IC::kUp);
  ic.stepStartTime += kLockWindow / 4;
  ic.SetPDState(IC::kResetPulse);
  EXPECT_EQ(IC::kLocking, ic.lockDetectState);
}

class LockCountTest : public ::testing::TestWithParam<int> {};

TEST_P(LockCountTest, LocksOnTheCountthNarrowPulse) {
  LockDetectRig f;
  const int n = GetParam();
  f.Start(3, n, 1, 0);
  for (int i = 1; i < n; ++i) {
    f.Pulse(LockDetectRig::kLockWindow / 2);
    EXPECT_FALSE(f.Locked()) << "pulse " << i;
    EXPECT_EQ(0.2, f.ic.lockDetectLevel);
  }
  f.Pulse(LockDetectRig::kLockWindow / 2);
  EXPECT_TRUE(f.Locked());
  EXPECT_EQ(3.3, f.ic.lockDetectLevel);
  EXPECT_EQ(0, f.ic.lockDetectPinActive);
}

INSTANTIATE_TEST_SUITE_P(Counts, LockCountTest, ::testing::Values(1, 2, 5));

TEST(IntegrationContext, CycleSlipReductionEngagesOnWidePulsesAndReleasesForTheRun) {
  IC ic = MakeDetector(false, false);
  ic.SetCycleSlipReduction(1, 1e-7, 2);
  EXPECT_EQ(IC::kCycleSlipReduction, ic.options & IC::kCycleSlipReduction);
  ic.Initialize(2.5);
  EXPECT_EQ(1, ic.cycleSlipActive);
  auto pulse = [&](double w) {
    ic.SetPDState(IC::kUp);
    ic.stepStartTime += w;
    ic.SetPDState(IC::kOff);
  };
  pulse(5e-8);
  EXPECT_EQ(0, ic.resistivePathOn);  // narrow pulses do nothing before it engages
  pulse(2e-7);
  EXPECT_EQ(1, ic.resistivePathOn);
  ic.SetPDState(IC::kUp);
  EXPECT_NEAR(1e-3 + 1e-6 + 5e-3, ic.outputCurrent, 1e-15);  // the path to the rail now conducts
  ic.stepStartTime += 5e-8;
  ic.SetPDState(IC::kOff);
  EXPECT_EQ(1, ic.resistivePathOn);
  pulse(5e-8);
  EXPECT_EQ(0, ic.resistivePathOn);
  EXPECT_EQ(0, ic.cycleSlipActive);
  pulse(2e-7);
  EXPECT_EQ(0, ic.resistivePathOn);  // released for the rest of the run
  ic.SetCycleSlipReduction(0, 0, 0);
  EXPECT_EQ(0u, ic.options & IC::kCycleSlipReduction);
  ic.Initialize(2.5);
  EXPECT_EQ(0, ic.cycleSlipActive);
}

}  // namespace
