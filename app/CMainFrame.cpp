// The main window: its command bars and routing, the design windows inside it, and its placement.
#include "app/CMainFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <initializer_list>

#include "app/AppSettings.h"
#include "app/CChildFrame.h"
#include "app/CYAApp.h"
#include "app/ContextHelp.h"
#include "app/DesignMenu.h"
#include "app/WindowPlacement.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Profile.h"
#include "platform/gui/CommandBars.h"

namespace {

// Both entries sit in the "Settings" section. SavePlacement writes them and RestorePlacement reads
// them on the next start, so renaming one makes the placement already stored under the old name be
// ignored.
constexpr const char* kPlacementEntry = "WP";
constexpr const char* kMaximizedEntry = "WPM";

// Every command of the application object; the frame hands them on.
constexpr unsigned kAppCommands[] = {AppCommand::FileNew,
                                     AppCommand::FileOpen,
                                     AppCommand::OpenRefDesign,
                                     AppCommand::PrintSetup,
                                     AppCommand::About,
                                     AppCommand::Help,
                                     AppCommand::RunTutorial,
                                     AppCommand::Support,
                                     AppCommand::UsersForum,
                                     AppCommand::VendorPllPage,
                                     AppCommand::MakerWebSite,
                                     AppCommand::WelcomePages,
                                     AppCommand::Options,
                                     AppCommand::ExploreLibraries,
                                     AppCommand::VCOLibraryEditor,
                                     AppCommand::ReferenceLibraryEditor,
                                     AppCommand::StartupFlow};

// The right and bottom edges lie one past the last pixel, which is why QRect::right() is not used:
// QRect(10, 20, 100, 50) becomes {10, 20, 110, 70}, while right() would give 109 and lose a pixel
// of width.
PlacementRect ToRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

constexpr auto Popup = MenuPopupOf;

// Each text holds a full sentence and, after the line break, a short name; the recent-file entries
// have the sentence alone. The table carries no handlers: what a command does is decided by the
// targets of the route.
platform::CommandTable MakeCommands() {
  platform::CommandTable table;
  using platform::KeyMod::Alt;
  using platform::KeyMod::Ctrl;
  using platform::KeyMod::None;
  using platform::KeyMod::Shift;
  // icon("new") gives ":/icons/toolbar/new.svg", a path into the Qt resources, so a new name here
  // needs an SVG of that name compiled in.
  const auto icon = [](const char* name) { return std::string(":/icons/toolbar/") + name + ".svg"; };
  table.Add(AppCommand::FileNew, "Create a new document\nNew", icon("new"));
  table.Add(AppCommand::FileOpen, "Open an existing document\nOpen", icon("open"));
  table.Add(FrameCommand::FileSave, "Save the active document\nSave", icon("save"));
  table.Add(FrameCommand::EditCut, "Cut the selection and put it on the Clipboard\nCut", icon("cut"));
  table.Add(FrameCommand::EditCopy, "Copy the selection and put it on the Clipboard\nCopy", icon("copy"));
  table.Add(FrameCommand::EditPaste, "Insert Clipboard contents\nPaste", icon("paste"));
  table.Add(FrameCommand::PLLConfiguration, "Change the configuration of the PLL\nPLL Configuration",
            icon("pllconfig"));
  table.Add(FrameCommand::FilePrint, "Print the active document\nPrint", icon("print"));
  table.Add(AppCommand::About, "Display program information, version number and copyright\nAbout",
            icon("about"));
  table.Add(FrameCommand::ContextHelp, "Display help for clicked on buttons, menus and windows\nHelp",
            icon("contexthelp"));
  // The commands from here on have no icon and none of them is in ToolBarButtons; one that moves
  // to the tool bar needs an icon as well.
  table.Add(AppCommand::OpenRefDesign, "Open one of the reference designs\nOpen Reference Design");
  table.Add(AppCommand::PrintSetup, "Change the printer and printing options\nPage Setup");
  table.Add(FrameCommand::AppExit, "Quit the application; prompts to save documents\nExit");
  table.Add(FrameCommand::ViewToolBar, "Show or hide the toolbar\nToggle ToolBar");
  table.Add(FrameCommand::ViewStatusBar, "Show or hide the status bar\nToggle StatusBar");
  table.Add(FrameCommand::HelpTopics, "List Help topics\nHelp Topics");
  table.Add(AppCommand::Help, "Display help for current task or command\nHelp");
  table.Add(FrameCommand::EditUndo, "Undo the last action\nUndo");
  table.Add(FrameCommand::NextPane, "Switch to the next window pane\nNext Pane");
  table.Add(FrameCommand::PrevPane, "Switch back to the previous window pane\nPrevious Pane");
  table.Add(FrameCommand::ManualRecalc, "Recalculate what has changed\nManual Recalc");
  table.Add(FrameCommand::RecalcAll, "Recalculate everything\nRecalc All");
  // The recent files take consecutive ids from RecentFile1, 57616, and OnCommand turns an id back
  // into an index by subtraction. EditCopy is 57634, so a count above 18 would run into the
  // frame's own ids.
  for (unsigned i = 0; i < CYAApp::kRecentFileCount; ++i)
    table.Add(FrameCommand::RecentFile1 + i, "Open this document");

  // Virtual-key codes: letters by their capital, Insert 45, Delete 46, Backspace 8, F1 112.
  table.AddAccelerator({'C', Ctrl}, FrameCommand::EditCopy);
  // Ctrl+Insert, Shift+Delete and Shift+Insert are second keys for copy, cut and paste, as
  // Alt+Backspace is for undo.
  table.AddAccelerator({45, Ctrl}, FrameCommand::EditCopy);
  table.AddAccelerator({'X', Ctrl}, FrameCommand::EditCut);
  table.AddAccelerator({46, Shift}, FrameCommand::EditCut);
  table.AddAccelerator({'V', Ctrl}, FrameCommand::EditPaste);
  table.AddAccelerator({45, Shift}, FrameCommand::EditPaste);
  table.AddAccelerator({'Z', Ctrl}, FrameCommand::EditUndo);
  table.AddAccelerator({8, Alt}, FrameCommand::EditUndo);
  table.AddAccelerator({'N', Ctrl}, AppCommand::FileNew);
  table.AddAccelerator({'O', Ctrl}, AppCommand::FileOpen);
  table.AddAccelerator({'S', Ctrl}, FrameCommand::FileSave);
  table.AddAccelerator({'P', Ctrl}, FrameCommand::FilePrint);
  // Counting on from F1 at 112, 117 is F6 and 120 is F9. Shift turns the pane switch round, and
  // Ctrl widens the recalculation from what has changed to everything.
  table.AddAccelerator({117, None}, FrameCommand::NextPane);
  table.AddAccelerator({117, Shift}, FrameCommand::PrevPane);
  table.AddAccelerator({120, None}, FrameCommand::ManualRecalc);
  table.AddAccelerator({120, Ctrl}, FrameCommand::RecalcAll);
  // The desktop sends no help message of its own: F1 is the help command's key.
  table.AddAccelerator({112, None}, AppCommand::Help);
  return table;
}

}  // namespace

