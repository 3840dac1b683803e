// Selection handles: their marks and hit areas in device pixels at a zoom, the segment and ring areas, drags
// along the allowed directions, the text handle's moving image, the group drag and the manager's handle list.
#include <gtest/gtest.h>

#include <memory>

#include "DrawTestSupport.h"
#include "schematic/DrawDot.h"
#include "schematic/DrawLine.h"
#include "schematic/SelectHandle.h"
#include "schematic/YADrawRectangle.h"
#include "schematic/YADrawText.h"
#include "schematic/YASelectManager.h"

using namespace drawtest;

namespace {

class Handles : public ::testing::Test {
 protected:
  // The view is declared before the manager that takes its address, so it is built first and
  // destroyed last; swapping the two would hand over a pointer to an object not yet constructed.
  MappedView view{2};  // two logical units a pixel
  YASelectManager manager{&view};
};

}  // namespace

TEST_F(Handles, ASquareMarkIsSixPixelsWideAndIsHitAnywhereOnIt) {
  DrawLine line({100, 200}, {300, 200}, 1, 0, 0);
  auto* h = new RectangularHandle(manager, &line, 2, 3, SelectHandle::kCross);
  // The handle comes from new and is given to the manager, and the test never deletes it. Handles
  // built on the stack, such as `large` below, are never added.
  manager.AddHandle(h);
  EXPECT_EQ(h->position, (DrawPoint{300, 200}));
  // Until it is drawn the square is three logical units each way.
  EXPECT_EQ(h->HitTest({303, 200}), 0);
  // With the handle at (300, 200) the undrawn area runs from 297 up to but not including 303, so
  // 302 is a hit and 303 a miss.
  EXPECT_EQ(h->HitTest({302, 202}), 2);

  platform::RecordingDrawContext dc = view.Context();
  HandleMarks marks;
  // DrawMark does more than append a mark: it works out the handle's area from the zoom of the
  // context, which is why the same handle answers hit tests differently after this call.
  h->DrawMark(dc, marks);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].kind, platform::FeedbackShape::Kind::Handle);
  EXPECT_EQ(marks[0].size, 6);
  // Three pixels each way: six logical units at this zoom, the far edges outside.
  EXPECT_EQ(h->area, (DrawRect{294, 194, 306, 206}));
  for (DrawPoint in : {DrawPoint{294, 194}, DrawPoint{305, 205}, DrawPoint{300, 200}})
    EXPECT_EQ(h->HitTest(in), 2);
  // 306 is the excluded far edge on each axis, and 293 is one unit short of the near edge at 294.
  for (DrawPoint out : {DrawPoint{306, 200}, DrawPoint{300, 206}, DrawPoint{293, 200}})
    EXPECT_EQ(h->HitTest(out), 0);

  // A large-pick handle takes the large margins.
  RectangularHandle large(manager, &line, 1, 3 | SelectHandle::kLargePick, SelectHandle::kCross);
  // The large-pick bit shares one integer with the direction bits, 3 here, so the pick size must
  // be read from its own bit.
  EXPECT_EQ(large.pick, (DrawSize{5, 5}));
}

TEST_F(Handles, TheWholeFrameIsHitOnlyInARingSixPixelsInsideIt) {
  YADrawRectangle r;
  // The order is left, top, right, bottom with y growing upwards, so top 100 is greater than
  // bottom 0.
  r.SetFrameRect({0, 100, 200, 0});
  // False asks for the full set of handles on an existing frame; the last test passes true and
  // gets two corners.
  r.CreateHandles(&manager, false);
  ASSERT_EQ(manager.HandleCount(), 9);
  SelectHandle* whole = manager.GetFirstHandle();
  while (whole && whole->code != 9) whole = manager.NextHandle(whole);
  // The walk ends either at the handle with code 9 or at null, so this must stay ahead of the
  // first dereference.
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->flags, 0x1B);
  // Six pixels are twelve units here.
  for (DrawPoint in : {DrawPoint{0, 50}, DrawPoint{11, 50}, DrawPoint{100, 1}, DrawPoint{195, 50}})
    EXPECT_EQ(whole->HitTest(in), 2) << in.x << ", " << in.y;
  // The ring is measured inwards from each edge: on the left it covers 0 to 11, so 12 is already
  // inside the hole. On the right it starts near 200 - 12 = 188, which makes 195 a hit, while the
  // edge 200 itself is excluded.
  for (DrawPoint out : {DrawPoint{12, 50}, DrawPoint{100, 50}, DrawPoint{-1, 50}, DrawPoint{200, 50}})
    EXPECT_EQ(whole->HitTest(out), 0) << out.x << ", " << out.y;
  // It draws no mark; the eight others draw theirs.
  platform::RecordingDrawContext dc = view.Context();
  HandleMarks marks;
  manager.DrawAllMarks(dc, marks);
  EXPECT_EQ(marks.size(), 8u);
}

