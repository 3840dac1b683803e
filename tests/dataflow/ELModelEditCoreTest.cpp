// Tests of the drop-down editor's logic: filling once, following the text, commits, refusals and Esc.
#include <gtest/gtest.h>

#include "EditWindowFakes.h"
#include "TextViewFakes.h"
#include "dataflow/ELModel.h"

namespace {

struct Editor {
  Editor() : core(window) {
    const std::vector<std::string> options = {"Amp A", "Amp B"};
    m.Init(
        "Ref Amp", &owner, 9, &options,
        ELModelFlags::TextList | ELModelFlags::WithIdeal | ELModelFlags::WithCustom | ELModelFlags::Editable,
        0);
    m.AttachView(&core);
  }
  // The user picks entry i in the open list.
  void Pick(int i) {
    window.current = i;
    core.SelectionChanged();
  }
  RecordingOwner owner;
  ELModel m;
  FakeChoiceWindow window;
  ELModelEditCore core;
};

TEST(ELModelEditCore, FirstTextFillsTheListOnceAndTheSelectionFollows) {
  Editor e;
  EXPECT_EQ(e.window.items, (std::vector<std::string>{"ideal", "custom", "Amp A", "Amp B"}));
  EXPECT_EQ(e.window.current, 0);
  EXPECT_TRUE(e.window.enabled);
  e.m.SetSelectionText("Amp B", 1);
  EXPECT_EQ(e.window.current, 3);
  // New choices of the parameter do not refill a list that holds entries.
  const CStringWithID pairs[] = {{0, "Amp B"}, {1, "Amp C"}};
  e.m.SetChoices(pairs, 2, 1);
  EXPECT_EQ(e.window.items.size(), 4u);
  EXPECT_EQ(e.window.current, 0);  // "Amp C" is no entry: entry 0
}

TEST(ELModelEditCore, PickIsOfferedToTheOwnerAndARefusalIsTakenBack) {
  Editor e;
  e.Pick(2);
  EXPECT_EQ(e.m.GetText(), "Amp A");
  EXPECT_EQ(e.owner.Count("CheckUpdate 9"), 1);
  EXPECT_EQ(e.core.GetFlags() & ELStringView::kActiveEdit, 0u);
  e.owner.accept = 0;
  e.Pick(3);
  EXPECT_EQ(e.m.GetText(), "Amp A");
  EXPECT_EQ(e.window.current, 2);
}

TEST(ELModelEditCore, AViewInTheMiddleOfACommitIsNotMoved) {
  Editor e;
  // The owner's answer pushes the new text to every view while the pick is being taken.
  e.owner.onCheck = [&e] { e.m.UpdateViews(); };
  e.window.current = 3;
  e.core.SelectionChanged();
  EXPECT_EQ(e.window.current, 3);
  EXPECT_EQ(e.m.GetText(), "Amp B");
}

TEST(ELModelEditCore, EscapeThenLeavingShowsTheParametersChoiceAgain) {
  Editor e;
  e.window.current = 3;  // moved in the list, not committed
  e.core.FocusLost();
  EXPECT_EQ(e.window.current, 3);
  e.core.EscapePressed();
  e.core.FocusLost();
  EXPECT_EQ(e.window.current, 0);
}

TEST(ELModelEditCore, TextOfTheSelectedEntryOrOfTheWindow) {
  Editor e;
  std::string text;
  e.core.GetText(&text);
  EXPECT_EQ(text, "ideal");
  e.window.current = -1;
  e.window.windowText = "typed";
  e.core.GetText(&text);
  EXPECT_EQ(text, "typed");
}

TEST(ELModelEditCore, ASingleChoiceDisablesTheEditor) {
  Editor e;
  const CStringWithID one[] = {{4, "Only"}};
  e.m.SetChoices(one, 1, -1);
  EXPECT_FALSE(e.window.enabled);
  EXPECT_EQ(e.core.GetFlags() & ELStringView::kEditable, 0u);
}

TEST(ELModelEditCore, FreeTextParameterLeavesTheListEmpty) {
  FakeChoiceWindow window;
  ELModelEditCore core(window);
  ELModel m;
  m.Init("Name", nullptr, 1, nullptr, 0, 0);
  m.SetSelectionText("anything", 0);
  m.AttachView(&core);
  EXPECT_TRUE(window.items.empty());
  EXPECT_FALSE(window.enabled);  // not Editable
}

}  // namespace