// The application object as the last target of the route.
class CMainFrame::AppTarget : public platform::CommandTarget {
 public:
  explicit AppTarget(CYAApp& app) : app_(app) {}
  // Returns 0 for an id outside kAppCommands, so a new application command does nothing through
  // the route until it is added to that list, even if the application can run it.
  int OnCommand(unsigned id, int code, platform::CommandState* state, void*) override {
    bool known = false;
    for (unsigned c : kAppCommands) known = known || c == id;
    if (!known) return 0;
    // A state query must end here: passed on to the application object, which gets only the id, it
    // would run the command instead of asking about it. The listed commands are therefore always
    // enabled.
    if (code == platform::CommandCode::UpdateState) {
      if (state) state->Enable(true);
      return 1;
    }
    return app_.OnCommand(id) ? 1 : 0;
  }

 private:
  CYAApp& app_;
};

// The table is built on the first call and kept until the program ends, so callers may hold the
// reference.
const platform::CommandTable& CMainFrame::Commands() {
  static const platform::CommandTable table = MakeCommands();
  return table;
}

const platform::ToolBarLayout& CMainFrame::ToolBarButtons() {
  // The zeros part the groups of buttons.
  static const platform::ToolBarLayout buttons{AppCommand::FileNew,
                                               AppCommand::FileOpen,
                                               FrameCommand::FileSave,
                                               0,
                                               FrameCommand::EditCut,
                                               FrameCommand::EditCopy,
                                               FrameCommand::EditPaste,
                                               0,
                                               FrameCommand::PLLConfiguration,
                                               0,
                                               FrameCommand::FilePrint,
                                               AppCommand::About,
                                               FrameCommand::ContextHelp};
  return buttons;
}

