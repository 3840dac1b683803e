// Tests of the jitter sweep: its checks, its stored form, and a sweep driven over a System without a
// document.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/PLLManager.h"
#include "analysis/PLLSweepAnalysis.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/LoopFilterType.h"
#include "design/PLLContext.h"
#include "library/LibraryHost.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

class ShippedData : public LibraryHost {
 public:
  ShippedData() { SetLibraryHost(this); }
  ~ShippedData() override { SetLibraryHost(nullptr); }
  std::string GetAppPath(int kind) override {
    const std::string data = std::string(OSTREL_BINARY_DIR) + "/data/";
    if (kind == kChipLibraryFolder) return data + "libraries/Chip5.80/";
    if (kind == kRestrictedChipFolder) return data + "libraries/ChipX/";
    if (kind == kOpAmpLibraryFolder) return data + "libraries/OpAmp/";
    return data;
  }
  void ShowMessage(const std::string&, const std::string&) override {}
};

class SweepWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLoopFilterTypes();
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
    previous = platform::SetMessageSink(&boxes);
    PLLManagerParts parts;
    parts.sweep = [this](PLLManager& m) {
      sweep = new PLLSweepAnalysis("Sweep", &m, &m);
      return static_cast<YAResultsSource*>(sweep);
    };
    system = std::make_unique<PLLManager>("System", &doc, std::move(parts));
    system->chipLibraryLookup = [](const std::string&) { return std::string("Veltronic"); };
    design.SetTutorialDesign();
    design.loopFilterType = FindLoopFilterType("CPA_AmpCPP");
    design.SetResetLoopFilter(1);
    design.SetSweepEnabled(1);
    design.sweepStartBandwidth = 1000;
    design.sweepStopBandwidth = 10000;
    design.sweepPointsPerDecade = 5;
    system->ApplyContext(&design);
    filter = system->GetLoopFilterManager()->GetFilter();
    sweep->Runner().broadcastToDocument = [this](int code, SweepRunner*) { heard.push_back(code); };
  }
  void TearDown() override { platform::SetMessageSink(previous); }

  ShippedData libraries;
  CYAWorkbookDoc doc{"Workbook"};
  YATextMessageLog log;
  platform::RecordingMessageSink boxes;
  platform::MessageSink* previous = nullptr;
  PLLContext design;
  std::unique_ptr<PLLManager> system;
  PLLSweepAnalysis* sweep = nullptr;
  LoopFilter* filter = nullptr;
  std::vector<int> heard;
};

TEST_F(SweepWorld, PointsPerDecadeOutsideFiveToAHundredIsRefused) {
  struct Case {
    double points;
    int ok;
  };
  for (Case c : {Case{4, 0}, Case{5, 1}, Case{100, 1}, Case{101, 0}}) {
    SCOPED_TRACE(c.points);
    log.Clear();
    sweep->pointsPerDecade.SetValue(c.points, 0);
    EXPECT_EQ(c.ok, sweep->ValidateInputs(PLLSweepAnalysis::kPointsId));
    EXPECT_EQ(c.ok == 0, log.Text().find("Pts per decade must be >= 5 and <= 100") != std::string::npos)
        << log.Text();
  }
}

TEST_F(SweepWorld, ADisabledSweepChecksNothing) {
  sweep->start.SetValue(0, 0);
  sweep->SetEnabled(0);
  log.Clear();
  EXPECT_EQ(1, sweep->ValidateInputs(PLLSweepAnalysis::kStartId));
  EXPECT_EQ("", log.Text());
  sweep->SetEnabled(1);
  EXPECT_EQ(0, sweep->ValidateInputs(PLLSweepAnalysis::kStartId));
  EXPECT_NE(std::string::npos, log.Text().find("LBW Start must be > 0"));
}

TEST_F(SweepWorld, TakesItsSettingsFromTheDesignAndGivesThemBack) {
  EXPECT_TRUE(sweep->IsEnabled());
  EXPECT_EQ(1000, sweep->start.Value());
  EXPECT_EQ(10000, sweep->stop.Value());
  EXPECT_EQ(5, sweep->pointsPerDecade.Value());
  PLLContext out;
  sweep->pointsPerDecade.SetValue(7.9, 0);
  sweep->FillContext(out);
  EXPECT_EQ(7, out.sweepPointsPerDecade);
  EXPECT_EQ(1, out.IsSweepEnabled());
}

