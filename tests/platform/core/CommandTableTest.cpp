// Tests of the command table: prompts split into status text and tool tip, accelerators by key, and the keys
// an in-place editor keeps from them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/CommandTable.h"

namespace {

using namespace platform;

TEST(CommandTable, PromptsSplitAtTheLineFeed) {
  CommandTable table;
  table.Add(3423, "Create New Model\nCreate new model", ":/icons/new.svg");
  table.Add(32805, "Recalculate now");
  EXPECT_EQ(table.StatusText(3423), "Create New Model");
  EXPECT_EQ(table.ToolTip(3423), "Create new model");
  EXPECT_EQ(table.Image(3423), ":/icons/new.svg");
  EXPECT_EQ(table.StatusText(32805), "Recalculate now");
  EXPECT_EQ(table.ToolTip(32805), "");  // no line feed: no tip
  EXPECT_EQ(table.StatusText(1), "");
  EXPECT_EQ(table.Find(1), nullptr);

  table.Add(32805, "Recalc\nManual recalc");
  EXPECT_EQ(table.Commands().size(), 2u);
  EXPECT_EQ(table.ToolTip(32805), "Manual recalc");
}

TEST(CommandTable, AKeySendsOneCommandAndACommandMayHaveSeveralKeys) {
  CommandTable table;
  const KeyChord ctrlC{'C', KeyMod::Ctrl}, ctrlInsert{45, KeyMod::Ctrl}, f9{120, KeyMod::None},
      ctrlF9{120, KeyMod::Ctrl};
  table.AddAccelerator(ctrlC, 57634);
  table.AddAccelerator(ctrlInsert, 57634);
  table.AddAccelerator(f9, 32805);
  table.AddAccelerator(ctrlF9, 32806);
  EXPECT_EQ(table.CommandForKey(f9), 32805u);
  EXPECT_EQ(table.CommandForKey(ctrlF9), 32806u);  // the modifiers tell the two apart
  EXPECT_EQ(table.CommandForKey({'V', KeyMod::Ctrl}), 0u);
  EXPECT_EQ(table.KeysOf(57634), (std::vector<KeyChord>{ctrlC, ctrlInsert}));

  table.AddAccelerator(f9, 32806);  // bound again: moves
  EXPECT_EQ(table.CommandForKey(f9), 32806u);
  EXPECT_TRUE(table.KeysOf(32805).empty());
  EXPECT_EQ(table.Accelerators().size(), 4u);
}

struct EditorKeyCase {
  KeyChord key;
  bool kept;
};

class EditorKeeps : public testing::TestWithParam<EditorKeyCase> {};

TEST_P(EditorKeeps, TheEditorKeysAndCtrlKeysStayInTheEditor) {
  EXPECT_EQ(EditorKeepsKey(GetParam().key), GetParam().kept);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeeps, testing::Values(
    EditorKeyCase{{13, KeyMod::None}, true},                    // Return commits the edit
    EditorKeyCase{{27, KeyMod::None}, true},                    // Escape cancels it
    EditorKeyCase{{46, KeyMod::None}, true},                    // Delete deletes text
    EditorKeyCase{{46, KeyMod::Shift}, true},                   // Shift+Delete cuts text, not the drawing
    EditorKeyCase{{113, KeyMod::None}, true},                   // F2 brings back the committed text
    EditorKeyCase{{'N', KeyMod::Ctrl}, true},
    EditorKeyCase{{'C', KeyMod::Ctrl}, true},
    EditorKeyCase{{37, KeyMod::Ctrl}, true},                    // Ctrl+Left moves by words
    EditorKeyCase{{120, KeyMod::Ctrl | KeyMod::Shift}, true},
    EditorKeyCase{{120, KeyMod::None}, false},                  // F9 recalculates from anywhere
    EditorKeyCase{{117, KeyMod::Shift}, false},                 // Shift+F6 moves to the previous pane
    EditorKeyCase{{8, KeyMod::Alt}, false},                     // Alt+Backspace undoes
    EditorKeyCase{{13, KeyMod::Alt}, false},
    EditorKeyCase{{'F', KeyMod::Ctrl | KeyMod::Alt}, false},
    EditorKeyCase{{112, KeyMod::None}, false}));                // F1 is help
// clang-format on

}  // namespace
