// Tests of the transient settings: the check table, deviation snapping, default times, the stored record
// with its old versions, and the chip-programming keys.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "analysis/RampProgram.h"
#include "analysis/TimeDomainSettings.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "foundation/SimpleIniFile.h"
#include "platform/core/Archive.h"

namespace {

class TransientSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
    s.pdFrequency = 1e6;
  }
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  TimeDomainSettings s{&doc};
};

// clang-format off
struct CheckCase { int id; double value; int mask; int result; const char* text; };
const CheckCase kChecks[] = {
    {0, -1, 0, 0, "FOld must be >= 0"},
    {0, -1, 1, 1, "FOld must be >= 0"},            // reported, but another parameter's edit goes through
    {1, 0, 1, 0, "FNew must be > 0"},
    {3, 0.99e-6, 3, 0, "Stop Time must be at least one phase detector cycle"},
    {2, 0, 2, 0, "Max Time Step must be > 0"},
    // More than 1e8 steps of "Max Time Step" to "Stop Time" (0.01 s unless set): refused against the edited one.
    {2, 1e-12, 2, 0, "Max Time Step 1e-12 s is too small for Stop Time 0.01 s: more than 1e8 steps"},
    {2, 1e-300, 2, 0, "Max Time Step 1e-300 s is too small for Stop Time 0.01 s: more than 1e8 steps"},
    {2, 1e-12, 0, 1, "Max Time Step 1e-12 s is too small for Stop Time 0.01 s: more than 1e8 steps"},
    {3, 1e9, 3, 0, "Max Time Step 1 s is too small for Stop Time 1e+09 s: more than 1e8 steps"},
    {2, 1e-10, 2, 1, nullptr},                      // exactly 1e8 steps
    {7, 0, 7, 0, "Deviation must be >= 0"},         // the text says >= 0; the check refuses 0
    {8, 0, 8, 0, "DataRate must be > 0"},
    {14, 4096, 14, 0, "CLK1 must be > 0 and < 4095"},
    {15, 0, 15, 0, "CLK2 must be > 0 and < 4095"},
    {16, 1048576, 16, 0, "Nsteps must be > 0 and < 1048575"},
    {17, 32768, 17, 0, "DEV must be >= -32767 and <= 32767"},
    {18, 10, 18, 0, "DEV_OFFSET must be >= 0 and <= 9"},
    {19, 0, 19, 0, "Down Ramp: CLK2 must be > 0 and < 4095"},
    {20, 0, 20, 0, "Down Ramp: Nsteps must be > 0 and < 1048575"},
    {21, -32768, 21, 0, "Down Ramp: DEV must be >= -32767 and <= 32767"},
    {22, -1, 22, 0, "Down Ramp: DEV_OFFSET must be >= 0 and <= 9"},
    {33, 4096, 33, 0, "Ramp Delay: Delay Start Word must be >= 0 and <= 4095"},
    {37, 40000, 37, 0, "Ramp FSK DEV must be >= -32767 and <= 32767"},
    {38, 10, 38, 0, "Ramp DEV_OFFSET must be >= 0 and <= 9"},
    {21, -32768, 0, 1, nullptr},                    // checked only while its own edit is validated
};
// clang-format on

class TransientChecks : public TransientSettings, public ::testing::WithParamInterface<CheckCase> {};

ELDouble* Param(TimeDomainSettings& s, int id) {
  ELDouble* all[] = {&s.startFrequency, &s.newFrequency, &s.maxTimeStep, &s.stopTime, &s.deviationPP,
                     &s.dataRate,       &s.clk1,         &s.clk2,        &s.nSteps,   &s.dev,
                     &s.devOffset,      &s.clk2B,        &s.nStepsB,     &s.devB,     &s.devOffsetB,
                     &s.delayStartWord, &s.fskDev,       &s.fskDevOffset};
  for (ELDouble* p : all)
    if (p->GetId() == id) return p;
  return nullptr;
}

TEST_P(TransientChecks, ReportEachFailureWithItsTextAndRefuseOnlyTheEditedParameter) {
  const CheckCase& c = GetParam();
  ELDouble* p = Param(s, c.id);
  ASSERT_NE(nullptr, p);
  p->SetValue(c.value, 0);
  log.Clear();
  EXPECT_EQ(c.result, s.ValidateInputs(c.mask));
  if (c.text)
    EXPECT_NE(std::string::npos, log.Text().find(c.text)) << log.Text();
  else
    EXPECT_EQ("", log.Text());
}

INSTANTIATE_TEST_SUITE_P(TransientSettings, TransientChecks, ::testing::ValuesIn(kChecks));

