// Fractional-N and integer-boundary spur estimates, for the report and the phase-noise plot.
#pragma once

#include <string>
#include <vector>

#include "analysis/ReportRecords.h"
#include "foundation/Vector.h"

class DividerSettings;
class ReportFigureSink;
class YARange;

// What the chip model says about its spurs.
struct ChipSpurData {
  int phaseDetectorType = 0;
  int fracSpurBaseKnown = 0;  // the chip specifies a fractional-spur base level
  double fracSpurBase = 0;    // dBc
  int inBandSpurKnown = 0;
  double inBandSpur = 0;  // dBc
  std::string noiseModeName;
};

struct SpurEstimateInputs {
  const YARange* grid = nullptr;
  const Vector<double>* total = nullptr;             // linear total phase noise on the grid
  const Vector<double>* closedLoopGainDb = nullptr;  // on the grid
  const DividerSettings* dividers = nullptr;         // at the analysis frequency
  int analysisModulus = 0;
  double fracWord = 0;  // the analysis's "  Frac (F)"
  ChipSpurData chip;
};

// Spurs drawn on the phase-noise plot: triples (offset Hz, noise dBc/Hz, level dBc).
struct SpurFigures {
  std::vector<double> triples;
  int plottedCount = 0;
  SpurLevel integerBoundary;
};

// A modulus above this gives no fractional-spur list.
constexpr int kMaxSpurModulus = 4096;

// Spacing of the fractional spurs: fPD / (MOD x m), m = 1 for an odd analysis
// modulus, 2 for an even one, times 3 for a multiple of 3; 0 without a fraction.
double FractionalSpurSpacing(double pdFrequency, int dividerModulus, int analysisModulus, double fracWord);
// |m fPD - fVCO| for the multiple m of fPD nearest the VCO frequency.
double IntegerBoundaryOffset(double vcoFrequency, double pdFrequency);

// Fills the report's fractional-spur list and note and the integer-boundary
// spur, and the plotted triples.
void EstimateSpurs(const SpurEstimateInputs& in, ReportFigureSink& report, SpurFigures& out);
