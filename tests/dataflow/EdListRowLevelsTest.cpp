// Tests of the level stack that places template rows member by member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataflow/EdListRows.h"

namespace {

// One operation on the list: add a row at a step (named), step the level, or set it.
struct Op {
  enum Kind { kAdd, kStep, kSet } kind;
  int arg;
  const char* name;    // for kAdd: the row's text, checked against `parent` below
  const char* parent;  // the text of the row it must lie under, "" for the top (or under the begin row)
};

struct LevelCase {
  const char* title;
  std::vector<Op> ops;
};

class RowLevels : public testing::TestWithParam<LevelCase> {};

// Each row's parent is worked out by hand from the rules: level 0 lies under
// the row given to BeginLevels; a row at step 1 lies under the last row added
// at the old level; StepLevel(1) needs a row at the current level; SetLevel
// and StepLevel forget the last row of the level below.
TEST_P(RowLevels, RowsLieUnderTheRowTheStepsName) {
  EdListRows list;
  EdListRow* group = list.AddRow("Group", 0);
  list.BeginLevels(group->id);
  for (const Op& op : GetParam().ops) {
    if (op.kind == Op::kStep) {
      list.StepLevel(op.arg);
      continue;
    }
    if (op.kind == Op::kSet) {
      list.SetLevel(op.arg);
      continue;
    }
    EdListRow* row = list.AddRowAtStep(op.arg);
    ASSERT_NE(row, nullptr) << op.name;
    row->SetText(op.name, 0);
    EdListRow* parent = list.FindRow(list.GetParentId(row->id));
    EXPECT_EQ(parent ? parent->GetText() : std::string(), op.parent) << op.name;
  }
}

using O = Op;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, RowLevels, testing::Values(
  LevelCase{"flat", {{O::kAdd, 0, "A", "Group"}, {O::kAdd, 0, "B", "Group"}}},
  LevelCase{"down and up", {{O::kAdd, 0, "A", "Group"}, {O::kAdd, 1, "A1", "A"}, {O::kAdd, 0, "A2", "A"},
                            {O::kAdd, 1, "A2x", "A2"}, {O::kAdd, -1, "A3", "A"}, {O::kAdd, -1, "B", "Group"},
                            {O::kAdd, -1, "C", "Group"}}},
  // A switch: step into the controlling row, each case block from the case level, then back.
  LevelCase{"case blocks", {{O::kAdd, 0, "A", "Group"}, {O::kStep, 1, "", ""}, {O::kSet, 1, "", ""},
                            {O::kAdd, 0, "C1", "A"}, {O::kSet, 1, "", ""}, {O::kAdd, 0, "C2", "A"},
                            {O::kAdd, 0, "C3", "A"}, {O::kSet, 0, "", ""}, {O::kAdd, 0, "B", "Group"}}},
  // No row at the current level yet: StepLevel(1) stays.
  LevelCase{"step needs a row", {{O::kStep, 1, "", ""}, {O::kAdd, 0, "A", "Group"}}},
  // SetLevel forgets the level below: a step down then finds no row and goes to the top.
  LevelCase{"set forgets", {{O::kAdd, 0, "A", "Group"}, {O::kSet, 0, "", ""}, {O::kAdd, 1, "X", ""}}},
  LevelCase{"never above 0", {{O::kStep, -1, "", ""}, {O::kAdd, -1, "A", "Group"}, {O::kAdd, 0, "B", "Group"}}}
));
// clang-format on

TEST(RowLevels, OtherStepsAddNothing) {
  EdListRows list;
  list.BeginLevels(0);
  EXPECT_EQ(list.AddRowAtStep(2), nullptr);
  EXPECT_EQ(list.AddRowAtStep(-2), nullptr);
  EXPECT_EQ(list.CountRows(), 0);
  list.AddRowAtStep(0);
  list.StepLevel(5);
  EXPECT_EQ(list.GetLevel(), 0);
}

TEST(RowLevels, BeginLevelsStartsAgainUnderTheNewParent) {
  EdListRows list;
  EdListRow* first = list.AddRow("first", 0);
  EdListRow* second = list.AddRow("second", 0);
  list.BeginLevels(first->id);
  list.AddRowAtStep(0);
  list.AddRowAtStep(1);
  list.BeginLevels(second->id);
  EXPECT_EQ(list.GetLevel(), 0);
  EdListRow* row = list.AddRowAtStep(0);
  EXPECT_EQ(list.GetParentId(row->id), second->id);
  EXPECT_EQ(row->GetText(), "");
}

}  // namespace
