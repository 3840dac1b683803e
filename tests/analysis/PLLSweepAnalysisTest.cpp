// Tests of the jitter sweep: its checks, its stored form, and a sweep driven over a System without a
// document.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/PLLManager.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/TimeSimulationRun.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YARealResult.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/LoopFilterType.h"
#include "design/PLLContext.h"
#include "library/LibraryHost.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "models/VCO.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "tests/analysis/RecordingReportSink.h"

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

// A document that takes or refuses what is posted to its window, and keeps the posts.
class PostingDoc : public CYAWorkbookDoc {
 public:
  PostingDoc() : CYAWorkbookDoc("Workbook") {}
  int PostToWindow(unsigned message, std::uintptr_t code, std::intptr_t data) override {
    posts.push_back({message, code, data});
    return accept;
  }
  struct Post {
    unsigned message;
    std::uintptr_t code;
    std::intptr_t data;
  };
  std::vector<Post> posts;
  int accept = 1;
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
    system->SetReportSink(&report);
  }
  void TearDown() override { platform::SetMessageSink(previous); }

  ShippedData libraries;
  PostingDoc doc;
  YATextMessageLog log;
  platform::RecordingMessageSink boxes;
  platform::MessageSink* previous = nullptr;
  PLLContext design;
  std::unique_ptr<PLLManager> system;
  PLLSweepAnalysis* sweep = nullptr;
  LoopFilter* filter = nullptr;
  std::vector<int> heard;
  RecordingReportSink report;
};

