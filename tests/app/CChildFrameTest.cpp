// The design window: its three views made and updated in order, the split and its sizes, the route of
// commands, the panes in turn, and its render inside the main frame.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSplitter>
#include <QTest>

#include "app/CChildFrame.h"
#include "app/CEdListViewWidget.h"
#include "app/CMainFrame.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/CYAWorkbookView.h"
#include "app/TextLoggingView.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "tests/app/AppTestSupport.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

// A view that answers one command and records what it was asked.
class StandInView : public QLabel, public platform::CommandTarget {
 public:
  StandInView(const char* name, unsigned answers, std::vector<std::string>& log, QWidget* parent)
      : QLabel(QString::fromLatin1(name), parent), name_(name), answers_(answers), log_(log) {
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
  }
  int OnCommand(unsigned id, int code, platform::CommandState*, void*) override {
    if (id != answers_) return 0;
    if (code == platform::CommandCode::Execute) log_.push_back(name_ + " ran " + std::to_string(id));
    return 1;
  }
  std::string name_;

 private:
  unsigned answers_;
  std::vector<std::string>& log_;
};

class RoutedWorkbook : public CYAWorkbookDoc, public platform::CommandTarget {
 public:
  explicit RoutedWorkbook(std::vector<std::string>& log) : log_(log) {}
  int OnCommand(unsigned id, int code, platform::CommandState*, void*) override {
    if (id != CYAWorkbookDoc::kCommandManualRecalc) return 0;
    if (code == platform::CommandCode::Execute) log_.push_back("workbook ran " + std::to_string(id));
    return 1;
  }

 private:
  std::vector<std::string>& log_;
};

struct ChildFixture : ::testing::Test {
  std::vector<std::string> log;
  RoutedWorkbook workbook{log};
  StandInView* sheets = nullptr;
  StandInView* list = nullptr;
  bool failList = false;

  ChildFrameViews Views() {
    ChildFrameViews views;
    views.workbookView = [this](QWidget* parent) {
      log.push_back("made workbook view");
      return sheets = new StandInView("worksheets", 1, log, parent);
    };
    views.parameterList = [this](QWidget* parent) -> QWidget* {
      log.push_back("made parameter list");
      if (failList) return nullptr;
      return list = new StandInView("parameters", 2, log, parent);
    };
    views.listWidth = [](QWidget*) { return 240; };
    views.initialUpdate = [this](QWidget* view) {
      log.push_back("initial update of " + static_cast<StandInView*>(view)->name_);
    };
    return views;
  }
};

TEST_F(ChildFixture, MakesAndUpdatesTheThreeViewsInOrderAndSplitsListWorksheetsAndMessages) {
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(workbook, Views()));
  EXPECT_EQ(log, (std::vector<std::string>{"made workbook view", "made parameter list",
                                           "initial update of worksheets", "initial update of parameters"}));
  // The message window attached last: the recalculation manager writes there now.
  workbook.GetRecalcManager()->AddWarning(1610, nullptr, 0);
  EXPECT_EQ(frame.MessageWindow()->LineCount(), 2);

  QSplitter* outer = frame.OuterSplitter();
  QSplitter* inner = frame.InnerSplitter();
  EXPECT_EQ(outer->orientation(), Qt::Vertical);
  EXPECT_EQ(outer->widget(0), inner);
  EXPECT_EQ(outer->widget(1), frame.MessageWindow());
  EXPECT_EQ(inner->widget(0), list);
  EXPECT_EQ(inner->widget(1), sheets);
  EXPECT_EQ(list->minimumWidth(), 120);
  EXPECT_EQ(sheets->minimumWidth(), 150);

  frame.resize(1000, 700);
  frame.show();
  QCoreApplication::processEvents();
  // The list keeps its width as the window grows; the worksheets take the rest.
  EXPECT_EQ(inner->sizes()[0], 240);
  frame.resize(1200, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(inner->sizes()[0], 240);
}

