// Tests of the full chip's fastlock schedule and of the phase detector it describes to the integrator.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FakeChipHost.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "models/PLLSynthChip.h"

namespace {

using PC = PLLSynthChip;

// The tests set up a PLLSynthChip and check what it hands to the integrator through two contexts.
// For a fastlock run, Offer chooses the modes, the test sets its timeouts, Start computes the
// schedule and loads the pump current, and Run steps through it one phase detector cycle at a
// time. FastlockContext carries the length of the schedule, while IntegrationContext carries the
// gain, which StepFastlock changes as the run goes on. The remaining tests skip the stepping and
// read single settings: rails, polarity, lock detect, cycle slip handling and deviation limits.
class Fastlock : public ::testing::Test {
 protected:
  // The 1 MHz makes one cycle equal 1 us when timeouts are turned into counts. The normal current
  // is 1 mA and the fastlock current 4 mA, so the gain alone tells which state the chip is in.
  void SetUp() override {
    host.specs.pdFreq.SetValue(1e6, 0);
    chip.icp.SetValue(1e-3, 0);
    chip.fastlockIcp.SetValue(4e-3, 0);
  }
  // A chip offering the switched-R1 speed-up (type 1) or the differential one with binary/linear timeouts.
  void Offer(int speedupMode, int timeoutKind) {
    const bool differential = speedupMode == 4;
    // The capabilities go in before the selections, so that the mode and timeout chosen next are
    // among those the chip offers.
    chip.SetCapabilities(31, 3, 31,
                         differential ? PC::FL_DIFF_SWR1_8xBW : PC::FL_SWR1_2xBW | PC::FL_SWR1_4xBW,
                         differential ? 101 : 1);
    chip.SetSpeedupMode(speedupMode);
    chip.SetTimeoutKind(timeoutKind);
    // Mode 0 is Normal, in which fastlock runs for its schedule and then ends. FL Off is 1 and FL
    // Always is 2.
    chip.SetMode(0);
  }
  // Runs StepFastlock over the whole count; records each change of the gain and the cycles returning 1.
  void Run(std::vector<std::pair<int, double>>* changes, std::vector<int>* ends) {
    // Taken from the gain Start has loaded, so the fastlock current at the beginning is not
    // recorded as a change. Start must therefore have run before.
    double last = ic.pdGain;
    // Cycles count from 1 up to and including the schedule's length, so an end that falls in the
    // last cycle would still be seen.
    for (int n = 1; n <= context.cycleCount; ++n) {
      if (chip.StepFastlock(ic)) ends->push_back(n);
      // Compared after the step, so a change of current and a return of 1 in the same cycle are
      // recorded under the same number.
      if (ic.pdGain != last) changes->push_back({n, ic.pdGain});
      last = ic.pdGain;
    }
  }
  void Start() {
    // This has to come first: it decides whether the chip is in fastlock, and
    // SetupIntegrationContext loads the gain to match that state.
    chip.SetupFastlock(context, 0);
    chip.SetupIntegrationContext(ic);
  }

