// The two faces a drawing object sees of its hosts: the container that owns it and the window that shows it.
#pragma once

#include <functional>
#include <string>

#include "schematic/DrawGeometry.h"

class CYAWorkbookDoc;
class DrawObject;
class ViewDelegate;
class YAContextMenuHandler;

namespace platform {
class DrawContext;
class MenuHost;
}  // namespace platform

// The container (a worksheet, a stand-alone drawing) that owns objects.
class DocDelegate {
 public:
  virtual ~DocDelegate() = default;
  // Takes ownership.
  virtual void AddObject(DrawObject* object) = 0;
  virtual void DeleteObject(DrawObject* object) = 0;
  // Removes without deleting.
  virtual void DetachObject(DrawObject* object) = 0;
  virtual void SetModified() = 0;
  // Null for a stand-alone drawing.
  virtual CYAWorkbookDoc* GetWorkbook() = 0;
  // Null while no view shows the container.
  virtual ViewDelegate* GetViewDelegate() = 0;
  // Repaints a logical rectangle in the view, erasing, when there is a view.
  virtual void InvalidateLogicalRect(const DrawRect& r);
};

// The window that shows a container's objects.
class ViewDelegate {
 public:
  virtual ~ViewDelegate() = default;
  virtual void RefreshLayout() {}
  // Draws the object at once in a client context of the window.
  virtual void DrawObjectNow(DrawObject& object);
  // Repaints the object's bounds, erasing.
  virtual void InvalidateObject(DrawObject& object);
  // Converts in place to device pixels through a prepared context, normalised.
  virtual void LogicalToDevice(DrawRect& r);
  // The whole device pixels that hold a logical rectangle under the context's mapping, normalised.
  static DrawRect DeviceBox(const platform::DrawContext& dc, const DrawRect& logical);
  virtual int CanEditObjects() = 0;
  // Sets the host's mapping (origin, extents, zoom) on a context of its window.
  virtual void PrepareDC(platform::DrawContext& dc) = 0;
  // Runs `draw` on a client context of the window that PrepareDC has prepared;
  // false (and nothing run) when the window has none to give.
  virtual bool WithClientContext(const std::function<void(platform::DrawContext&)>& draw) = 0;
  virtual void InvalidateRect(const DrawRect* deviceRect, bool erase) = 0;
  virtual void InvalidateAll() = 0;
  virtual DocDelegate* GetDocDelegate() = 0;
  virtual CYAWorkbookDoc* GetWorkbook() { return nullptr; }
  virtual bool SupportsSelection() { return false; }
  // Ends the current selection, applying its edits.
  virtual void CancelSelection() {}
  // Makes this the only selected object, its handles rebuilt.
  virtual void SelectObject(DrawObject*) {}
  virtual bool SupportsFieldEditing() { return false; }
  // Remembers the handler that owns the current context menu, releasing the previous one.
  virtual void SetContextMenuHandler(YAContextMenuHandler*) {}
  virtual int IsFormHost() { return 0; }
  // Shows context menus over the window; null when it cannot.
  virtual platform::MenuHost* GetMenuHost() { return nullptr; }
  virtual void ShowInfoTip(const DrawRect& /*logical*/, const std::string& /*title*/,
                           const std::string& /*text*/, int /*flag*/) {}
  virtual void HideInfoTip() {}
};
