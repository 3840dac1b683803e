// Selecting, dragging and drawing new objects in a drawing window, event by event.
#include "schematic/DrawEditController.h"

#include <cstdlib>
#include <list>

#include "platform/core/DrawContext.h"
#include "schematic/CYADoc.h"
#include "schematic/DrawDelegates.h"
#include "schematic/DrawObject.h"
#include "schematic/YADrawing.h"

namespace {

// Turns mouse and keyboard events into selecting, dragging and placing objects by means of one
// state variable. A press in the idle state starts a rubber band, and the release turns it into a
// selection; a press on a handle of that selection starts a drag. An armed tool creates an object
// on a press and then takes one point per click until its handles run out. The two target classes
// give a drawing and a sheet the same interface, the manager holds the selection and its handles,
// and UpdateFeedback rebuilds the overlay from the current state.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

platform::LogicalRect Logical(const DrawRect& r) {
  return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
          static_cast<double>(r.bottom)};
}

class DrawingTarget : public DrawEditTarget {
 public:
  // Holds a reference only, so the drawing must outlive this target or be replaced through
  // SetDrawing first.
  explicit DrawingTarget(YADrawing& d) : drawing_(d) {}
  DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after) override {
    return drawing_.HitTest(p, tolerance, after);
  }
  void SelectInRect(const DrawRect& r, YASelectManager& manager) override {
    drawing_.SelectInRect(r, manager.GetSelectionList());
  }
  void AddObject(DrawObject* object) override { drawing_.AddObject(object); }
  void DrawAll(platform::DrawContext& dc, bool skipEdited) override { drawing_.DrawAll(dc, skipEdited); }

 private:
  YADrawing& drawing_;
};

class SheetTarget : public DrawEditTarget {
 public:
  explicit SheetTarget(CYADoc& s) : sheet_(s) {}
  DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after) override {
    return sheet_.HitTest(p, tolerance, after);
  }
  // The sheet's list holds the last object it met first; entries go to the head, so the manager's
  // entries come in the order a drawing gives them.
  void SelectInRect(const DrawRect& r, YASelectManager& manager) override {
    std::list<DrawObject*> inside;
    sheet_.SelectInRect(r, inside);
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) manager.AddToSelection(*it);
  }
  void AddObject(DrawObject* object) override { sheet_.AddObject(object); }
  void DrawAll(platform::DrawContext& dc, bool skipEdited) override { sheet_.DrawAll(dc, skipEdited); }

 private:
  CYADoc& sheet_;
};

}  // namespace

DrawEditController::DrawEditController(ViewDelegate& host) : host_(host), manager_(&host) {}

void DrawEditController::SetDrawing(YADrawing* drawing) {
  SetTarget(drawing ? std::make_unique<DrawingTarget>(*drawing) : nullptr);
}

void DrawEditController::SetSheet(CYADoc* sheet) {
  SetTarget(sheet ? std::make_unique<SheetTarget>(*sheet) : nullptr);
}

void DrawEditController::SetTarget(std::unique_ptr<DrawEditTarget> target) {
  // Pending edits are applied while the old target is still in place, before it is replaced.
  if (target_) ApplyAnySelection();
  target_ = std::move(target);
  tool_.code = DrawTool::kSelect;
  state_ = kIdle;
  capturing_ = false;
  UpdateFeedback();
}

void DrawEditController::ArmTool(int code) {
  // An unfinished object or an edited selection is applied before the tool changes; a rubber band
  // is simply dropped.
  if (state_ == kPlacing || state_ == kSelected || state_ == kDragging)
    manager_.FinishSelection(YASelectManager::kApply);
  capturing_ = false;
  tool_.code = code;
  state_ = code == DrawTool::kSelect ? kIdle : kToolArmed;
  UpdateFeedback();
}

DrawPoint DrawEditController::Snap(DrawPoint p) const {
  // A step of zero or less counts as 1, which leaves the coordinate as it is and avoids dividing
  // by zero.
  const int gx = snap_.cx > 0 ? snap_.cx : 1, gy = snap_.cy > 0 ? snap_.cy : 1;
  // Floor division keeps the rounding even across zero: with step 10, x -14 becomes -9, which
  // floors to -1 and gives -10, where plain division would give 0.
  const int x = FloorDiv(p.x + gx / 2, gx) * gx;
  // Rounds the magnitude and puts the sign back, so halves go away from zero: with step 10, y -15
  // gives -20, while x -15 gives -10.
  const int y = (p.y < 0 ? -1 : 1) * ((std::abs(p.y) + gy / 2) / gy) * gy;
  return {x, y};
}