  CYAWorkbookDoc doc;
  FakeChipHost host{&doc};
  PLLSynthChip chip{"Synth Chip", &host, &doc};
  FastlockContext context;
  IntegrationContext ic;
};

TEST_F(Fastlock, RefCounterEndsAtItsIntervalWithTheNormalCurrent) {
  Offer(1, 0);
  chip.refIntervals.SetValue(63, 0);
  Start();
  EXPECT_EQ(1, context.enabled);
  // One cycle more than the 63 intervals: the schedule reaches just past the step at which
  // fastlock ends.
  EXPECT_EQ(64, context.cycleCount);
  EXPECT_EQ(FastlockContext::kCycleCountValid, context.flagWord);
  EXPECT_EQ(1, chip.IsFastlockActive());
  EXPECT_DOUBLE_EQ(4e-3, ic.pdGain);  // the run starts on the fastlock current
  // Steps 1 to 62 must leave everything as it is; the 63rd, after the loop, ends fastlock and
  // brings back the normal current.
  for (int n = 1; n <= 62; ++n) {
    ASSERT_EQ(0, chip.StepFastlock(ic)) << n;
    ASSERT_EQ(1, chip.IsFastlockActive());
  }
  EXPECT_DOUBLE_EQ(4e-3, ic.pdGain);
  EXPECT_EQ(1, chip.StepFastlock(ic));
  EXPECT_DOUBLE_EQ(1e-3, ic.pdGain);
  EXPECT_EQ(0, chip.IsFastlockActive());
  // The end is reported once. A further step returns 0, so a caller can act on the 1 without
  // remembering that it did.
  EXPECT_EQ(0, chip.StepFastlock(ic));
}

TEST_F(Fastlock, ExternalTimerCountsPDCyclesOfTheTimeout) {
  Offer(3, 1);
  chip.timeoutPeriod.SetValue(1.0005e-3, 0);  // 1000.5 cycles at 1 MHz, rounded up
  Start();
  // The 1000.5 cycles become 1001, and one is added for the length: 1002. The switch itself comes
  // at cycle 1001.
  EXPECT_EQ(1002, context.cycleCount);
  std::vector<std::pair<int, double>> changes;
  std::vector<int> ends;
  Run(&changes, &ends);
  EXPECT_EQ((std::vector<int>{1001}), ends);
  EXPECT_EQ((std::vector<std::pair<int, double>>{{1001, 1e-3}}), changes);
}

// The steps begin at 4 x 65 = 260 and follow every 4 x 1 cycles. Five halvings bring 4 mA down to
// 2/64 of it, 0.125 mA; the sixth step, at 280, does not halve again but sets the normal 1 mA.
TEST_F(Fastlock, BinaryHalvesTheCurrentEveryStepPeriod) {
  Offer(4, 2);
  chip.swTimeout.SetValue(72, 0);
  chip.icpTimeout.SetValue(65, 0);
  chip.stepCycles.SetValue(1, 0);
  Start();
  EXPECT_EQ(289, context.cycleCount);  // max(4 x 65 + 28, 4 x 72) + 1
  std::vector<std::pair<int, double>> changes;
  std::vector<int> ends;
  Run(&changes, &ends);
  const double f = 4e-3;
  const std::vector<std::pair<int, double>> expected = {{260, f * 32 / 64}, {264, f * 16 / 64},
                                                        {268, f * 8 / 64},  {272, f * 4 / 64},
                                                        {276, f * 2 / 64},  {280, 1e-3}};
  // An ASSERT, because the loop indexes both lists by the expected size.
  ASSERT_EQ(expected.size(), changes.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].first, changes[i].first) << i;
    EXPECT_DOUBLE_EQ(expected[i].second, changes[i].second) << i;
  }
  EXPECT_EQ((std::vector<int>{288}), ends);  // the switches open at 4 x "Sw. Timeout"
}

// From cycle 260 the current drops by 1/64 every four cycles. The 62nd step, at 504, leaves 2/64,
// and the 63rd, at 508, sets the normal current. The polarity is negative here, so each gain must
// keep its sign on the way.
TEST_F(Fastlock, LinearLowersTheCurrentByOne64thEveryFourCycles) {
  Offer(4, 3);
  chip.swTimeout.SetValue(72, 0);
  chip.icpTimeout.SetValue(65, 0);
  chip.SetPolarity(-1);
  Start();
  EXPECT_EQ(517, context.cycleCount);  // max(260 + 256, 288) + 1
  EXPECT_DOUBLE_EQ(-4e-3, ic.pdGain);
  std::vector<std::pair<int, double>> changes;
  std::vector<int> ends;
  Run(&changes, &ends);
  ASSERT_EQ(63u, changes.size());
  for (int k = 1; k <= 62; ++k) {
    EXPECT_EQ(260 + 4 * (k - 1), changes[k - 1].first) << k;
    EXPECT_DOUBLE_EQ(-4e-3 * (64 - k) / 64, changes[k - 1].second) << k;
  }
  EXPECT_EQ(260 + 4 * 62, changes[62].first);
  EXPECT_DOUBLE_EQ(-1e-3, changes[62].second);
  // The switches open at 4 x 72 = 288 while the current is still stepping down until 508: the
  // return value marks the switches, not the end of the current steps.
  EXPECT_EQ((std::vector<int>{288}), ends);
}

