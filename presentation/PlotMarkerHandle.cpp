// Placing, hit-testing and marking the plot marker's handle.
#include "presentation/PlotMarkerHandle.h"

#include "platform/core/DrawContext.h"
#include "presentation/PlotMarker.h"
#include "schematic/DrawObject.h"
#include "schematic/YASelectManager.h"

// Ties the marker's drag handle to its plot object and gives it a hit area and a grey triangle.
// Construction chooses the margins from kLargePick, then has the marker place its cursor.
// UpdatePosition fetches the handle point from the object and builds the area that HitTest reads,
// so it must run again after the object moves.
PlotMarkerHandle::PlotMarkerHandle(PlotMarker& plotMarker, DrawObject* obj, YASelectManager& manager,
                                   int handleCode, int handleFlags, int cursorIndex)
    : SelectHandle(manager, obj, handleCode, handleFlags, cursorIndex), marker(plotMarker) {
  pick = (flags & kLargePick) ? manager.LargeMargins() : manager.SmallMargins();
  marker.PlaceCursor();
}

void PlotMarkerHandle::UpdatePosition() {
  if (!object) return;
  object->GetHandlePosition(code, &position, 1);
  dragPosition = position;
  area = DrawRect{position.x - pick.cx, position.y - pick.cy, position.x + pick.cx, position.y + pick.cy};
}

int PlotMarkerHandle::HitTest(DrawPoint p) const { return PointInArea(area, p) ? 2 : 0; }

// The offsets are added in device pixels and turned back to logical units, so zooming does not
// resize the triangle: with a pick.cy of 4 the tip lies 8 pixels from the handle point.
void PlotMarkerHandle::DrawMark(const platform::DrawContext& dc, HandleMarks& marks) {
  const platform::DevicePoint d = dc.ToDevice(position.x, position.y);
  const platform::LogicalPoint left = dc.ToLogical({d.x - pick.cx, d.y});
  const platform::LogicalPoint right = dc.ToLogical({d.x + pick.cx, d.y});
  const platform::LogicalPoint tip = dc.ToLogical({d.x, d.y + 2.0 * pick.cy});
  platform::Path triangle;
  triangle.MoveTo(left.x, left.y);
  triangle.LineTo(right.x, right.y);
  triangle.LineTo(tip.x, tip.y);
  triangle.Close();
  platform::FeedbackShape shape =
      platform::FeedbackShape::Outline(triangle, platform::Pen{0, 0, platform::PenStyle::Solid});
  shape.brush = platform::Brush{platform::Rgb(128, 128, 128), false};
  marks.push_back(shape);
}
