// The command bars of a main window from one command table: the menu bar with the active view's pop-ups,
// a tool bar, the status-bar panes and the accelerators, all routed through one command target.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "platform/core/CommandBarLayout.h"
#include "platform/core/CommandTable.h"
#include "platform/core/Commands.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenuBar;
class QStatusBar;
class QToolBar;

namespace platform::gui {

// Every bar asks the target for its command states before it shows them:
// menu-bar pop-ups each time they open, tool-bar buttons and status panes at
// each update. An update follows every command sent through the bars, a
// change of the focus, and the end of each key press or click in the window;
// UpdateBars runs one at once. Commands go out through ExecuteCommand, so a
// disabled command is never executed, whatever sent it. The window, the table
// and the target must outlive the bars.
class CommandBars : public QObject {
 public:
  CommandBars(QMainWindow& window, const CommandTable& table, CommandTarget& target);
  ~CommandBars() override;

  // The frame's (or the active document's) pop-ups; the view's pop-ups stand
  // before the last `trailing` of them.
  void SetFrameMenu(MenuBar popups, std::size_t trailing);
  // The pop-ups of the active view, empty for a view without a menu.
  void SetViewMenu(MenuBar popups);
  const FrameMenuBar& Menus() const { return menus_; }

  // The tool bar (0 is a gap); pictures and tips come from the table.
  QToolBar* SetToolBar(const ToolBarLayout& buttons);
  // The status bar: the message pane first (it shows idleText, or the prompt
  // of the command under the pointer), then the indicator panes.
  QStatusBar* SetStatusBar(const std::vector<StatusPane>& panes, const QString& idleText);
  // One window-wide shortcut per accelerated command of the table. An
  // in-place editor with the focus keeps the keys it needs (KeyChords.h).
  void InstallAccelerators();

  void UpdateBars();
  // Queues an update; many requests before it runs make one update.
  void RequestUpdate();

  QToolBar* ToolBar() const { return toolBar_; }
  // The label of a pane by its index in SetStatusBar's list.
  QLabel* Pane(std::size_t index) const { return index < panes_.size() ? panes_[index].label : nullptr; }
  // The shortcut action of a command, null when it has no keys.
  QAction* AcceleratorAction(unsigned id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RebuildMenuBar();
  void Send(unsigned id);

  struct PaneLabel {
    StatusPane pane;
    QLabel* label = nullptr;
  };

  QMainWindow& window_;
  const CommandTable& table_;
  CommandTarget& target_;
  FrameMenuBar menus_;
  QToolBar* toolBar_ = nullptr;
  std::vector<QAction*> buttons_;
  std::vector<PaneLabel> panes_;
  std::vector<QAction*> accelerators_;
  bool updatePending_ = false;
};

}  // namespace platform::gui
