// The poly-line drawn click by click, its vertex handles and bounds, and its stored forms against bytes
// written by hand, damaged counts refused; the dot's bounds, handle and stored forms.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "DrawTestSupport.h"
#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawPolyLine.h"
#include "schematic/SelectHandle.h"
#include "schematic/YADrawOptions.h"
#include "schematic/YASelectManager.h"

using namespace drawtest;

namespace {

// The host's part of drawing a new chain: every click places the moving
// vertex and asks for the next one.
DrawPolyLine DrawnWithClicks(const std::vector<DrawPoint>& clicks, YASelectManager& manager) {
  YADrawOptions options;
  DrawPolyLine line(options);
  SelectHandle* moving = nullptr;
  for (DrawPoint p : clicks) {
    // The first click has no moving vertex yet and sets vertex 0 directly; later clicks place the
    // vertex that AddPoint handed out after the click before.
    if (!moving) {
      DrawPoint first = p;
      line.SetPoint(0, &first);
    } else {
      moving->PlacePoint(p);
    }
    moving = line.AddPoint(manager);
    EXPECT_EQ(moving->placesPoint, 1);
  }
  return line;
}

}  // namespace

TEST(DrawPolyLine, IsKeptAfterTwoClicksAndDiscardedAfterOne) {
  MappedView view;
  YASelectManager manager(&view);
  DrawPolyLine one = DrawnWithClicks({{10, 10}}, manager);
  EXPECT_EQ(one.pointCount, 2);  // the placed vertex and the one following the mouse
  // Finishing drops the vertex that still follows the mouse. One placed vertex is left, too few
  // for a chain, and the result 2 tells the host to discard it; 5 below means keep.
  EXPECT_EQ(one.FinishCreation(nullptr), 2);

  DrawPolyLine two = DrawnWithClicks({{10, 10}, {50, 30}}, manager);
  EXPECT_EQ(two.FinishCreation(nullptr), 5);
  EXPECT_EQ(two.pointCount, 2);
  EXPECT_EQ(two.vertices[1], (DrawPoint{50, 30}));
  EXPECT_EQ(two.bounds, (DrawRect{10, 10, 50, 30}));

  // Past its first ten vertices the chain grows and keeps them all.
  std::vector<DrawPoint> many;
  // The y values alternate between 0 and 1 so that each vertex differs from its neighbours and a
  // lost or swapped one shows up. While drawing, the chain holds 15 vertices: 14 placed and one
  // moving.
  for (int i = 0; i < 14; ++i) many.push_back({i * 10, i % 2});
  DrawPolyLine longer = DrawnWithClicks(many, manager);
  EXPECT_EQ(longer.FinishCreation(nullptr), 5);
  ASSERT_EQ(longer.pointCount, 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(longer.vertices[i], many[i]);
}

TEST(DrawPolyLine, VertexHandlesBoundsAndMoves) {
  DrawPolyLine line;
  // The array may be longer than the chain, so pointCount has to be set along with it, and the
  // bounds recalculated by hand after a direct change.
  line.vertices = {{0, 0}, {100, 0}, {100, 50}};
  line.pointCount = 3;
  line.RecalcBounds();
  EXPECT_EQ(line.bounds, (DrawRect{0, 0, 100, 50}));
  MappedView view;
  YASelectManager manager(&view);
  // The result 5 is not the number of handles, which is one per vertex, in the order of the chain.
  EXPECT_EQ(line.CreateHandles(&manager, false), 5);
  EXPECT_EQ(manager.HandleCount(), 3);
  EXPECT_EQ(manager.NextHandle(manager.GetFirstHandle())->position, (DrawPoint{100, 0}));

  DrawPoint to{-10, 5};
  line.DropHandle(-1, &to, nullptr);  // the whole chain, vertex 0 to the point
  // Vertex 0 goes from (0, 0) to (-10, 5), so every vertex moves by that amount and (100, 50) ends
  // at (90, 55).
  EXPECT_EQ(line.vertices[2], (DrawPoint{90, 55}));
  // The edges count as inside: a rectangle equal to the bounds holds the chain, and one unit less
  // on the right does not.
  EXPECT_TRUE(line.IsInsideRect({-10, 5, 90, 55}));
  EXPECT_FALSE(line.IsInsideRect({-10, 5, 89, 55}));

  DrawPolyLine flat;
  flat.vertices = {{0, 7}, {30, 7}};
  flat.pointCount = 2;
  flat.RecalcBounds();
  // A level chain has no height, so its bounds get one unit above and below.
  EXPECT_EQ(flat.bounds, (DrawRect{0, 6, 30, 8}));
  EXPECT_EQ(flat.Describe(false), "DrawPolyLine with 2 points: (0, 7) (30, 7) \n");
}

TEST(DrawPolyLine, ArchiveRecordBytesAndDamagedCounts) {
  DrawPolyLine line;
  line.vertices = {{1, 2}, {-3, 4}, {0, 0}, {0, 0}};  // spare capacity is not stored
  line.pointCount = 2;
  line.penWidth = 2;
  line.penStyle = 1;
  line.colour = 0xFF;
  platform::Archive out = platform::Archive::ForStoring();
  line.Serialize(out);
  std::vector<std::uint8_t> golden = Le16(2);
  // The count comes first, then that many points, then width, style and colour.
  for (std::int64_t v : {2, 1, 2, -3, 4, 2, 1, 0xFF}) Put(golden, Le32(v));
  EXPECT_EQ(out.Bytes(), golden);

  platform::Archive in = platform::Archive::FromBytes(golden);
  std::unique_ptr<DrawObject> o(ReadDrawObject(in, nullptr));
  EXPECT_TRUE(in.AtEnd());
  auto& back = static_cast<DrawPolyLine&>(*o);
  EXPECT_EQ(back.vertices.size(), 2u);
  EXPECT_EQ(back.vertices[1], (DrawPoint{-3, 4}));
  EXPECT_EQ(back.bounds, (DrawRect{-3, 2, 1, 4}));

  // No vertices, more than the record holds, or a cut record: refused, the chain unchanged.
  for (std::int64_t count : {0, -1, 3, 0x7FFFFFFF}) {
    std::vector<std::uint8_t> bad = Le32(count);
    for (std::int64_t v : {1, 2, -3, 4, 2, 1, 0xFF}) Put(bad, Le32(v));
    platform::Archive damaged = platform::Archive::FromBytes(bad);
    EXPECT_THROW(back.Serialize(damaged), platform::ArchiveError) << count;
    // The same object is used for each count, so a failed read that changed it would also show in
    // the next round.
    EXPECT_EQ(back.pointCount, 2) << count;
  }
}

TEST(DrawPolyLine, TextForm) {
  DrawPolyLine line;
  line.vertices = {{1, 2}, {-3, 4}};
  line.pointCount = 2;
  line.colour = 255;
  std::ostringstream os;
  line.WriteText(os);
  // In order: type code 2, count 2, the points, then width, style and colour.
  EXPECT_EQ(os.str(), "{2 2 {x:1,y:2}{x:-3,y:4}1 0 255}");
  std::istringstream is(os.str());
  std::unique_ptr<DrawObject> o(DrawObject::CreateByType(DrawObject::ReadTypeCode(is, true), nullptr));
  ASSERT_NE(o, nullptr);
  o->ReadText(is);
  auto& back = static_cast<DrawPolyLine&>(*o);
  EXPECT_EQ(back.pointCount, 2);
  EXPECT_EQ(back.vertices[1], (DrawPoint{-3, 4}));
  // The first text has no closing brace, the second has a count of zero, and the third announces
  // three points but gives one. The error may name the chain or the point, depending on which
  // reader stops.
  for (const char* bad : {"2 {x:1,y:2}{x:-3,y:4}1 0 255 ", "0 1 0 255}", "3 {x:1,y:2}1 0 0}"}) {
    std::istringstream in(bad);
    try {
      back.ReadText(in);
      ADD_FAILURE() << bad;
    } catch (const PWS_error& e) {
      EXPECT_TRUE(e.what == "Polyline" || e.what == "point") << e.what;
    }
  }
}

TEST(DrawDot, BoundsDrawingAndItsOneHandle) {
  DrawDot dot({10, 20}, 3, 0x0000FF);
  EXPECT_EQ(dot.bounds, (DrawRect{7, 17, 13, 23}));
  DrawDot tiny({10, 20}, 0, 0);
  // Radius 0 still gets bounds of one unit to each side, so the dot keeps an area.
  EXPECT_EQ(tiny.bounds, (DrawRect{9, 19, 11, 21}));
  platform::RecordingDrawContext dc;
  dot.Draw(dc, false);
  // The brush is set back to black after the ellipse, as after a line's arrowheads.
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"SetPen(rgb(255,0,0), 1, Solid)", "SetBrush(rgb(255,0,0))",
                                                  "Ellipse(7, 17, 13, 23)", "SetBrush(rgb(0,0,0))"}));

  // The whole dot is the handle; a drag moves it by exactly the mouse's movement.
  MappedView view;
  YASelectManager manager(&view);
  EXPECT_EQ(dot.CreateHandles(&manager, false), 1);
  SelectHandle* h = manager.GetFirstHandle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->flags, 0x13);
  EXPECT_EQ(h->HitTest({8, 18}), 2);
  // The point (14, 20) is one unit beyond the right edge at 13.
  EXPECT_EQ(h->HitTest({14, 20}), 0);
  // The drag starts exactly on the centre, so the centre must match the mouse at each step. DragTo
  // already moves the dot by 10, and Drop must add only the remaining (5, -5), not the whole way
  // again.
  h->StartDrag({10, 20});
  h->DragTo({20, 20});
  EXPECT_EQ(dot.centre, (DrawPoint{20, 20}));
  h->Drop({25, 15});
  EXPECT_EQ(dot.centre, (DrawPoint{25, 15}));
  EXPECT_EQ(dot.Describe(false), "DrawDot at (25, 15) rad 3\n");
  HandleMarks marks;
  h->DrawMark(view.Context(), marks);
  // Drawing the handle leaves no mark behind, since the dot itself serves as one.
  EXPECT_TRUE(marks.empty());
}

