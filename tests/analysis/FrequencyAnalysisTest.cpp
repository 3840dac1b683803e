// Tests of the "FreqDomain" object: checks and their texts, the divider values with "Analysis at", the
// new-design range, the VCO band choice, the pass's grid limits, the stored and the settings sections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FakeFrequencyHost.h"
#include "RecordingReportSink.h"
#include "analysis/AnalysisFlags.h"
#include "analysis/FrequencyAnalysis.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/SpecificationsHost.h"
#include "foundation/Exceptions.h"
#include "foundation/SimpleIniFile.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "tests/design/TestBytes.h"

namespace {

// Drives a FrequencyAnalysis with a fake loop behind it and a real PLLSpecifications, whose
// surroundings SpecHost fixes at a 10 MHz reference and a 115 MHz analysis frequency. The tests
// put values in directly, through checked edits, through a design record or through a stored
// archive, and then look at the parameters, the log, the message boxes, the report sink or the
// fields the fake host recorded. The parameterised suites derive from the same fixture, so they
// start from the same plan. Archive tests compare stored bytes to show that a refused record
// changed nothing.
class SpecHost : public SpecificationsHost {
 public:
  double GetReferenceFrequency() override { return 10e6; }
  double GetFixedPrescaling() override { return 1; }
  double GetAnalysisFrequency() override { return 115e6; }
  YADataSource* GetReferenceSource() override { return nullptr; }
  YADataSource* GetPrescalerSource() override { return nullptr; }
};

// 100 to 130 MHz on a 25 kHz grid, the tutorial's plan; integer-N unless said.
class Analysis : public ::testing::Test {
 protected:
  // The 25 kHz phase detector frequency equals the channel spacing, so N runs from 4000 at 100 MHz
  // to 5200 at 130 MHz and is 4600 at the 115 MHz design frequency. Later tests count on these
  // numbers.
  void SetUp() override {
    host.doc.GetRecalcManager()->SetErrorSink(&log);
    // The message sink is shared by the whole process, so the one replaced here is kept for
    // TearDown.
    old = platform::SetMessageSink(&boxes);
    spec.SetManager(&specHost);
    spec.minFreq.SetValue(100e6, 0);
    spec.maxFreq.SetValue(130e6, 0);
    spec.channelSpacing.SetValue(25e3, 0);
    spec.pdFreq.SetValue(25e3, 0);
    spec.designFreq.SetValue(115e6, 0);
    host.spec = &spec;
    host.report = &report;
  }
  // Without this the process would go on pointing at boxes, which dies with the fixture.
  void TearDown() override { platform::SetMessageSink(old); }

  // Declared first because spec and fa are built on host.doc; being destroyed in reverse order,
  // they are gone before the document is.
  fakeloop::Host host;
  YATextMessageLog log;
  platform::RecordingMessageSink boxes;
  platform::MessageSink* old = nullptr;
  SpecHost specHost;
  PLLSpecifications spec{&host.doc};
  RecordingReportSink report;
  FrequencyAnalysis fa{"FreqDomain", &host.doc, &host};
};

TEST_F(Analysis, StartsWithItsSettingsAndNinePlaceholders) {
  EXPECT_EQ("Min Freq", fa.minFreq.GetName());
  EXPECT_EQ(10, fa.minFreq.Value());
  EXPECT_EQ(1e6, fa.maxFreq.Value());
  EXPECT_EQ(10, fa.pointsPerDecade.Value());
  EXPECT_EQ(1e8, fa.analysisAt.Value());
  EXPECT_EQ("  Int (N)", fa.intN.GetName());
  EXPECT_EQ("  Frac (F)", fa.fracF.GetName());
  EXPECT_EQ("  Frac2 ", fa.frac2.GetName());
  EXPECT_EQ("N/A", fa.bandSel.GetCurrentText());
  const char* names[] = {"LoopGain",         "VCOToOutput",         "RefToOutput",
                         "OutputPhaseNoise", "ReferenceSpurs",      "ModulationResponse",
                         "AuxOPPhaseNoise",  "OffsetOscPhaseNoise", "OffsetOscModulationResponse"};
  // Added in this order, each at the head of the child list.
  YASymbol* child = fa.FirstChild();
  for (int i = 8; i >= 0; --i) {
    ASSERT_NE(nullptr, child) << names[i];
    EXPECT_EQ(names[i], child->GetName());
    child = fa.NextChild(child);
  }
  // The walk must end here: a tenth child would also be a failure.
  EXPECT_EQ(nullptr, child);
}

// The id is the number by which ValidateInputs knows a parameter: 1 minimum, 2 maximum, 3 points
// per decade, 4 analysis frequency.
struct CheckCase {
  int id;
  double value;
  const char* text;
};

class Checks : public Analysis, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, RefuseWithTheirText) {
  const CheckCase& c = GetParam();
  // The null in front lets the id serve as the index; a case with id 0 would dereference it.
  ELDouble* p[] = {nullptr, &fa.minFreq, &fa.maxFreq, &fa.pointsPerDecade, &fa.analysisAt};
  // Set directly rather than through a checked edit, so the bad value is in place when
  // ValidateInputs looks at it.
  p[c.id]->SetValue(c.value, 0);
  EXPECT_EQ(0, fa.ValidateInputs(c.id));
  EXPECT_NE(std::string::npos, log.Text().find(c.text)) << log.Text();
  EXPECT_NE(std::string::npos, log.Text().find("Error 502: Freq Domain - ")) << log.Text();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, Checks, ::testing::Values(
  CheckCase{1, 0, "Fmin must be > 0"},
  CheckCase{2, -5, "Fmax must be > 0"},
  CheckCase{3, 0.5, "Pts per Decade must be in range 1 to 200"},
  CheckCase{3, 250, "Pts per Decade must be in range 1 to 200"},
  CheckCase{4, 99e6, "Analysis Freq must be in PLL range"}
));
// clang-format on

