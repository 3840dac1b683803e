// Integrals of the output phase noise over the analysis grid: phase jitter, residual FM, carrier recovery.
#pragma once

#include "foundation/Vector.h"

class YARange;

// The part of a frequency-domain pass the integrals read; the pass owns it all.
struct NoiseSpectrum {
  const YARange* grid = nullptr;          // the analysis grid
  const Vector<double>* total = nullptr;  // linear total phase noise at the grid points (1/Hz)
  double vcoFloorDb = -300;               // dBc/Hz, stands in past the grid's top
  // Reference spurs: frequencies fk = (k+1) fPD and their linear powers Sk; may be empty.
  const Vector<double>* spurFrequencies = nullptr;
  const Vector<double>* spurPowers = nullptr;
};

// Status bits of the integrals.
namespace IntegrationStatus {
constexpr int kLowBelowGrid = 1;   // the lower limit lies below the grid (it was raised where said)
constexpr int kHighAboveGrid = 2;  // the upper limit lies above the grid
constexpr int kNoOverlap = 4;      // the band misses the grid; the result is 0
}  // namespace IntegrationStatus

// Integrated phase noise (rad^2, single-sided density integrated) over a..b
// plus the reference spurs in the band. mode 0 is a brick-wall band; mode 1
// weights by a single-pole high-pass at a and low-pass at b and integrates the
// whole grid, up to 10 b.
double IntegratePhaseNoise(const NoiseSpectrum& noise, double a, double b, int& status, int mode);

// The rms frequency deviation (Hz) over a..b.
double ResidualFM(const NoiseSpectrum& noise, double a, double b, int& status);

// rms phase (rad) seen through a carrier-recovery loop of bandwidth B and
// damping zeta followed by an n-pole symbol filter of cutoff fc.
double CarrierRecoveryJitter(const NoiseSpectrum& noise, double B, double zeta, double fc, int n,
                             int& status);

// The weights themselves, for callers that plot or check them.
double SinglePoleBandWeight(double f, double a, double b);
double CarrierRecoveryWeight(double f, double B, double zeta, double fc, int n);
