// Points, sizes and rectangles of drawing objects, in the host's integer logical units (y grows upward).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

struct DrawPoint {
  int x = 0;
  int y = 0;
  bool operator==(const DrawPoint&) const = default;
};

struct DrawSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const DrawSize&) const = default;
};

// Corners in any order; Normalised puts left <= right and top <= bottom.
struct DrawRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const DrawRect&) const = default;

  DrawRect Normalised() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  // For a normalised rectangle; edges count as inside.
  bool Contains(DrawPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  // Worked out in a wider type and held to int, so that edges far apart give a large width, never an
  // overflow.
  int Width() const { return Held(std::int64_t{right} - left); }
  int Height() const { return Held(std::int64_t{bottom} - top); }
  // The smallest rectangle round both, for normalised rectangles.
  DrawRect United(const DrawRect& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  // Widened by a unit each side where narrower than 2, so a thin object keeps an area to hit and repaint.
  DrawRect WidenedWhereThin() const {
    DrawRect r = *this;
    if (r.Width() < 2) {
      r.left = Held(std::int64_t{r.left} - 1);
      r.right = Held(std::int64_t{r.right} + 1);
    }
    if (r.Height() < 2) {
      r.top = Held(std::int64_t{r.top} - 1);
      r.bottom = Held(std::int64_t{r.bottom} + 1);
    }
    return r;
  }

 private:
  static int Held(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
};
