// A natural cubic spline through a short table of points, with held or linear ends.
#pragma once

#include "foundation/Vector.h"

class CubicSpline {
 public:
  CubicSpline();
  ~CubicSpline();
  CubicSpline(const CubicSpline&) = delete;
  CubicSpline& operator=(const CubicSpline&) = delete;

  // n points from a row-wise table whose rows are stride + 1 values long: x in the first value
  // of a row, y in value column + 1. A table too short throws XError before anything changes.
  bool Load(const Vector<double>& table, int n, int stride, int column);
  bool Load(const double* table, int n, int stride, int column);
  // values / 2 points from consecutive (x, y) pairs.
  bool LoadPairs(const double* pairs, int values);

  // The spline at x; beyond the ends the end value, or the end tangent when extrapolate is set.
  // 0 when fewer than two points were loaded.
  double Evaluate(double x) const;

  int count;
  double* x;  // strictly increasing
  double* y;
  double* y2;  // second derivative at each point
  bool extrapolate;
  double slopeAtStart;
  double slopeAtEnd;

 private:
  // Makes room for n points; false (and count 0) when n is below two.
  bool Reserve(int n);
  void Compute();
};
