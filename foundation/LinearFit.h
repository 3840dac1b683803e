// Straight-line least-squares fit over streamed samples, with the deviation from the line.
#pragma once

#include "foundation/Vector.h"

class LinearFit {
 public:
  LinearFit();

  // Forgets every sample. When keepSamples is set, up to capacity y values are kept so that
  // Deviation can measure them; their x are rebuilt as first x + i * xStep.
  void Reset(int capacity, double xStep, bool keepSamples);
  void Add(double x, double y);
  // Fits y = slope * x + intercept; with fewer than two distinct x the results are not finite.
  bool Fit();
  // Rms and largest absolute residual of the kept samples; false unless samples are kept and
  // Fit has run. Either pointer may be null.
  bool Deviation(double* rms, double* maxAbs) const;

  double sumX = 0, sumX2 = 0, sumXY = 0, sumY = 0;
  int count = 0;
  int capacity = 0;
  double firstX = 0;
  double xStep = 0;
  bool keepSamples = false;
  Vector<double> samples;
  bool fitted = false;
  double slope = 0, intercept = 0;
};
