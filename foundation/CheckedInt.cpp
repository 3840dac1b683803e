// Checked conversion of whole-number values to int.
#include "foundation/CheckedInt.h"

bool FitsIntRange(double x, int low, int high) { return x >= low && x <= high; }

int CheckedInt(double x, int low, int high) {
  if (!(x >= low)) return low;
  if (x >= high) return high;
  // low <= x < high: the truncation is an int.
  return static_cast<int>(x);
}
