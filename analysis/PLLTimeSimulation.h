// PLLTimeSimulation: the "TimeDomain" component: the transient's settings with their choice lists and
// defaults, the run through the whole loop, its result placeholders, the design-record transfer and
// the stored form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/SystemPart.h"
#include "analysis/TimeDomainSettings.h"
#include "analysis/TimeSimulationRun.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "design/DividerSettings.h"

class EdListRow;
class EdListRows;
class PLLManager;
class PLLSynthChipI;
class TransientReportSink;
class YAFormattedTextResult;
class YARealResult;

class PLLTimeSimulation : public YAWorkbookDocObject, public YAResultsSource, public SystemPart {
 public:
  static constexpr int kMessageCode = TimeDomainSettings::kMessageCode;
  // Flags word bits (the word itself lives in the settings, which store it).
  static constexpr std::uint32_t kEnabled = TimeDomainSettings::kEnabled;
  static constexpr std::uint32_t kAutocalPresent = 0x1, kAutocalSwitchable = 0x2;
  static constexpr std::uint32_t kFamilyModel6 = 0x40, kFamilyModel7 = 0x80, kAlternateSteps = 0x100,
                                 kFamilyTimed = 0x200;
  static constexpr std::uint32_t kRampKind = 0x1000, kBandTransition = 0x2000, kBandOverlap = 0x4000,
                                 kBandFixed = 0x8000;
  static constexpr std::uint32_t kHidePDPlot = 0x10000, kHideLockDetectPlot = 0x20000;
  // Warning bits.
  static constexpr std::uint32_t kWarnFrequencyStep = 1, kWarnBandSelectDivider = 2, kWarnFastRamp = 4;
  // Ramp chip family flags (the chip's option bits that select them).
  static constexpr std::uint32_t kRampGenerator = 0x8, kFastRampFamily = 0x2000, kRampFastlock = 0x8000,
                                 kRampFsk = 0x10000, kFamily24A = 0x200000, kFamily24B = 0x400000,
                                 kFamily24FskOnly = 0x800000;
  // "VCO Autocal." choice ids.
  enum AutocalChoice { kAutocalEnable = 0, kAutocalDisable = 1, kAutocalManual = 2 };

  PLLTimeSimulation(const char* name, YAWorkbookDocObject* document, PLLManager* system);
  ~PLLTimeSimulation() override;

  // ---- Data flow.
  YAResult* CreateResult(int typeCode, int arg) override;
  void Broadcast(int, int) override {}
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }
  int CalculateResult(YAResult* result, int flag) override;
  int ReportWarnings() override;
  int ValidateInputs(int mask) override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  void Calculate(YARecalcManager* run, int force) override;
  void ConnectDataSources();

  // ---- Design record, stored form, programming settings.
  void ApplyContext(const PLLContext& context);
  void FillContext(PLLContext& context) const;
  void Serialize(platform::Archive& ar);
  void WriteProgramSettings(SimpleIniFile& file) { settings_.WriteProgramSettings(file); }
  void SetEnabled(int on);
  bool IsEnabled() const { return (settings_.flags & kEnabled) != 0; }

  // SystemPart.
  void ApplyDesign(PLLContext& design, std::string&) override { ApplyContext(design); }
  void FillDesign(PLLContext& design) override { FillContext(design); }
  void SerializePart(platform::Archive& ar) override { Serialize(ar); }
  void WritePartSettings(SimpleIniFile& file) override { WriteProgramSettings(file); }
  void SetPartEnabled(int on) override { SetEnabled(on); }
  int IsPartEnabled() const override { return IsEnabled() ? 1 : 0; }

  // ---- Parameter list.
  void AddParameterRows(EdListRows* list, int parent);
  void SetRowExpanded(int state);
  void UpdateParameterRows();

  // ---- Choice lists.
  void RebuildTypeChoices();
  void RebuildModulationChoices();
  int ReadSimulationType();

  // ---- The run.
  // Everything the stepping loop takes, from the settings, the specifications and the VCO; selects the
  // VCO band the run starts in.
  TimeSimulationInputs PrepareInputs();
  void RunSimulation(int nodeIndex);
  void SetProgress(TimeSimulationProgress* progress) { run_.SetProgress(progress); }
  const TimeSimulationRun& Run() const { return run_; }
  const TimeSimulationInputs& LastInputs() const { return lastInputs_; }

  TimeDomainSettings& Settings() { return settings_; }
  const TimeDomainSettings& Settings() const { return settings_; }
  std::uint32_t GetWarnings() const { return warnings_; }
  int GetPhaseModulus() const { return phaseModulus_; }
  int GetDevMinimum() const { return devMin_; }
  int GetDevMaximum() const { return devMax_; }
  const AutocalTiming& GetAutocal() const { return autocal_; }
  YAFormattedTextResult* GetRampAnalysisText() const { return rampText_; }
  // The result objects built on demand so far.
  const std::vector<YARealResult*>& GetCreatedResults() const { return results_; }

 private:
  // The settings' parameters tell this object of every edit.
  class OwnedSettings : public TimeDomainSettings {
   public:
    OwnedSettings(YAWorkbookDocObject* document, PLLTimeSimulation* owner)
        : TimeDomainSettings(document), owner_(owner) {}
    int CheckUpdate(int id) override { return owner_->CheckUpdate(id); }
    // The manager may check the settings before any edit reached the simulation.
    int ValidateInputs(int mask) override {
      pdFrequency = owner_->PDFrequency();
      return TimeDomainSettings::ValidateInputs(mask);
    }

   private:
    PLLTimeSimulation* owner_;
  };

  TransientReportSink* Report() const;
  double PDFrequency() const;
  // The new frequency snapped into the new divider settings; the snapped frequency.
  double SnapNewFrequency(DividerSettings* s) const;
  void SetDefault(ELDouble& p, double value, int notify = 0);
  void Warn(std::uint32_t bit, bool on, YARecalcManager* run);
  void ApplyAutocalDefaults(YARecalcManager* run);
  void ApplyFrequencyDefaults();
  // The autocal record and the band notes; the frequency step the stop time allows for, when the
  // band search decides it.
  bool BuildAutocalRecord(double* stepForStopTime);
  void ApplyStopTimeDefault(bool autocalStep, double autocalStepHz);
  void FillPlaceholderCurve();
  void HandOverToReport();
  int AutocalChoiceId() const;
  int BandChoiceId() const;
  void SetModulationFamily(const PLLContext& context);
  void UpdateModulationRows();
  void UpdateRampDerivedValues();
  RampWords ReadRampWords() const;

  PLLManager* system_;
  OwnedSettings settings_;
  TimeSimulationRun run_;
  TimeSimulationInputs lastInputs_;  // of the last run, read by the result builders
  AutocalTiming autocal_;
  std::uint32_t warnings_ = 0;
  int modulationFamily_ = 0;  // bit 2: the chip's PSK option
  int devMin_ = -2048, devMax_ = 2047;
  int phaseModulus_ = 4096;
  YAFormattedTextResult* rampText_ = nullptr;  // owned through the symbol tree
  std::vector<YARealResult*> results_;         // owned by the results source
  EdListRows* rows_ = nullptr;                 // not owned
  int groupRow_ = -1;
  int downRampRow_ = -1;
};

// The system's "TimeDomain" child: the maker the system manager is given for it.
YAResultsSource* MakeSystemTimeSimulation(PLLManager& system);
