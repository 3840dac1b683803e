// The "TimeDomain" object on a System built from the tutorial's design with its two-capacitor passive
// filter: result placeholders, the step through the whole loop with its lock times in the report, the
// defaults, the choice lists, the design-record transfer and the stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/PLLTimeSimulation.h"
#include "analysis/TransientReportSink.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "foundation/SimpleIniFile.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "models/VCO.h"
#include "platform/core/Archive.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/analysis/RecordingTransientReport.h"
#include "tests/analysis/TutorialTimeDomain.h"
#include "tests/models/VCOTestSupport.h"

namespace {

// Stops the run at the first progress look after it started.
class CancelAtOnce : public TimeSimulationProgress {
 public:
  std::int64_t ElapsedMs() override { return now += 2000; }
  void Open(const char*, const char*) override { opened = true; }
  bool Update(int) override { return true; }
  void Close() override {}
  std::int64_t now = 0;
  bool opened = false;
};

class TimeDomainSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    world.system.chipLibraryLookup = [](const std::string&) { return std::string("Veltronic"); };
    world.system.ApplyContext(&design);
    world.system.ConnectDataSources();
    world.system.SetReportSink(&report);
    td = dynamic_cast<PLLTimeSimulation*>(world.system.FindChild("TimeDomain"));
    ASSERT_NE(nullptr, td);
    ASSERT_NE(nullptr, world.system.GetLoopFilterManager()->GetFilter());
  }
  TimeDomainSettings& S() { return td->Settings(); }
  // Switches the design's VCO to the multiband law with the model entries given and hands the design
  // back to the time simulation, so that it sees the bands the fixture has just written.
  void UseMultibandModel(const Vector<double>& entries) {
    VCO& vco = *world.system.GetVCO();
    vco.record.tuningLaw = VCOContext::kMultiband;
    vco.record.MultibandModel.SetTable(entries);
    vco.tuningLaw = VCO::kMultiband;
    vco.LoadTuningData(vco.record);
    vco.LoadMultibandModel(vco.record);
    vco.RebuildTuningLawOptions();
    vco.SetTuningLaw(VCO::kMultiband);
    td->ApplyContext(design);
  }

  SystemWorld world{WithTimeSimulation()};  // registers the filter types the design names
  PLLContext design = TutorialDesign("CPP_2C");
  RecordingTransientReport report;
  PLLTimeSimulation* td = nullptr;
};

TEST_F(TimeDomainSystem, ResultsAreTheRampTextAndSixPlaceholdersBuiltOnDemand) {
  std::vector<std::string> names;
  for (YASymbol* c = td->FirstChild(); c; c = c->next) names.push_back(c->GetName());
  // Children are listed from the last added.
  const std::vector<std::string> expected = {"LockDetectOutput",    "OutputPhaseError", "NodeOutput",
                                             "PhaseDetectorOutput", "FrequencyError",   "TransientResponse",
                                             "RampAnalysis"};
  EXPECT_EQ(expected, names);
  EXPECT_EQ(8, td->GetRampAnalysisText()->lines.n);
  for (int type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    auto* r = dynamic_cast<YARealResult*>(td->CreateResult(type, 0));
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(expected[6 - type], r->GetName());
    ASSERT_NE(nullptr, r->xRange);
    EXPECT_EQ(1, r->xRange->IsVector());
    EXPECT_EQ(10, r->xRange->GetCount());
  }
  EXPECT_EQ(6u, td->GetCreatedResults().size());
  EXPECT_EQ(nullptr, td->CreateResult(0, 0));
  EXPECT_EQ(nullptr, td->CreateResult(7, 0));
}

TEST_F(TimeDomainSystem, ResetDesignTakesTheRangeAndTimesFromThePDFrequency) {
  // 100 to 130 MHz at 25 kHz: a fiftieth of the span is 600 kHz, which rounds to a 500 kHz step.
  EXPECT_EQ(100e6, S().startFrequency.Value());
  EXPECT_EQ(130e6, S().newFrequency.Value());
  EXPECT_DOUBLE_EQ(50 / 25e3, S().stopTime.Value());
  EXPECT_DOUBLE_EQ(0.05 / 25e3, S().maxTimeStep.Value());
  EXPECT_FLOAT_EQ(500e3, S().startFrequency.GetIncrement());
  PLLContext back;
  td->FillContext(back);
  EXPECT_EQ(100e6, back.timeDomainStartFrequency);
  EXPECT_EQ(130e6, back.timeDomainNewFrequency);
  EXPECT_DOUBLE_EQ(50 / 25e3, back.timeDomainStopTime);
  EXPECT_DOUBLE_EQ(0.05 / 25e3, back.timeDomainMaxTimeStep);
}

TEST_F(TimeDomainSystem, AResetDesignRoundsAFiftiethOfTheSpanToTheNearerDecadeStep) {
  // By the decade fraction of span / 50: below 0.15 one, below 0.5 two, below 0.85 five, else ten.
  struct Case {
    double maxHz, stepHz;
  };
  const Case cases[] = {
      {107e6, 100e3},  // 140 kHz: fraction 0.146
      {110e6, 200e3},  // 200 kHz: fraction 0.301
      {120e6, 500e3},  // 400 kHz: fraction 0.602, rounds up to five
      {145e6, 1e6},    // 900 kHz: fraction 0.954, rounds up to the next decade
  };
  for (const Case& c : cases) {
    PLLContext wider = design;
    wider.maxOutputFrequency = c.maxHz;
    td->ApplyContext(wider);
    EXPECT_DOUBLE_EQ(c.stepHz, S().startFrequency.GetIncrement()) << c.maxHz;
    EXPECT_DOUBLE_EQ(c.stepHz, S().newFrequency.GetIncrement()) << c.maxHz;
  }
}