// The message pane holds no height of its own: it opens to fit its lines when messages come, before the
// window shows as after, and goes again when the log empties.
TEST_F(ChildFixture, TheMessagePaneTakesHeightOnlyForItsMessages) {
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(workbook, Views()));
  frame.resize(1000, 700);
  frame.show();
  QCoreApplication::processEvents();
  QSplitter* outer = frame.OuterSplitter();
  TextLoggingView* log = frame.MessageWindow();
  EXPECT_EQ(outer->sizes()[1], 0) << "an empty log keeps a pane";
  EXPECT_EQ(outer->sizes()[0], outer->contentsRect().height() - outer->handleWidth());

  workbook.GetRecalcManager()->AddWarning(1610, nullptr, 0);
  ASSERT_EQ(log->LineCount(), 2);  // the message and the empty line after it
  EXPECT_EQ(outer->sizes()[1], 3 * log->LineHeight());
  workbook.GetRecalcManager()->Recalc(true);  // nothing to warn of now
  EXPECT_TRUE(log->IsEmpty());
  EXPECT_EQ(outer->sizes()[1], 0);

  // Written while the window is not shown yet: the pane is open as it first shows.
  std::vector<std::string> laterLog;
  RoutedWorkbook laterBook{laterLog};
  CChildFrame later;
  ASSERT_TRUE(later.OnCreateClient(laterBook, Views()));
  laterBook.GetRecalcManager()->AddWarning(1610, nullptr, 0);
  later.resize(1000, 700);
  later.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(later.OuterSplitter()->sizes()[1], 3 * later.MessageWindow()->LineHeight());
}

TEST_F(ChildFixture, AListMadeWithoutAWidthTakesTheWidthItAsksFor) {
  ChildFrameViews views = Views();
  views.listWidth = nullptr;
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(workbook, views));
  EXPECT_EQ(list->minimumWidth(), list->sizeHint().width() / 2);
}

TEST_F(ChildFixture, TheDesktopParameterListTakesItsColumnsWidthAndAttachesAfterTheWorkbookView) {
  CYADesktopWorkbookDoc desktop;
  ChildFrameViews views = Views();
  views.parameterList = nullptr;
  views.listWidth = nullptr;
  views.initialUpdate = [&](QWidget*) {
    log.push_back(desktop.GetParameterListView() ? "list attached first" : "initial update of worksheets");
  };
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(desktop, views));
  auto* list = dynamic_cast<CEdListViewWidget*>(frame.ParameterList());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(desktop.GetParameterListView(), list);
  EXPECT_EQ(desktop.GetMessageWindow(), frame.MessageWindow());
  EXPECT_EQ(log.back(), "initial update of worksheets");
  EXPECT_EQ(frame.InnerSplitter()->widget(0), list);
  EXPECT_GT(list->GetPaneWidth(), 0);
  EXPECT_EQ(list->minimumWidth(), list->GetPaneWidth() / 2);
  frame.resize(1200, 700);
  frame.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.InnerSplitter()->sizes()[0], list->GetPaneWidth());
}

// Counts its initialisations and what was attached when it ran.
class CountingWorkbook : public CYADesktopWorkbookDoc {
 public:
  void OnInitialised() override {
    ++initialised;
    allAttached = GetWorkbookView() && GetParameterListView() && GetMessageWindow();
  }
  int initialised = 0;
  bool allAttached = false;
};

TEST_F(ChildFixture, TheDesktopsOwnViewsInitialiseTheWorkbookOnceAndTheFrameFollowsItsPageAndTitle) {
  CountingWorkbook desktop;
  desktop.SetTitle("tutorial.pll");
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(desktop, ChildFrameViews{}));
  auto* pages = dynamic_cast<CYAWorkbookView*>(frame.WorkbookView());
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(frame.InnerSplitter()->widget(1), pages);
  EXPECT_EQ(desktop.initialised, 1);
  EXPECT_TRUE(desktop.allAttached);
  EXPECT_EQ(frame.windowTitle(), "tutorial.pll");
  // The report page is in front after the initialisation: it is the current view.
  EXPECT_NE(pages->ActivePageView(), nullptr);
  EXPECT_EQ(frame.CurrentView(), pages->ActivePageView());
  desktop.SetTitle("renamed.pll");
  EXPECT_EQ(frame.windowTitle(), "renamed.pll");
}

