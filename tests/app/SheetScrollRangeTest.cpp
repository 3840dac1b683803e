// Every object of every worksheet of a design can be scrolled into view: the scroll range reaches the
// farthest edge of any object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <string>
#include <vector>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAView.h"
#include "app/CYAWorkbookView.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/SheetScrollCheck.h"
#include "tests/app/TutorialProgram.h"

namespace {

// Measures scroll reach on the real sheets: the fixture maximises the first window, and the test
// selects tabs by name, sets three zooms on each sheet view and asks ObjectsOutOfScrollReach for
// what stays outside. Queued events are processed after each change of window, tab or zoom, so
// that layout and scroll ranges are up to date before measuring. A tab that can't be selected, or
// whose view is not a CYAView, is passed over.
class SheetScrollRange : public apptest::TutorialProgram {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TutorialProgram::SetUp());
    frame->MdiArea()->subWindowList()[0]->showMaximized();
    QApplication::processEvents();
  }
};

TEST_F(SheetScrollRange, EveryObjectOfEverySheetLiesInsideTheScrollRange) {
  auto* pages = dynamic_cast<CYAWorkbookView*>(window->WorkbookView());
  ASSERT_NE(pages, nullptr);
  int sheets = 0;
  for (const char* name : {"Components", "FreqDomain", "TimeDomain", "Schematic", "Aux", "JitterSweep"}) {
    if (pages->SelectTab(name) != 1) continue;
    QApplication::processEvents();
    auto* view = dynamic_cast<CYAView*>(window->CurrentView());
    if (!view) continue;
    ++sheets;
    for (const int zoom : {100, 50, 200}) {
      view->SetZoom(zoom, true);
      QApplication::processEvents();
      EXPECT_EQ(apptest::ObjectsOutOfScrollReach(*view), std::vector<std::string>{})
          << name << " at " << zoom;
    }
  }
  // Guards against an empty pass: with tabs skipped silently above, the loop could otherwise
  // succeed without measuring a sheet.
  EXPECT_GE(sheets, 4);
}

}  // namespace