// Kind 2 is the binary timeout and 3 the linear one. The step count matters for the binary kind
// alone.
struct CountRow {
  int timeoutKind, swTimeout, icpTimeout, stepCycles;
  int cycleCount;
};

class ScheduleLength : public Fastlock, public ::testing::WithParamInterface<CountRow> {};

// Either part can be the longer one. With 60, 65 and 2 the current steps win: 260 + 56 = 316
// against 240, so 317. With a switch timeout of 200 it is 800 against 316, so 801.
TEST_P(ScheduleLength, CoversTheLongerOfSwitchTimeoutAndCurrentSteps) {
  const CountRow& r = GetParam();
  Offer(4, r.timeoutKind);
  chip.swTimeout.SetValue(r.swTimeout, 0);
  chip.icpTimeout.SetValue(r.icpTimeout, 0);
  chip.stepCycles.SetValue(r.stepCycles, 0);
  Start();
  EXPECT_EQ(r.cycleCount, context.cycleCount);
}

// Binary: max(4c + 28k, 4s) + 1; linear: max(4c + 256, 4s) + 1.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ScheduleLength, ::testing::Values(
    CountRow{2, 72,  65, 1, 289},
    CountRow{2, 60,  65, 2, 317},
    CountRow{2, 200, 65, 2, 801},
    CountRow{3, 72,  65, 1, 517},
    CountRow{3, 100, 10, 1, 401}));
// clang-format on

TEST_F(Fastlock, ZeroStepCyclesStillStepsEveryCycle) {
  // A step period of 0 must neither stall the steps nor take them all at once: from 4 x 10 = 40
  // they come one per cycle, the sixth at 45.
  Offer(4, 2);
  chip.swTimeout.SetValue(20, 0);
  chip.icpTimeout.SetValue(10, 0);
  chip.stepCycles.SetValue(0, 0);
  Start();
  // The switch timeout decides the length: 4 x 20 = 80, plus 1.
  EXPECT_EQ(81, context.cycleCount);
  std::vector<std::pair<int, double>> changes;
  std::vector<int> ends;
  Run(&changes, &ends);
  ASSERT_EQ(6u, changes.size());
  EXPECT_EQ(40, changes[0].first);
  EXPECT_EQ(45, changes[5].first);
  EXPECT_DOUBLE_EQ(1e-3, changes[5].second);
  EXPECT_EQ((std::vector<int>{80}), ends);
}

// The start value is the second argument of SetupFastlock; other than 0, it suppresses the
// schedule even where the mode would allow one.
struct DisabledRow {
  int speedupMode, mode, start;
  int activeAfterStart;  // after StartFastlock
};

class FastlockDisabled : public Fastlock, public ::testing::WithParamInterface<DisabledRow> {};