TEST_F(TimeDomainSystem, AKeptDesignTakesItsValuesSnappedToTheChannels) {
  PLLContext kept = design;
  kept.SetResetOtherParameters(0);
  kept.timeDomainStartFrequency = 100.010e6;  // 10 kHz off the 25 kHz grid: the nearest channel
  kept.timeDomainNewFrequency = 120.013e6;
  kept.timeDomainStopTime = 3e-3;
  kept.timeDomainMaxTimeStep = 1e-6;
  kept.SetModulationEnabled(1);
  kept.fskDeviation = 2000;
  kept.fskDataRate = 5000;
  td->ApplyContext(kept);
  EXPECT_EQ(100.0e6, S().startFrequency.Value());
  EXPECT_EQ(120.0e6 + 25e3 * std::round(13e3 / 25e3), S().newFrequency.Value());
  EXPECT_EQ(3e-3, S().stopTime.Value());
  EXPECT_EQ(1e-6, S().maxTimeStep.Value());
  PLLContext back;
  td->FillContext(back);
  EXPECT_EQ(1, back.IsModulationEnabled());
  EXPECT_EQ(2000, back.fskDeviation);
  EXPECT_EQ(5000, back.fskDataRate);
  EXPECT_EQ(3e-3, back.timeDomainStopTime);
}

std::vector<std::string> Texts(const ELModel& m) { return m.GetOptionTexts(); }

TEST_F(TimeDomainSystem, TypeChoicesFollowTheDesignAndAStoredTypeFallsBack) {
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"Power On", "Freq Change"}), Texts(S().typeChoice));
  S().type = TimeDomainSettings::kModulation;  // as a stored document may hold
  td->RebuildTypeChoices();
  EXPECT_EQ(TimeDomainSettings::kFreqChange, S().type);
  EXPECT_EQ("Freq Change", S().typeChoice.GetCurrentText());
  EXPECT_EQ("New Frequency", S().newFrequency.GetName());

  PLLContext modulated = design;
  modulated.SetModulationEnabled(1);
  td->ApplyContext(modulated);
  EXPECT_EQ((V{"Power On", "Freq Change", "Modulation"}), Texts(S().typeChoice));

  // A single-frequency design offers no change of frequency: the type falls back to Power On.
  world.system.GetSpecifications()->flags |= PLLSpecifications::kSingleFrequency;
  S().type = TimeDomainSettings::kFreqChange;
  td->RebuildTypeChoices();
  EXPECT_EQ((V{"Power On", "Modulation"}), Texts(S().typeChoice));
  EXPECT_EQ(TimeDomainSettings::kPowerOn, S().type);
  EXPECT_EQ("Frequency", S().newFrequency.GetName());
}

struct FamilyCase {
  std::uint32_t options;
  std::vector<std::string> kinds;
  std::vector<std::string> clock;
};

class ModulationChoices : public TimeDomainSystem, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(ModulationChoices, ComeFromTheChipsRampOptions) {
  PLLContext modulated = design;
  modulated.SetModulationEnabled(1);
  modulated.chipKind = 0;
  modulated.libraryChipData = std::make_shared<PLLChipData>();
  modulated.libraryChipData->Options = GetParam().options;
  td->ApplyContext(modulated);
  EXPECT_EQ(GetParam().kinds, Texts(S().modulation));
  EXPECT_EQ(GetParam().clock, Texts(S().clockSource));
}

INSTANTIATE_TEST_SUITE_P(
    Families, ModulationChoices,
    ::testing::Values(
        FamilyCase{
            0, {"FSK", "PSK", "Single Ramp", "Single Sawtooth", "Sawtooth", "Triangle"}, {"Fpd", "CLK1"}},
        FamilyCase{PLLChipData::KSX5394_MODULATION | PLLChipData::FAST_RAMP,
                   {"FSK", "PSK", "Single Ramp", "Single Sawtooth", "Sawtooth", "Triangle", "Fast Ramp"},
                   {"Fpd", "CLK1"}},
        FamilyCase{PLLChipData::KTZ066_MODULATION, {"FSK"}, {"Fpd"}},
        FamilyCase{PLLChipData::KTZ061_MODULATION, {"FSK", "PSK", "Sawtooth", "Triangle"}, {"Fpd"}},
        FamilyCase{PLLChipData::KTZ063_MODULATION, {"FSK", "Sawtooth", "Triangle"}, {"Fpd"}}));

// The default stop time of a step, written out here from the loop's bandwidth and margin.
double ExpectedStopTime(double B, double pm, double fPD, double fNew, double fOld) {
  const double f0 = std::min(fPD, B);
  double k = 6.5;
  if (pm > 60) k = std::clamp((std::tan(pm * M_PI / 180) * ((pm - 60) * 0.1 + 3.4) + 0.6) * 1.2, 6.5, 200.0);
  double slew = std::fabs(fNew - fOld) * fPD * 0.152 / (f0 * f0 * fNew);
  if (slew * fPD > 1e5) slew = 1e5 / fPD;
  return slew + k / f0;
}

