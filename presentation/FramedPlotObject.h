// FramedPlotObject: a worksheet object drawn inside a rectangle's frame and fed by a result (the results
// text, the schematic object); dragging its frame, its handles and its Copy pop-up.
#pragma once

#include <typeinfo>

#include "dataflow/YADataUser.h"
#include "schematic/YADrawRectangle.h"

class FramedPlotObject : public YADrawRectangle, public YADataUser {
 public:
  static constexpr unsigned kCopyCommand = 57634;

  int GetKind() const override { return 2; }
  int FinishCreation(ViewDelegate*) override { return 1; }
  void DrawOutline(platform::DrawContext& dc) override { DrawFrameOutline(dc); }
  bool HitTest(DrawPoint p, int tolerance) const override;
  void BeginDrag(int handle, DrawPoint* p) override;
  void DragHandle(int handle, DrawPoint* p, ViewDelegate* view) override;
  // Only the frame's handles (codes below 20).
  void SetHandlePosition(int handle, DrawPoint* p) override;
  void GetHandlePosition(int handle, void* out, int mode) const override;
  // "Copy", which goes on to the view that copies the selection.
  int OnRightClick(DrawPoint* p, ViewDelegate& view) override;
  // An edit copy of the same kind gives its frame back; a thin frame keeps room for its handles.
  bool CopyStateFrom(const DrawObject& edited, DocDelegate* doc) override;
  void DiscardEditFrom(const DrawObject& edited, DocDelegate* doc) override;
  void RecalcBounds() override;

  DocDelegate* docDelegate = nullptr;  // not owned
  DrawRect dragStart;

 protected:
  FramedPlotObject() = default;
  explicit FramedPlotObject(const YADrawOptions& options);
  // An edit copy: no input links, so it is never told of a recalculation.
  FramedPlotObject(const FramedPlotObject& other);
};
