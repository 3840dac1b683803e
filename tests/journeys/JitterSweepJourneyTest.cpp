// Journey: the jitter sweep switched on from the menu runs over the loop bandwidth, fills its sheet and
// gives the design back its own bandwidth.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "analysis/PLLSweepAnalysis.h"
#include "app/CMainFrame.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ScrollTab.h"
#include "controls/ReportOptionsDialog.h"
#include "tests/journeys/DesignJourney.h"

namespace {

class JitterSweep : public DesignJourney {
 protected:
  bool TabShown(const std::string& name) {
    for (const auto& tab : WorkbookView()->Tabs().Tabs())
      if (tab->name == name) return tab->visible != 0;
    return false;
  }
};

TEST_F(JitterSweep, RunFromTheMenuItFillsItsSheetAndRestoresTheBandwidthRender) {
  ASSERT_TRUE(OpenTutorialCopy());
  const std::string bandwidth = ParameterText("Loop Bandwidth");
  ASSERT_FALSE(bandwidth.empty());
  ASSERT_FALSE(TabShown("JitterSweep"));
  PLLSweepAnalysis* sweep = Document()->GetSweep();
  ASSERT_NE(sweep, nullptr);
  EXPECT_EQ(0, sweep->GetPointCount());

  // The sweep records the jitter the report integrates: the report is asked for it first.
  hands.OnDialog<ReportOptionsDialog>("ask the report for the jitter", [](ReportOptionsDialog& d) {
    auto* tabs = d.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(1, tabs->currentIndex());
    for (QCheckBox* box : tabs->currentWidget()->findChildren<QCheckBox*>())
      if (journey::Plain(box->text()) == "Calculate integrated Phase Jitter" && !box->isChecked())
        journey::ClickBox(box);
    guitest::SaveRenders(&d, "journey-jitter-report-options");
    EXPECT_TRUE(journey::ClickButton(d, "OK"));
  });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "Report Options"));
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "Jitter Sweep"));
  ASSERT_TRUE(TabShown("JitterSweep"));
  // The sweep starts when its sheet comes to the front.
  ASSERT_TRUE(ClickTab("JitterSweep"));
  // The sweep runs a bandwidth at a time from the event loop; the hands wait until it has finished.
  ASSERT_TRUE(journey::WaitFor([&] { return sweep->GetPointCount() > 0 && !sweep->Runner().IsRunning(); }))
      << "points " << sweep->GetPointCount();
  EXPECT_TRUE(sweep->IsEnabled());
  EXPECT_TRUE(TabShown("JitterSweep"));
  EXPECT_GE(sweep->GetPointCount(), 5);
  const QImage sheet = SheetImage("JitterSweep");
  ASSERT_FALSE(sheet.isNull());
  Render("jitter-sweep");
  EXPECT_EQ(bandwidth, ParameterText("Loop Bandwidth")) << "the design's own bandwidth is back";
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();

  // Switched off again, the sheet goes and the design is as it was.
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "Jitter Sweep"));
  EXPECT_FALSE(sweep->IsEnabled());
  EXPECT_FALSE(TabShown("JitterSweep"));
  EXPECT_EQ(bandwidth, ParameterText("Loop Bandwidth"));
}

}  // namespace