platform::MenuBar CMainFrame::MainMenu(const std::vector<std::string>& recentFiles) {
  // The key after the tab is only label text. The working shortcut is set in MakeCommands, so a
  // changed key has to be changed in both places.
  platform::PopupMenu file = Popup({{AppCommand::FileNew, "&New\tCtrl+N"},
                                    {AppCommand::FileOpen, "&Open...\tCtrl+O"},
                                    {AppCommand::OpenRefDesign, "Open Ref. &Design"},
                                    {0, nullptr},
                                    {AppCommand::PrintSetup, "P&rint Setup..."},
                                    {0, nullptr}});
  // This appends to the popup, so it has to follow the closing separator above and come before the
  // popup is copied into the returned bar. The entries are fixed at that moment: a later change of
  // the recent files shows only in a newly built menu.
  AddRecentFilesAndExit(file, recentFiles);
  platform::PopupMenu view =
      Popup({{FrameCommand::ViewToolBar, "&Toolbar"}, {FrameCommand::ViewStatusBar, "&Status Bar"}});
  platform::PopupMenu help = Popup({{FrameCommand::HelpTopics, "&Help Topics"},
                                    {0, nullptr},
                                    {AppCommand::Support, "Obtaining &Support"},
                                    {AppCommand::UsersForum, "Users' Forum"},
                                    {0, nullptr},
                                    {AppCommand::VendorPllPage, "&PLL Web Page"},
                                    {AppCommand::MakerWebSite, "&Maker's Web Site"},
                                    {0, nullptr},
                                    {AppCommand::RunTutorial, "&Run Tutorial"},
                                    {0, nullptr},
                                    {AppCommand::About, "&About Tarvis"}});
  return {{"&File", file}, {"&View", view}, {"&Help", help}};
}

// The order of the steps matters: UpdateRoute looks for the active window in mdi_, the bars are
// built over the route, and UpdateFrameMenu does nothing until the bars exist. `showSplash` is
// called once and not kept; `openFile` is kept and may be empty.
CMainFrame::CMainFrame(CYAApp& app, std::function<void(const std::string&)> openFile,
                       std::function<void(CMainFrame&)> showSplash)
    : app_(app),
      openFile_(std::move(openFile)),
      appTarget_(std::make_unique<AppTarget>(app)),
      listener_(std::make_unique<QObject>()) {
  // The caption is the program's title alone; a design window shows its own name.
  setWindowTitle(QString::fromLatin1(CYAApp::kTitle));
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("designWindows"));
  setCentralWidget(mdi_);
  UpdateRoute();
  bars_ = std::make_unique<platform::gui::CommandBars>(*this, Commands(), route_);
  bars_->SetToolBar(ToolBarButtons());
  // The lock-key panes are no desktop convention here: the message pane alone.
  bars_->SetStatusBar({platform::StatusPane{0, {}}}, QString::fromLatin1(kIdleText));
  bars_->InstallAccelerators();
  UpdateFrameMenu();
  // With listener_ as the context object, deleting it drops the connection. The signal also comes
  // when no window is active any more, and then the frame's own menu returns.
  connect(mdi_, &QMdiArea::subWindowActivated, listener_.get(), [this] {
    UpdateRoute();
    UpdateFrameMenu();
  });
  RestorePlacement();
  // Comes last, so that the callback gets a frame with its bars, menu and placement in place.
  if (showSplash) showSplash(*this);
}

CMainFrame::~CMainFrame() {
  // The design windows go with the frame's children, after the frame itself: they must not call it then.
  listener_.reset();
  // The bars call the route, which goes with the frame.
  bars_.reset();
}

