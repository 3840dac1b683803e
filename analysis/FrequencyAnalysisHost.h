// What the frequency-domain analysis asks of the rest of the loop; the system manager answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Vector.h"

class DividerSettings;
class LoopFilter;
class PLLContext;
class PLLSpecifications;
class PLLSynthChipI;
class ReportFigureSink;
class YADataSource;
class YARange;
class YARealResult;

class FrequencyAnalysisHost {
 public:
  virtual ~FrequencyAnalysisHost() = default;

  virtual PLLSpecifications* GetSpecifications() = 0;
  virtual PLLSynthChipI* GetActiveChip() = 0;
  // The current filter; null when there is none (Z is then 1 and its noise 0).
  virtual LoopFilter* GetLoopFilter() = 0;
  // Reference-spur harmonics of the analysis options.
  virtual int GetSpurCount() = 0;
  // What the pass reads, in the order it subscribes: VCO, reference, local oscillator, chip, loop-filter
  // manager, auxiliary outputs, specifications. Absent ones are left out.
  virtual std::vector<YADataSource*> GetInputSources() { return {}; }
  // Null when the design has no report.
  virtual ReportFigureSink* GetReport() = 0;
  // The design record read or written with the document; null at any other time.
  virtual PLLContext* GetArchiveContext() { return nullptr; }

  // The VCO. Selecting a band also hands it the operating point; the answer is Kv there (Hz/V).
  virtual double SelectVCOBand(const DividerSettings& settings, int band) = 0;
  // Kv again with the chosen band, when that band's Kv is noted in a transition region.
  virtual double GetBandKv(const DividerSettings& settings, int band) = 0;
  virtual bool IsInVCOBandTransition(double f, std::string& lowerName, std::string& upperName) = 0;
  virtual bool HasNominalBandChoice() = 0;
  virtual std::string GetVCONotes() = 0;
  virtual std::string GetVCOAlternativeBandName() = 0;
  // The VCO model's option word (band-transition handling bits 0x4, 0x200, 0x400).
  virtual std::uint32_t GetVCOOptions() = 0;
  // VCO phase noise in dBc/Hz, in the output mode of the auxiliary outputs; floor in dBc/Hz.
  virtual void VCONoise(const YARange& grid, Vector<double>& dbc, double* floor) = 0;
  virtual double VCONoiseAt(double f) = 0;

  // Oscillators: 0 the reference, 1 the local oscillator of a translation loop. dBc/Hz.
  virtual void OscillatorNoise(int which, const YARange& grid, Vector<double>& dbc) = 0;
  virtual double OscillatorNoiseAt(int which, double f) = 0;
  // A translation loop follows its operating point with both oscillators.
  virtual void RetuneOscillators(const DividerSettings& settings) = 0;

  virtual bool IsPrescalerInUse() = 0;
  virtual double GetPrescalerRatio() = 0;
  // Linear over the grid; dBc/Hz at one offset.
  virtual void PrescalerNoise(const YARange& grid, Vector<double>& linear) = 0;
  virtual double PrescalerNoiseAt(double f) = 0;

  // The auxiliary outputs: whether the auxiliary output is available and enabled, the names of
  // output 1 (main) and 2, and the main output's noise carried to the auxiliary output (the VCO
  // first undoes the main output's divider and multiplier).
  virtual bool IsAuxOutputActive() { return false; }
  virtual std::string GetAuxOutputName(int) { return {}; }
  virtual void CarryToAuxOutput(YARealResult&, double /*vcoFloor*/, double /*outputFrequency*/) {}
};
