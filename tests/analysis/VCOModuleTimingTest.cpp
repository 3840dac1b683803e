// Autocal timing of multiband VCOs: the module families' defaults and clamps, the autocal record,
// the band choices and the autocal rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../models/VCOTestSupport.h"
#include "analysis/TimeDomainSettings.h"
#include "analysis/TimeSimulationRun.h"
#include "analysis/VCOModuleTiming.h"

namespace {

using namespace vco_test;
namespace F = TimeDomainFlags;

class Autocal : public VCOTest {
 protected:
  // Two straight bands, and the model entries: model, packed step counts, band-select clock limit,
  // second limit, calibration voltage, autocal flag word.
  void UseModel(int model, int packed, double clockLimit, std::uint32_t options, double second = 0) {
    // Emptied first, since a test may call this more than once and the bands are appended.
    vco.record.Multiband = Vector<double>();
    for (int i = 0; i < 2; ++i) {
      // Each band takes six entries. The start is read before Resize because n grows with it; the
      // first three entries stay 0.
      const int at = vco.record.Multiband.n;
      vco.record.Multiband.Resize(at + 6, 0);
      vco.record.Multiband[at + 3] = 50e6;
      vco.record.Multiband[at + 4] = 1e9 + 1e8 * i;
      vco.record.Multiband[at + 5] = 1.5;
    }
    vco.record.tuningLaw = VCOContext::kMultiband;
    vco.record.MultibandModel.SetTable(Values({static_cast<double>(model), static_cast<double>(packed),
                                               clockLimit, second, 0, static_cast<double>(options)}));
    Multiband();
  }
  // What the user typed: kept by every default.
  static void Type(ELDouble& p, double v) { ASSERT_EQ(p.SetValueChecked(v, 0, 0), 1); }

  TimeDomainSettings s{&doc};
};

struct ModuleCase {
  double fPD;
  // An exponent, not a ratio: the clock is fPD / 2^(divider + 1), so 0, 1 and 2 give 123 / 2, 246
  // / 4 and 1100 / 8 MHz.
  int divider;   // "BSC Div"
  double clock;  // "Max Freq step", the divided reference
  double alc, timeout, sl;
};

class ModuleTimingDefaults : public Autocal, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleTimingDefaults, DividesTheReferenceBelow80MHz) {
  const ModuleCase& c = GetParam();
  const double C = 12.3e-9;
  // Must be set before the call, because the sl count is taken from it: 8.5 us x 61.5 MHz / 16 =
  // 32.67, so 33.
  s.bandSelectTime.SetValue(8.5e-6, 0);
  SetVCOModuleTiming(s, c.fPD, C);
  EXPECT_EQ(s.bscDiv.Value(), c.divider);
  EXPECT_EQ(s.dclkMode.Value(), 1);
  EXPECT_DOUBLE_EQ(s.maxFreqStep.Value(), c.clock);
  EXPECT_EQ(s.alcTimeout.Value(), c.alc);
  EXPECT_EQ(s.timeout.Value(), c.timeout);
  EXPECT_EQ(s.slTimeout.Value(), c.sl);
  // For the first case this is (160 x 33 + 144 + 62) / 61.5 MHz = 5486 / 61.5 MHz, about 89.2 us.
  EXPECT_DOUBLE_EQ(s.autocalTime.Value(), (160 * c.sl + c.timeout + c.alc) / c.clock);
}

// alc = ceil(d x 1e-6), timeout = ceil(C x 190 x d), sl = ceil(8.5 us x d / 16), worked by hand.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Clocks, ModuleTimingDefaults, ::testing::Values(
    ModuleCase{1.23e8, 0, 6.15e7, 62, 144, 33},        // 61.5, 143.7255, 32.67
    ModuleCase{1.6e8, 0, 8e7, 80, 187, 43},            // exactly 80 MHz stays undivided: 186.96, 42.5
    ModuleCase{2.46e8, 1, 6.15e7, 62, 144, 33},
    ModuleCase{1.1e9, 2, 1.375e8, 138, 322, 74}));     // f / 8 is the last step even above 80 MHz
// clang-format on

TEST_F(Autocal, ModuleTimingKeepsWhatTheUserTyped) {
  s.bandSelectTime.SetValue(8.5e-6, 0);
  Type(s.timeout, 1000);
  SetVCOModuleTiming(s, 1.23e8, 12.3e-9);
  EXPECT_EQ(s.timeout.Value(), 1000);
  // The typed count enters the total in place of the default 144: 5280 + 1000 + 62 = 6342 clocks,
  // about 103.1 us. The other two counts keep their defaults.
  EXPECT_DOUBLE_EQ(s.autocalTime.Value(), (160 * 33 + 1000 + 62) / 6.15e7);
}

