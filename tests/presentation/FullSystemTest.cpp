// The whole System on the tutorial design: every part made by the full-System maker, the design pushed
// in through the design-record transfer, recalculated without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "analysis/FrequencyAnalysis.h"
#include "analysis/PLLSweepAnalysis.h"
#include "dataflow/YAFormattedTextResult.h"
#include "dataflow/YARecalcManager.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/FullSystem.h"
#include "presentation/PLLReport.h"
#include "presentation/ReportResultSections.h"
#include "presentation/ReportText.h"
#include "presentation/RichTextReport.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

class TutorialSystem : public ::testing::Test, protected TutorialWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Complete());
    RecalcAll();
  }
  void RecalcAll() {
    doc.GetRecalcManager()->Recalc(1);
    ASSERT_EQ(std::string::npos, log.Text().find("Error")) << log.Text();
  }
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

// The sweep as a user has it: switched on, the design recalculated (which prepares the run), then run
// without a document. Every step recalculates the design and so reaches the sweep itself; it must neither
// restart the run nor lose its points, and the designed bandwidth comes back at the end.
TEST_F(TutorialSystem, AnEnabledSweepRunsEveryPointAndPutsTheDesignedBandwidthBack) {
  report->options.jitter = 1;
  report->options.jitterStart = 1000;
  report->options.jitterStop = 100000;
  ASSERT_EQ(2500, filter->loopBandwidth.Value());
  system->SetJitterSweepEnabled(1);
  RecalcAll();
  std::vector<double> stepped;
  sweep->Runner().broadcastToDocument = [&](int code, SweepRunner* runner) {
    if (code == SweepRunner::kStep) stepped.push_back(runner->CurrentBandwidth());
  };
  RunJitterSweep(*sweep, *system, [this] { RecalcAll(); });
  // The defaults "LBW Start" 1 kHz, "LBW Stop" 100 kHz, 20 points a decade: 1000 * 10^(k/20), k = 0..40.
  ASSERT_EQ(41u, stepped.size());
  for (int k : {0, 20, 40}) EXPECT_NEAR(1000 * std::pow(10.0, k / 20.0), stepped[k], 1e-6 * stepped[k]) << k;
  EXPECT_EQ(2500, filter->loopBandwidth.Value());
  EXPECT_EQ(41, sweep->GetPointCount());
  EXPECT_EQ(PLLSweepAnalysis::kRunFinished, sweep->requestState);
  RecalcAll();
  EXPECT_EQ(PLLSweepAnalysis::kIdle, sweep->requestState);
  EXPECT_EQ(41, sweep->GetPointCount());
  bool minimum = false;
  for (int i = 0; i < sweep->Summary().lines.n; ++i)
    minimum = minimum || sweep->Summary().lines[i].text.rfind("Minimum jitter of", 0) == 0;
  EXPECT_TRUE(minimum);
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

// The loop the tutorial's filter was designed for: unity gain at its loop bandwidth, and the
// designed phase margin there.
TEST_F(TutorialSystem, OpenLoopGainCrossesUnityAtTheDesignedBandwidthWithTheDesignedMargin) {
  const double bandwidth = design.loopFilter.loopBandwidth;
  const double margin = design.loopFilter.phaseMargin;
  ASSERT_EQ(2500, bandwidth);
  ASSERT_EQ(45, margin);
  analysis->minFreq.SetValue(bandwidth / 10, 0);
  analysis->maxFreq.SetValue(bandwidth * 10, 0);
  analysis->pointsPerDecade.SetValue(200, 0);
  analysis->Calculate(nullptr, 1);
  const FrequencyPass& p = analysis->Pass();
  int i = 0;
  while (i + 1 < p.Count() && std::abs(p.loopGain[i + 1]) > 1) ++i;
  ASSERT_LT(i + 1, p.Count());
  ASSERT_GT(std::abs(p.loopGain[0]), 1);
  // The crossing, interpolated in log |G| against log f; the phase linearly in log f.
  const double a = std::log(std::abs(p.loopGain[i])), b = std::log(std::abs(p.loopGain[i + 1]));
  const double t = a / (a - b);
  const double f0 = p.frequency[i], f1 = p.frequency[i + 1];
  const double f = std::exp(std::log(f0) + t * (std::log(f1) - std::log(f0)));
  EXPECT_NEAR(bandwidth, f, 0.01 * bandwidth);
  const double phase0 = std::arg(p.loopGain[i]), phase1 = std::arg(p.loopGain[i + 1]);
  const double phase = (phase0 + t * (phase1 - phase0)) * 180 / M_PI;
  EXPECT_NEAR(margin, std::fmod(180 + phase + 720, 360), 0.01 * margin);
}

// The tutorial's VCO and reference are ideal (their phase noise "None", as the tutorial record makes
// them): the tutorial's frequency-domain page says so rather than promising the VCO's own noise.
TEST_F(TutorialSystem, TheFrequencyDomainPageDescribesTheTutorialsIdealOscillators) {
  EXPECT_EQ(0, system->GetVCO()->phaseNoise.GetKind());
  EXPECT_EQ(0, system->GetReference()->phaseNoise.GetKind());
  std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/pages/tut2.rtf");
  ASSERT_TRUE(in);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, page.find("VCO and reference are ideal: their Phase Noise is \"None\""));
  EXPECT_EQ(std::string::npos, page.find("outside it the VCO's own noise takes over"));
}

