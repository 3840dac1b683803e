// The program started on the bundled tutorial design, as "./run" starts it: one design window in the main
// frame with the design's pages behind its tabs; closing the window takes the design with it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>

#include "analysis/PLLManager.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/DesignWindows.h"
#include "app/PLLWorkbookDoc.h"
#include "app/StartupHooks.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"
#include "schematic/YAPLLSchematic.h"
#include "schematic/YASchematicLib.h"
#include "tests/analysis/HeadlessSystem.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using apptest::kTutorial;
using apptest::NoSplash;

struct ProgramFixture : ::testing::Test {
  apptest::IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  NoSplash hooks;
  std::unique_ptr<CYAApp> app;
  ~ProgramFixture() override {
    app.reset();
    apptest::ForgetDesignViews();
  }
};

TEST_F(ProgramFixture, StartedOnTheTutorialDesignItOpensItInAWindowOfItsOwn) {
  app = std::make_unique<CYAApp>(&hooks);
  ASSERT_TRUE(app->InitInstance({kTutorial})) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
  EXPECT_FALSE(app->StartupFlowWanted());
  auto* frame = dynamic_cast<CMainFrame*>(app->MainWindow());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(1, frame->MdiArea()->subWindowList().size());
  auto* child = dynamic_cast<CChildFrame*>(frame->MdiArea()->subWindowList()[0]->widget());
  ASSERT_NE(child, nullptr);
  auto* design = AsPLLWorkbookDoc(child->Workbook());
  ASSERT_NE(design, nullptr);
  EXPECT_TRUE(design->IsInitialised());
  EXPECT_EQ("Tutorial.pll", design->GetTitle());
  EXPECT_EQ(kTutorial, design->GetDocumentPath());
  auto* view = dynamic_cast<CYAWorkbookView*>(child->WorkbookView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(6, design->GetSheetCounter());
  EXPECT_EQ(1, view->SelectTab("KSX5331"));
  EXPECT_EQ(1, view->SelectTab("Report"));
  EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts().front();

  // An unmodified design closes without a question, its window and document with it.
  frame->MdiArea()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ProgramFixture, AFileThatIsNotADesignEndsTheStartWithTheReason) {
  const std::string path = dirs.Path("not.pll");
  std::ofstream(path) << "plain text";
  app = std::make_unique<CYAApp>(&hooks);
  EXPECT_FALSE(app->InitInstance({path}));
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(0u, boxes.Shown().back().text.find("The design " + path + " cannot be opened: "));
}

// The bundled design's worksheets as its window shows them: the frequency-domain plots and the
// components' noise plots, recalculated, beside the parameter list.
TEST(DesignWindow, TutorialWorksheetsRender) {
  ShippedDataHost libraries;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  RegisterLoopFilterTypes();
  RegisterPlotObjectMakers();
  RegisterResultsTextMaker();
  RegisterDesignViews();
  // The design carries its loop picture: the schematic layer is installed as the program installs it.
  InstallLoopSchematicMaker();
  LoadSchematicLibs(std::string(OSTREL_BINARY_DIR) + "/data/");
  auto design = std::make_unique<PLLWorkbookDoc>();
  ASSERT_TRUE(design->OnOpenDocument(kTutorial));
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(*design, ChildFrameViews{}));
  frame.TakeWorkbook(std::move(design));
  frame.resize(1400, 860);
  frame.show();
  QCoreApplication::processEvents();
  auto* view = dynamic_cast<CYAWorkbookView*>(frame.WorkbookView());
  ASSERT_NE(view, nullptr);
  // Sheets the design has no use for keep their tabs hidden.
  EXPECT_EQ(0, view->SelectTab("JitterSweep"));
  EXPECT_EQ(0, view->SelectTab("Aux"));
  for (const char* sheet : {"FreqDomain", "Components", "TimeDomain", "Schematic"}) {
    ASSERT_EQ(1, view->SelectTab(sheet)) << sheet;
    QCoreApplication::processEvents();
    EXPECT_TRUE(guitest::SaveRenders(&frame, std::string("tutorial-design-") + sheet)) << sheet;
  }
  EXPECT_TRUE(boxes.Shown().empty());
  apptest::ForgetDesignViews();
}

}  // namespace
