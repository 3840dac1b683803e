// The main frame: its menu, tool bar and status bar, the route of its commands, the placement it restores
// and writes, the splash hook, context help, and its render.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <fstream>

#include "app/AppSettings.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYADesktopWorkbookDoc.h"
#include "app/ContextHelp.h"
#include "app/StartupHooks.h"
#include "app/TextLoggingView.h"
#include "app/WindowPlacement.h"
#include "platform/core/Profile.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/CommandBars.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Stands in for the program's hooks: it records each path it is asked to open and the widget the
// splash is shown over, so a test can check the call without a document being read.
class FrameHooks : public StartupHooks {
 public:
  bool OpenDocumentFile(CYAApp&, const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  void ShowSplash(CYAApp&, QWidget& frame) override { splashOver = &frame; }
  std::vector<std::string> opened;
  QWidget* splashOver = nullptr;
};

// Members are destroyed in reverse order of declaration, so the order matters here: scopedBoxes
// refers to boxes, and the application holds a pointer to hooks, so each is declared after what it
// uses.
struct FrameFixture : ::testing::Test {
  apptest::IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  platform::RecordingHelpSink help;
  FrameHooks hooks;
  std::unique_ptr<CYAApp> app;
  const std::string section = AppSettings::Section("Settings");

  FrameFixture() { platform::SetHelpSink(&help); }
  ~FrameFixture() override {
    // The application goes first, while the help sink is still installed; the sink pointer is then
    // cleared because the help member dies as soon as this body ends.
    app.reset();
    platform::SetHelpSink(nullptr);
  }
  // The profile the program will read, written before it starts.
  platform::Profile Settings() const {
    // Each call builds a new Profile from the key and the name, so a test that reads after closing
    // the frame does not depend on the object it wrote with.
    return platform::Profile(AppSettings::kProfileKey, AppSettings::kProfileName);
  }
  // Whatever the program should find in the profile must be written before this call. The checks
  // are EXPECT because the fatal ASSERT forms work only in functions that return void.
  CMainFrame& Start() {
    app = std::make_unique<CYAApp>(&hooks);
    EXPECT_TRUE(app->InitInstance({}));
    auto* frame = dynamic_cast<CMainFrame*>(app->MainWindow());
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
};

// Separators become "-", so one list comparison checks the grouping of the items as well as their
// texts and order.
QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* a : actions) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

TEST_F(FrameFixture, OffersItsMenuToolBarAndMessagePaneAndShowsTheSplashOverItself) {
  CMainFrame& frame = Start();
  EXPECT_EQ(hooks.splashOver, &frame);
  EXPECT_EQ(frame.windowTitle(), "Corvelle");
  // This is 1 with an empty profile too, so it does not tell a restored placement from the default
  // one; StoredPlacementApplied does that.
  EXPECT_EQ(frame.IsPlacementApplied(), 1);
  EXPECT_EQ(Texts(frame.menuBar()->actions()), (QStringList{"&File", "&View", "&Help"}));
  QMenu* file = frame.menuBar()->actions()[0]->menu();
  // The menu is not popped up in this test, so the signal is emitted by hand to run whatever is
  // connected to it before the items are read.
  emit file->aboutToShow();
  EXPECT_EQ(Texts(file->actions()), (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "Open Ref. &Design", "-",
                                                 "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
  EXPECT_FALSE(file->actions()[6]->isEnabled());  // no recent file yet

  QToolBar* tools = frame.Bars().ToolBar();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(Texts(tools->actions()), (QStringList{"New", "Open", "Save", "-", "Cut", "Copy", "Paste", "-",
                                                  "PLL Configuration", "-", "Print", "About", "Help"}));
  // A separator has no icon to check. The button's text is printed on failure, since the loop has
  // no index to show.
  for (QAction* a : tools->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
  }
  frame.Bars().UpdateBars();
  // With no design open, what only a document does is greyed; the application's commands are not.
  EXPECT_TRUE(tools->actions()[0]->isEnabled());
  EXPECT_FALSE(tools->actions()[2]->isEnabled());
  EXPECT_FALSE(tools->actions()[4]->isEnabled());
  EXPECT_TRUE(tools->actions()[11]->isEnabled());

  // The message pane alone: no lock-key panes.
  const QList<QLabel*> panes = frame.statusBar()->findChildren<QLabel*>();
  // A fatal check, because the next line indexes the first pane.
  ASSERT_EQ(panes.size(), 1);
  EXPECT_EQ(panes[0]->text(), "For Help, press F1");
}

TEST_F(FrameFixture, RoutesTheViewHelpAndRecentFileCommands) {
  const std::string design = dirs.Path("a.pll");
  // The stream is a temporary that closes at the end of the statement, so the design is on disk
  // before the program starts and looks at its recent files.
  std::ofstream(design) << "a design";
  Settings().WriteString(AppSettings::Section("Recent File List"), "File1", design);
  CMainFrame& frame = Start();
  platform::CommandTarget& route = frame.Route();
  QMenu* file = frame.menuBar()->actions()[0]->menu();
  EXPECT_EQ(file->actions()[6]->text().toStdString(), "&1 " + design);
  EXPECT_TRUE(platform::ExecuteCommand(&route, FrameCommand::RecentFile1));
  EXPECT_EQ(hooks.opened, (std::vector<std::string>{design}));
  // The profile lists one file, so the second recent-file command has nothing behind it and is
  // disabled.
  EXPECT_FALSE(platform::QueryCommandState(&route, FrameCommand::RecentFile1 + 1).IsEnabled());

  EXPECT_EQ(platform::QueryCommandState(&route, FrameCommand::ViewToolBar).GetCheck(), 1);
  platform::ExecuteCommand(&route, FrameCommand::ViewToolBar);
  // isVisibleTo asks about the bar relative to the frame, so the answer does not depend on whether
  // the frame itself is on the screen.
  EXPECT_FALSE(frame.Bars().ToolBar()->isVisibleTo(&frame));
  EXPECT_EQ(platform::QueryCommandState(&route, FrameCommand::ViewToolBar).GetCheck(), 0);
  platform::ExecuteCommand(&route, FrameCommand::ViewStatusBar);
  EXPECT_FALSE(frame.statusBar()->isVisibleTo(&frame));

  platform::ExecuteCommand(&route, FrameCommand::HelpTopics);
  platform::ExecuteCommand(&route, AppCommand::Support);
  // Help Topics asks for context 0 and Support for 20007, in the order the commands ran.
  EXPECT_EQ(help.Contexts(), (std::vector<int>{0, 20007}));
  // F1 is the help command's key.
  frame.show();
  frame.activateWindow();
  // A shortcut is matched against the active window, so the key must wait until the frame is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_F1);
  EXPECT_EQ(help.Contexts().back(), 0);
  // Two requests came from the commands and one from the key, so F1 was handled exactly once.
  EXPECT_EQ(help.Contexts().size(), 3u);
}

TEST_F(FrameFixture, FirstStartTakesTheDefaultRectangleOfThePrimaryScreen) {
  CMainFrame& frame = Start();
  // The default is worked out from the available width and height with the origin at 0,0; the
  // position of the available area on the screen is not passed in.
  const PlacementRect expected =
      DefaultPlacement({0, 0, QGuiApplication::primaryScreen()->availableGeometry().width(),
                        QGuiApplication::primaryScreen()->availableGeometry().height()});
  EXPECT_FALSE(frame.StoredPlacementApplied());
  EXPECT_EQ(frame.geometry(), QRect(expected.left, expected.top, expected.Width(), expected.Height()));
}

TEST_F(FrameFixture, AStoredPlacementOnTheScreenComesBackAndClosingWritesTheNewOne) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect stored(screen.left() + 40, screen.top() + 50, 500, 400);
  {
    platform::Profile settings = Settings();
    settings.WriteInt(section, "WPM", 0);
    // The record keeps right and bottom as left plus width and top plus height. QRect::right() is
    // one less, so the edges are added up by hand: on a screen at 0,0 the record is 40, 50, 540,
    // 450.
    settings.WriteBinary(
        section, "WP",
        EncodePlacement(
            {{stored.left(), stored.top(), stored.left() + 500, stored.top() + 400}, ShowState::Normal}));
  }
  CMainFrame& frame = Start();
  EXPECT_TRUE(frame.StoredPlacementApplied());
  EXPECT_EQ(frame.geometry(), stored);

  frame.setGeometry(screen.left() + 10, screen.top() + 20, 300, 250);
  frame.close();
  const platform::Profile settings = Settings();
  // The fallback of -1 tells a missing value from the 0 that a window closed in its normal state
  // writes.
  EXPECT_EQ(settings.GetInt(section, "WPM", -1), 0);
  const std::optional<std::vector<std::uint8_t>> wp = settings.GetBinary(section, "WP");
  ASSERT_TRUE(wp);
  const std::optional<WindowPlacementRecord> record = DecodePlacement(*wp);
  ASSERT_TRUE(record);
  // A width of 300 from left + 10 ends at left + 310, and a height of 250 from top + 20 ends at
  // top + 270.
  EXPECT_EQ(record->normal,
            (PlacementRect{screen.left() + 10, screen.top() + 20, screen.left() + 310, screen.top() + 270}));
  EXPECT_EQ(record->showState, ShowState::Normal);
}

TEST_F(FrameFixture, ADamagedRecordOrAWindowClosedMaximizedGivesTheDefaultRectangle) {
  {
    platform::Profile settings = Settings();
    settings.WriteInt(section, "WPM", 0);
    // The value is present but every byte is 0xFF, and the frame must start with its default
    // placement instead of using it.
    settings.WriteBinary(section, "WP", std::vector<std::uint8_t>(44, 0xFF));
  }
  CMainFrame& frame = Start();
  EXPECT_FALSE(frame.StoredPlacementApplied());
  frame.showMaximized();
  frame.close();
  EXPECT_EQ(Settings().GetInt(section, "WPM", -1), 1);
  // Start builds the new application before its assignment destroys the old one, so the first is
  // removed here to keep the two from existing together.
  app.reset();
  // The next start does not read the record at all.
  CMainFrame& again = Start();
  EXPECT_FALSE(again.StoredPlacementApplied());
}

TEST_F(FrameFixture, ContextHelpOpensTheTopicOfTheLineClickedOrTheDefault) {
  CMainFrame& frame = Start();
  auto* log = new TextLoggingView;
  log->WriteLine("plain");
  // This becomes block 1 of the log, after the plain line in block 0. The expected topic is the
  // message's number plus 0x30000: 1610 + 196608 = 198218.
  log->WriteHelpMessage("\t", 1610, nullptr);
  frame.AddChildFrame(log);
  frame.show();
  log->resize(400, 200);
  QWidget* viewport = log->viewport();
  // cursorRect gives viewport coordinates, so the point is mapped to the screen through the
  // viewport and the click below goes to the viewport as well.
  const QPoint onMessage = log->cursorRect(QTextCursor(log->document()->findBlockByNumber(1))).center();
  EXPECT_EQ(HelpIdAtPoint(viewport, viewport->mapToGlobal(onMessage), 0), 1610 + 0x30000);
  EXPECT_EQ(HelpIdAtPoint(frame.MdiArea(), frame.mapToGlobal(QPoint(1, 1)), 0), 0);

  ASSERT_TRUE(platform::ExecuteCommand(&frame.Route(), FrameCommand::ContextHelp));
  EXPECT_TRUE(ContextHelpMode::Active());
  QTest::mouseClick(viewport, Qt::LeftButton, {}, onMessage);
  EXPECT_EQ(help.Contexts(), (std::vector<int>{1610 + 0x30000}));
  // One click both opens the topic and ends the mode, so the next click is an ordinary one.
  EXPECT_FALSE(ContextHelpMode::Active());
}

TEST_F(FrameFixture, ADesignWindowOpensMaximizedWithItsDocumentsMenuAndTakesItAwayWhenItCloses) {
  CMainFrame& frame = Start();
  frame.show();
  auto* child = new CChildFrame;
  platform::PopupMenu recalc;
  recalc.AddItem(32805, "&Manual Recalc\tF9");
  child->SetDocumentMenu({{"&File", {}}, {"&Recalc", recalc}, {"&View", {}}, {"&Help", {}}});
  QMdiSubWindow* sub = frame.AddChildFrame(child);
  // Lets the events posted by adding the window run before its state and the menu are checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(frame.ActiveChildFrame(), child);
  EXPECT_EQ(Texts(frame.menuBar()->actions()), (QStringList{"&File", "&Recalc", "&View", "&Help"}));
  sub->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.ActiveChildFrame(), nullptr);
  EXPECT_EQ(Texts(frame.menuBar()->actions()), (QStringList{"&File", "&View", "&Help"}));
}

// A workbook that says when it goes.
class WatchedWorkbook : public CYADesktopWorkbookDoc {
 public:
  // Keeps a reference to the caller's flag, which must therefore outlive the workbook.
  explicit WatchedWorkbook(bool& gone) : gone_(gone) {}
  ~WatchedWorkbook() override { gone_ = true; }

