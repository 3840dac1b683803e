// What the command bars of a frame hold: the menu bar with the active view's own pop-ups, the tool-bar
// buttons and the status-bar panes, and what a pane shows for its command state.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Commands.h"

namespace platform {

// One pop-up of a menu bar: its title ('&' marks the access key) and items.
struct MenuPopup {
  std::string text;
  PopupMenu menu;
};
using MenuBar = std::vector<MenuPopup>;

// The menu bar of a frame: the frame's (or its document's) pop-ups, and the
// pop-ups the active view brings, which stand before the frame's last
// `trailing` pop-ups (so View and Help stay at the end) and leave with the view.
class FrameMenuBar {
 public:
  void SetFrameMenu(MenuBar popups, std::size_t trailing);
  // Empty when the active view has no menu of its own.
  void SetViewMenu(MenuBar popups) { view_ = std::move(popups); }
  const MenuBar& FrameMenu() const { return frame_; }
  const MenuBar& ViewMenu() const { return view_; }
  MenuBar Compose() const;

 private:
  MenuBar frame_;
  MenuBar view_;
  std::size_t trailing_ = 0;
};

// Tool-bar buttons left to right by command; 0 stands for a gap.
using ToolBarLayout = std::vector<unsigned>;

// One pane of a status bar. Id 0 is the message pane, which shows the idle
// text or the prompt of the command under the pointer; the others are
// indicators whose state the command route fills (caps lock and the like).
struct StatusPane {
  unsigned id = 0;
  // The pane's text when its command is enabled; the pane is as wide as it.
  std::string text;
};

// What an indicator pane shows: nothing while its command is disabled, the
// state's text when the target set one, else the pane's own text.
std::string StatusPaneText(const StatusPane& pane, const CommandState& state);

}  // namespace platform
