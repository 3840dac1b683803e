// Interpolation and integration of spectra on log-log axes.
#include "foundation/LogLogMath.h"

#include <cmath>

namespace {
constexpr double kTiny = 1e-60;
}

double LogLogInterpolate(double f1, double y1, double f2, double y2, double f) {
  if (f1 <= 0.0 || f1 >= f2) return y1;
  // Position of f on the log axis: 10 between 1 and 100 gives 0.5, making the result the geometric
  // mean of y1 and y2.
  const double m = std::log(f / f1) / std::log(f2 / f1);
  const double ly1 = std::log(y1 <= 0.0 ? kTiny : y1);
  const double ly2 = std::log(y2 <= 0.0 ? kTiny : y2);
  return std::exp(m * ly2 + (1.0 - m) * ly1);
}

double PowerLawIntegral(double f1, double y1, double f2, double y2) {
  if (f1 >= f2) return 0.0;
  const double L = std::log(f2 / f1);
  // The exponent plus one; near zero the integral of 1/f takes over.
  const double s = std::log(std::fabs(y2 / (std::fabs(y1) + kTiny)) + kTiny) / L + 1.0;
  // For y = 1/f from 1 to 10, s is about 0 and the general formula degenerates to 0 / 0; this
  // branch gives ln 10, about 2.303.
  if (std::fabs(s) < 0.01) return f1 * y1 * L;
  return (f2 * y2 - f1 * y1) / s;
}

double ScaleNoiseAboveFloor(double level, double floor, double ratio) {
  const double p = std::pow(10.0, level / 10.0);
  const double pf = std::pow(10.0, floor / 10.0);
  // Level 10, floor 0 and ratio 2 give (9 / 2 + 1) / 2 = 2.75, about 4.4 dB; 1e-30 keeps the
  // logarithm finite at zero.
  return 10.0 * std::log10(std::fabs(((p - pf) / ratio + pf) / ratio) + 1e-30);
}

double BandPassWeight(double f, double fHigh, double fLow) {
  return 1.0 / ((1.0 + f * f / (fHigh * fHigh)) * (1.0 + fLow * fLow / (f * f)));
}