QMdiSubWindow* CMainFrame::AddChildFrame(QWidget* child) {
  QMdiSubWindow* sub = mdi_->addSubWindow(child);
  // Without this a closed window would only be hidden and stay in the area's list, and closeEvent,
  // which waits for an empty list, would never let the frame close.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The route holds a plain pointer to the active design window, so it is worked out again once a
  // window is gone.
  connect(sub, &QObject::destroyed, listener_.get(), [this] {
    UpdateRoute();
    UpdateFrameMenu();
  });
  // Every design window opens maximized inside the frame.
  sub->showMaximized();
  // Does not rely on an activation signal having come: a single window counts as active even
  // without one. The menu is left to the caller or to that signal.
  UpdateRoute();
  return sub;
}

CChildFrame* CMainFrame::OpenDesignWindow(std::unique_ptr<CYAWorkbookDoc> workbook) {
  if (!workbook) return nullptr;
  auto child = std::make_unique<CChildFrame>();
  // Taken before the move, which leaves `workbook` null; the document itself stays at the same
  // address, so the reference remains good.
  CYAWorkbookDoc& shown = *workbook;
  child->TakeWorkbook(std::move(workbook));
  if (!child->OnCreateClient(shown, ChildFrameViews{})) return nullptr;
  // Given up only after the views exist. On the failing return above, the unique_ptr still owns
  // the window and deletes it together with its workbook.
  CChildFrame* frame = child.release();
  AddChildFrame(frame);
  UpdateFrameMenu();
  return frame;
}

// Qt reports no active sub window while the focus is outside the frame, even with designs open. A
// single window is then the clear choice; with two or more the result is null.
QWidget* CMainFrame::ActiveChildFrame() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  if (!sub) {
    const QList<QMdiSubWindow*> all = mdi_->subWindowList();
    if (all.size() == 1) sub = all.front();
  }
  return sub ? sub->widget() : nullptr;
}

void CMainFrame::UpdateRoute() {
  // Null both when no window is active and when its widget takes no commands; the first place in
  // the route is then empty.
  auto* child = dynamic_cast<platform::CommandTarget*>(ActiveChildFrame());
  route_.SetTargets({child, this, appTarget_.get()});
}

// A design window with an empty document menu is treated like no window at all: the frame's menu
// is built afresh with the current recent files.
void CMainFrame::UpdateFrameMenu() {
  if (!bars_) return;
  const auto* child = dynamic_cast<const CChildFrame*>(ActiveChildFrame());
  if (child && !child->DocumentMenu().empty())
    bars_->SetFrameMenu(child->DocumentMenu(), 2);
  else
    bars_->SetFrameMenu(MainMenu(app_.RecentFiles()), 2);
}

// To be called after the list of recent files changes, since menus already built keep the old
// entries. Windows with an empty menu are passed over, because giving them one would end their use
// of the frame's menu.
void CMainFrame::RefreshRecentFileMenus() {
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(sub->widget()); child && !child->DocumentMenu().empty())
      child->SetDocumentMenu(DesignMenu(app_.RecentFiles()));
  UpdateFrameMenu();
}

