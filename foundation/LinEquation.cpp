// Cramer's rule for the 2x2, 3x3 and 4x4 systems: closed-form determinants, no pivoting, no loops.
#include "foundation/LinEquation.h"

namespace {

// Determinants in the argument order row by row; the loop-filter designers call these in their
// inner iterations, so they stay straight-line code the compiler can inline.
inline double Det2(double a11, double a12, double a21, double a22) { return a11 * a22 - a12 * a21; }

inline double Det3(double a11, double a12, double a13, double a21, double a22, double a23, double a31,
                   double a32, double a33) {
  return a11 * Det2(a22, a23, a32, a33) - a12 * Det2(a21, a23, a31, a33) + a13 * Det2(a21, a22, a31, a32);
}

inline double Det4(double a11, double a12, double a13, double a14, double a21, double a22, double a23,
                   double a24, double a31, double a32, double a33, double a34, double a41, double a42,
                   double a43, double a44) {
  return a11 * Det3(a22, a23, a24, a32, a33, a34, a42, a43, a44) -
         a12 * Det3(a21, a23, a24, a31, a33, a34, a41, a43, a44) +
         a13 * Det3(a21, a22, a24, a31, a32, a34, a41, a42, a44) -
         a14 * Det3(a21, a22, a23, a31, a32, a33, a41, a42, a43);
}

}  // namespace

bool LinEquation2::Solve() {
  const double d = Det2(a[0][0], a[0][1], a[1][0], a[1][1]);
  // A NaN determinant is not zero: the unknowns then come out NaN, which the caller can see.
  if (d == 0.0) return false;
  x[0] = Det2(b[0], a[0][1], b[1], a[1][1]) / d;
  x[1] = Det2(a[0][0], b[0], a[1][0], b[1]) / d;
  return true;
}

bool LinEquation3::Solve() {
  const double d = Det3(a[0][0], a[0][1], a[0][2], a[1][0], a[1][1], a[1][2], a[2][0], a[2][1], a[2][2]);
  if (d == 0.0) return false;
  x[0] = Det3(b[0], a[0][1], a[0][2], b[1], a[1][1], a[1][2], b[2], a[2][1], a[2][2]) / d;
  x[1] = Det3(a[0][0], b[0], a[0][2], a[1][0], b[1], a[1][2], a[2][0], b[2], a[2][2]) / d;
  x[2] = Det3(a[0][0], a[0][1], b[0], a[1][0], a[1][1], b[1], a[2][0], a[2][1], b[2]) / d;
  return true;
}

bool LinEquation4::Solve() {
  const double d = Det4(a[0][0], a[0][1], a[0][2], a[0][3], a[1][0], a[1][1], a[1][2], a[1][3], a[2][0],
                        a[2][1], a[2][2], a[2][3], a[3][0], a[3][1], a[3][2], a[3][3]);
  if (d == 0.0) return false;
  x[0] = Det4(b[0], a[0][1], a[0][2], a[0][3], b[1], a[1][1], a[1][2], a[1][3], b[2], a[2][1], a[2][2],
              a[2][3], b[3], a[3][1], a[3][2], a[3][3]) /
         d;
  x[1] = Det4(a[0][0], b[0], a[0][2], a[0][3], a[1][0], b[1], a[1][2], a[1][3], a[2][0], b[2], a[2][2],
              a[2][3], a[3][0], b[3], a[3][2], a[3][3]) /
         d;
  x[2] = Det4(a[0][0], a[0][1], b[0], a[0][3], a[1][0], a[1][1], b[1], a[1][3], a[2][0], a[2][1], b[2],
              a[2][3], a[3][0], a[3][1], b[3], a[3][3]) /
         d;
  x[3] = Det4(a[0][0], a[0][1], a[0][2], b[0], a[1][0], a[1][1], a[1][2], b[1], a[2][0], a[2][1], a[2][2],
              b[2], a[3][0], a[3][1], a[3][2], b[3]) /
         d;
  return true;
}