// A damaged file can hand any parameter a NaN; every check must refuse it, since the words are cast
// to int and the times size the run.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// clang-format off
const CheckCase kNaNChecks[] = {
    {0, kNaN, 0, 0, "FOld must be >= 0"},
    {1, kNaN, 1, 0, "FNew must be > 0"},
    {3, kNaN, 3, 0, "Stop Time must be at least one phase detector cycle"},
    {2, kNaN, 2, 0, "Max Time Step must be > 0"},
    {7, kNaN, 7, 0, "Deviation must be >= 0"},
    {8, kNaN, 8, 0, "DataRate must be > 0"},
    {14, kNaN, 14, 0, "CLK1 must be > 0 and < 4095"},
    {15, kNaN, 15, 0, "CLK2 must be > 0 and < 4095"},
    {16, kNaN, 16, 0, "Nsteps must be > 0 and < 1048575"},
    {17, kNaN, 17, 0, "DEV must be >= -32767 and <= 32767"},
    {18, kNaN, 18, 0, "DEV_OFFSET must be >= 0 and <= 9"},
    {20, kNaN, 20, 0, "Down Ramp: Nsteps must be > 0 and < 1048575"},
    {33, kNaN, 33, 0, "Ramp Delay: Delay Start Word must be >= 0 and <= 4095"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(StoredNaN, TransientChecks, ::testing::ValuesIn(kNaNChecks));

TEST_F(TransientSettings, BothClocksAtOneIsReportedAgainstCLK2) {
  s.clk1.SetValue(1, 0);
  s.clk2.SetValue(1, 0);
  EXPECT_EQ(0, s.ValidateInputs(15));
  EXPECT_NE(std::string::npos, log.Text().find("at least one of CLK1 and CLK2 must be > 1"));
  EXPECT_EQ(1, s.ValidateInputs(14));
}

TEST_F(TransientSettings, TwentyFourBitFamilyChecksMODSTEP) {
  s.rampFamilyFlags = 0x400000;
  s.dev.SetValue(8388608, 0);
  EXPECT_EQ(1, s.ValidateInputs(17));
  s.dev.SetValue(8388609, 0);
  EXPECT_EQ(0, s.ValidateInputs(17));
  EXPECT_NE(std::string::npos, log.Text().find("MODSTEP must be >= -8388608 and <= 8388608"));
}

TEST_F(TransientSettings, NothingIsCheckedWhileTheTimeDomainIsDisabled) {
  s.flags = 0;
  s.newFrequency.SetValue(-5, 0);
  EXPECT_EQ(1, s.ValidateInputs(1));
  EXPECT_EQ("", log.Text());
}

TEST(SettingsDeviation, SnapsToEvenMultiplesOfTheResolutionWithinTheMaximumWord) {
  EXPECT_DOUBLE_EQ(100.0, TimeDomainSettings::SnapDeviation(104, 10, 1000));  // 5.2 words of 20 Hz -> 5
  EXPECT_DOUBLE_EQ(120.0, TimeDomainSettings::SnapDeviation(111, 10, 1000));  // 5.55 -> 6
  EXPECT_DOUBLE_EQ(200.0, TimeDomainSettings::SnapDeviation(5000, 10, 10));   // at most 10 words
  EXPECT_DOUBLE_EQ(123.0, TimeDomainSettings::SnapDeviation(123, 0, 0));      // no resolution: kept
}

TEST(SettingsDefaults, StepStopTimeFromBandwidthAndPhaseMargin) {
  // 1 MHz step at 1 GHz, 10 kHz bandwidth at 1 MHz fPD: slew 1e6 x 1e6 x 0.152 / (1e8 x 1e9) = 1.52 us.
  EXPECT_NEAR(6.5e-4 + 1.52e-6, TimeDomainSettings::DefaultStepStopTime(1e4, 50, 1e6, 1e9, 0.999e9, 0),
              1e-12);
  // 70 degrees: k = (tan 70 x 4.4 + 0.6) x 1.2 = 15.22668; plus an autocal time of 1 ms.
  EXPECT_NEAR(15.226681e-4 + 1.52e-6 + 1e-3,
              TimeDomainSettings::DefaultStepStopTime(1e4, 70, 1e6, 1e9, 0.999e9, 1e-3), 1e-9);
  // A slew over 1e5 cycles is cut to 1e5 / fPD; k is at most 200.
  EXPECT_NEAR(0.1 + 200 / 100.0, TimeDomainSettings::DefaultStepStopTime(100, 89.9, 1e6, 2e9, 1e9, 0), 1e-9);
}

TEST_F(TransientSettings, ResetTimesAreFiftyAndOneTwentiethPDCycles) {
  s.ResetTimes(2e6);
  EXPECT_DOUBLE_EQ(25e-6, s.stopTime.Value());
  EXPECT_DOUBLE_EQ(25e-9, s.maxTimeStep.Value());
  s.ResetTimes(0);  // 10 kHz stands in
  EXPECT_DOUBLE_EQ(5e-3, s.stopTime.Value());
  EXPECT_DOUBLE_EQ(5e-6, s.maxTimeStep.Value());
}

TEST_F(TransientSettings, VersionOneRecordLoadsAsFreqChangeWithTheTimeDomainEnabled) {
  platform::Archive out = platform::Archive::ForStoring("v1");
  out.WriteInt16(1);
  // The four parameters of the first version, each in its own stored form.
  const double values[] = {2e8, 2.5e8, 1e-7, 2e-3};
  for (double v : values) {
    ELDouble p;
    p.Init("x", nullptr, 0, "", v, 0x30, 0);
    p.Serialize(out);
  }
  s.type = TimeDomainSettings::kPowerOn;
  s.flags = 0;
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "v1");
  s.Serialize(in);
  EXPECT_EQ(TimeDomainSettings::kFreqChange, s.type);
  EXPECT_EQ(TimeDomainSettings::kEnabled, s.flags);
  EXPECT_EQ(0, s.modulationAvailable);
  EXPECT_DOUBLE_EQ(2e8, s.startFrequency.Value());
  EXPECT_DOUBLE_EQ(2.5e8, s.newFrequency.Value());
  EXPECT_DOUBLE_EQ(1e-7, s.maxTimeStep.Value());
  EXPECT_DOUBLE_EQ(2e-3, s.stopTime.Value());
  EXPECT_DOUBLE_EQ(4, s.devOffset.Value());
  EXPECT_NE(0u, s.stopTime.GetStateFlags() & 0x800);
}

TEST_F(TransientSettings, CurrentRecordStartsWithItsVersionAndHeaderWords) {
  // Modulation, stored and chosen alike (the choice is the type a record reads back as).
  const CStringWithID types[] = {{0, "Power On"}, {1, "Freq Change"}, {2, "Modulation"}};
  s.typeChoice.SetChoices(types, 3, 2);
  s.type = 2;
  s.NameNewFrequency();
  s.modulationAvailable = 1;
  s.rampFamilyFlags = 0x2008;
  s.flags = 0x10000041;
  s.bandChoiceCount = 3;
  platform::Archive out = platform::Archive::ForStoring("v15");
  s.Serialize(out);
  const std::vector<std::uint8_t> head(out.Bytes().begin(), out.Bytes().begin() + 22);
  // clang-format off
  const std::vector<std::uint8_t> expected = {15, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0x08, 0x20, 0, 0,
                                              0x41, 0, 0, 0x10, 3, 0, 0, 0};
  // clang-format on
  EXPECT_EQ(expected, head);
  TimeDomainSettings back(&doc);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "v15");
  back.Serialize(in);
  EXPECT_EQ(2, back.type);
  EXPECT_EQ(0x10000041u, back.flags);
  platform::Archive again = platform::Archive::ForStoring("v15");
  back.Serialize(again);
  EXPECT_EQ(out.Bytes(), again.Bytes());
}