TEST_F(Analysis, ValidSettingsPass) {
  // 115 MHz lies inside the 100 to 130 MHz plan, and a passing check must leave the log empty.
  fa.analysisAt.SetValue(115e6, 0);
  EXPECT_EQ(1, fa.ValidateInputs(4));
  EXPECT_EQ(1, fa.ValidateInputs(3));
  EXPECT_EQ("", log.Text());
}

// The expected minimum is the power of ten at or below a fiftieth of the bandwidth, never above 1
// kHz: 20 kHz / 50 = 400 Hz gives 100 Hz, while 2 MHz / 50 = 40 kHz would give 10 kHz and is held
// at 1 kHz.
struct MinFreqCase {
  double bandwidth, expected;
};

class NewDesignRange : public Analysis, public ::testing::WithParamInterface<MinFreqCase> {};

TEST_P(NewDesignRange, StartsADecadeBelowAFiftiethOfTheBandwidthAtMost1kHz) {
  EXPECT_DOUBLE_EQ(GetParam().expected, NewDesignMinFrequency(GetParam().bandwidth));
  PLLContext ctx;
  ctx.loopFilter.loopBandwidth = GetParam().bandwidth;
  // With this set, ApplyContext picks the range itself instead of taking the one in the record;
  // the tests that clear it check the opposite case.
  ctx.SetResetOtherParameters(1);
  fa.ApplyContext(ctx);
  EXPECT_DOUBLE_EQ(GetParam().expected, fa.minFreq.Value());
  EXPECT_EQ(1e8, fa.maxFreq.Value());
  EXPECT_EQ(10, fa.pointsPerDecade.Value());
  EXPECT_EQ(115e6, fa.analysisAt.Value());  // the design frequency
  EXPECT_EQ(4600, fa.intN.Value());
  // Applying the record also tells the report sink the new range, before any pass has run.
  EXPECT_DOUBLE_EQ(GetParam().expected, report.rangeLow);
  EXPECT_EQ(1e8, report.rangeHigh);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bandwidths, NewDesignRange, ::testing::Values(
  MinFreqCase{20e3, 100},    // log10(400) = 2.6
  MinFreqCase{200e3, 1000},
  MinFreqCase{2e6, 1000},    // 10000 is limited
  MinFreqCase{1e3, 10},
  MinFreqCase{499, 1}        // just under 10: the 0.01 keeps it from rounding up
));
// clang-format on

// The step of "Analysis at" a new design chose stays through a record applied without resets while it
// still moves along the channel grid; off the grid it becomes the channel spacing.
TEST_F(Analysis, AnAppliedRecordKeepsTheStepWhileItStaysOnTheChannelGrid) {
  // The record's own limits are filled in here because the expected step comes from their span.
  PLLContext ctx;
  ctx.maxOutputFrequency = 130e6;
  ctx.minOutputFrequency = 100e6;
  ctx.pdFrequency = 25e3;
  ctx.SetResetOtherParameters(1);
  fa.ApplyContext(ctx);
  // (130 - 100) MHz / 50 = 600 kHz, rounded down to the decade step 500 kHz.
  ASSERT_EQ(500e3, fa.analysisAt.GetIncrement());
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115e6;
  fa.ApplyContext(ctx);
  // 500 kHz is 20 channels of 25 kHz, so the step still lands on the grid. With the 30 kHz spacing
  // set next it would be 16.67 channels, and the spacing takes its place.
  EXPECT_EQ(500e3, fa.analysisAt.GetIncrement());
  spec.channelSpacing.SetValue(30e3, 0);
  fa.ApplyContext(ctx);
  EXPECT_EQ(30e3, fa.analysisAt.GetIncrement());
}

// 120.05 MHz / 25 kHz = 4802 exactly, so the stored frequency can stay as it is.
TEST_F(Analysis, AnOpenedDesignKeepsItsRangeAndAnAnalysisFrequencyInsideIt) {
  PLLContext ctx;
  ctx.SetResetOtherParameters(0);
  ctx.freqDomainMinFrequency = 100;
  ctx.freqDomainMaxFrequency = 1e7;
  ctx.freqDomainPointsPerDecade = 20;
  ctx.analysisFrequency = 120.05e6;
  fa.ApplyContext(ctx);
  EXPECT_EQ(100, fa.minFreq.Value());
  EXPECT_EQ(1e7, fa.maxFreq.Value());
  EXPECT_EQ(20, fa.pointsPerDecade.Value());
  EXPECT_EQ(120.05e6, fa.analysisAt.Value());
  EXPECT_EQ(4802, fa.intN.Value());
  ctx.analysisFrequency = 140e6;  // outside: the design frequency instead
  fa.ApplyContext(ctx);
  EXPECT_EQ(115e6, fa.analysisAt.Value());
  // Going back into a record must give the frequency actually in use, 115 MHz, not the 140 MHz
  // that was asked for.
  PLLContext back;
  fa.FillContext(back);
  EXPECT_EQ(115e6, back.analysisFrequency);
  EXPECT_EQ(20, back.freqDomainPointsPerDecade);
  EXPECT_EQ(100, back.freqDomainMinFrequency);
  EXPECT_EQ(1e7, back.freqDomainMaxFrequency);
}

// One step of N is one channel here: 4601 x 25 kHz = 115.025 MHz. The refused 5300 must leave N at
// its last good value and show exactly one box.
TEST_F(Analysis, EditingNMovesTheAnalysisFrequencyOrIsRefusedOutsideTheRange) {
  // No design record has been applied in this test, so the limits of the divider fields are
  // brought up to date by hand before the first checked edit.
  fa.RefreshDividerLimits();
  ASSERT_EQ(1, fa.intN.SetValueChecked(4601, 1, 1));
  EXPECT_DOUBLE_EQ(115.025e6, fa.analysisAt.Value());
  EXPECT_DOUBLE_EQ(115.025e6, fa.GetDividerSettings().outputFrequency);
  EXPECT_EQ(0, fa.intN.SetValueChecked(5300, 1, 1));  // 132.5 MHz
  EXPECT_EQ(4601, fa.intN.Value());
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ("Invalid N value - PLL Frequency out of range", boxes.Texts()[0]);
}

