// TruncateToInt: a double turned into an integer setting, toward zero, without overflow.
#pragma once

#include <climits>
#include <cmath>

// Values beyond the int range stop at its ends and NaN gives 0, so that a
// damaged or extreme input never reaches an undefined conversion.
inline int TruncateToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT_MAX;
  if (x <= -2147483648.0) return INT_MIN;
  return static_cast<int>(x);
}