TEST_P(FastlockDisabled, NoScheduleAndNoSwitching) {
  const DisabledRow& r = GetParam();
  Offer(r.speedupMode, 0);
  chip.SetMode(r.mode);
  // Set beforehand so that the 0 checked below proves that SetupFastlock writes the field, and
  // does not merely leave it alone.
  context.enabled = 1;
  chip.SetupFastlock(context, r.start);
  EXPECT_EQ(0, context.enabled);
  EXPECT_EQ(0, chip.IsFastlockActive());
  // The return value speaks of the schedule and not of the chip's state: with FL Always it is 0 as
  // well, yet the chip is in fastlock afterwards.
  EXPECT_EQ(0, chip.StartFastlock(context));
  EXPECT_EQ(r.activeAfterStart, chip.IsFastlockActive());
  chip.SetupIntegrationContext(ic);
  // The gain is loaded after StartFastlock, so it shows the resulting state: 4 mA for FL Always
  // and 1 mA for the other rows.
  EXPECT_DOUBLE_EQ(r.activeAfterStart ? 4e-3 : 1e-3, ic.pdGain);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FastlockDisabled, ::testing::Values(
    DisabledRow{0, 0, 0, 0},   // speed-up None
    DisabledRow{1, 1, 0, 0},   // FL Off
    DisabledRow{1, 0, 1, 0},   // a start state other than 0, even in Normal
    DisabledRow{3, 2, 0, 1})); // FL Always: no schedule, the chip sits in fastlock
// clang-format on

TEST_F(Fastlock, ChargeTransferOnlyInModeNormal) {
  Offer(1, 0);
  chip.chargeTxfr.SetValue(2e-12, 0);
  chip.SetMode(1);
  chip.SetChargeTransfer(context);
  // The refused case is checked first, while the flag is still clear in the fresh context. After
  // the Normal case the flag would be set already.
  EXPECT_EQ(0u, context.flagWord & FastlockContext::kChargeTransferValid);
  chip.SetMode(0);
  chip.SetChargeTransfer(context);
  EXPECT_EQ(FastlockContext::kChargeTransferValid, context.flagWord & FastlockContext::kChargeTransferValid);
  EXPECT_EQ(2e-12, context.chargeTransfer);
}

// The bits are what the chip offers, the design type says which kind of speed-up is wanted, and
// the mode is the one selected.
struct FactorRow {
  std::uint32_t speedupTypes;
  int designType, speedupMode;
  double factor;
};

class FastlockFactor : public Fastlock, public ::testing::WithParamInterface<FactorRow> {};

// The first two rows differ in the mode alone and give the same 4, so the factor rests on the
// bits. With 2x and 4x both offered the larger counts; design type 101 takes the differential 8x
// although 4x is offered too; FL_PHI gives 1, no speed-up.
TEST_P(FastlockFactor, ComesFromTheChipsSpeedupTypes) {
  const FactorRow& r = GetParam();
  chip.SetCapabilities(31, 3, 31, r.speedupTypes, r.designType);
  chip.SetSpeedupMode(r.speedupMode);
  EXPECT_EQ(r.factor, chip.GetFastlockFactor());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FastlockFactor, ::testing::Values(
    FactorRow{PC::FL_SWR1_2xBW | PC::FL_SWR1_4xBW, 1, 1, 4},
    FactorRow{PC::FL_SWR1_2xBW | PC::FL_SWR1_4xBW, 1, 3, 4},
    FactorRow{PC::FL_SWR1_2xBW, 1, 1, 2},
    FactorRow{PC::FL_SWR1R2_MAX_ICP, 2, 5, 4},
    FactorRow{PC::FL_DIFF_SWR1_8xBW | PC::FL_SWR1_4xBW, 101, 4, 8},
    FactorRow{PC::FL_PHI, 1, 0, 1},
    FactorRow{0, 0, 0, 1}));
// clang-format on

TEST_F(Fastlock, SwitchResistances) {
  chip.sw12Res.SetValue(120, 0);
  chip.sw3Res.SetValue(330, 0);
  EXPECT_EQ(120, chip.GetSwitchResistance(1));
  EXPECT_EQ(330, chip.GetSwitchResistance(3));
  // Number 2 has no resistance reported under its own number, so the answer is 0.
  EXPECT_EQ(0, chip.GetSwitchResistance(2));
}

