// FrequencyPass: one recalculation of the loop over the analysis grid: loop gain, transfer functions,
// every phase-noise contribution and their sum, and the leakage spurs.
#pragma once

#include <complex>
#include <cstdint>

#include "analysis/LeakageSpurs.h"
#include "analysis/LoopNoise.h"
#include "analysis/ReportRecords.h"
#include "dataflow/YARange.h"
#include "design/DividerSettings.h"
#include "foundation/Vector.h"

class FrequencyAnalysisHost;
class PlotMask;

// The settings one pass reads.
struct FrequencyPassSettings {
  double minFreq = 10;
  double maxFreq = 1e6;
  double pointsPerDecade = 10;
  DividerSettings dividers;  // at "Analysis at", snapped to the channel grid
  int band = 0;              // VCO band: 0 nominal, 1 lower, 2 upper
  bool bandKv = false;       // read Kv again with the chosen band
  int modulus = 0;           // the analysis's fractional modulus (0 for integer-N)
};

class FrequencyPass {
 public:
  // The analysis grid's point limit.
  static constexpr double kMaxPoints = 400;
  static constexpr int kErrorCode = 1502;

  FrequencyPass();

  // Throws XRecalc 1502 for a grid or an operating point it cannot compute. The vectors are reused:
  // once the grid is set, a pass allocates nothing.
  void Run(const FrequencyPassSettings& settings, FrequencyAnalysisHost& host);

  // One row of the report's phase-noise table, from the same formulas as the grid; the mask gives
  // the margin when one is in use. Uses the constants of the last pass. Throws XRecalc for f <= 0.
  PhaseNoiseEntry EvaluateAt(double f, FrequencyAnalysisHost& host, const PlotMask* mask) const;

  // The grid checks of a pass, without running it.
  static void CheckGrid(double minFreq, double maxFreq, double pointsPerDecade);

  const YALogarithmicRange& Grid() const { return grid_; }
  // A grid read from a document; the next pass replaces it.
  void SetGrid(const YALogarithmicRange& grid) { grid_ = grid; }
  const YALinearRange& SpurGrid() const { return spurGrid_; }
  int Count() const { return grid_.GetCount(); }
  const LoopConstants& Loop() const { return loop_; }
  const NoiseConstants& Noise() const { return noise_; }
  const DividerSettings& Dividers() const { return dividers_; }
  double Kv() const { return kv_; }
  double ChargePumpCurrent() const { return icp_; }
  double VCOFloor() const { return vcoFloor_; }
  bool SigmaDeltaActive() const { return sdmActive_; }
  bool PrescalerInUse() const { return prescalerInUse_; }
  bool TranslationLoop() const { return noise_.translationLoop != 0; }

  // Over the grid.
  Vector<double> frequency;
  Vector<std::complex<double>> forwardGain;  // G = Kd Z j Kvout / f
  Vector<std::complex<double>> loopGain;     // LG = -G / Nout
  Vector<std::complex<double>> closedLoop;   // T = LG / (1 + LG)
  Vector<double> denominator;                // |1 + LG|^2
  Vector<double> closedLoopGainDb;           // 10 log10(|T|^2 + 1e-200)
  // Source densities, linear (the LO's with k^2).
  Vector<double> vcoNoise, referenceNoise, loNoise, prescalerNoise, filterNoise;
  // Contributions at the output, linear.
  Vector<double> vco, reference, lo, chip, sigmaDelta, loopFilter, prescaler, total;
  // Over the spur grid fk = (k + 1) fPD.
  Vector<double> spurFrequency;
  Vector<std::complex<double>> spurForwardPath;  // Z(fk) j Kvout / fk
  LeakageSpurs leakage;

 private:
  void Dimension(int n);
  void ReadSources(const FrequencyPassSettings& settings, FrequencyAnalysisHost& host);

  YALogarithmicRange grid_;
  YALinearRange spurGrid_;
  DividerSettings dividers_;
  LoopConstants loop_;
  NoiseConstants noise_;
  double kv_ = 0;
  double icp_ = 0;
  double vcoFloor_ = -300;
  double loMultiplier_ = 1;
  bool sdmActive_ = false;
  bool prescalerInUse_ = false;
  Vector<double> scratch_;  // dB values of a source before conversion
};
