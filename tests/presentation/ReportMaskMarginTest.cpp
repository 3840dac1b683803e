// The report's margin column on the tutorial design: measured against the mask its phase-noise plot shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "dataflow/YARecalcManager.h"
#include "presentation/PlotDocument.h"
#include "presentation/ReportText.h"
#include "presentation/RichTextReport.h"
#include "tests/presentation/TutorialPlots.h"

namespace {

// The mask below, straight in log f: -20 dBc/Hz at 10 Hz down to -200 dBc/Hz at 1 MHz.
double MaskAt(double f) { return -20 - 180 * (std::log10(f) - 1) / 5; }

std::string ReportText(TutorialPlots& t) {
  RichTextReport out(RichTextReport::kGrowth);
  WriteReportText(out, *t.report, *t.system, std::tm{});
  return out.Text();
}

int ShowMask(PlotDocument& plot) {
  return plot.OnCommand(PlotCommand::kMaskShow, platform::CommandCode::Execute, nullptr, nullptr);
}

TEST(ReportMaskMargin, AShownMaskCrossedByTheNoiseGivesTheMarginColumn) {
  TutorialPlots t;
  ASSERT_TRUE(t.Complete());
  PlotDocument& plot = *t.plots[1]->plotDoc;
  ASSERT_EQ(plot.hasMask, 1);
  // The custom mask, taken as the mask editor leaves it: recalculated, its trace holding it.
  std::string errors;
  ASSERT_TRUE(t.analysis->Mask().ParseText("10, -20, 1M, -200", errors)) << errors;
  t.report->options.marginColumn = 1;
  t.doc.GetRecalcManager()->Recalc(1);
  // A mask the plot does not show measures nothing, however often recalculated.
  t.doc.GetRecalcManager()->Recalc(1);
  for (const PhaseNoiseEntry& e : t.report->phaseNoiseEntries)
    EXPECT_EQ(e.margin, PhaseNoiseEntry::kNoMargin);
  ASSERT_EQ(ShowMask(plot), 1);
  ASSERT_EQ(plot.maskShown, 1);
  t.doc.GetRecalcManager()->Recalc(1);

  const std::vector<PhaseNoiseEntry>& entries = t.report->phaseNoiseEntries;
  ASSERT_FALSE(entries.empty());
  bool above = false, below = false;
  for (const PhaseNoiseEntry& e : entries) {
    SCOPED_TRACE(e.offset);
    ASSERT_GE(e.offset, 10);
    ASSERT_LE(e.offset, 1e6);
    EXPECT_NEAR(e.margin, MaskAt(e.offset) - e.total, 1e-6);
    (e.margin > 0 ? above : below) = true;
  }
  EXPECT_TRUE(above && below) << "the mask must cross the noise";
  const std::string text = ReportText(t);
  const std::size_t title = text.find("\tMargin");
  ASSERT_NE(title, std::string::npos) << text;
  std::size_t at = title;
  for (const PhaseNoiseEntry& e : entries) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "\t%.1f", MaskAt(e.offset) - e.total);
    at = text.find(cell, at);
    ASSERT_NE(at, std::string::npos) << cell << "\n" << text;
  }

  // Hidden again, the mask measures nothing and the column goes.
  ASSERT_EQ(ShowMask(plot), 1);
  ASSERT_EQ(plot.maskShown, 0);
  t.doc.GetRecalcManager()->Recalc(1);
  for (const PhaseNoiseEntry& e : entries) EXPECT_EQ(e.margin, PhaseNoiseEntry::kNoMargin) << e.offset;
  EXPECT_EQ(ReportText(t).find("\tMargin"), std::string::npos);
}

}  // namespace
