// The design report component "Report": its options, the figures the analyses hand it, its stored form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/ReportFigureSink.h"
#include "analysis/SystemPart.h"
#include "analysis/TransientReportSink.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"

class PLLContext;

namespace platform {
class Archive;
}

// Figures of the last recalculation; none is stored in the document.
struct ReportResults {
  double analysisFrequency = 0;  // Hz
  std::string analysisNotes;
  int phaseNoiseTableComputed = 0;
  double jitter = 0;  // in the display unit
  int jitterComputed = 0;
  double carrierRecoveryJitter = 0;
  int carrierRecoveryComputed = 0;
  double residualFm = 0;  // Hz
  double fmSnr = 0;       // dB
  int fmComputed = 0;     // shared by residual FM and the FM signal-to-noise ratio
  double acp1 = 0;        // dBc
  int acp1Computed = 0;
  double acp2 = 0;
  int acp2Computed = 0;
  double refSpurs[3] = {0, 0, 0};  // dBc
  int refSpursComputed = 0;
  std::vector<SpurLevel> fracSpurs;
  std::string fracSpurMessage;
  int fracSpursComputed = 0;
  SpurLevel integerBoundarySpur;
  int integerBoundaryState = 1;                 // see kBoundary...
  double freqLockTime1 = 0, freqLockTime2 = 0;  // s
  int freqLock1Computed = 0, freqLock2Computed = 0;
  double phaseLockTime1 = 0, phaseLockTime2 = 0;
  int phaseLock1Computed = 0, phaseLock2Computed = 0;
  double lockDetectTime = 0;
  int lockDetectComputed = 0;
  // The transient the time-domain simulation ran last.
  int transientKind = 0;                          // 0 power-up, 1 frequency change, 2 modulation
  double transientStart = 0, transientFinal = 0;  // Hz
  double simulatedTime = 0;                       // s
  double finalTuningVoltage = 0;                  // V
  std::string transientNotes;
  int loopFilterDesignNote = 0;
};

class PLLReport : public YAWorkbookDocObject,
                  public YAResultsSource,
                  public ReportFigureSink,
                  public TransientReportSink,
                  public SystemPart {
 public:
  static constexpr const char* kName = "Report";
  static constexpr int kVersion = 8;
  static constexpr int kEntryVersion = 4;
  // Integer-boundary spur states.
  static constexpr int kBoundaryComputed = 0;
  static constexpr int kBoundaryPending = 1;
  static constexpr int kBoundaryNotApplicable = 2;
  // A stored number of fractional spurs above this is taken for damage.
  static constexpr int kMaxFracSpurCount = 1000;
  // Broadcast codes the report answers.
  static constexpr int kSweepBegins = 201;
  static constexpr int kSweepEnds = 204;
  static constexpr int kDocumentLoaded = 300;

  PLLReport(const char* name, YAWorkbookDocObject* parent);
  ~PLLReport() override;

  YAResult* CreateResult(int typeCode, int arg) override;
  void Broadcast(int code, int arg) override;
  void OnBroadcast(int code, int arg) override;
  int ValidateInputs(int id) override;
  void UpdateOutputMask() override;
  int CalculateResult(YAResult* result, int flag) override;
  // Writes the report text through the installed writer.
  void Calculate(YARecalcManager* run, int force) override;

  // The report recalculates once after both analyses.
  void ConnectDataSources(YADataSource* frequencyAnalysis, YADataSource* timeDomain);
  void SetNdaRequired(int flag);
  void ApplyContext(const PLLContext& context);
  void FillContext(PLLContext& context) const;
  // Items whose frequencies leave [low, high] are switched off; none is switched on.
  void DisableItemsOutsideRange(double low, double high) override;
  // A stored report that is damaged or too new throws the archive's error and
  // leaves the report as it was.
  void Serialize(platform::Archive& ar);

  // The runner that takes integrated jitter once a sweep begins (broadcast 201).
  void SetSweepRunner(JitterSweepRecorder* runner) { sweepRunner_ = runner; }
  int IsSweepInProgress() const { return sweepInProgress_; }
  // Builds and shows the text; installed by the report text.
  void SetTextWriter(std::function<void(PLLReport&)> writer) { textWriter_ = std::move(writer); }

  // SystemPart.
  void ApplyDesign(PLLContext& design, std::string&) override { ApplyContext(design); }
  void FillDesign(PLLContext& design) override { FillContext(design); }
  void SerializePart(platform::Archive& ar) override { Serialize(ar); }
  void SetRestricted(int on) override { SetNdaRequired(on); }
  // Hears the System's frequency analysis and time simulation.
  void ConnectPart(PLLManager& system) override;

  // ReportFigureSink.
  const ReportOptions& Options() const override { return options; }
  void SetAnalysisFrequency(double hz) override { results.analysisFrequency = hz; }
  void ClearAnalysisNotes() override { results.analysisNotes.clear(); }
  void AppendAnalysisNotes(const std::string& text) override { results.analysisNotes += text; }
  int IsPhaseNoiseTableEnabled() override;
  double GetPhaseNoiseOffset(int index) const override;
  void SetPhaseNoiseEntry(int index, const PhaseNoiseEntry& entry) override;
  int IsJitterEnabled() override;
  void SetJitter(double value) override;
  int IsCarrierRecoveryEnabled() override;
  void SetCarrierRecoveryJitter(double value) override;
  int IsResidualFmEnabled() override;
  void SetResidualFm(double hz) override;
  int IsFmSnrEnabled() override { return options.fmSnr; }
  void SetFmSnr(double db) override;
  int IsAcpEnabled1() override;
  void SetAcp1(double dbc) override;
  int IsAcpEnabled2() override;
  void SetAcp2(double dbc) override;
  int IsRefSpursEnabled() override;
  void SetRefSpur(int k, double dbc) override;
  int IsFracSpurEnabled() override;
  int GetFracSpurCount() const override { return options.fracSpurCount; }
  void SetFracSpur(int index, const SpurLevel& spur) override;
  void SetFracSpurMessage(const char* text) override { results.fracSpurMessage = text ? text : ""; }
  int GetSpurEstimateCount() const override;
  int IsIntegerBoundarySpurEnabled(int notApplicable) override;
  void SetIntegerBoundarySpur(const SpurLevel& spur) override;
  void SetLoopFilterDesignNote(int designed) override { results.loopFilterDesignNote = designed; }

  // TransientReportSink.
  void ClearTransientNotes() override { results.transientNotes.clear(); }
  void AppendTransientNotes(const std::string& text) override { results.transientNotes += text; }
  int IsFreqLockEnabled() override;
  int IsPhaseLockEnabled() override;
  int IsLockDetectEnabled() override;
  void SetFreqLockTime1(double s) override;
  void SetFreqLockTime2(double s) override;
  void SetPhaseLockTime1(double s) override;
  void SetPhaseLockTime2(double s) override;
  void SetLockDetectTime(double s) override;
  void SetTransient(int kind, double startHz, double finalHz, double simulatedTime,
                    double finalTuningVoltage) override;

  // Edited in place by the option pages.
  ReportOptions options;
  std::vector<PhaseNoiseEntry> phaseNoiseEntries;
  ReportResults results;

 private:
  void ResizeFracSpurs();

  int sweepInProgress_ = 0;
  JitterSweepRecorder* runningSweep_ = nullptr;  // not owned
  JitterSweepRecorder* sweepRunner_ = nullptr;   // not owned
  std::function<void(PLLReport&)> textWriter_;
};
