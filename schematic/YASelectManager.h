// The selection of one view: the selected objects and an edit copy of each, the selection handles, the
// group drag of a multiple selection, the drawing of a new object point by point, and how a selection
// ends (applied, discarded, deleted or grouped).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Slist.h"
#include "schematic/DrawGeometry.h"
#include "schematic/SelectHandle.h"

class DrawObject;
class ViewDelegate;
class YAContextMenuHandler;

// One selected object and its edit copy.
class DrawSelectContext {
 public:
  explicit DrawSelectContext(DrawObject* selected = nullptr) : object(selected) {}
  // Deletes the context-menu handler; the copy belongs to the manager's list of copies.
  ~DrawSelectContext();
  DrawSelectContext(const DrawSelectContext&) = delete;
  DrawSelectContext& operator=(const DrawSelectContext&) = delete;

  DrawObject* object = nullptr;  // not owned
  DrawObject* copy = nullptr;    // not owned
  // What the copy's CreateHandles answered: bit 0 show its outline while dragging, bit 2 it takes more
  // points.
  int editFlags = 0;
  YAContextMenuHandler* menuHandler = nullptr;  // owned
  DrawSelectContext* next = nullptr;
};

// How a host drives it: fill GetSelectionList() (the container's SelectInRect, or AddToSelection), then
// ActivateSelection(); the originals are hidden (their in-edit mark set, so the host's DrawAll skips
// them) and the copies are moved through the handles (HandleHitTest, SetActiveHandle, then the
// handle's StartDrag, DragTo, Drop); FinishSelection ends it. A new object: the host adds it to its
// container and calls BeginNewObject, then places its points through GetFirstHandle and NextHandle.
//
// Nothing is drawn in an exclusive-or mode: the feedback (copies' outlines, handle marks) is made as
// overlay shapes by DrawDragFeedback and DrawSelectionMarks, which the host shows over its drawing and
// asks for again after every change. Erasing an object invalidates its area; every change of the
// selection ends with the host's InvalidateAll.
class YASelectManager {
 public:
  enum State { kNothing = 0, kOne = 1, kSeveral = 2 };
  enum FinishMode { kApply = 0, kDiscard = 1, kDelete = 2, kGroup = 3 };
  // Bits of a context's edit flags.
  static constexpr int kShowOutline = 0x1;
  static constexpr int kTakesPoints = 0x4;
  // Bit 1 of FinishCreation's answer discards a new object.
  static constexpr int kDiscardNew = 0x2;

  explicit YASelectManager(ViewDelegate* host = nullptr) : host_(host) {}
  ~YASelectManager();
  YASelectManager(const YASelectManager&) = delete;
  YASelectManager& operator=(const YASelectManager&) = delete;

  // A new host: state 0, no handles, none active, no new object.
  void Attach(ViewDelegate* host);
  ViewDelegate* Host() const { return host_; }

  // The entries of the next selection, to be filled before ActivateSelection; the margins start again
  // at (5, 5) and (3, 3).
  Slist<DrawSelectContext>& GetSelectionList();
  // A new entry at the head of the list.
  void AddToSelection(DrawObject* object);
  // Clones the selected objects, hides them and makes the handles; returns the number of entries.
  int ActivateSelection();
  // The host has already added the object to its container.
  void BeginNewObject(DrawObject* object);
  void FinishSelection(int mode);
  int GetState() const { return state_; }
  bool IsDrawingNew() const { return newObject_; }
  DrawObject* GetFirstSelected() const { return entries_.head ? entries_.head->object : nullptr; }
  const DrawSelectContext* GetFirstEntry() const { return entries_.head; }
  const Slist<DrawObject>& EditCopies() const { return editCopies_; }
  // In states 1 and 2 the union of the copies' bounds, else empty.
  DrawRect GetSelectionBounds() const;
  void InvertSelectionColours();
  void ApplyCommandToSelection(int code, void* argument);
  // A single selection's copy answers; otherwise 0 or nothing.
  int GetSelectedHelpId() const;
  int CanCopyAsText() const;
  std::string CopyAsText() const;
  int OnRightClick(DrawPoint p);
  // The worksheet view calls it when a click leaves its in-place editor.
  void EndInPlaceEdit();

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
  // The handle after the given one; at the end none, except while a new object that takes more
  // points is drawn: then the copy's AddPoint makes the next one (a poly-line keeps taking vertices).
  SelectHandle* NextHandle(const SelectHandle* handle);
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
  // While a handle is dragged: only the active handle's marks when it hides the others (0x40), else
  // the outlines of the copies that show one and the marks drawn while active.
  void DrawDragFeedback(const platform::DrawContext& dc, HandleMarks& marks) const;
  // What a selection shows between drags: the copies' outlines and every handle's mark.
  void DrawSelectionMarks(const platform::DrawContext& dc, HandleMarks& marks) const;
  // The host's paint in state 3, after drawing the objects not in edit: copies of plot objects are
  // drawn as they are (the plot is hidden while in edit), then the overlay shapes as DrawSelectionMarks.
  void DrawSelectionForPaint(platform::DrawContext& dc, HandleMarks& marks) const;
  // Every selected object drawn as it is.
  void DrawSelectedNormally(platform::DrawContext& dc) const;

  // The host shows the cursor of a table index (SelectHandle::kCross ...).
  void SetCursorSink(std::function<void(int)> sink) { cursorSink_ = std::move(sink); }
  void ShowCursor(int index) const;

  // The edit copies a group drag moves (not owned here) and the rectangle round them; a multiple
  // selection sets them itself.
  void SetGroupCopies(std::vector<DrawObject*> copies);
  const std::vector<DrawObject*>& GroupCopies() const { return copies_; }
  void SetSelectionRect(const DrawRect& r) { selection_ = r; }
  const DrawRect& GetSelectionRect() const { return selection_; }
  void SetDragOrigin(DrawPoint p) { origin_ = p; }
  // Moves every copy and the selection rectangle by the point minus the origin; the point is the new origin.
  void MoveSelectionTo(DrawPoint p);

 private:
  // Runs on the host's prepared client context; nothing without one.
  void WithContext(const std::function<void(platform::DrawContext&)>& f) const;
  void Erase(DrawObject& object) const;
  void DrawNow(DrawObject& object) const;
  void FinishNewObject(int mode);
  void Clear();

  int state_ = kNothing;
  ViewDelegate* host_;
  Slist<DrawObject> editCopies_;
  Slist<DrawSelectContext> entries_;
  std::vector<std::unique_ptr<SelectHandle>> handles_;
  SelectHandle* active_ = nullptr;
  bool newObject_ = false;
  DrawSize large_{5, 5};
  DrawSize small_{3, 3};
  std::function<void(int)> cursorSink_;
  std::vector<DrawObject*> copies_;
  DrawRect selection_;
  DrawPoint origin_;
};
