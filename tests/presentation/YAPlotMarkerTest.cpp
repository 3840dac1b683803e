// The marker's nine shapes as drawing calls, on a y-up mapping of 10 logical units per pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RecordingDrawContext.h"
#include "presentation/YAPlotMarker.h"

namespace {

using Calls = std::vector<std::string>;

// Logical (0, 0)-(1000, 1000) on 100 x 100 pixels, y up; 96 pixels per inch
// make a half size of 96 / 50 = 1 pixel, size factor 2 gives 2. Marking
// (500, 500) puts the point on pixel (50, 50): the cell runs from pixel 48 to
// pixel 53, that is x 480 to 530, and from the upper edge y 520 down to y 470.
struct Fixture {
  platform::RecordingDrawContext dc;
  Fixture() { dc.SetMapping({0, 0, 1000, 1000}, {0, 0, 100, 100}); }
  Calls Mark(int kind, int x = 500, int y = 500) {
    YAPlotMarker marker(dc, kind, platform::Rgb(0, 255, 0));
    marker.SetSize(2);
    dc.ClearCalls();
    marker.DrawAt(x, y);
    Calls calls = dc.Calls();
    return calls;
  }
};

struct ShapeCase {
  int kind;
  Calls calls;
};

class MarkerShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MarkerShapes, DrawsItsFigureInTheCell) {
  Fixture f;
  EXPECT_EQ(f.Mark(GetParam().kind), GetParam().calls) << "kind " << GetParam().kind;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(YAPlotMarker, MarkerShapes, ::testing::Values(
    // The outline square takes one unit more at right and at the bottom edge (y 470 + 1).
    ShapeCase{0, {"Rectangle(480, 471, 531, 520)"}},
    // Base along the upper edge, apex at the middle of the lower edge: pointing down with y up.
    ShapeCase{1, {"MoveTo(480, 520)", "LineTo(500, 470)", "LineTo(530, 520)", "LineTo(480, 520)"}},
    ShapeCase{2, {"Ellipse(480, 470, 530, 520)"}},
    ShapeCase{3, {"MoveTo(480, 500)", "LineTo(530, 500)", "MoveTo(500, 520)", "LineTo(500, 470)"}},
    ShapeCase{4, {"MoveTo(480, 520)", "LineTo(530, 470)", "MoveTo(480, 470)", "LineTo(530, 520)"}},
    // Diagonals first, then the plus.
    ShapeCase{5, {"MoveTo(480, 520)", "LineTo(530, 470)", "MoveTo(480, 470)", "LineTo(530, 520)",
                  "MoveTo(480, 500)", "LineTo(530, 500)", "MoveTo(500, 520)", "LineTo(500, 470)"}},
    // The cell exactly, in the marker colour, no outline and no extra unit.
    ShapeCase{6, {"FillRect(480, 470, 530, 520, rgb(0,255,0))"}},
    ShapeCase{7, {"FillPath(M(480, 520); L(500, 470); L(530, 520); L(480, 520))"}},
    ShapeCase{8, {"Ellipse(480, 470, 530, 520)"}},
    // No painter for another code: nothing is marked.
    ShapeCase{9, {}},
    ShapeCase{-1, {}}));
// clang-format on

TEST(YAPlotMarker, TheSquaresExtraUnitLastsUntilTheNextPoint) {
  Fixture f;
  YAPlotMarker marker(f.dc, 0, 0);
  marker.SetSize(2);
  marker.DrawAt(500, 500);
  EXPECT_EQ(marker.Cell().right, 531);
  EXPECT_EQ(marker.Cell().bottom, 471);
  EXPECT_EQ(marker.Cell().left, 480);
  EXPECT_EQ(marker.Cell().top, 520);
  // The next point's cell is set afresh: the square does not grow.
  f.dc.ClearCalls();
  marker.DrawAt(600, 500);
  EXPECT_EQ(f.dc.Calls(), Calls{"Rectangle(580, 471, 631, 520)"});
  EXPECT_EQ(marker.Cell().right, 631);
}

TEST(YAPlotMarker, FilledTrianglesAreSeparateFiguresAndOnlyTheFilledKindsGetASolidBrush) {
  Fixture f;
  {
    YAPlotMarker marker(f.dc, 7, platform::Rgb(255, 0, 0));
    marker.SetSize(2);
    f.dc.MoveTo(0, 0);  // a line drawn before joins neither figure
    f.dc.ClearCalls();
    marker.DrawAt(500, 500);
    marker.DrawAt(700, 300);
    // Each figure a path of its own that starts with a move to its own upper-left corner.
    EXPECT_EQ(f.dc.Calls(), (Calls{"FillPath(M(480, 520); L(500, 470); L(530, 520); L(480, 520))",
                                   "FillPath(M(680, 320); L(700, 270); L(730, 320); L(680, 320))"}));
    EXPECT_FALSE(f.dc.GetBrush().hollow);
    EXPECT_EQ(f.dc.GetBrush().colour, platform::Rgb(255, 0, 0));
  }
  // Codes 2 and 8 make the same call; only the brush differs.
  for (const int kind : {0, 1, 2, 3, 4, 5, 6}) {
    YAPlotMarker marker(f.dc, kind, platform::Rgb(255, 0, 0));
    EXPECT_TRUE(f.dc.GetBrush().hollow) << kind;
    EXPECT_EQ(f.dc.GetPen().colour, platform::Rgb(255, 0, 0)) << kind;
  }
  YAPlotMarker disc(f.dc, 8, platform::Rgb(0, 0, 255));
  EXPECT_FALSE(f.dc.GetBrush().hollow);
}

TEST(YAPlotMarker, TrianglesPointDownInAMappingWithYDownToo) {
  // Device-like logical units, y growing downward: the upper edge is the smaller y.
  platform::RecordingDrawContext dc;
  dc.SetMapping({0, 100, 100, 0}, {0, 0, 100, 100});
  YAPlotMarker marker(dc, 1, 0);
  marker.SetSize(2);
  dc.ClearCalls();
  marker.DrawAt(50, 50);
  EXPECT_EQ(dc.Calls(), (Calls{"MoveTo(48, 48)", "LineTo(50, 53)", "LineTo(53, 48)", "LineTo(48, 48)"}));
}

}  // namespace
