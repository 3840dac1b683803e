// Tests of the headless parameter list: layout, insertion, the current cell, columns, tooltips, help and
// the text cell's commits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextViewFakes.h"
#include "dataflow/CEdListView.h"
#include "dataflow/ELDouble.h"

namespace {

using namespace ELDoubleFlags;

// A list as the window sets it up: characters 7 wide and rows 18 high give the
// column edges 7 * 14 + 42 = 140, + 7 * 17 = 259 and + 14 = 273.
class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    list.SetFontMetrics(7, 18);
    list.SetClientSize(273, 200);
  }
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetShownRowCount(); ++i) out.push_back(list.GetShownRow(i)->GetText());
    return out;
  }
  // A, with A1 and A2 under it, then B.
  void AddTree() {
    a = list.AddRow("A", 0);
    a1 = list.AddRow("A1", a->id);
    a2 = list.AddRow("A2", a->id);
    b = list.AddRow("B", 0);
    a->SetExpanded(1);
  }

  CEdListView list;
  EdListRow *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr;
};

TEST_F(ListFixture, DefaultColumnsFollowTheFont) {
  EXPECT_EQ(list.GetColumnEdge(0), 140);
  EXPECT_EQ(list.GetColumnEdge(1), 259);
  EXPECT_EQ(list.GetColumnEdge(2), 273);
  EXPECT_EQ(list.GetTotalWidth(), 273);
}

// Worked by hand from the layout rules: one pixel above every row; the box is
// 9 wide (half of 16, made odd), vertically centred, 4 from the left for top
// rows; the label starts a quarter box (2) after the box; children start at
// the box's right edge.
TEST_F(ListFixture, RowsLieOnePixelApartWithBoxesAndIndents) {
  AddTree();
  ASSERT_EQ(ShownTexts(), (std::vector<std::string>{"A", "A1", "A2", "B"}));
  EXPECT_EQ(a->rect, (EdListRect{0, 1, 273, 19}));
  EXPECT_TRUE(a->hasBox);
  EXPECT_EQ(a->boxRect, (EdListRect{4, 5, 13, 14}));
  EXPECT_EQ(a->boxCentreX, 8);
  EXPECT_EQ(a->centreY, 9);
  EXPECT_EQ(a->labelRect, (EdListRect{15, 1, 140, 19}));
  EXPECT_EQ(a1->rect, (EdListRect{0, 20, 273, 38}));
  EXPECT_EQ(a1->lineX, 13);
  EXPECT_EQ(a1->textX, 15);
  EXPECT_FALSE(a1->hasBox);
  EXPECT_EQ(a->lastChildCentreY, 48);  // A2's centre
  EXPECT_EQ(b->rect, (EdListRect{0, 58, 273, 76}));
  EXPECT_EQ(b->textX, 6);
  EXPECT_EQ(list.GetLayoutHeight(), 76);
  EXPECT_EQ(a->HitTest(8, 9), 1);
  EXPECT_EQ(a->HitTest(20, 9), 2);
  EXPECT_EQ(a->HitTest(200, 9), 3);
  EXPECT_EQ(a->HitTest(200, 19), 0);
}

TEST_F(ListFixture, StylesAddSpaceAboveTopRowsAndIconsMakeRowsTaller) {
  list.SetListStyle(EdListRow::kSpaceAboveTopLevel | EdListRow::kBoldTopLevel, 0);
  list.SetFontMetrics(7, 14);
  EdListRow* top = list.AddRow("Top", 0);
  EdListRow* child = list.AddRow("Child", top->id);
  top->SetIcon(3);
  top->SetExpanded(1);
  EXPECT_EQ(top->style, EdListRow::kSpaceAboveTopLevel | EdListRow::kBoldTopLevel);
  // Half a row (7) before the first top row too, then the pixel; the icon asks 16 + 4.
  EXPECT_EQ(top->rect, (EdListRect{0, 8, 273, 28}));
  EXPECT_EQ(top->iconX, 15);
  EXPECT_EQ(top->iconY, 10);
  EXPECT_EQ(top->textX, 15 + 2 + 16);
  EXPECT_EQ(child->rect, (EdListRect{0, 29, 273, 43}));  // no space above a child
  EXPECT_EQ(list.SetListStyle(0, EdListRow::kBoldTopLevel), EdListRow::kSpaceAboveTopLevel);
}