struct DeviationRow {
  int code;
  double resolution;
  int maxWord;
};

class Deviation : public Fastlock, public ::testing::WithParamInterface<DeviationRow> {};

// Code 300 has the finer step and a largest word of 2^23, half of its 2^24 divisor, whereas code
// 26 goes up to 2^16 - 1. Code 301, right next to 300, must fall back to the general rule, so the
// codes are matched exactly.
TEST_P(Deviation, ResolutionAndLargestWordByChipCode) {
  // Unlike the PD frequency, the channel spacing is not set by the fixture; without it the rows
  // that fall back to it would have nothing to compare.
  host.specs.channelSpacing.SetValue(25e3, 0);
  chip.chipType.code = GetParam().code;
  EXPECT_DOUBLE_EQ(GetParam().resolution, chip.GetDeviationResolution());
  EXPECT_EQ(GetParam().maxWord, chip.GetMaxDeviationWord());
}

// 1 MHz PD frequency: 1e6 / 2^16 and 1e6 / 2^24; other chips quantise to the channel spacing.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Deviation, ::testing::Values(
    DeviationRow{26,  15.2587890625,         65535},
    DeviationRow{300, 0.059604644775390625,  8388608},
    DeviationRow{301, 25e3,                  65535},
    DeviationRow{0,   25e3,                  65535}));
// clang-format on

struct RailRow {
  // With the lower limit unused the pump has no real rails: they go to plus and minus 1e6 with the
  // middle at 0, and the compliance option no longer counts.
  bool vminUnused;
  const char* chiLo;  // nullptr: the chip has no CPCHI/LO option
  double upper, lower, mid;
};

class ChargePumpRails : public Fastlock, public ::testing::WithParamInterface<RailRow> {};

// CPCHI takes 0.9 V off the upper rail and CPCLO adds 0.9 V to the lower one. The middle is the
// mean of the resulting rails, so CPCHI alone gives (4.1 + 0) / 2 = 2.05.
TEST_P(ChargePumpRails, FollowVminVmaxAndTheComplianceOption) {
  const RailRow& r = GetParam();
  chip.vmin.SetValue(0, 0);
  chip.vmax.SetValue(5, 0);
  if (r.chiLo) {
    // The capability bit is added to the chip's types, so that the option chosen in the next line
    // belongs to something the chip has.
    chip.pdTypes |= PC::PD_HAS_CPCHILO;
    chip.cpChiLo.SetSelectionText(r.chiLo, 0);
  }
  if (r.vminUnused) chip.vmin.SetUnused(1, 0, 0);
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(1, ic.outputIsCurrent);
  EXPECT_DOUBLE_EQ(r.upper, ic.upperRail);
  EXPECT_DOUBLE_EQ(r.lower, ic.lowerRail);
  EXPECT_DOUBLE_EQ(r.mid, ic.midSupplyVoltage);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ChargePumpRails, ::testing::Values(
    RailRow{false, nullptr, 5,   0,    2.5},
    RailRow{true,  nullptr, 1e6, -1e6, 0},
    RailRow{false, "Off",   5,   0,    2.5},
    RailRow{false, "CPCHI", 4.1, 0,    2.05},
    RailRow{false, "CPCLO", 5,   0.9,  2.95},
    RailRow{false, "Both",  4.1, 0.9,  2.5},
    RailRow{true,  "Both",  1e6, -1e6, 0}));
// clang-format on

