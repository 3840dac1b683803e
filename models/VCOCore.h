// VCOCore: one core of a multi-band VCO, split into sub-bands linearly or logarithmically.
#pragma once

// Frequencies in Hz. The sub-band edges of n bands: linear steps of
// (fmax - fmin) / n, or logarithmic steps of (fmax / fmin)^(1 / n).
struct VCOCore {
  enum Spacing { kLinear = 1, kLogarithmic = 2 };

  double GetSubBandUpperEdge(int i) const;
  int GetSubBand(double f) const;
  double GetSubBandCentre(double f) const;
  void GetSubBandEdges(double f, double* low, double* high) const;
  // The upper edge of the band tried at `step` of a bit-by-bit search that has settled on subBand.
  double GetTrialEdge(int step, int subBand) const;

  int number = -1;
  int spacing = kLogarithmic;
  int firstBand = 0;
  int bandCount = 0;
  double fmin = 0;
  double fmax = 0;
};