TEST_F(TimeDomainSystem, AStepSettlesOnTheTargetAndTheReportGetsItsLockTimes) {
  // Entered by the user, so the frequency defaults leave them.
  S().startFrequency.SetValueChecked(125e6, 0, 0);
  S().newFrequency.SetValueChecked(126e6, 0, 0);
  td->Calculate(nullptr, 1);
  ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  LoopFilterManager* lf = world.system.GetLoopFilterManager();
  const double T = ExpectedStopTime(lf->GetLoopBandwidth(), lf->GetPhaseMargin(), 25e3, 126e6, 125e6);
  EXPECT_NEAR(T, S().stopTime.Value(), 1e-12 * T);
  const TimeSimulationRun& run = td->Run();
  EXPECT_NEAR(T, run.endTime, 2 / 25e3);
  // The default only asks for settling to the first tolerance; run three times as long to see it settle.
  S().stopTime.SetValueChecked(3 * T, 0, 0);
  td->Calculate(nullptr, 1);
  ASSERT_GT(run.frequency.n, 100);
  EXPECT_NEAR(3 * T, run.endTime, 2 / 25e3);
  // The charge-pump pulses ride on the frequency: the last samples stay within the 10 Hz band.
  for (int i = run.frequency.n - 20; i < run.frequency.n; ++i) EXPECT_NEAR(126e6, run.frequency[i], 10);
  EXPECT_EQ(TimeDomainSettings::kFreqChange, report.kind);
  EXPECT_EQ(125e6, report.startHz);
  EXPECT_EQ(126e6, report.finalHz);
  EXPECT_EQ(S().stopTime.Value(), report.simulatedTime);
  EXPECT_EQ(run.finalOutputVoltage, report.voltage);
  // 1 kHz is reached before 10 Hz; both well inside the run.
  EXPECT_GT(report.lock[0], 0);
  EXPECT_GT(report.lock[1], report.lock[0]);
  EXPECT_LT(report.lock[1], run.endTime - 3 / 25e3);
}

TEST_F(TimeDomainSystem, AnOverriddenStopTimeIsKept) {
  S().stopTime.SetValue(1e-3, 0);
  S().stopTime.SetValueChecked(1e-3, 0, 0);
  S().stopTime.SetValueChecked(1.5e-3, 0, 0);
  ASSERT_TRUE(S().stopTime.GetStateFlags() & ELDoubleFlags::UserOverride);
  td->Calculate(nullptr, 1);
  EXPECT_EQ(1.5e-3, S().stopTime.Value());
  EXPECT_NEAR(1.5e-3, td->Run().endTime, 1 / 25e3);
}

TEST_F(TimeDomainSystem, CancelGivesThePartialTransientAndTheTimeSimulated) {
  S().startFrequency.SetValue(100e6, 0);
  S().newFrequency.SetValue(130e6, 0);
  CancelAtOnce cancel;
  td->SetProgress(&cancel);
  td->Calculate(nullptr, 1);
  td->SetProgress(nullptr);
  const TimeSimulationRun& run = td->Run();
  EXPECT_TRUE(cancel.opened);
  EXPECT_EQ(1, run.cancelled);
  EXPECT_LT(run.endTime, S().stopTime.Value());
  EXPECT_GT(run.time.n, 0);
  EXPECT_LE(run.time[run.time.n - 1], run.endTime);
  EXPECT_EQ(run.endTime, report.simulatedTime);
}

TEST(TimeDomainWithoutFilter, TheResultIsThePlaceholderCurve) {
  SystemWorld bare{WithTimeSimulation()};
  ASSERT_EQ(nullptr, bare.system.GetLoopFilterManager()->GetFilter());
  auto* sim = dynamic_cast<PLLTimeSimulation*>(bare.system.FindChild("TimeDomain"));
  ASSERT_NE(nullptr, sim);
  sim->Calculate(nullptr, 1);
  const TimeSimulationRun& run = sim->Run();
  ASSERT_EQ(10, run.time.n);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(i, run.time[i]);
    EXPECT_DOUBLE_EQ(1 - std::exp(-i), run.frequency[i]);
    EXPECT_EQ(0, run.pdOutput[i]);
    EXPECT_EQ(0, run.lockDetectOutput[i]);
  }
}

TEST_F(TimeDomainSystem, NothingIsCalculatedWhileTheTimeDomainIsOff) {
  world.system.EnableTimeDomain(0);
  EXPECT_FALSE(td->IsEnabled());
  td->Calculate(nullptr, 1);
  EXPECT_EQ(0, td->Run().time.n);
  EXPECT_EQ(-1, report.kind);
  world.system.EnableTimeDomain(1);
  EXPECT_TRUE(td->IsEnabled());
}

TEST_F(TimeDomainSystem, EditsOfTheFrequenciesSnapToTheChannelsAndANegativeStartIsRefused) {
  S().startFrequency.SetValue(110.011e6, 0);
  EXPECT_EQ(1, td->CheckUpdate(0));
  EXPECT_EQ(110.0e6, S().startFrequency.Value());
  S().newFrequency.SetValue(120.0126e6, 0);
  EXPECT_EQ(1, td->CheckUpdate(1));
  EXPECT_EQ(120.025e6, S().newFrequency.Value());
  S().startFrequency.SetValue(-1, 0);
  EXPECT_EQ(0, td->CheckUpdate(0));
  // Derived values are never edited.
  for (int id : {9, 10, 11, 12, 13, 24, 29, 34, 39, 42, 48}) EXPECT_EQ(0, td->CheckUpdate(id)) << id;
}

TEST_F(TimeDomainSystem, TheSettingsTravelWithTheSystemBody) {
  S().startFrequency.SetValue(111e6, 0);
  S().newFrequency.SetValue(122e6, 0);
  S().stopTime.SetValue(4e-3, 0);
  S().type = TimeDomainSettings::kPowerOn;
  td->RebuildTypeChoices();
  platform::Archive out = platform::Archive::ForStoring("design.pll");
  world.system.Serialize(out);

  SystemWorld other{WithTimeSimulation()};
  other.system.chipLibraryLookup = [](const std::string&) { return std::string("Veltronic"); };
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "design.pll");
  other.system.Serialize(in);
  auto* loaded = dynamic_cast<PLLTimeSimulation*>(other.system.FindChild("TimeDomain"));
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(111e6, loaded->Settings().startFrequency.Value());
  EXPECT_EQ(122e6, loaded->Settings().newFrequency.Value());
  EXPECT_EQ(4e-3, loaded->Settings().stopTime.Value());
  EXPECT_EQ(TimeDomainSettings::kPowerOn, loaded->Settings().type);
  EXPECT_EQ("Frequency", loaded->Settings().newFrequency.GetName());
  EXPECT_TRUE(loaded->IsEnabled());

  SimpleIniFile ini;
  other.system.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  EXPECT_NE(std::string::npos, text.find("[TransientSettings]")) << text;
  EXPECT_NE(std::string::npos, text.find("Type=Powerup")) << text;
}

