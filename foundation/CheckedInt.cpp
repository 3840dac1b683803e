// Checked conversion of whole-number values to int.
#include "foundation/CheckedInt.h"

#include <limits>

bool FitsIntRange(double x, int low, int high) { return x >= low && x <= high; }

int CheckedInt(double x, int low, int high) {
  if (!(x >= low)) return low;
  if (x >= high) return high;
  // low <= x < high: the truncation is an int.
  return static_cast<int>(x);
}

int CheckedInt(double x) {
  return CheckedInt(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}
