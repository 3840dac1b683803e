// Fitting and evaluating the natural cubic spline.
#include "foundation/CubicSpline.h"

#include <algorithm>
#include <vector>

// Fits a smooth curve through points and evaluates it. Both Load overloads size the storage with
// Reserve, copy the points and run Compute, which derives the second derivatives and end slopes
// that Evaluate reads. The arrays y and y2 point into the block owned by x, so only x is ever
// deleted.
CubicSpline::CubicSpline()
    : count(0), x(nullptr), y(nullptr), y2(nullptr), extrapolate(false), slopeAtStart(0.0), slopeAtEnd(0.0) {}

CubicSpline::~CubicSpline() { delete[] x; }

bool CubicSpline::Reserve(int n) {
  if (n <= 1) {
    delete[] x;
    x = y = y2 = nullptr;
    count = 0;
    return false;
  }
  if (n != count) {
    // One block: x, then y, then y2. Taken before the old one goes, so a failure keeps the old spline.
    double* block = new double[3 * static_cast<size_t>(n)];
    delete[] x;
    x = block;
    y = block + n;
    y2 = block + 2 * static_cast<size_t>(n);
    count = n;
  }
  // Compute leaves y2 untouched for two points, so these zeros, needed also when a block is
  // reused, make Evaluate return a straight line.
  std::fill(y2, y2 + n, 0.0);
  return true;
}

bool CubicSpline::Load(const Vector<double>& table, int n, int stride, int column) {
  const int row = stride + 1;
  if (n > 1) {
    // The subscripts at the far ends throw for a table that is too short before the spline changes.
    const int last = (n - 1) * row;
    (void)table[0];
    (void)table[column + 1];
    (void)table[last];
    (void)table[last + column + 1];
  }
  // Fewer than two points empty the spline, yet the result is still true; Evaluate then gives 0.
  if (!Reserve(n)) return true;
  for (int i = 0; i < n; ++i) {
    x[i] = table[i * row];
    y[i] = table[i * row + column + 1];
  }
  Compute();
  return true;
}

bool CubicSpline::Load(const double* table, int n, int stride, int column) {
  if (!Reserve(n)) return true;
  const int row = stride + 1;
  for (int i = 0; i < n; ++i) {
    x[i] = table[i * row];
    y[i] = table[i * row + column + 1];
  }
  Compute();
  return true;
}

// Integer division drops an unpaired last value: 7 values give 3 points.
bool CubicSpline::LoadPairs(const double* pairs, int values) { return Load(pairs, values / 2, 1, 0); }

void CubicSpline::Compute() {
  const int n = count;
  if (n == 2) {
    slopeAtStart = slopeAtEnd = (y[1] - y[0]) / (x[1] - x[0]);
    return;
  }
  // Tridiagonal sweep for the second derivatives, zero at both ends.
  constexpr int kOnStack = 64;
  double small[kOnStack];
  std::vector<double> large;
  double* u = small;
  if (n > kOnStack) {
    large.resize(static_cast<size_t>(n));
    u = large.data();
  }
  y2[0] = 0.0;
  u[0] = 0.0;
  for (int i = 1; i <= n - 2; ++i) {
    // Until the back substitution, y2 holds elimination factors and u the right-hand sides. Points
    // (0,0), (1,1), (2,0) give sig = 0.5, p = 2, y2[1] = -0.25 and u[1] = -3.
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (6.0 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  y2[n - 1] = 0.0;
  // Runs downward because each entry needs the finished one above it; the example ends with y2[1]
  // = -3 and a start slope of 1.5.
  for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];

  const double h0 = x[1] - x[0];
  const double h1 = x[n - 1] - x[n - 2];
  slopeAtStart = (y[1] - y[0]) / h0 - (2.0 * y2[0] + y2[1]) * h0 / 6.0;
  slopeAtEnd = (y[n - 1] - y[n - 2]) / h1 + (2.0 * y2[n - 1] + y2[n - 2]) * h1 / 6.0;
}

double CubicSpline::Evaluate(double at) const {
  if (count < 2) return 0.0;
  const int n = count;
  if (at <= x[0]) return extrapolate ? y[0] + (at - x[0]) * slopeAtStart : y[0];
  if (at >= x[n - 1]) return extrapolate ? y[n - 1] + (at - x[n - 1]) * slopeAtEnd : y[n - 1];
  int klo = 0;
  int khi = n - 1;
  // Keeps x[klo] <= at < x[khi], which relies on x being strictly increasing.
  while (khi - klo > 1) {
    const int mid = (khi + klo) / 2;
    if (at < x[mid]) {
      khi = mid;
    } else {
      klo = mid;
    }
  }
  const double h = x[khi] - x[klo];
  const double A = (x[khi] - at) / h;
  const double B = (at - x[klo]) / h;
  // A and B are linear weights that add up to 1, and the cubic terms vanish at both points. In the
  // example, at = 0.5 gives 0.5 + 0.1875 = 0.6875.
  return A * y[klo] + B * y[khi] + ((A * A * A - A) * y2[klo] + (B * B * B - B) * y2[khi]) * h * h / 6.0;
}
