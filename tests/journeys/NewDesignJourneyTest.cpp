// Journey: a new design by the wizard's tutorial route, page by page with Next to Finish, on the tutorial
// chip; the workbook opens with its pages, the loop is the one designed and the plots draw traces.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <set>

#include "analysis/PLLManager.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ScrollTab.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/journeys/DesignJourney.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace {

class NewDesign : public DesignJourney {
 protected:
  std::vector<std::string> TabNames() {
    std::vector<std::string> names;
    for (const auto& tab : WorkbookView()->Tabs().Tabs())
      if (tab->visible) names.push_back(tab->name);
    return names;
  }
  // Pixels that are neither the page's white nor the grid's greys: a trace's colour.
  static int TracePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - c.green()) > 60 || std::abs(c.green() - c.blue()) > 60 ||
            std::abs(c.red() - c.blue()) > 60)
          ++count;
      }
    return count;
  }
};

TEST_F(NewDesign, TheTutorialRouteToFinishMakesTheWorkbookOfTheTutorialChipRender) {
  ASSERT_TRUE(Start());
  std::vector<std::string> route;
  std::string stuck;
  // Next on every page, as the tutorial asks, until Finish is offered; each page is rendered as shown.
  hands.OnDialog<WizardPropSheet>("go through the wizard", [&](WizardPropSheet& sheet) {
    for (int step = 0; step < 30; ++step) {
      WizardPage* page = sheet.GetActivePage();
      ASSERT_NE(page, nullptr);
      route.push_back(std::to_string(page->pageId) + " " + sheet.windowTitle().toStdString());
      guitest::SaveRenders(&sheet, "journey-new-design-page-" + std::to_string(route.size()));
      if (sheet.FinishButton()->isVisible() && sheet.FinishButton()->isEnabled()) {
        QTest::mouseClick(sheet.FinishButton(), Qt::LeftButton);
        return;
      }
      ASSERT_TRUE(sheet.NextButton()->isVisible() && sheet.NextButton()->isEnabled()) << route.back();
      // A page's explanation pages come before it in the same place: Next moves on when the sheet changes.
      const QImage before = sheet.grab().toImage();
      QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
      if (sheet.GetActivePage() == page && sheet.grab().toImage() == before) {
        stuck = route.back();
        return;
      }
    }
  });
  // The first visit of the chip page of a new design opens the chip guide by itself; the tutorial's chip
  // stands chosen in it.
  hands.OnDialog<platform::gui::SelectorGuideDialog>(
      "keep the tutorial's chip in the guide", [](platform::gui::SelectorGuideDialog& guide) {
        guitest::SaveRenders(&guide, "journey-new-design-chip-guide");
        QTest::mouseClick(guide.OkButton(), Qt::LeftButton);
      });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "Help", "Run Tutorial"));
  const bool done = hands.WaitDone();
  std::string shown;
  for (const std::string& r : route) shown += "\n  " + r;
  ASSERT_TRUE(done) << hands.Failures().front() << shown << "\nstuck: " << stuck << "\n" << boxes.All();
  ASSERT_TRUE(stuck.empty()) << "Next stayed on " << stuck << shown << "\n" << boxes.All();
  ASSERT_EQ(1, DesignWindowCount()) << shown << "\n" << boxes.All();
  Render("new-design");

  // The workbook of a new design with the tutorial's pages and the chip's data sheet.
  const std::vector<std::string> tabs = TabNames();
  std::string tabText;
  for (const std::string& t : tabs) tabText += t + " ";
  for (const char* name :
       {"KSX5331", "Components", "FreqDomain", "TimeDomain", "Schematic", "Report", "Tutorial"})
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), name), tabs.end()) << name << " in " << tabText;
  const std::string report = ReportText();
  EXPECT_NE(std::string::npos, report.find("PLL Chip is KSX5331")) << report;

  // The loop is the one designed on the setup page: the filter's bandwidth and margin as the design record
  // gave them.
  EXPECT_EQ(0u, ParameterText("Loop Bandwidth").find("2.50k")) << ParameterText("Loop Bandwidth");
  EXPECT_EQ(0u, ParameterText("Phase Margin").find("45.0")) << ParameterText("Phase Margin");

  // The plots draw their traces.
  const QImage plots = SheetImage("FreqDomain");
  EXPECT_GT(TracePixels(plots), 200) << "no trace drawn on the frequency-domain plots";
  Render("new-design-plots");
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  // The route the tutorial takes: each page after its explanation.
  EXPECT_NE(std::string::npos, shown.find("299 PLL Setup")) << shown;
}

}  // namespace
