// What the hosts share: repainting logical areas through the view's mapping.
#include "schematic/DrawDelegates.h"

#include <cmath>

#include "platform/core/DrawContext.h"
#include "schematic/DrawObject.h"

// Turns logical rectangles into device pixels before the window is asked to repaint them. The
// invalidating methods work on a copy, pass it through LogicalToDevice, which borrows a prepared
// client context and calls DeviceBox, and then invalidate the result with erasing.
void DocDelegate::InvalidateLogicalRect(const DrawRect& r) {
  ViewDelegate* view = GetViewDelegate();
  if (!view) return;
  DrawRect device = r;
  view->LogicalToDevice(device);
  view->InvalidateRect(&device, true);
}

void ViewDelegate::InvalidateObject(DrawObject& object) {
  DrawRect r;
  object.GetBounds(&r);
  LogicalToDevice(r);
  InvalidateRect(&r, true);
}

void ViewDelegate::DrawObjectNow(DrawObject& object) {
  WithClientContext([&object](platform::DrawContext& dc) { object.Draw(dc, false); });
}

DrawRect ViewDelegate::DeviceBox(const platform::DrawContext& dc, const DrawRect& logical) {
  const platform::DevicePoint a = dc.ToDevice(logical.left, logical.top);
  const platform::DevicePoint b = dc.ToDevice(logical.right, logical.bottom);
  return DrawRect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                  static_cast<int>(std::ceil(b.x)), static_cast<int>(std::ceil(b.y))}
      .Normalised();
}

void ViewDelegate::LogicalToDevice(DrawRect& r) {
  const DrawRect logical = r;
  // The callback runs before this call returns, so capturing locals by reference works. If the
  // window has no context, r keeps its logical values.
  WithClientContext([&r, &logical](platform::DrawContext& dc) { r = DeviceBox(dc, logical); });
}
