// Rounding and stepping through the preferred-number series E6..E96 and the 1-2-5 sequence.
#include "foundation/PreferredNumbers.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// IEC 60063 mantissas, each closed by 10.0 so that rounding up can reach the next decade.
constexpr std::array<double, 7> kE6 = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8, 10.0};
constexpr std::array<double, 13> kE12 = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10.0};
constexpr std::array<double, 25> kE24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0, 3.3,
                                         3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1, 10.0};
constexpr std::array<double, 49> kE48 = {
    1.00, 1.05, 1.10, 1.15, 1.21, 1.27, 1.33, 1.40, 1.47, 1.54, 1.62, 1.69, 1.78, 1.87, 1.96, 2.05, 2.15,
    2.26, 2.37, 2.49, 2.61, 2.74, 2.87, 3.01, 3.16, 3.32, 3.48, 3.65, 3.83, 4.02, 4.22, 4.42, 4.64, 4.87,
    5.11, 5.36, 5.62, 5.90, 6.19, 6.49, 6.81, 7.15, 7.50, 7.87, 8.25, 8.66, 9.09, 9.53, 10.0};
constexpr std::array<double, 97> kE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37, 1.40, 1.43, 1.47,
    1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10, 2.15, 2.21,
    2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09, 3.16, 3.24, 3.32,
    3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53, 4.64, 4.75, 4.87, 4.99,
    5.11, 5.23, 5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65, 6.81, 6.98, 7.15, 7.32, 7.50,
    7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76, 10.0};

// Pairs a mantissa table with its logarithms, so that Round can search and compare distances on
// the logarithmic scale. The table is held by reference and must outlive the object, as the
// constants above do.
template <std::size_t N>
struct Series {
  const std::array<double, N>& values;
  std::array<double, N> logs{};

  explicit Series(const std::array<double, N>& v) : values(v) {
    // The end logarithms are set exactly to 0 and 1, so the fraction computed in Round, which lies
    // between them, is bracketed from the start.
    logs[0] = 0.0;
    for (std::size_t i = 1; i + 1 < N; ++i) logs[i] = std::log10(values[i]);
    logs[N - 1] = 1.0;
  }

  // Splits log10(x) into a decade p and a fraction f, finds the two table entries around f and
  // scales the closer one back by the decade. For 4 in E6, f is 0.602, between 0.519 (3.3) and
  // 0.672 (4.7). The upper distance 0.070 is smaller than the lower 0.084, so the result is 4.7,
  // although both lie 0.7 away on a linear scale.
  double Round(double x) const {
    const double l = std::log10(x);
    const double p = std::floor(l);
    const double f = l - p;
    std::size_t lo = 0;
    std::size_t hi = N - 1;
    // Bisection keeps logs[lo] <= f <= logs[hi] and ends with neighbouring entries, so the table
    // must rise steadily.
    while (hi - lo > 1) {
      const std::size_t mid = (lo + hi) / 2;
      if (f > logs[mid])
        lo = mid;
      else
        hi = mid;
    }
    const std::size_t index = logs[hi] - f > f - logs[lo] ? lo : hi;
    return std::pow(10.0, p) * values[index];
  }
};

// Built on first use, so that callers from other start-up code find them ready.
template <std::size_t N>
const Series<N>& SeriesOf(const std::array<double, N>& values) {
  // There is one static object per length N, not per table. This works because the five tables
  // have different lengths; a second table of the same length would get the logarithms and values
  // of the first.
  static const Series<N> series(values);
  return series;
}

// Moves x by the average ratio of the series and rounds to the table. In E12 the ratio is about
// 1.212, so 4.7 goes up to 5.69, rounded to 5.6, and down to 3.88, rounded to 3.9.
double Step(double x, bool up, int perDecade, double (*round)(double)) {
  if (x <= 0) return x;
  const double ratio = std::pow(10.0, 1.0 / perDecade);
  return round(up ? x * ratio : x / ratio);
}

}  // namespace

double RoundToE6(double x) { return SeriesOf(kE6).Round(x); }
double RoundToE12(double x) { return SeriesOf(kE12).Round(x); }
double RoundToE24(double x) { return SeriesOf(kE24).Round(x); }
double RoundToE48(double x) { return SeriesOf(kE48).Round(x); }
double RoundToE96(double x) { return SeriesOf(kE96).Round(x); }

double RoundToPreferredValue(double x, int series) {
  switch (series) {
    case 1:
      return RoundToE6(x);
    case 2:
      return RoundToE12(x);
    case 3:
      return RoundToE24(x);
    case 4:
      return RoundToE48(x);
    case 5:
      return RoundToE96(x);
    default:
      return x;
  }
}

// The count per decade must belong to the same series as the rounding function, or steps could
// skip values or stay in place.
double StepE12(double x, bool up) { return Step(x, up, 12, RoundToE12); }
double StepE24(double x, bool up) { return Step(x, up, 24, RoundToE24); }
double StepE48(double x, bool up) { return Step(x, up, 48, RoundToE48); }
double StepE96(double x, bool up) { return Step(x, up, 96, RoundToE96); }

double NextValue125(double x, bool up) {
  if (x == 0) return 0;
  // Logarithms of sqrt(2), sqrt(10) and sqrt(50): the mid-points between 1, 2, 5 and 10.
  static const double kTo2 = std::log10(2.0) / 2;
  static const double kTo5 = std::log10(10.0) / 2;
  static const double kTo10 = std::log10(50.0) / 2;
  // For negative x, down is the direction that increases the magnitude.
  const bool awayFromZero = (x > 0) == up;
  // Doubling or halving lands near enough to the wanted neighbour for the mid-points to select it:
  // 2 doubles to 4, which becomes 5, and 5 halves to 2.5, which becomes 2.
  const double a = awayFromZero ? 2 * std::fabs(x) : std::fabs(x) / 2;
  const double l = std::log10(a);
  const double p = std::floor(l);
  const double f = l - p;
  const double m = f < kTo2 ? 1 : f < kTo5 ? 2 : f < kTo10 ? 5 : 10;
  const double result = std::pow(10.0, p) * m;
  return x < 0 ? -result : result;
}
