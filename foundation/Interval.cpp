// Operations on a closed frequency range.
#include "foundation/Interval.h"

#include <algorithm>
#include <utility>

#include "foundation/ValueWithUnits.h"

namespace {

// The two-value constructor and the public fields can leave the bounds reversed, so Extend and
// Intersect sort them with this before comparing.
void Order(double& low, double& high) {
  if (high < low) std::swap(low, high);
}

}  // namespace

void Interval::Set(double a, double b) {
  low = std::min(a, b);
  high = std::max(a, b);
}

void Interval::Extend(const Interval& other) {
  Order(low, high);
  low = std::min(low, other.low);
  high = std::max(high, other.high);
}

bool Interval::Intersect(double a, double b) {
  Order(low, high);
  if (b < low || a > high) {
    low = high = 0.0;
    return false;
  }
  // Ranges that only touch get here too: [1, 2] cut with [2, 3] becomes (2, 2), and the strict
  // comparison at the end returns false without clearing the bounds to zero.
  low = std::max(low, a);
  high = std::min(high, b);
  Order(low, high);
  return low < high;
}

void Interval::Transform(double scale, double offset) {
  low = scale * low + offset;
  high = scale * high + offset;
  // A negative scale swaps the bounds: [1, 3] with scale -1 and offset 10 gives 9 and 7, stored as
  // [7, 9].
  Order(low, high);
}

std::string Interval::Format(int mode) const {
  if (mode != 1 && mode != 2) return std::string();
  ValueWithUnits lowText(low);
  ValueWithUnits highText(high);
  std::string out = mode == 1 ? "(" : "";
  out += lowText.Text();
  out += mode == 1 ? ", " : " to ";
  out += highText.Text();
  if (mode == 1) out += ")";
  return out;
}

Interval Intersection(double low1, double high1, double low2, double high2) {
  const double low = std::max(low1, low2);
  const double high = std::min(high1, high2);
  if (high < low) return Interval();
  return Interval(low, high);
}