// A new sweep: its three settings, the limits stepped a decade at a time, and which ids are its own.
TEST_F(SweepWorld, StartsWithItsThreeSettingsAndTakesOnlyTheirIds) {
  PLLSweepAnalysis fresh("Sweep", system.get(), system.get());
  struct Case {
    ELDouble* param;
    const char* name;
    const char* units;
    double value;
    bool decadeSteps;
  };
  for (Case c :
       {Case{&fresh.start, "LBW Start", "Hz", 1000, true}, Case{&fresh.stop, "LBW Stop", "Hz", 100000, true},
        Case{&fresh.pointsPerDecade, "Pts per decade", "", 20, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.name, c.param->GetName());
    EXPECT_EQ(c.units, c.param->GetUnits());
    EXPECT_EQ(c.value, c.param->Value());
    EXPECT_EQ(20282, c.param->GetHelpId());
    EXPECT_EQ(c.decadeSteps, c.param->GetStepMode() == ELStepMode::Ratio && c.param->GetRatio() == 10);
  }
  EXPECT_TRUE(fresh.IsEnabled());
  EXPECT_EQ(0, fresh.option);
  for (int id : {0, 1, 2}) EXPECT_EQ(1, fresh.CheckUpdate(id)) << id;
  for (int id : {-1, 3}) EXPECT_EQ(0, fresh.CheckUpdate(id)) << id;
}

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

// A stop below the start is refused like the other limits, so the recalculation stops at the check
// instead of inside the sweep; a range of one bandwidth is allowed.
TEST_F(SweepWorld, AStopBelowTheStartIsRefused) {
  struct Case {
    double start, stop;
    int ok;
  };
  for (Case c : {Case{1000, 1000, 1}, Case{1000, 999, 0}, Case{100000, 1000, 0}}) {
    SCOPED_TRACE(c.stop);
    log.Clear();
    sweep->start.SetValue(c.start, 0);
    sweep->stop.SetValue(c.stop, 0);
    EXPECT_EQ(c.ok, sweep->ValidateInputs(PLLSweepAnalysis::kStopId));
    EXPECT_EQ(c.ok == 0, log.Text().find("LBW Stop must be >= LBW Start") != std::string::npos) << log.Text();
  }
  log.Clear();
  doc.GetRecalcManager()->Recalc(1);
  EXPECT_NE(std::string::npos, log.Text().find("LBW Stop must be >= LBW Start")) << log.Text();
  EXPECT_EQ(std::string::npos, log.Text().find("Internal Error")) << log.Text();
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
  RunJitterSweep(
      *sweep, *system,
      [&] {
        ++recalcs;
        // The report's part: while the sweep runs its jitter goes to the runner.
        if (sweep->Runner().IsRunning()) {
          seen.push_back(filter->loopBandwidth.Value());
          sweep->Runner().RecordJitter(1e-12 * filter->loopBandwidth.Value());
        }
      },
      &autoRecalc);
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

std::vector<std::uint8_t> Stored(PLLSweepAnalysis& sweep) {
  platform::Archive out = platform::Archive::ForStoring();
  sweep.Serialize(out);
  return out.Bytes();
}

// A reopened design saves as it was read: the state the user's edit gives each parameter is stored with it
// and must come back, or every save after a reopen differs from the one before.
TEST_F(SweepWorld, AUserEditOfEachSettingSurvivesSaveLoadSave) {
  struct Case {
    ELDouble PLLSweepAnalysis::*param;
    double value;
  };
  for (Case c : {Case{&PLLSweepAnalysis::start, 2000}, Case{&PLLSweepAnalysis::stop, 50000},
                 Case{&PLLSweepAnalysis::pointsPerDecade, 8}}) {
    PLLSweepAnalysis edited("Sweep", system.get(), system.get());
    ELDouble& p = edited.*c.param;
    SCOPED_TRACE(p.GetName());
    ASSERT_EQ(1, p.SetValueChecked(c.value, 1, 1));
    ASSERT_NE(0u, p.GetStateFlags() & ELDoubleFlags::UserOverride);
    const std::vector<std::uint8_t> saved = Stored(edited);

    PLLSweepAnalysis reopened("Sweep", system.get(), system.get());
    platform::Archive in = platform::Archive::FromBytes(saved);
    reopened.Serialize(in);
    EXPECT_EQ(c.value, (reopened.*c.param).Value());
    EXPECT_EQ(p.GetStateFlags(), (reopened.*c.param).GetStateFlags());
    EXPECT_EQ(saved, Stored(reopened));
  }
}

// A damaged "Pts per decade" would be cast to int when the design is next saved or swept: it is refused on
// loading, and the sweep keeps what it had.
TEST_F(SweepWorld, AStoredPointsPerDecadeThatIsNoCountIsRefusedAndTheSweepKept) {
  struct Case {
    double stored;
    const char* message;  // null: refused, by whichever check meets it first
  };
  const Case cases[] = {
      {1e300, "Sweep record holds \"Pts per decade\" = 1e+300, which must be from 5 to 100"},
      {-1, "Sweep record holds \"Pts per decade\" = -1, which must be from 5 to 100"},
      {101, "Sweep record holds \"Pts per decade\" = 101, which must be from 5 to 100"},
      {4.5, "Sweep record holds \"Pts per decade\" = 4.5, which must be from 5 to 100"},
      {4294967301.0, "Sweep record holds \"Pts per decade\" = 4.29497e+09, which must be from 5 to 100"},
      {std::nan(""), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PLLSweepAnalysis damaged("Sweep", system.get(), system.get());
    damaged.option = 3;
    damaged.pointsPerDecade.SetRawValue(c.stored);
    const std::vector<std::uint8_t> bytes = Stored(damaged);

    PLLSweepAnalysis target("Sweep", system.get(), system.get());
    ASSERT_EQ(1, target.start.SetValueChecked(3000, 1, 1));
    target.option = 9;
    const std::vector<std::uint8_t> before = Stored(target);
    platform::Archive in = platform::Archive::FromBytes(bytes);
    try {
      target.Serialize(in);
      ADD_FAILURE() << "loaded";
    } catch (const platform::ArchiveError& e) {
      if (c.message)
        EXPECT_EQ(0u, e.Message().find(c.message)) << e.Message();
      else
        EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_EQ(before, Stored(target));
    EXPECT_EQ(9, target.option);
    EXPECT_EQ(3000, target.start.Value());
  }
  // The ends of the range load.
  for (double n : {5.0, 100.0}) {
    PLLSweepAnalysis edge("Sweep", system.get(), system.get());
    edge.pointsPerDecade.SetValue(n, 0);
    PLLSweepAnalysis target("Sweep", system.get(), system.get());
    platform::Archive in = platform::Archive::FromBytes(Stored(edge));
    EXPECT_NO_THROW(target.Serialize(in)) << n;
    EXPECT_EQ(n, target.pointsPerDecade.Value());
  }
}

// Whatever the parameter holds, the count handed on is one the range accepts.
TEST_F(SweepWorld, PointsPerDecadeReachTheDesignRecordAsACountInRange) {
  struct Case {
    double value;
    int count;
  };
  for (Case c : {Case{7.9, 7}, Case{1e300, 100}, Case{-1e300, 5}, Case{std::nan(""), 5}, Case{2.5, 5}}) {
    SCOPED_TRACE(c.value);
    sweep->pointsPerDecade.SetRawValue(c.value);
    PLLContext out;
    sweep->FillContext(out);
    EXPECT_EQ(c.count, out.sweepPointsPerDecade);
  }
}

// A sweep that is running is never prepared again: its recalculations reach the sweep, and a reset would
// drop the iterator and the filter whose bandwidth it has to put back.
TEST_F(SweepWorld, ARunningSweepIsNotPreparedAgain) {
  ASSERT_TRUE(sweep->Prepare());
  const double before = filter->loopBandwidth.Value();
  sweep->Runner().Begin(system.get());
  sweep->Runner().Step();
  EXPECT_FALSE(sweep->Prepare());
  sweep->Calculate(nullptr, 1);
  EXPECT_TRUE(sweep->Runner().IsRunning());
  EXPECT_TRUE(doc.posts.empty());
  int steps = 1;
  while (sweep->Runner().More()) {
    sweep->Runner().Step();
    ++steps;
  }
  EXPECT_EQ(6, steps);
  sweep->Runner().End();
  EXPECT_EQ(before, filter->loopBandwidth.Value());
}

// A run asked for while nothing is prepared (the sweep unavailable) records nothing and leaves the sweep free
// to prepare and post a run once it can.
TEST_F(SweepWorld, ARunWithNothingPreparedLeavesTheSweepFreeToRunLater) {
  filter->SetDesignMode(LoopFilter::kComponents);
  sweep->Calculate(nullptr, 1);
  ASSERT_TRUE(doc.posts.empty());
  RunJitterSweep(*sweep, *system, [] {});
  EXPECT_EQ(0, sweep->GetPointCount());
  filter->SetDesignMode(LoopFilter::kPhaseMargin);
  sweep->Calculate(nullptr, 1);
  EXPECT_EQ(1u, doc.posts.size());
  EXPECT_EQ(PLLSweepAnalysis::kRunPosted, sweep->requestState);
}

// A sweep stopped by a failing recalculation leaves the design as a finished one does.
TEST_F(SweepWorld, AStoppedSweepPutsTheBandwidthAndAutoRecalcBack) {
  const double before = filter->loopBandwidth.Value();
  ASSERT_TRUE(sweep->Prepare());
  int autoRecalc = 1, recalcs = 0;
  EXPECT_THROW(RunJitterSweep(
                   *sweep, *system,
                   [&] {
                     if (++recalcs == 3) throw std::runtime_error("stopped");
                   },
                   &autoRecalc),
               std::runtime_error);
  EXPECT_EQ(before, filter->loopBandwidth.Value());
  EXPECT_EQ(1, autoRecalc);
  EXPECT_FALSE(sweep->Runner().IsRunning());
  EXPECT_EQ(204, heard.back());
}

// A progress report with a clock the test moves: each look at it advances it by `tick` ms; Update answers
// Cancel from the `cancelAt`-th call on (0: never).
class ScriptedProgress : public TimeSimulationProgress {
 public:
  std::int64_t ElapsedMs() override { return now += tick; }
  void Open(const char* title, const char* prompt) override {
    opened.push_back(std::string(title) + " / " + prompt);
  }
  bool Update(int percent) override {
    percents.push_back(percent);
    return cancelAt != 0 && static_cast<int>(percents.size()) >= cancelAt;
  }
  void Close() override { ++closes; }

  std::int64_t now = 0, tick = 0;
  int cancelAt = 0, closes = 0;
  std::vector<std::string> opened;
  std::vector<int> percents;
};

// A sweep that keeps the window waiting opens the progress dialog, moves its bar by the steps done, and
// Cancel ends it after the step it is in with the points recorded so far and the design as it was; a quick
// one never shows the dialog.
TEST_F(SweepWorld, ALongSweepShowsItsProgressAndCancelEndsItWithTheDesignAsItWas) {
  const double before = filter->loopBandwidth.Value();
  struct Case {
    std::int64_t tick;
    int cancelAt;
    std::vector<std::string> opened;
    std::vector<int> percents;  // 6 points: step k of 6 done is int(k * 100 / 6)
    int points;
  };
  const std::vector<Case> cases = {
      {1, 0, {}, {}, 6},  // quick: no dialog
      {600, 0, {"Running jitter sweep / Press Cancel or ESC to abort"}, {16, 33, 50, 66, 83}, 6},
      {600, 2, {"Running jitter sweep / Press Cancel or ESC to abort"}, {16, 33}, 2},
      // Past 60 % when the second has gone: the sweep is nearly done, no dialog.
      {240, 0, {}, {}, 6},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(sweep->Prepare());
    ScriptedProgress progress;
    progress.tick = c.tick;
    progress.cancelAt = c.cancelAt;
    int autoRecalc = 1;
    int recorded = 0;
    RunJitterSweep(
        *sweep, *system,
        [&] {
          if (sweep->Runner().IsRunning()) {
            ++recorded;
            sweep->Runner().RecordJitter(1e-12 * filter->loopBandwidth.Value());
          }
        },
        &autoRecalc, &progress);
    EXPECT_EQ(c.opened, progress.opened) << c.tick << " " << c.cancelAt;
    EXPECT_EQ(c.percents, progress.percents) << c.tick << " " << c.cancelAt;
    EXPECT_EQ(c.opened.size(), static_cast<std::size_t>(progress.closes));
    EXPECT_EQ(c.points, recorded);
    EXPECT_EQ(before, filter->loopBandwidth.Value());
    EXPECT_EQ(1, autoRecalc);
    EXPECT_FALSE(sweep->Runner().IsRunning());
  }
}

// Records the jitter of a run by hand: bandwidths 1000 * 10^(k/5) with the
// values given, as the report would while the sweep runs.
void RunBy(PLLSweepAnalysis& sweep, PLLManager& system, const std::vector<double>& values) {
  std::size_t k = 0;
  RunJitterSweep(sweep, system, [&] {
    if (sweep.Runner().IsRunning() && k < values.size()) sweep.Runner().RecordJitter(values[k++]);
  });
}

std::vector<std::string> Lines(const YAFormattedTextResult& text) {
  std::vector<std::string> out;
  for (int i = 0; i < text.lines.n; ++i) out.push_back(text.lines[i].text);
  return out;
}

TEST_F(SweepWorld, WaitsForItsWorksheetThenPostsOneRunAndSummarisesWhenItHasFinished) {
  const int sheet = 0, other = 0;
  const void* shown = &other;
  sweep->findWorksheet = [&](const char* name, int kind) -> const void* {
    return std::string(name) == "JitterSweep" && kind == 3 ? &sheet : nullptr;
  };
  sweep->currentWorksheet = [&] { return shown; };

  sweep->Calculate(nullptr, 1);
  EXPECT_EQ(PLLSweepAnalysis::kWaitingForSheet, sweep->requestState);
  EXPECT_TRUE(doc.posts.empty());

  shown = &sheet;
  sweep->Calculate(nullptr, 1);
  ASSERT_EQ(1u, doc.posts.size());
  EXPECT_EQ(32769u, doc.posts[0].message);
  EXPECT_EQ(3u, doc.posts[0].code);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(&sweep->Runner()), doc.posts[0].data);
  EXPECT_EQ(PLLSweepAnalysis::kRunPosted, sweep->requestState);
  sweep->Calculate(nullptr, 1);  // the run is pending
  EXPECT_EQ(1u, doc.posts.size());

  RunBy(*sweep, *system, {4e-12, 3e-12, 2e-12, 5e-12, 6e-12, 7e-12});
  EXPECT_EQ(PLLSweepAnalysis::kRunFinished, sweep->requestState);
  doc.GetRecalcManager()->Recalc(0);
  EXPECT_EQ(PLLSweepAnalysis::kIdle, sweep->requestState);
  EXPECT_EQ(1u, doc.posts.size());
  EXPECT_EQ(1, sweep->Summary().computed);
  ASSERT_EQ(8, sweep->Summary().lines.n);
  EXPECT_EQ("Jitter Sweep Analysis", sweep->Summary().lines[0].text);

  // Idle with nothing changed: nothing to do.
  doc.GetRecalcManager()->Recalc(0);
  EXPECT_EQ(1u, doc.posts.size());
}

// Showing the sweep's worksheet posts a command to the System, which wakes the waiting sweep; the
// recalculation that follows posts the run.
TEST_F(SweepWorld, ShowingItsWorksheetWakesAWaitingSweep) {
  const int sheet = 0, other = 0;
  const void* shown = &other;
  sweep->findWorksheet = [&](const char*, int) -> const void* { return &sheet; };
  sweep->currentWorksheet = [&] { return shown; };
  sweep->Calculate(nullptr, 1);
  ASSERT_EQ(PLLSweepAnalysis::kWaitingForSheet, sweep->requestState);
  doc.GetRecalcManager()->Recalc(0);
  EXPECT_TRUE(doc.posts.empty());

  shown = &sheet;
  system->HandlePostedCommand(3);
  doc.GetRecalcManager()->Recalc(0);
  ASSERT_EQ(1u, doc.posts.size());
  EXPECT_EQ(PLLSweepAnalysis::kRunPosted, sweep->requestState);
}

TEST_F(SweepWorld, ARefusedPostLeavesTheStateAndADisabledSweepDoesNothing) {
  doc.accept = 0;
  sweep->Calculate(nullptr, 1);
  EXPECT_EQ(1u, doc.posts.size());
  EXPECT_EQ(PLLSweepAnalysis::kIdle, sweep->requestState);
  sweep->SetEnabled(0);
  sweep->Calculate(nullptr, 1);
  EXPECT_EQ(1u, doc.posts.size());
}

// The minimum of the recorded points and where it is, the report's limits and the margin held; in
// integrated-noise mode the minimum in dB of the integral. Numbers in the workbook's value-with-units
// form (limits as they are, the rest with 2 to 4 digits).
TEST_F(SweepWorld, SummaryGivesTheLeastJitterAndItsBandwidth) {
  report.options.jitterStart = 1000;
  report.options.jitterStop = 20e6;
  filter->phaseMargin.SetValue(45, 0);
  system->GetVCO()->phaseNoise.SetModel(1);
  sweep->Calculate(nullptr, 1);
  RunBy(*sweep, *system, {4e-12, 3e-12, 2.5e-12, 5e-12, 6e-12, 7e-12});
  sweep->Calculate(nullptr, 0);
  // The least, 2.5 ps, at the third point: 1000 * 10^(2/5) = 2511.886 Hz.
  EXPECT_EQ(
      (std::vector<std::string>{"Jitter Sweep Analysis", "Phase Noise integrated from   1kHz  to  20MHz",
                                "Loop Phase Margin held at 45.0 deg",
                                "Minimum jitter of 2.5ps at LBW = 2.512kHz", "", "", "", ""}),
      Lines(sweep->Summary()));
  EXPECT_EQ(YATextLine::kHeading, sweep->Summary().lines[0].style);
  EXPECT_EQ(YATextLine::kText, sweep->Summary().lines[3].style);

  report.options.jitterUnits = ReportOptions::kIntegratedNoise;
  sweep->Calculate(nullptr, 1);
  RunBy(*sweep, *system, {0.02, 0.01, 0.03, 0.04, 0.05, 0.06});
  sweep->Calculate(nullptr, 0);
  // 20 log10(0.01) = -40 dBc at the second point, 1000 * 10^(1/5) = 1584.893 Hz.
  EXPECT_EQ("Sweep Analysis", sweep->Summary().lines[0].text);
  EXPECT_EQ("Minimum integrated PN of -40 dBc at LBW = 1.585kHz", sweep->Summary().lines[3].text);
}

TEST_F(SweepWorld, SummaryWarnsOfAVCOWithoutNoiseAndExplainsAnUnavailableSweep) {
  system->GetVCO()->phaseNoise.SetModel(0);
  sweep->Calculate(nullptr, 1);
  RunBy(*sweep, *system, {4e-12, 3e-12, 2.5e-12, 5e-12, 6e-12, 7e-12});
  sweep->Calculate(nullptr, 0);
  EXPECT_EQ("Warning - no phase noise defined for VCO", sweep->Summary().lines[1].text);
  EXPECT_EQ(0u, sweep->Summary().lines[2].text.find("Phase Noise integrated from"));
  EXPECT_EQ(0u, sweep->Summary().lines[4].text.find("Minimum jitter of"));

  filter->SetDesignMode(LoopFilter::kComponents);
  const std::size_t posts = doc.posts.size();
  sweep->Calculate(nullptr, 1);
  EXPECT_EQ(posts, doc.posts.size());
  EXPECT_EQ(
      (std::vector<std::string>{"Jitter Sweep Analysis", "Jitter Sweep disabled",
                                " to enable, set Loop Filter Specify to Phase Margin", "", "", "", "", ""}),
      Lines(sweep->Summary()));
}

// A run that records no point has no minimum to give: the summary says so (and that the report's jitter
// calculation is off, when it is) in place of the search's starting values, and the plot shows no curve.
TEST_F(SweepWorld, ARunWithoutPointsSaysSoAndWhyAndPlotsNoCurve) {
  struct Case {
    int jitter;
    const char* line;
  };
  const Case cases[] = {{0, "No point computed: integrated Phase Jitter is not calculated (Report Options)"},
                        {1, "No point computed: the sweep's recalculations gave no jitter"}};
  auto* curve = dynamic_cast<YARealResult*>(sweep->FindResult("Jitter", 0));
  ASSERT_NE(nullptr, curve);
  system->GetVCO()->phaseNoise.SetModel(1);
  constexpr std::uint32_t kNoCurve = 1u << 25;  // the plots leave out the curve of a result flagged so
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jitter);
    report.options.jitter = c.jitter;
    sweep->Calculate(nullptr, 1);
    RunBy(*sweep, *system, {});
    sweep->Calculate(nullptr, 0);
    ASSERT_EQ(0, sweep->GetPointCount());
    const std::vector<std::string> lines = Lines(sweep->Summary());
    EXPECT_EQ(c.line, lines.at(3));
    for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("Minimum")) << line;
    EXPECT_EQ(0, sweep->CalculateResult(curve, 0));
    EXPECT_NE(0u, curve->flags & kNoCurve);
  }
  // Points again: the minimum, and the curve is drawn.
  sweep->Calculate(nullptr, 1);
  RunBy(*sweep, *system, {4e-12, 3e-12, 2.5e-12, 5e-12, 6e-12, 7e-12});
  sweep->Calculate(nullptr, 0);
  EXPECT_EQ("Minimum jitter of 2.5ps at LBW = 2.512kHz", sweep->Summary().lines[3].text);
  EXPECT_EQ(1, sweep->CalculateResult(curve, 0));
  EXPECT_EQ(0u, curve->flags & kNoCurve);
}

