// FramedPlotObject: dragging, handles and the Copy pop-up of the objects framed by a rectangle.
#include "presentation/FramedPlotObject.h"

#include "platform/core/Commands.h"
#include "schematic/DrawDelegates.h"
#include "schematic/YADrawOptions.h"

FramedPlotObject::FramedPlotObject(const YADrawOptions& options)
    : YADrawRectangle(options), docDelegate(options.docDelegate) {}

FramedPlotObject::FramedPlotObject(const FramedPlotObject& other)
    : YADrawRectangle(other), YADataUser(), docDelegate(other.docDelegate), dragStart(other.dragStart) {}

bool FramedPlotObject::HitTest(DrawPoint p, int) const { return bounds.Contains(p); }

// Keeps the frame as it stood before the drag; DragHandle hands it on as the old position.
void FramedPlotObject::BeginDrag(int, DrawPoint*) { dragStart = frame; }

void FramedPlotObject::DragHandle(int handle, DrawPoint* p, ViewDelegate*) {
  // Handle codes of 20 and above leave the frame alone, so they return before the bounds and the
  // repaint. For the others the bounds must follow the new frame before the move is invalidated.
  SetHandlePosition(handle, p);
  if (handle >= 20) return;
  RecalcBounds();
  InvalidateFrameMove(docDelegate, dragStart);
}

void FramedPlotObject::SetHandlePosition(int handle, DrawPoint* p) {
  if (handle < 20) YADrawRectangle::SetHandlePosition(handle, p);
}

void FramedPlotObject::GetHandlePosition(int handle, void* out, int mode) const {
  if (handle < 20) YADrawRectangle::GetHandlePosition(handle, out, mode);
}

int FramedPlotObject::OnRightClick(DrawPoint* p, ViewDelegate& view) {
  platform::MenuHost* host = p ? view.GetMenuHost() : nullptr;
  if (!host) return 1;
  platform::PopupMenu edit;
  edit.AddItem(kCopyCommand, "Copy");
  host->TrackPopupMenu(edit, p->x, p->y, nullptr);
  return 1;
}

bool FramedPlotObject::CopyStateFrom(const DrawObject& edited, DocDelegate*) {
  // The exact type is compared, so a sibling class is refused too, and the downcast below is
  // valid.
  if (typeid(edited) != typeid(*this)) return false;
  const bool changed = TakeFrameState(static_cast<const FramedPlotObject&>(edited));
  if (changed) RecalcBounds();
  return changed;
}

void FramedPlotObject::DiscardEditFrom(const DrawObject& edited, DocDelegate* doc) {
  if (typeid(edited) != typeid(*this)) return;
  const auto& other = static_cast<const FramedPlotObject&>(edited);
  // This object kept its own frame while the copy was edited, so only a differing copy needs a
  // repaint; its frame is passed as the old position.
  if (frame == other.frame) return;
  RecalcBounds();
  InvalidateFrameMove(doc, other.frame);
}

void FramedPlotObject::RecalcBounds() {
  // The base computes the bounds first, because the widening adjusts its result.
  YADrawRectangle::RecalcBounds();
  WidenThinBounds();
}
