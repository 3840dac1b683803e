// Lines and rectangles kept inside a clip rectangle by computing the crossing points at the frame.
#pragma once

namespace platform {
class DrawContext;
}

// Integer coordinates in the context's logical units. A point on the frame
// counts as inside.
class ClippedDC {
 public:
  // Outcode bits of a point outside the rectangle.
  static constexpr int kLeft = 1;
  static constexpr int kRight = 2;
  static constexpr int kBottom = 4;  // y above the rectangle's larger y
  static constexpr int kTop = 8;     // y below its smaller y

  explicit ClippedDC(platform::DrawContext& dc) : dc_(dc) {}
  virtual ~ClippedDC() = default;

  // Stored normalised: left <= right, top <= bottom (top the smaller y).
  void SetClipRect(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // The part of the rectangle inside the clip rectangle, with the context's pen and brush.
  void Rectangle(int left, int top, int right, int bottom);

  platform::DrawContext& Context() { return dc_; }
  int Outcode(int x, int y) const;

 private:
  // The y where the segment reaches x = e (or x at y = e), rounded; false
  // for a segment parallel to that edge.
  static bool CrossX(int x0, int y0, int x1, int y1, int e, int* y);
  static bool CrossY(int x0, int y0, int x1, int y1, int e, int* x);

  int x_ = 0;
  int y_ = 0;
  int outcode_ = 0;
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
  platform::DrawContext& dc_;
};
