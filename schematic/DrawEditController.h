// The edit mode of a window that shows a drawing: click and rubber-band selection, handle drags with grid
// snapping, new objects drawn point by point with the current tool, right clicks and the keys, driven
// by the mouse and key events the window hands it in logical units.
#pragma once

#include <memory>

#include "platform/core/FeedbackOverlay.h"
#include "schematic/DrawGeometry.h"
#include "schematic/DrawTool.h"
#include "schematic/YASelectManager.h"

class CYADoc;
class DrawObject;
class ViewDelegate;
class YADrawing;

// What the edit mode needs of the container it edits; a stand-alone drawing and a worksheet give it.
class DrawEditTarget {
 public:
  virtual ~DrawEditTarget() = default;
  virtual DrawObject* HitTest(DrawPoint p, int tolerance, DrawObject* after) = 0;
  // Fills the manager's selection list with the objects wholly inside the rectangle.
  virtual void SelectInRect(const DrawRect& r, YASelectManager& manager) = 0;
  // Takes ownership.
  virtual void AddObject(DrawObject* object) = 0;
  virtual void DrawAll(platform::DrawContext& dc, bool skipEdited) = 0;
};

// How a window drives it: SetDrawing (or SetSheet for a worksheet), SetDragSize (the system's drag distance
// in logical units), then forward left button down, move and up, right button down, key down and up,
// characters and focus loss, each point already converted to logical units (0.1 mm, y up). The window shows
// Feedback() over its buffered drawing (the overlay tells it of every change through SetChanged) and paints
// with Paint. The selection manager's host is the window's view delegate, whose CancelSelection and
// SelectObject call the operations of the same names here.
//
// States: 0 idle, 1 rubber band, 3 selection active, 4 dragging a handle, 5 tool armed (the next click
// starts a new object), 6 placing the points of a new object.
class DrawEditController {
 public:
  enum State { kIdle = 0, kRubberBand = 1, kSelected = 3, kDragging = 4, kToolArmed = 5, kPlacing = 6 };
  // Keys as the desktop's virtual-key codes; characters as their codes.
  static constexpr int kKeyControl = 0x11;
  static constexpr int kCharTab = 0x09;
  static constexpr int kCharEscape = 0x1B;
  static constexpr int kCharSpace = 0x20;
  // What a right click asks of the window.
  enum RightClick { kRightNothing = 0, kRightHandled = 1, kRightShowMenu = 2 };
  static constexpr platform::Colour kBandColour = 0x4B86AD;

  explicit DrawEditController(ViewDelegate& host);
  DrawEditController(const DrawEditController&) = delete;
  DrawEditController& operator=(const DrawEditController&) = delete;

  // Finishes any selection applying its edits; the tool goes back to selecting. Null edits nothing.
  void SetDrawing(YADrawing* drawing);
  void SetSheet(CYADoc* sheet);
  bool HasTarget() const { return target_ != nullptr; }
  YASelectManager& Manager() { return manager_; }
  DrawTool& Tool() { return tool_; }
  int GetState() const { return state_; }

  // Picks a tool: a code from 1 arms it (the next click starts an object), 0 goes back to selecting;
  // a selection in progress is finished applying its edits first.
  void ArmTool(int code);

  // Snapping: x rounds halves up, y rounds halves away from zero, to the spacing.
  void SetSnapSpacing(DrawSize spacing) { snap_ = spacing; }
  DrawSize GetSnapSpacing() const { return snap_; }
  void SetSnapOn(bool on) { snapOn_ = on; }
  bool IsSnapOn() const { return snapOn_; }
  DrawPoint Snap(DrawPoint p) const;
  // The drag distance of the system in logical units: a button release within half of it from the
  // press is a click, and after every rubber band it becomes the hit tolerance (2 before the first).
  void SetDragSize(DrawSize logical) { dragSize_ = logical; }
  int GetHitTolerance() const { return tolerance_; }
  // True from a press that starts a band, a drag or a new object until it ends.
  bool IsCapturing() const { return capturing_; }

  void OnLeftDown(DrawPoint p);
  void OnMouseMove(DrawPoint p);
  void OnLeftUp(DrawPoint p);
  // In states 0 and 3 the click first selects what is under the point; a selection's object may
  // handle the click itself (its properties), else the window shows its menu. In state 6 a click on
  // the point being placed ends the new poly-line. `screen` is handed to the object.
  int OnRightDown(DrawPoint p, DrawPoint screen);
  // Control turns snapping off while held (auto-repeats aside); its release turns it on, whatever it was.
  void OnKeyDown(int key, bool autoRepeat);
  void OnKeyUp(int key);
  // Tab after a plain click selects the next object under the press point; Escape discards a
  // selection, disarms a tool or deletes an object being placed; Space inverts a single selection's colours.
  void OnChar(int ch);
  // A selection is finished applying its edits, unless a menu of the window is open.
  void OnFocusLost();
  void SetMenuOpen(bool open) { menuOpen_ = open; }

  // The view delegate's: finish applying, idle; make the object the only selection.
  void CancelSelection();
  void SelectObject(DrawObject* object);

  // The drawing as the window paints it: in state 3 without the objects in edit, then the copies of
  // selected plots; the feedback is the overlay's.
  void Paint(platform::DrawContext& dc);
  platform::FeedbackOverlay& Feedback() { return overlay_; }
  const DrawRect& GetBand() const { return band_; }

 private:
  void SetTarget(std::unique_ptr<DrawEditTarget> target);
  bool SnapsFor(const SelectHandle* handle) const;
  bool SelectAt(DrawPoint p, DrawObject* after);
  // Ends a selection or a new object in progress, applying its edits.
  void ApplyAnySelection();
  void FinishSelection(int mode, int nextState);
  void PlaceNext(DrawPoint q);
  void UpdateFeedback();
  // Repaints what the edit copies covered before a drag step (`before`) and cover now.
  void RepaintEdited(const DrawRect& before);

  ViewDelegate& host_;
  std::unique_ptr<DrawEditTarget> target_;
  YASelectManager manager_;
  DrawTool tool_;
  platform::FeedbackOverlay overlay_;
  int state_ = kIdle;
  bool menuOpen_ = false;
  bool capturing_ = false;
  bool clicked_ = false;
  bool bandDrawn_ = false;
  DrawRect band_;
  DrawPoint down_;
  DrawPoint last_;
  DrawPoint lastDrag_;
  int tolerance_ = 2;
  DrawSize dragSize_{4, 4};
  DrawSize snap_{25, 25};
  bool snapOn_ = true;
};
