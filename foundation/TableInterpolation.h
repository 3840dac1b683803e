// Linear interpolation in tables held as vectors of interleaved (x, y) pairs or of rows.
#pragma once

#include "foundation/Vector.h"

// Every pair table here is laid out x0, y0, x1, y1, ...; one with fewer than 4 values
// (two points) gives false, or 0 for the functions that return the value itself.

// The first segment i (points i and i + 1) whose ends bracket x, inclusive, in either order.
bool FindXSegment(const Vector<double>& t, double x, int* i);

// y at x in the first bracketing segment. Outside the table: outside 1 extrapolates the
// nearer end segment, 2 holds the nearer end value, anything else gives false and leaves y.
bool InterpolateYAtX(const Vector<double>& t, double* y, double x, int outside);

// y at x on the line of segment *i, without searching; y0 when *i is not a segment.
double InterpolateInSegment(const Vector<double>& t, double x, const int* i);

// The inverse: x at which the first segment whose y values bracket y takes that value.
bool InterpolateXAtY(const Vector<double>& t, double y, double* x);

// InterpolateYAtX without extrapolation, over a plain array of `values` doubles.
bool InterpolatePoints(const double* points, int values, double* y, double x);

// t holds rows of x and `columns` y values. Interpolates in x between the first two rows that
// bracket it, and between neighbouring columns at the fractional column index. With
// extrapolateColumns the column index may lie outside the table and the outer column pair is
// extended; without, it is clamped to the first or last column.
bool InterpolateTable(const Vector<double>& t, double* y, double x, int columns, double column,
                      bool extrapolateColumns);
