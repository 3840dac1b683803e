// Linear interpolation in tables held as vectors of interleaved (x, y) pairs or of rows.
#include "foundation/TableInterpolation.h"

#include <cmath>

namespace {

// Reads pairs from either a vector (range-tested) or a plain array of known length.
template <class Table>
bool FindSegment(const Table& t, int values, double x, int* found) {
  // Segment i reads up to index 2i + 3, so 6 values allow segments 0 and 1, and an odd value at
  // the end is ignored.
  for (int i = 0; 2 * i + 3 < values; ++i) {
    // The product is negative between the ends and 0 on one of them. An x on a shared point
    // therefore belongs to the earlier segment.
    if ((t[2 * i + 2] - x) * (t[2 * i] - x) <= 0) {
      *found = i;
      return true;
    }
  }
  return false;
}

template <class Table>
double OnSegment(const Table& t, int i, double x) {
  const double x0 = t[2 * i], y0 = t[2 * i + 1], x1 = t[2 * i + 2], y1 = t[2 * i + 3];
  // A vertical step takes its first y, which also avoids dividing by zero.
  if (x1 == x0) return y0;
  // Through (0, 10) and (4, 30), x = 1 gives 10 - (-1 / 4) * 20 = 15. An x beyond the ends extends
  // the line.
  return y0 - (x0 - x) / (x1 - x0) * (y1 - y0);
}

}  // namespace

bool FindXSegment(const Vector<double>& t, double x, int* i) {
  if (t.n < 4) return false;
  return FindSegment(t, t.n, x, i);
}

bool InterpolateYAtX(const Vector<double>& t, double* y, double x, int outside) {
  if (t.n < 4) return false;
  int i;
  if (FindSegment(t, t.n, x, &i)) {
    *y = OnSegment(t, i, x);
    return true;
  }
  // Index of the last whole segment: 6 values hold three points, giving 1.
  const int last = t.n / 2 - 2;
  if (outside == 1) {
    *y = OnSegment(t, x > t[0] ? last : 0, x);
    return true;
  }
  if (outside == 2) {
    *y = x < t[0] ? t[1] : t[2 * last + 3];
    return true;
  }
  return false;
}

double InterpolateInSegment(const Vector<double>& t, double x, const int* i) {
  if (t.n < 4) return 0;
  if (!i || *i < 0 || 2 * *i + 3 >= t.n) return t[1];
  return OnSegment(t, *i, x);
}

bool InterpolateXAtY(const Vector<double>& t, double y, double* x) {
  // With fewer than 4 values the condition fails at once, so no separate size test is needed.
  for (int i = 0; 2 * i + 3 < t.n; ++i) {
    const double x0 = t[2 * i], y0 = t[2 * i + 1], x1 = t[2 * i + 2], y1 = t[2 * i + 3];
    if ((y1 - y) * (y0 - y) <= 0) {
      *x = y1 == y0 ? x0 : x0 - (y0 - y) / (y1 - y0) * (x1 - x0);
      return true;
    }
  }
  return false;
}

bool InterpolatePoints(const double* points, int values, double* y, double x) {
  if (!points || values < 4) return false;
  int i;
  if (!FindSegment(points, values, x, &i)) return false;
  *y = OnSegment(points, i, x);
  return true;
}

bool InterpolateTable(const Vector<double>& t, double* y, double x, int columns, double column,
                      bool extrapolateColumns) {
  // NaN would fail every comparison below and reach the cast to int.
  if (columns < 1 || std::isnan(column)) return false;
  const int width = columns + 1;
  // Integer division drops an incomplete last row.
  const int rows = t.n / width;
  int r = 0;
  while (r + 1 < rows && (t[(r + 1) * width] - x) * (t[r * width] - x) > 0) ++r;
  if (r + 1 >= rows) return false;
  const double x0 = t[r * width], x1 = t[(r + 1) * width];
  // Two rows with equal x would make the division for s below divide by zero.
  if (x0 == x1) return false;

  // Compared before any conversion so that a far-out column index is never cast to int.
  int g;
  double fraction;
  // g is held within 0 to columns - 2 while fraction may leave 0 to 1: with 3 columns, column 2.5
  // gives g = 1 and fraction 1.5.
  if (extrapolateColumns && columns >= 2) {
    if (column < 0) {
      g = 0;
    } else if (column >= columns - 2) {
      g = columns - 2;
    } else {
      g = static_cast<int>(std::floor(column));
    }
    fraction = column - g;
  } else if (column < 0) {
    g = 0;
    fraction = 0;
  } else if (column >= columns - 1) {
    g = columns - 1;
    fraction = 0;
  } else {
    g = static_cast<int>(std::floor(column));
    fraction = column - g;
  }

  const double s = (x - x0) / (x1 - x0);
  auto inColumn = [&](int c) {
    // The extra 1 steps over the x at the head of the row.
    const double v0 = t[r * width + 1 + c], v1 = t[(r + 1) * width + 1 + c];
    return v0 + s * (v1 - v0);
  };
  double v = inColumn(g);
  // When g is the last column, fraction is 0, and this test keeps g + 1 from reading past the row.
  if (fraction != 0) v += (inColumn(g + 1) - v) * fraction;
  *y = v;
  return true;
}