// An N no counter holds is refused like any N outside the range, not cast to a garbage word first.
TEST_F(Analysis, AnNNoCounterHoldsIsRefusedAsOutOfRange) {
  fa.RefreshDividerLimits();
  ASSERT_EQ(1, fa.intN.SetValueChecked(4601, 1, 1));
  // The last value is 2^32 + 4601: cut to 32 bits it would become 4601, the N already in place,
  // and pass as valid. The other two lie far outside any integer type, where the cast itself is
  // undefined.
  for (double n : {1e300, -1e300, 4294967296.0 + 4601}) {
    SCOPED_TRACE(n);
    // Cleared on each round so that the count of one box below belongs to this value alone.
    boxes.Clear();
    EXPECT_EQ(0, fa.intN.SetValueChecked(n, 1, 1));
    EXPECT_EQ(4601, fa.intN.Value());
    EXPECT_DOUBLE_EQ(115.025e6, fa.analysisAt.Value());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ("Invalid N value - PLL Frequency out of range", boxes.Texts()[0]);
  }
}

// Halving the phase detector frequency makes N finer than the channels. 9201 x 12.5 kHz falls
// midway between two channels and goes to the upper one, so N itself is corrected to 9202.
TEST_F(Analysis, AnNOffTheChannelGridSnapsToTheNearestChannel) {
  spec.pdFreq.SetValue(12.5e3, 0);
  fa.RefreshDividerLimits();
  ASSERT_EQ(1, fa.intN.SetValueChecked(9201, 1, 1));  // 115.0125 MHz: half a channel
  EXPECT_DOUBLE_EQ(115.025e6, fa.analysisAt.Value());
  EXPECT_EQ(9202, fa.intN.Value());
}

// 120.01 MHz is 0.4 of a channel above 120 MHz and goes down to it, giving N = 4800. Unlike an
// edit of N, a frequency beyond the range is not refused but moved to the edge, 130 MHz / 25 kHz =
// 5200.
TEST_F(Analysis, EditingTheAnalysisFrequencyUpdatesN) {
  fa.RefreshDividerLimits();
  ASSERT_EQ(1, fa.analysisAt.SetValueChecked(120.01e6, 1, 1));
  EXPECT_DOUBLE_EQ(120e6, fa.analysisAt.Value());  // snapped
  EXPECT_EQ(4800, fa.intN.Value());
  // Past the range the edit lands on its last channel.
  ASSERT_EQ(1, fa.analysisAt.SetValueChecked(131e6, 1, 1));
  EXPECT_DOUBLE_EQ(130e6, fa.analysisAt.Value());
  EXPECT_EQ(5200, fa.intN.Value());
}

// With a 1 MHz phase detector and modulus 100, 115.37 MHz splits into N = 115 and F = 37, and F =
// 50 moves the frequency to 115.5 MHz. The modulus is set both in the specifications and in the
// record so that the two agree.
TEST_F(Analysis, FractionalDividersFollowTheAnalysisFrequency) {
  spec.pllType = 1;
  spec.modulus.SetValue(100, 0);
  spec.pdFreq.SetValue(1e6, 0);
  spec.channelSpacing.SetValue(10e3, 0);
  PLLContext ctx;
  ctx.pllType = 1;
  ctx.modulus = 100;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115.37e6;
  fa.ApplyContext(ctx);
  EXPECT_EQ(115, fa.intN.Value());
  EXPECT_EQ(37, fa.fracF.Value());
  ASSERT_EQ(1, fa.fracF.SetValueChecked(50, 1, 1));
  EXPECT_DOUBLE_EQ(115.5e6, fa.analysisAt.Value());
  // Holds when at least one of the two edits is refused. F = 99 gives 115.99 MHz, which is in
  // range; N = 130 on top of it would be 130.99 MHz. The second edit is tried only if the first
  // was accepted.
  EXPECT_EQ(0, fa.fracF.SetValueChecked(99, 1, 1) && fa.intN.SetValueChecked(130, 1, 1));
  ASSERT_FALSE(boxes.Texts().empty());
  EXPECT_EQ("Invalid N value - PLL Frequency out of range", boxes.Texts().back());

  SimpleIniFile ini;
  fa.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  EXPECT_NE(std::string::npos, text.find("[FreqDomain]"));
  EXPECT_NE(std::string::npos, text.find("FRAC="));
  // Without a second modulus the key must be absent, not written as zero.
  EXPECT_EQ(std::string::npos, text.find("FRAC2="));
}

// Three words make up the divider here, and the option flag has to be set beside the second
// modulus. Each word is then edited on its own, so an F that leads out of the range is reported as
// a FRAC error and not as an N error.
TEST_F(Analysis, ASecondModulusWordFollowsAndAFractionOutsideTheRangeHasItsOwnText) {
  spec.pllType = 1;
  spec.frequencyOptions |= PLLSpecifications::kSecondModulus;
  spec.modulus.SetValue(100, 0);
  spec.modulus2.SetValue(10, 0);
  spec.pdFreq.SetValue(1e6, 0);
  spec.channelSpacing.SetValue(1e3, 0);
  PLLContext ctx;
  ctx.pllType = 1;
  ctx.modulus = 100;
  ctx.modulus2 = 10;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115.375e6;  // (115 + (37 + 5/10) / 100) x 1 MHz
  fa.ApplyContext(ctx);
  EXPECT_EQ(115, fa.intN.Value());
  EXPECT_EQ(37, fa.fracF.Value());
  EXPECT_EQ(5, fa.frac2.Value());
  SimpleIniFile ini;
  fa.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  EXPECT_NE(std::string::npos, text.find("FRAC2=5")) << text;

  // Both fractions are cleared before N goes to 130: with F = 37 still in place, N = 130 would
  // mean more than 130 MHz and be refused.
  ASSERT_EQ(1, fa.fracF.SetValueChecked(0, 1, 1));
  ASSERT_EQ(1, fa.frac2.SetValueChecked(0, 1, 1));
  ASSERT_EQ(1, fa.intN.SetValueChecked(130, 1, 1));  // the top of the range
  EXPECT_EQ(0, fa.fracF.SetValueChecked(50, 1, 1));  // 130.5 MHz
  EXPECT_EQ(0, fa.fracF.Value());
  EXPECT_DOUBLE_EQ(130e6, fa.analysisAt.Value());
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ("Invalid FRAC value - PLL Frequency out of range", boxes.Texts()[0]);
}

