// Tests of the model choice's list order, owner protocol, switches, check boxes, broadcasts and menu.
#include <gtest/gtest.h>

#include "TextViewFakes.h"
#include "dataflow/ELModel.h"
#include "platform/core/RecordingSinks.h"

namespace {

using namespace ELModelFlags;

// Adds its calls to the log that RecordingOwner already keeps, so one comparison can check the
// order of SwitchChanged and CheckUpdate.
class SwitchOwner : public RecordingOwner {
 public:
  int SwitchChanged(int id, int code, int arg) override {
    log.push_back("SwitchChanged " + std::to_string(id) + " " + std::to_string(code) + " " +
                  std::to_string(arg));
    // The 0 does not stop the change: the owner is still asked through CheckUpdate afterwards.
    return 0;
  }
};

TEST(ELModelChoice, IdealComesFirstThenCustomThenTheList) {
  RecordingView view;
  ELModel m;
  const std::vector<std::string> ab = {"A", "B"}, b = {"B"};
  m.Init("VCO", nullptr, 1, &b, TextList | WithCustom | WithIdeal, 0);
  m.AttachView(&view);
  ASSERT_EQ(m.GetText(), "ideal");
  // The entries are "ideal", "custom", "B", so index 2 picks "B". The rebuild puts "A" at 2 and
  // moves "B" to 3: the choice is kept by its text, not by its index.
  ASSERT_EQ(1, m.SelectIndex(2, 0));
  // Forgets the texts pushed by attaching and selecting, so that only an update from the rebuild
  // could show up below.
  view.texts.clear();
  m.RebuildOptions(&ab, 1);
  EXPECT_EQ(m.GetOptionTexts(), (std::vector<std::string>{"ideal", "custom", "A", "B"}));
  EXPECT_EQ(m.GetCurrentIndex(), 3);
  EXPECT_TRUE(view.texts.empty());  // the text stood: no view update
  EXPECT_EQ(1, m.SelectIdeal(1));
  EXPECT_TRUE(m.IsIdeal());
  EXPECT_EQ(1, m.SelectCustom(1));
  EXPECT_TRUE(m.IsCustom());
  EXPECT_EQ(m.GetCurrentIndex(), 1);

  // No expectation follows: a null list only has to be survived.
  m.RebuildOptions(nullptr, 1);
  ELModel bare;
  // A text list without options reads as empty text at index 0, not -1.
  bare.Init("Bare", nullptr, 2, nullptr, TextList, 0);
  EXPECT_EQ(bare.GetText(), "");
  EXPECT_EQ(bare.GetCurrentIndex(), 0);
}

TEST(ELModelChoice, TemplateSwitchHearsOfTheChangeBeforeARefusedCheck) {
  SwitchOwner owner;
  owner.accept = 0;
  ELModel m;
  const std::vector<std::string> laws = {"linear", "quadratic"};
  m.Init("Tuning", &owner, 6, &laws, TextList, 0);
  m.Mark(1);
  EXPECT_EQ(0, m.SelectByText("quadratic", 1));
  // The log is compared whole: the owner hears of the switch first and is asked second, and after
  // its refusal no further SwitchChanged follows, though the text stays "linear".
  EXPECT_EQ(owner.log, (std::vector<std::string>{"SwitchChanged 6 1 0", "CheckUpdate 6"}));
  EXPECT_EQ(m.GetText(), "linear");
}

TEST(ELModelChoice, OnOffSwitchTellsTheOwnerAndKeepsTheChoice) {
  RecordingOwner owner;
  RecordingRow row;
  ELModel m;
  m.Init("Doubler", &owner, 12, nullptr, OnOffSwitch | Editable | IconWasShown | IconWasActive, 0);
  // Pair 2 holds "disabled" and "enabled"; the 1 selects "enabled", the text that must outlast
  // both clicks.
  m.SetOnOffChoices(2, 1);
  m.CreateCells(&row);
  ELIconSubItem* icon = m.GetIconCell();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetImage(), ELIconImage::SwitchOn);
  EXPECT_EQ(icon->Click(), 1);
  EXPECT_EQ(icon->GetImage(), ELIconImage::SwitchOff);
  EXPECT_NE(m.GetStateFlags() & SwitchedOff, 0u);
  EXPECT_EQ(m.GetText(), "enabled");
  EXPECT_EQ(icon->Click(), 1);
  // The first click switches off and sends code 4, the second switches on again and sends code 3.
  // No CheckUpdate appears, since the choice itself does not change.
  EXPECT_EQ(owner.log, (std::vector<std::string>{"Notify 12 4 0", "Notify 12 3 0"}));
  m.SetOnOffSwitch(1, 0);  // already on: nothing
  EXPECT_EQ(owner.log.size(), 2u);
}

