// What the oscillator and VCO models ask of the system that owns them, with the answers of a bare system.
#pragma once

#include <string>

#include "dataflow/YARange.h"

class PLLSpecifications;
class YADataSource;

// The system manager and its analyses implement it; the models sit below them.
// Every answer has the value a system without that analysis or option gives.
class ModelHost {
 public:
  virtual ~ModelHost() = default;
  // The frequency analysis's offset range: "Min Freq", "Max Freq", "Pts per Decade".
  virtual void GetFrequencyRange(YALogarithmicRange& out) { out.Set(10, 1e6, 10, 1); }
  // The frequency analysis's "Analysis at" frequency.
  virtual double GetAnalysisFrequency() { return 1e8; }
  // The frequency analysis's band choice: 0 nominal, 1 the lower band, 2 the upper band.
  virtual int GetAnalysisBandSide() { return 0; }
  // The program option "Use cubic spline interpolation for VCO tuning data".
  virtual bool UseCubicSplineForVCOTuning() { return true; }
  // Null when the system has no specifications.
  virtual PLLSpecifications* GetSpecifications() { return nullptr; }
  virtual double GetPDFrequency() { return 0; }
  virtual double GetReferenceFrequency() { return 0; }
  // The source of the frequency analysis's settings; null without the analysis.
  virtual YADataSource* GetAnalysisSettingsSource() { return nullptr; }
  // The library the reference library manager has open; empty when none.
  virtual std::string GetReferenceLibraryName() { return {}; }
};
