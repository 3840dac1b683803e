// Brent's method and the false-position root finder.
#include "foundation/RootFinder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int kMaxIterations = 100;
// Twice the double-precision machine epsilon.
constexpr double kTwoEpsilon = 4.440892098500626e-16;

bool SameSign(double u, double v) { return (u > 0.0 && v > 0.0) || (u < 0.0 && v < 0.0); }

// The trace line is built on the stack: the designers run many searches per design. Its number
// looks like a default-formatted stream (six significant digits) and is C-locale whatever the
// process locale is.
void ReportSuccess(double root, int iterations) {
  static constexpr char kHead[] = "Brent returning ";
  static constexpr char kMiddle[] = " after ";
  static constexpr char kTail[] = " iterations\n";
  char line[96];
  char* p = std::copy(kHead, kHead + sizeof kHead - 1, line);
  p = std::to_chars(p, line + sizeof line, root, std::chars_format::general, 6).ptr;
  p = std::copy(kMiddle, kMiddle + sizeof kMiddle - 1, p);
  p = std::to_chars(p, line + sizeof line, iterations).ptr;
  p = std::copy(kTail, kTail + sizeof kTail - 1, p);
  std::fwrite(line, 1, static_cast<size_t>(p - line), stdout);
}

}  // namespace

bool FindRootBrent(dFuncBase& f, double* root, double x1, double x2, double tol) {
  double a = x1;
  double b = x2;
  double fa = f(a);
  double fb = f(b);
  // A NaN has no sign: no bracket, and no point of the search may be taken for a zero.
  if (std::isnan(fa) || std::isnan(fb)) return false;
  if (SameSign(fa, fb)) return false;  // a zero at either end still counts as a bracket

  double c = b;
  double fc = fb;
  double d = 0.0;
  double e = 0.0;
  for (int i = 0;;) {
    if (SameSign(fb, fc)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = kTwoEpsilon * std::fabs(b) + tol / 2.0;
    const double xm = (c - b) / 2.0;
    if (std::fabs(xm) <= tol1 || fb == 0.0) {
      *root = b;
      ReportSuccess(b, i);
      return true;
    }
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p;
      double q;
      if (a == c) {  // secant
        p = 2.0 * xm * s;
        q = 1.0 - s;
      } else {  // inverse quadratic interpolation
        q = fa / fc;
        const double r = fb / fc;
        p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      if (2.0 * p < std::min(3.0 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    if (std::fabs(d) > tol1) {
      b += d;
    } else {
      b += xm > 0.0 ? tol1 : -tol1;
    }
    fb = f(b);
    if (std::isnan(fb)) return false;
    if (++i == kMaxIterations) return false;
  }
}

double RootFinder::Estimate() const {
  if (failed) return std::numeric_limits<double>::quiet_NaN();
  if (f1 == f2) return x1;
  return x1 + f1 / (f1 - f2) * (x2 - x1);
}

double RootFinder::Start(double x1In, double f1In, double x2In, double f2In) {
  x1 = x1In;
  f1 = f1In;
  x2 = x2In;
  f2 = f2In;
  count = 0;
  started = 1;
  failed = std::isnan(f1) || std::isnan(f2);
  return Estimate();
}

double RootFinder::Next(double x, double fx) {
  ++count;
  if (std::isnan(fx)) failed = true;
  if (failed) return Estimate();
  if (f1 * fx < 0.0) {
    x2 = x;
    f2 = fx;
  } else {
    x1 = x;
    f1 = fx;
  }
  return Estimate();
}