TEST_F(ListFixture, RowsGoAfterTheNamedSiblingOrLastOrFirst) {
  AddTree();
  list.AddRow("after A1", a->id, a1->id);
  list.AddRow("after B (another parent's)", a->id, b->id);
  list.AddRow("first", a->id, EdListRows::kFirst);
  list.AddRow("unknown id", 0, 999);
  list.RecalcLayout();
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"A", "first", "A1", "after A1", "A2",
                                                    "after B (another parent's)", "B", "unknown id"}));
}

TEST_F(ListFixture, HiddenRowsAndCollapsedParentsAreNotLaidOut) {
  AddTree();
  a1->SetVisible(0);
  list.RecalcLayout();
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"A", "A2", "B"}));
  a->SetExpanded(0);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(a2->laidOut);
  // A row whose only sub-rows are hidden has no box.
  a2->SetVisible(0);
  list.RecalcLayout();
  EXPECT_FALSE(a->hasBox);
}

TEST_F(ListFixture, CollapsingTheParentOfTheCurrentRowMakesTheParentCurrent) {
  AddTree();
  list.SelectCell(2, 1);   // A2, values column
  list.LButtonDown(8, 9);  // A's box
  EXPECT_FALSE(a->IsExpanded());
  EXPECT_EQ(list.GetCurrentRow(), a);
  EXPECT_EQ(list.GetCurrentColumn(), 1);
  EXPECT_TRUE(list.HasFocus());
  // Expanding again keeps the current row where it is.
  list.LButtonDown(8, 9);
  EXPECT_EQ(list.GetCurrentRow(), a);
}

TEST_F(ListFixture, ExpandingNearTheBottomScrollsTheChildrenInWithoutLosingTheRow) {
  list.SetClientSize(273, 40);
  EdListRow* top = list.AddRow("Top", 0);
  EdListRow* group = list.AddRow("Group", 0);
  for (int i = 0; i < 4; ++i) list.AddRow("item", group->id);
  EXPECT_EQ(group->rect.top, 20);
  list.LButtonDown(group->boxRect.left + 1, group->boxRect.top + 1);
  ASSERT_TRUE(group->IsExpanded());
  // The last child ends at 20 + 18 + 4 * 19 = 114, which would want a scroll of 74; the group's top (20)
  // wins.
  EXPECT_EQ(list.GetScrollY(), 20);
  EXPECT_EQ(top->HitTest(10, 5), 2);
}

TEST_F(ListFixture, ShowColumnsMovesTheCurrentCellAndIgnoresBadCounts) {
  AddTree();
  list.SelectCell(1, 2);
  list.ShowColumns(2);
  EXPECT_EQ(list.GetShownColumns(), 2);
  EXPECT_EQ(list.GetCurrentColumn(), 1);
  EXPECT_EQ(list.GetTotalWidth(), 259);
  EXPECT_EQ(list.GetPaneWidth(), 259 + 16);
  for (int bad : {0, 4, -1}) {
    list.ShowColumns(bad);
    EXPECT_EQ(list.GetShownColumns(), 2) << bad;
  }
}

TEST_F(ListFixture, SetColumnsCountsCharactersOrPixels) {
  const int widths[] = {20, -60, 0};
  const int compact[] = {0, 8, -30};
  list.SetColumns(3, widths, compact, 0, 0);
  EXPECT_EQ(list.GetColumnEdge(0), 42 + 140);
  EXPECT_EQ(list.GetColumnEdge(1), 42 + 140 + 60);
  EXPECT_EQ(list.GetColumnEdge(2), 42 + 140 + 60);
  EXPECT_EQ(list.GetCompactWidth(1), 56);
  EXPECT_EQ(list.GetCompactWidth(2), 30);
  EXPECT_EQ(list.GetShownColumns(), 3);  // 0 kept the count
}

// Fewer columns with the shown count kept: a current cell beyond them moves to the last one left, so that
// its frame is a cell of the list and not a rectangle ending at 0.
TEST_F(ListFixture, FewerColumnsMoveACurrentCellBeyondThemToTheLastOne) {
  AddTree();
  list.SelectCell(1, 2);
  const int widths[] = {20, 17};
  list.SetColumns(2, widths, nullptr, 0, 0);
  EXPECT_EQ(list.GetShownColumns(), 2);
  EXPECT_EQ(list.GetCurrentColumn(), 1);
  EXPECT_EQ(list.GetCursorRect(), (EdListRect{42 + 140 + 1, 20, 42 + 140 + 119, 38}));
}

