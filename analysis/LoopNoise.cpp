// The complex division of the loop's transfer functions and the dB conversion of the noise sources.
#include "analysis/LoopNoise.h"

#include <limits>

std::complex<double> DivideComplex(std::complex<double> a, std::complex<double> b) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
  if (!std::isfinite(br) || !std::isfinite(bi)) return {nan, nan};
  if (std::fabs(br) > std::fabs(bi)) {
    const double t = bi / br;
    const double d = br + bi * t;
    if (!std::isfinite(d) || d == 0) return {nan, nan};
    return {(ar + ai * t) / d, (ai - ar * t) / d};
  }
  if (bi == 0) return {nan, nan};
  const double t = br / bi;
  const double d = bi + br * t;
  if (!std::isfinite(d) || d == 0) return {nan, nan};
  return {(ar * t + ai) / d, (ai * t - ar) / d};
}

// exp is the cheaper form of 10^(x/10) on every grid point of every pass.
double NoiseDbToLinear(double dbc) { return dbc == -300 ? 0.0 : std::exp(0.23025850929940458 * dbc); }
