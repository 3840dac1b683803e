// CMainFrame: the main window of Ostrel: menu, tool bar, status bar, the design windows inside it, and the
// placement it keeps from one run to the next.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CommandBarLayout.h"
#include "platform/core/CommandTable.h"
#include "platform/core/Commands.h"

class CChildFrame;
class CYAApp;
class CYAWorkbookDoc;
class QMdiArea;
class QMdiSubWindow;

namespace platform::gui {
class CommandBars;
}

// Commands the frame itself answers, and those of the tool bar and
// accelerators that the documents and views answer.
namespace FrameCommand {
constexpr unsigned FileSave = 57603;
constexpr unsigned FilePrint = 57607;
constexpr unsigned RecentFile1 = 57616;
constexpr unsigned EditCopy = 57634;
constexpr unsigned EditCut = 57635;
constexpr unsigned EditPaste = 57637;
constexpr unsigned EditUndo = 57643;
constexpr unsigned AppExit = 57665;
constexpr unsigned HelpTopics = 57667;
constexpr unsigned ContextHelp = 57669;
constexpr unsigned DefaultHelp = 57671;
constexpr unsigned NextPane = 57680;
constexpr unsigned PrevPane = 57681;
constexpr unsigned ViewToolBar = 59392;
constexpr unsigned ViewStatusBar = 59393;
constexpr unsigned PLLConfiguration = 32812;
constexpr unsigned ManualRecalc = 32805;
constexpr unsigned RecalcAll = 32806;
}  // namespace FrameCommand

// Commands go first to the active design window (which asks its current
// worksheet view, its views and its document), then to this frame, then to
// the application. With no design window open the menu is the frame's own
// (File, View, Help); a design window may bring its document's menu.
class CMainFrame : public QMainWindow, public platform::CommandTarget {
 public:
  static constexpr const char* kIdleText = "For Help, press F1";

  // `openFile` opens a recent file; `showSplash` runs once the frame is made.
  CMainFrame(CYAApp& app, std::function<void(const std::string&)> openFile,
             std::function<void(CMainFrame&)> showSplash = {});
  ~CMainFrame() override;

  // Set when the stored or the default placement was applied (always, once made).
  int IsPlacementApplied() const { return placementApplied_ ? 1 : 0; }
  // Whether the stored placement was the one applied.
  bool StoredPlacementApplied() const { return storedPlacement_; }

  // Design windows open maximized inside the frame; the frame owns them.
  QMdiSubWindow* AddChildFrame(QWidget* child);
  // A new design window over the workbook, which it owns from here, with the
  // desktop's views; null, with the workbook deleted, when it cannot be made.
  CChildFrame* OpenDesignWindow(std::unique_ptr<CYAWorkbookDoc> workbook);
  // The widget of the active design window; null when none is open.
  QWidget* ActiveChildFrame() const;
  QMdiArea* MdiArea() const { return mdi_; }
  platform::gui::CommandBars& Bars() const { return *bars_; }
  // Rebuilds the menu bar: the active design window's menu, else the frame's own.
  void UpdateFrameMenu();
  // Every File menu (the frame's and each design window's) with the application's recent files as they are
  // now.
  void RefreshRecentFileMenus();

  // The frame's menu (resource 128) with the recent files as they are now.
  static platform::MenuBar MainMenu(const std::vector<std::string>& recentFiles);
  static const platform::CommandTable& Commands();
  static const platform::ToolBarLayout& ToolBarButtons();

  // platform::CommandTarget: the frame's own commands.
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;
  // The whole route: the active design window, this frame, the application.
  platform::CommandTarget& Route() { return route_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class AppTarget;
  void RestorePlacement();
  void SavePlacement();
  void UpdateRoute();

  CYAApp& app_;
  std::function<void(const std::string&)> openFile_;
  QMdiArea* mdi_ = nullptr;
  std::unique_ptr<AppTarget> appTarget_;
  platform::CommandChain route_;
  std::unique_ptr<platform::gui::CommandBars> bars_;
  // The context of the design windows' signals, gone before the frame is.
  std::unique_ptr<QObject> listener_;
  bool placementApplied_ = false;
  bool storedPlacement_ = false;
  bool placementSaved_ = false;
};
