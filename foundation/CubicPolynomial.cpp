// Closed-form roots of a real cubic: trigonometric form for three real roots, Cardano otherwise.
#include "foundation/CubicPolynomial.h"

#include <cmath>
#include <utility>

#include "foundation/MathConstants.h"

namespace {

// Solves the cubic on demand and caches the result. Each query goes through ComputeRoots or
// ComputeDiscriminant, and the two flags make each of them work only once, so coefficients changed
// after a query do not reach the stored results. realRoots decides how the roots array is read,
// which is why the pair queries test it first.
constexpr double kHalfSqrt3 = 0.8660254037844386;

// Ascending by key, with the exchange network 0-1, 0-2, 1-2; strict comparisons keep equal keys
// in their order.
template <class Key>
void SortThree(double (&r)[3], Key key) {
  if (key(r[1]) < key(r[0])) std::swap(r[0], r[1]);
  if (key(r[0]) > key(r[2])) std::swap(r[0], r[2]);
  if (key(r[1]) > key(r[2])) std::swap(r[1], r[2]);
}

}  // namespace

CubicPolynomial::CubicPolynomial(double a, double b, double c, double d)
    : a(a),
      b(b),
      c(c),
      d(d),
      discriminantKnown(0),
      p(0.0),
      q(0.0),
      disc(0.0),
      realRoots(0),
      rootsKnown(0),
      roots{0.0, 0.0, 0.0} {}

void CubicPolynomial::ComputeDiscriminant() {
  if (discriminantKnown) return;
  // Substituting x = t - b/(3a) leaves t³ + 3pt + q = 0. For roots 1, 2, 3 (coefficients 1, -6,
  // 11, -6), p = -1/3, q = 0 and disc = -4/27, hence three real roots.
  p = (3.0 * a * c - b * b) / (9.0 * a * a);
  q = (2.0 * b * b * b - 9.0 * a * b * c + 27.0 * a * a * d) / (27.0 * a * a * a);
  disc = 4.0 * p * p * p + q * q;
  realRoots = disc > 0.0 ? 1 : 3;
  discriminantKnown = 1;
}

void CubicPolynomial::ComputeRoots() {
  if (rootsKnown) return;
  ComputeDiscriminant();
  const double s = b / (3.0 * a);
  if (realRoots == 3) {
    if (p != 0.0) {
      // Here disc <= 0 makes p negative, so the square root is real and |q| <= 2r bounds the acos
      // argument. The example above comes out as 3, 1, 2: largest, smallest, middle.
      const double r = std::sqrt(-(p * p * p));
      const double phi = std::acos(-q / (2.0 * r));
      const double m = 2.0 * std::pow(r, 1.0 / 3.0);
      roots[0] = m * std::cos(phi / 3.0) - s;
      roots[1] = m * std::cos(kTwoPi / 3.0 + phi / 3.0) - s;
      roots[2] = m * std::cos(2.0 * kTwoPi / 3.0 + phi / 3.0) - s;
    } else {  // p = 0 with disc <= 0 forces q = 0: a triple root
      roots[0] = roots[1] = roots[2] = -s;
    }
  } else {
    const double r = std::sqrt(disc);
    // Real cube roots that keep the sign of their argument.
    const double u = std::cbrt((r - q) / 2.0);
    // Since r is positive, u exceeds v, which keeps the imaginary part in roots[2] from being
    // negative.
    const double v = std::cbrt((-q - r) / 2.0);
    roots[0] = u + v - s;
    roots[1] = -(u + v) / 2.0 - s;
    roots[2] = kHalfSqrt3 * (u - v);
  }
  rootsKnown = 1;
}

int CubicPolynomial::NumRealRoots() {
  ComputeDiscriminant();
  return realRoots;
}

double CubicPolynomial::Root(int i) {
  ComputeRoots();
  return roots[i];
}

bool CubicPolynomial::SmallestPositiveRoot(double* r) {
  ComputeRoots();
  if (realRoots == 1) {
    *r = roots[0];
    return roots[0] > 0.0;
  }
  double best = roots[0];
  for (int i = 1; i < 3; ++i) {
    // The test best <= 0 lets any positive root replace a non-positive start: -1, 5, 2 goes from
    // -1 to 5 to 2.
    if (roots[i] > 0.0 && (roots[i] < best || best <= 0.0)) best = roots[i];
  }
  *r = best;
  return best > 0.0;
}

bool CubicPolynomial::GetComplexPairQ(double* w, double* Q) {
  ComputeRoots();
  if (realRoots != 1) return false;
  const double re = roots[1];
  const double im = roots[2];
  if (!(re < 0.0)) return false;
  *w = std::sqrt(re * re + im * im);
  *Q = *w / (2.0 * std::fabs(re));
  return true;
}

bool CubicPolynomial::GetRealPairQ(int i, int j, double* w, double* Q) {
  ComputeRoots();
  // The indices refer to the current order, so an earlier SortRoots changes which pair is meant.
  // Roots -1 and -4 give w = 2 and Q = 2/5.
  if (realRoots != 3 || !(roots[i] < 0.0) || !(roots[j] < 0.0)) return false;
  *w = std::sqrt(roots[i] * roots[j]);
  *Q = *w / std::fabs(roots[i] + roots[j]);
  return true;
}

int CubicPolynomial::SortRoots(int mode) {
  ComputeRoots();
  if (realRoots == 1) return 1;
  if (mode == 1) {
    SortThree(roots, [](double v) { return v; });
    return 0;
  }
  if (mode == 2) {
    SortThree(roots, [](double v) { return std::fabs(v); });
    return 0;
  }
  return mode - 2;
}
