// The report option pages' plain half: the offset list, value checks, cross checks and what each page writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ReportRecords.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "foundation/Exceptions.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PLLReport.h"
#include "presentation/ReportOptionPages.h"

namespace {

// Holds a report with its default options, which many tests rely on as the "unchanged" values, and
// records the messages the pages show so that tests can read them.
class ReportPagesTest : public ::testing::Test {
 protected:
  // Declared before the report, which takes its address.
  CYAWorkbookDoc doc{"Book"};
  PLLReport report{PLLReport::kName, &doc};
  platform::RecordingMessageSink messages;
  // Must follow messages: it refers to that sink and has to be destroyed before it.
  platform::ScopedMessageSink scoped{messages};
};

struct OffsetCase {
  const char* text;
  // Compared exactly, in number and order. An entry may be an expression, so "2*5k" is 2 * 5000 =
  // 10000, and an empty text gives an empty list, not an error.
  std::vector<double> values;
};

class OffsetListTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetListTest, ReadsValuesWithSuffixes) {
  EXPECT_EQ(ParseOffsetList(GetParam().text), GetParam().values);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, OffsetListTest, ::testing::Values(
    OffsetCase{"100, 1k, 10k", {100, 1000, 10000}},
    OffsetCase{"10, 100, 1k, 12.5k, 100k, 1M", {10, 100, 1000, 12500, 100000, 1e6}},
    OffsetCase{"", {}},
    OffsetCase{"2*5k,1e3", {10000, 1000}}));
// clang-format on

TEST(OffsetList, BlankInsteadOfCommaIsCommaExpectedWithoutPosition) {
  // Caught by hand because the exception's fields are checked; FAIL covers the case where nothing
  // is thrown.
  try {
    ParseOffsetList("100, 1k 10k");
    FAIL() << "no error";
  } catch (const BadSyntax& e) {
    EXPECT_EQ(e.message, "Comma Expected");
    // No position is known for this error. The page hands the same -1 on as its caret, as the
    // syntax error test below shows.
    EXPECT_EQ(e.position, -1);
  }
}

TEST(OffsetList, StopsAfterAHundredValues) {
  std::string text;
  // Commas go between the values, with none after the last, so the text is valid apart from its
  // length. Values 101 to 105 are dropped without an error.
  for (int i = 1; i <= 105; ++i) text += std::to_string(i) + (i < 105 ? "," : "");
  const std::vector<double> values = ParseOffsetList(text);
  ASSERT_EQ(values.size(), 100u);
  EXPECT_EQ(values.back(), 100);
}

TEST_F(ReportPagesTest, SameCountKeepsEntryValuesNewCountDiscardsThem) {
  PhaseNoiseReportPage page(&report);
  report.phaseNoiseEntries.assign(3, PhaseNoiseEntry{});
  // Marks the middle entry. Saving three offsets over three entries must replace the offsets and
  // leave this total alone.
  report.phaseNoiseEntries[1].total = -95;
  page.offsetListText = "100, 1k, 10k";
  int caret = 0;
  ASSERT_TRUE(page.Save(&caret));
  ASSERT_EQ(report.phaseNoiseEntries.size(), 3u);
  EXPECT_EQ(report.phaseNoiseEntries[0].offset, 100);
  EXPECT_EQ(report.phaseNoiseEntries[1].offset, 1000);
  EXPECT_EQ(report.phaseNoiseEntries[2].offset, 10000);
  EXPECT_EQ(report.phaseNoiseEntries[1].total, -95);

  // Two offsets against three entries: the list is rebuilt with fresh entries, so the -95 is gone
  // and the total is 0.
  page.offsetListText = "100, 1k";
  ASSERT_TRUE(page.Save(&caret));
  ASSERT_EQ(report.phaseNoiseEntries.size(), 2u);
  EXPECT_EQ(report.phaseNoiseEntries[1].total, 0);
}

TEST_F(ReportPagesTest, SyntaxErrorIsShownAndChangesNothing) {
  PhaseNoiseReportPage page(&report);
  const std::size_t before = report.phaseNoiseEntries.size();
  page.offsetListText = "100, 1k 10k";
  // Starts at 0 so that the -1 checked below must have been written by Save.
  int caret = 0;
  EXPECT_FALSE(page.Save(&caret));
  EXPECT_EQ(caret, -1);
  EXPECT_EQ(page.failedControl, 3104);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Comma Expected"});
  EXPECT_EQ(report.phaseNoiseEntries.size(), before);

  // A parser error carries the position of the bad token.
  page.offsetListText = "100, 1k, )";
  EXPECT_FALSE(page.Save(&caret));
  // The stray parenthesis is at index 9, after a blank at index 8; either position is accepted.
  EXPECT_GE(caret, 8);
}

