// Tests of the frame's menu bar with the active view's pop-ups, and of what a status pane shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CommandBarLayout.h"

namespace {

using namespace platform;

std::vector<std::string> Titles(const MenuBar& bar) {
  std::vector<std::string> titles;
  for (const MenuPopup& p : bar) titles.push_back(p.text);
  return titles;
}

MenuBar Popups(std::vector<std::string> titles) {
  MenuBar bar;
  for (std::string& t : titles) bar.push_back({std::move(t), PopupMenu()});
  return bar;
}

TEST(FrameMenuBar, AViewsPopupsStandBeforeTheLastTwoAndLeaveWithTheView) {
  FrameMenuBar bar;
  bar.SetFrameMenu(Popups({"File", "Edit", "View", "Recalc", "Navigation", "Help"}), 2);
  EXPECT_EQ(Titles(bar.Compose()),
            (std::vector<std::string>{"File", "Edit", "View", "Recalc", "Navigation", "Help"}));

  bar.SetViewMenu(Popups({"Tuning Table"}));
  EXPECT_EQ(Titles(bar.Compose()), (std::vector<std::string>{"File", "Edit", "View", "Recalc", "Tuning Table",
                                                             "Navigation", "Help"}));
  bar.SetViewMenu(Popups({"Phase Noise Table"}));  // another sheet: the earlier view menu is gone
  EXPECT_EQ(Titles(bar.Compose()), (std::vector<std::string>{"File", "Edit", "View", "Recalc",
                                                             "Phase Noise Table", "Navigation", "Help"}));
  bar.SetViewMenu({});
  EXPECT_EQ(bar.Compose().size(), 6u);

  // A document's menu replaces the frame's; the view's pop-ups follow along.
  bar.SetViewMenu(Popups({"Table"}));
  bar.SetFrameMenu(Popups({"File", "Help"}), 5);  // more trailing pop-ups than the bar has: all of them
  EXPECT_EQ(Titles(bar.Compose()), (std::vector<std::string>{"Table", "File", "Help"}));
}

struct PaneCase {
  bool enabled;
  bool setText;
  const char* text;
  const char* shown;
};

class StatusPaneShows : public testing::TestWithParam<PaneCase> {};

TEST_P(StatusPaneShows, DisabledIsBlankAndASetTextWins) {
  const PaneCase& c = GetParam();
  CommandState state(59137);
  state.Enable(c.enabled);
  if (c.setText) state.SetText(c.text);
  EXPECT_EQ(StatusPaneText({59137, "CAP"}, state), c.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Panes, StatusPaneShows, testing::Values(
    PaneCase{true, false, "", "CAP"},
    PaneCase{false, false, "", ""},
    PaneCase{true, true, "Line 4", "Line 4"},
    PaneCase{true, true, "", ""},
    PaneCase{false, true, "Line 4", ""}));
// clang-format on

}  // namespace
