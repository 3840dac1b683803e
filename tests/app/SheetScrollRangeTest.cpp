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
#include "tests/app/ProgramTestSupport.h"
#include "tests/app/SheetScrollCheck.h"

namespace {

class SheetScrollRange : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<CYAApp>(&hooks);
    ASSERT_TRUE(app->InitInstance({apptest::kTutorial}));
    frame = dynamic_cast<CMainFrame*>(app->MainWindow());
    ASSERT_NE(frame, nullptr);
    frame->resize(1024, 768);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    window = dynamic_cast<CChildFrame*>(frame->MdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
    frame->MdiArea()->subWindowList()[0]->showMaximized();
    QApplication::processEvents();
  }
  ~SheetScrollRange() override {
    app.reset();
    apptest::ForgetDesignViews();
  }

  apptest::IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  apptest::NoSplash hooks;
  std::unique_ptr<CYAApp> app;
  CMainFrame* frame = nullptr;
  CChildFrame* window = nullptr;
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
  EXPECT_GE(sheets, 4);
}

}  // namespace