TEST_F(Handles, TheSegmentHandleIsHitNearTheLineBetweenItsEnds) {
  DrawLine line({0, 0}, {100, 0}, 1, 0, 0);
  line.CreateHandles(&manager, false);
  ASSERT_EQ(manager.HandleCount(), 3);
  // The segment is third in the list, after the two end handles. The cast gives null for any other
  // handle type, so a change in creation order fails at the assertion below.
  auto* segment =
      dynamic_cast<LineSegmentHandle*>(manager.NextHandle(manager.NextHandle(manager.GetFirstHandle())));
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->pickWidth, 3);
  // A flat line would have an area of no height, so it is widened by one unit each way. The upper
  // limit is exclusive, hence the hit at y -1 and the miss at y 1.
  EXPECT_EQ(segment->area, (DrawRect{0, -1, 100, 1}));
  EXPECT_EQ(segment->HitTest({50, 0}), 2);
  EXPECT_EQ(segment->HitTest({50, -1}), 2);
  EXPECT_EQ(segment->HitTest({50, 1}), 0);
  EXPECT_EQ(segment->HitTest({101, 0}), 0);

  // Dragging it moves both ends.
  segment->StartDrag({50, 0});
  // No DragTo comes between, so Drop has to apply the whole movement itself: (60, 20) - (50, 0) =
  // (10, 20), added to both ends.
  segment->Drop({60, 20});
  EXPECT_EQ(line.start, (DrawPoint{10, 20}));
  EXPECT_EQ(line.end, (DrawPoint{110, 20}));
  // A new line has its two end handles only.
  YASelectManager fresh(&view);
  // A second manager is needed for the count, since the first one still holds three handles.
  DrawLine drawn;
  // The result is not the number of handles: it is 1 here although two were made.
  EXPECT_EQ(drawn.CreateHandles(&fresh, true), 1);
  EXPECT_EQ(fresh.HandleCount(), 2);
}

TEST_F(Handles, ADragFollowsTheMouseOnlyAlongTheAllowedDirections) {
  struct Case {
    int flags;
    DrawPoint end;
  };
  // Bit 0 lets y follow the mouse and bit 1 lets x follow it. From (300, 200) to (330, 220), flag
  // 0x01 gives (300, 220), 0x02 gives (330, 200) and 0x03 gives both changes.
  for (const Case c : {Case{0x01, {300, 220}}, Case{0x02, {330, 200}}, Case{0x03, {330, 220}}}) {
    DrawLine line({100, 200}, {300, 200}, 1, 0, 0);
    RectangularHandle h(manager, &line, 2, c.flags, SelectHandle::kCross);
    // This handle is not added to the manager, so the test brings its position up to date itself
    // before the drag starts.
    h.UpdatePosition();
    h.StartDrag({300, 200});
    h.DragTo({310, 205});
    // The second move must add only the difference from the first. Counting from the start point
    // again would put the free end at (340, 225) instead of (330, 220).
    h.DragTo({330, 220});
    // Checked before Drop, because DragTo already changes the line itself and not just a preview.
    EXPECT_EQ(line.end, c.end) << c.flags;
    h.Drop({330, 220});
    EXPECT_EQ(h.position, c.end) << c.flags;
    // A line left horizontal gets bounds widened by 5 each way, 195 to 205; a slanted one keeps
    // its exact extent, 200 to 220.
    const DrawRect expected =
        c.end.y == 200 ? DrawRect{100, 195, c.end.x, 205} : DrawRect{100, 200, c.end.x, 220};
    EXPECT_EQ(line.bounds, expected) << c.flags;
  }
}

TEST_F(Handles, TheTextHandleShowsTheTextWhereItIsDragged) {
  FontRoles roles;
  YADrawText t;
  t.anchor = {100, 200};
  t.SetFontRole(1);  // 20 high, 10 a character
  t.SetText("ab\ncdef");
  t.SetAlignment(YADrawText::kRight | YADrawText::kHangsBelow);
  platform::RecordingDrawContext measure;
  // The bounds must be measured before the handle is made, because the handle's area is the text's
  // rectangle.
  t.UpdateBounds(measure);
  // No outline of the text is drawn while it is dragged (edit flag bit 0 clear).
  EXPECT_EQ(t.CreateHandles(&manager, false), 2);
  ASSERT_EQ(manager.HandleCount(), 1);
  auto* h = dynamic_cast<TextHandle*>(manager.GetFirstHandle());
  ASSERT_NE(h, nullptr);
  // The longer line has 4 characters, 40 wide, and two lines are 40 high. Right aligned and
  // hanging below (100, 200), that spans x 60 to 100 and y 160 to 200.
  EXPECT_EQ(h->area, (DrawRect{60, 160, 100, 200}));
  EXPECT_EQ(h->HitTest({61, 199}), 2);
  EXPECT_EQ(h->HitTest({101, 199}), 0);

  h->StartDrag({80, 180});
  h->DragTo({90, 150});
  manager.UpdateHandles();
  // The mouse moved by (10, -30), and the anchor moves by the same amount.
  EXPECT_EQ(t.anchor, (DrawPoint{110, 170}));
  platform::RecordingDrawContext dc = view.Context();
  HandleMarks marks;
  h->DrawMark(dc, marks);
  // The marks are checked by index, so their order counts: the text, its grey frame, then a mark
  // filled in red.
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].kind, platform::FeedbackShape::Kind::Text);
  EXPECT_EQ(marks[0].lines, (std::vector<std::string>{"ab", "cdef"}));
  // The text is placed by the left and top of the moved rectangle, 60 + 10 and 200 - 30, not by
  // its right-hand anchor.
  EXPECT_EQ(marks[0].at.x, 70);
  EXPECT_EQ(marks[0].at.y, 170);
  EXPECT_EQ(marks[0].lineHeight, 20);
  EXPECT_EQ(marks[0].font.family, "Role1");
  EXPECT_EQ(marks[1].kind, platform::FeedbackShape::Kind::Frame);
  EXPECT_EQ(marks[1].pen.colour, platform::Rgb(192, 192, 192));
  EXPECT_EQ(marks[2].brush.colour, platform::Rgb(255, 0, 0));

  platform::FeedbackOverlay overlay;
  overlay.Set(marks);
  // Clears what the context has recorded so far, so that the search below sees only the overlay's
  // own calls.
  dc.ClearCalls();
  overlay.Draw(dc);
  // The second line lies one line height below the first, 170 - 20 = 150.
  EXPECT_NE(std::find(dc.Calls().begin(), dc.Calls().end(), "DrawText(70, 150, \"cdef\", 0x10)"),
            dc.Calls().end());
}