// One broadcast to a single parameter and the state it must leave. Hiding the icons (argument 0 of
// 101 or 103) also clears the off bit, so no parameter stays off behind a hidden icon, whereas 102
// with 0 sets NoiseOff and keeps the icon shown but inactive.
struct BroadcastCase {
  const char* name;
  std::uint32_t flags;  // switch kind and its state before
  int code;
  int arg;
  bool shown;
  bool active;
  std::uint32_t stateAfter;  // NoiseOff / SwitchedOff after
};

class ModelBroadcast : public ::testing::TestWithParam<BroadcastCase> {};

TEST_P(ModelBroadcast, SetsSwitchAndIcon) {
  const BroadcastCase& c = GetParam();
  RecordingRow row;
  ELModel m;
  m.Init("P", nullptr, 1, nullptr, c.flags | IconWasShown | IconWasActive, 0);
  m.CreateCells(&row);
  ELIconSubItem* icon = m.GetIconCell();
  m.Broadcast(c.code, c.arg);
  EXPECT_EQ(icon->IsShown(), c.shown);
  EXPECT_EQ(icon->IsActive(), c.active);
  EXPECT_EQ(m.GetStateFlags() & (NoiseOff | SwitchedOff), c.stateAfter);
  // One broadcast costs one redraw, even where the icon ends up neither shown nor active.
  EXPECT_EQ(row.redrawn.size(), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, ModelBroadcast, ::testing::Values(
    BroadcastCase{"NoiseIconsShown",    NoiseSwitch | NoiseOff,      101, 1, true,  true,  0},
    BroadcastCase{"NoiseIconsHidden",   NoiseSwitch | NoiseOff,      101, 0, false, false, 0},
    BroadcastCase{"NoiseEnabled",       NoiseSwitch | NoiseOff,      102, 1, true,  true,  0},
    BroadcastCase{"NoiseDisabled",      NoiseSwitch,                 102, 0, true,  false, NoiseOff},
    BroadcastCase{"OnOffIconsShown",    OnOffSwitch | SwitchedOff,   103, 1, true,  true,  0},
    BroadcastCase{"OnOffIconsHidden",   OnOffSwitch | SwitchedOff,   103, 0, false, false, 0}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELModelChoice, BroadcastsNeedAListedRow) {
  RecordingRow row;
  ELModel m;
  m.Init("P", nullptr, 1, nullptr, OnOffSwitch | SwitchedOff | IconWasShown, 0);
  m.CreateCells(&row);
  // On a listed row, 103 with 0 would clear SwitchedOff and hide the icon; here both must stay as
  // they were.
  row.SetVisible(0);
  m.Broadcast(103, 0);
  EXPECT_NE(m.GetStateFlags() & SwitchedOff, 0u);
  EXPECT_TRUE(m.GetIconCell()->IsShown());
  m.Broadcast(104, 1);  // never acted on
  EXPECT_TRUE(row.redrawn.empty());
}

TEST(ELModelChoice, GroupChecksOneMemberAndCheckBoxViewsReport) {
  RecordingOwner owner;
  ELModel a, b, c;
  a.Init("A", &owner, 1, nullptr, 0, 0);
  b.Init("B", &owner, 2, nullptr, 0, 0);
  c.Init("C", &owner, 3, nullptr, 0, 0);
  ELModelGroup group;
  // The null is skipped and leaves no gap: a, b and c become members 0, 1 and 2, so Check(2) below
  // means c.
  group.SetMembers(&a, nullptr, &b, &c);
  EXPECT_EQ(group.GetCount(), 3);
  EXPECT_EQ(group.GetMember(1), &b);
  // Holds before any call to Check: setting the members leaves the first one checked.
  EXPECT_TRUE(a.IsChecked());
  group.Check(2);
  EXPECT_FALSE(a.IsChecked());
  EXPECT_FALSE(b.IsChecked());
  EXPECT_TRUE(c.IsChecked());
  // A check-box view changed: the owner hears it, the answer is 0.
  EXPECT_EQ(b.Notify(1, 3, 1), 0);
  EXPECT_TRUE(b.IsChecked());
  // The owner gets the parameter's own id 2 in place of the tag 1 passed in; kind 3 and argument 1
  // arrive unchanged.
  EXPECT_EQ(owner.log.back(), "Notify 2 3 1");
}

TEST(ELModelChoice, AttachedViewTakesTheEditableState) {
  ELModel m;
  m.Init("P", nullptr, 1, nullptr, 0, 0);
  // Init gave no Editable flag; having two choices is what makes the parameter editable.
  m.SetChoicesFromStrings({"x", "y"});
  RecordingView view;
  m.AttachView(&view);
  EXPECT_NE(view.GetFlags() & ELStringView::kEditable, 0u);
  const CStringWithID one[] = {{0, "x"}};
  // A single choice leaves nothing to change, so the view already attached loses its editable bit
  // at once.
  m.SetChoices(one, 1, -1);
  EXPECT_EQ(view.GetFlags() & ELStringView::kEditable, 0u);
  // Covers the other path: a view attached after the change takes the state while being attached.
  RecordingView late;
  m.AttachView(&late);
  EXPECT_EQ(late.GetFlags() & ELStringView::kEditable, 0u);
}

TEST(ELModelChoice, MenuOffersWhatsThisWhichOpensHelp) {
  platform::RecordingHelpSink help;
  platform::ScopedHelpSink scoped(help);
  platform::RecordingMenuHost host;
  ELModel m;
  m.Init("P", nullptr, 1, nullptr, 0, 0);
  ASSERT_EQ(m.GetContextMenuHandler(), &m);
  // The entry the fake host answers with, as if the user had picked it.
  host.choice = 32902;
  m.ShowContextMenu(10, 20, &host);
  ASSERT_EQ(host.Menus().size(), 1u);
  EXPECT_EQ(host.Menus()[0].menu.Ids(), (std::vector<unsigned>{32902}));
  EXPECT_EQ(host.Menus()[0].menu.Items()[0].text, "What's this");
  EXPECT_TRUE(help.Contexts().empty());  // no help id
  m.SetHelpId(4711);
  m.ShowContextMenu(10, 20, &host);
  // Exactly one context: the first showing, with help id 0, left nothing behind.
  EXPECT_EQ(help.Contexts(), (std::vector<int>{4711}));
  int dummy = 0;
  EXPECT_EQ(m.OnContextCommand(32902, 0, nullptr, &dummy), 1);  // routing query: no help
  EXPECT_EQ(help.Contexts().size(), 1u);
  // Ids that the menu does not offer are answered with 0.
  EXPECT_EQ(m.OnContextCommand(32900, 0, nullptr, nullptr), 0);
  EXPECT_EQ(m.OnContextCommand(32901, 0, nullptr, nullptr), 0);
}

}  // namespace