// A damaged record whose stored type (Power On) and "Type" choice (Freq Change) disagree: after the first
// read both say Freq Change and the frequency it ends on is named for it, so the list, the recalculation
// and the next save cannot pull them apart again, and three saves write one text.
TEST_F(TimeDomainSystem, AStoredTypeAndChoiceThatDisagreeAgreeAfterTheFirstReadAndSavesStayTheSame) {
  ASSERT_EQ("Freq Change", S().typeChoice.GetCurrentText());
  S().type = TimeDomainSettings::kPowerOn;
  platform::Archive damaged = platform::Archive::ForStoring("design.pll");
  world.system.Serialize(damaged);
  std::vector<std::uint8_t> bytes = damaged.Bytes();
  std::vector<std::vector<std::uint8_t>> saves;
  for (int save = 1; save <= 3; ++save) {
    SCOPED_TRACE(save);
    SystemWorld other{WithTimeSimulation()};
    other.system.chipLibraryLookup = [](const std::string&) { return std::string("Veltronic"); };
    platform::Archive in = platform::Archive::FromBytes(bytes, "design.pll");
    other.system.Serialize(in);
    auto* loaded = dynamic_cast<PLLTimeSimulation*>(other.system.FindChild("TimeDomain"));
    ASSERT_NE(nullptr, loaded);
    TimeDomainSettings& s = loaded->Settings();
    EXPECT_EQ(TimeDomainSettings::kFreqChange, s.type);
    EXPECT_EQ("New Frequency", s.newFrequency.GetName());
    // What the program does before the next save: the list shows the rows, the design recalculates.
    EdListRows rows;
    loaded->AddParameterRows(&rows, -1);
    loaded->Calculate(nullptr, 1);
    EXPECT_EQ(TimeDomainSettings::kFreqChange, s.type);
    EXPECT_EQ("New Frequency", s.newFrequency.GetName());
    platform::Archive out = platform::Archive::ForStoring("design.pll");
    other.system.Serialize(out);
    bytes = out.Bytes();
    saves.push_back(bytes);
  }
  EXPECT_EQ(saves[0], saves[1]);
  EXPECT_EQ(saves[1], saves[2]);
}

}  // namespace

namespace {

// Four bands 10 MHz apart from 100 MHz and a binary band search of four steps (two trials per level).
class AutocalSystem : public TimeDomainSystem {
 protected:
  void SetUp() override {
    TimeDomainSystem::SetUp();
    if (HasFatalFailure()) return;
    UseModel(2, 4, 0, VCO::MBO_AUTO_VCOSEL);
  }
  // The model's number, its step count, its fixed start voltage, its options and the highest clock
  // its band search takes.
  void UseModel(int model, int steps, double startVoltage, std::uint32_t options, double clockLimit = 1e6) {
    VCO& vco = *world.system.GetVCO();
    vco.record.Multiband = Vector<double>();
    for (int i = 0; i < 4; ++i) vco_test::AddLinearBand(vco.record.Multiband, 100e6 + 10e6 * i, 1.5, 12e6);
    const Vector<double> entries =
        vco_test::Values({static_cast<double>(model), static_cast<double>(steps), clockLimit, 0, startVoltage,
                          static_cast<double>(options)});
    UseMultibandModel(entries);
  }
};

TEST_F(AutocalSystem, ATypedBandSelectDividerBelowTheVCOsMinimumIsWarnedAbout) {
  // A 10 kHz clock limit at fPD = 25 kHz asks for a divider of at least ceil(2.5) = 3.
  UseModel(2, 4, 0, VCO::MBO_AUTO_VCOSEL, 10e3);
  td->Calculate(nullptr, 1);
  EXPECT_EQ(3, S().bscDiv.Value());
  EXPECT_EQ(0u, td->GetWarnings() & PLLTimeSimulation::kWarnBandSelectDivider);
  ASSERT_EQ(1, S().bscDiv.SetValueChecked(2, 0, 0));
  td->Calculate(nullptr, 1);
  EXPECT_EQ(2, S().bscDiv.Value());
  EXPECT_TRUE(td->GetWarnings() & PLLTimeSimulation::kWarnBandSelectDivider);
  EXPECT_EQ(1, td->ReportWarnings());
  EXPECT_NE(std::string::npos,
            world.Log().find("For this PD frequency the Band Select Clock divider cannot be less than 3"))
      << world.Log();
}

TEST_F(AutocalSystem, APreRollReachingTheStopTimeGivesTheStaircaseOfTrialBands) {
  ASSERT_TRUE(S().flags & PLLTimeSimulation::kAutocalPresent);
  // 150 us: the search of four 40 us steps is cut in its fourth step, before the loop would run.
  S().stopTime.SetValueChecked(150e-6, 0, 0);
  td->Calculate(nullptr, 1);
  ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  const AutocalTiming& a = td->GetAutocal();
  EXPECT_EQ(1, a.active);
  EXPECT_EQ(4, a.steps);
  EXPECT_EQ(1, a.cyclesPerStep);  // one band-select clock of fPD / 1
  EXPECT_DOUBLE_EQ(4 / 25e3, a.time);
  // The search halves [band 0, band 3] towards the band of 130 MHz: 110 MHz for two steps, then
  // 120 MHz. Each step is held from its start to its end; the point still open at the stop time
  // (the fourth step's start) is not part of the result.
  const TimeSimulationRun& run = td->Run();
  const double t[] = {0, 40e-6, 40e-6, 80e-6, 80e-6, 120e-6};
  const double f[] = {110e6, 110e6, 110e6, 110e6, 120e6, 120e6};
  EXPECT_EQ(0, run.passes);
  ASSERT_EQ(6, run.time.n);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(t[i], run.time[i], 1e-12);
    EXPECT_EQ(f[i], run.frequency[i]);
    EXPECT_EQ(f[i], run.idealFrequency[i]);
  }
  // The transient result built on demand shows the same curve.
  auto* r = dynamic_cast<YARealResult*>(td->CreateResult(1, 0));
  ASSERT_NE(nullptr, r);
  ASSERT_EQ(1, td->CalculateResult(r, 0));
  ASSERT_EQ(6, r->values.n);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], r->values[i]);
}

}  // namespace

