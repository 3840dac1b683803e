// The plot marker's handle: made first while the marker is on, placing the cursor, dragging it along the X
// axis only, and its triangle mark hiding the frame's handles while it is dragged.
#include <gtest/gtest.h>

#include "platform/core/RecordingDrawContext.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotDocument.h"
#include "presentation/PlotMarkerHandle.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASelectManager.h"
#include "tests/presentation/PlotWorld.h"

namespace {

struct MarkedPlot : PlotWorld {
  MarkedPlot() {
    RegisterPlotObjectMakers();
    YARealResult* total = system->Add("Total");
    FillCurve(total, new YALogarithmicRange(1e3, 1e6, 4, 0), {-80, -90, -100, -110});
    YADrawOptions options;
    options.docDelegate = &sheet;
    plot = std::make_unique<PlotDocContext>(options, "System.Total", "Noise", 0);
    plot->SetFrameRect({0, 600, 800, 0});
    platform::RecordingDrawContext dc;
    plot->Draw(dc, false);  // lays the plot out
  }
  std::unique_ptr<PlotDocContext> plot;
  YASelectManager manager{&view};
};

}  // namespace

TEST(PlotMarkerHandle, ComesFirstWhileTheMarkerIsOnAndPlacesTheCursor) {
  MarkedPlot w;
  EXPECT_EQ(w.plot->CreateHandles(&w.manager, false), 1);
  EXPECT_EQ(w.manager.HandleCount(), 9);  // the frame's alone
  w.manager.DeleteHandles();

  PlotDocument& doc = *w.plot->plotDoc;
  doc.markerEnabled = 1;
  doc.marker.placed = 0;
  w.plot->CreateHandles(&w.manager, false);
  ASSERT_EQ(w.manager.HandleCount(), 10);
  auto* h = dynamic_cast<PlotMarkerHandle*>(w.manager.GetFirstHandle());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->code, 21);
  EXPECT_EQ(h->flags, 0xE2);
  EXPECT_EQ(h->cursor, 4);
  EXPECT_EQ(doc.marker.placed, 1);
  EXPECT_EQ(doc.marker.cursorX, doc.xAxis.start);  // a new marker starts at the axis minimum
  EXPECT_EQ(h->position, (DrawPoint{doc.marker.handleX, doc.marker.handleY}));
  EXPECT_EQ(h->HitTest(h->position), 2);
  EXPECT_EQ(h->HitTest({h->position.x + 3, h->position.y}), 0);
}

TEST(PlotMarkerHandle, DragsTheMarkerAlongTheAxisOnly) {
  MarkedPlot w;
  PlotDocument& doc = *w.plot->plotDoc;
  doc.markerEnabled = 1;
  w.plot->CreateHandles(&w.manager, false);
  SelectHandle* h = w.manager.GetFirstHandle();
  const DrawPoint from = h->position;
  const double before = doc.marker.position;
  h->StartDrag(from);
  h->DragTo({from.x + 100, from.y + 37});
  EXPECT_EQ(doc.marker.cursorX, from.x + 100);
  EXPECT_EQ(doc.marker.handleY, from.y);  // the mouse's vertical movement is ignored
  EXPECT_GT(doc.marker.position, before);
  // Past the end of the axis the cursor stays on it.
  h->Drop({from.x + 100000, from.y});
  EXPECT_EQ(doc.marker.cursorX, doc.xAxis.stop);
  EXPECT_NEAR(doc.marker.position, 1e6, 1e-3);
  w.manager.UpdateHandles();
  EXPECT_EQ(h->position.x, doc.xAxis.stop);
}

TEST(PlotMarkerHandle, WhileDraggedOnlyItsTriangleIsShown) {
  MarkedPlot w;
  w.plot->plotDoc->markerEnabled = 1;
  w.plot->CreateHandles(&w.manager, false);
  SelectHandle* h = w.manager.GetFirstHandle();
  platform::RecordingDrawContext dc;
  dc.SetMapping({0, 0, 1000, 1000}, {0, 0, 500, 500});  // two units a pixel

  HandleMarks marks;
  w.manager.DrawHandles(dc, marks);
  EXPECT_EQ(marks.size(), 9u);  // the triangle and the eight sizing squares
  marks.clear();
  w.manager.SetActiveHandle(h);
  w.manager.DrawHandles(dc, marks);
  EXPECT_TRUE(marks.empty());
  w.manager.DrawActiveMarks(dc, marks);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].kind, platform::FeedbackShape::Kind::Outline);
  EXPECT_EQ(marks[0].brush.colour, platform::Rgb(128, 128, 128));
  EXPECT_FALSE(marks[0].brush.hollow);
  const std::string p = platform::DescribePath(marks[0].path);
  const int x = h->position.x, y = h->position.y;
  EXPECT_EQ(p, "M(" + std::to_string(x - 6) + ", " + std::to_string(y) + "); L(" + std::to_string(x + 6) +
                   ", " + std::to_string(y) + "); L(" + std::to_string(x) + ", " + std::to_string(y - 12) +
                   "); Z");
}
