// The selection of one view: edit copies, handles, the group drag, new objects and the end of a selection.
#include "schematic/YASelectManager.h"

#include <algorithm>
#include <cmath>

#include "dataflow/YAContextMenuHandler.h"
#include "platform/core/DrawContext.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawGroupObject.h"
#include "schematic/DrawObject.h"
#include "schematic/OutlineRecorder.h"

namespace {

// Runs every edit on clones, so that it can still be dropped. ActivateSelection pairs each
// selected object with a clone in entries_ and marks the original as in edit; handles then move
// the clones, and FinishSelection copies their state back, discards it, or deletes or groups the
// originals. A single object brings its own handles, while several share one group handle that
// moves all the clones. The manager owns the clones through editCopies_ and the handles through
// handles_; active_, copies_ and the entries' pointers only borrow, so they must be dropped
// together with what they point to.
constexpr int kContainsObjects = 0x1;  // kind bit: groups and pictures
constexpr int kPlotKind = 0x2;         // kind bit: plot objects

void AddOutlines(const Slist<DrawSelectContext>& entries, const platform::DrawContext& dc,
                 HandleMarks& marks) {
  for (const DrawSelectContext* e = entries.head; e; e = e->next) {
    if (!e->copy || !(e->editFlags & YASelectManager::kShowOutline)) continue;
    // The recorder stands in for a drawing context, so the object's ordinary DrawOutline yields
    // marks instead of painting on dc.
    OutlineRecorder recorder(dc, marks);
    e->copy->DrawOutline(recorder);
  }
}

}  // namespace

DrawSelectContext::~DrawSelectContext() { delete menuHandler; }

YASelectManager::~YASelectManager() {
  active_ = nullptr;
  // Handles are made with pointers to the clones, so they go before the clones do.
  handles_.clear();
  entries_.DeleteAll();
  editCopies_.DeleteAll();
}

void YASelectManager::Attach(ViewDelegate* host) {
  host_ = host;
  state_ = kNothing;
  newObject_ = false;
  DeleteHandles();
}

// Calling this just to look at the selection resets the margins; GetFirstEntry reads it without
// that effect.
Slist<DrawSelectContext>& YASelectManager::GetSelectionList() {
  ResetMargins();
  return entries_;
}

void YASelectManager::AddToSelection(DrawObject* object) {
  if (object) entries_.Prepend(new DrawSelectContext(object));
}

void YASelectManager::WithContext(const std::function<void(platform::DrawContext&)>& f) const {
  if (host_) host_->WithClientContext(f);
}

void YASelectManager::Erase(DrawObject& object) const {
  WithContext([&object](platform::DrawContext& dc) { object.Draw(dc, true); });
}

void YASelectManager::DrawNow(DrawObject& object) const {
  if (host_) host_->DrawObjectNow(object);
}

int YASelectManager::ActivateSelection() {
  if (!entries_.head) {
    state_ = kNothing;
    return 0;
  }
  if (entries_.count == 1) {
    state_ = kOne;
    DrawSelectContext& e = *entries_.head;
    // A group is erased only when its edit ends: its members stay in view while its frame is dragged.
    if (!newObject_ && !(e.object->GetKind() & kContainsObjects)) Erase(*e.object);
    DrawObject* copy = e.object->Clone(true);
    editCopies_.Prepend(copy);
    e.object->inEdit = 1;
    e.copy = copy;
    // The clone is asked, not the original, so its handles refer to the clone and a drag leaves
    // the original untouched.
    e.editFlags = copy->CreateHandles(this, newObject_);
    if (!newObject_) {
      WithContext([this](platform::DrawContext& dc) {
        for (const auto& h : handles_) h->ShowExtra(dc, true);
      });
      e.menuHandler = copy->CreateContextMenuHandler(host_);
    }
  } else {
    state_ = kSeveral;
    std::vector<DrawObject*> copies;
    bool first = true;
    for (DrawSelectContext* e = entries_.head; e; e = e->next) {
      Erase(*e->object);
      e->object->inEdit = 1;
      DrawObject* copy = e->object->Clone(true);
      editCopies_.Prepend(copy);
      e->copy = copy;
      // A null manager asks for the edit flags alone: a terminal then adds no handle and still
      // answers 1, which shows its outline.
      e->editFlags = copy->CreateHandles(nullptr, false);
      // The first clone replaces the rectangle, since a union with the one left from an earlier
      // selection would make it too large.
      selection_ = first ? copy->bounds.Normalised() : selection_.United(copy->bounds.Normalised());
      first = false;
      copies.push_back(copy);
    }
    SetGroupCopies(std::move(copies));
    // AddHandleFirst positions the handle at once, so the clones and the selection rectangle have
    // to be set by now.
    AddHandleFirst(
        new GroupSelectionHandle(*this, SelectHandle::kMovesX | SelectHandle::kMovesY, SelectHandle::kMove));
  }
  if (host_) host_->InvalidateAll();
  return entries_.count;
}

