// LoopBandwidthOptimiser: proposes a loop bandwidth that keeps the modulator noise at the output below the
// VCO's.
#pragma once

#include <complex>
#include <memory>

#include "foundation/Vector.h"

class LoopFilterType;
class OscPhaseNoise;
class PhaseNoiseData;
class YARange;

// Quantisation noise of a sigma-delta modulator, dBc/Hz, as it leaves the divider.
class SDMNoiseModel {
 public:
  // Shaping kinds.
  static constexpr int kPlain = 1, kShaped = 2;
  static constexpr double kNoNoise = -300;

  void Init(double order, double fpd, double n, int kind);
  // Sizes out to the range; an unknown kind leaves the values unwritten.
  void Evaluate(const YARange& range, Vector<double>& out) const;

  double N = 0;  // Fvco/Fpd, kept for the caller; the noise does not scale with it
  double order = 0;
  double Fpd = 0;
  int kind = 0;
};

// A self-contained loop model: an idealised filter of 1 to 5 poles placed around the bandwidth.
class LoopBandwidthOptimiser {
 public:
  LoopBandwidthOptimiser();
  ~LoopBandwidthOptimiser();
  LoopBandwidthOptimiser(const LoopBandwidthOptimiser&) = delete;
  LoopBandwidthOptimiser& operator=(const LoopBandwidthOptimiser&) = delete;

  void ConfigureFromType(const LoopFilterType& type, double fvco, double fpd);
  void SetVCONoise(const PhaseNoiseData& data);
  void InitSDMNoise(int order, int kind);
  void SetDesign(double f, double pm);
  // An order outside 1 to 5 leaves the design as it was.
  void Redesign(double f);
  std::complex<double> OpenLoopGain(double f) const;
  // The bandwidth at which the largest excess of output modulator noise over output VCO
  // noise, from the starting bandwidth up to Fpd, is -margin dB. Without convergence the
  // starting bandwidth comes back (the last adjusted one when margin is 10000).
  double Optimise(double margin);

  OscPhaseNoise& VCONoise() { return *vcoNoise; }
  SDMNoiseModel& SDMNoise() { return *sdmNoise; }

  double K = 1;
  double Fz = 0;
  double Fp = 0;
  double Fp2 = 0;
  double Q = 0;
  double Fp3 = 0;
  double Fpd = 0;
  double Fvco = 0;
  double F = 0;
  double PM = 0;
  std::unique_ptr<OscPhaseNoise> vcoNoise;
  std::unique_ptr<SDMNoiseModel> sdmNoise;
  int order = 0;

 private:
  struct Excess {
    double d;
    double f;
  };
  Excess LargestExcess(const YARange& range, const Vector<double>& vco, const Vector<double>& sdm,
                       double start) const;
};
