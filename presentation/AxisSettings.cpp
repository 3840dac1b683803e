// Checks and repairs of axis settings before the axis-scale page shows them.
#include "presentation/AxisSettings.h"

#include <cmath>

// Checks the settings of one axis and, with fix, repairs them in place, so that later tests see
// corrected values. The range comes first, because the division size and count of a linear axis
// follow from its span; a log axis skips them. The result is false when a fault was found, even if
// it was repaired.
bool AxisSettings::Validate(bool fix) {
  bool ok = true;
  if (logScale) {
    if (centreSpan) {
      ok = false;
      if (fix) centreSpan = 0;
    }
    if (low <= 0) {
      ok = false;
      if (fix) low = std::fabs(low);
    }
    if (high <= 0) {
      ok = false;
      if (fix) high = std::fabs(high) > low ? std::fabs(high) : 10 * low;
    }
  } else {
    if (centreSpan) {
      if (high <= 0) {
        ok = false;
        if (fix) high = std::fabs(low) != 0 ? std::fabs(low) : 1.0;
      }
    } else if (low >= high) {
      ok = false;
      if (fix) {
        // Low 5 and high 2 give 2 + 5 + 5 = 12; when both are 0 the sum is not above low, and low
        // + 1 is used.
        high = std::fabs(high) + std::fabs(low) + low;
        if (!(high > low)) high = low + 1;
      }
    }
    const double span = centreSpan ? high : high - low;
    if (byDivisions) {
      if (numDivs < 1 || numDivs > 50) {
        ok = false;
        if (fix) numDivs = 10;
      }
      if (fix) divisionSize = span / numDivs;
    } else {
      const double n = divisionSize > 0 ? std::floor(span / divisionSize + 0.5) : 0.0;
      if (divisionSize > 0 && n >= 1 && n <= 50) {
        if (fix) numDivs = static_cast<int>(n);
      } else {
        ok = false;
        if (fix) {
          numDivs = 10;
          divisionSize = span / 10;
        }
      }
    }
  }
  if (minorPerDecade != 0 && minorPerDecade != 3 && minorPerDecade != 9) {
    ok = false;
    if (fix) minorPerDecade = 0;
  }
  return ok;
}
