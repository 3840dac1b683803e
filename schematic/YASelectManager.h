// The selection of one view as its handles see it: the handle list, the pick margins, the cursor the
// handles ask for, and the group drag of a multiple selection.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "schematic/DrawGeometry.h"
#include "schematic/SelectHandle.h"

class DrawObject;
class ViewDelegate;

class YASelectManager {
 public:
  explicit YASelectManager(ViewDelegate* host = nullptr) : host_(host) {}
  ~YASelectManager();
  YASelectManager(const YASelectManager&) = delete;
  YASelectManager& operator=(const YASelectManager&) = delete;

  // A new host: no handles, none active.
  void Attach(ViewDelegate* host);
  ViewDelegate* Host() const { return host_; }

  // Each new selection list starts with the margins (5, 5) and (3, 3).
  void ResetMargins();
  DrawSize LargeMargins() const { return large_; }
  DrawSize SmallMargins() const { return small_; }
  // Device pixels as logical units through the host's prepared context; one
  // to one without a host or a context.
  DrawSize PixelsToLogical(DrawSize pixels) const;

  // Takes the handle, positions it at once and appends it.
  SelectHandle* AddHandle(SelectHandle* handle);
  // The group handle goes before the others.
  SelectHandle* AddHandleFirst(SelectHandle* handle);
  void DeleteHandles();
  SelectHandle* GetFirstHandle() const;
  SelectHandle* NextHandle(const SelectHandle* handle) const;
  int HandleCount() const { return static_cast<int>(handles_.size()); }
  SelectHandle* HandleHitTest(DrawPoint p) const;
  void SetActiveHandle(SelectHandle* handle);
  SelectHandle* GetActiveHandle() const { return active_; }
  bool SetCursorForPoint(DrawPoint p);
  void UpdateHandles();

  // The marks of the handles: DrawNormal of each with the active handle's
  // flags; every handle's mark; while dragging, those drawn only then.
  void DrawHandles(const platform::DrawContext& dc, HandleMarks& marks) const;
  void DrawAllMarks(const platform::DrawContext& dc, HandleMarks& marks) const;
  void DrawActiveMarks(const platform::DrawContext& dc, HandleMarks& marks) const;

  // The host shows the cursor of a table index (SelectHandle::kCross ...).
  void SetCursorSink(std::function<void(int)> sink) { cursorSink_ = std::move(sink); }
  void ShowCursor(int index) const;

  // The edit copies a group drag moves (not owned here) and the rectangle round them.
  void SetGroupCopies(std::vector<DrawObject*> copies);
  const std::vector<DrawObject*>& GroupCopies() const { return copies_; }
  void SetSelectionRect(const DrawRect& r) { selection_ = r; }
  const DrawRect& GetSelectionRect() const { return selection_; }
  void SetDragOrigin(DrawPoint p) { origin_ = p; }
  // Moves every copy and the selection rectangle by the point minus the origin; the point is the new origin.
  void MoveSelectionTo(DrawPoint p);

 private:
  ViewDelegate* host_;
  std::vector<std::unique_ptr<SelectHandle>> handles_;
  SelectHandle* active_ = nullptr;
  DrawSize large_{5, 5};
  DrawSize small_{3, 3};
  std::function<void(int)> cursorSink_;
  std::vector<DrawObject*> copies_;
  DrawRect selection_;
  DrawPoint origin_;
};
