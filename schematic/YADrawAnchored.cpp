// Outline, handle, point and move of an object placed by its anchor.
#include "schematic/YADrawAnchored.h"

#include "platform/core/DrawContext.h"

// Moves an object as a whole by its one anchor. Dragging and dropping both turn the target point
// into a displacement and hand it to MoveBy, which shifts anchor and bounds together. SetPoint
// writes the anchor alone and leaves the bounds where they were, so the outline, drawn from the
// bounds, does not follow it.
void YADrawAnchored::DrawOutline(platform::DrawContext& dc) {
  const platform::Pen oldPen = dc.GetPen();
  const platform::Brush oldBrush = dc.GetBrush();
  dc.SetPen(platform::Pen{0, 0, platform::PenStyle::Solid});
  dc.SetBrush(platform::Brush{0, true});
  dc.Rectangle(platform::LogicalRect{static_cast<double>(bounds.left), static_cast<double>(bounds.top),
                                     static_cast<double>(bounds.right), static_cast<double>(bounds.bottom)});
  dc.SetPen(oldPen);
  dc.SetBrush(oldBrush);
}

void YADrawAnchored::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle != 1 || !p) return;
  // With the anchor at (10, 20) and the target at (15, 18), d is (5, -2).
  DrawSize d{p->x - anchor.x, p->y - anchor.y};
  MoveBy(&d);
}

void YADrawAnchored::DropHandle(int handle, DrawPoint* p, ViewDelegate*) { SetHandlePosition(handle, p); }

void YADrawAnchored::SetPoint(int index, DrawPoint* p) {
  if (index == 1 && p) anchor = *p;
}

void YADrawAnchored::MoveBy(DrawSize* d) {
  if (!d) return;
  anchor = {anchor.x + d->cx, anchor.y + d->cy};
  bounds = {bounds.left + d->cx, bounds.top + d->cy, bounds.right + d->cx, bounds.bottom + d->cy};
}

int YADrawAnchored::FinishCreation(ViewDelegate* view) { return EditProperties(view) ? 1 : 2; }