bool DrawEditController::SnapsFor(const SelectHandle* handle) const {
  return snapOn_ && !(handle && (handle->flags & SelectHandle::kNoSnap));
}

bool DrawEditController::SelectAt(DrawPoint p, DrawObject* after) {
  if (!target_) return false;
  DrawObject* hit = target_->HitTest(p, tolerance_, after);
  if (!hit) return false;
  manager_.GetSelectionList();
  manager_.AddToSelection(hit);
  manager_.ActivateSelection();
  return true;
}

void DrawEditController::ApplyAnySelection() {
  // A new object still being drawn counts as well, even when the manager reports nothing selected.
  if (manager_.GetState() != YASelectManager::kNothing || manager_.IsDrawingNew())
    manager_.FinishSelection(YASelectManager::kApply);
}

void DrawEditController::FinishSelection(int mode, int nextState) {
  manager_.FinishSelection(mode);
  state_ = nextState;
}

// The next point of a new object: the following handle takes it, or the object is done.
void DrawEditController::PlaceNext(DrawPoint q) {
  // A null result means that the last handle has its point. An object with a single handle, such
  // as a dot, is therefore finished by one click, and the tool stays armed for another.
  SelectHandle* next = manager_.NextHandle(manager_.GetActiveHandle());
  manager_.SetActiveHandle(next);
  if (next) {
    // The next handle starts at the point just placed and follows the mouse from there until the
    // next click.
    next->PlacePoint(q);
    next->StartDrag(q);
    lastDrag_ = q;
    state_ = kPlacing;
    return;
  }
  capturing_ = false;
  FinishSelection(YASelectManager::kApply, kToolArmed);
}

void DrawEditController::OnLeftDown(DrawPoint p) {
  last_ = p;
  clicked_ = false;
  if (!target_) return;
  switch (state_) {
    case kIdle:
      capturing_ = true;
      down_ = p;
      bandDrawn_ = false;
      // Whether this is a click or a band is not known yet; OnLeftUp decides by the distance
      // travelled.
      state_ = kRubberBand;
      break;
    case kSelected: {
      SelectHandle* handle = manager_.HandleHitTest(p);
      manager_.SetActiveHandle(handle);
      if (!handle) {
        // A press away from the handles applies the edits and is then handled again as an idle
        // press, so one click both ends the old selection and begins a new one. The inner call has
        // already updated the feedback.
        FinishSelection(YASelectManager::kApply, kIdle);
        OnLeftDown(p);
        return;
      }
      capturing_ = true;
      const DrawPoint q = SnapsFor(handle) ? Snap(p) : p;
      lastDrag_ = q;
      handle->StartDrag(q);
      state_ = kDragging;
      break;
    }
    case kToolArmed: {
      DrawObject* object = tool_.CreateObject();
      if (!object) break;
      // The object joins the target before it has a point, which is why Escape during placing ends
      // with kDelete.
      target_->AddObject(object);
      manager_.BeginNewObject(object);
      SelectHandle* first = manager_.GetFirstHandle();
      manager_.SetActiveHandle(first);
      capturing_ = true;
      const DrawPoint q = snapOn_ ? Snap(p) : p;
      if (first) {
        first->PlacePoint(q);
        // The handle takes its position from the object as given the point: a whole-object handle (a
        // dot's) stands at the object's corner, not at the point, and its drop must not move it again.
        first->UpdatePosition();
        first->StartDrag(q);
        // The first point is complete with the press itself, so the handle is started and dropped
        // at once and PlaceNext goes on to the second.
        first->Drop(q);
      }
      PlaceNext(q);
      break;
    }
    case kPlacing: {
      const DrawPoint q = snapOn_ ? Snap(p) : p;
      if (SelectHandle* active = manager_.GetActiveHandle()) active->Drop(q);
      manager_.UpdateHandles();
      PlaceNext(q);
      break;
    }
    default:
      break;
  }
  UpdateFeedback();
}