TEST_F(Analysis, IntegerNSettingsHaveNoFractionKeysAndHideTheirRows) {
  PLLContext ctx;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115e6;
  EdListRows rows;
  // The rows are added before the record is applied, so the visibility checked below is what they
  // have after ApplyContext.
  fa.AddParameterRows(&rows, -1);
  fa.ApplyContext(ctx);
  SimpleIniFile ini;
  fa.WriteProgramSettings(ini);
  std::string text;
  ini.AppendText(text);
  // The whole text is compared, leading blank line included, so an extra key such as FRAC would
  // fail here.
  EXPECT_EQ("\n[FreqDomain]\nFrequency=115000000.000000\nINT=4600\n", text);
  // group, its four rows and the band row; N, F and F2 under "Analysis at"
  const std::vector<EdListRow*> group = rows.GetChildren(rows.GetChildren(-1)[0]->id);
  ASSERT_EQ(5u, group.size());
  const std::vector<EdListRow*> dividers = rows.GetChildren(group[3]->id);
  ASSERT_EQ(3u, dividers.size());
  EXPECT_TRUE(rows.IsShown(dividers[0]->id));
  EXPECT_FALSE(rows.IsShown(dividers[1]->id));
  EXPECT_FALSE(rows.IsShown(dividers[2]->id));
  EXPECT_FALSE(rows.IsShown(group[4]->id));  // no band handling
}

// Without a nominal entry the list holds the lower side at index 0 and the upper at 1, while the
// ids are 1 and 2. The empty lower name shows as "LF VCO". The stored choice is separate from what
// the list shows, which is how it outlives a spell without overlap.
TEST_F(Analysis, TheBandChoiceRemembersTheUserSideAcrossAnOverlap) {
  host.vcoOptions = 0x200;  // band noted, no nominal default
  host.nominal = false;
  host.lowerBand = "";
  host.upperBand = "Band 2";
  host.transition = true;
  PLLContext ctx;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115e6;
  fa.ApplyContext(ctx);
  // 0xF0 keeps just the band bits, so other flags cannot disturb the comparison.
  EXPECT_EQ(AnalysisFlags::kBandNote, fa.GetFlags() & 0xF0);
  EXPECT_EQ(1, fa.GetBandTransition());
  EXPECT_EQ("Band 2", fa.bandSel.GetCurrentText());  // the upper side by default
  fa.bandSel.SelectIndex(0, 0);
  EXPECT_EQ("LF VCO", fa.bandSel.GetCurrentText());
  // Outside an overlap the list has nothing to offer and says "N/A", yet the stored id stays 1;
  // when the overlap returns, the user's lower side comes back rather than the default upper one.
  host.transition = false;
  fa.UpdateVCOBandChoice(0);
  EXPECT_EQ("N/A", fa.bandSel.GetCurrentText());
  EXPECT_EQ(1, fa.GetStoredBandChoice());
  host.transition = true;
  fa.UpdateVCOBandChoice(0);
  EXPECT_EQ("LF VCO", fa.bandSel.GetCurrentText());
  EXPECT_EQ(1, fa.GetBandChoiceId());
  host.vcoOptions = 0x400 | 0x4;
  host.nominal = true;
  // The band bits are worked out afresh from the VCO options: the earlier band note must be gone,
  // not merely joined by the new bits.
  fa.ApplyContext(ctx);
  EXPECT_EQ(AnalysisFlags::kBandKvNote | AnalysisFlags::kBandLowSide, fa.GetFlags() & 0xF0);
}

// The same index means different sides. With a nominal entry the list is "Nominal", lower, upper,
// so index 2 is the upper side; without it index 0 is the lower. The id does not shift: 1 is
// lower, 2 is upper.
struct StoredBand {
  bool nominal;
  int index;         // chosen in the list
  const char* text;  // what the reopened document shows
  int id;
};

class StoredBandChoice : public Analysis, public ::testing::WithParamInterface<StoredBand> {};

TEST_P(StoredBandChoice, ComesBackWithTheDocument) {
  host.vcoOptions = 0x200;
  host.nominal = GetParam().nominal;
  host.transition = true;
  PLLContext ctx;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115e6;
  fa.ApplyContext(ctx);
  fa.bandSel.SelectIndex(GetParam().index, 0);  // not the default side
  ASSERT_EQ(GetParam().text, fa.bandSel.GetCurrentText());
  platform::Archive out = platform::Archive::ForStoring();
  fa.Serialize(out, 0, 0);

  // The reopened object shares the host but has never seen the choice, so the side it shows can
  // only have come from the archive.
  FrequencyAnalysis back("FreqDomain", &host.doc, &host);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  back.Serialize(in, 0, 0);
  EXPECT_EQ(GetParam().text, back.bandSel.GetCurrentText());
  EXPECT_EQ(GetParam().id, back.GetBandChoiceId());
  // The fake host records the band it is asked for, which shows that the pass uses the restored id
  // and not just the list text.
  back.Calculate(nullptr, 1);
  EXPECT_EQ(GetParam().id, host.selectedBand);  // and the pass uses it
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sides, StoredBandChoice, ::testing::Values(
  StoredBand{false, 0, "LF VCO", 1},  // default would be the upper side
  StoredBand{true, 2, "HF VCO", 2}    // default would be "Nominal"
));
// clang-format on