// The report's lock-detect line belongs to a design with a lock-detect circuit: "None" has none.
TEST_F(TutorialSystem, OnlyADesignWithALockDetectCircuitReportsItsThreshold) {
  LockDetectCircuit* lockDetect = system->GetLockDetect();
  ASSERT_NE(nullptr, lockDetect);
  ASSERT_EQ(LockDetectCircuit::kAnalogueOD, lockDetect->GetType());
  EXPECT_TRUE(GatherReportSystemFacts(*system, analysis).lockDetectShown);
  lockDetect->SetType(LockDetectCircuit::kNone);
  EXPECT_FALSE(GatherReportSystemFacts(*system, analysis).lockDetectShown);
}

// The report text of the tutorial with the clock fixed.
class TutorialReport : public TutorialSystem {
 protected:
  std::string Text(PLLManager& s) {
    auto* r = dynamic_cast<PLLReport*>(s.FindChild(PLLReport::kName));
    if (!r) return "";
    RichTextReport out(RichTextReport::kGrowth);
    WriteReportText(out, *r, s, Saturday());
    return out.Text();
  }
  // Saturday 26 December 2026, 21:04:05.
  static std::tm Saturday() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 26;
    t.tm_wday = 6;
    t.tm_yday = 359;
    t.tm_hour = 21;
    t.tm_min = 4;
    t.tm_sec = 5;
    return t;
  }
  void EnableJitter() {
    report->options.jitter = 1;
    report->options.jitterStart = 1000;
    report->options.jitterStop = 100000;
    report->options.jitterUnits = ReportOptions::kDegrees;
    RecalcAll();
  }
};

// The text between a line starting with `from` and the next empty line, one entry a line.
std::vector<std::string> LinesAfter(const std::string& text, const std::string& from) {
  std::vector<std::string> out;
  std::size_t at = text.find(from);
  if (at == std::string::npos) return out;
  at = text.find("\\par\n", at);
  while (at != std::string::npos) {
    at += 5;
    const std::size_t end = text.find("\\par\n", at);
    if (end == std::string::npos) break;
    std::string line = text.substr(at, end - at);
    const std::size_t body = line.find("\\fs20 ");
    if (body != std::string::npos) line = line.substr(body + 6);
    if (line.find_first_not_of(" \n") == std::string::npos) break;
    out.push_back(line);
    at = end;
  }
  return out;
}

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t k = 0; k <= line.size(); ++k)
    if (k == line.size() || line[k] == sep) {
      out.push_back(line.substr(start, k - start));
      start = k + 1;
    }
  return out;
}