TEST_F(Autocal, ModuleTimingOfModelTwelveCountsAtThePDFrequency) {
  // No capacitance goes in here: the three counts are 2 us, 1 us and 0.5 us in cycles of fPD, each
  // rounded up.
  SetVCOModuleTimingAlt(s, 1.234e8);
  EXPECT_EQ(s.alcTimeout.Value(), 247);  // 246.8
  EXPECT_EQ(s.timeout.Value(), 124);     // 123.4
  EXPECT_EQ(s.slTimeout.Value(), 62);    // 61.7
  // (16 x 62 + 247) x 8 + 124 makes 10036 cycles of 123.4 MHz, about 81.3 us.
  EXPECT_DOUBLE_EQ(s.autocalTime.Value(), ((16 * 62 + 247) * 8 + 124) / 1.234e8);
}

struct ClockCase {
  double fPD;
  int divider, mode;
  // alc alone decides: where it is 0 none of the three is checked, and the case is there for its
  // divider and mode. The order differs from ModuleCase, which has the timeout before sl.
  double alc, sl, timeout;  // 0: not checked
};

class ModuleClockDefaults : public Autocal, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ModuleClockDefaults, DividerModeAndTimeouts) {
  const ClockCase& c = GetParam();
  SetVCOModuleClockDefaults(s, c.fPD);
  // Divider 2 holds up to and including 250 MHz; the cases above that have 4.
  EXPECT_EQ(s.bscDiv.Value(), c.divider);
  // The mode is 0 for divided clocks up to 80 MHz and 1 for those from 100 to 125 MHz; 501 MHz / 4
  // = 125.25 MHz goes back to 0.
  EXPECT_EQ(s.dclkMode.Value(), c.mode);
  EXPECT_DOUBLE_EQ(s.maxFreqStep.Value(), c.fPD / c.divider);
  if (c.alc > 0) {
    EXPECT_EQ(s.alcTimeout.Value(), c.alc);
    EXPECT_EQ(s.slTimeout.Value(), c.sl);
    // The divisor is 16 in mode 0 and 32 in mode 1: 61.728 MHz x 15 us / 16 = 57.87 gives 58, and
    // 100.617 MHz x 15 us / 32 = 47.16 gives 48.
    EXPECT_EQ(s.timeout.Value(), c.timeout);
  }
}

// d = fPD / divider; alc = ceil(d x 5e-5), sl = ceil(d x 2e-4), timeout = ceil(d x 1.5e-5 / (32 or 16)).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Bands, ModuleClockDefaults, ::testing::Values(
    ClockCase{1.23456e8, 2, 0, 3087, 12346, 58},       // d 61.728 MHz: 3086.4, 12345.6, 57.87
    ClockCase{1.6e8, 2, 0, 0, 0, 0},
    ClockCase{2.01234e8, 2, 1, 5031, 20124, 48},       // d 100.617 MHz: 5030.85, 20123.4, 47.16
    ClockCase{2.5e8, 2, 1, 0, 0, 0},
    ClockCase{3.01234e8, 4, 0, 3766, 15062, 71},       // d 75.3085 MHz: 3765.4, 15061.7, 70.60
    ClockCase{3.2e8, 4, 0, 0, 0, 0},
    ClockCase{4.01234e8, 4, 1, 5016, 20062, 48},       // d 100.3085 MHz: 5015.4, 20061.7, 47.02
    ClockCase{5e8, 4, 1, 0, 0, 0},
    ClockCase{5.01e8, 4, 0, 0, 0, 0}));
// clang-format on

struct Model6Case {
  std::uint32_t family;
  double fPD;
  double sl, alc, timeout;  // -1: left as it was (1)
};

class Model6TimingDefaults : public Autocal, public ::testing::WithParamInterface<Model6Case> {};

TEST_P(Model6TimingDefaults, TimeoutsFromThePDFrequency) {
  const Model6Case& c = GetParam();
  host.pd = c.fPD;
  UseModel(6, 5, 1e9, c.family);
  // Without kAutocal the defaults are not applied. kModel6 is set by hand because
  // ApplyAutocalRows, which sets it from the model, is not called here.
  s.flags |= F::kAutocal | F::kModel6;
  EXPECT_EQ(ApplyAutocalTimingDefaults(s, vco, c.fPD, 1e-9, 1), 0);
  // The counters start at 1, so a family that sets no default must leave that 1.
  EXPECT_EQ(s.slTimeout.Value(), c.sl < 0 ? 1 : c.sl);
  // Family 0x8 at 123.456 MHz: a 2470 and m 29 give sl (2470 - 29 + 1023) div 1024 = 3, and b 6173
  // gives alc (6173 - 29 + 1023) div 1024 = 6.
  EXPECT_EQ(s.alcTimeout.Value(), c.alc < 0 ? 1 : c.alc);
  EXPECT_EQ(s.timeout.Value(), c.timeout < 0 ? 1 : c.timeout);
}