void DrawEditController::OnMouseMove(DrawPoint p) {
  if (p == last_) return;
  last_ = p;
  if (state_ == kRubberBand) {
    band_ = DrawRect{down_.x, down_.y, p.x, p.y};
    // Set only once the mouse has moved, so a plain click shows no frame.
    bandDrawn_ = true;
  } else if (state_ == kDragging || state_ == kPlacing) {
    SelectHandle* active = manager_.GetActiveHandle();
    if (!active) return;
    // While placing, a handle's kNoSnap flag is not consulted; only the Control key turns snapping
    // off.
    const bool snaps = state_ == kDragging ? SnapsFor(active) : snapOn_;
    const DrawPoint q = snaps ? Snap(p) : p;
    // With step 10, moves to x 11 and then 14 both snap to 10, so the second causes no drag step
    // or repaint.
    if (snaps && q == lastDrag_) return;
    lastDrag_ = q;
    // Taken before DragTo, because the old position cannot be recovered once the handle has moved.
    const DrawRect before = manager_.GetSelectionBounds();
    active->DragTo(q);
    manager_.UpdateHandles();
    RepaintEdited(before);
  } else {
    return;
  }
  UpdateFeedback();
}

// The edit copies are drawn by the view itself, not by the overlay: where one was before a step and where
// it is after are painted again, or its old picture stays on screen.
void DrawEditController::RepaintEdited(const DrawRect& before) {
  const DrawRect after = manager_.GetSelectionBounds();
  if (before == after) return;
  const DrawRect none{};
  // An all-zero rectangle stands for no bounds. Uniting with it would stretch the repainted area
  // to the origin.
  DrawRect r = before == none ? after : after == none ? before : before.United(after);
  host_.LogicalToDevice(r);
  // Half a pen and the antialiased edge lie outside the bounds.
  constexpr int kEdge = 2;
  // The margin is added after the conversion, so it is in device pixels whatever the zoom.
  r = DrawRect{r.left - kEdge, r.top - kEdge, r.right + kEdge, r.bottom + kEdge};
  host_.InvalidateRect(&r, true);
}

void DrawEditController::OnLeftUp(DrawPoint p) {
  last_ = p;
  if (state_ == kRubberBand) {
    bandDrawn_ = false;
    tolerance_ = dragSize_.cx;
    capturing_ = false;
    // Either axis is enough. With a drag width of 4, a horizontal travel of 2 is still a click and
    // 3 makes a band.
    const bool moved =
        std::abs(p.x - down_.x) > dragSize_.cx / 2 || std::abs(p.y - down_.y) > dragSize_.cy / 2;
    if (moved) {
      manager_.GetSelectionList();
      // The band may have been pulled in any direction, so its corners are put in order first.
      target_->SelectInRect(DrawRect{down_.x, down_.y, p.x, p.y}.Normalised(), manager_);
      state_ = manager_.ActivateSelection() ? kSelected : kIdle;
    } else if (SelectAt(down_, nullptr)) {
      state_ = kSelected;
      // Only a selection made by a click can be cycled with Tab; one made by a band leaves this
      // false.
      clicked_ = true;
    } else {
      state_ = kIdle;
    }
  } else if (state_ == kDragging) {
    SelectHandle* active = manager_.GetActiveHandle();
    const DrawRect before = manager_.GetSelectionBounds();
    if (active) active->Drop(SnapsFor(active) ? Snap(p) : p);
    manager_.UpdateHandles();
    RepaintEdited(before);
    manager_.SetActiveHandle(nullptr);
    state_ = kSelected;
    capturing_ = false;
  } else {
    return;
  }
  UpdateFeedback();
}

