// What the frequency-domain pass needs of the design report: its options, item queries and setters.
#pragma once

#include <string>

#include "analysis/ReportOptions.h"
#include "analysis/ReportRecords.h"

// Each Is...Enabled query clears the item's computed flag before answering,
// so the report shows only what the last pass computed.
class ReportFigureSink {
 public:
  virtual ~ReportFigureSink() = default;

  virtual const ReportOptions& Options() const = 0;

  virtual void SetAnalysisFrequency(double hz) = 0;
  // A new analysis range: the jitter items whose limits fall outside it are switched off.
  virtual void DisableItemsOutsideRange(double low, double high) = 0;
  virtual void ClearAnalysisNotes() = 0;
  virtual void AppendAnalysisNotes(const std::string& text) = 0;

  virtual int IsPhaseNoiseTableEnabled() = 0;
  // 0 past the end of the list.
  virtual double GetPhaseNoiseOffset(int index) const = 0;
  virtual void SetPhaseNoiseEntry(int index, const PhaseNoiseEntry& entry) = 0;

  virtual int IsJitterEnabled() = 0;
  virtual void SetJitter(double value) = 0;
  virtual int IsCarrierRecoveryEnabled() = 0;
  virtual void SetCarrierRecoveryJitter(double value) = 0;

  virtual int IsResidualFmEnabled() = 0;
  virtual void SetResidualFm(double hz) = 0;
  // Only answers the option: the flag is shared with residual FM.
  virtual int IsFmSnrEnabled() = 0;
  virtual void SetFmSnr(double db) = 0;

  virtual int IsAcpEnabled1() = 0;
  virtual void SetAcp1(double dbc) = 0;
  virtual int IsAcpEnabled2() = 0;
  virtual void SetAcp2(double dbc) = 0;

  virtual int IsRefSpursEnabled() = 0;
  // k is 1, 2 or 3.
  virtual void SetRefSpur(int k, double dbc) = 0;

  virtual int IsFracSpurEnabled() = 0;
  virtual int GetFracSpurCount() const = 0;
  virtual void SetFracSpur(int index, const SpurLevel& spur) = 0;
  virtual void SetFracSpurMessage(const char* text) = 0;
  virtual int GetSpurEstimateCount() const = 0;

  // A nonzero argument marks the item not applicable to this design and answers 0.
  virtual int IsIntegerBoundarySpurEnabled(int notApplicable) = 0;
  virtual void SetIntegerBoundarySpur(const SpurLevel& spur) = 0;

  // The loop filter was designed from targets (1) or is given by its components (0).
  virtual void SetLoopFilterDesignNote(int designed) = 0;
};

// Where integrated jitter goes while a loop-bandwidth sweep runs.
class JitterSweepRecorder {
 public:
  virtual ~JitterSweepRecorder() = default;
  virtual void RecordJitter(double value) = 0;
};