// Family 0x8: a = ceil(2e-5 fPD), b = ceil(5e-5 fPD), m = b mod 1024, counts (x - m + 1023) div 1024
// limited to 2..31, timeout m.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, Model6TimingDefaults, ::testing::Values(
    Model6Case{0x8, 1.234e6, 2, 2, 62},            // a 25, b 62: both counts 0, raised to 2
    Model6Case{0x8, 1.23456e8, 3, 6, 29},          // a 2470, b 6173, m 29
    Model6Case{0x8, 1.234567e9, 24, 31, 289},      // a 24692, b 61729, m 289: 60 cut to 31
    Model6Case{0x8, 2.345678e9, 31, 31, 548},      // a 46914, b 117284, m 548: 46 and 114 cut
    Model6Case{0x2, 1.2345e7, -1, -1, 13},         // ceil(12.345)
    Model6Case{0x10, 1.2345e7, -1, -1, -1},
    Model6Case{0x0, 1.2345e7, 12, 30, 21}));       // ceil(617.25 / 30)
// clang-format on

TEST_F(Autocal, Model6KeepsTypedTimeoutsAndUsesThemOnward) {
  host.pd = 1.2345e7;
  UseModel(6, 5, 1e9, 0);
  s.flags |= F::kAutocal | F::kModel6;
  // The default would be 30, with a timeout of 21. The timeout is derived from this count, so the
  // typed 10 lengthens it.
  Type(s.alcTimeout, 10);
  ApplyAutocalTimingDefaults(s, vco, 1.2345e7, 1e-9, 1);
  EXPECT_EQ(s.alcTimeout.Value(), 10);
  EXPECT_EQ(s.slTimeout.Value(), 12);
  EXPECT_EQ(s.timeout.Value(), 62);  // ceil(617.25 / 10)
}

TEST_F(Autocal, BandSelectDividerFollowsThePDFrequencyUnlessTyped) {
  host.pd = 5e6;
  UseModel(2, 5, 1e6, 0);  // minimum divider ceil(5 MHz / 1 MHz) = 5
  s.flags |= F::kAutocal;
  EXPECT_EQ(ApplyAutocalTimingDefaults(s, vco, 5e6, 1e-9, 1), 0);
  EXPECT_EQ(s.bscDiv.Value(), 5);
  Type(s.bscDiv, 3);
  // A typed divider is warned about, not corrected: 5 MHz / 3 is 1.67 MHz, over the 1 MHz limit.
  EXPECT_EQ(ApplyAutocalTimingDefaults(s, vco, 5e6, 1e-9, 1), AutocalWarning::kBandSelectDivider);
  EXPECT_EQ(s.bscDiv.Value(), 3);
  Type(s.bscDiv, 5);
  EXPECT_EQ(ApplyAutocalTimingDefaults(s, vco, 5e6, 1e-9, 1), 0);
  // Nothing happens without autocal.
  s.flags &= ~F::kAutocal;
  Type(s.bscDiv, 3);
  EXPECT_EQ(ApplyAutocalTimingDefaults(s, vco, 5e6, 1e-9, 1), 0);
}

TEST_F(Autocal, Model7TakesBothDividersFromTheVCO) {
  host.pd = 1e6;
  host.reference = 10e6;
  // Reference / limit 10 gives a clock divider of 16; fPD / second limit 20 gives 32 (not 16).
  UseModel(7, 5, 1e6, 0, 5e4);
  s.flags |= F::kAutocal | F::kModel7;
  ApplyAutocalTimingDefaults(s, vco, 1e6, 1e-9, 1);
  // Each ratio goes up to the next value its parameter allows: 20 to 32, as the list of bscDiv has
  // no 16, and 10 to 16 in the list of timeout. AllowedValuesByModel checks both lists.
  EXPECT_EQ(s.bscDiv.Value(), 32);
  EXPECT_EQ(s.timeout.Value(), 16);
}

