// FrequencyAnalysis: the "FreqDomain" component: settings, operating point, checks, design-record
// transfer, stored form, and the frequency-domain pass with its report figures and results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/FrequencyPass.h"
#include "analysis/FrequencyResults.h"
#include "analysis/PlotMask.h"
#include "analysis/ReportFigures.h"
#include "analysis/SystemPart.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "foundation/CStringWithID.h"

class EdListRow;
class EdListRows;
class FrequencyAnalysisHost;
class PLLContext;
class SimpleIniFile;

namespace platform {
class Archive;
}

// The lowest grid frequency a new design starts with: the decade below a fiftieth of the loop
// bandwidth, at most 1 kHz.
double NewDesignMinFrequency(double loopBandwidth);

class FrequencyAnalysis : public YAResultsSource, public YAWorkbookDocObject, public SystemPart {
 public:
  static constexpr std::int16_t kArchiveVersion = 4;
  static constexpr int kErrorCode = 1502;
  // "Pts per Decade" is checked against these, and a stored count outside them is refused.
  static constexpr int kMinPointsPerDecade = 1, kMaxPointsPerDecade = 200;
  enum ParamId {
    kMinFreq = 1,
    kMaxFreq = 2,
    kPointsPerDecade = 3,
    kAnalysisAt = 4,
    kInt = 5,
    kFrac = 6,
    kFrac2 = 7,
    kBandSel = 8
  };

  FrequencyAnalysis(const char* name, YAWorkbookDocObject* owner, FrequencyAnalysisHost* host);
  // Owns its host.
  FrequencyAnalysis(const char* name, YAWorkbookDocObject* owner,
                    std::unique_ptr<FrequencyAnalysisHost> host);
  ~FrequencyAnalysis() override;

  // ---- Settings.
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int ValidateInputs(int id) override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  // 0 with a message when the divider values lead outside the output range.
  int SyncDividerParameters(int id, std::string& message);
  void UpdateVCOBandChoice(int force);
  void RefreshDividerLimits();
  int SetAnalysisFrequency(double f);
  void ApplyContext(const PLLContext& context);
  void FillContext(PLLContext& context) const;
  // modulus2 and modulus come from the document's design record after loading.
  void Serialize(platform::Archive& ar, int modulus, int modulus2);
  void WriteProgramSettings(SimpleIniFile& settings) const;

  // SystemPart. The stored section takes the moduli of the design record that travels with it.
  void ApplyDesign(PLLContext& design, std::string&) override { ApplyContext(design); }
  void FillDesign(PLLContext& design) override { FillContext(design); }
  void SerializePart(platform::Archive& ar) override;
  void WritePartSettings(SimpleIniFile& settings) override { WriteProgramSettings(settings); }
  void Broadcast(int code, int arg) override;
  // Subscribes to every input of the pass and to its own settings source.
  void ConnectDataSources();
  YALogarithmicRange GetFrequencyRange() const { return pass_.Grid(); }

  // ---- Parameter list.
  void AddParameterRows(EdListRows* list, int parent);
  void SetRowExpanded(int state);
  void UpdateRowStates();

  // ---- The pass.
  void Calculate(YARecalcManager* run, int force) override;
  YAResult* CreateResult(int typeCode, int arg) override;
  int CalculateResult(YAResult* result, int flag) override;
  // The report's row at the entry's offset, from the same formulas as the grid.
  void EvaluateNoiseAtOffset(PhaseNoiseEntry& entry) const;
  // The integrals of the last pass's total noise (with the leakage spurs).
  double IntegratePhaseNoise(double a, double b, int& status, int mode) const;
  double ResidualFM(double a, double b, int& status) const;
  double CarrierRecoveryJitter(double bandwidth, double zeta, double cutoff, int order, int& status) const;
  int IsReportItemShown(int item) const;
  // The identifier of a plot's mask trace, as the source a plot trace is asked about: a trace
  // answers UsesSource(MaskTraceCode()) while it shows the mask.
  static constexpr int kMaskTraceId = 1001;
  static const void* MaskTraceCode() {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(kMaskTraceId));
  }
  // Whether a user of an "OutputPhaseNoise" result shows the mask; the report's margins need it.
  bool IsMaskShown() const;

  const FrequencyPass& Pass() const { return pass_; }
  const DividerSettings& GetDividerSettings() const { return dividers_; }
  double GetAnalysisFrequency() const { return analysisAt.Value(); }
  YADataSource* GetSettingsSource() { return &settingsSource_; }
  std::uint32_t GetFlags() const { return flags_; }
  void SetFlags(std::uint32_t flags) { flags_ = flags; }
  int GetModulus() const { return modulus_; }
  int GetBandTransition() const { return bandTransition_; }
  int GetStoredBandChoice() const { return storedBandChoice_; }
  // The id of the chosen VCO band: 0 nominal, 1 the lower side, 2 the upper side.
  int GetBandChoiceId() const;
  PlotMask& Mask() { return mask_; }
  const SpurFigures& GetSpurFigures() const { return spurFigures_; }

  ELDouble minFreq, maxFreq, pointsPerDecade, analysisAt, intN, fracF, frac2;
  ELModel bandSel;

 private:
  void SetChecked(ELDouble& p, double v);
  void ApplyDividerValues(const DividerSettings& s, bool checked);
  void TakeStoredBandChoice();
  // The stored section without the divider words, which follow from the moduli.
  void Load(platform::Archive& ar);
  void WriteFigures(YARecalcManager* run);
  FrequencyResultInputs ResultInputs() const;
  NoiseSpectrum Spectrum() const;

  std::unique_ptr<FrequencyAnalysisHost> ownedHost_;
  FrequencyAnalysisHost* host_;
  std::uint32_t flags_ = 0;
  int modulus_ = 0;
  int modulus2_ = 0;
  DividerSettings dividers_;
  int bandTransition_ = 0;
  int storedBandChoice_ = -1;
  std::vector<CStringWithID> bandChoices_;
  std::string lowerBandName_, upperBandName_;
  std::int32_t legacyWord_ = 0;
  YADataSource settingsSource_;
  PlotMask mask_;
  bool maskInUse_ = false;
  FrequencyPass pass_;
  bool passValid_ = false;
  SpurFigures spurFigures_;
  EdListRows* rows_ = nullptr;
  int groupRow_ = -1;
  EdListRow* analysisRow_ = nullptr;
};
