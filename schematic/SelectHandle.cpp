// Dragging through handles, their hit areas and the marks they show.
#include "schematic/SelectHandle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawObject.h"
#include "schematic/YADrawText.h"
#include "schematic/YASelectManager.h"

namespace {

// Turns mouse positions into changes of the selected object and lists the marks that show where it
// can be grabbed. UpdatePosition pulls the position and hit area from the object; StartDrag,
// DragTo and Drop hand the moving point back through BeginDrag, DragHandle and DropHandle.
// StartDrag must come first, as the later steps add the mouse's travel since lastMouse to
// dragPosition. The group handle has no object and passes the mouse position to the manager
// instead.
platform::LogicalRect ToLogical(const DrawRect& r) {
  return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
          static_cast<double>(r.bottom)};
}

}  // namespace

bool PointInArea(const DrawRect& r, DrawPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

SelectHandle::SelectHandle(YASelectManager& manager, DrawObject* obj, int handleCode, int handleFlags,
                           int cursorIndex)
    : host(manager.Host()),
      object(obj),
      code(handleCode),
      flags(handleFlags),
      hasCursor(cursorIndex != kNoCursor ? 1 : 0),
      cursor(cursorIndex),
      manager_(manager) {}

void SelectHandle::PlacePoint(DrawPoint p) {
  position = p;
  if (object) object->SetPoint(code, &p);
}

// Keeps the mouse and the dragged point apart, so grabbing a handle off its centre does not make
// it jump: a handle at (100, 100) grabbed at (103, 98) stands at (110, 100) once the mouse reaches
// (113, 98), if it may move both ways.
void SelectHandle::StartDrag(DrawPoint p) {
  lastMouse = p;
  dragPosition = position;
  if (object) object->BeginDrag(code, &dragPosition);
  manager_.ShowCursor(kArrow);
}

void SelectHandle::DragTo(DrawPoint p) {
  if (flags & kMovesY) dragPosition.y += p.y - lastMouse.y;
  if (flags & kMovesX) dragPosition.x += p.x - lastMouse.x;
  lastMouse = p;
  if (object) object->DragHandle(code, &dragPosition, host);
}

void SelectHandle::Drop(DrawPoint p) {
  if (flags & kMovesY) dragPosition.y += p.y - lastMouse.y;
  if (flags & kMovesX) dragPosition.x += p.x - lastMouse.x;
  // Set before DropHandle, so position does not take in what the object may change in
  // dragPosition.
  position = dragPosition;
  if (object) object->DropHandle(code, &dragPosition, host);
  if (hasCursor) manager_.ShowCursor(cursor);
}

void SelectHandle::DrawNormal(const platform::DrawContext& dc, int activeFlags, HandleMarks& marks) {
  // An active handle with kMarkWhileActive is left to DrawIfActive, so its mark is not added by
  // both; for an inactive handle the flags of the active one decide.
  if (active ? (flags & kMarkWhileActive) == 0 : (activeFlags & kHidesOthers) == 0) DrawMark(dc, marks);
}

void SelectHandle::DrawIfActive(const platform::DrawContext& dc, int, HandleMarks& marks) {
  if (active && (flags & kMarkWhileActive)) DrawMark(dc, marks);
}

bool SelectHandle::SetCursorIfHit(DrawPoint p) {
  if (!HitTest(p) || !hasCursor) return false;
  manager_.ShowCursor(cursor);
  return true;
}

RectangularHandle::RectangularHandle(YASelectManager& manager, DrawObject* obj, int handleCode,
                                     int handleFlags, int cursorIndex)
    : SelectHandle(manager, obj, handleCode, handleFlags, cursorIndex) {
  pick = (flags & kLargePick) ? manager.LargeMargins() : manager.SmallMargins();
  if (flags & kRing) {
    // HitTest measures the ring's width in logical coordinates, so the pixel margins are converted
    // here, once, and doubled.
    const DrawSize logical = manager.PixelsToLogical(pick);
    pick = {2 * logical.cx, 2 * logical.cy};
  }
}

void RectangularHandle::UpdatePosition() {
  if (!object) return;
  if (flags & kObjectArea) {
    DrawRect r;
    // The output pointer is untyped: mode 2 goes with a DrawRect, mode 1 with a DrawPoint.
    object->GetHandlePosition(code, &r, 2);
    position = {r.left, r.top};
    area = r.Normalised();
  } else {
    object->GetHandlePosition(code, &position, 1);
    area = DrawRect{position.x - pick.cx, position.y - pick.cy, position.x + pick.cx, position.y + pick.cy}
               .Normalised();
  }
  dragPosition = position;
}

int RectangularHandle::HitTest(DrawPoint p) const {
  if (!PointInArea(area, p)) return 0;
  if (flags & kRing) {
    // With an area from 0 to 100 both ways and a pick of 10, (5, 50) hits and (50, 50) does not.
    // An area only 16 wide leaves no inner rectangle (10 to 6), so all of it hits.
    const DrawRect inner{area.left + pick.cx, area.top + pick.cy, area.right - pick.cx,
                         area.bottom - pick.cy};
    if (inner.left < inner.right && inner.top < inner.bottom && PointInArea(inner, p)) return 0;
  }
  return 2;
}

void RectangularHandle::DrawMark(const platform::DrawContext& dc, HandleMarks& marks) {
  // Returning before area is reassigned keeps the object's rectangle as the hit area.
  if (flags & kObjectArea) return;
  const platform::DevicePoint d = dc.ToDevice(position.x, position.y);
  const platform::LogicalPoint a = dc.ToLogical({d.x - pick.cx, d.y - pick.cy});
  const platform::LogicalPoint b = dc.ToLogical({d.x + pick.cx, d.y + pick.cy});
  area = DrawRect{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                  static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))}
             .Normalised();
  marks.push_back(platform::FeedbackShape::Handle(
      {static_cast<double>(position.x), static_cast<double>(position.y)}, 2.0 * pick.cx));
}