TEST_F(Autocal, Family20GoesThroughTheModuleTiming) {
  host.pd = 1.23e8;
  s.bandSelectTime.SetValue(8.5e-6, 0);
  // The family bit in the model entries is enough to bring in the module timing: kFamily20 is not
  // set in s.flags here.
  UseModel(11, 5, 1e9, 0x20);
  s.flags |= F::kAutocal;
  ApplyAutocalTimingDefaults(s, vco, 1.23e8, 12.3e-9, 1);
  EXPECT_EQ(s.timeout.Value(), 144);
  UseModel(12, 5, 1e9, 0x20);
  // Model 12 takes the timing of SetVCOModuleTimingAlt, whose 124 replaces the 144 left by model
  // 11, since that was a default and not typed.
  ApplyAutocalTimingDefaults(s, vco, 1.234e8, 12.3e-9, 1);
  EXPECT_EQ(s.timeout.Value(), 124);
}

TEST_F(Autocal, FrequencyStepWarningWithoutAutocal) {
  host.pd = 1e6;
  UseModel(2, 5, 1e6, 0);
  s.flags |= F::kAutocal | F::kAutocalSwitch;
  RebuildAutocalChoices(s);
  s.maxFreqStep.SetValue(10e6, 0);
  s.startFrequency.SetValue(1000e6, 0);
  s.newFrequency.SetValue(1004e6, 0);
  struct Case {
    int type;
    const char* autocal;
    std::uint32_t flags;
    // The limit applies at the VCO: at ratio 4 the output step of 4 MHz is 16 MHz there, more than
    // the 10 MHz allowed.
    double ratio;  // VCO per output frequency
    int warned;
  };
  // clang-format off
  const Case cases[] = {
      {TimeDomainSettings::kFreqChange, "disable", F::kAutocalSwitch, 1, 0},   // 4 MHz within 10 MHz
      {TimeDomainSettings::kFreqChange, "disable", F::kAutocalSwitch, 4, 1},   // within 2.5 MHz no more
      {TimeDomainSettings::kPowerOn, "disable", F::kAutocalSwitch, 4, 1},
      {TimeDomainSettings::kModulation, "disable", F::kAutocalSwitch, 4, 0},
      {TimeDomainSettings::kFreqChange, "enable", F::kAutocalSwitch, 4, 0},
      {TimeDomainSettings::kFreqChange, "disable", 0, 4, 0},                    // no switch, no limit
  };
  // clang-format on
  for (const Case& c : cases) {
    s.type = c.type;
    ASSERT_EQ(s.autocal.SelectByText(c.autocal, 0), 1);
    // The choice list is not rebuilt here, so "disable" can still be selected in the last case
    // although the flag it belongs to is gone.
    s.flags = (s.flags & ~F::kAutocalSwitch) | c.flags;
    EXPECT_EQ(ApplyAutocalTimingDefaults(s, vco, 1e6, 1e-9, c.ratio),
              c.warned ? AutocalWarning::kFrequencyStep : 0)
        << c.type << " " << c.autocal << " " << c.flags << " " << c.ratio;
  }
}

struct RecordCase {
  const char* what;
  // packed holds the step count in its low byte and the alternate steps above it: 518 = 2 x 256 +
  // 6 gives 6 steps, 2 of them alternate when kAlternateSteps is set.
  int model, packed;
  std::uint32_t family, flags;
  double bsc, timeout, sl, alc;
  int R;
  int steps, cycles, extra, alternateSteps, alternateCycles;
};

class AutocalRecordCycles : public Autocal, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AutocalRecordCycles, CyclesPerStepByFamily) {
  const RecordCase& c = GetParam();
  UseModel(c.model, c.packed, 1e9, c.family);
  s.flags |= F::kAutocal | c.flags;
  s.bscDiv.SetValue(c.bsc, 0);
  s.timeout.SetValue(c.timeout, 0);
  s.slTimeout.SetValue(c.sl, 0);
  s.alcTimeout.SetValue(c.alc, 0);
  AutocalTiming a;
  const double fPD = 2e6;
  ComputeAutocalRecord(a, s, vco, fPD, c.R);
  EXPECT_EQ(a.steps, c.steps);
  // Model 11 with divider 1: 16 x sl 3 + alc 2 = 50 clocks of 2^(1 + 1) = 4 cycles make 200, and
  // the extra cycles are the timeout, 5 x 4 = 20. Model 12 counts single cycles, so 50 and 5.
  EXPECT_EQ(a.cyclesPerStep, c.cycles);
  EXPECT_EQ(a.extraCycles, c.extra);
  EXPECT_EQ(a.alternateSteps, c.alternateSteps);
  EXPECT_EQ(a.alternateCycles, c.alternateCycles);
  const int plain = c.steps - c.alternateSteps;
  // The alternate steps are part of the total, not added to it. In the 0x8 case with alternates, 2
  // x 16 + 4 x 46546 + 25650 = 211866 cycles take 0.1059 s at 2 MHz.
  EXPECT_DOUBLE_EQ(a.time, (c.alternateSteps * c.alternateCycles + plain * c.cycles + c.extra) / fPD);
  EXPECT_EQ(a.active, 1);
}