// The former selection must be finished first: a leftover entry would raise the count to 2 and
// lead into the branch for several objects. The new-object mark is set before activation because
// ActivateSelection reads it to skip the erasing and the context menu, and passes it on to
// CreateHandles.
void YASelectManager::BeginNewObject(DrawObject* object) {
  newObject_ = true;
  GetSelectionList();
  AddToSelection(object);
  ActivateSelection();
}

void YASelectManager::Clear() {
  DeleteHandles();
  entries_.DeleteAll();
  editCopies_.DeleteAll();
  // These point at the clones just deleted, so the list must not outlive them.
  copies_.clear();
  newObject_ = false;
  state_ = kNothing;
  if (host_) host_->InvalidateAll();
}

void YASelectManager::FinishNewObject(int mode) {
  DocDelegate* doc = host_ ? host_->GetDocDelegate() : nullptr;
  if (DrawSelectContext* e = entries_.head; e && e->copy) {
    bool discard = mode == kDelete;
    // Only applying asks the clone. A terminal whose dialog was cancelled answers 2, which has the
    // discard bit set, while 1 keeps it.
    if (mode == kApply) discard = (e->copy->FinishCreation(host_) & kDiscardNew) != 0;
    // With no document to delete it from, the new object is kept even when a discard was asked
    // for.
    if (discard && doc) {
      doc->DeleteObject(e->object);
    } else {
      e->object->CopyStateFrom(*e->copy, doc);
      e->object->inEdit = 0;
      DrawNow(*e->object);
    }
  }
  Clear();
}

// Without a container to take them, deleting and grouping fall back to applying the edits, so no
// object is lost.
void YASelectManager::FinishSelection(int mode) {
  if (newObject_) {
    FinishNewObject(mode);
    return;
  }
  // Undoes the ShowExtra of ActivateSelection, and has to run while the handles still exist.
  WithContext([this](platform::DrawContext& dc) {
    for (const auto& h : handles_) h->ShowExtra(dc, false);
  });
  if (state_ == kNothing) {
    if (host_) host_->InvalidateAll();
    return;
  }
  // One object cannot form a group; returning before Clear leaves the selection active.
  if (state_ == kOne && mode == kGroup) return;
  DocDelegate* doc = host_ ? host_->GetDocDelegate() : nullptr;
  // From here on a delete or group mode implies a document, which is why those cases use doc
  // without testing it.
  if (!doc && (mode == kDelete || mode == kGroup)) mode = kApply;
  DrawGroupObject* group = mode == kGroup ? new DrawGroupObject(doc) : nullptr;
  // Drawing waits until the loop has ended, so that erasing a later object cannot wipe out one
  // already redrawn.
  std::vector<DrawObject*> redraw;
  for (DrawSelectContext* e = entries_.head; e; e = e->next) {
    delete e->menuHandler;
    // The entry's destructor deletes the handler too, so the pointer must be null by then.
    e->menuHandler = nullptr;
    DrawObject& object = *e->object;
    const bool holds = (object.GetKind() & kContainsObjects) != 0;
    switch (mode) {
      case kApply:
        // A group selected alone was left in view by ActivateSelection. It is erased before
        // CopyStateFrom, while it still has the old position at which it was drawn.
        if (holds) Erase(object);
        object.CopyStateFrom(*e->copy, doc);
        object.inEdit = 0;
        redraw.push_back(&object);
        break;
      case kDiscard:
        object.inEdit = 0;
        object.DiscardEditFrom(*e->copy, doc);
        if (!holds) redraw.push_back(&object);
        break;
      case kDelete:
        if (holds) Erase(object);
        // The entry lives on until Clear, so it gives up its pointer before the object is deleted.
        e->object = nullptr;
        doc->DeleteObject(&object);
        break;
      case kGroup:
        if (holds) Erase(object);
        object.CopyStateFrom(*e->copy, doc);
        object.inEdit = 0;
        // Taken out of the document before joining the group, so that the two do not hold it at
        // once.
        doc->DetachObject(&object);
        group->AddMember(&object);
        break;
      default:
        object.inEdit = 0;
        redraw.push_back(&object);
        break;
    }
  }
  if (group) {
    // The group enters the document only when all its members are in place.
    doc->AddObject(group);
    DrawNow(*group);
  }
  for (DrawObject* o : redraw) DrawNow(*o);
  Clear();
}

