// VCOCore: sub-band edges, centres and the trial edges of the calibration search.
#include "models/VCOCore.h"

#include <cmath>

#include "foundation/IntegerTools.h"

// Index -1 stands for the lower end of the core and the last index returns fmax exactly, free of
// rounding. With four linear bands from 2 to 4 GHz, index 0 gives 2.5 GHz.
double VCOCore::GetSubBandUpperEdge(int i) const {
  const int n = bandCount;
  if (i >= n - 1) return fmax;
  if (i < 0) return fmin;
  const double share = static_cast<double>(i + 1) / n;
  if (spacing == kLinear) return fmin + share * (fmax - fmin);
  if (spacing == kLogarithmic) return fmin * std::pow(fmax / fmin, share);
  return fmax;
}

int VCOCore::GetSubBand(double f) const {
  const int n = bandCount;
  if (f < fmin) return 0;
  if (f > fmax) return n - 1;
  double d = 0;
  if (spacing == kLinear) {
    d = (f - fmin) / (fmax - fmin);
  } else if (spacing == kLogarithmic) {
    d = std::log(f / fmin) / std::log(fmax / fmin);
  } else {
    return 0;
  }
  // f equal to fmax gives d = 1, which would yield n, one past the last sub-band.
  if (d >= 1) d = 0.99999;
  return static_cast<int>(std::floor(d * n));
}

double VCOCore::GetSubBandCentre(double f) const {
  const double e = GetSubBandUpperEdge(GetSubBand(f));
  if (spacing == kLinear) return e - (fmax - fmin) / (2.0 * bandCount);
  // Half a logarithmic step below the upper edge, which is the geometric mean of the two edges.
  if (spacing == kLogarithmic) return e / std::sqrt(std::pow(fmax / fmin, 1.0 / bandCount));
  return f;
}

void VCOCore::GetSubBandEdges(double f, double* low, double* high) const {
  if (spacing != kLinear && spacing != kLogarithmic) {
    *low = fmin;
    *high = fmax;
    return;
  }
  const int i = GetSubBand(f);
  *high = GetSubBandUpperEdge(i);
  *low = i <= 0 ? fmin : GetSubBandUpperEdge(i - 1);
}

double VCOCore::GetTrialEdge(int step, int subBand) const {
  // Subtracting 1 gives the edge where the trial sub-band begins: code 4 returns the upper edge of
  // sub-band 3, and code 0 returns fmin.
  return GetSubBandUpperEdge(SuccessiveApproximationCode(step, subBand, bandCount) - 1);
}