// Cycle factors: model 6 counts 16 reference cycles per band-select clock, the others 1.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, AutocalRecordCycles, ::testing::Values(
    RecordCase{"plain", 1, 5, 0, 0, 4, 1, 1, 1, 1, 5, 4, 0, 0, 0},
    RecordCase{"model 6, 0x2", 6, 5, 0x2, F::kModel6, 2, 50, 1, 1, 1, 5, 16 * 2 + 50 * 8, 50 * 31, 0, 0},
    RecordCase{"model 6, 0x8 alt", 6, 518, 0x8, F::kModel6 | F::kAlternateSteps, 1, 50, 25, 5, 1,
               6, 16 + (5 * 1024 + 50) * 9, 25 * 1024 + 50, 2, 16},
    RecordCase{"model 6, 0x8", 6, 518, 0x8, F::kModel6, 1, 50, 25, 5, 1, 6, 16 + 5170 * 9, 25650, 0, 0},
    RecordCase{"model 6, 0x10", 6, 5, 0x10, F::kModel6, 2, 4, 7, 3, 1, 5, (3 + 4) * 2 * 16, 2 * 7, 0, 0},
    RecordCase{"model 6, other", 6, 5, 0, F::kModel6, 1, 50, 25, 5, 1, 5, 16 + 250 * 5, 50 * 25, 0, 0},
    RecordCase{"model 6, other alt", 6, 518, 0, F::kModel6 | F::kAlternateSteps, 1, 50, 25, 5, 1,
               6, 16 + 1250, 1250, 2, 16},
    RecordCase{"model 7", 7, 7, 0, F::kModel7, 2, 4, 1, 1, 5, 7, 2 + 16, 0, 0, 0},      // 560 / 35
    RecordCase{"model 7, R 3", 7, 7, 0, F::kModel7, 2, 4, 1, 1, 3, 7, 2 + 26, 0, 0, 0}, // 560 / 21 = 26.7
    RecordCase{"model 11, b 1", 11, 5, 0x20, F::kFamily20, 1, 5, 3, 2, 1, 5, (48 + 2) * 4, 5 * 4, 0, 0},
    RecordCase{"model 11, b 2", 11, 5, 0x20, F::kFamily20, 2, 5, 3, 2, 1, 5, 50 * 8, 40, 0, 0},
    RecordCase{"model 11, b 0", 11, 5, 0x20, F::kFamily20, 0, 5, 3, 2, 1, 5, 50 * 2, 10, 0, 0},
    RecordCase{"model 12", 12, 5, 0x20, F::kFamily20, 1, 5, 3, 2, 1, 5, 50, 5, 0, 0}));
// clang-format on

TEST_F(Autocal, RecordActiveFollowsTheAutocalChoice) {
  UseModel(6, 5, 1e9, 0);
  AutocalTiming a;
  s.flags |= F::kAutocal | F::kAutocalSwitch | F::kModel6;
  // Built once with all three flags, so each text can be selected in the loop even after the flag
  // behind it is cleared.
  RebuildAutocalChoices(s);
  ASSERT_EQ(s.autocal.GetOptionTexts(), (std::vector<std::string>{"enable", "disable", "manual"}));
  const struct {
    const char* choice;
    // Flags taken away for the case. "disable" stops the autocal only while kAutocalSwitch is set,
    // and "manual" only while kModel6 is; otherwise the record stays active.
    std::uint32_t clear;
    int active;
  } cases[] = {{"enable", 0, 1},
               {"disable", 0, 0},
               {"manual", 0, 0},
               {"manual", F::kAutocalSwitch, 0},
               {"disable", F::kAutocalSwitch, 1},
               {"manual", F::kAutocalSwitch | F::kModel6, 1}};
  for (const auto& c : cases) {
    s.flags = (F::kAutocal | F::kAutocalSwitch | F::kModel6) & ~c.clear;
    ASSERT_EQ(s.autocal.SelectByText(c.choice, 0), 1);
    ComputeAutocalRecord(a, s, vco, 1e6, 1);
    EXPECT_EQ(a.active, c.active) << c.choice << " " << c.clear;
  }
  // A VCO without band search steps has no record.
  UseModel(6, 0, 1e9, 0);
  // The last case left the record active, so the zeros below show that it is reset and not just
  // left alone. The step count goes to 1, not 0.
  ComputeAutocalRecord(a, s, vco, 1e6, 1);
  EXPECT_EQ(a.active, 0);
  EXPECT_EQ(a.time, 0);
  EXPECT_EQ(a.steps, 1);
}