// Band names with a NUL inside: the reopened document keeps the chosen side, and its next save is the
// same bytes.
TEST_F(Analysis, BandNamesWithANulKeepTheChosenSideAcrossSaveAndReopen) {
  host.vcoOptions = 0x200;
  host.nominal = true;
  host.transition = true;
  // The lengths are given because a string built from a bare literal would end at the NUL, leaving
  // "Lo" and "Hi".
  host.lowerBand = std::string("Lo\0w", 4);
  host.upperBand = std::string("Hi\0gh", 5);
  PLLContext ctx;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115e6;
  fa.ApplyContext(ctx);
  fa.bandSel.SelectIndex(2, 0);  // the upper side; "Nominal" is the default
  ASSERT_EQ(2, fa.GetBandChoiceId());
  platform::Archive out = platform::Archive::ForStoring();
  fa.Serialize(out, 0, 0);

  FrequencyAnalysis back("FreqDomain", &host.doc, &host);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  back.Serialize(in, 0, 0);
  EXPECT_EQ(2, back.GetBandChoiceId());
  // Compares full strings, so the characters behind the NUL count too.
  EXPECT_EQ(host.upperBand, back.bandSel.GetCurrentText());
  EXPECT_TRUE(boxes.Shown().empty());
  platform::Archive again = platform::Archive::ForStoring();
  back.Serialize(again, 0, 0);
  EXPECT_EQ(out.Bytes(), again.Bytes());
}

// The record is read field by field into the parameters, the grid, the mask and the band choice: cut
// anywhere, the component keeps its own.
TEST_F(Analysis, EveryCutOfTheRecordLeavesTheAnalysisAsItWas) {
  // The settings differ from those of a new object, 100 Hz against 10 Hz for instance, so a field
  // taken from a cut record would show in its bytes.
  host.vcoOptions = 0x200;
  host.nominal = true;
  host.transition = true;
  PLLContext ctx;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115e6;
  ctx.freqDomainMinFrequency = 100;
  ctx.freqDomainMaxFrequency = 1e7;
  ctx.freqDomainPointsPerDecade = 20;
  fa.ApplyContext(ctx);
  fa.bandSel.SelectIndex(2, 0);
  fa.Calculate(nullptr, 1);
  // A component's stored bytes serve as the snapshot of its state; comparing two of them covers
  // the stored fields without listing them.
  auto stored = [](FrequencyAnalysis& part) {
    platform::Archive out = platform::Archive::ForStoring();
    part.Serialize(out, 0, 0);
    return out.Bytes();
  };
  FrequencyAnalysis open("FreqDomain", &host.doc, &host);
  // Gets the full record, a way to take a snapshot of the target and a way to load into it; the
  // target is the same object throughout, so damage from one cut would carry over to the next.
  ExpectEveryCutRefusedWithNothingChanged(
      stored(fa), [&] { return stored(open); }, [&](platform::Archive& in) { open.Serialize(in, 0, 0); });
}

// The side remembered while the list says "N/A" is no part of the record: a refused record that names
// another side (its count read last) leaves the remembered one, which the next overlap shows.
TEST_F(Analysis, ARefusedRecordLeavesTheRememberedBandSide) {
  // Source and target disagree on purpose: the record names the lower side, id 1, while fa
  // remembers the upper one, id 2. A load that took over the side before refusing the record would
  // leave 1 behind.
  host.vcoOptions = 0x200;
  host.nominal = false;
  host.upperBand = "Band 2";
  host.transition = true;
  PLLContext ctx;
  ctx.SetResetOtherParameters(0);
  ctx.analysisFrequency = 115e6;
  FrequencyAnalysis source("FreqDomain", &host.doc, &host);
  source.ApplyContext(ctx);
  source.bandSel.SelectIndex(0, 0);  // "LF VCO"
  // This out-of-range count is what makes the record refused; the band choice in it is valid.
  source.pointsPerDecade.SetValue(1e300, 0);
  platform::Archive out = platform::Archive::ForStoring();
  source.Serialize(out, 0, 0);

  fa.ApplyContext(ctx);
  ASSERT_EQ("Band 2", fa.bandSel.GetCurrentText());
  // Ending the overlap moves the side out of the list and into the remembered choice, the state
  // that the refused load must not touch.
  host.transition = false;
  fa.UpdateVCOBandChoice(0);
  ASSERT_EQ(2, fa.GetStoredBandChoice());
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  EXPECT_THROW(fa.Serialize(in, 0, 0), platform::ArchiveError);
  // Asked for directly, because comparing stored bytes would not reveal a change to it.
  EXPECT_EQ(2, fa.GetStoredBandChoice());
  host.transition = true;
  fa.UpdateVCOBandChoice(0);
  EXPECT_EQ("Band 2", fa.bandSel.GetCurrentText());
}

// A grid has decades x points + 1 entries. 1 Hz to 100 MHz at 50 per decade gives 401 and is
// accepted, one decade more gives 451 and is refused. Equal ends are refused as well.
struct GridCase {
  double fmin, fmax, p;
  bool accepted;
};

class PassGrid : public Analysis, public ::testing::WithParamInterface<GridCase> {};

