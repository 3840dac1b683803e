// Tests of the numeric parameter's right-click menu: items by state, commands, check marks and help.
#include <gtest/gtest.h>

#include "TextViewFakes.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELDoubleProperties.h"
#include "platform/core/RecordingSinks.h"

namespace {

using namespace ELDoubleFlags;

// Puts parameters into different states and checks which menu items they offer, then sends the
// items' command numbers to OnContextCommand. One entry point serves two purposes: code 0 executes
// a command, while UpdateState only reports whether its item is checked or enabled. Effects are
// read back from the parameter's text and flags and from the owner's log. Help, the popup and the
// property sheet go through replaceable sinks, hosts and runners, which the tests put in place
// before they use the menu.
constexpr unsigned kProperties = 32900, kWhatsThis = 32901, kOverride = 32902, kEng = 32903, kUser = 32904,
                   kUnused = 32905;

struct MenuCase {
  const char* name;
  std::uint32_t flags;
  // In menu order and without the separators, so the comparison also catches items that changed
  // places.
  std::vector<unsigned> ids;
};

class MenuItems : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuItems, FollowTheState) {
  const MenuCase& c = GetParam();
  ELDouble p;
  p.Init("R1", nullptr, 1, "Ohm", 1000, Initial | c.flags, 0);
  const platform::PopupMenu menu = p.BuildContextMenu();
  // The lock hides "Not Used" only together with FromLibrary: OmitLockedOnly keeps the item,
  // OmitButLocked loses it along with the override.
  EXPECT_EQ(menu.Ids(), c.ids);
  // The fixed head: "What's this", "Properties", a separator.
  ASSERT_GE(menu.Items().size(), 4u);
  EXPECT_EQ(menu.Items()[0].text, "What's this");
  EXPECT_EQ(menu.Items()[1].text, "Properties");
  EXPECT_TRUE(menu.Items()[2].IsSeparator());
  EXPECT_EQ(menu.Items().back().text, "Eng Multipliers");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ELDouble, MenuItems, ::testing::Values(
    MenuCase{"Plain",              0,                                        {kWhatsThis, kProperties, kEng}},
    MenuCase{"FromLibrary",        FromLibrary,                              {kWhatsThis, kProperties, kOverride, kEng}},
    MenuCase{"LockedLibrary",      FromLibrary | LibraryLocked,              {kWhatsThis, kProperties, kEng}},
    MenuCase{"Computed",           Computed,                                 {kWhatsThis, kProperties, kUser, kEng}},
    MenuCase{"OmitAllowed",        OmitAllowed,                              {kWhatsThis, kProperties, kUnused, kEng}},
    MenuCase{"OmitButLocked",      OmitAllowed | FromLibrary | LibraryLocked, {kWhatsThis, kProperties, kEng}},
    MenuCase{"OmitLockedOnly",     OmitAllowed | LibraryLocked,              {kWhatsThis, kProperties, kUnused, kEng}},
    MenuCase{"Everything",         FromLibrary | Computed | OmitAllowed,     {kWhatsThis, kProperties, kOverride, kUser, kUnused, kEng}}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

int CheckOf(ELDouble& p, unsigned id) {
  platform::CommandState state(id);
  // Asks only for the state and executes nothing, so the tests can call this between commands
  // without disturbing them.
  p.OnContextCommand(id, platform::CommandCode::UpdateState, &state, nullptr);
  return state.GetCheck();
}

TEST(ELDoubleMenu, CommandsExecuteAndShowTheirChecks) {
  RecordingOwner owner;
  ELDouble p;
  // The 8 is the parameter's id towards its owner and comes back in the log entries below.
  p.Init("C1", &owner, 8, "F", 1e-9, Initial | Editable | OmitAllowed, 0);
  ASSERT_EQ(p.GetText(), "1.00nF");
  EXPECT_EQ(CheckOf(p, kEng), 1);
  EXPECT_EQ(p.OnContextCommand(kEng, 0, nullptr, nullptr), 1);
  EXPECT_EQ(CheckOf(p, kEng), 0);
  // Without multipliers the value 1e-9 has to be written another way than "1.00nF".
  EXPECT_EQ(p.GetText().find('n'), std::string::npos);  // no multiplier letter any more

  EXPECT_EQ(CheckOf(p, kUnused), 0);
  EXPECT_EQ(p.OnContextCommand(kUnused, 0, nullptr, nullptr), 1);
  EXPECT_EQ(p.GetText(), "Not Used");
  EXPECT_EQ(CheckOf(p, kUnused), 1);
  // The log was never cleared, so this also shows that switching the multipliers told the owner
  // nothing. Only the change to not used did, first as a notification and then as a check.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"Notify 8 4 1", "CheckUpdate 8"}));
  p.OnContextCommand(kUnused, 0, nullptr, nullptr);
  EXPECT_EQ(CheckOf(p, kUnused), 0);

  // A routing query with handler information executes nothing.
  int info = 0;
  EXPECT_EQ(p.OnContextCommand(kEng, 0, nullptr, &info), 1);
  // Had the query executed the command, the multipliers would be on again and the check would be
  // 1.
  EXPECT_EQ(CheckOf(p, kEng), 0);
}

TEST(ELDoubleMenu, NumbersOutsideTheParametersAnswerNothing) {
  ELDouble p;
  p.Init("C1", nullptr, 8, "F", 1, Initial, 0);
  for (unsigned id : {kProperties, kWhatsThis, kOverride, kEng, kUser, kUnused})
    EXPECT_EQ(p.OnContextCommand(id, platform::CommandCode::UpdateState, nullptr, nullptr), 1) << id;
  // The nearest numbers on both sides of the range 32900 to 32905, and two further up. The answer
  // 0 means that the command was not taken.
  for (unsigned id : {32899u, 32906u, 32999u, 33000u})
    EXPECT_EQ(p.OnContextCommand(id, 0, nullptr, nullptr), 0) << id;
}

TEST(ELDoubleMenu, OverrideLibraryToggles) {
  ELDouble p;
  p.Init("Kv", nullptr, 2, "Hz/V", 1e6, Initial | Editable | FromLibrary, 0);
  EXPECT_EQ(CheckOf(p, kOverride), 0);
  p.OnContextCommand(kOverride, 0, nullptr, nullptr);
  EXPECT_EQ(CheckOf(p, kOverride), 1);
  p.OnContextCommand(kOverride, 0, nullptr, nullptr);
  EXPECT_EQ(CheckOf(p, kOverride), 0);
  // The lock comes while the override is off, so a toggle that ignored it would show as 1 below.
  p.ChangeStateFlags(LibraryLocked, 0);
  p.OnContextCommand(kOverride, 0, nullptr, nullptr);  // locked: nothing
  EXPECT_EQ(CheckOf(p, kOverride), 0);
}

TEST(ELDoubleMenu, UserOverrideClearsTheUsersValue) {
  RecordingOwner owner;
  ELDouble p;
  p.Init("Icp", &owner, 3, "A", 1e-3, Initial | Editable | Computed, 0);
  // Entering a value over a computed one is what creates the user override that the command later
  // drops.
  p.SetValueChecked(2e-3, 1, 1);
  EXPECT_EQ(CheckOf(p, kUser), 1);
  // Removes the entries made by the value change, so the log below holds only what the command
  // caused.
  owner.log.clear();
  p.OnContextCommand(kUser, 0, nullptr, nullptr);
  EXPECT_EQ(CheckOf(p, kUser), 0);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"CheckUpdate 3"}));
}