TEST_F(Autocal, AutocalChoicesByFamily) {
  struct Case {
    std::uint32_t flags;
    std::vector<std::string> texts;
    int editable;
  };
  const Case cases[] = {
      {F::kAutocal, {"enable"}, 0},
      {F::kAutocal | F::kAutocalSwitch, {"enable", "disable"}, 1},
      {F::kAutocal | F::kAutocalSwitch | F::kModel7, {"enable", "manual"}, 1},
      {F::kAutocal | F::kFamily20, {"enable", "manual"}, 1},
      {F::kAutocal | F::kAutocalSwitch | F::kModel6, {"enable", "disable", "manual"}, 1},
  };
  for (const Case& c : cases) {
    s.flags = c.flags;
    // kModel7 and kFamily20 bring in "manual". With kModel7 "disable" is absent even though
    // kAutocalSwitch is set, while kModel6 has both.
    RebuildAutocalChoices(s);
    EXPECT_EQ(s.autocal.GetOptionTexts(), c.texts) << c.flags;
    EXPECT_EQ(s.autocal.IsEditable(), c.editable != 0) << c.flags;
  }
  // The choice made stays where the new list has it.
  ASSERT_EQ(s.autocal.SelectByText("disable", 0), 1);
  s.flags = F::kAutocal | F::kAutocalSwitch | F::kFamily20;
  RebuildAutocalChoices(s);
  EXPECT_EQ(s.autocal.GetCurrentText(), "disable");
  // Clearing kAutocalSwitch removes "disable" from the list, so the choice falls back to the first
  // text.
  s.flags = F::kAutocal | F::kFamily20;
  RebuildAutocalChoices(s);
  EXPECT_EQ(s.autocal.GetCurrentText(), "enable");
}

}  // namespace