DrawRect YASelectManager::GetSelectionBounds() const {
  if (state_ == kNothing || !editCopies_.head) return DrawRect{};
  DrawRect r = editCopies_.head->bounds.Normalised();
  for (const DrawObject* c = editCopies_.head->next; c; c = c->next) r = r.United(c->bounds.Normalised());
  return r;
}

void YASelectManager::InvertSelectionColours() {
  for (DrawObject* c = editCopies_.head; c; c = c->next) c->InvertColours();
  UpdateHandles();
}

void YASelectManager::ApplyCommandToSelection(int code, void* argument) {
  if (state_ == kNothing) return;
  for (DrawObject* c = editCopies_.head; c; c = c->next) c->ApplyCommand(code, argument);
}

int YASelectManager::GetSelectedHelpId() const {
  // The head needs no test of its own, because kOne is set only when there is exactly one entry.
  return state_ == kOne && entries_.head->copy ? entries_.head->copy->GetHelpId() : 0;
}

int YASelectManager::CanCopyAsText() const {
  return state_ == kOne && entries_.head->copy ? entries_.head->copy->CanCopyAsText() : 0;
}

std::string YASelectManager::CopyAsText() const {
  return state_ == kOne && entries_.head->copy ? entries_.head->copy->CopyAsText() : std::string();
}

int YASelectManager::OnRightClick(DrawPoint p) {
  if (state_ != kOne || !entries_.head->copy || !host_) return 0;
  return entries_.head->copy->OnRightClick(&p, *host_);
}

void YASelectManager::EndInPlaceEdit() {
  if (state_ != kOne || !entries_.head->copy) return;
  entries_.head->copy->EndInPlaceEdit();
}

void YASelectManager::ResetMargins() {
  large_ = {5, 5};
  small_ = {3, 3};
}

DrawSize YASelectManager::PixelsToLogical(DrawSize pixels) const {
  DrawSize out = pixels;
  if (host_)
    host_->WithClientContext([&](platform::DrawContext& dc) {
      // Halves round away from zero: at 2.5 units per pixel a margin of 5 pixels is 12.5, which
      // becomes 13.
      out = {static_cast<int>(std::lround(pixels.cx * dc.UnitsPerPixel())),
             static_cast<int>(std::lround(pixels.cy * dc.UnitsPerPixelY()))};
    });
  return out;
}

SelectHandle* YASelectManager::AddHandle(SelectHandle* handle) {
  if (!handle) return nullptr;
  handle->UpdatePosition();
  handles_.emplace_back(handle);
  return handle;
}

SelectHandle* YASelectManager::AddHandleFirst(SelectHandle* handle) {
  if (!handle) return nullptr;
  handle->UpdatePosition();
  // Hit tests and GetFirstHandle start at the front, so the group handle is met before any other.
  handles_.emplace(handles_.begin(), handle);
  return handle;
}

void YASelectManager::DeleteHandles() {
  // The active handle is one of those about to be destroyed, so its pointer is cleared too.
  active_ = nullptr;
  handles_.clear();
}

SelectHandle* YASelectManager::GetFirstHandle() const {
  return handles_.empty() ? nullptr : handles_.front().get();
}