TEST_P(PassGrid, TheRecalculationHoldsTheGridToItsLimit) {
  fa.analysisAt.SetValue(115e6, 0);
  fa.minFreq.SetValue(GetParam().fmin, 0);
  fa.maxFreq.SetValue(GetParam().fmax, 0);
  fa.pointsPerDecade.SetValue(GetParam().p, 0);
  if (GetParam().accepted) {
    EXPECT_NO_THROW(fa.Calculate(nullptr, 1));
    // The frequency reaching the sink shows that the pass ran through to its report and did not
    // just return quietly.
    EXPECT_EQ(115e6, report.analysisFrequency);
  } else {
    EXPECT_THROW(fa.Calculate(nullptr, 1), XRecalc);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, PassGrid, ::testing::Values(
  GridCase{10, 1e6, 10, true}, GridCase{1, 1e8, 50, true}, GridCase{1, 1e9, 50, false},
  GridCase{1e3, 1e3, 10, false}
));
// clang-format on

TEST_F(Analysis, TheAuxiliaryPlotIsCarriedThroughTheAuxiliaryOutput) {
  // A falling VCO law gives the pass a real noise curve, so the 6 dB taken off by the fake host
  // can be compared point by point.
  host.vco.level = -100;
  host.vco.slope = -20;
  fa.analysisAt.SetValue(115e6, 0);
  fa.Calculate(nullptr, 1);
  // Created results belong to the analysis.
  auto* aux = dynamic_cast<YARealResult*>(fa.CreateResult(FrequencyResultId::kAuxOPPhaseNoise, 0));
  ASSERT_NE(nullptr, aux);
  // Returns 0 rather than throwing while the host has no auxiliary output; the same result object
  // is computed successfully once there is one.
  EXPECT_EQ(0, fa.CalculateResult(aux, 0));  // no auxiliary output
  host.auxActive = true;
  ASSERT_EQ(1, fa.CalculateResult(aux, 0));
  EXPECT_EQ(115e6, host.carriedFrequency);
  // The floor handed on is the one the host gave out through VCONoise, so it has to survive from
  // the pass to the later plot calculation.
  EXPECT_EQ(host.vcoFloor, host.carriedFloor);
  const FrequencyPass& p = fa.Pass();
  ASSERT_EQ(p.Count(), aux->values.n);
  for (int i = 0; i < p.Count(); ++i) {
    ASSERT_GT(p.total[i], 0);
    // The tiny 1e-30 keeps the logarithm finite and matters nothing beside a real noise power. The
    // 6 is the host's, so the host must have been called exactly once for this result.
    EXPECT_NEAR(10 * std::log10(p.total[i] + 1e-30) - 6, aux->values[i], 1e-9);
  }
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // frequency text open.
  EXPECT_EQ(0u, aux->caption.rfind("RFoutB - Phase Noise at ", 0)) << aux->caption;
  // The main plot is then named after the main output.
  YAResult* main = fa.CreateResult(FrequencyResultId::kOutputPhaseNoise, 0);
  ASSERT_EQ(1, fa.CalculateResult(main, 0));
  const std::string caption = static_cast<YARealResult&>(*main).caption;
  EXPECT_EQ(0u, caption.rfind("RFOUT - Phase Noise at ", 0)) << caption;
}

// A plot trace of the mask: it answers for the mask's identifier while shown.
class MaskTrace : public YADataUser {
 public:
  // The source is matched by address: MaskTraceCode returns an identifier, not an object to read
  // from.
  int UsesSource(const void* source) override {
    return shown && source == FrequencyAnalysis::MaskTraceCode();
  }
  void Calculate(YARecalcManager*, int) override {}
  bool shown = false;
};

// Three states are tried in turn: no plot, a plot whose mask trace is hidden, and one whose trace
// is shown. The margin is worked out during the pass, so Calculate is run again after each change.
TEST_F(Analysis, TheReportMeasuresTheMarginOnlyWhileAPlotShowsTheMask) {
  host.vco.level = -100;
  host.vco.slope = -20;
  std::string errors;
  ASSERT_TRUE(fa.Mask().ParseText("10, -20, 1M, -120", errors));
  fa.analysisAt.SetValue(115e6, 0);
  fa.Calculate(nullptr, 1);
  ASSERT_EQ(PhaseNoiseEntry::kNoMargin, report.entries.at(1).margin);  // no plot at all

  YAResult* plot = fa.CreateResult(FrequencyResultId::kOutputPhaseNoise, 0);
  ASSERT_NE(nullptr, plot);
  MaskTrace trace;
  plot->AddUser(&trace, 0xFFFFFFFFu, 1);
  fa.Calculate(nullptr, 1);
  EXPECT_EQ(PhaseNoiseEntry::kNoMargin, report.entries.at(1).margin);  // the trace is hidden
  trace.shown = true;
  fa.Calculate(nullptr, 1);
  // At 1 kHz the mask is -20 - 100 x 2/5 = -60 dBc/Hz (straight in log f from 10 Hz to 1 MHz).
  const PhaseNoiseEntry& e = report.entries.at(1);
  ASSERT_EQ(1000, e.offset);
  // The margin is mask minus noise, positive while the noise stays below the mask.
  EXPECT_NEAR(-60 - e.total, e.margin, 1e-9);
}

// Changing the axis of a result while it is being calculated leaves its plot out of date, so it
// has to be queued once more. Queuing it when the axis already fits would make it recalculate
// without end, which the second result guards against.
TEST_F(Analysis, TheSpurPlotIsQueuedAgainOnlyWhenItsAxisMoves) {
  fa.analysisAt.SetValue(115e6, 0);
  fa.Calculate(nullptr, 1);
  auto* moved = dynamic_cast<YARealResult*>(fa.CreateResult(FrequencyResultId::kReferenceSpurs, 0));
  auto* kept = dynamic_cast<YARealResult*>(fa.CreateResult(FrequencyResultId::kReferenceSpurs, 0));
  ASSERT_NE(nullptr, moved);
  ASSERT_NE(nullptr, kept);
  // The axis spreads over the PD harmonics: 25 kHz, 3 of them.
  kept->xRange->Set(-75e3, 75e3, 7, 0);
  YARecalcManager* manager = host.doc.GetRecalcManager();
  // With automatic recalculation off, a queued result stays in the queue where IsQueued can see
  // it.
  manager->autoRecalc = 0;
  ASSERT_FALSE(manager->IsQueued(moved));
  ASSERT_FALSE(manager->IsQueued(kept));
  ASSERT_EQ(1, fa.CalculateResult(moved, 0));
  EXPECT_EQ(-75e3, moved->GetXRange()->GetStart());
  EXPECT_EQ(75e3, moved->GetXRange()->GetStop());
  // Three harmonics on either side plus the centre make 7 points from -75 to 75 kHz.
  EXPECT_EQ(7, moved->GetXRange()->GetCount());
  EXPECT_TRUE(manager->IsQueued(moved));
  ASSERT_EQ(1, fa.CalculateResult(kept, 0));
  EXPECT_FALSE(manager->IsQueued(kept));
}

// 10 Hz to 1 MHz at 10 points per decade gives 51 entries; a rebuild up to 10 MHz would give 61,
// so an unchanged count shows that the old vectors were kept.
TEST_F(Analysis, AnUnchangedPassWithoutForceKeepsTheVectors) {
  fa.analysisAt.SetValue(115e6, 0);
  fa.Calculate(nullptr, 1);
  const int n = fa.Pass().Count();
  fa.maxFreq.SetValue(1e7, 0);
  fa.Calculate(nullptr, 0);
  EXPECT_EQ(n, fa.Pass().Count());
}

// The header is checked byte by byte: a 2-byte version, a 4-byte legacy word, then 4 bytes of
// flags, each low byte first. The flags 0x1020 therefore appear as 0x20 at offset 6 and 0x10 at
// offset 7.
TEST_F(Analysis, TheStoredSectionComesBackAndAVersion3LegacyWordMeansBandKv) {
  fa.minFreq.SetValue(100, 0);
  fa.maxFreq.SetValue(1e7, 0);
  fa.analysisAt.SetValue(120e6, 0);
  fa.SetFlags(0x1000 | AnalysisFlags::kBandNote);
  std::string errors;
  fa.Mask().ParseText("1k -80 1M -140", errors);
  platform::Archive out = platform::Archive::ForStoring();
  fa.Serialize(out, 0, 0);
  const std::vector<std::uint8_t> bytes = out.Bytes();
  ASSERT_GT(bytes.size(), 10u);
  EXPECT_EQ(4, bytes[0]);
  EXPECT_EQ(0, bytes[1]);
  EXPECT_EQ(0x20, bytes[6]);  // flags after the legacy word
  EXPECT_EQ(0x10, bytes[7]);

  FrequencyAnalysis back("FreqDomain", &host.doc, &host);
  platform::Archive in = platform::Archive::FromBytes(bytes);
  back.Serialize(in, 1, 0);  // a modulus of 1 counts as integer-N
  // Ending exactly at the last byte shows that reading and writing agree on the layout.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(100, back.minFreq.Value());
  EXPECT_EQ(1e7, back.maxFreq.Value());
  EXPECT_EQ(120e6, back.analysisAt.Value());
  EXPECT_EQ(4800, back.intN.Value());  // recomputed, not stored
  EXPECT_EQ(0, back.GetModulus());
  EXPECT_EQ(0x1000u | AnalysisFlags::kBandNote, back.GetFlags());
  ASSERT_EQ(1u, back.Mask().items.size());

  // Version 3: the same body without the flag word, with a nonzero legacy word.
  std::vector<std::uint8_t> v3(bytes);
  // Turns the record into an older one by hand: version 3, a legacy word of 1, and the four flag
  // bytes at offsets 6 to 9 cut out so that the parameters follow directly.
  v3[0] = 3;
  v3[2] = 1;
  v3.erase(v3.begin() + 6, v3.begin() + 10);
  platform::Archive in3 = platform::Archive::FromBytes(v3);
  FrequencyAnalysis old3("FreqDomain", &host.doc, &host);
  old3.Serialize(in3, 0, 0);
  // The whole flag word is compared, so nothing but the bit derived from the legacy word may be
  // set.
  EXPECT_EQ(AnalysisFlags::kBandKvNote, old3.GetFlags());
  EXPECT_EQ(120e6, old3.analysisAt.Value());

  // 4 is the newest version the reader knows; a higher one is refused even though the body is
  // unchanged.
  std::vector<std::uint8_t> v5(bytes);
  v5[0] = 5;
  platform::Archive in5 = platform::Archive::FromBytes(v5);
  FrequencyAnalysis newer("FreqDomain", &host.doc, &host);
  EXPECT_THROW(newer.Serialize(in5, 0, 0), platform::ArchiveError);
}

// A stored "Pts per Decade" is cast to int for the grid and the design record: one that is no count in 1 to
// 200 is refused on loading, naming the value, and the analysis keeps everything it had.
TEST_F(Analysis, AStoredPointsPerDecadeThatIsNoCountIsRefusedAndTheAnalysisKept) {
  struct Case {
    double stored;
    const char* message;  // null: refused, by whichever check meets it first
  };
  // The cases sit around the limits and around the cast: 0.5 would be cut to 0, 201 is one too
  // many, and -2147483649 is one below the smallest 32-bit integer. NaN is false in every ordered
  // comparison, so a test for "below 1 or above 200" alone would let it through.
  const Case cases[] = {
      {1e300, "FreqDomain record holds \"Pts per Decade\" = 1e+300, which must be from 1 to 200"},
      {-1, "FreqDomain record holds \"Pts per Decade\" = -1, which must be from 1 to 200"},
      {0.5, "FreqDomain record holds \"Pts per Decade\" = 0.5, which must be from 1 to 200"},
      {201, "FreqDomain record holds \"Pts per Decade\" = 201, which must be from 1 to 200"},
      {-2147483649.0,
       "FreqDomain record holds \"Pts per Decade\" = -2.14748e+09, which must be from 1 to 200"},
      {std::nan(""), nullptr},
  };
  fa.minFreq.SetValue(100, 0);
  fa.maxFreq.SetValue(1e7, 0);
  fa.analysisAt.SetValue(120e6, 0);
  std::string errors;
  ASSERT_TRUE(fa.Mask().ParseText("1k -80 1M -140", errors));
  auto stored = [](FrequencyAnalysis& a) {
    platform::Archive out = platform::Archive::ForStoring();
    a.Serialize(out, 0, 0);
    return out.Bytes();
  };
  const std::vector<std::uint8_t> before = stored(fa);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The damaged record also carries a different minimum and analysis frequency, 30 Hz and 110
    // MHz, so that a load which stops halfway would be noticed in fa.
    FrequencyAnalysis damaged("FreqDomain", &host.doc, &host);
    damaged.minFreq.SetValue(30, 0);
    damaged.analysisAt.SetValue(110e6, 0);
    // The raw setter places the value as it is, NaN included.
    damaged.pointsPerDecade.SetRawValue(c.stored);
    platform::Archive in = platform::Archive::FromBytes(stored(damaged));
    try {
      fa.Serialize(in, 0, 0);
      // Reached only if the load did not throw; the catch below takes ArchiveError alone, so
      // another exception type fails the test too.
      ADD_FAILURE() << "loaded";
    } catch (const platform::ArchiveError& e) {
      if (c.message)
        EXPECT_EQ(0u, e.Message().find(c.message)) << e.Message();
      else
        EXPECT_FALSE(e.Message().empty());
    }
    // The byte comparison covers the mask and the grid as well; the two values after it make a
    // failure easier to read.
    EXPECT_EQ(before, stored(fa));
    EXPECT_EQ(100, fa.minFreq.Value());
    EXPECT_EQ(120e6, fa.analysisAt.Value());
  }
  // Whatever the parameter holds, the design record gets a count in range.
  struct Count {
    double value;
    int count;
  };
  // FillContext limits the count instead of refusing it: too large becomes 200, negative and NaN
  // become 1, and 12.7 loses its fraction.
  for (Count c : {Count{1e300, 200}, Count{-5, 1}, Count{std::nan(""), 1}, Count{12.7, 12}}) {
    fa.pointsPerDecade.SetRawValue(c.value);
    PLLContext out;
    fa.FillContext(out);
    EXPECT_EQ(c.count, out.freqDomainPointsPerDecade) << c.value;
  }
}