TEST_F(SweepWorld, JitterCurveCarriesTheRecordedPointsWithTheReportsUnits) {
  ASSERT_NE(nullptr, sweep->FindChild("JitterAnalysis"));
  YAResult* found = sweep->FindResult("Jitter", 0);
  auto* curve = dynamic_cast<YARealResult*>(found);
  ASSERT_NE(nullptr, curve);

  EXPECT_EQ(0, sweep->CalculateResult(curve, 0));  // nothing recorded yet: zeros over the range
  report.options.jitterUnits = ReportOptions::kIntegratedNoise;
  sweep->Calculate(nullptr, 1);
  RunBy(*sweep, *system, {0.1, 0.01, 0.001, 0.01, 0.1, 1});
  EXPECT_EQ(1, sweep->CalculateResult(curve, 0));
  EXPECT_EQ("Integrated Phase Noise", curve->yTitle);
  EXPECT_EQ("Integrated PN", curve->caption);
  EXPECT_EQ("dBc", curve->yUnits);
  EXPECT_EQ("Loop Bandwidth", curve->xTitle);
  EXPECT_EQ("Hz", curve->xUnits);
  EXPECT_EQ(1000, curve->xMin);
  EXPECT_EQ(10000, curve->xMax);
  const double db[6] = {-20, -40, -60, -40, -20, 0};
  ASSERT_EQ(6, curve->values.n);
  ASSERT_NE(nullptr, curve->GetXRange());
  ASSERT_EQ(6, curve->GetXRange()->GetCount());
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(db[k], curve->values[k], 1e-9);
    EXPECT_NEAR(1000 * std::pow(10.0, k / 5.0), curve->GetXRange()->ValueAt(k), 1e-6);
  }
  report.options.jitterUnits = ReportOptions::kDegrees;
  sweep->CalculateResult(curve, 0);
  EXPECT_EQ("Jitter from Integrated Phase Noise", curve->yTitle);
  EXPECT_EQ("Jitter", curve->caption);
  EXPECT_EQ("deg", curve->yUnits);
  EXPECT_DOUBLE_EQ(0.001, curve->values[2]);
}

TEST_F(SweepWorld, RowsAreShownWhileTheSweepIsEnabled) {
  EdListRows view;
  sweep->AddParameterRows(&view, 0);
  std::vector<EdListRow*> group = view.GetChildren(0);
  ASSERT_EQ(1u, group.size());
  EXPECT_EQ("Sweep", group[0]->GetText());
  EXPECT_TRUE(group[0]->IsListed());
  std::vector<EdListRow*> rows = view.GetChildren(group[0]->id);
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(rows[0], sweep->start.GetRow());
  EXPECT_EQ(rows[2], sweep->pointsPerDecade.GetRow());
  EXPECT_NE(0u, sweep->stop.GetStateFlags() & ELDoubleFlags::Editable);
  EXPECT_EQ(2, rows[1]->CountSubItems() > 0 ? 2 : 0);
  sweep->SetEnabled(0);
  EXPECT_FALSE(group[0]->IsListed());
}

}  // namespace
