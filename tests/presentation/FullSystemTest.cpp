// The whole System on the tutorial design: every part made by the full-System maker, the design pushed
// in through the design-record transfer, recalculated without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLSweepAnalysis.h"
#include "dataflow/YARecalcManager.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/FullSystem.h"
#include "presentation/PLLReport.h"
#include "tests/analysis/HeadlessSystem.h"

namespace {

class TutorialSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLoopFilterTypes();
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
    system = MakeFullSystem("System", &doc);
    design.SetTutorialDesign();
    design.SetResetLoopFilter(1);
    design.SetResetOtherParameters(1);
    system->ApplyContext(&design);
    analysis = dynamic_cast<FrequencyAnalysis*>(system->FindChild("FreqDomain"));
    report = dynamic_cast<PLLReport*>(system->FindChild(PLLReport::kName));
    sweep = dynamic_cast<PLLSweepAnalysis*>(system->FindChild("Sweep"));
    ASSERT_NE(nullptr, analysis);
    ASSERT_NE(nullptr, report);
    ASSERT_NE(nullptr, sweep);
    filter = system->GetLoopFilterManager()->GetFilter();
    ASSERT_NE(nullptr, filter);
    RecalcAll();
  }
  void RecalcAll() {
    doc.GetRecalcManager()->Recalc(1);
    ASSERT_EQ(std::string::npos, log.Text().find("Error")) << log.Text();
  }

  ShippedDataHost libraries;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  CYAWorkbookDoc doc{"Workbook"};
  YATextMessageLog log;
  std::unique_ptr<PLLManager> system;
  PLLContext design;
  FrequencyAnalysis* analysis = nullptr;
  PLLReport* report = nullptr;
  PLLSweepAnalysis* sweep = nullptr;
  LoopFilter* filter = nullptr;
};

// Each point of a sweep is the jitter a user would read in the report after typing that loop
// bandwidth in: the sweep recalculates the whole design at every step.
TEST_F(TutorialSystem, SweptJitterIsTheReportsJitterAtThatBandwidth) {
  // Limits inside the analysis range, which the tutorial's defaults are not.
  report->options.jitter = 1;
  report->options.jitterStart = 1000;
  report->options.jitterStop = 100000;
  const double designed = filter->loopBandwidth.Value();
  sweep->start.SetValue(designed, 0);
  sweep->stop.SetValue(designed * 10, 0);
  sweep->pointsPerDecade.SetValue(5, 0);
  ASSERT_TRUE(sweep->Prepare());
  RunJitterSweep(*sweep, *system, [this] { RecalcAll(); });
  Vector<double> swept, bandwidths;
  ASSERT_EQ(1, sweep->GetCurve(swept, bandwidths));
  ASSERT_EQ(sweep->Range().GetCount(), swept.n);
  ASSERT_GE(swept.n, 6);
  EXPECT_EQ(designed, filter->loopBandwidth.Value());

  for (int k : {0, swept.n / 2, swept.n - 1}) {
    SCOPED_TRACE(k);
    filter->loopBandwidth.SetValue(bandwidths[k], 1);
    RecalcAll();
    ASSERT_EQ(1, report->results.jitterComputed);
    EXPECT_GT(report->results.jitter, 0);
    EXPECT_DOUBLE_EQ(report->results.jitter, swept[k]);
  }
  // The points differ: the bandwidth really moved the loop.
  EXPECT_NE(swept[0], swept[swept.n - 1]);
}

std::vector<std::uint8_t> SaveBody(PLLManager& system) {
  platform::Archive ar = platform::Archive::ForStoring("design.pll");
  system.Serialize(ar);
  return ar.Bytes();
}

// The report and the sweep move with the design record and with the document body like every
// component; the report learns whether the chip is a restricted one.
TEST_F(TutorialSystem, ReportAndSweepTravelWithTheDesignAndTheBody) {
  PLLContext other = design;
  other.jitterStartFrequency = 300;
  other.jitterStopFrequency = 30000;
  other.sweepStartBandwidth = 500;
  other.sweepOption = 4;
  system->ApplyContext(&other);
  EXPECT_EQ(300, report->options.jitterStart);
  EXPECT_EQ(30000, report->options.jitterStop);
  EXPECT_EQ(500, sweep->start.Value());
  PLLContext back;
  system->FillContext(&back);
  EXPECT_EQ(300, back.jitterStartFrequency);
  EXPECT_EQ(30000, back.jitterStopFrequency);
  EXPECT_EQ(4, back.sweepOption);

  system->SetFlags(system->GetFlags() | PLLManager::kRestrictedChip);
  system->UpdateReportRestriction();
  EXPECT_EQ(1, report->options.ndaRequired);
  system->SetFlags(system->GetFlags() & ~PLLManager::kRestrictedChip);
  system->UpdateReportRestriction();
  EXPECT_EQ(0, report->options.ndaRequired);

  // Settings only the body keeps.
  report->options.acp1Offset = 12500;
  sweep->option = 9;
  std::string error;
  std::unique_ptr<PLLManager> again = ReadSystemBody(
      SaveBody(*system), "design.pll", [this] { return MakeFullSystem("System", &doc); }, &error);
  ASSERT_NE(nullptr, again) << error;
  auto* report2 = dynamic_cast<PLLReport*>(again->FindChild(PLLReport::kName));
  auto* sweep2 = dynamic_cast<PLLSweepAnalysis*>(again->FindChild("Sweep"));
  ASSERT_NE(nullptr, report2);
  ASSERT_NE(nullptr, sweep2);
  EXPECT_EQ(12500, report2->options.acp1Offset);
  EXPECT_EQ(300, report2->options.jitterStart);
  EXPECT_EQ(9, sweep2->option);
  EXPECT_EQ(500, sweep2->start.Value());
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

}  // namespace
