// Tests of the parameter list's painting: compact placement of value cells, truncation marks and the tips
// they give.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/EdListPainter.h"
#include "platform/core/RecordingDrawContext.h"

namespace {

// Columns 140, 259 and 273 pixels wide at their right edges, the value
// column with a compact width of 60. The recording context's characters are
// half the font height wide, so a font of height 2 makes a text of n
// characters n units wide.
class PaintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    list.SetFontMetrics(7, 18);
    const int widths[] = {-98, -119, -14};
    const int compact[] = {0, -60, 0};
    list.SetColumns(3, widths, compact, 3, 0);
    row = list.AddRow("Fcomp", 0);
    auto owned = std::make_unique<ELStringSubItem>(1);
    cell = owned.get();
    row->AddSubItem(std::move(owned));
    style.font.height = 2;
  }
  void Paint(const std::string& text) {
    cell->SetText(text);
    dc.ClearCalls();
    PaintEdList(dc, list, style);
  }
  bool Drew(const std::string& call) const {
    for (const std::string& c : dc.Calls())
      if (c == call) return true;
    return false;
  }

  CEdListView list;
  EdListRow* row = nullptr;
  ELStringSubItem* cell = nullptr;
  EdListPaintStyle style;
  platform::RecordingDrawContext dc;
};

TEST_F(PaintFixture, ShortTextsGoInTheCompactPartAndLongerOnesInTheFullColumn) {
  // 50 < 60 - 4: compact, from 141 to 141 - 1 + 60.
  Paint(std::string(50, 'x'));
  EXPECT_NE(cell->GetCellFlags() & EdListSubItem::kCompact, 0u);
  EXPECT_EQ(cell->GetRect(), (EdListRect{141, 1, 200, 19}));
  // Centred inside the cell's one-pixel inset: (142 + 199) / 2, at the row's middle (y up).
  EXPECT_TRUE(Drew("DrawText(170.5, -10, \"" + std::string(50, 'x') + "\", 0x41)"));
  // 57 is not below 56: the whole column.
  Paint(std::string(57, 'x'));
  EXPECT_EQ(cell->GetCellFlags() & EdListSubItem::kCompact, 0u);
  EXPECT_EQ(cell->GetRect(), (EdListRect{141, 1, 259, 19}));
  EXPECT_TRUE(Drew("DrawText(200, -10, \"" + std::string(57, 'x') + "\", 0x41)"));
  // And back.
  Paint(std::string(50, 'x'));
  EXPECT_EQ(cell->GetRect(), (EdListRect{141, 1, 200, 19}));
}

TEST_F(PaintFixture, TextsWiderThanTheirCellAreClippedAndBecomeTheirOwnTip) {
  Paint(std::string(118, 'y'));
  EXPECT_FALSE(cell->HasTip());
  const std::string wide(130, 'z');
  Paint(wide);
  EXPECT_TRUE(cell->HasTip());
  EXPECT_TRUE(Drew("SetClipRect(142, -18, 258, -2)"));
  EXPECT_EQ(list.GetToolText(0 * 1024 + 1 + 1), wide);
}

TEST_F(PaintFixture, ALabelWiderThanItsColumnIsItsOwnTip) {
  Paint("1");
  EXPECT_EQ(list.GetToolText(1), "");
  row->SetText(std::string(200, 'L'), 0);
  Paint("1");
  EXPECT_EQ(list.GetToolText(1), std::string(200, 'L'));
}

TEST_F(PaintFixture, EditableCellsOfFramedRowsGetAGreenFrame) {
  const std::string frame = "SetPen(rgb(0,255,0), 0, Solid)";
  Paint("1");
  EXPECT_FALSE(Drew(frame));
  row->style |= EdListRow::kFrameEditable;
  Paint("1");
  EXPECT_FALSE(Drew(frame));  // not editable
  cell->SetEditable(1);
  Paint("1");
  EXPECT_TRUE(Drew(frame));
}

TEST_F(PaintFixture, ADisabledListPaintsNothing) {
  list.Enable(0);
  Paint("1");
  EXPECT_TRUE(dc.Calls().empty());
}

}  // namespace