// Versions 1 and 2 wrote no legacy word, no flag word and no band choice; version 1 had no mask.
struct OldBody {
  std::int16_t version;
  bool withMask;
};

class OldStoredSection : public Analysis, public ::testing::WithParamInterface<OldBody> {};

// The old body is written field by field, since the current Serialize stores version 4 only. The
// order has to match the reader's: version, four parameters, grid, then the mask for version 2.
TEST_P(OldStoredSection, LoadsWithoutTheLaterFields) {
  fa.minFreq.SetValue(100, 0);
  fa.maxFreq.SetValue(1e7, 0);
  fa.pointsPerDecade.SetValue(20, 0);
  fa.analysisAt.SetValue(120e6, 0);
  platform::Archive out = platform::Archive::ForStoring();
  out.WriteInt16(GetParam().version);
  for (ELDouble* p : {&fa.minFreq, &fa.maxFreq, &fa.pointsPerDecade, &fa.analysisAt}) p->Serialize(out);
  // Five decades at 20 points plus the first one make the 101 entries expected after loading.
  YALogarithmicRange grid(100, 1e7, 20, 1);
  grid.Serialize(out);
  PlotMask stored;
  std::string errors;
  ASSERT_TRUE(stored.ParseText("1k -80 1M -140", errors));
  stored.name = "Old mask";
  if (GetParam().withMask) stored.Serialize(out);

  FrequencyAnalysis back("FreqDomain", &host.doc, &host);
  // Flags and mask are filled beforehand, because on a fresh object a reader that skips the absent
  // fields would look the same as one that resets them.
  back.SetFlags(AnalysisFlags::kHideAcp);
  back.Mask().name = "Previous";
  ASSERT_TRUE(back.Mask().ParseText("10 -60 1k -100", errors));
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  back.Serialize(in, 0, 0);
  // Both versions must be consumed to the last byte; reading a field the version never had would
  // run past the end.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(0u, back.GetFlags());
  EXPECT_EQ(100, back.minFreq.Value());
  EXPECT_EQ(1e7, back.maxFreq.Value());
  EXPECT_EQ(20, back.pointsPerDecade.Value());
  EXPECT_EQ(120e6, back.analysisAt.Value());
  EXPECT_EQ(4800, back.intN.Value());
  EXPECT_EQ(100, back.GetFrequencyRange().GetStart());
  EXPECT_EQ(101, back.GetFrequencyRange().GetCount());
  if (GetParam().withMask) {
    EXPECT_EQ("Old mask", back.Mask().name);
    ASSERT_EQ(1u, back.Mask().items.size());
  } else {
    EXPECT_EQ("", back.Mask().name);  // emptied, not left from before
    EXPECT_TRUE(back.Mask().items.empty());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, OldStoredSection, ::testing::Values(
  OldBody{1, false}, OldBody{2, true}
));
// clang-format on

TEST_F(Analysis, ATranslationLoopRetunesTheOscillatorsOnAnEdit) {
  // The flag is set before the check because it makes the edit reach the oscillators. Id 4 is the
  // analysis frequency, and the host records the output frequency of the settings it receives. An
  // id with no parameter behind it returns 0.
  fa.analysisAt.SetValue(115e6, 0);
  fa.SetFlags(AnalysisFlags::kTranslationLoop);
  ASSERT_EQ(1, fa.CheckUpdate(4));
  EXPECT_EQ(115e6, host.retunedTo);
  EXPECT_EQ(0, fa.CheckUpdate(9));
}

}  // namespace
