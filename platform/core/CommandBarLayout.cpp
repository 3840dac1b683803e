// The composed menu bar of a frame and the text of a status pane.
#include "platform/core/CommandBarLayout.h"

#include <algorithm>

namespace platform {

void FrameMenuBar::SetFrameMenu(MenuBar popups, std::size_t trailing) {
  frame_ = std::move(popups);
  trailing_ = std::min(trailing, frame_.size());
}

MenuBar FrameMenuBar::Compose() const {
  MenuBar bar(frame_.begin(), frame_.end() - static_cast<std::ptrdiff_t>(trailing_));
  bar.insert(bar.end(), view_.begin(), view_.end());
  bar.insert(bar.end(), frame_.end() - static_cast<std::ptrdiff_t>(trailing_), frame_.end());
  return bar;
}

std::string StatusPaneText(const StatusPane& pane, const CommandState& state) {
  if (!state.IsEnabled()) return std::string();
  return state.HasText() ? state.GetText() : pane.text;
}

}  // namespace platform