TEST_F(Handles, TheGroupHandleMovesEveryCopyAndTheSelectionRectangle) {
  DrawDot a({0, 0}, 3, 0), b({100, 50}, 3, 0);
  // Both dots live on the stack, so the manager can only borrow these pointers.
  manager.SetGroupCopies({&a, &b});
  // This is the box around both dots with their radius of 3: from 0 - 3 to 100 + 3 across and from
  // 0 - 3 to 50 + 3 up.
  manager.SetSelectionRect({-3, -3, 103, 53});
  auto* group = new GroupSelectionHandle(manager, 3, SelectHandle::kMove);
  manager.AddHandleFirst(group);
  EXPECT_EQ(group->HitTest({50, 20}), 2);
  EXPECT_EQ(group->HitTest({104, 20}), 0);
  group->StartDrag({50, 20});
  group->DragTo({55, 18});
  // The total is (60, 15) - (50, 20) = (10, -5); the stop at (55, 18) on the way must not be added
  // to it.
  group->Drop({60, 15});
  EXPECT_EQ(a.centre, (DrawPoint{10, -5}));
  EXPECT_EQ(b.centre, (DrawPoint{110, 45}));
  EXPECT_EQ(manager.GetSelectionRect(), (DrawRect{7, -8, 113, 48}));
  EXPECT_EQ(group->area, manager.GetSelectionRect());
  platform::RecordingDrawContext dc = view.Context();
  HandleMarks marks;
  group->DrawMark(dc, marks);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].pen.colour, platform::Rgb(255, 0, 0));
  EXPECT_EQ(marks[0].pen.style, platform::PenStyle::Dot);
}

TEST_F(Handles, TheManagerFindsActivatesAndShowsCursorsInCreationOrder) {
  std::vector<int> cursors;
  manager.SetCursorSink([&cursors](int c) { cursors.push_back(c); });
  YADrawRectangle r;
  r.SetFrameRect({0, 100, 200, 0});
  r.CreateHandles(&manager, true);  // a new frame: its two corners
  ASSERT_EQ(manager.HandleCount(), 2);
  SelectHandle* first = manager.GetFirstHandle();
  EXPECT_EQ(first->code, 6);
  EXPECT_EQ(manager.HandleHitTest({1, 99}), first);
  EXPECT_EQ(manager.HandleHitTest({100, 50}), nullptr);
  EXPECT_TRUE(manager.SetCursorForPoint({199, 1}));
  EXPECT_FALSE(manager.SetCursorForPoint({100, 50}));
  // Two points were tried but one cursor was sent: a miss returns false and leaves the sink alone.
  EXPECT_EQ(cursors, (std::vector<int>{SelectHandle::kSizeNWSE}));

  manager.SetActiveHandle(first);
  EXPECT_TRUE(first->active);
  manager.SetActiveHandle(manager.NextHandle(first));
  // At most one handle is active, so activating the second clears the flag on the first.
  EXPECT_FALSE(first->active);
  first->StartDrag({0, 100});  // the arrow while dragging
  first->Drop({-10, 110});
  // Drop puts the handle's own cursor back, so the last two entries are the arrow from StartDrag
  // and then the sizing cursor.
  EXPECT_EQ(cursors.back(), SelectHandle::kSizeNWSE);
  EXPECT_EQ(cursors[cursors.size() - 2], SelectHandle::kArrow);
  // Only the dragged top-left corner moves, by (-10, 10); the opposite corner stays at (200, 0).
  EXPECT_EQ(r.frame, (DrawRect{-10, 110, 200, 0}));
  // Attaching discards the handles and the active one even when the view is the same as before.
  manager.Attach(&view);
  EXPECT_EQ(manager.HandleCount(), 0);
  EXPECT_EQ(manager.GetActiveHandle(), nullptr);
}