TEST_F(TutorialReport, SectionsComeInOrderAndTheTableTotalsArePowerSums) {
  system->documentTitle = "Tutorial";
  EnableJitter();
  const std::string text = Text(*system);
  EXPECT_EQ(0u, text.find("{\\rtf1")) << text;
  EXPECT_NE(std::string::npos, text.find("Tutorial analysed at Sat Dec 26 21:04:05 2026")) << text;
  const char* order[] = {"PLL Chip is KSX5331",
                         "VCO is custom",
                         "Reference is custom",
                         "Frequency Domain Analysis of PLL",
                         "Analysis at PLL output frequency of ",
                         "Phase Noise Table",
                         "Reference Spurious",
                         "ACP - Channel 1",
                         "----    End of Frequency Domain Results   ----",
                         "Transient Analysis of PLL",
                         "Frequency change from 100MHz to 130MHz",
                         "Frequency Locking",
                         "Phase Locking (VCO Output Phase)",
                         "Lock Detect Threshold",
                         "----    End of Time Domain Results   ----"};
  std::size_t at = 0;
  for (const char* heading : order) {
    const std::size_t found = text.find(heading, at);
    ASSERT_NE(std::string::npos, found) << heading << "\n" << text;
    at = found;
  }
  EXPECT_EQ(text.size() - 2, text.rfind("}\n"));
  // The analysis runs at the design's frequency.
  char plan[64];
  std::snprintf(plan, sizeof plan, "frequency of %.5gMHz", analysis->GetAnalysisFrequency() / 1e6);
  EXPECT_EQ(system->GetSpecifications()->GetDesignFrequency(), analysis->GetAnalysisFrequency());
  EXPECT_NE(std::string::npos, text.find(plan)) << plan;

  // Every row: the total is the power sum of the contributions shown, to the digits printed.
  const std::vector<std::string> rows = LinesAfter(text, "Freq\tTotal\tVCO\tRef\tChip\tFilter");
  ASSERT_EQ(5u, rows.size()) << text;
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    const std::vector<std::string> cells = Split(row, '\t');
    ASSERT_EQ(6u, cells.size());
    const double total = std::strtod(cells[1].c_str(), nullptr);
    double sum = 0;
    for (std::size_t c = 2; c < cells.size(); ++c)
      if (cells[c].find("--") == std::string::npos)
        sum += std::pow(10.0, std::strtod(cells[c].c_str(), nullptr) / 10);
    ASSERT_GT(sum, 0);
    EXPECT_NEAR(total, 10 * std::log10(sum), 0.1);
  }

  // The jitter line carries the figure the report holds: sqrt(2 x integral) in degrees.
  ASSERT_EQ(1, report->results.jitterComputed);
  int status = 0;
  const double integral = analysis->IntegratePhaseNoise(1000, 100000, status, 0);
  const double degrees = std::sqrt(2 * integral) * 180 / M_PI;
  EXPECT_NEAR(degrees, report->results.jitter, 1e-9 * degrees);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.3g", degrees);
  const std::size_t jitter = text.find("Jitter");
  ASSERT_NE(std::string::npos, jitter) << text;
  EXPECT_NE(std::string::npos, text.find(std::string(shown).substr(0, 3), jitter)) << shown << "\n" << text;
}