TEST_F(Fastlock, HiKPathConductsOneOverRTowardsTheRailWithThePolarity) {
  // This is the rail the resistive path leads to; over 2 kOhm it gives the 2.5 mA expected in the
  // down state.
  chip.vmax.SetValue(5, 0);
  chip.leakage.SetValue(1e-9, 0);
  chip.chipFlags |= PC::kHiKAvailable;
  chip.hiKMode.SetSelectionText("ON", 0);
  chip.hiKResistor.value = 2000;
  chip.SetPolarity(-1);
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(1, ic.resistivePathOn);
  EXPECT_DOUBLE_EQ(1.0 / 2000, ic.resistivePathConductance);
  EXPECT_EQ(1, ic.negativePolarity);
  EXPECT_DOUBLE_EQ(-1e-3, ic.pdGain);
  EXPECT_DOUBLE_EQ(1e-9, ic.leakageCurrent);
  // Negative polarity: the down pulse drives the node up, so the path to the rail adds 5 V / 2 kOhm.
  ic.SetPDState(IntegrationContext::kDown);
  EXPECT_NEAR(1e-9 + 1e-3 + 2.5e-3, ic.outputCurrent, 1e-15);
  ic.SetPDState(IntegrationContext::kUp);
  // In the up state the path adds nothing: what remains is the leakage less the 1 mA of the pump.
  EXPECT_NEAR(1e-9 - 1e-3, ic.outputCurrent, 1e-15);
  // The run can fix the loop sign over the chip's own.
  ic.polarityOverride = 1;
  // An override of 1 forces a positive loop although the chip is set to negative. Further down, 2
  // forces a negative one on a chip set to positive.
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(0, ic.negativePolarity);
  EXPECT_DOUBLE_EQ(1e-3, ic.pdGain);
  chip.SetPolarity(1);
  ic.polarityOverride = 2;
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(1, ic.negativePolarity);
  EXPECT_DOUBLE_EQ(-1e-3, ic.pdGain);
  chip.hiKMode.SetSelectionText("OFF", 0);
  // The same context is used again, so switching HiK off must clear the flag and the conductance
  // left there by the earlier setups.
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(0, ic.resistivePathOn);
  EXPECT_EQ(0, ic.resistivePathConductance);
}

TEST_F(Fastlock, MidSupplyPresetStartsTheOutputAtVpreset) {
  chip.pdTypes |= PC::PD_HAS_VCPMID;
  chip.vmin.SetValue(0, 0);
  chip.vmax.SetValue(3.3, 0);
  chip.vpreset.SetValue(1.2, 0);
  chip.SetupIntegrationContext(ic);
  // Having the capability is not enough: the bias start stays off until the option itself is
  // selected below.
  EXPECT_EQ(0, ic.biasStart);
  chip.cpMid.SelectIndex(1, 0);
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(1, ic.biasStart);
  EXPECT_DOUBLE_EQ(1.2, ic.biasVoltage);
  chip.vpreset.SetUnused(1, 0, 0);
  chip.SetupIntegrationContext(ic);
  // Without a preset voltage the output starts in the middle of the limits: (0 + 3.3) / 2 = 1.65.
  EXPECT_DOUBLE_EQ(1.65, ic.biasVoltage);
}

// For type 1 both outputs swing between the two limits. For type 3 the first output's high level
// is the supply, the other levels are 0, and the gain is the sink current with the sign of the
// polarity.
TEST_F(Fastlock, VoltageAndCurrentOutputDetectorsSetTheirLevels) {
  chip.SetPDType(1);
  chip.vmin.SetValue(0.5, 0);
  chip.vmax.SetValue(4.5, 0);
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(1, ic.pdType);
  EXPECT_EQ(0, ic.outputIsCurrent);
  EXPECT_EQ(4.5, ic.outputOneHigh);
  EXPECT_EQ(4.5, ic.outputTwoHigh);
  EXPECT_EQ(0.5, ic.outputOneLow);
  EXPECT_EQ(0.5, ic.outputTwoLow);
  chip.SetPDType(3);
  chip.vp.SetValue(3.3, 0);
  chip.iSink.SetValue(5e-3, 0);
  chip.SetPolarity(-1);
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(3, ic.pdType);
  EXPECT_EQ(1, ic.outputIsCurrent);
  EXPECT_EQ(3.3, ic.outputOneHigh);
  // The context still held 4.5 and 0.5 from the voltage detector, so the zeros show that each
  // level is written anew for the new type.
  EXPECT_EQ(0, ic.outputTwoHigh);
  EXPECT_EQ(0, ic.outputOneLow);
  EXPECT_EQ(0, ic.outputTwoLow);
  EXPECT_DOUBLE_EQ(-5e-3, ic.pdGain);
}