LineSegmentHandle::LineSegmentHandle(YASelectManager& manager, DrawObject* obj, int handleCode,
                                     int handleFlags, int cursorIndex)
    : SelectHandle(manager, obj, handleCode, handleFlags, cursorIndex),
      pickWidth((handleFlags & kLargePick) ? manager.LargeMargins().cx : manager.SmallMargins().cx) {}

void LineSegmentHandle::UpdatePosition() {
  if (!object) return;
  DrawRect r;
  object->GetHandlePosition(code, &r, 2);
  position = {r.left, r.top};
  secondEnd = {r.right, r.bottom};
  dragPosition = position;
  // The line takes the ends as given, since normalising them could mirror its slope; only the area
  // is normalised.
  segment.SetThroughPoints(position, secondEnd);
  area = r.Normalised();
  // A level or upright segment has an area without thickness, which PointInArea can never hit.
  // With a pickWidth of 6, a level line at y = 50 gets the range 47 to 53.
  if (area.Width() < pickWidth) {
    area.left -= pickWidth / 2;
    area.right += pickWidth / 2;
  }
  if (area.Height() < pickWidth) {
    area.top -= pickWidth / 2;
    area.bottom += pickWidth / 2;
  }
}

int LineSegmentHandle::HitTest(DrawPoint p) const {
  return PointInArea(area, p) && segment.Distance(p) < pickWidth ? 2 : 0;
}

GroupSelectionHandle::GroupSelectionHandle(YASelectManager& manager, int handleFlags, int cursorIndex)
    : SelectHandle(manager, nullptr, 0, handleFlags, cursorIndex) {}

void GroupSelectionHandle::UpdatePosition() {
  area = manager_.GetSelectionRect().Normalised();
  position = {area.left, area.top};
}

int GroupSelectionHandle::HitTest(DrawPoint p) const { return PointInArea(area, p) ? 2 : 0; }

