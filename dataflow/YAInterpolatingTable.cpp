// A table of (x, y) points answering y and dy/dx by linear or natural-spline interpolation.
#include "dataflow/YAInterpolatingTable.h"

#include <algorithm>
#include <string>

#include "platform/core/Archive.h"

// Interpolates in points whose x must ascend. Prepare derives the end slopes and, for splines, the
// second derivatives from the points, so it has to run after each change of x or y. Evaluate finds
// the interval by bisection and remembers it; EvaluateNear walks on from there, which is cheap
// when successive positions lie close together. Both leave positions outside the points to Below
// and Above.
YAInterpolatingTable::YAInterpolatingTable(const char* name, YAWorkbookDocObject* owner)
    : YAResultsSource(name, owner) {}

// Five values give two points and the last value is dropped. With fewer than two points the old
// table stays as it was.
int YAInterpolatingTable::SetFromPairs(const Vector<double>& pairs, int newMode) {
  const int count = pairs.n / 2;
  if (count < 2) return 0;
  x.dimension(count);
  y.dimension(count);
  for (int i = 0; i < count; ++i) {
    x[i] = pairs[2 * i];
    y[i] = pairs[2 * i + 1];
  }
  n = count;
  mode = newMode;
  Prepare();
  return 1;
}

void YAInterpolatingTable::GetPairs(Vector<double>& out) const {
  out.dimension(2 * n);
  for (int i = 0; i < n; ++i) {
    out[2 * i] = x[i];
    out[2 * i + 1] = y[i];
  }
}

void YAInterpolatingTable::ScaleValues(double factor) {
  for (int i = 0; i < n; ++i) y[i] *= factor;
  // Slopes and curvatures were computed from the old y values.
  Prepare();
}

// Resets the interval to the full width, which makes the next EvaluateNear start with a bisection.
// An unusable table loses its mode, and only a new mode from SetFromPairs or loading brings it
// back.
void YAInterpolatingTable::Prepare() {
  intervalLow = 0;
  intervalHigh = n > 0 ? n - 1 : 0;
  if (n < 2) {
    mode = kUnusable;
    return;
  }
  const double d0 = x[1] - x[0];
  const double d1 = x[n - 1] - x[n - 2];
  if (d0 == 0 || d1 == 0) {
    mode = kUnusable;
    return;
  }
  startSlope = (y[1] - y[0]) / d0;
  endSlope = (y[n - 1] - y[n - 2]) / d1;
  if (mode != kSpline) return;

  // Natural cubic spline: tridiagonal elimination with zero curvature at both ends.
  curvatures.dimension(n);
  Vector<double> u(n);
  curvatures[0] = 0;
  u[0] = 0;
  // The forward sweep stores elimination factors in curvatures and right-hand sides in u. For
  // points (0,0), (1,1), (2,0), sig is 0.5, p is 2, the factor is -0.25 and u[1] is -3.
  for (int i = 1; i < n - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * curvatures[i - 1] + 2;
    curvatures[i] = (sig - 1) / p;
    u[i] = (6 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                (x[i + 1] - x[i - 1]) -
            sig * u[i - 1]) /
           p;
  }
  curvatures[n - 1] = 0;
  // Back substitution replaces the factors by second derivatives: 0, -3, 0 in that example. With
  // two points all are 0 and the spline is a straight line.
  for (int k = n - 2; k >= 0; --k) curvatures[k] = curvatures[k] * curvatures[k + 1] + u[k];
}

// Either holds the first value or extends the line through the first two points, in spline mode
// too. For (0,0) and (1,2), position -1 gives 0 or -2.
double YAInterpolatingTable::Below(double at, double* slope) const {
  if (holdEnds) {
    if (slope) *slope = 0;
    return y[0];
  }
  if (slope) *slope = startSlope;
  return (at - x[0]) * startSlope + y[0];
}

double YAInterpolatingTable::Above(double at, double* slope) const {
  if (holdEnds) {
    if (slope) *slope = 0;
    return y[n - 1];
  }
  if (slope) *slope = endSlope;
  return (at - x[n - 1]) * endSlope + y[n - 1];
}

// Relies on the caller having set the interval around the position. The weights a and b add up to
// 1, and the spline adds a cubic term that vanishes at both points. With the curvatures 0, -3, 0
// above, position 0.5 gives 0.5 + 0.1875 = 0.6875.
double YAInterpolatingTable::Inside(double at, double* slope) const {
  if (!Usable()) return 0;
  const int lo = intervalLow, hi = intervalHigh;
  const double h = x[hi] - x[lo];
  const double a = (x[hi] - at) / h;
  const double b = (at - x[lo]) / h;
  const double chord = (y[hi] - y[lo]) / h;
  if (mode == kLinear) {
    if (slope) *slope = chord;
    return a * y[lo] + b * y[hi];
  }
  const double clo = curvatures[lo], chi = curvatures[hi];
  if (slope) *slope = chord + ((3 * b * b - 1) * chi - (3 * a * a - 1) * clo) * h / 6;
  return a * y[lo] + b * y[hi] + ((a * a * a - a) * clo + (b * b * b - b) * chi) * h * h / 6;
}