TEST_F(ListFixture, ToolIdsNameRowAndColumn) {
  AddTree();
  EdListRect tool;
  EXPECT_EQ(list.ToolHitTest(150, 45, &tool), 2 * 1024 + 1 + 1);
  EXPECT_EQ(tool, (EdListRect{140, 39, 259, 57}));
  EXPECT_EQ(list.ToolHitTest(10, 2, &tool), 1);
  EXPECT_EQ(tool, (EdListRect{0, 1, 140, 19}));
  EXPECT_EQ(list.ToolHitTest(300, 45, &tool), 0);  // beyond the columns
  EXPECT_EQ(list.ToolHitTest(150, 90, &tool), 0);  // below the rows
  // A label that did not fit at the last paint is its own tip.
  a1->labelTruncated = true;
  EXPECT_EQ(list.GetToolText(1 * 1024 + 1), "A1");
  EXPECT_EQ(list.GetToolText(2 * 1024 + 1), "");
  EXPECT_EQ(list.GetToolText(99 * 1024 + 1), "");
}

TEST_F(ListFixture, EmptyListIgnoresKeysAndClicks) {
  EXPECT_FALSE(list.KeyDown(CEdListView::kDown));
  list.LButtonDown(10, 10);
  EXPECT_FALSE(list.HasCurrent());
  EXPECT_FALSE(list.HasFocus());
}

TEST_F(ListFixture, KeysMoveTheCurrentCellWithinTheShownRowsAndColumns) {
  AddTree();
  list.SelectCell(0, 0);
  list.KeyDown(CEdListView::kUp);
  EXPECT_EQ(list.GetCurrentRowIndex(), 0);
  for (int i = 0; i < 6; ++i) list.KeyDown(CEdListView::kDown);
  EXPECT_EQ(list.GetCurrentRowIndex(), 3);
  for (int i = 0; i < 4; ++i) list.KeyDown(CEdListView::kRight);
  EXPECT_EQ(list.GetCurrentColumn(), 2);
  EXPECT_EQ(list.GetCursorRect(), (EdListRect{260, 58, 273, 76}));
  // Return on a label toggles its row.
  list.SelectCell(0, 0);
  list.KeyDown(CEdListView::kReturn);
  EXPECT_FALSE(a->IsExpanded());
}

TEST_F(ListFixture, HelpComesFromTheCellTheRowOrTheList) {
  AddTree();
  list.SetDefaultHelpId(7);
  EXPECT_EQ(list.GetCurrentHelpId(), 7);
  a1->helpId = 4410;
  list.SelectCell(1, 1);
  EXPECT_EQ(list.GetCurrentHelpId(), 4410);
  EXPECT_EQ(list.HelpHitTest(5, 25), 4410);
  EXPECT_EQ(list.HelpHitTest(5, 60), 0);
  // The row offers "What's this" only while it has a help id.
  EXPECT_EQ(a1->GetMenuHandler(), a1);
  EXPECT_EQ(b->GetMenuHandler(), nullptr);
}

TEST_F(ListFixture, CellsOutsideTheColumnsOrInATakenColumnAreRefused) {
  AddTree();
  EXPECT_EQ(a1->AddSubItem(std::make_unique<ELStringSubItem>(0)), 0);
  EXPECT_EQ(a1->AddSubItem(std::make_unique<ELStringSubItem>(3)), 0);
  EXPECT_EQ(a1->AddSubItem(std::make_unique<ELStringSubItem>(1)), 1);
  EXPECT_EQ(a1->AddSubItem(std::make_unique<ELStringSubItem>(1)), 0);
  EXPECT_EQ(a1->GetSubItem(1)->GetRect(), (EdListRect{141, 20, 259, 38}));
}