void GroupSelectionHandle::StartDrag(DrawPoint p) {
  lastMouse = p;
  // The origin goes in before any MoveSelectionTo of this drag, which is given the mouse position
  // and not a step.
  manager_.SetDragOrigin(p);
  manager_.ShowCursor(kArrow);
}

void GroupSelectionHandle::DragTo(DrawPoint p) {
  manager_.MoveSelectionTo(p);
  UpdatePosition();
}

void GroupSelectionHandle::Drop(DrawPoint p) {
  manager_.MoveSelectionTo(p);
  UpdatePosition();
  if (hasCursor) manager_.ShowCursor(cursor);
}

void GroupSelectionHandle::DrawMark(const platform::DrawContext&, HandleMarks& marks) {
  marks.push_back(platform::FeedbackShape::Frame(
      ToLogical(area), platform::Pen{platform::Rgb(255, 0, 0), 0, platform::PenStyle::Dot}));
}

TextHandle::TextHandle(YASelectManager& manager, YADrawText* t, int handleCode, int handleFlags,
                       int cursorIndex)
    : SelectHandle(manager, t, handleCode, handleFlags, cursorIndex) {
  if (!t) return;
  // Text, font and size are copied once, here; UpdatePosition refreshes only the place.
  text = t->text;
  lines = (t->flags & YADrawText::kSingleLine) ? std::vector<std::string>{t->text} : t->Lines();
  alignment = t->flags;
  font = t->DrawingFont();
  lineHeight = t->lineHeight;
  width = t->bounds.Width();
  height = t->bounds.Height();
  // A text without a line height of its own shares out its box: 60 high with 3 lines gives 20. The
  // check for lines avoids dividing by zero.
  if (lineHeight <= 0 && !lines.empty()) lineHeight = height / static_cast<int>(lines.size());
}

void TextHandle::UpdatePosition() {
  if (!object) return;
  object->GetHandlePosition(code, &position, 1);
  dragPosition = position;
  int left = position.x;
  // For a width of 80 and an anchor at x = 200 the left edge is 120 right-aligned, 160 centred and
  // 200 otherwise; the vertical flags shift the lower edge likewise.
  if (alignment & YADrawText::kRight)
    left -= width;
  else if (alignment & YADrawText::kCentre)
    left -= width / 2;
  int bottom = position.y;
  if (alignment & YADrawText::kHangsBelow)
    bottom -= height;
  else if (alignment & YADrawText::kMiddle)
    bottom -= height / 2;
  area = DrawRect{left, bottom, left + width, bottom + height}.Normalised();
}

int TextHandle::HitTest(DrawPoint p) const { return PointInArea(area, p) ? 2 : 0; }

void TextHandle::DrawMark(const platform::DrawContext& dc, HandleMarks& marks) {
  platform::FeedbackShape shown = platform::FeedbackShape::Text(
      {static_cast<double>(area.left), static_cast<double>(area.bottom)}, lines, font, lineHeight);
  shown.rect = ToLogical(area);
  marks.push_back(shown);
  marks.push_back(platform::FeedbackShape::Frame(
      ToLogical(area), platform::Pen{platform::Rgb(192, 192, 192), 0, platform::PenStyle::Solid}));
  // One device pixel at the anchor.
  const double px = dc.UnitsPerPixel(), py = dc.UnitsPerPixelY();
  // Half a pixel right and down puts the anchor on the dot's corner, not its centre: at 2 units a
  // pixel, (100, 100) gives (101, 99).
  platform::FeedbackShape dot = platform::FeedbackShape::Handle(
      {static_cast<double>(position.x) + px / 2, static_cast<double>(position.y) - py / 2}, 1);
  dot.pen = platform::Pen{platform::Rgb(255, 0, 0), 0, platform::PenStyle::None};
  dot.brush = platform::Brush{platform::Rgb(255, 0, 0), false};
  marks.push_back(dot);
}
