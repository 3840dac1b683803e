// Clipping of lines at the plot frame with integer crossing points.
#include "presentation/ClippedDC.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/DrawContext.h"

namespace {

// Nearest integer of num / den, halves away from zero.
std::int64_t RoundDiv(std::int64_t num, std::int64_t den) {
  // With the sign moved to the numerator, den / 2 is a positive half: 7 / -2 becomes -7 / 2 and
  // gives -((7 + 1) / 2) = -4.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

}  // namespace

// Room for a long curve, so that drawing one allocates nothing more.
ClippedDC::ClippedDC(platform::DrawContext& dc) : dc_(dc) { run_.reserve(1024); }

// Draws what is still pending, so the context must outlive this object.
ClippedDC::~ClippedDC() { Flush(); }

// The last point stays in the run, so that a later LineTo continues from it; a lone point draws
// nothing and is kept.
void ClippedDC::Flush() {
  if (run_.size() >= 2) {
    dc_.Polyline(run_);
    run_.erase(run_.begin(), run_.end() - 1);
  }
}

void ClippedDC::StartRun(int x, int y) {
  Flush();
  // Flush keeps one point, which would otherwise join the old run to the new one.
  run_.clear();
  Extend(x, y);
}

void ClippedDC::SetClipRect(int left, int top, int right, int bottom) {
  // The current point's outcode is not renewed here, so a MoveTo is needed before the next LineTo.
  left_ = std::min(left, right);
  right_ = std::max(left, right);
  top_ = std::min(top, bottom);
  bottom_ = std::max(top, bottom);
}

int ClippedDC::Outcode(int x, int y) const {
  int code = 0;
  if (x < left_) code |= kLeft;
  if (x > right_) code |= kRight;
  if (y < top_) code |= kTop;
  if (y > bottom_) code |= kBottom;
  return code;
}

bool ClippedDC::CrossX(int x0, int y0, int x1, int y1, int e, int* y) {
  // A segment parallel to the edge would make the divisor below zero. Otherwise, from (0, 0) to
  // (10, 5) with e = 4, the result is RoundDiv(20, 10) = 2.
  if (x1 == x0) return false;
  *y = static_cast<int>(y0 + RoundDiv(static_cast<std::int64_t>(y1 - y0) * (e - x0), x1 - x0));
  return true;
}

bool ClippedDC::CrossY(int x0, int y0, int x1, int y1, int e, int* x) {
  if (y1 == y0) return false;
  *x = static_cast<int>(x0 + RoundDiv(static_cast<std::int64_t>(x1 - x0) * (e - y0), y1 - y0));
  return true;
}

void ClippedDC::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  outcode_ = Outcode(x, y);
  // An outside point starts no run; points gathered earlier stay pending until the next run or
  // Flush.
  if (outcode_ == 0) StartRun(x, y);
}

// Replaces an outside start by its entry point, then either extends the run to an inside end or
// closes it at the exit point. With a frame of 0 to 100 both ways, (-50, 50) to (150, 50) enters
// at (0, 50) and leaves at (100, 50).
void ClippedDC::LineTo(int x1, int y1) {
  const int c1 = Outcode(x1, y1);
  if (outcode_ & c1) {
    // Both ends beyond the same side: the segment cannot reach the frame,
    // though the line through it may.
    x_ = x1;
    y_ = y1;
    outcode_ = c1;
    return;
  }
  if (outcode_ != 0) {
    // Where the segment enters the rectangle, if it does.
    bool found = false;
    int ex = 0, ey = 0;
    if (outcode_ & (kLeft | kRight)) {
      const int e = (outcode_ & kLeft) ? left_ : right_;
      int y;
      if (CrossX(x_, y_, x1, y1, e, &y) && y >= top_ && y <= bottom_) {
        found = true;
        ex = e;
        ey = y;
      }
    }
    // A start off a corner has two bits, so the second edge is tried when the first crossing
    // misses. From (-20, -50) to (80, 50), x = 0 is reached at y = -30, outside, and y = 0 at x =
    // 30, the entry.
    if (!found && (outcode_ & (kTop | kBottom))) {
      const int e = (outcode_ & kTop) ? top_ : bottom_;
      int x;
      if (CrossY(x_, y_, x1, y1, e, &x) && x >= left_ && x <= right_) {
        found = true;
        ex = x;
        ey = e;
      }
    }
    if (c1 == 0) {
      if (found) {
        StartRun(ex, ey);
        Extend(x1, y1);
      } else {
        StartRun(x1, y1);
      }
      x_ = x1;
      y_ = y1;
      outcode_ = 0;
      return;
    }
    if (!found) {
      x_ = x1;
      y_ = y1;
      outcode_ = c1;
      return;
    }
    StartRun(ex, ey);
    // From here on the segment is treated as one that starts inside, at the entry point.
    x_ = ex;
    y_ = ey;
    outcode_ = 0;
  }
  if (c1 == 0) {
    // Before the first MoveTo the current point counts as inside while the run is still empty.
    if (run_.empty()) Extend(x_, y_);
    Extend(x1, y1);
    x_ = x1;
    y_ = y1;
    return;
  }
  // Where it leaves.
  bool found = false;
  int xx = 0, xy = 0;
  if (c1 & (kLeft | kRight)) {
    const int e = (c1 & kLeft) ? left_ : right_;
    int y;
    if (CrossX(x_, y_, x1, y1, e, &y) && y >= top_ && y <= bottom_) {
      found = true;
      xx = e;
      xy = y;
    }
  }
  if (!found && (c1 & (kTop | kBottom))) {
    const int e = (c1 & kTop) ? top_ : bottom_;
    int x;
    if (CrossY(x_, y_, x1, y1, e, &x) && x >= left_ && x <= right_) {
      found = true;
      xx = x;
      xy = e;
    }
  }
  if (found) {
    if (run_.empty()) Extend(x_, y_);
    Extend(xx, xy);
  }
  Flush();
  run_.clear();
  // The true end is kept, not the crossing, so that the next segment is clipped along its own
  // line.
  x_ = x1;
  y_ = y1;
  outcode_ = c1;
}

void ClippedDC::Rectangle(int left, int top, int right, int bottom) {
  // Pending lines go out first, to keep the order of the calls.
  Flush();
  const int l = std::max(std::min(left, right), left_);
  const int r = std::min(std::max(left, right), right_);
  const int t = std::max(std::min(top, bottom), top_);
  const int b = std::min(std::max(top, bottom), bottom_);
  // Without an overlap the limits cross over; a rectangle that only touches the frame is still
  // drawn.
  if (l > r || t > b) return;
  dc_.Rectangle(platform::LogicalRect{static_cast<double>(l), static_cast<double>(t), static_cast<double>(r),
                                      static_cast<double>(b)});
}
