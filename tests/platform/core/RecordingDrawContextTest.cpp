// Tests of the drawing interface seen through the recording context: the calls in order, the mapping, and
// blocks of text broken and placed with the recording's fixed metrics.
#include <gtest/gtest.h>

#include "platform/core/RecordingDrawContext.h"
#include "tests/platform/core/SampleFigure.h"

namespace {

using namespace platform;
using Calls = std::vector<std::string>;

TEST(RecordingDrawContext, FigureIsRecordedCallByCallInOrder) {
  RecordingDrawContext dc;
  drawtest::SampleFigure(dc);
  // The path is built in three steps but appears as one FillPath line: its segments are written
  // out when it is drawn, not when they are added.
  const Calls expected = {
      "SetMapping(0, 0, 10, 8 -> 0, 0, 100, 80)",
      "SetPen(rgb(255,0,0), 0, None)",
      "SetBrush(rgb(255,0,0))",
      "Rectangle(1, 1, 4, 3)",
      "SetBrush(rgb(0,0,255))",
      "Polygon(6, 5, 9, 5, 6, 7)",
      "SetBrush(rgb(0,160,0))",
      "FillPath(M(9, 2); A(6, 0.5, 9, 3.5, 0, 180); Z)",
  };
  EXPECT_EQ(dc.Calls(), expected);
}

TEST(RecordingDrawContext, EveryKindOfCallHasItsLine) {
  RecordingDrawContext dc;
  // Flags that are false leave no word in the recorded line, so just bold and underline appear
  // beside the size and the angle.
  dc.SetFont({"Serif", 12.5, true, false, true, 90});
  dc.SetTextColour(Rgb(1, 2, 3));
  dc.SetBackgroundColour(Rgb(255, 255, 0));
  dc.SetBackgroundMode(BackgroundMode::Opaque);
  // A hollow brush is recorded without its colour.
  dc.SetBrush({0, true});
  dc.MoveTo(1, 2);
  dc.LineTo(3.25, -4);
  dc.Polyline({{0, 0}, {1, 1}});
  dc.Ellipse({0, 0, 2, 1});
  dc.Arc({0, 0, 4, 4}, 90, -45);
  dc.FillRect({0, 0, 1, 1}, Rgb(9, 8, 7));
  Path p;
  p.MoveTo(0, 0);
  p.CurveTo(1, 1, 2, 1, 3, 0);
  dc.StrokePath(p);
  dc.StrokeAndFillPath(p);
  // The shapes of a region are listed in the order they were added, with RR, P, R and E marking
  // the four kinds.
  Region balloon;
  balloon.AddRoundRect({0, 10, 40, 30}, 7, 7);
  balloon.AddPolygon({{7, 10}, {7, 2}, {15, 10}});
  balloon.AddRectangle({0, 0, 1, 1});
  balloon.AddEllipse({1, 1, 2, 2});
  dc.FillRegion(balloon, Rgb(255, 255, 225));
  dc.FrameRegion(balloon, 0);
  // The alignment flags are recorded as one combined hexadecimal number.
  dc.DrawText(5, 6, "Phase (deg)", TextAlign::Centre | TextAlign::Bottom);
  // No pixels are set, since the recorded line holds just the bitmap's size and the target
  // rectangle.
  Bitmap icon;
  icon.width = 16;
  icon.height = 8;
  dc.DrawBitmap(icon, {0, 0, 16, 8});
  dc.SetClipRect({0, 0, 50, 40});
  dc.ClearClip();
  const Calls expected = {
      "SetFont(\"Serif\", 12.5, bold, underline, 90 deg)",
      "SetTextColour(rgb(1,2,3))",
      "SetBackgroundColour(rgb(255,255,0))",
      "SetBackgroundMode(Opaque)",
      "SetBrush(hollow)",
      "MoveTo(1, 2)",
      "LineTo(3.25, -4)",
      "Polyline(0, 0, 1, 1)",
      "Ellipse(0, 0, 2, 1)",
      "Arc(0, 0, 4, 4, 90, -45)",
      "FillRect(0, 0, 1, 1, rgb(9,8,7))",
      "StrokePath(M(0, 0); C(1, 1, 2, 1, 3, 0))",
      "StrokeAndFillPath(M(0, 0); C(1, 1, 2, 1, 3, 0))",
      "FillRegion(RR(0, 10, 40, 30, 7, 7); P(7, 10, 7, 2, 15, 10); R(0, 0, 1, 1); E(1, 1, 2, 2), "
      "rgb(255,255,225))",
      "FrameRegion(RR(0, 10, 40, 30, 7, 7); P(7, 10, 7, 2, 15, 10); R(0, 0, 1, 1); E(1, 1, 2, 2), "
      "rgb(0,0,0))",
      "DrawText(5, 6, \"Phase (deg)\", 0x21)",
      "DrawBitmap(16x8, 0, 0, 16, 8)",
      "SetClipRect(0, 0, 50, 40)",
      "ClearClip()",
  };
  // The whole list is compared, so a missing, extra or reordered call fails as well as a wrong
  // argument.
  EXPECT_EQ(dc.Calls(), expected);
  // The line moved the current point; the arc left it.
  EXPECT_DOUBLE_EQ(dc.CurrentPoint().x, 3.25);
  EXPECT_DOUBLE_EQ(dc.CurrentPoint().y, -4);
}

TEST(RecordingDrawContext, MappingPutsTheLogicalWindowOnTheDeviceWithYUp) {
  RecordingDrawContext dc;
  // Device x is (x + 1) * 100 and device y is (1 - y) * 50, so the top of the window, y = 1, lands
  // on device row 0.
  dc.SetMapping({-1, -1, 1, 1}, {0, 0, 200, 100});  // 100 px a unit across, 50 px up
  EXPECT_DOUBLE_EQ(dc.ToDevice(-1, 1).x, 0);
  EXPECT_DOUBLE_EQ(dc.ToDevice(-1, 1).y, 0);
  EXPECT_DOUBLE_EQ(dc.ToDevice(0, 0).x, 100);
  EXPECT_DOUBLE_EQ(dc.ToDevice(0, 0).y, 50);
  EXPECT_DOUBLE_EQ(dc.ToDevice(1, -1).y, 100);
  // The way back: 150 / 100 - 1 = 0.5 across and 1 - 25 / 50 = 0.5 up.
  const LogicalPoint back = dc.ToLogical({150, 25});
  EXPECT_DOUBLE_EQ(back.x, 0.5);
  EXPECT_DOUBLE_EQ(back.y, 0.5);
  EXPECT_DOUBLE_EQ(dc.UnitsPerPixel(), 0.01);
  EXPECT_DOUBLE_EQ(dc.UnitsPerPixelY(), 0.02);
  // A device rectangle starts at its top left corner. The logical top edge 0.5 maps to y 25 and
  // the bottom edge 0 to y 50, which gives a height of 25.
  const DeviceRect r = dc.ToDevice(LogicalRect{0, 0, 0.5, 0.5});
  EXPECT_DOUBLE_EQ(r.x, 100);
  EXPECT_DOUBLE_EQ(r.y, 25);
  EXPECT_DOUBLE_EQ(r.width, 50);
  EXPECT_DOUBLE_EQ(r.height, 25);
  // The worksheet's mapping: 0.1 mm units at 110 pixels per inch, 254 units an inch.
  dc.SetMapping({0, 0, 254, 254}, {0, 0, 110, 110});
  // The scale 110 / 254 has no exact binary form, hence the tolerance.
  EXPECT_NEAR(dc.ToDevice(254, 0).x, 110, 1e-12);
  // The resolution is a setting of its own with 96 as its initial value. The mapping above, at 110
  // pixels per inch, does not change it.
  EXPECT_DOUBLE_EQ(dc.PixelsPerInchX(), 96);
  dc.SetPixelsPerInch(600, 300);
  EXPECT_DOUBLE_EQ(dc.PixelsPerInchY(), 300);
}

TEST(RecordingDrawContext, FixedMetricsAreTheStatedFractionsOfTheHeight) {
  RecordingDrawContext dc;
  dc.SetFont({"", 10});
  const TextMetrics m = dc.GetTextMetrics();
  EXPECT_DOUBLE_EQ(m.ascent, 8);
  EXPECT_DOUBLE_EQ(m.descent, 2);
  EXPECT_DOUBLE_EQ(m.height, 10);
  EXPECT_DOUBLE_EQ(m.averageWidth, 5);
  // Four characters at half the height of 10 each make 20.
  EXPECT_DOUBLE_EQ(dc.TextExtent("abcd").x, 20);
  EXPECT_DOUBLE_EQ(dc.TextExtent("abcd").y, 10);
  EXPECT_DOUBLE_EQ(dc.TextExtent("\xC2\xB0"
                                 "C")
                       .x,
                   10);  // "°C": two characters, three bytes
}

// With a font 10 high every character is 5 wide, so a rectangle 50 wide
// holds ten characters a line.
struct BlockCase {
  const char* name;
  const char* text;
  unsigned format;
  // The number of expected lines also gives the expected height of the block.
  Calls expected;
};

// clang-format off
const BlockCase kBlocks[] = {
    {"no wrap: one line per paragraph", "the quick brown fox\njumps", TextAlign::Left,
     {"DrawText(0, 100, \"the quick brown fox\", 0x10)", "DrawText(0, 90, \"jumps\", 0x10)"}},
    {"wrap at spaces, the spaces at the breaks dropped", "the quick brown fox jumps", TextAlign::WordWrap,
     {"DrawText(0, 100, \"the quick\", 0x10)", "DrawText(0, 90, \"brown fox\", 0x10)",
      "DrawText(0, 80, \"jumps\", 0x10)"}},
    {"a word longer than the width keeps its own line", "a extraordinarily b", TextAlign::WordWrap,
     {"DrawText(0, 100, \"a\", 0x10)", "DrawText(0, 90, \"extraordinarily\", 0x10)",
      "DrawText(0, 80, \"b\", 0x10)"}},
    {"a first word wider than the width starts no empty line", "extraordinarily b", TextAlign::WordWrap,
     {"DrawText(0, 100, \"extraordinarily\", 0x10)", "DrawText(0, 90, \"b\", 0x10)"}},
    {"exactly the width still fits", "aaaa bbbbb c", TextAlign::WordWrap,
     {"DrawText(0, 100, \"aaaa bbbbb\", 0x10)", "DrawText(0, 90, \"c\", 0x10)"}},
    {"centred and at the bottom", "ab\ncd", TextAlign::Centre | TextAlign::Bottom,
     {"DrawText(25, 30, \"ab\", 0x11)", "DrawText(25, 20, \"cd\", 0x11)"}},
    {"right and in the middle", "ab\ncd", TextAlign::Right | TextAlign::Middle,
     {"DrawText(50, 65, \"ab\", 0x12)", "DrawText(50, 55, \"cd\", 0x12)"}},
    {"a carriage return before the line feed is no character", "ab\r\ncd", TextAlign::Left,
     {"DrawText(0, 100, \"ab\", 0x10)", "DrawText(0, 90, \"cd\", 0x10)"}},
};
// clang-format on

class TextBlock : public ::testing::TestWithParam<BlockCase> {};

// The rectangle runs from y 10 to 100 with y up, so text at the top starts at 100 and each line
// steps down 10. Two lines at the bottom fill 10 to 30 and start at 30 and 20. In the middle, the
// centre is 55 and the 20 high block starts at 65.
TEST_P(TextBlock, LinesAreBrokenAndPlacedInTheRectangle) {
  const BlockCase& c = GetParam();
  RecordingDrawContext dc;
  dc.SetFont({"", 10});
  // Drops the recorded SetFont call, so that the list holds just the lines of the block.
  dc.ClearCalls();
  const double height = dc.DrawTextInRect({0, 10, 50, 100}, c.text, c.format);
  EXPECT_EQ(dc.Calls(), c.expected) << c.name;
  EXPECT_DOUBLE_EQ(height, 10.0 * static_cast<double>(c.expected.size())) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Formats, TextBlock, ::testing::ValuesIn(kBlocks));

TEST(RecordingDrawContext, BlockExtentIsTheWidestLineByTheLineCount) {
  RecordingDrawContext dc;
  dc.SetFont({"", 10});
  // The three lines are 45, 45 and 25 wide. The result is the widest of them, not the limit of 50.
  const LogicalPoint wrapped = dc.TextBlockExtent("the quick brown fox jumps", 50);
  EXPECT_DOUBLE_EQ(wrapped.x, 45);  // "the quick", nine characters
  EXPECT_DOUBLE_EQ(wrapped.y, 30);
  const LogicalPoint lines = dc.TextBlockExtent("one\nthree\n", 0);
  EXPECT_DOUBLE_EQ(lines.x, 25);
  EXPECT_DOUBLE_EQ(lines.y, 30);  // the empty last line counts
}

TEST(RecordingDrawContext, BlockTextStandsUprightAndTheRotatedFontComesBack) {
  RecordingDrawContext dc;
  dc.SetFont({"", 10, false, false, false, 90});
  // Clearing the calls leaves the font itself in force, so the block is still drawn while the 90
  // degree font is selected.
  dc.ClearCalls();
  dc.DrawTextInRect({0, 0, 50, 20}, "ab", TextAlign::Left);
  // The unrotated font must be set before the text and the caller's font put back after it.
  // Without the last call, later text would lose its rotation.
  const Calls expected = {"SetFont(\"\", 10)", "DrawText(0, 20, \"ab\", 0x10)", "SetFont(\"\", 10, 90 deg)"};
  EXPECT_EQ(dc.Calls(), expected);
}

// clang-format off
struct TurnCase { int angle; int quarters; };
// 100 is 10 away from 90 and gives 1, while 44 is still nearer to 0. Full turns drop out, so 450
// counts as 90, and negative angles wrap round, so -90 counts as 270.
const TurnCase kTurns[] = {{0, 0}, {90, 1}, {180, 2}, {270, 3}, {360, 0}, {-90, 3}, {450, 1}, {100, 1}, {44, 0}, {-180, 2}};
// clang-format on

TEST(QuarterTurns, AnglesGoToTheNearestQuarterTurn) {
  for (const TurnCase& t : kTurns) EXPECT_EQ(QuarterTurns(t.angle), t.quarters) << t.angle;
}

TEST(PointOnEllipse, AnglesRunCounterClockwiseWithYUp) {
  const LogicalRect box{0, 0, 4, 2};  // centre (2, 1), half-axes 2 and 1
  // The point is the centre plus the half-axes times cosine and sine, here 2 + 2 * 1 = 4. The
  // tolerance is needed because the cosine of 90 degrees does not come out as exactly 0.
  EXPECT_NEAR(PointOnEllipse(box, 0).x, 4, 1e-12);
  EXPECT_NEAR(PointOnEllipse(box, 0).y, 1, 1e-12);
  EXPECT_NEAR(PointOnEllipse(box, 90).x, 2, 1e-12);
  EXPECT_NEAR(PointOnEllipse(box, 90).y, 2, 1e-12);
  // A negative angle goes clockwise, to the lowest point of the ellipse: 1 - 1 = 0.
  EXPECT_NEAR(PointOnEllipse(box, -90).y, 0, 1e-12);
}

}  // namespace