// A worksheet's view as the workbook view makes it.
class StandInSheetView : public QLabel, public SheetViewLink {
 public:
  explicit StandInSheetView(QWidget* parent) : QLabel(QStringLiteral("sheet"), parent) {}
  ViewDelegate* GetSheetViewDelegate() override { return nullptr; }
  void ShowSheetTab(bool) override {}
  void SetSheetHelpId(int) override {}
  void SheetSizeChanged() override {}
};

TEST_F(ChildFixture, TheActiveDocumentIsTheWorksheetOfThePageInFront) {
  CYAWorkbookView::SetSheetViewMaker([](CYADoc*, QWidget* parent) { return new StandInSheetView(parent); });
  CYADesktopWorkbookDoc desktop;
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(desktop, ChildFrameViews{}));
  auto* pages = static_cast<CYAWorkbookView*>(frame.WorkbookView());
  // The report page is in front: no worksheet.
  EXPECT_NE(frame.CurrentView(), nullptr);
  EXPECT_EQ(frame.GetActiveDocument(), nullptr);
  CYADoc* components = desktop.AddSheet("Components");
  CYADoc* timeDomain = desktop.AddSheet("TimeDomain");
  EXPECT_EQ(frame.GetActiveDocument(), timeDomain);
  EXPECT_EQ(pages->SelectTab("Components"), 1);
  EXPECT_EQ(frame.GetActiveDocument(), components);
  frame.SetCurrentView(nullptr);
  EXPECT_EQ(frame.GetActiveDocument(), nullptr);
  CYAWorkbookView::SetSheetViewMaker(nullptr);
}

// The page in front goes with no other tab to take its place: the window has no current view, and the
// commands it routes reach nothing that went (ASan reports any such access).
TEST_F(ChildFixture, APageInFrontThatGoesLeavesNoCurrentView) {
  CYAWorkbookView::SetSheetViewMaker([](CYADoc*, QWidget* parent) { return new StandInSheetView(parent); });
  CYADesktopWorkbookDoc desktop;
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(desktop, ChildFrameViews{}));
  auto* pages = static_cast<CYAWorkbookView*>(frame.WorkbookView());
  CYADoc* only = desktop.AddSheet("Only");
  pages->SetTabVisible("Report", 0);
  ASSERT_EQ(frame.GetActiveDocument(), only);
  ASSERT_TRUE(desktop.DeleteSheet(only));
  EXPECT_EQ(frame.CurrentView(), nullptr);
  EXPECT_EQ(frame.GetActiveDocument(), nullptr);
  platform::CommandState state(CYAWorkbookDoc::kCommandManualRecalc);
  frame.OnCommand(CYAWorkbookDoc::kCommandManualRecalc, platform::CommandCode::UpdateState, &state, nullptr);
  CYAWorkbookView::SetSheetViewMaker(nullptr);
}