namespace {

// A model-9 VCO with two named bands, "Low" 90 to 125 MHz and "High" 115 to 140 MHz, overlapping
// between 115 and 125 MHz, and the overlap option that offers the choice between them.
class OverlapSystem : public TimeDomainSystem {
 protected:
  void SetUp() override {
    TimeDomainSystem::SetUp();
    if (HasFatalFailure()) return;
    VCO& vco = *world.system.GetVCO();
    vco.record.Multiband = Vector<double>();
    for (double a0 : {90e6, 115e6}) vco_test::AddLinearBand(vco.record.Multiband, a0, 1.5, 12e6);
    vco.record.TuningBands = Vector<VCOContext::VCOTuningBand>(2);
    const char* names[2] = {"Low", "High"};
    const double low[2] = {90e6, 115e6}, high[2] = {125e6, 140e6};
    for (int i = 0; i < 2; ++i) {
      VCOContext::VCOTuningBand& b = vco.record.TuningBands[i];
      b.name = names[i];
      b.BandFmin = low[i];
      b.BandFmax = high[i];
      b.table = vco_test::Values({0, low[i], 3, high[i]});
    }
    UseMultibandModel(
        vco_test::Values({9, 1, 1e6, 0, 0, static_cast<double>(VCO::MBO_TUNING_BANDS_OVERLAP)}));
  }
};

TEST_F(OverlapSystem, ANewFrequencyInTheOverlapNotesTheBandChosen) {
  ASSERT_TRUE(S().flags & PLLTimeSimulation::kBandOverlap);
  S().startFrequency.SetValueChecked(100e6, 0, 0);
  // Typed, so that the frequency defaults keep it; the edit check rebuilds the band choices.
  ASSERT_EQ(1, S().newFrequency.SetValueChecked(120e6, 0, 0));
  ASSERT_EQ(1, td->CheckUpdate(1));
  EXPECT_EQ((std::vector<std::string>{"Low", "High"}), S().bandSel.GetOptionTexts());
  struct Case {
    int choice;
    const char* note;
  };
  for (const Case& c : {Case{1, "  New Freq in VCO band overlap: Low used"},
                        Case{2, "  New Freq in VCO band overlap: High used"}}) {
    ASSERT_EQ(1, S().bandSel.SelectById(c.choice));
    td->Calculate(nullptr, 1);
    EXPECT_EQ(c.note, report.notes);
  }
  // Outside the overlap there is nothing to choose and nothing to note.
  ASSERT_EQ(1, S().newFrequency.SetValueChecked(130e6, 0, 0));
  ASSERT_EQ(1, td->CheckUpdate(1));
  EXPECT_EQ((std::vector<std::string>{"N/A"}), S().bandSel.GetOptionTexts());
  td->Calculate(nullptr, 1);
  EXPECT_EQ("", report.notes);
}

}  // namespace

namespace {

// A synthesized-band VCO of two linear cores, 90 to 115 MHz and 115 to 140 MHz, with a band search,
// the transition option and a design-Kv table whose segment from 112 to 118 MHz holds the first
// core's upper edge: that segment is the transition region between the cores.
class TransitionSystem : public TimeDomainSystem {
 protected:
  void SetUp() override {
    TimeDomainSystem::SetUp();
    if (HasFatalFailure()) return;
    VCO& vco = *world.system.GetVCO();
    vco.record.Multiband = Vector<double>();
    vco_test::AddLinearBand(vco.record.Multiband, 100e6, 1.5, 12e6);
    vco.record.MBAuxData.SetTable(vco_test::Values({2, 2, 1, 90e6, 115e6, 4, 2, 115e6, 140e6, 4}));
    vco.designKvFlag = 1;
    vco.designKvData = vco_test::Table({90e6, 10e6, 112e6, 12e6, 118e6, 14e6, 140e6, 16e6});
    vco.UpdateDesignKv();
    UseMultibandModel(vco_test::Values(
        {5, 3, 1e6, 0, 0, static_cast<double>(VCO::MBO_AUTO_VCOSEL | VCO::MBO_TRANSITION_KV)}));
  }
};

TEST_F(TransitionSystem, ANewFrequencyInTheTransitionNotesTheBandAndKvOnlyForTheFirstChoice) {
  ASSERT_TRUE(S().flags & PLLTimeSimulation::kBandTransition);
  ASSERT_TRUE(S().flags & PLLTimeSimulation::kAutocalPresent);
  S().startFrequency.SetValueChecked(100e6, 0, 0);
  ASSERT_EQ(1, S().newFrequency.SetValueChecked(116e6, 0, 0));
  ASSERT_EQ(1, td->CheckUpdate(1));
  // The cores have no names: the choices fall back to the generic ones.
  EXPECT_EQ((std::vector<std::string>{"Nominal", "LF VCO", "HF VCO"}), S().bandSel.GetOptionTexts());
  // The synthesized band has no name of its own, so the note has none either; the Kv mark sits
  // between the name and " used", and only the first choice carries it.
  struct Case {
    int choice;
    const char* note;
  };
  for (const Case& c : {Case{0, "  New Freq in VCO band transition region -  Kv used"},
                        Case{1, "  New Freq in VCO band transition region -  used"},
                        Case{2, "  New Freq in VCO band transition region -  used"}}) {
    SCOPED_TRACE(c.choice);
    ASSERT_EQ(1, S().bandSel.SelectById(c.choice));
    td->Calculate(nullptr, 1);
    EXPECT_EQ(c.note, report.notes);
    EXPECT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  }
  // Outside the transition segment there is nothing to choose and nothing to note.
  ASSERT_EQ(1, S().newFrequency.SetValueChecked(125e6, 0, 0));
  ASSERT_EQ(1, td->CheckUpdate(1));
  EXPECT_EQ((std::vector<std::string>{"N/A"}), S().bandSel.GetOptionTexts());
  td->Calculate(nullptr, 1);
  EXPECT_EQ("", report.notes);
}

}  // namespace

