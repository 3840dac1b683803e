// Lines and rectangles kept inside a clip rectangle by computing the crossing points at the frame.
#pragma once

#include <vector>

#include "platform/core/DrawTypes.h"

namespace platform {
class DrawContext;
}

// Integer coordinates in the context's logical units. A point on the frame
// counts as inside. Connected lines are drawn as one polyline per run inside
// the frame; Flush draws the run so far, and must come before the pen
// changes or anything else is drawn on the context.
class ClippedDC {
 public:
  // Outcode bits of a point outside the rectangle.
  static constexpr int kLeft = 1;
  static constexpr int kRight = 2;
  static constexpr int kBottom = 4;  // y above the rectangle's larger y
  static constexpr int kTop = 8;     // y below its smaller y

  explicit ClippedDC(platform::DrawContext& dc);
  virtual ~ClippedDC();
  ClippedDC(const ClippedDC&) = delete;
  ClippedDC& operator=(const ClippedDC&) = delete;

  // Stored normalised: left <= right, top <= bottom (top the smaller y).
  void SetClipRect(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // The part of the rectangle inside the clip rectangle, with the context's pen and brush.
  void Rectangle(int left, int top, int right, int bottom);
  void Flush();

  platform::DrawContext& Context() { return dc_; }
  int Outcode(int x, int y) const;

 private:
  // The y where the segment reaches x = e (or x at y = e), rounded; false
  // for a segment parallel to that edge.
  static bool CrossX(int x0, int y0, int x1, int y1, int e, int* y);
  static bool CrossY(int x0, int y0, int x1, int y1, int e, int* x);
  void StartRun(int x, int y);
  void Extend(int x, int y) { run_.push_back({static_cast<double>(x), static_cast<double>(y)}); }

  int x_ = 0;
  int y_ = 0;
  int outcode_ = 0;
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
  platform::DrawContext& dc_;
  // The points of the run being drawn; its last one is the current point.
  std::vector<platform::LogicalPoint> run_;
};
