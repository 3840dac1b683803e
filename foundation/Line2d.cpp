// A straight line in the plane in normalised form.
#include "foundation/Line2d.h"

#include <cmath>

bool Line2d::SetThrough(double x1, double y1, double x2, double y2) {
  const double na = y2 - y1;
  const double nb = x1 - x2;
  const double n = std::sqrt(na * na + nb * nb);
  if (n == 0) {
    a = b = c = 0;
    return false;
  }
  a = na / n;
  b = nb / n;
  c = -(na * x2 + nb * y2) / n;
  return true;
}

double Line2d::DistanceOf(double x, double y) const { return std::fabs(a * x + b * y + c); }