TEST_F(TransientSettings, NewerRecordIsRefusedAndChangesNothing) {
  platform::Archive out = platform::Archive::ForStoring("v16");
  out.WriteInt16(16);
  s.stopTime.SetValue(3e-3, 0);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "v16");
  EXPECT_ANY_THROW(s.Serialize(in));
  EXPECT_DOUBLE_EQ(3e-3, s.stopTime.Value());
}

// A damaged record whose "Type" choice carries an option id that is no type (the stored type is
// sound) is refused on reading, naming the id, as the stored type itself is.
TEST_F(TransientSettings, ATypeChoiceWhoseIdNamesNoTypeIsRefused) {
  const CStringWithID damaged[] = {{0, "Power On"}, {9, "Freq Change"}};
  s.typeChoice.SetChoices(damaged, 2, 9);
  platform::Archive out = platform::Archive::ForStoring("damaged");
  s.Serialize(out);
  TimeDomainSettings back(&doc);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "damaged");
  try {
    back.Serialize(in);
    FAIL() << "a type choice of id 9 was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string::npos, e.Message().find("unknown type 9")) << e.Message();
  }
}

std::string Section(TimeDomainSettings& s) {
  SimpleIniFile ini;
  s.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  return text;
}

TEST_F(TransientSettings, ProgrammingKeysOfEachType) {
  s.type = TimeDomainSettings::kFreqChange;
  s.startFrequency.SetValue(1e8, 0);
  s.newFrequency.SetValue(1.25e8, 0);
  EXPECT_EQ("\n[TransientSettings]\nType=FreqChange\nStartFreq=100000000.000000\nEndFreq=125000000.000000\n",
            Section(s));
  s.type = TimeDomainSettings::kPowerOn;
  EXPECT_EQ("\n[TransientSettings]\nType=Powerup\nFrequency=125000000.000000\n", Section(s));
}

TEST_F(TransientSettings, ProgrammingKeysOfATriangleWithDelay) {
  s.type = TimeDomainSettings::kModulation;
  const CStringWithID kinds[] = {{kFSK, "FSK"}, {kTriangle, "Triangle"}};
  s.modulation.SetChoices(kinds, 2, kTriangle);
  s.rampDelay.SelectById(1);
  s.clockSource.SelectById(1);
  s.triangleDelay.SelectById(1);
  EXPECT_EQ(
      "\n[TransientSettings]\nType=Modulation\nFrequency=5.000000\nModulation=Triangle\nCLK1=5\nCLK2=8\nDEV="
      "1024\n"
      "DEV_OFFSET=8\nNsteps=128\nDEL_START_ENABLE=1\nDEL_CLK_SEL=1\nDELAY_START_WORD=100\nTRI_DEL=1\nFSK_"
      "RAMP=0\n",
      Section(s));
}

}  // namespace
