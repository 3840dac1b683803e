// A table of (x, y) points answering y and dy/dx by linear or natural-spline interpolation.
#pragma once

#include "dataflow/YAResultsSource.h"
#include "foundation/Vector.h"

namespace platform {
class Archive;
}

// x ascending. Outside the table the end segments are extended linearly (or, with holdEnds,
// the end values held with slope 0); the inverse lookup is linear in a monotonic y column.
// A results source so that it can sit in the symbol tree under its owner (a VCO's
// "TuningTable").
class YAInterpolatingTable : public YAResultsSource {
 public:
  enum Mode { kUnusable = 0, kLinear = 1, kSpline = 2 };

  YAInterpolatingTable(const char* name, YAWorkbookDocObject* owner);

  // pairs holds x0, y0, x1, y1, ...; fewer than two whole pairs leave the table as it was (0).
  int SetFromPairs(const Vector<double>& pairs, int mode);
  void GetPairs(Vector<double>& out) const;
  // Multiplies every y and prepares the table again.
  void ScaleValues(double factor);

  // y at x, with dy/dx written to slope when it is not null. An unusable table answers 0
  // inside and leaves slope.
  double Evaluate(double x, double* slope);
  // The same, moving the cached interval from its last place: cheap for a sequence of nearby x.
  double EvaluateNear(double x, double* slope);
  // x at which the table takes the value y: 1 when y lies within the table, 0 when x was
  // extrapolated along an end segment (and when the table has fewer than two points).
  int InverseLookup(double y, double* x) const;

  // Loading checks every count and size against the file and leaves the table as it was on
  // failure (platform::ArchiveError naming the file).
  void Serialize(platform::Archive& ar);

  Vector<double> x;
  Vector<double> y;
  Vector<double> curvatures;  // second derivatives at the points, spline mode only
  int n = 0;
  int mode = kUnusable;
  int reserved = 0;  // carried in the stored form only
  double startSlope = 0;
  double endSlope = 0;
  int holdEnds = 0;
  int intervalLow = 0;
  int intervalHigh = 0;

 private:
  void Prepare();
  bool Usable() const { return n >= 2 && (mode == kLinear || mode == kSpline); }
  double Below(double at, double* slope) const;
  double Above(double at, double* slope) const;
  double Inside(double at, double* slope) const;
};