namespace {

class AutocalBandChoices : public Autocal {
 protected:
  // Model 9: two named bands overlapping from 1.2 to 1.3 GHz.
  void SetUp() override {
    Autocal::SetUp();
    vco.record.TuningBands = Vector<VCOContext::VCOTuningBand>(2);
    const char* names[2] = {"Low", "High"};
    for (int i = 0; i < 2; ++i) {
      VCOContext::VCOTuningBand& b = vco.record.TuningBands[i];
      b.name = names[i];
      // Low covers 1.0 to 1.3 GHz and High 1.2 to 1.5 GHz, so 1.25 GHz lies in both and 1.4 GHz in
      // High only.
      b.BandFmin = 1.0e9 + 0.2e9 * i;
      b.BandFmax = 1.3e9 + 0.2e9 * i;
      b.table = Values({0, b.BandFmin, 3, b.BandFmax});
    }
    UseModel(9, 1, 1e6, 0);
    // Without this flag RebuildBandChoices returns 0, even when it is forced and the frequency
    // lies in the overlap.
    s.flags |= F::kOverlapChoice;
  }
  std::vector<std::string> Texts() const { return s.bandSel.GetOptionTexts(); }
};

TEST_F(AutocalBandChoices, TheTwoBandsWhereTheyOverlap) {
  EXPECT_EQ(RebuildBandChoices(s, vco, 1.25e9, 0), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Low", "High"}));
  // The index is the option's id, not its place in the list: 1 and 2 are the bands, and 0 is kept
  // for "Nominal".
  EXPECT_EQ(s.bandSel.GetOptionIndex(), 1);
  EXPECT_TRUE(s.bandSel.IsEditable());
  // Outside the overlap: the single "N/A", fixed.
  EXPECT_EQ(RebuildBandChoices(s, vco, 1.4e9, 0), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"N/A"}));
  EXPECT_FALSE(s.bandSel.IsEditable());
  // A band with a nominal top offers "Nominal" first, and starts there.
  vco.record.TuningBands[0].BandFmaxNom = 1.22e9;
  vco.record.TuningBands[0].name = "";
  vco.record.TuningBands[1].name = "";
  // No force is needed: the last call was outside the overlap, so the answer changes from 0 to 1
  // and the list is built again.
  EXPECT_EQ(RebuildBandChoices(s, vco, 1.25e9, 0), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Nominal", "LF VCO", "HF VCO"}));
  EXPECT_EQ(s.bandSel.GetOptionIndex(), 0);
}

TEST_F(AutocalBandChoices, RebuiltOnlyWhenTheAnswerChangesOrForced) {
  ASSERT_EQ(RebuildBandChoices(s, vco, 1.25e9, 0), 1);
  ASSERT_EQ(s.bandSel.SelectById(2), 1);
  // The new name serves as a marker: it appears in the list only once that has been built again.
  vco.record.TuningBands[1].name = "Top";
  RebuildBandChoices(s, vco, 1.26e9, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Low", "High"}));
  EXPECT_EQ(s.bandSel.GetOptionIndex(), 2);  // the user's choice survives a move inside the overlap
  RebuildBandChoices(s, vco, 1.26e9, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Low", "Top"}));
  // Without a band choice on offer nothing is counted.
  s.flags &= ~F::kOverlapChoice;
  EXPECT_EQ(RebuildBandChoices(s, vco, 1.25e9, 1), 0);
  EXPECT_EQ(s.bandChoiceCount, 0);
}

struct RowCase {
  int model;
  std::uint32_t family;
  std::vector<std::string> names;  // BSC Div, Max Freq step, Timeout, SL Timeout, ALC Timeout, AutocalTime
  std::uint32_t flags;             // family flags set
};

class AutocalRows : public Autocal, public ::testing::WithParamInterface<RowCase> {};

TEST_P(AutocalRows, LabelsAndFamilyFlags) {
  const RowCase& c = GetParam();
  UseModel(c.model, 5, 1e6, c.family);
  s.flags |= F::kAutocal | F::kModel7 | F::kFamily20 | F::kFixedBandSelection;  // stale from another VCO
  ApplyAutocalRows(s, vco, 1e6, 0);
  // In the order of RowCase::names. The same label can sit on different parameters: VCO_BAND_DIV
  // is bscDiv for model 2 with 0x2, but timeout for model 6 with 0x10.
  const ELDouble* rows[] = {&s.bscDiv,    &s.maxFreqStep, &s.timeout,
                            &s.slTimeout, &s.alcTimeout,  &s.autocalTime};
  std::vector<std::string> names;
  for (const ELDouble* p : rows) names.push_back(p->GetName());
  // The model can outweigh the family word: model 8 with 0x2 has "B Div" and "Timeout", where
  // model 2 with 0x2 has the names that begin with VCO_.
  EXPECT_EQ(names, c.names);
  // kAutocal is outside the mask. A family flag set above that is not in c.flags must have been
  // cleared by the call.
  EXPECT_EQ(s.flags & (F::kModuleFamilies | F::kAlternateSteps | F::kFixedBandSelection), c.flags);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, AutocalRows, ::testing::Values(
    RowCase{2, 0x0, {"BSC Div", "Max Freq step", "Timeout", "SL Timeout", "ALC Timeout", "AutocalTime"}, 0},
    RowCase{2, 0x2, {"VCO_BAND_DIV", "Max Freq step", "VCO_TIMEOUT", "SL Timeout", "ALC Timeout", "AutocalTime"}, 0},
    RowCase{6, 0x10, {"DCLK_DIV", "DIV_RCLK", "VCO_BAND_DIV", "SL Timeout", "ALC Timeout", "AutocalTime"}, F::kModel6},
    RowCase{11, 0x20, {"DCLK_DIV1", "F(DIV_RCLK)", "CAL_VTUNE_T0", "CAL_COUNT_T0", "CAL_VCO_T0", "Autocal Time"},
            F::kFamily20},
    RowCase{7, 0x0, {"2^n", "Max Freq step", "2^m", "SL Timeout", "ALC Timeout", "AutocalTime"}, F::kModel7},
    RowCase{8, 0x2, {"B Div", "Max Freq step", "Timeout", "SL Timeout", "ALC Timeout", "AutocalTime"}, 0},
    RowCase{6, 0x100, {"BSC Div", "Max Freq step", "Timeout", "SL Timeout", "ALC Timeout", "AutocalTime"},
            F::kModel6 | F::kFixedBandSelection}));
// clang-format on

TEST_F(Autocal, RowsOfAVCOWithoutAutocalKeepNoFamilyFlag) {
  UseModel(6, 5, 1e6, 0);
  s.flags = F::kModel6 | F::kFixedBandSelection;
  ApplyAutocalRows(s, vco, 1e6, 1);
  EXPECT_EQ(s.flags, 0u);
}

// The values are copied, so the result outlives v; two pointers in the braces select the vector's
// range constructor. An empty result means that the parameter has no list of values.
std::vector<double> Allowed(const ELDouble& p) {
  Vector<double> v;
  p.GetAllowedValues(&v);
  return {v.data, v.data + v.n};
}

TEST_F(Autocal, AllowedValuesByModel) {
  s.flags |= F::kAutocal;
  UseModel(7, 5, 1e6, 0);
  ApplyAutocalRows(s, vco, 1e6, 1);
  EXPECT_EQ(Allowed(s.bscDiv), (std::vector<double>{1, 2, 4, 8, 32, 64, 128, 256}));
  EXPECT_EQ(Allowed(s.timeout), (std::vector<double>{1, 4, 16, 32}));
  UseModel(8, 5, 1e6, 0);
  ApplyAutocalRows(s, vco, 1e6, 1);
  EXPECT_EQ(Allowed(s.bscDiv), (std::vector<double>{8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384}));
  EXPECT_EQ(s.bscDiv.Value(), 8);
  EXPECT_TRUE(Allowed(s.timeout).empty());  // model 7's list is gone
  UseModel(1, 5, 1e6, 0);
  ApplyAutocalRows(s, vco, 1e6, 1);
  EXPECT_EQ(Allowed(s.bscDiv), (std::vector<double>{1, 2, 4, 8}));
  UseModel(12, 5, 1e6, 0x20);
  ApplyAutocalRows(s, vco, 1e6, 1);
  EXPECT_EQ(Allowed(s.bandSelectTime), (std::vector<double>{8.5e-6, 2.35e-5}));
  EXPECT_EQ(s.bandSelectTime.Value(), 8.5e-6);
  UseModel(3, 5, 1e6, 0);
  ApplyAutocalRows(s, vco, 1e6, 1);
  // Model 3 has a range in place of a list, so the list an earlier model left on bscDiv has to be
  // gone.
  EXPECT_TRUE(Allowed(s.bscDiv).empty());
  EXPECT_EQ(s.bscDiv.GetMinimum(), 1);
  EXPECT_EQ(s.bscDiv.GetMaximum(), 100000);
}

TEST_F(Autocal, Model6StartsItsCountersWhenTheChipChanged) {
  s.flags |= F::kAutocal;
  UseModel(6, 518, 1e6, 0);
  Type(s.timeout, 700);
  ApplyAutocalRows(s, vco, 1e6, 0);
  EXPECT_EQ(s.timeout.Value(), 700);  // the same chip: the user's counters stay
  // 1023 and the 31 below fit the split of family 0x8, whose timeout is a remainder of 1024 and
  // whose counts are cut at 31.
  EXPECT_EQ(s.timeout.GetMaximum(), 1023);
  EXPECT_EQ(s.flags & (F::kModel6 | F::kAlternateSteps), F::kModel6 | F::kAlternateSteps);
  // Moved off "enable" so that the reset by the changed chip can be seen.
  ASSERT_EQ(s.autocal.SelectByText("manual", 0), 1);
  // The last argument, 1 for a changed chip, overrides even the typed 700.
  ApplyAutocalRows(s, vco, 1e6, 1);
  EXPECT_EQ(s.bscDiv.Value(), 1);
  EXPECT_EQ(s.timeout.Value(), 50);
  EXPECT_EQ(s.slTimeout.Value(), 25);
  EXPECT_EQ(s.alcTimeout.Value(), 5);
  EXPECT_EQ(s.slTimeout.GetMaximum(), 31);
  EXPECT_EQ(s.autocal.GetCurrentText(), "enable");
  // The starting values are defaults again, so the next default may replace them.
  s.flags |= F::kModel6;
  host.pd = 1.2345e7;
  ApplyAutocalTimingDefaults(s, vco, 1.2345e7, 1e-9, 1);
  // 21 is ceil(617.25 / 30), so the alc count of 5 was replaced by 30 as well; had it stayed, the
  // timeout would be 124.
  EXPECT_EQ(s.timeout.Value(), 21);
}

TEST_F(Autocal, Family10TakesItsClockDefaultsWhenTheChipChanged) {
  s.flags |= F::kAutocal;
  UseModel(6, 5, 1e6, 0x10);
  ApplyAutocalRows(s, vco, 1.23456e8, 1);
  // The divider and the count below are what SetVCOModuleClockDefaults gives for 123.456 MHz in
  // the first ClockCase.
  EXPECT_EQ(s.bscDiv.Value(), 2);
  EXPECT_EQ(s.alcTimeout.Value(), 3087);
  EXPECT_EQ(s.timeout.GetMaximum(), 0) << "family 0x10 keeps its counters unlimited";
}

}  // namespace
