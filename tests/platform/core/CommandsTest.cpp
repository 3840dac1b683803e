// Tests of command states and routing: sub-menus and radio marks, commands nobody answers, execution only
// while enabled, and the chain from the active view to the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Commands.h"

namespace {

using namespace platform;

// Answers the commands in [first, last]; the others go on down the route.
class RangeTarget : public CommandTarget {
 public:
  RangeTarget(unsigned first, unsigned last) : first_(first), last_(last) {}
  int OnCommand(unsigned id, int code, CommandState* state, void*) override {
    if (id < first_ || id > last_) return 0;
    if (code == CommandCode::UpdateState) {
      asked.push_back(id);
      if (state && id == disabled) state->Enable(false);
      if (state && id == radioOn) state->SetRadio(true);
      if (state && id == radioOff) state->SetRadio(false);
    } else {
      executed.push_back(id);
    }
    return 1;
  }
  unsigned disabled = 0, radioOn = 0, radioOff = 0;
  std::vector<unsigned> asked, executed;

 private:
  unsigned first_, last_;
};

TEST(PopupMenu, SubMenusHoldTheirOwnItemsAndLevelsAreAskedApart) {
  PopupMenu units;
  units.AddItem(11, "&Hz");
  units.AddItem(12, "&kHz");
  PopupMenu menu;
  menu.AddItem(1, "&Properties");
  menu.AddSeparator();
  menu.AddSubMenu("&Units", units);
  menu.AddItem(2, "&Delete");

  ASSERT_EQ(menu.Items().size(), 4u);
  EXPECT_TRUE(menu.Items()[1].IsSeparator());
  EXPECT_TRUE(menu.Items()[2].IsSubMenu());
  EXPECT_FALSE(menu.Items()[2].IsSeparator());
  EXPECT_EQ(menu.Ids(), (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(menu.Items()[2].subMenu->Ids(), (std::vector<unsigned>{11, 12}));

  RangeTarget target(1, 20);
  target.radioOn = 12;
  target.radioOff = 11;
  const std::vector<CommandState> top = QueryMenuStates(menu, &target);
  EXPECT_EQ(target.asked, (std::vector<unsigned>{1, 2}));  // the sub-menu waits until it opens
  ASSERT_EQ(top.size(), 2u);

  target.asked.clear();
  const std::vector<CommandState> sub = QueryMenuStates(*menu.Items()[2].subMenu, &target);
  EXPECT_EQ(target.asked, (std::vector<unsigned>{11, 12}));
  ASSERT_EQ(sub.size(), 2u);
  EXPECT_TRUE(sub[0].IsRadio());
  EXPECT_EQ(sub[0].GetCheck(), 0);
  EXPECT_TRUE(sub[1].IsRadio());
  EXPECT_EQ(sub[1].GetCheck(), 1);
  EXPECT_FALSE(top[0].IsRadio());
}

TEST(CommandState, TextSetIsToldApartFromNoText) {
  CommandState state(5);
  EXPECT_FALSE(state.HasText());
  state.SetText("");
  EXPECT_TRUE(state.HasText());
  EXPECT_EQ(state.GetText(), "");
}

TEST(CommandRouting, ACommandNobodyAnswersIsDisabledAndNeverExecuted) {
  RangeTarget target(1, 5);
  target.disabled = 3;
  EXPECT_TRUE(QueryCommandState(&target, 1).IsEnabled());
  EXPECT_FALSE(QueryCommandState(&target, 3).IsEnabled());
  EXPECT_FALSE(
      QueryCommandState(&target, 9).IsEnabled());  // no handler: greyed, as the Copy of a view without one
  EXPECT_FALSE(QueryCommandState(nullptr, 1).IsEnabled());

  EXPECT_TRUE(ExecuteCommand(&target, 1));
  EXPECT_FALSE(ExecuteCommand(&target, 3));  // an accelerator of a disabled command does nothing
  EXPECT_FALSE(ExecuteCommand(&target, 9));
  EXPECT_FALSE(ExecuteCommand(nullptr, 1));
  EXPECT_EQ(target.executed, (std::vector<unsigned>{1}));
}

TEST(CommandChain, TheFirstTargetThatAnswersOwnsTheCommand) {
  RangeTarget view(100, 199), document(150, 299), app(1, 1000);
  document.disabled = 160;
  CommandChain chain;
  chain.SetTargets({&view, &document, &app});

  view.disabled = 160;
  EXPECT_FALSE(QueryCommandState(&chain, 160).IsEnabled());  // the view answers first and disables it
  view.disabled = 0;
  EXPECT_TRUE(QueryCommandState(&chain, 160).IsEnabled());  // the document's disabled 160 is never asked
  EXPECT_TRUE(document.asked.empty());

  EXPECT_TRUE(ExecuteCommand(&chain, 250));
  EXPECT_TRUE(ExecuteCommand(&chain, 500));
  EXPECT_EQ(document.executed, (std::vector<unsigned>{250}));
  EXPECT_EQ(app.executed, (std::vector<unsigned>{500}));

  // With no active view the document and the application still get their commands.
  chain.SetTargets({nullptr, &document, &app});
  EXPECT_TRUE(ExecuteCommand(&chain, 120));
  EXPECT_EQ(app.executed, (std::vector<unsigned>{500, 120}));
  EXPECT_TRUE(view.executed.empty());
}

}  // namespace