TEST_F(ChildFixture, AViewThatCannotBeMadeFailsTheWindowAndLeavesNothing) {
  failList = true;
  CChildFrame frame;
  EXPECT_FALSE(frame.OnCreateClient(workbook, Views()));
  EXPECT_EQ(frame.OuterSplitter(), nullptr);
  EXPECT_EQ(frame.MessageWindow(), nullptr);
  EXPECT_TRUE(frame.findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(log, (std::vector<std::string>{"made workbook view", "made parameter list"}));
}

TEST_F(ChildFixture, CommandsGoToTheCurrentWorksheetViewFirstThenTheWorkbook) {
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(workbook, Views()));
  log.clear();
  // No current view: the workbook still gets its recalculation.
  EXPECT_TRUE(platform::ExecuteCommand(&frame, CYAWorkbookDoc::kCommandManualRecalc));
  EXPECT_FALSE(platform::QueryCommandState(&frame, 1).IsEnabled());
  frame.SetCurrentView(sheets);
  EXPECT_TRUE(platform::ExecuteCommand(&frame, 1));
  EXPECT_TRUE(platform::ExecuteCommand(&frame, CYAWorkbookDoc::kCommandManualRecalc));
  // The list answers while it has the focus.
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  list->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(platform::ExecuteCommand(&frame, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"workbook ran 32805", "worksheets ran 1", "workbook ran 32805",
                                           "parameters ran 2"}));
  frame.SetCurrentView(nullptr);
  EXPECT_FALSE(platform::QueryCommandState(&frame, 1).IsEnabled());
}

TEST_F(ChildFixture, NextAndPreviousPaneTakeTheFocusRoundTheThreePanes) {
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(workbook, Views()));
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  list->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), list);
  const auto step = [&](unsigned id) {
    platform::ExecuteCommand(&frame, id);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
  };
  EXPECT_EQ(step(FrameCommand::NextPane), sheets);
  EXPECT_EQ(step(FrameCommand::NextPane), frame.MessageWindow());
  EXPECT_EQ(step(FrameCommand::NextPane), list);
  EXPECT_EQ(step(FrameCommand::PrevPane), frame.MessageWindow());
}

// A changed workbook whose save prompt answers as told.
class PromptingWorkbook : public CYADesktopWorkbookDoc {
 public:
  bool PromptSaveChanges() override {
    ++prompts;
    return mayClose;
  }
  bool mayClose = false;
  int prompts = 0;
};

TEST_F(ChildFixture, TheWindowClosesOnlyWhenItsWorkbookMay) {
  PromptingWorkbook changed;
  changed.SetModifiedFlag(true);
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(changed, Views()));
  frame.show();
  EXPECT_FALSE(frame.close());
  EXPECT_TRUE(frame.isVisible());
  changed.mayClose = true;
  EXPECT_TRUE(frame.close());
  EXPECT_EQ(changed.prompts, 2);
  // An unchanged workbook is not asked.
  PromptingWorkbook unchanged;
  CChildFrame other;
  ASSERT_TRUE(other.OnCreateClient(unchanged, Views()));
  EXPECT_TRUE(other.close());
  EXPECT_EQ(unchanged.prompts, 0);
}

// A design window with the tutorial design's parameter list, the System's groups open, the workbook's
// report page and a warning in the message window.
TEST_F(ChildFixture, TutorialDesignWindowRenders) {
  TutorialWorld world;
  ASSERT_TRUE(world.Complete());
  CYADesktopWorkbookDoc desktop;
  CChildFrame frame;
  ASSERT_TRUE(frame.OnCreateClient(desktop, ChildFrameViews{}));
  auto* list = static_cast<CEdListViewWidget*>(frame.ParameterList());
  list->SetListStyle(0x0C | 0x11 | 0x33, 0);
  world.system->AttachParameterList(list, 0);
  EdListRow* system = world.system->GetGroupRow();
  ASSERT_NE(system, nullptr);
  system->SetExpanded(1);
  int opened = 0;
  for (EdListRow* group : list->GetChildren(system->id))
    if (!list->GetChildren(group->id).empty() && opened++ < 3) group->SetExpanded(1);
  frame.InnerSplitter()->setSizes({list->GetPaneWidth(), 1000});
  frame.resize(1000, 640);
  frame.show();
  world.doc.OnRecalcAll();
  // The tutorial design recalculates without a warning; one from a later change shows the pane's text.
  desktop.GetRecalcManager()->AddWarning(1611, nullptr, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.MessageWindow()->LineCount(), 2);
  EXPECT_TRUE(guitest::SaveRenders(&frame, "design-window"));
}

}  // namespace