TEST_F(ReportPagesTest, CancelledPageNeverParses) {
  PhaseNoiseReportPage page(&report);
  page.offsetListText = "nonsense here";
  // After Cancel, Save reports success without reading the text, so even text that can't be parsed
  // raises no message.
  page.Cancel();
  int caret = 0;
  EXPECT_TRUE(page.Save(&caret));
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ReportPagesTest, PhaseNoiseSpurCountRangeWritesNothingOnRefusal) {
  PhaseNoiseReportPage page(&report);
  // Changed before the refused saves, to show that one bad field keeps the whole page from being
  // written: the report's value must stay 1 until the count is valid.
  page.phaseNoiseTable = 0;
  // Just below and just above the accepted range, then text that is no number. The 9 saved
  // afterwards is the upper end.
  for (const char* bad : {"0", "10", "x"}) {
    page.fracSpurCountText = bad;
    EXPECT_FALSE(page.Save()) << bad;
    EXPECT_EQ(page.failedControl, 3484);
    EXPECT_EQ(report.options.phaseNoiseTable, 1);
  }
  page.fracSpurCountText = "9";
  page.offsetListText = "1k, 2k";
  EXPECT_TRUE(page.Save());
  EXPECT_EQ(report.options.fracSpurCount, 9);
  EXPECT_EQ(report.options.phaseNoiseTable, 0);
  EXPECT_EQ(report.options.offsetListText, "1k, 2k");
}

// Every parameter refuses zero with its own message and keeps its value.
struct CheckCase {
  int page;  // 0 jitter, 1 FM, 2 ACI, 3 lock times
  // Parameter number within its page, counted from 1.
  int id;
  const char* message;
};

// Uses WithParamInterface because TestWithParam would bring in ::testing::Test a second time
// beside the fixture.
class ParameterCheckTest : public ReportPagesTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ParameterCheckTest, ZeroIsRefusedPositiveAccepted) {
  PhaseJitterReportPage jitter(&report);
  FMModReportPage fm(&report);
  ACIReportPage aci(&report);
  LockTimeReportPage lock(&report);
  // The order must match the page numbers in CheckCase, which index this array.
  ReportOptionPage* pages[] = {&jitter, &fm, &aci, &lock};
  ELDouble& param = pages[GetParam().page]->Param(GetParam().id);
  const double before = param.Value();
  // Returns 0 on refusal and 1 on acceptance. The refusal must leave the value as it was and show
  // exactly one message.
  EXPECT_EQ(param.SetValueChecked(0, 1, 1), 0);
  EXPECT_EQ(param.Value(), before);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{GetParam().message});
  // Doubling gives a value that is both valid and different, provided the default is above zero.
  EXPECT_EQ(param.SetValueChecked(before * 2, 1, 1), 1);
  EXPECT_EQ(param.Value(), before * 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pages, ParameterCheckTest, ::testing::Values(
    CheckCase{0, 1, "Start Frequency must be > 0"},
    CheckCase{0, 2, "Stop Frequency must be > 0"},
    CheckCase{0, 3, "Loop Bandwidth must be > 0"},
    CheckCase{0, 4, "Filter Cutoff frequency must be > 0"},
    CheckCase{1, 1, "Start Frequency must be > 0"},
    CheckCase{1, 2, "Stop Frequency must be > 0"},
    CheckCase{1, 3, "FM Deviation must be > 0"},
    CheckCase{2, 1, "Center Frequency offset must be > 0"},
    CheckCase{2, 2, "Channel bandwidth > 0"},
    CheckCase{2, 3, "Center Frequency offset must be > 0"},
    CheckCase{2, 4, "Channel bandwidth > 0"},
    CheckCase{3, 1, "FrequencyTolerance must be > 0"},
    CheckCase{3, 2, "FrequencyTolerance must be > 0"},
    CheckCase{3, 3, "PhaseTolerance must be > 0"},
    CheckCase{3, 4, "PhaseTolerance must be > 0"},
    CheckCase{3, 5, "Lock Detect Threshold must be > 0V"}));
// clang-format on

TEST_F(ReportPagesTest, ParametersCarryTheReportValuesAndUnits) {
  // Set before the jitter page is built, so that the page has the new value to pick up.
  report.options.jitterStart = 2500;
  LockTimeReportPage lock(&report);
  PhaseJitterReportPage jitter(&report);
  EXPECT_EQ(jitter.Param(1).Value(), 2500);
  EXPECT_EQ(lock.ParamCount(), 5);
  EXPECT_EQ(lock.Param(3).GetUnitsText(), "deg");
  EXPECT_EQ(lock.Param(5).GetUnitsText(), "V");
  EXPECT_EQ(lock.Param(1).GetId(), 1);
}

