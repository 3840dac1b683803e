// Complex division and squared magnitude written out, for the loops that evaluate a response over a grid.
#pragma once

#include <complex>

namespace loopfilter_math {

// Plain complex division: the grids run it at every point, and the library's
// form with its infinity and NaN recovery costs a call each time.
inline std::complex<double> Div(std::complex<double> a, std::complex<double> b) {
  const double den = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / den,
          (a.imag() * b.real() - a.real() * b.imag()) / den};
}

inline double Norm(std::complex<double> a) { return a.real() * a.real() + a.imag() * a.imag(); }

}  // namespace loopfilter_math