// Called both to run a command and to ask for its state, so each branch must test `update` before
// acting, and `state` may be null. Returning 1 ends the search; 0 lets the application be asked
// next.
int CMainFrame::OnCommand(unsigned id, int code, platform::CommandState* state, void*) {
  const bool update = code == platform::CommandCode::UpdateState;
  // isVisibleTo(this) tells whether the bar would show if the frame did. Plain isVisible() would
  // report a bar as hidden whenever the frame itself is not shown.
  const auto toggle = [&](QWidget* bar) {
    if (update) {
      if (state) state->SetCheck(bar && bar->isVisibleTo(this) ? 1 : 0);
    } else if (bar) {
      bar->setVisible(!bar->isVisibleTo(this));
    }
    return 1;
  };
  // The upper bound is exclusive. Id 57618 gives index 2, the third file; with only two files
  // stored it is disabled on a query and ignored when run, but still counts as answered.
  if (id >= FrameCommand::RecentFile1 && id < FrameCommand::RecentFile1 + CYAApp::kRecentFileCount) {
    const std::size_t index = id - FrameCommand::RecentFile1;
    const std::vector<std::string>& recent = app_.RecentFiles();
    if (update) {
      if (state) state->Enable(index < recent.size());
    } else if (index < recent.size() && openFile_) {
      // A copy, because `recent` refers to the application's own list and RemoveRecentFile below
      // changes it while the path is in use.
      const std::string path = recent[index];
      // With the error code the check does not throw. A failed check gives false, so a path that
      // cannot be reached, or one that is now a folder, is handled as a missing file.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) {
        platform::ShowMessageBox("The design " + path +
                                 " no longer exists. It is taken off the list of recent files.");
        app_.RemoveRecentFile(path);
      } else {
        openFile_(path);
      }
    }
    return 1;
  }
  switch (id) {
    case FrameCommand::ViewToolBar:
      return toggle(bars_ ? bars_->ToolBar() : nullptr);
    case FrameCommand::ViewStatusBar:
      return toggle(statusBar());
    case FrameCommand::AppExit:
      // close() goes through closeEvent, so a design window can still refuse the exit.
      if (!update) close();
      return 1;
    case FrameCommand::HelpTopics:
    case FrameCommand::DefaultHelp:
      if (!update) app_.ShowHelpContext(0);
      return 1;
    case FrameCommand::ContextHelp:
      // Disabled while the help mode runs, so that it is not started a second time from the menu
      // or tool bar.
      if (update) {
        if (state) state->Enable(!ContextHelpMode::Active());
      } else {
        ContextHelpMode::Begin(0, [this](int helpId) { app_.ShowHelpContext(helpId); });
      }
      return 1;
    default:
      return 0;
  }
}

void CMainFrame::RestorePlacement() {
  std::vector<PlacementRect> screens;
  // Whole screen areas are collected here, while the work area below leaves out space taken by
  // panels or a task bar. Without a primary screen, 800 by 600 at the origin stands in.
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(ToRect(screen->geometry()));
  const QScreen* primary = QGuiApplication::primaryScreen();
  const PlacementRect workArea =
      primary ? ToRect(primary->availableGeometry()) : PlacementRect{0, 0, 800, 600};
  const platform::Profile& profile = app_.Profile();
  const std::string section = AppSettings::Section("Settings");
  // With no maximized entry in the profile, as on a first run, the value passed is 1.
  const PlacementChoice choice =
      ChoosePlacement(profile.GetInt(section, kMaximizedEntry, 1),
                      profile.GetBinary(section, kPlacementEntry), screens, workArea);
  // setGeometry here and geometry() in SavePlacement both leave out the window's border and title
  // bar, so the window does not creep by their size from run to run.
  const PlacementRect& r = choice.normal;
  // A window on Wayland cannot place itself: only its size comes back.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    resize(r.Width(), r.Height());
  else
    setGeometry(r.left, r.top, r.Width(), r.Height());
  storedPlacement_ = choice.stored;
  placementApplied_ = true;
}

// Writes only once in the frame's life, however many close events come; later calls leave the
// first record as it is.
void CMainFrame::SavePlacement() {
  if (placementSaved_) return;
  placementSaved_ = true;
  WindowPlacementRecord record;
  // A maximized or minimized window's geometry() is not the size it returns to, so the normal one
  // is stored for those states.
  record.normal = ToRect(isMaximized() || isMinimized() ? normalGeometry() : geometry());
  // Qt can report a window as minimized and maximized at once. It is then recorded as Minimized,
  // while the separate maximized entry is still written as 1.
  record.showState = isMinimized()   ? ShowState::Minimized
                     : isMaximized() ? ShowState::Maximized
                                     : ShowState::Normal;
  platform::Profile& profile = app_.Profile();
  const std::string section = AppSettings::Section("Settings");
  profile.WriteInt(section, kMaximizedEntry, isMaximized() ? 1 : 0);
  profile.WriteBinary(section, kPlacementEntry, EncodePlacement(record));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Each design window may refuse (its document's save prompt); then the frame stays.
  mdi_->closeAllSubWindows();
  // Windows that agreed to close before another refused are already gone, although the frame
  // stays.
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  // Follows the refusal check, since a close that is called off would otherwise use up the single
  // save and later moves of the window would be lost.
  SavePlacement();
  QMainWindow::closeEvent(event);
}