namespace {

// A design with modulation on a chip whose ramp generator has the fast ramp.
class ModulationSystem : public TimeDomainSystem {
 protected:
  void SetUp() override {
    TimeDomainSystem::SetUp();
    if (HasFatalFailure()) return;
    modulated = std::make_unique<PLLContext>(design);
    modulated->SetModulationEnabled(1);
    modulated->chipKind = 0;
    modulated->libraryChipData = std::make_shared<PLLChipData>();
    modulated->libraryChipData->Options = PLLChipData::KSX5394_MODULATION | PLLChipData::FAST_RAMP;
    td->ApplyContext(*modulated);
    td->AddParameterRows(&rows, -1);
  }
  void Choose(ELModel& m, const char* text, int id) {
    ASSERT_TRUE(m.SetSelectionText(text, 0)) << text;
    td->CheckUpdate(id);
  }
  std::vector<std::string> Listed() {
    TimeDomainSettings& s = S();
    ELVariable* all[] = {
        &s.typeChoice,   &s.startFrequency, &s.newFrequency, &s.stopTime,       &s.maxTimeStep,
        &s.modulation,   &s.deviationPP,    &s.dataRate,     &s.phaseValue,     &s.phaseDeviation,
        &s.rampDev,      &s.rampTime,       &s.modPeriod,    &s.modFreq,        &s.clk1,
        &s.clk2,         &s.nSteps,         &s.dev,          &s.devOffset,      &s.clk2B,
        &s.rampDelay,    &s.triangleDelay,  &s.clockSource,  &s.delayStartWord, &s.delay,
        &s.rampAnalysis, &s.rampNo};
    std::vector<std::string> out;
    for (ELVariable* p : all)
      if (p->GetRow() && rows.IsShown(p->GetRow()->id))
        out.push_back(p->GetName() + (p == &s.clk2B ? " 2" : ""));
    return out;
  }
  std::unique_ptr<PLLContext> modulated;
  EdListRows rows;
};

TEST_F(ModulationSystem, RowsFollowTheTypeAndTheModulationKind) {
  using V = std::vector<std::string>;
  Choose(S().typeChoice, "Power On", 5);
  EXPECT_EQ((V{"Type", "Frequency", "Stop Time", "Max Time Step"}), Listed());
  Choose(S().typeChoice, "Freq Change", 5);
  EXPECT_EQ((V{"Type", "Start Frequency", "New Frequency", "Stop Time", "Max Time Step"}), Listed());
  Choose(S().typeChoice, "Modulation", 5);
  EXPECT_EQ(
      (V{"Type", "Frequency", "Stop Time", "Max Time Step", "Modulation", "Deviation (p-p)", "Data Rate"}),
      Listed());
  Choose(S().modulation, "PSK", 6);
  EXPECT_EQ((V{"Type", "Frequency", "Stop Time", "Max Time Step", "Modulation", "Data Rate", "Phase Value",
               "Phase Deviation"}),
            Listed());
  Choose(S().modulation, "Single Ramp", 6);
  EXPECT_EQ((V{"Type", "Frequency", "Stop Time", "Max Time Step", "Modulation", "Ramp Dev", "Ramp Time",
               "CLK1", "CLK2", "N steps", "DEV", "DEV_OFFSET", "Ramp Analysis"}),
            Listed());
  Choose(S().modulation, "Triangle", 6);
  Choose(S().rampDelay, "enable", 31);
  Choose(S().rampAnalysis, "ON", 43);
  EXPECT_EQ(
      (V{"Type",          "Frequency",  "Stop Time",      "Max Time Step", "Modulation",       "Ramp Dev",
         "Mod. Period",   "Mod. Freq.", "CLK1",           "CLK2",          "N steps",          "DEV",
         "DEV_OFFSET",    "Ramp Delay", "Triangle Delay", "Clock Source",  "Delay Start Word", "Delay",
         "Ramp Analysis", "  Ramp No."}),
      Listed());
  Choose(S().modulation, "Fast Ramp", 6);
  const V fast = Listed();
  EXPECT_NE(fast.end(), std::find(fast.begin(), fast.end(), "CLK2 2"));
  EXPECT_EQ(fast.end(), std::find(fast.begin(), fast.end(), "Triangle Delay"));
  td->SetEnabled(0);
  EXPECT_TRUE(Listed().empty());
}

// The numbers a user sets the run by open a box when clicked in the list (their cells are editable); the
// ones derived from the register words stay read-only, as CheckUpdate refuses them.
TEST_F(ModulationSystem, TheNumbersTheUserSetsCanBeTypedAndTheDerivedOnesCannot) {
  TimeDomainSettings& s = S();
  auto editable = [](ELDouble& p) {
    const auto* cell = p.GetRow() ? dynamic_cast<ELStringSubItem*>(p.GetRow()->GetSubItem(1)) : nullptr;
    return cell && (cell->GetFlags() & ELStringView::kEditable) != 0;
  };
  for (ELDouble* p : {&s.startFrequency, &s.newFrequency, &s.stopTime, &s.maxTimeStep, &s.deviationPP,
                      &s.dataRate, &s.clk1, &s.dev, &s.delayStartWord, &s.rampNo})
    EXPECT_TRUE(editable(*p)) << p->GetName();
  for (ELDouble* p : {&s.rampDev, &s.rampTime, &s.modPeriod, &s.modFreq, &s.delay, &s.phaseDeviation})
    EXPECT_FALSE(editable(*p)) << p->GetName();
}

TEST_F(ModulationSystem, AFastRampWithUnequalExcursionsRunsAndWarns) {
  Choose(S().typeChoice, "Modulation", 5);
  Choose(S().modulation, "Fast Ramp", 6);
  // Short stages: 16 steps of 2 x 5 reference cycles up, 4 steps of 45 x 5 down.
  S().nSteps.SetValue(16, 0);
  td->CheckUpdate(16);
  S().clk2.SetValue(2, 0);
  td->CheckUpdate(15);
  // Period: up ramp 16 x 10 cycles, down ramp 45 x 5 x 4 cycles, at 40 us.
  EXPECT_NEAR((16 * 10 + 45 * 5 * 4) * 40e-6, S().modPeriod.Value(), 1e-12);
  td->Calculate(nullptr, 1);
  ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  EXPECT_NEAR(2 * S().modPeriod.Value(), S().stopTime.Value(), 1e-15);
  EXPECT_TRUE(td->GetWarnings() & PLLTimeSimulation::kWarnFastRamp);
  EXPECT_EQ(1, td->ReportWarnings());
  EXPECT_NE(std::string::npos,
            world.Log().find("Fast Ramp - Up Ramp deviation not equal to Down Ramp deviation"))
      << world.Log();
  // The ideal frequency follows the generator: it leaves the start and comes back.
  const TimeSimulationRun& run = td->Run();
  ASSERT_GT(run.idealFrequency.n, 10);
  double low = run.idealFrequency[0], high = low;
  for (int i = 0; i < run.idealFrequency.n; ++i) {
    low = std::min(low, run.idealFrequency[i]);
    high = std::max(high, run.idealFrequency[i]);
  }
  EXPECT_GT(high - low, 1e3);
  EXPECT_EQ(TimeDomainSettings::kModulation, report.kind);
}

}  // namespace

