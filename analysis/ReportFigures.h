// The design-report figures of a frequency-domain pass: notes, phase-noise table, FM, jitter, ACP, spurs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "analysis/NoiseIntegration.h"
#include "analysis/ReportRecords.h"
#include "analysis/SpurEstimates.h"

class ReportFigureSink;
class YARecalcManager;

// Warning ids of the figures.
namespace FigureWarnings {
constexpr int kResidualFm = 1602;
constexpr int kBrickWallJitter = 1604;
constexpr int kCarrierRecovery = 1605;
constexpr int kAdjacentChannel = 1606;
constexpr int kNotImplemented = 1401;
}  // namespace FigureWarnings

// Everything the figures read of the pass; the frequency-domain analysis fills it.
struct ReportFigureInputs {
  NoiseSpectrum noise;           // total noise, VCO floor and the leakage spurs
  double analysisFrequency = 0;  // "Analysis at", Hz
  std::uint32_t analysisFlags = 0;
  std::string vcoNotes;        // what the VCO adds to the analysis notes
  int inBandTransition = 0;    // the analysis frequency lies in a VCO band-transition region
  std::string vcoBandSelText;  // the "VCO Band Sel" choice's text
  double kvout = 0;            // Hz/V
  std::string vcoAlternativeBandName;
  // One phase-noise table row at the offset (the noise step's evaluation).
  std::function<PhaseNoiseEntry(double offset)> evaluateEntry;
  SpurEstimateInputs spurs;  // grid, noise, closed-loop gain, dividers, modulus, chip
};

// The jitter display scale of the report's units for rms phase in radians.
double JitterScale(int units, double analysisFrequency);

// Writes the figures into the report in their fixed order; warnings go to run
// (when given). Throws XRecalc 1401 for reference spurs of phase-detector type 2.
void WriteReportFigures(const ReportFigureInputs& in, ReportFigureSink& report, YARecalcManager* run,
                        SpurFigures& spurs);