int DrawEditController::OnRightDown(DrawPoint p, DrawPoint screen) {
  if (!target_) return kRightNothing;
  if (state_ == kIdle || state_ == kSelected) {
    // The right button first acts as a full left click, so the menu belongs to the object under
    // the pointer.
    OnLeftDown(p);
    OnLeftUp(p);
    if (state_ != kSelected) return kRightNothing;
    // Tells OnFocusLost to keep the selection if focus goes to the menu while it is open.
    menuOpen_ = true;
    const int handled = manager_.OnRightClick(screen);
    menuOpen_ = false;
    UpdateFeedback();
    return handled ? kRightHandled : kRightShowMenu;
  }
  if (state_ == kPlacing) {
    SelectHandle* active = manager_.GetActiveHandle();
    if (!active || !active->placesPoint) return kRightNothing;
    // The active handle is let go without a Drop, so the object is finished without this click
    // adding a point.
    manager_.SetActiveHandle(nullptr);
    FinishSelection(YASelectManager::kApply, kToolArmed);
    capturing_ = false;
    UpdateFeedback();
    return kRightHandled;
  }
  return kRightNothing;
}

void DrawEditController::OnKeyDown(int key, bool autoRepeat) {
  if (key == kKeyControl && !autoRepeat) snapOn_ = false;
}

void DrawEditController::OnKeyUp(int key) {
  if (key == kKeyControl) snapOn_ = true;
}

void DrawEditController::OnChar(int ch) {
  switch (ch) {
    case kCharTab:
      if (state_ != kSelected || !clicked_) return;
      {
        // Read before FinishSelection ends the selection it comes from. The search then repeats at
        // the original click point, not at the present mouse position, and goes on from this
        // object.
        DrawObject* previous = manager_.GetFirstSelected();
        FinishSelection(YASelectManager::kApply, kIdle);
        if (SelectAt(down_, previous)) state_ = kSelected;
      }
      break;
    case kCharEscape:
      if (state_ == kSelected) {
        // Escape drops the edits here, whereas a click elsewhere, Tab or loss of focus applies
        // them.
        FinishSelection(YASelectManager::kDiscard, kIdle);
      } else if (state_ == kToolArmed) {
        tool_.code = DrawTool::kSelect;
        state_ = kIdle;
      } else if (state_ == kPlacing) {
        capturing_ = false;
        FinishSelection(YASelectManager::kDelete, kToolArmed);
      } else {
        return;
      }
      break;
    case kCharSpace:
      if ((state_ != kSelected && state_ != kDragging && state_ != kPlacing) ||
          manager_.GetState() != YASelectManager::kOne)
        return;
      manager_.InvertSelectionColours();
      break;
    default:
      return;
  }
  UpdateFeedback();
}

void DrawEditController::OnFocusLost() {
  if (menuOpen_ || state_ != kSelected) return;
  FinishSelection(YASelectManager::kApply, kIdle);
  UpdateFeedback();
}

void DrawEditController::CancelSelection() {
  // Despite the method's name, pending edits are applied and not thrown away.
  ApplyAnySelection();
  state_ = kIdle;
  capturing_ = false;
  UpdateFeedback();
}

void DrawEditController::SelectObject(DrawObject* object) {
  ApplyAnySelection();
  manager_.GetSelectionList();
  manager_.AddToSelection(object);
  state_ = manager_.ActivateSelection() ? kSelected : kIdle;
  UpdateFeedback();
}

void DrawEditController::Paint(platform::DrawContext& dc) {
  if (!target_) return;
  if (state_ != kSelected) {
    target_->DrawAll(dc, false);
    return;
  }
  // The edited objects are left out here because the manager draws them itself just below.
  target_->DrawAll(dc, true);
  HandleMarks ignored;  // the overlay shows them
  manager_.DrawSelectionForPaint(dc, ignored);
}

void DrawEditController::UpdateFeedback() {
  HandleMarks shapes;
  if (state_ == kRubberBand && bandDrawn_) {
    shapes.push_back(platform::FeedbackShape::Frame(Logical(band_.Normalised()),
                                                    platform::Pen{kBandColour, 0, platform::PenStyle::Dot}));
  } else if (state_ == kSelected || state_ == kDragging || state_ == kPlacing) {
    // If the window has no context, the list stays empty and the old marks are cleared below.
    host_.WithClientContext([&](platform::DrawContext& dc) {
      if (state_ == kSelected)
        manager_.DrawSelectionMarks(dc, shapes);
      else
        manager_.DrawDragFeedback(dc, shapes);
    });
  }
  // Skips the overlay when it is empty and would stay so; an empty list must still be set over old
  // shapes to remove them.
  if (shapes.empty() && overlay_.Empty()) return;
  overlay_.Set(std::move(shapes));
}
