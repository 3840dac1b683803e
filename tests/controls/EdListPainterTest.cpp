// Tests of the parameter list's painting: compact placement of value cells, truncation marks and the tips
// they give, and the tree's expander boxes as they show at 100 % and 200 %.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "controls/EdListPainter.h"
#include "platform/core/RecordingDrawContext.h"
#include "platform/gui/QPainterDrawContext.h"
#include "tests/platform/gui/GuiTestSupport.h"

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

// A group with one child painted on an image of `ratio` device pixels a list unit, as a window at that
// scale paints: the expander box's outline and its plus are strokes of one list unit, solid in the tree
// colour (128 grey) across every device pixel of that unit, not a faint hairline of one device pixel.
class ExpanderBox : public ::testing::TestWithParam<int> {};

TEST_P(ExpanderBox, ItsStrokesAreOneListUnitWideAtEveryScale) {
  const int r = GetParam();
  CEdListView list;
  list.SetFontMetrics(7, 18);
  list.SetListStyle(EdListRow::kTreeLines, 0);
  EdListRow* group = list.AddRow("Group", 0);
  list.AddRow("Child", group->id);
  list.RecalcLayout();
  ASSERT_TRUE(group->hasBox);
  const EdListRect b = group->boxRect;
  ASSERT_EQ(b.Width(), 9);  // half the 16-unit row image, made odd

  QImage image(200 * r, 60 * r, QImage::Format_RGB32);
  image.setDevicePixelRatio(r);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    platform::gui::QPainterDrawContext dc(painter);
    SetEdListMapping(dc, 0, 0, 200, 60);
    EdListPaintStyle style;
    style.font = {"Liberation Sans", 12, false};
    PaintEdList(dc, list, style);
  }
  const auto grey = [&](int x, int y) { return qRed(image.pixel(x, y)); };
  // The left edge two units below the top, clear of the plus: every device pixel of the unit is 128.
  for (int dx = 0; dx < r; ++dx) EXPECT_EQ(grey(b.left * r + dx, (b.top + 2) * r), 128) << "column " << dx;
  EXPECT_EQ(grey(b.left * r + r, (b.top + 2) * r), 255);  // and the inside is the row's white
  // The plus's bar across the middle, at the box's centre.
  for (int dy = 0; dy < r; ++dy) EXPECT_EQ(grey(group->boxCentreX * r, group->centreY * r + dy), 128);
  // Closed, the bar stands upright as well.
  for (int dx = 0; dx < r; ++dx) EXPECT_EQ(grey(group->boxCentreX * r + dx, (b.top + 3) * r), 128);
}

INSTANTIATE_TEST_SUITE_P(Scales, ExpanderBox, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param * 100); });

}  // namespace