// An item with nothing to do is greyed: "User Override" without a user's value to drop, "What's this"
// without a help topic; each is offered again once there is something for it.
TEST(ELDoubleMenu, ItemsWithNothingToDoAreGreyed) {
  // Like CheckOf, a pure query, but it reads whether the item can be chosen.
  const auto enabled = [](ELDouble& p, unsigned id) {
    platform::CommandState state(id);
    p.OnContextCommand(id, platform::CommandCode::UpdateState, &state, nullptr);
    return state.IsEnabled();
  };
  RecordingOwner owner;
  ELDouble p;
  p.Init("Icp", &owner, 3, "A", 1e-3, Initial | Editable | Computed, 0);
  EXPECT_FALSE(enabled(p, kUser));
  EXPECT_FALSE(enabled(p, kWhatsThis));
  // These two need no user value and no help topic, which shows that the greying is decided for
  // each item by itself.
  for (unsigned id : {kProperties, kEng}) EXPECT_TRUE(enabled(p, id)) << id;
  p.SetValueChecked(2e-3, 1, 1);
  EXPECT_TRUE(enabled(p, kUser));
  p.SetHelpId(1234);
  EXPECT_TRUE(enabled(p, kWhatsThis));
}

TEST(ELDoubleMenu, WhatsThisOpensHelpOnlyWithAnId) {
  platform::RecordingHelpSink help;
  // Catches help requests for as long as the test runs; the scope object takes the sink out again
  // at its end, on an early return too.
  platform::ScopedHelpSink scoped(help);
  platform::RecordingMenuHost host;
  ELDouble p;
  p.Init("R1", nullptr, 1, "Ohm", 1, Initial, 0);
  // The host plays a user who picks this item each time the menu is shown.
  host.choice = kWhatsThis;
  p.ShowContextMenu(3, 4, &host);
  // The parameter was set up with help id 0, which counts as no topic, so choosing the item opens
  // nothing.
  EXPECT_TRUE(help.Contexts().empty());
  p.SetHelpId(1234);
  p.ShowContextMenu(3, 4, &host);
  EXPECT_EQ(help.Contexts(), (std::vector<int>{1234}));
  // Both calls showed a menu, the one without help as well. The count is asserted because the
  // second entry is read next.
  ASSERT_EQ(host.Menus().size(), 2u);
  EXPECT_EQ(host.Menus()[1].x, 3);
  EXPECT_EQ(host.Menus()[1].y, 4);
  // The host asked for every item's state before showing: Eng Multipliers checked.
  EXPECT_EQ(host.Menus()[1].states.back().GetId(), kEng);
  EXPECT_EQ(host.Menus()[1].states.back().GetCheck(), 1);
}

