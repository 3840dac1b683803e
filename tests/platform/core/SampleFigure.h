// One figure drawn through the drawing interface, shared by the recording test and the QPainter tests.
#pragma once

#include "platform/core/DrawContext.h"

namespace drawtest {

constexpr platform::Colour kWhite = platform::Rgb(255, 255, 255);
constexpr platform::Colour kRed = platform::Rgb(255, 0, 0);
constexpr platform::Colour kBlue = platform::Rgb(0, 0, 255);
constexpr platform::Colour kGreen = platform::Rgb(0, 160, 0);

// 100 x 80 pixels showing the logical window (0, 0)..(10, 8): 10 pixels a
// unit, y up. A red rectangle (1, 1)..(4, 3) lands on device x 10..40 and,
// counted from the top, y 80 - 30 = 50 .. 80 - 10 = 70; a blue triangle over
// (6, 5), (9, 5), (6, 7) on x 60..90, y 10..30 with its right angle at the
// bottom left; a green half disc over the centre (7.5, 2), radius 1.5, its
// flat side down: device centre (75, 60), radius 15, the ink above y 60.
inline void SampleFigure(platform::DrawContext& dc) {
  dc.SetMapping({0, 0, 10, 8}, {0, 0, 100, 80});
  dc.SetPen({kRed, 0, platform::PenStyle::None});
  dc.SetBrush({kRed, false});
  dc.Rectangle({1, 1, 4, 3});
  dc.SetBrush({kBlue, false});
  dc.Polygon({{6, 5}, {9, 5}, {6, 7}});
  platform::Path half;
  half.MoveTo(9, 2);
  half.ArcTo({6, 0.5, 9, 3.5}, 0, 180);
  half.Close();
  dc.SetBrush({kGreen, false});
  dc.FillPath(half);
}

}  // namespace drawtest
