// What the hosts share: repainting logical areas through the view's mapping.
#include "schematic/DrawDelegates.h"

#include "schematic/DrawObject.h"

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
