// Journeys: what the design window offers a new user, in a new design by the tutorial's route and in the
// tutorial design reopened, at 100 % and 200 %: the tutorial's buttons, sheets that scroll to every object,
// Edit > Copy from the menu, and a long run with its progress dialog and Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "analysis/PLLManager.h"
#include "analysis/PLLTimeSimulation.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "app/ProgressDialog.h"
#include "controls/YARichEditView.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/app/SheetScrollCheck.h"
#include "tests/journeys/DesignJourney.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace {

class DesignWindow : public DesignJourney {
 protected:
  // Each worksheet brought to the front by its tab can be scrolled to every object on it.
  void ExpectEverySheetToReachItsObjects() {
    for (const char* sheet : {"Components", "FreqDomain", "TimeDomain", "Schematic"}) {
      ASSERT_TRUE(ClickTab(sheet)) << sheet;
      auto* view = dynamic_cast<CYAView*>(WorkbookView()->ActivePageView());
      ASSERT_NE(view, nullptr) << sheet;
      EXPECT_EQ(apptest::ObjectsOutOfScrollReach(*view), std::vector<std::string>{}) << sheet;
    }
  }

  std::string shown;
};

// What the user is sent to and reaches in the new tutorial design, and in the tutorial design reopened: the
// tutorial's buttons on its first page, every object of every worksheet within the scroll range, Edit > Copy
// from the menu, and a time simulation long enough for the progress dialog, cancelled with the design as it
// was.
TEST_F(DesignWindow, WhatTheTutorialDesignOffersIsThereAndReachedRender) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(RunTheTutorialWizard("journey-design-window", shown));
  CYAWorkbookView* pages = WorkbookView();
  ASSERT_NE(pages, nullptr);
  auto* tutorial = dynamic_cast<YARichEditView*>(pages->ActivePageView());
  ASSERT_TRUE(tutorial && tutorial->Document().tutorialPage) << "the workbook did not open on the tutorial";
  EXPECT_TRUE(pages->NextButton()->isVisible()) << "the first tutorial page's >> is missing";
  EXPECT_TRUE(pages->PrevButton()->isVisible()) << "the first tutorial page's << is missing";
  EXPECT_TRUE(pages->NextButton()->isEnabled());
  Render("tutorial-buttons");

  // Every sheet's objects can be scrolled to.
  ExpectEverySheetToReachItsObjects();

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
TEST_F(DesignWindow, TheReopenedTutorialDesignsSheetsReachEveryObjectRender) {
  ASSERT_TRUE(OpenTutorialCopy());
  CYAWorkbookView* pages = WorkbookView();
  ASSERT_NE(pages, nullptr);
  ExpectEverySheetToReachItsObjects();
  ASSERT_TRUE(ClickTab("Components"));
  Render("components-sheet");
  ASSERT_TRUE(ClickTab("FreqDomain"));
  auto* view = dynamic_cast<CYAView*>(pages->ActivePageView());
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  QApplication::processEvents();
  Render("freqdomain-scrolled-to-the-bottom");
}

}  // namespace
