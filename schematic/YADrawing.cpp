// The stand-alone drawing: its object list, hit testing, field navigation and requests by name.
#include "schematic/YADrawing.h"

#include <algorithm>
#include <cstdint>

#include "dataflow/ELStringView.h"
#include "platform/core/DrawContext.h"
#include "schematic/YASelectManager.h"
#include "schematic/YASubSchematic.h"

namespace {

// The argument of a field command that asks whether the arrow keys reach the field.
constexpr std::intptr_t kFieldReachable = 2;

// Adds opposite edges, so a rectangle with swapped edges has the same centre.
DrawPoint Centre(const DrawRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

void YADwgDocDelegate::AddObject(DrawObject* object) { drawing_.AddObject(object); }
// Whether the object was in the list, which the drawing reports, is dropped here.
void YADwgDocDelegate::DeleteObject(DrawObject* object) { drawing_.DeleteObject(object); }
void YADwgDocDelegate::DetachObject(DrawObject* object) { drawing_.DetachObject(object); }
void YADwgDocDelegate::SetModified() { drawing_.SetModifiedFlag(); }
ViewDelegate* YADwgDocDelegate::GetViewDelegate() { return drawing_.GetViewDelegate(); }

YADrawing::YADrawing() = default;

YADrawing::~YADrawing() = default;

DrawObject* YADrawing::HitTest(DrawPoint p, int tolerance, DrawObject* after) const {
  return HitTestList(objects_.head, p, tolerance, after);
}

// Entries are prepended, so they end up in reverse list order. The result tells whether the
// selection holds anything afterwards, including entries it had on entry.
bool YADrawing::SelectInRect(const DrawRect& r, Slist<DrawSelectContext>& selection) const {
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (o->IsInsideRect(r)) selection.Prepend(new DrawSelectContext(o));
  return selection.head != nullptr;
}

// An object that is not in the list is not deleted and stays the caller's. Unlinking comes first
// because the list runs through the objects' own next pointers.
bool YADrawing::DeleteObject(DrawObject* object) {
  if (!objects_.Remove(object)) return false;
  delete object;
  doc_->SetModified();
  return true;
}

// Ownership passes to the caller. The next pointer is cleared so that the object keeps no link
// into this list.
bool YADrawing::DetachObject(DrawObject* object) {
  if (!objects_.Remove(object)) return false;
  object->next = nullptr;
  doc_->SetModified();
  return true;
}

// The drawing takes ownership. The new object goes to the head of the list, so DrawAll paints it
// before the older ones and ToolTipHitTest asks it first.
void YADrawing::AddObject(DrawObject* object) {
  if (!object) return;
  if (view_) object->SetViewDelegate(view_);
  objects_.Prepend(object);
  doc_->SetModified();
}

void YADrawing::RemoveAllObjects() {
  objects_.DeleteAll();
  doc_->SetModified();
}

void YADrawing::DrawAll(platform::DrawContext& dc, bool skipEdited) {
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (!(skipEdited && o->inEdit)) o->Draw(dc, false);
}

// Each clone is prepended, so children A, B, C end up as C, B, A. With clearFirst, sub must not
// belong to this drawing's list, because its children are read after the clear.
void YADrawing::AddCopiesOf(const YASubSchematic& sub, bool clearFirst) {
  if (clearFirst) RemoveAllObjects();
  for (const DrawObject* m = sub.children.head; m; m = m->next) AddObject(m->Clone(false));
}

// The direction code 2 x (-dy < dx) + (dy < dx) gives left 0, down 1, up 2 and right 3, each the
// quarter between two diagonals, with y growing upward.
DrawObject* YADrawing::FindNeighbour(int direction, const DrawObject* from) const {
  if (!from) return nullptr;
  DrawRect own;
  from->GetBounds(&own);
  const DrawPoint c = Centre(own);
  DrawObject* best = nullptr;
  long long bestDistance = 0;
  for (DrawObject* o = objects_.head; o; o = o->next) {
    // Unmeasured objects have no usable centre, so call MeasureAll before navigating.
    if (o == from || !o->HasValidBounds()) continue;
    // The argument is a small number carried in the pointer, not an address to read from.
    if (!o->ApplyCommand(TextBoxCommand::kField, reinterpret_cast<void*>(kFieldReachable))) continue;
    DrawRect r;
    o->GetBounds(&r);
    const DrawPoint oc = Centre(r);
    const long long dx = oc.x - c.x, dy = oc.y - c.y;
    // With dx 10 and dy 3 both tests hold, giving 3, right; with dx -10 and dy 3 neither does,
    // giving 0, left. On the diagonal dx = dy = 5 just the first holds, giving 2, up.
    const int code = 2 * (-dy < dx ? 1 : 0) + (dy < dx ? 1 : 0);
    if (code != direction) continue;
    // Squares are summed in 64 bits, as 50000 squared already exceeds an int. The strict
    // comparison below keeps the earlier object on a tie.
    const long long distance = dx * dx + dy * dy;
    if (!best || distance < bestDistance) {
      best = o;
      bestDistance = distance;
    }
  }
  return best;
}

// The command really runs on every object, with whatever effect it has there; those answering
// nonzero are collected. The pointers stay owned by the drawing.
int YADrawing::CollectObjects(std::vector<DrawObject*>& out, int code, void* argument) {
  out.clear();
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (o->ApplyCommand(code, argument)) out.push_back(o);
  return static_cast<int>(out.size());
}

DrawObject* YADrawing::FindByViewId(int id) const {
  for (DrawObject* o = objects_.head; o; o = o->next) {
    const auto* view = dynamic_cast<const ELStringView*>(o);
    if (view && view->GetSourceIndex() == id) return o;
  }
  return nullptr;
}

// The first rectangle starts the extent, so a default one is not merged in. An empty drawing gives
// a default DrawRect.
void YADrawing::GetExtent(DrawRect* out) const {
  DrawRect extent;
  bool first = true;
  for (const DrawObject* o = objects_.head; o; o = o->next) {
    DrawRect r;
    o->GetBounds(&r);
    r = r.Normalised();
    extent = first ? r : extent.United(r);
    first = false;
  }
  *out = extent;
}

// The first object that accepts the request ends the search. A miss is counted once for the whole
// drawing, not once per object.
bool YADrawing::ProcessNamedTextRequest(NamedTextRequest& request) {
  request.result = nullptr;
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (o->ProcessNamedTextRequest(request)) return true;
  ++request.misses;
  return false;
}

int YADrawing::ApplyCommandToAll(int code, void* argument) {
  for (DrawObject* o = objects_.head; o; o = o->next) o->ApplyCommand(code, argument);
  return 0;
}

// Null is passed on too, and objects added while there is no view are not given one.
void YADrawing::SetViewDelegate(ViewDelegate* view) {
  view_ = view;
  for (DrawObject* o = objects_.head; o; o = o->next) o->SetViewDelegate(view);
}

// The first match in list order wins, so the most recently added object takes precedence.
DrawObject* YADrawing::ToolTipHitTest(DrawPoint p) const {
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (o->HasToolTip() && o->HitTest(p, 1)) return o;
  return nullptr;
}

// Objects with valid bounds are skipped, which makes repeated calls cheap.
void YADrawing::MeasureAll(platform::DrawContext& dc) {
  for (DrawObject* o = objects_.head; o; o = o->next)
    if (!o->HasValidBounds()) o->UpdateBounds(dc);
}
