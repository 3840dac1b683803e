// Straight-line least-squares fit over streamed samples.
#include "foundation/LinearFit.h"

#include <algorithm>
#include <cmath>

LinearFit::LinearFit() : samples(0) { Reset(0, 0, false); }

void LinearFit::Reset(int newCapacity, double newXStep, bool keep) {
  sumX = sumX2 = sumXY = sumY = 0;
  count = 0;
  firstX = 0;
  capacity = newCapacity;
  xStep = newXStep;
  keepSamples = keep;
  samples.dimension(keep ? newCapacity : 0);
  fitted = false;
  slope = intercept = 0;
}

void LinearFit::Add(double x, double y) {
  sumX += x;
  sumX2 += x * x;
  sumXY += x * y;
  sumY += y;
  if (keepSamples && count < samples.n) samples[count] = y;
  if (count == 0) firstX = x;
  ++count;
}

bool LinearFit::Fit() {
  // Works from the running sums alone, so no sample need be kept. Points (0, 1), (1, 3), (2, 5)
  // give a slope of (3 * 13 - 3 * 9) / (3 * 5 - 3 * 3) = 2 and an intercept of (9 - 2 * 3) / 3 =
  // 1.
  slope = (count * sumXY - sumX * sumY) / (count * sumX2 - sumX * sumX);
  intercept = (sumY - slope * sumX) / count;
  fitted = true;
  return true;
}

bool LinearFit::Deviation(double* rms, double* maxAbs) const {
  if (!keepSamples || !fitted) return false;
  double sum2 = 0, peak = 0;
  for (int i = 0; i < count; ++i) {
    // Only y is stored, so samples must have been added in steps of xStep: with firstX 10 and step
    // 0.5, the third is taken at 11.
    const double x = firstX + i * xStep;
    const double r = samples[i] - (slope * x + intercept);
    sum2 += r * r;
    peak = std::max(peak, std::fabs(r));
  }
  if (rms) *rms = std::sqrt(sum2 / count);
  if (maxAbs) *maxAbs = peak;
  return true;
}