TEST_F(ReportPagesTest, JitterRangesAndStartBelowStop) {
  PhaseJitterReportPage page(&report);
  page.jitter = 0;
  // A damping factor of 0 is refused, and so is an order of 21 below. Each bad field is put right
  // before the next is tried, so every refusal has one cause.
  page.dampingText = "0";
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(page.failedControl, 3117);
  page.dampingText = "0.5";
  page.orderText = "21";
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(page.failedControl, 3119);
  page.orderText = "0";  // an order of 0 is allowed
  // Above the stop frequency. Damping and order are valid by now, so this refusal comes from the
  // comparison of the two frequencies.
  page.Param(1).SetValue(30e6, 1);
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(messages.Texts().back(), "Start Frequency must be < Stop Frequency");
  // The page has held 0 since the start, but three refused saves have written none of it.
  EXPECT_EQ(report.options.jitter, 1);
  page.Param(1).SetValue(5000, 1);
  page.units = ReportOptions::kEvmPercent;
  EXPECT_TRUE(page.Save());
  EXPECT_EQ(report.options.jitter, 0);
  EXPECT_EQ(report.options.butterworthOrder, 0);
  EXPECT_EQ(report.options.dampingFactor, 0.5);
  EXPECT_EQ(report.options.jitterStart, 5000);
  EXPECT_EQ(report.options.jitterUnits, ReportOptions::kEvmPercent);
}

TEST_F(ReportPagesTest, FmStartBelowStop) {
  FMModReportPage page(&report);
  page.residualFm = 1;
  // Not below the page's default stop frequency, while the 200 tried next is.
  page.Param(1).SetValue(5000, 1);
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Start Frequency must be < Stop Frequency"});
  EXPECT_EQ(report.options.residualFm, 0);
  page.Param(1).SetValue(200, 1);
  EXPECT_TRUE(page.Save());
  EXPECT_EQ(report.options.residualFm, 1);
  EXPECT_EQ(report.options.fmStart, 200);
}

TEST(AdjacentChannelText, NamesTheFailingChannels) {
  EXPECT_EQ(AdjacentChannelOverlapText(false, false), "");
  EXPECT_EQ(AdjacentChannelOverlapText(true, false),
            "Channel 1 overlap carrier, reduce bandwidth and/or increase spacing");
  EXPECT_EQ(AdjacentChannelOverlapText(false, true),
            "Channel 2 overlap carrier, reduce bandwidth and/or increase spacing");
  EXPECT_EQ(AdjacentChannelOverlapText(true, true),
            "Channel 1 and channel 2 overlap carrier, reduce bandwidth and/or increase spacing");
}

// A channel overlaps the carrier when its offset is less than half its bandwidth: 15000 / 2 =
// 7500, so an offset of 5000 fails and 7500 passes. Switching a channel off skips this check for
// it.
TEST_F(ReportPagesTest, AdjacentChannelOverlapChecksOnlyCheckedChannels) {
  ACIReportPage page(&report);
  page.channel1 = 1;
  page.channel2 = 0;
  page.Param(1).SetValue(5000, 1);
  page.Param(2).SetValue(15000, 1);
  page.Param(3).SetValue(1000, 1);  // channel 2 would overlap, but it is off
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(messages.Texts().back(), "Channel 1 overlap carrier, reduce bandwidth and/or increase spacing");
  // Still the report's default, as the refused save wrote nothing.
  EXPECT_EQ(report.options.acp1Offset, 25000);
  page.channel2 = 1;
  EXPECT_FALSE(page.Save());
  EXPECT_EQ(messages.Texts().back(),
            "Channel 1 and channel 2 overlap carrier, reduce bandwidth and/or increase spacing");
  // Exactly half the bandwidth just clears the carrier.
  page.Param(1).SetValue(7500, 1);
  page.channel2 = 0;
  EXPECT_TRUE(page.Save());
  EXPECT_EQ(report.options.acp1Offset, 7500);
  // Written although channel 2 is off and its values would overlap: the check box decides what is
  // checked here, not what is stored.
  EXPECT_EQ(report.options.acp2Offset, 1000);
  EXPECT_EQ(report.options.acp2, 0);
}

TEST_F(ReportPagesTest, LockTimesWriteOnlyTheCheckedTolerances) {
  LockTimeReportPage page(&report);
  page.freqLock = 0;
  page.phaseLock = 1;
  page.lockDetect = 0;
  // All five get the same value, unlike any default, so the report shows which were written. Just
  // the two phase tolerances become 77; the frequency tolerances and the threshold keep 1000, 10
  // and 2.5 because their boxes are off.
  for (int id = 1; id <= 5; ++id) page.Param(id).SetValue(77, 1);
  EXPECT_TRUE(page.Save());
  EXPECT_EQ(report.options.freqLock, 0);
  EXPECT_EQ(report.options.lockDetect, 0);
  EXPECT_EQ(report.options.freqLockTolerance1, 1000);
  EXPECT_EQ(report.options.freqLockTolerance2, 10);
  EXPECT_EQ(report.options.phaseLockTolerance1, 77);
  EXPECT_EQ(report.options.phaseLockTolerance2, 77);
  EXPECT_EQ(report.options.lockDetectThreshold, 2.5);
}

}  // namespace
