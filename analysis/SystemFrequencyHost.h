// SystemFrequencyHost: the frequency-domain analysis's view of the system manager's components.
#pragma once

#include "analysis/FrequencyAnalysisHost.h"

// Adapts the system manager to the interface through which the frequency analysis sees its
// components. The host stores nothing but a reference to the manager, so every answer reflects the
// components present at the moment of the call. Curve methods size the caller's vector to the grid
// when a component is missing.
class PLLManager;
class YAResultsSource;

class SystemFrequencyHost : public FrequencyAnalysisHost {
 public:
  // Explicit, so a manager is not silently converted to a host.
  explicit SystemFrequencyHost(PLLManager& system) : system_(system) {}

  PLLSpecifications* GetSpecifications() override;
  PLLSynthChipI* GetActiveChip() override;
  std::vector<YADataSource*> GetInputSources() override;
  LoopFilter* GetLoopFilter() override;
  int GetSpurCount() override;
  ReportFigureSink* GetReport() override;
  PLLContext* GetArchiveContext() override;
  // Changes the VCO's selected band and dividers, so call it before reading noise for that band.
  double SelectVCOBand(const DividerSettings& settings, int band) override;
  double GetBandKv(const DividerSettings& settings, int band) override;
  bool IsInVCOBandTransition(double f, std::string& lowerName, std::string& upperName) override;
  bool HasNominalBandChoice() override;
  std::string GetVCONotes() override;
  std::string GetVCOAlternativeBandName() override;
  std::uint32_t GetVCOOptions() override;
  void VCONoise(const YARange& grid, Vector<double>& dbc, double* floor) override;
  double VCONoiseAt(double f) override;
  void OscillatorNoise(int which, const YARange& grid, Vector<double>& dbc) override;
  double OscillatorNoiseAt(int which, double f) override;
  void RetuneOscillators(const DividerSettings& settings) override;
  bool IsPrescalerInUse() override;
  double GetPrescalerRatio() override;
  // Fills linear power, while PrescalerNoiseAt answers in dB.
  void PrescalerNoise(const YARange& grid, Vector<double>& linear) override;
  double PrescalerNoiseAt(double f) override;
  bool IsAuxOutputActive() override;
  std::string GetAuxOutputName(int output) override;
  void CarryToAuxOutput(YARealResult& result, double vcoFloor, double outputFrequency) override;

 private:
  // Not owned; the manager must outlive the host.
  PLLManager& system_;
};

// The system's "FreqDomain" child: the maker the system manager is given for it.
YAResultsSource* MakeSystemFrequencyAnalysis(PLLManager& system);