TEST_F(Fastlock, CycleSlipSettingsReachTheContext) {
  // A count and a flag are left in the context on purpose: the setup must reset both before a new
  // run, even though the chip does give a cycle limit.
  ic.cycleCount = 3;
  ic.options = IntegrationContext::kCycleSlipReduction;
  chip.csrValue = 8;
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(8, ic.cycleLimit);
  EXPECT_EQ(0, ic.cycleCount);
  EXPECT_EQ(0u, ic.options & IntegrationContext::kCycleSlipReduction);
  // Cycle-slip prevention: the pass time, or the chosen threshold, with the HiK resistor's path.
  chip.pdTypes |= PC::PD_CSR_ORLANE;
  chip.hiKResistor.value = 500;
  chip.tPass.SetValue(4e-9, 0);
  chip.cspThreshold = 7e-9;
  // State 2 takes the pass time as threshold and state 3 the separately chosen one. The two values
  // differ, so a mix-up would show.
  chip.csrState = 2;
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(IntegrationContext::kCycleSlipReduction, ic.options & IntegrationContext::kCycleSlipReduction);
  EXPECT_EQ(4e-9, ic.cycleSlipThreshold);
  EXPECT_EQ(1, ic.cycleSlipReleaseCount);
  EXPECT_DOUBLE_EQ(1.0 / 500, ic.resistivePathConductance);
  EXPECT_EQ(0, ic.resistivePathOn);  // switched in only by a wide pulse
  chip.csrState = 3;
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(7e-9, ic.cycleSlipThreshold);
}

TEST_F(Fastlock, LockDetectSettingsReachTheContext) {
  chip.vhigh.SetValue(3.0, 0);
  chip.vlow.SetValue(0.4, 0);
  chip.tPass.SetValue(10e-9, 0);
  chip.tFail.SetValue(30e-9, 0);
  // A fraction in the count is cut off, not rounded: 5.7 becomes 5.
  chip.nPass.SetValue(5.7, 0);
  chip.lockDetectKind = 3;
  chip.ldTypes = PC::LD_DIGITAL | PC::LD_LOW_START_TRANSIENT;
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(3, ic.lockDetectType);
  EXPECT_EQ(3.0, ic.lockDetectLockedLevel);
  EXPECT_EQ(0.4, ic.lockDetectUnlockedLevel);
  EXPECT_EQ(10e-9, ic.lockWindow);
  EXPECT_EQ(30e-9, ic.unlockWindow);
  EXPECT_EQ(5, ic.lockCount);
  EXPECT_EQ(IntegrationContext::kStartsUnlocked, ic.options & IntegrationContext::kStartsUnlocked);
  // The P-type open drain swaps the levels; without a fail time the pass time serves both windows.
  chip.lockDetectKind = 4;
  // The types are replaced rather than added to, so the low-start bit is gone and its flag in the
  // reused context has to be cleared.
  chip.ldTypes = PC::LD_OD_PTYPE | PC::LD_NO_TFAIL;
  chip.SetupIntegrationContext(ic);
  EXPECT_EQ(0.4, ic.lockDetectLockedLevel);
  EXPECT_EQ(3.0, ic.lockDetectUnlockedLevel);
  // The fail time still holds 30 ns, but with LD_NO_TFAIL it is passed over and the pass time of
  // 10 ns is used.
  EXPECT_EQ(10e-9, ic.unlockWindow);
  EXPECT_EQ(0u, ic.options & IntegrationContext::kStartsUnlocked);
}

}  // namespace