TEST_F(SweepWorld, SweepStepsTheBandwidthRecordsTheJitterAndPutsTheBandwidthBack) {
  ASSERT_NE(nullptr, filter);
  const double before = filter->loopBandwidth.Value();
  ASSERT_TRUE(sweep->Prepare());
  std::vector<double> seen;
  int recalcs = 0;
  int autoRecalc = 1;
  RunJitterSweep(*sweep, *system, [&] {
    ++recalcs;
    // The report's part: while the sweep runs its jitter goes to the runner.
    if (sweep->Runner().IsRunning()) {
      seen.push_back(filter->loopBandwidth.Value());
      sweep->Runner().RecordJitter(1e-12 * filter->loopBandwidth.Value());
    }
  }, &autoRecalc);
  // 5 points a decade from 1 kHz to 10 kHz: 1000 * 10^(k/5) for k = 0..5.
  ASSERT_EQ(6u, seen.size());
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(1000 * std::pow(10.0, k / 5.0), seen[k], 1e-6 * seen[k]);
  EXPECT_EQ(7, recalcs);
  EXPECT_EQ(1, autoRecalc);
  EXPECT_EQ(before, filter->loopBandwidth.Value());
  EXPECT_EQ((std::vector<int>{201, 202, 202, 202, 202, 202, 202, 204}), heard);
  EXPECT_EQ(PLLSweepAnalysis::kRunFinished, sweep->requestState);

  Vector<double> y, x;
  EXPECT_EQ(1, sweep->GetCurve(y, x));
  ASSERT_EQ(6, y.n);
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(seen[k], x[k]);
    EXPECT_DOUBLE_EQ(1e-12 * seen[k], y[k]);
  }
}

TEST_F(SweepWorld, FewerThanTwoPointsGiveZerosOverTheRange) {
  ASSERT_TRUE(sweep->Prepare());
  sweep->Runner().Begin(system.get());
  sweep->Runner().Step();
  sweep->Runner().RecordJitter(3e-12);
  sweep->Runner().End();
  Vector<double> y, x;
  EXPECT_EQ(0, sweep->GetCurve(y, x));
  ASSERT_EQ(6, y.n);
  ASSERT_EQ(6, x.n);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(0.0, y[k]);
  EXPECT_NEAR(10000, x[5], 1e-6);
}

TEST_F(SweepWorld, AFilterNotSpecifiedByPhaseMarginMakesTheSweepUnavailable) {
  ASSERT_NE(nullptr, filter);
  filter->SetDesignMode(LoopFilter::kComponents);
  EXPECT_FALSE(sweep->Prepare());
  EXPECT_NE(0, sweep->flags & PLLSweepAnalysis::kUnavailable);
  filter->SetDesignMode(LoopFilter::kPhaseMargin);
  EXPECT_TRUE(sweep->Prepare());
  EXPECT_EQ(0, sweep->flags & PLLSweepAnalysis::kUnavailable);
}

TEST_F(SweepWorld, StoredFormIsVersionFlagsOptionAndTheThreeValues) {
  sweep->option = 7;
  platform::Archive out = platform::Archive::ForStoring();
  sweep->Serialize(out);
  platform::Archive values = platform::Archive::ForStoring();
  sweep->start.Serialize(values);
  sweep->stop.Serialize(values);
  sweep->pointsPerDecade.Serialize(values);
  std::vector<std::uint8_t> expected = {1, 0, 1, 0, 0, 0, 7, 0, 0, 0};
  expected.insert(expected.end(), values.Bytes().begin(), values.Bytes().end());
  EXPECT_EQ(expected, out.Bytes());

  PLLSweepAnalysis fresh("Sweep", system.get(), system.get());
  fresh.SetEnabled(0);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  fresh.Serialize(in);
  EXPECT_EQ(7, fresh.option);
  EXPECT_TRUE(fresh.IsEnabled());
  EXPECT_EQ(5, fresh.pointsPerDecade.Value());

  std::vector<std::uint8_t> cut(out.Bytes().begin(), out.Bytes().end() - 3);
  platform::Archive shortIn = platform::Archive::FromBytes(cut);
  PLLSweepAnalysis other("Sweep", system.get(), system.get());
  EXPECT_THROW(other.Serialize(shortIn), platform::ArchiveError);
  EXPECT_EQ(20, other.pointsPerDecade.Value());
  EXPECT_EQ(0, other.option);
}

}  // namespace
