// Journey: a new design by the wizard's tutorial route, page by page with Next to Finish, on the tutorial
// chip; the workbook opens with its pages, the loop is the one designed and the plots draw traces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "analysis/PLLManager.h"
#include "analysis/PLLTimeSimulation.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ProgressDialog.h"
#include "app/ScrollTab.h"
#include "controls/YARichEditView.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "presentation/YARichEditDoc.h"
#include "tests/app/SheetScrollCheck.h"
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

  // Help > Run Tutorial, then Next on every page, as the tutorial asks, until Finish is offered; each page
  // is rendered as shown. The route taken ("id title" per page) is kept in `route`, shown in `shown`.
  void RunTheTutorialWizard() {
    std::string stuck;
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
    shown.clear();
    for (const std::string& r : route) shown += "\n  " + r;
    ASSERT_TRUE(done) << hands.Failures().front() << shown << "\nstuck: " << stuck << "\n" << boxes.All();
    ASSERT_TRUE(stuck.empty()) << "Next stayed on " << stuck << shown << "\n" << boxes.All();
    ASSERT_EQ(1, DesignWindowCount()) << shown << "\n" << boxes.All();
  }

  std::vector<std::string> route;
  std::string shown;
};

TEST_F(NewDesign, TheTutorialRouteToFinishMakesTheWorkbookOfTheTutorialChipRender) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(RunTheTutorialWizard());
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

// What the user is sent to and reaches in the new tutorial design, and in the tutorial design reopened: the
// tutorial's buttons on its first page, every object of every worksheet within the scroll range, Edit > Copy
// from the menu, and a time simulation long enough for the progress dialog, cancelled with the design as it
// was.
TEST_F(NewDesign, WhatTheTutorialDesignOffersIsThereAndReachedRender) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(RunTheTutorialWizard());
  CYAWorkbookView* pages = WorkbookView();
  ASSERT_NE(pages, nullptr);
  auto* tutorial = dynamic_cast<YARichEditView*>(pages->ActivePageView());
  ASSERT_TRUE(tutorial && tutorial->Document().tutorialPage) << "the workbook did not open on the tutorial";
  EXPECT_TRUE(pages->NextButton()->isVisible()) << "the first tutorial page's >> is missing";
  EXPECT_TRUE(pages->PrevButton()->isVisible()) << "the first tutorial page's << is missing";
  EXPECT_TRUE(pages->NextButton()->isEnabled());
  Render("tutorial-buttons");

  // Every sheet's objects can be scrolled to.
  for (const char* sheet : {"Components", "FreqDomain", "TimeDomain", "Schematic"}) {
    ASSERT_TRUE(ClickTab(sheet)) << sheet;
    auto* view = dynamic_cast<CYAView*>(pages->ActivePageView());
    ASSERT_NE(view, nullptr) << sheet;
    EXPECT_EQ(apptest::ObjectsOutOfScrollReach(*view), std::vector<std::string>{}) << sheet;
  }

  // A click selects the open-loop plot; Edit > Copy from the menu puts its picture on the clipboard.
  ASSERT_TRUE(ClickTab("FreqDomain"));
  auto* view = dynamic_cast<CYAView*>(pages->ActivePageView());
  ASSERT_NE(view, nullptr);
  QApplication::clipboard()->clear();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->LogicalToDevicePoint({500, -300}));
  ASSERT_EQ(CYAView::kSelection, view->GetMode()) << "the click selected nothing";
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "Edit", "Copy"));
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasImage()) << copied->formats().join(' ').toStdString();
  EXPECT_TRUE(copied->data(QStringLiteral("image/svg+xml")).contains("<svg"));

  // A long transient (100 ms in 20 ns steps, set as the user's own values) recalculated from the menu: the
  // progress dialog opens, its bar moves, and Cancel ends the run; the design is as it was before the run.
  auto* timeDomain = dynamic_cast<PLLTimeSimulation*>(Document()->GetSystem()->FindChild("TimeDomain"));
  ASSERT_NE(timeDomain, nullptr);
  ASSERT_TRUE(timeDomain->Settings().stopTime.SetValueChecked(0.1, 1, 1));
  ASSERT_TRUE(timeDomain->Settings().maxTimeStep.SetValueChecked(2e-8, 1, 1));
  const std::vector<std::string> kept = {"Loop Bandwidth", "Phase Margin", "Max Time Step", "Stop Time"};
  std::vector<std::string> before;
  for (const std::string& label : kept) before.push_back(ParameterText(label));
  int firstPosition = -1;
  bool cancelled = false;
  hands.Then(
      "cancel the long run once its bar has moved",
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* dialog = dynamic_cast<ProgressDialog*>(w); dialog && dialog->isVisible()) {
            if (firstPosition < 0) firstPosition = dialog->Pos();
            return dialog->Pos() > firstPosition;
          }
        return false;
      },
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* dialog = dynamic_cast<ProgressDialog*>(w); dialog && dialog->isVisible()) {
            guitest::SaveRenders(dialog, "journey-progress-dialog");
            EXPECT_TRUE(journey::ClickButton(*dialog, "Cancel"));
            cancelled = true;
          }
      });
  ASSERT_TRUE(journey::ChooseMenu(Frame(), "Recalc", "Recalc All"));
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(journey::WaitFor([] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<ProgressDialog*>(w) && w->isVisible()) return false;
    return true;
  })) << "the dialog stayed up";
  std::vector<std::string> after;
  for (const std::string& label : kept) after.push_back(ParameterText(label));
  EXPECT_EQ(after, before);
  EXPECT_EQ(timeDomain->Run().cancelled, 1);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  Render("after-cancel");
}

// The tutorial design opened as "./run" opens it: its sheets keep no size of their own in the file, and
// every object on them can still be scrolled to.
TEST_F(NewDesign, TheReopenedTutorialDesignsSheetsReachEveryObjectRender) {
  ASSERT_TRUE(OpenTutorialCopy());
  CYAWorkbookView* pages = WorkbookView();
  ASSERT_NE(pages, nullptr);
  for (const char* sheet : {"Components", "FreqDomain", "TimeDomain", "Schematic"}) {
    ASSERT_TRUE(ClickTab(sheet)) << sheet;
    auto* view = dynamic_cast<CYAView*>(pages->ActivePageView());
    ASSERT_NE(view, nullptr) << sheet;
    EXPECT_EQ(apptest::ObjectsOutOfScrollReach(*view), std::vector<std::string>{}) << sheet;
  }
  ASSERT_TRUE(ClickTab("FreqDomain"));
  auto* view = dynamic_cast<CYAView*>(pages->ActivePageView());
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QApplication::processEvents();
  Render("freqdomain-scrolled-to-the-bottom");
}

}  // namespace
