// Selection handles: the small areas of a selected object that the user grabs to move a point, an edge or
// the whole object; they act on the selection's edit copy through the object's handle operations.
#pragma once

#include <string>
#include <vector>

#include "foundation/Line2d.h"
#include "platform/core/DrawTypes.h"
#include "platform/core/FeedbackOverlay.h"
#include "schematic/DrawGeometry.h"

class DrawObject;
class ViewDelegate;
class YADrawText;
class YASelectManager;

namespace platform {
class DrawContext;
}

// The marks a handle shows are shapes on the view's feedback overlay, drawn
// over the drawing and taken away by repainting, never drawn twice.
using HandleMarks = std::vector<platform::FeedbackShape>;

class SelectHandle {
 public:
  // Bits of flags.
  static constexpr int kMovesY = 0x01;
  static constexpr int kMovesX = 0x02;
  static constexpr int kLargePick = 0x04;
  static constexpr int kRing = 0x08;        // square handles: only a ring inside the area is hit
  static constexpr int kObjectArea = 0x10;  // square handles: the object's rectangle, no mark
  static constexpr int kMarkWhileActive = 0x20;
  static constexpr int kHidesOthers = 0x40;  // while active the other handles are not drawn
  static constexpr int kNoSnap = 0x80;

  // Cursor indexes of the manager's table.
  static constexpr int kNoCursor = 0;
  static constexpr int kCross = 1;
  static constexpr int kArrow = 2;
  static constexpr int kSizeNS = 3;
  static constexpr int kSizeWE = 4;
  static constexpr int kSizeNESW = 5;
  static constexpr int kSizeNWSE = 6;
  static constexpr int kMove = 7;

  SelectHandle(YASelectManager& manager, DrawObject* object, int code, int flags, int cursor);
  virtual ~SelectHandle() = default;
  SelectHandle(const SelectHandle&) = delete;
  SelectHandle& operator=(const SelectHandle&) = delete;

  // Places the point of an object being drawn.
  virtual void PlacePoint(DrawPoint p);
  virtual void ShowExtra(platform::DrawContext&, bool /*on*/) {}
  // Takes position and area from the object.
  virtual void UpdatePosition() = 0;
  // 2 when the point grabs the handle, else 0.
  virtual int HitTest(DrawPoint p) const = 0;
  virtual void SetActive(bool on) { active = on ? 1 : 0; }
  virtual void StartDrag(DrawPoint p);
  // The drag follows the mouse only along the directions the flags allow.
  virtual void DragTo(DrawPoint p);
  virtual void Drop(DrawPoint p);
  virtual void DrawMark(const platform::DrawContext&, HandleMarks&) {}
  // The mark while nothing or this is dragged, unless the active handle hides the others.
  virtual void DrawNormal(const platform::DrawContext& dc, int activeFlags, HandleMarks& marks);
  virtual void DrawIfActive(const platform::DrawContext& dc, int activeFlags, HandleMarks& marks);
  virtual bool SetCursorIfHit(DrawPoint p);

  ViewDelegate* host = nullptr;
  DrawObject* object = nullptr;  // the edit copy; none for the group handle
  int code = 0;
  int flags = 0;
  int hasCursor = 0;
  int cursor = 0;
  int active = 0;
  DrawPoint position;
  DrawPoint dragPosition;
  DrawPoint lastMouse;
  int placesPoint = 0;  // 1 for the handle that places the next vertex of a new poly-line

 protected:
  YASelectManager& manager_;
};

// Windows' point-in-rectangle: the left and top edges are inside, the right
// and bottom ones outside; `r` normalised.
bool PointInArea(const DrawRect& r, DrawPoint p);

// A square round a point, or with kObjectArea the rectangle the object gives.
class RectangularHandle : public SelectHandle {
 public:
  RectangularHandle(YASelectManager& manager, DrawObject* object, int code, int flags, int cursor);

  void UpdatePosition() override;
  int HitTest(DrawPoint p) const override;
  // A square of twice the pick size in device pixels, whatever the zoom; it becomes the hit area.
  void DrawMark(const platform::DrawContext& dc, HandleMarks& marks) override;

  DrawSize pick;
  DrawRect area;
};

// The whole length of a line segment: hit near the line, between its ends.
class LineSegmentHandle : public SelectHandle {
 public:
  LineSegmentHandle(YASelectManager& manager, DrawObject* object, int code, int flags, int cursor);

  void UpdatePosition() override;
  int HitTest(DrawPoint p) const override;

  DrawPoint secondEnd;
  Line2d segment;
  int pickWidth = 0;
  DrawRect area;
};

// Drags a selection of several objects at once.
class GroupSelectionHandle : public SelectHandle {
 public:
  GroupSelectionHandle(YASelectManager& manager, int flags, int cursor);

  void UpdatePosition() override;
  int HitTest(DrawPoint p) const override;
  void StartDrag(DrawPoint p) override;
  void DragTo(DrawPoint p) override;
  void Drop(DrawPoint p) override;
  // A dotted red frame round the selection.
  void DrawMark(const platform::DrawContext& dc, HandleMarks& marks) override;

  DrawRect area;
};

// Moves a text: while dragged it shows the text itself at the moving place.
class TextHandle : public SelectHandle {
 public:
  TextHandle(YASelectManager& manager, YADrawText* text, int code, int flags, int cursor);

  void UpdatePosition() override;
  int HitTest(DrawPoint p) const override;
  // The text's lines in its font, a light-grey frame round them and a red dot at the anchor.
  void DrawMark(const platform::DrawContext& dc, HandleMarks& marks) override;

  std::string text;
  std::vector<std::string> lines;
  int alignment = 0;
  platform::Font font;
  int lineHeight = 0;
  DrawRect area;
  int width = 0;
  int height = 0;
};