// Finds the handle by a linear search and gives none for one not in the list. A new terminal's
// flags are 1, without the kTakesPoints bit 4, so its placing ends after its single handle.
SelectHandle* YASelectManager::NextHandle(const SelectHandle* handle) {
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (handles_[i].get() != handle) continue;
    if (i + 1 < handles_.size()) return handles_[i + 1].get();
    const DrawSelectContext* e = entries_.head;
    if (newObject_ && e && e->copy && (e->editFlags & kTakesPoints)) return e->copy->AddPoint(*this);
    return nullptr;
  }
  return nullptr;
}

// Where handles overlap, the earliest in the list wins.
SelectHandle* YASelectManager::HandleHitTest(DrawPoint p) const {
  for (const auto& h : handles_)
    if (h->HitTest(p)) return h.get();
  return nullptr;
}

void YASelectManager::SetActiveHandle(SelectHandle* handle) {
  // The old handle is switched off before the new one is switched on, so passing the same handle
  // again leaves it active, and null leaves none active.
  if (active_) active_->SetActive(false);
  active_ = handle;
  if (active_) active_->SetActive(true);
}

bool YASelectManager::SetCursorForPoint(DrawPoint p) {
  for (const auto& h : handles_)
    if (h->SetCursorIfHit(p)) return true;
  return false;
}

void YASelectManager::UpdateHandles() {
  for (const auto& h : handles_) h->UpdatePosition();
}

void YASelectManager::DrawHandles(const platform::DrawContext& dc, HandleMarks& marks) const {
  const int activeFlags = active_ ? active_->flags : 0;
  for (const auto& h : handles_) h->DrawNormal(dc, activeFlags, marks);
}

void YASelectManager::DrawAllMarks(const platform::DrawContext& dc, HandleMarks& marks) const {
  for (const auto& h : handles_) h->DrawMark(dc, marks);
}

void YASelectManager::DrawActiveMarks(const platform::DrawContext& dc, HandleMarks& marks) const {
  const int activeFlags = active_ ? active_->flags : 0;
  for (const auto& h : handles_) h->DrawIfActive(dc, activeFlags, marks);
}

void YASelectManager::DrawDragFeedback(const platform::DrawContext& dc, HandleMarks& marks) const {
  if (active_ && (active_->flags & SelectHandle::kHidesOthers)) {
    active_->DrawIfActive(dc, active_->flags, marks);
    return;
  }
  AddOutlines(entries_, dc, marks);
  DrawActiveMarks(dc, marks);
}

void YASelectManager::DrawSelectionMarks(const platform::DrawContext& dc, HandleMarks& marks) const {
  AddOutlines(entries_, dc, marks);
  DrawAllMarks(dc, marks);
}

void YASelectManager::DrawSelectionForPaint(platform::DrawContext& dc, HandleMarks& marks) const {
  for (const DrawSelectContext* e = entries_.head; e; e = e->next)
    if (e->copy && (e->editFlags & kShowOutline) && (e->object->GetKind() & kPlotKind))
      e->copy->Draw(dc, false);
  DrawSelectionMarks(dc, marks);
}

// Draws the originals and not the clones, so changes still pending do not show.
void YASelectManager::DrawSelectedNormally(platform::DrawContext& dc) const {
  for (const DrawSelectContext* e = entries_.head; e; e = e->next)
    if (e->object) e->object->Draw(dc, false);
}

void YASelectManager::ShowCursor(int index) const {
  if (cursorSink_) cursorSink_(index);
}

void YASelectManager::SetGroupCopies(std::vector<DrawObject*> copies) { copies_ = std::move(copies); }

// Moves by steps: from origin (10, 10) a point (13, 8) shifts everything by (3, -2), and the same
// point again by nothing. SetDragOrigin must therefore give the starting point before the first
// move.
void YASelectManager::MoveSelectionTo(DrawPoint p) {
  DrawSize offset{p.x - origin_.x, p.y - origin_.y};
  origin_ = p;
  // All clones share this one offset through a non-const pointer, so a MoveBy override has to
  // leave it unchanged.
  for (DrawObject* copy : copies_) copy->MoveBy(&offset);
  selection_ = {selection_.left + offset.cx, selection_.top + offset.cy, selection_.right + offset.cx,
                selection_.bottom + offset.cy};
}