TEST(DrawDot, StoredForms) {
  DrawDot dot({-1, 2}, 3, 255);
  platform::Archive out = platform::Archive::ForStoring();
  dot.Serialize(out);
  std::vector<std::uint8_t> golden = Le16(10);
  // Centre, radius and colour follow the code; the bounds are not stored and are rebuilt on
  // reading.
  for (std::int64_t v : {-1, 2, 3, 255}) Put(golden, Le32(v));
  EXPECT_EQ(out.Bytes(), golden);
  platform::Archive in = platform::Archive::FromBytes(golden);
  std::unique_ptr<DrawObject> o(ReadDrawObject(in, nullptr));
  EXPECT_EQ(static_cast<DrawDot&>(*o).bounds, dot.bounds);

  std::ostringstream os;
  dot.WriteText(os);
  EXPECT_EQ(os.str(), "{10 {x:-1,y:2}3 255 }");
  std::istringstream is(os.str());
  DrawObject::ReadTypeCode(is, true);
  DrawDot back;
  back.ReadText(is);
  EXPECT_EQ(back.centre, dot.centre);
  EXPECT_EQ(back.radius, 3);
  // The text starts after the type code and ends without its brace, so it must be refused.
  std::istringstream open("{x:1,y:2}3 255 ");
  EXPECT_THROW(back.ReadText(open), PWS_error);
}
