// Tests of the feedback overlay: its shapes drawn through the drawing interface in logical units, handles
// that keep their pixel size at every zoom, the device area a change repaints, and the change calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/FeedbackOverlay.h"
#include "platform/core/RecordingDrawContext.h"

namespace {

using namespace platform;

// 0.1 mm units on a 400 x 200 pixel view: 10 units per pixel, y up.
void Prepare(DrawContext& dc, double zoom) {
  dc.SetMapping({0, 0, 4000 / zoom, 2000 / zoom}, {0, 0, 400, 200});
}

FeedbackOverlay Sample() {
  Path triangle;
  triangle.MoveTo(100, 100);
  triangle.LineTo(300, 100);
  triangle.LineTo(300, 200);
  triangle.Close();
  FeedbackOverlay overlay;
  overlay.Set({FeedbackShape::RubberBand({100, 50, 400, 250}),
               FeedbackShape::Outline(triangle, Pen{Rgb(0, 0, 255), 0, PenStyle::Solid}),
               FeedbackShape::Handle({300, 200})});
  return overlay;
}

TEST(FeedbackOverlay, DrawsItsShapesThroughTheContextAndLeavesItsStateAsItWas) {
  const FeedbackOverlay overlay = Sample();
  RecordingDrawContext dc;
  Prepare(dc, 1);
  dc.SetPen(Pen{Rgb(255, 0, 0), 20, PenStyle::Dash});
  dc.SetBrush(Brush{Rgb(0, 255, 0), false});
  dc.ClearCalls();
  overlay.Draw(dc);
  // The handle: 6 pixels of 10 units each, centred on (300, 200).
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                            "SetPen(rgb(0,0,0), 0, Dot)",
                            "SetBrush(hollow)",
                            "Rectangle(100, 50, 400, 250)",
                            "SetPen(rgb(0,0,255), 0, Solid)",
                            "StrokePath(M(100, 100); L(300, 100); L(300, 200); Z)",
                            "SetPen(rgb(64,64,64), 0, Solid)",
                            "SetBrush(rgb(192,192,192))",
                            "Rectangle(270, 170, 330, 230)",
                            "SetPen(rgb(255,0,0), 20, Dash)",
                            "SetBrush(rgb(0,255,0))",
                        }));

  // At 200 % a pixel is 5 units: the handle keeps its 6 pixels, so it spans 30 units.
  RecordingDrawContext zoomed;
  Prepare(zoomed, 2);
  overlay.Draw(zoomed);
  EXPECT_EQ(zoomed.Calls()[8], "Rectangle(285, 185, 315, 215)");
}

// A dragged text shows as its lines hanging from their corner; a filled outline
// (a marker's triangle) is stroked and filled; the text's state is put back.
TEST(FeedbackOverlay, TextLinesAndFilledOutlines) {
  Path triangle;
  triangle.MoveTo(0, 0);
  triangle.LineTo(20, 0);
  triangle.LineTo(10, -20);
  triangle.Close();
  FeedbackShape filled = FeedbackShape::Outline(triangle, Pen{0, 0, PenStyle::Solid});
  filled.brush = Brush{Rgb(128, 128, 128), false};
  Font font;
  font.family = "Liberation Sans";
  font.height = 30;
  FeedbackShape text = FeedbackShape::Text({100, 500}, {"ab", "cdef"}, font, 40);
  EXPECT_DOUBLE_EQ(text.rect.bottom, 420);
  FeedbackOverlay overlay;
  overlay.Set({filled, text});
  RecordingDrawContext dc;
  Prepare(dc, 1);
  dc.ClearCalls();
  overlay.Draw(dc);
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                            "SetPen(rgb(0,0,0), 0, Solid)",
                            "SetBrush(rgb(128,128,128))",
                            "StrokeAndFillPath(M(0, 0); L(20, 0); L(10, -20); Z)",
                            "SetPen(rgb(0,0,0), 0, Solid)",
                            "SetFont(\"Liberation Sans\", 30)",
                            "SetTextColour(rgb(0,0,0))",
                            "SetBackgroundMode(Transparent)",
                            "DrawText(100, 500, \"ab\", 0x10)",
                            "DrawText(100, 460, \"cdef\", 0x10)",
                            "SetPen(rgb(0,0,0), 0, Solid)",
                            "SetBrush(rgb(0,0,0))",
                            "SetFont(\"\", 10)",
                            "SetTextColour(rgb(0,0,0))",
                            "SetBackgroundMode(Transparent)",
                        }));
  // The text's area is its rectangle, widened by the pen's margin.
  const DeviceRect r = FeedbackShape::Text({100, 500}, {"ab"}, font, 40).DeviceArea(dc.GetMapping());
  EXPECT_DOUBLE_EQ(r.y, 200 - 50 - 2);
  EXPECT_DOUBLE_EQ(r.height, 4 + 4);
}

TEST(FeedbackOverlay, DeviceBoundsCoverEveryShapeWithAMarginForThePen) {
  RecordingDrawContext dc;
  Prepare(dc, 1);
  FeedbackOverlay overlay = Sample();
  // Band: x 10..40, y 175..195 on the device; handle: 25..35 by 175..185; margin 2 pixels.
  DeviceRect r = overlay.DeviceBounds(dc.GetMapping());
  EXPECT_DOUBLE_EQ(r.x, 8);
  EXPECT_DOUBLE_EQ(r.y, 173);
  EXPECT_DOUBLE_EQ(r.width, 34);
  EXPECT_DOUBLE_EQ(r.height, 24);

  // A wide pen widens the margin by half its width: 40 units are 4 pixels.
  overlay.Set({FeedbackShape::Frame({1000, 1000, 2000, 1500}, Pen{0, 40, PenStyle::Solid})});
  r = overlay.DeviceBounds(dc.GetMapping());
  EXPECT_DOUBLE_EQ(r.x, 100 - 4);
  EXPECT_DOUBLE_EQ(r.y, 50 - 4);
  EXPECT_DOUBLE_EQ(r.width, 100 + 8);

  // An arc's box bounds it even where no point of the path lies.
  Path arc;
  arc.MoveTo(0, 1000);
  arc.ArcTo({0, 500, 1000, 1500}, 180, -180);
  overlay.Set({FeedbackShape::Outline(arc, Pen{})});
  r = overlay.DeviceBounds(dc.GetMapping());
  EXPECT_DOUBLE_EQ(r.y, 200 - 150 - 2);

  overlay.Clear();
  r = overlay.DeviceBounds(dc.GetMapping());
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
}

TEST(FeedbackOverlay, EveryChangeIsToldAndClearingNothingIsNone) {
  FeedbackOverlay overlay;
  int changes = 0;
  overlay.SetChanged([&] { ++changes; });
  overlay.Clear();
  EXPECT_EQ(changes, 0);
  overlay.Set({FeedbackShape::RubberBand({0, 0, 10, 10})});
  overlay.Add(FeedbackShape::Handle({5, 5}));
  EXPECT_EQ(overlay.Shapes().size(), 2u);
  overlay.Clear();
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(overlay.Empty());
}

}  // namespace
