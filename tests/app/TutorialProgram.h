// A test fixture of the whole program started on the bundled tutorial design, its main window shown, with
// its design window and a fresh profile and data folder.
#pragma once

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QTest>
#include <memory>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramTestSupport.h"

namespace apptest {

class TutorialProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<CYAApp>(&hooks);
    ASSERT_TRUE(app->InitInstance({kTutorial}));
    frame = dynamic_cast<CMainFrame*>(app->MainWindow());
    ASSERT_NE(frame, nullptr);
    frame->resize(frameSize);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    window = dynamic_cast<CChildFrame*>(frame->MdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(window, nullptr);
  }
  ~TutorialProgram() override {
    app.reset();
    ForgetDesignViews();
  }

  // The main window's size as it first shows; a fixture may set another before SetUp.
  QSize frameSize{1024, 768};
  IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  NoSplash hooks;
  std::unique_ptr<CYAApp> app;
  CMainFrame* frame = nullptr;
  CChildFrame* window = nullptr;
};

}  // namespace apptest