// A runner that plays the user: changes the sheet as told and answers OK or Cancel.
class ScriptedRunner : public ELDoublePropertiesRunner {
 public:
  int Run(ELDoublePropertiesData& sheet) override {
    ++runs;
    // The edit is made even when the answer will be Cancel; only then does the test show that a
    // changed sheet is thrown away.
    if (edit) edit(sheet);
    return ok;
  }
  std::function<void(ELDoublePropertiesData&)> edit;
  int ok = 1;
  int runs = 0;
};

TEST(ELDoubleMenu, PropertiesRunsTheSheetAndCancelChangesNothing) {
  ScriptedRunner runner;
  // The runner is a local object, so the previous one has to be put back before the test returns,
  // or a dangling pointer would stay registered.
  ELDoublePropertiesRunner* previous = SetPropertiesRunner(&runner);
  ELDouble p;
  p.Init("R1", nullptr, 1, "Ohm", 4700, Initial | Editable, 0);
  // The first round changes the style and then cancels. The same edit is used again in the second
  // round, so the answer alone makes the difference.
  runner.ok = 0;
  runner.edit = [](ELDoublePropertiesData& s) { s.format.style = ELDoubleFormatPageData::kInteger; };
  p.OnContextCommand(kProperties, 0, nullptr, nullptr);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_EQ(p.GetStateFlags() & Integer, 0u);
  runner.ok = 1;
  EXPECT_EQ(p.ShowProperties(), 1);
  EXPECT_NE(p.GetStateFlags() & Integer, 0u);
  // Integer style writes out the whole number, with no prefix letter and no decimals.
  EXPECT_EQ(p.GetText(), "4700Ohm");
  SetPropertiesRunner(previous);
  EXPECT_EQ(p.ShowProperties(), 0);  // headless: nothing runs
}

}  // namespace