double YAInterpolatingTable::Evaluate(double at, double* slope) {
  // A table without points has nothing to extend.
  if (n < 2) return 0;
  if (at < x[0]) return Below(at, slope);
  if (at > x[n - 1]) return Above(at, slope);
  int lo = 0, hi = n - 1;
  // Keeps x[lo] <= at, so a position exactly on an inner point belongs to the interval on its
  // right; the last point belongs to the last interval.
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (x[mid] > at) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  intervalLow = lo;
  intervalHigh = hi;
  return Inside(at, slope);
}

// A position exactly on the edge of the remembered interval stays in it, so in linear mode the
// slope there can be that of the left segment where Evaluate would take the right one.
double YAInterpolatingTable::EvaluateNear(double at, double* slope) {
  if (n < 2) return 0;
  // The interval must span one step to interpolate between neighbours; a wider one (as left
  // by preparation or loading) is narrowed by a bisection first.
  if (intervalHigh - intervalLow != 1 || intervalLow < 0 || intervalHigh > n - 1) return Evaluate(at, slope);
  while (x[intervalLow] > at) {
    if (intervalLow == 0) return Below(at, slope);
    --intervalLow;
    --intervalHigh;
  }
  while (at > x[intervalHigh]) {
    if (intervalHigh == n - 1) return Above(at, slope);
    ++intervalLow;
    ++intervalHigh;
  }
  return Inside(at, slope);
}

// Treats the table as straight segments, even in spline mode, and answers the first one that holds
// the value. Outside the range it still writes a position but returns 0: for (0,0) and (1,2),
// value 3 gives t = -0.5 and position 1.5. With fewer than two points nothing is written.
int YAInterpolatingTable::InverseLookup(double value, double* at) const {
  if (n < 2) return 0;
  // A flat segment that holds the value answers its first point rather than 0 / 0.
  auto along = [&](int i) {
    const int j = i + 1;
    if (y[j] == y[i]) return x[i];
    const double t = (y[j] - value) / (y[j] - y[i]);
    return (1 - t) * x[j] + t * x[i];
  };
  const bool descending = y[0] > y[n - 1];
  for (int i = 0; i < n - 1; ++i) {
    const bool holds =
        descending ? (y[i + 1] <= value && value <= y[i]) : (y[i] <= value && value <= y[i + 1]);
    if (holds) {
      *at = along(i);
      return 1;
    }
  }
  const bool beyondFirst = descending ? value > y[0] : value < y[0];
  *at = along(beyondFirst ? 0 : n - 2);
  return 0;
}

// Reading must follow the order of writing exactly, with the end slope before the start slope.
// Loaded values go into locals and reach the members after the checks.
void YAInterpolatingTable::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    x.Serialize(ar);
    y.Serialize(ar);
    curvatures.Serialize(ar);
    ar.WriteInt32(holdEnds);
    ar.WriteDouble(endSlope);
    ar.WriteDouble(startSlope);
    ar.WriteInt32(reserved);
    ar.WriteInt32(mode);
    ar.WriteInt32(n);
    return;
  }
  Vector<double> lx, ly, lc;
  lx.Serialize(ar);
  ly.Serialize(ar);
  lc.Serialize(ar);
  const int lHold = ar.ReadInt32();
  const double lEnd = ar.ReadDouble();
  const double lStart = ar.ReadDouble();
  const int lReserved = ar.ReadInt32();
  const int lMode = ar.ReadInt32();
  const int lN = ar.ReadInt32();
  // Evaluation reads n points of x and y (and of the curvatures in spline mode).
  if (lN < 0 || lx.n != lN || ly.n != lx.n)
    ar.Fail("interpolating table: the point count does not match its x and y columns");
  // Below two points evaluation returns before it reads any curvature, so their count does not
  // matter.
  if (lMode == kSpline && lN >= 2 && lc.n != lN)
    ar.Fail("interpolating table: the spline curvatures do not match the point count");
  x.Swap(lx);
  y.Swap(ly);
  curvatures.Swap(lc);
  holdEnds = lHold;
  endSlope = lEnd;
  startSlope = lStart;
  reserved = lReserved;
  mode = lMode;
  n = lN;
  // The interval is not stored. The slopes and curvatures are, so Prepare need not run after
  // loading.
  intervalLow = 0;
  intervalHigh = n > 0 ? n - 1 : 0;
}
