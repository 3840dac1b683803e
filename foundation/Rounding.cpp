// Rounding of values to short decimal forms.
#include "foundation/Rounding.h"

#include <cmath>

// The logarithm's fraction r places x within its decade. The fine limits lie near the logarithmic
// mid-points of 1, 2, 5 and 10, while the coarse ones lie near the logarithms of 2 and 5. So 3 (r
// = 0.477) gives 2 fine but 5 coarse.
double RoundToDecadeStep(double x, bool coarse) {
  if (x == 0.0) return 0.0;
  const double lg = std::log10(std::fabs(x));
  const double e = std::floor(lg);
  const double r = lg - e;
  double step;
  if (coarse) {
    step = r < 0.301 ? 2.0 : r < 0.699 ? 5.0 : 10.0;
  } else {
    step = r < 0.15 ? 1.0 : r < 0.5 ? 2.0 : r < 0.85 ? 5.0 : 10.0;
  }
  return step * std::pow(10.0, e);
}

double NearestPowerOfTen(double x) {
  // Written as a negation so that NaN also returns 0.
  if (!(x > 0.0)) return 0.0;
  return std::pow(10.0, std::floor(std::log10(x) + 0.5));
}

double RoundToSignificant(double x, int digits, int mode) {
  if (x == 0.0) return 0.0;
  // The factor c brings the wanted digits in front of the decimal point: 1234 with two digits
  // becomes 12.34, which gives 1200 for mode 0 and 1300 for mode 1.
  const double c = std::pow(10.0, digits - std::floor(std::log10(std::fabs(x))) - 1.0);
  double d = c * std::fabs(x);
  switch (mode) {
    case -1:
      d = std::floor(d);
      break;
    case 0:
      d = std::floor(d + 0.5);
      break;
    case 1:
      d = std::ceil(d);
      break;
    default:
      break;
  }
  return x < 0.0 ? -d / c : d / c;
}

bool DecadeRange(double x, double margin, double* low, double* high) {
  // Within this margin limit x cannot be close to both edges, so at most one side is widened. With
  // margin 0.1, 950 gives 100 to 10000.
  if (!(x > 0.0) || margin < 0.0 || margin > 0.316) return false;
  const double c = std::floor(std::log10(x));
  const double decade = std::pow(10.0, c);
  *low = x / decade < 1.0 + margin ? std::pow(10.0, c - 1.0) : decade;
  const double next = std::pow(10.0, c + 1.0);
  *high = next / x < 1.0 + margin ? std::pow(10.0, c + 2.0) : next;
  return true;
}

bool IsNearInteger(double x, double tolerance) { return std::fabs(std::floor(x + 0.5) - x) < tolerance; }