 private:
  bool& gone_;
};

TEST_F(FrameFixture, ADesignWindowOwnsItsWorkbookAndReachesItsCommandsWhileActive) {
  CMainFrame& frame = Start();
  frame.show();
  bool gone = false;
  auto owned = std::make_unique<WatchedWorkbook>(gone);
  // The plain pointer is taken before ownership moves to the window. It may be used until the
  // window is closed below and not after that.
  WatchedWorkbook* workbook = owned.get();
  CChildFrame* child = frame.OpenDesignWindow(std::move(owned));
  ASSERT_NE(child, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.ActiveChildFrame(), child);
  EXPECT_TRUE(workbook->IsInitialised());
  EXPECT_EQ(workbook->GetMessageWindow(), child->MessageWindow());
  // The workbook's own command, through the main frame's route.
  EXPECT_TRUE(platform::ExecuteCommand(&frame.Route(), CYADesktopWorkbookDoc::kCommandNewSheet));
  EXPECT_EQ(workbook->GetSheetCounter(), 1);
  child->parentWidget()->close();
  // Deletions queued with deleteLater wait as DeferredDelete events; sending them explicitly
  // destroys the closed window, and the workbook with it, before the flag is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone);
  EXPECT_EQ(frame.ActiveChildFrame(), nullptr);
  EXPECT_FALSE(
      platform::QueryCommandState(&frame.Route(), CYADesktopWorkbookDoc::kCommandNewSheet).IsEnabled());
}

TEST_F(FrameFixture, MainFrameRenders) {
  CMainFrame& frame = Start();
  // A fixed size keeps the extent of the render independent of the screen the test runs on.
  frame.resize(640, 400);
  EXPECT_TRUE(guitest::SaveRenders(&frame, "main-frame"));
}

}  // namespace