// A saved document opened again writes the same report, to the byte.
TEST_F(TutorialReport, TheSavedBodyReadBackGivesTheSameReport) {
  system->documentTitle = "Tutorial";
  // Settings only the body keeps: the design record would not bring them back.
  report->options.acp1Offset = 20000;
  analysis->pointsPerDecade.SetValue(20, 0);
  EnableJitter();
  const std::string before = Text(*system);
  CYAWorkbookDoc other{"Workbook"};
  YATextMessageLog otherLog;
  other.GetRecalcManager()->SetErrorSink(&otherLog);
  other.GetRecalcManager()->autoRecalc = 0;
  std::string error;
  std::unique_ptr<PLLManager> again = ReadSystemBody(
      SaveBody(*system), "design.pll", [&other] { return MakeFullSystem("System", &other); }, &error);
  ASSERT_NE(nullptr, again) << error;
  again->documentTitle = "Tutorial";
  other.GetRecalcManager()->Recalc(1);
  EXPECT_EQ(std::string::npos, otherLog.Text().find("Error")) << otherLog.Text();
  EXPECT_EQ(before, Text(*again));
}

// Every link leaving a node of the System's tree that repeats another one: same source, user, selector
// and value.
int RepeatedLinks(YASymbol* node) {
  int repeated = 0;
  if (auto* source = dynamic_cast<YADataSource*>(node))
    for (YADataLink* link = source->FirstUserLink(); link; link = link->next)
      for (YADataLink* earlier = source->FirstUserLink(); earlier != link; earlier = earlier->next)
        if (earlier->user == link->user && earlier->selector == link->selector &&
            earlier->value == link->value) {
          ++repeated;
          break;
        }
  for (YASymbol* child = node->FirstChild(); child; child = child->next) repeated += RepeatedLinks(child);
  return repeated;
}

// A document opened from a file wires its System in its set-up, after the maker has wired it; the
// System is linked once all the same, and an edit still reaches the report.
TEST(TutorialSetUp, TheDocumentsOwnWiringAfterTheMakersLinksNothingTwice) {
  TutorialWorld t;
  ASSERT_TRUE(t.Complete());
  ASSERT_EQ(0, RepeatedLinks(t.system.get()));
  ReportTextHooks hooks;
  hooks.clock = [&t] {
    ++t.reportsWritten;
    return std::tm{};
  };
  std::string error;
  std::unique_ptr<PLLManager> opened = ReadSystemBody(
      SaveBody(*t.system), "design.pll", [&] { return MakeFullSystem("System", &t.doc, hooks); }, &error);
  ASSERT_NE(nullptr, opened) << error;
  t.system.reset();
  opened->UpdateChipPages();
  opened->ConnectDataSources();
  EXPECT_EQ(0, RepeatedLinks(opened.get()));

  t.doc.GetRecalcManager()->Recalc(1);
  const int written = t.reportsWritten;
  ASSERT_EQ(1, written);
  LoopFilter* filter = opened->GetLoopFilterManager()->GetFilter();
  t.doc.GetRecalcManager()->autoRecalc = 1;
  ASSERT_EQ(1, filter->loopBandwidth.SetValueChecked(2 * filter->loopBandwidth.Value(), 1, 1));
  EXPECT_EQ(written + 1, t.reportsWritten);
  EXPECT_EQ("", t.log.Text());
}

// With AutoRecalc on, typing a new loop bandwidth rewrites the report once, with the new figures.
TEST(TutorialAutoRecalc, AnEditRewritesTheReport) {
  TutorialWorld t;
  ASSERT_TRUE(t.Complete());
  t.doc.GetRecalcManager()->Recalc(1);
  ASSERT_EQ(1, t.reportsWritten);
  PLLReport* report = t.report;
  const double before = report->phaseNoiseEntries[1].total;

  t.doc.GetRecalcManager()->autoRecalc = 1;
  LoopFilter* filter = t.filter;
  ASSERT_EQ(1, filter->loopBandwidth.SetValueChecked(2 * filter->loopBandwidth.Value(), 1, 1));
  EXPECT_EQ(2, t.reportsWritten);
  EXPECT_NE(before, report->phaseNoiseEntries[1].total);
  EXPECT_EQ("", t.log.Text());
}

}  // namespace