TEST_F(ListFixture, RemovingTheCurrentRowResetsTheCurrentRow) {
  AddTree();
  list.SelectCell(2, 0);
  EXPECT_EQ(list.RemoveRow(a2), 1);
  EXPECT_EQ(list.GetCurrentRowIndex(), 0);
  EXPECT_EQ(list.GetShownRowCount(), 0);  // nothing shown until the next layout
  list.RecalcLayout();
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"A", "A1", "B"}));
}

// A number's cell in the list, and an edit box showing the same number.
class CellCommit : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    p.Init("Fcomp", &owner, 5, "Hz", 200e3, Initial | Editable, 0);
    p.AttachView(&box);
    row = list.AddRow("", 0);
    p.CreateCells(row);
    cell = dynamic_cast<ELStringSubItem*>(row->GetSubItem(1));
  }
  void TearDown() override { p.ReleaseCells(); }

  RecordingOwner owner;
  ELDouble p;
  RecordingView box;
  EdListRow* row = nullptr;
  ELStringSubItem* cell = nullptr;
};

TEST_F(CellCommit, UnchangedTextSkipsTheSource) {
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->Text(), p.GetText());
  EXPECT_EQ(cell->CommitText(p.GetText()), 1);
  EXPECT_TRUE(owner.log.empty());
  EXPECT_EQ(cell->CommitText("300kHz"), 1);
  EXPECT_DOUBLE_EQ(p.Value(), 300e3);
  EXPECT_EQ(owner.Count("CheckUpdate"), 1);
}

TEST_F(CellCommit, RefusedTextComesBackAndTheTipSaysWhy) {
  ASSERT_TRUE(cell);
  const std::string before = cell->Text();
  EXPECT_EQ(cell->CommitText("3x"), 0);
  EXPECT_EQ(cell->Text(), before);
  EXPECT_TRUE(list.IsTipShown());
  EXPECT_EQ(list.GetTipText().rfind("Syntax Error\n\nUnexpected symbols: x", 0), 0u) << list.GetTipText();
  EXPECT_DOUBLE_EQ(p.Value(), 200e3);
}

// The cell was attached after the edit box, so it stands first in the chain
// the number searches for the view that sends. Left marked after its refusal,
// it would be read in place of the box.
TEST_F(CellCommit, RefusedCommitLeavesTheCellNoLongerTheSender) {
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->CommitText("3x"), 0);
  EXPECT_EQ(cell->GetFlags() & ELStringView::kActiveEdit, 0u);
  EXPECT_EQ(box.Commit("5kHz"), 1);
  EXPECT_DOUBLE_EQ(p.Value(), 5e3);
  EXPECT_EQ(cell->Text(), p.GetText());
}

// The owner rebuilds the list inside the commit, the cell's row included: the cell must not be touched
// after it went (ASan reports any such access).
TEST_F(CellCommit, ACommitThatDeletesTheCellsRowEndsCleanly) {
  ASSERT_TRUE(cell);
  owner.onCheck = [this] {
    owner.onCheck = nullptr;
    list.RemoveRow(row);
  };
  EXPECT_EQ(cell->CommitText("7kHz"), 1);
  EXPECT_DOUBLE_EQ(p.Value(), 7e3);
  EXPECT_EQ(list.CountRows(), 0);
}

TEST_F(CellCommit, TypingADigitOnANumberOpensItsEditorButNotOnALabel) {
  ASSERT_TRUE(cell);
  EXPECT_NE(cell->GetCellFlags() & EdListSubItem::kTypingStartsEdit, 0u);
  list.SelectCell(0, 0);
  EXPECT_FALSE(list.KeyDown('5'));  // a label: default processing
  list.SelectCell(0, 1);
  EXPECT_TRUE(list.KeyDown('5'));
  // Without a window no editor opens, and the open flag falls back.
  EXPECT_FALSE(cell->IsEditorOpen());
}

TEST_F(CellCommit, WheelOverTheCurrentValueStepsIt) {
  ASSERT_TRUE(cell);
  p.SetStepIncrement(1e3);
  list.SelectCell(0, 1);
  const EdListRect r = cell->GetRect();
  EXPECT_TRUE(list.Wheel(r.left + 5, r.top + 5, 120));
  EXPECT_DOUBLE_EQ(p.Value(), 201e3);
  EXPECT_TRUE(list.Wheel(r.left + 5, r.top + 5, -120));
  EXPECT_DOUBLE_EQ(p.Value(), 200e3);
}

}  // namespace
