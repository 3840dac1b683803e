// Lines clipped at the plot frame, drawn as one polyline per run inside it: crossing points computed by hand
// from the segment equations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RecordingDrawContext.h"
#include "presentation/ClippedDC.h"

namespace {

struct Step {
  bool move;
  int x, y;
};

struct ClipCase {
  const char* what;
  std::vector<Step> steps;
  std::vector<std::string> calls;
};

}  // namespace

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// Clip rectangle x 0..100, y 0..50.
TEST_P(Clipping, DrawsOnlyInsideTheFrame) {
  platform::RecordingDrawContext dc;
  ClippedDC clip(dc);
  clip.SetClipRect(100, 50, 0, 0);
  for (const Step& s : GetParam().steps) {
    if (s.move)
      clip.MoveTo(s.x, s.y);
    else
      clip.LineTo(s.x, s.y);
  }
  clip.Flush();
  EXPECT_EQ(dc.Calls(), GetParam().calls) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Clipping, ::testing::Values(
  ClipCase{"inside", {{true, 10, 10}, {false, 90, 40}}, {"Polyline(10, 10, 90, 40)"}},
  // (50, 25) to (150, 25) leaves at x = 100; back from (150, 75) to (50, 25) enters at
  // x = 100, y = 75 - 50 x 50 / 100 = 50.
  ClipCase{"out and back", {{true, 50, 25}, {false, 150, 25}, {false, 150, 75}, {false, 50, 25}},
           {"Polyline(50, 25, 100, 25)", "Polyline(100, 50, 50, 25)"}},
  // (-50, 0) to (150, 50): y = (x + 50) / 4, enters at x = 0 (y 12.5 -> 13), leaves at x = 100 (y 37.5 -> 38).
  ClipCase{"through", {{true, -50, 0}, {false, 150, 50}}, {"Polyline(0, 13, 100, 38)"}},
  ClipCase{"outside, vertical and horizontal", {{true, -10, -10}, {false, -10, 80}, {false, 120, 80}}, {}},
  // The first point outside: drawing starts where the polyline enters, at y = 0: x = 20.
  ClipCase{"polyline entering", {{true, 20, -20}, {false, 20, 20}, {false, 40, 20}},
           {"Polyline(20, 0, 20, 20, 40, 20)"}},
  // Both ends beyond one side: the lines through them reach the frame, at (0, 30), (100, 40) and
  // (45, 50), but the segments do not.
  ClipCase{"outside on one side", {{true, -20, 10}, {false, -10, 20}, {true, 120, 20}, {false, 110, 30},
                                   {true, 50, 60}, {false, 55, 70}}, {}},
  // A corner point counts as inside.
  ClipCase{"on the frame", {{true, 0, 0}, {false, 100, 50}}, {"Polyline(0, 0, 100, 50)"}}
));
// clang-format on

TEST(ClippedDC, RectangleIsCutToTheFrame) {
  platform::RecordingDrawContext dc;
  ClippedDC clip(dc);
  clip.SetClipRect(0, 0, 100, 50);
  clip.Rectangle(-20, 10, 40, 80);
  clip.Rectangle(200, 10, 300, 20);  // no overlap: nothing
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"Rectangle(0, 10, 40, 50)"}));
}

TEST(ClippedDC, FarPointsKeepExactCrossings) {
  platform::RecordingDrawContext dc;
  ClippedDC clip(dc);
  clip.SetClipRect(0, 0, 1000, 1000);
  // Pixels clamped by the axes reach 1e9; the crossing products need 64 bits.
  clip.MoveTo(500, 500);
  clip.LineTo(1000000000, 500 + 1000000000 / 2);
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"Polyline(500, 500, 1000, 750)"}));
}