namespace {

TEST_F(ModulationSystem, PhaseValueStaysWithinTheDevWords) {
  struct Case {
    double value;
    int accepted;
  };
  for (Case c : {Case{2047, 1}, Case{2048, 0}, Case{-2048, 1}, Case{-2049, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.value);
    S().phaseValue.SetValue(c.value, 0);
    EXPECT_EQ(c.accepted, td->CheckUpdate(41));
  }
}

struct StopCase {
  const char* kind;
  double expected;  // s, from the words and rates set below
};

class ModulationStopTime : public ModulationSystem, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ModulationStopTime, FollowsTheKind) {
  Choose(S().typeChoice, "Modulation", 5);
  S().dataRate.SetValue(20e3, 0);
  S().phaseValue.SetValue(512, 0);
  Choose(S().modulation, GetParam().kind, 6);
  S().nSteps.SetValue(16, 0);
  td->CheckUpdate(16);  // words: CLK1 5, CLK2 8, 16 steps, so 40 cycles of 40 us a step
  td->Calculate(nullptr, 1);
  ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  EXPECT_NEAR(GetParam().expected, S().stopTime.Value(), 1e-12);
  if (std::string(GetParam().kind) == "PSK") {
    EXPECT_DOUBLE_EQ(512.0 / 4096 * 360, S().phaseDeviation.Value());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModulationStopTime,
                         ::testing::Values(StopCase{"FSK", 5 / 20e3}, StopCase{"PSK", 5 / 20e3},
                                           // twice the ramp: 16 steps
                                           StopCase{"Single Ramp", 2 * 16 * 40 * 40e-6},
                                           // twice the period: 16 steps and the one that resets
                                           StopCase{"Sawtooth", 2 * 17 * 40 * 40e-6},
                                           // twice up and down
                                           StopCase{"Triangle", 2 * 2 * 16 * 40 * 40e-6}));

TEST_F(ModulationSystem, FrequencyDefaultsFollowTheType) {
  // The tutorial's range is 100 to 130 MHz; the values below were not typed, so defaults replace them.
  struct Case {
    const char* type;
    double start, fresh;  // expected "Start Frequency" and "New Freqency"
  };
  const Case cases[] = {
      {"Power On", 111e6, 130e6}, {"Freq Change", 100e6, 130e6}, {"Modulation", 111e6, 100e6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    S().startFrequency.SetValue(111e6, 0);
    S().newFrequency.SetValue(112e6, 0);
    Choose(S().typeChoice, c.type, 5);
    td->Calculate(nullptr, 1);
    ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
    EXPECT_EQ(c.start, S().startFrequency.Value());
    EXPECT_EQ(c.fresh, S().newFrequency.Value());
  }
}

TEST_F(TimeDomainSystem, APowerOnStopTimeAllowsForThePullFromTheBottomOfTheTuningRange) {
  ASSERT_TRUE(S().typeChoice.SetSelectionText("Power On", 0));
  td->CheckUpdate(5);
  td->Calculate(nullptr, 1);
  // The loop starts where the VCO is at 0 V, not at "Start Frequency".
  const double fOld = world.system.GetVCO()->GetFrequencyAtVoltage(0);
  ASSERT_GT(std::fabs(fOld - S().startFrequency.Value()), 1e6);
  LoopFilterManager* lf = world.system.GetLoopFilterManager();
  const double T = ExpectedStopTime(lf->GetLoopBandwidth(), lf->GetPhaseMargin(), 25e3, 130e6, fOld);
  EXPECT_NEAR(T, S().stopTime.Value(), 1e-12 * T);
}

}  // namespace

namespace {

TEST_F(AutocalSystem, TheBandSearchStartsFromTheFartherNeighbourOfTheNewBand) {
  // 100 to 130 MHz: the new band is the 130 MHz one; its neighbours lie at 120 and 130 MHz, and
  // the run starts where the new band gives 120 MHz.
  const TimeSimulationInputs in = td->PrepareInputs();
  EXPECT_EQ(1, in.automaticBand);
  EXPECT_NEAR(120e6, in.startVCOFrequency, 1);
  EXPECT_EQ(130e6, in.targetOutputFrequency);
}

struct FixedStartCase {
  std::uint32_t options;
  bool fixed;
};

class FixedStart : public AutocalSystem, public ::testing::WithParamInterface<FixedStartCase> {};

TEST_P(FixedStart, ModelFourStartsAtItsCalibrationVoltageOnlyWithAutomaticBands) {
  UseModel(4, 6, 1.2, GetParam().options);
  td->ApplyContext(design);
  TimeSimulationInputs in = td->PrepareInputs();
  in.autocal.active = 0;  // no pre-roll: the loop starts at once
  TimeSimulationRun run;
  PLLManager& m = world.system;
  run.SetComponents(m.GetLoopFilterManager()->GetFilter(), m.GetVCO(), m.GetLockDetect(), m.GetActiveChip());
  run.PrepareRun(in);
  VCO& vco = *m.GetVCO();
  const double f = vco.GetFrequencyState(run.State());
  if (GetParam().fixed)
    EXPECT_DOUBLE_EQ(vco.GetFrequencyAtVoltage(1.2), f);
  else
    EXPECT_NEAR(in.startVCOFrequency, f, 1);
}

INSTANTIATE_TEST_SUITE_P(Options, FixedStart,
                         ::testing::Values(FixedStartCase{VCO::MBO_AUTO_VCOSEL, true},
                                           FixedStartCase{0, false}));

}  // namespace

namespace {

TEST_F(TimeDomainSystem, AnAcceptedEditRecalculatesTheTransient) {
  ASSERT_EQ(0, td->Run().time.n);
  // The user types a stop time: the simulation accepts it and the next pass runs it.
  ASSERT_EQ(1, S().stopTime.SetValueChecked(1e-3, 1, 1));
  world.doc.GetRecalcManager()->Recalc(0);
  ASSERT_EQ(std::string::npos, world.Log().find("Error")) << world.Log();
  EXPECT_GT(td->Run().time.n, 0);
  EXPECT_NEAR(1e-3, td->Run().endTime, 1 / 25e3);
  // A refused edit goes back and runs nothing.
  ASSERT_EQ(0, S().stopTime.SetValueChecked(1e-6, 1, 1));
  EXPECT_EQ(1e-3, S().stopTime.Value());
  EXPECT_NE(std::string::npos, world.Log().find("Stop Time must be at least one phase detector cycle"));
}

}  // namespace

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A typed step so small that the run would take more than 1e8 of them is refused before anything runs,
// naming both times; the design keeps its step, and the recalculation AutoRecalc makes runs nothing.
TEST_F(TimeDomainSystem, AStepCountPastAHundredMillionIsRefusedBeforeTheRun) {
  CancelAtOnce cancel;  // a run that starts anyway ends at its first look at the clock
  td->SetProgress(&cancel);
  world.doc.GetRecalcManager()->autoRecalc = 1;
  const double step = S().maxTimeStep.Value();
  const double stop = S().stopTime.Value();
  ASSERT_GT(step, 0);
  EXPECT_EQ(0, S().maxTimeStep.SetValueChecked(1e-12, 1, 1));
  EXPECT_EQ(step, S().maxTimeStep.Value());
  EXPECT_EQ(
      1u, Count(world.Log(), "Max Time Step 1e-12 s is too small for Stop Time 0.002 s: more than 1e8 steps"))
      << world.Log();
  EXPECT_EQ(stop, S().stopTime.Value());
  EXPECT_EQ(0, td->Run().time.n);
  EXPECT_FALSE(cancel.opened);
  td->SetProgress(nullptr);
}

// A damaged file's step: the recalculation refuses it once in the log, and runs nothing.
TEST_F(TimeDomainSystem, ABadStoredStepIsReportedOnceAndNothingRuns) {
  CancelAtOnce cancel;
  td->SetProgress(&cancel);
  struct Case {
    double step;
    const char* message;
  };
  for (Case c :
       {Case{0, "Max Time Step must be > 0"},
        Case{1e-300, "Max Time Step 1e-300 s is too small for Stop Time 0.002 s: more than 1e8 steps"}}) {
    SCOPED_TRACE(c.step);
    world.log.Clear();
    S().maxTimeStep.SetValue(c.step, 0);
    world.doc.GetRecalcManager()->Recalc(1);
    EXPECT_EQ(1u, Count(world.Log(), c.message)) << world.Log();
    EXPECT_EQ(0, td->Run().time.n);
    EXPECT_FALSE(cancel.opened);
  }
  td->SetProgress(nullptr);
}

TEST_F(TimeDomainSystem, TheStopTimeCheckUsesTheSystemsPDFrequency) {
  // 0.5 ms is twelve cycles at 25 kHz, but below the 1 ms asked for when no PD frequency is known.
  S().pdFrequency = 0;
  S().stopTime.SetValue(0.5e-3, 0);
  EXPECT_EQ(1, S().ValidateInputs(3));
  S().stopTime.SetValue(30e-6, 0);
  EXPECT_EQ(0, S().ValidateInputs(3));
}

}  // namespace
