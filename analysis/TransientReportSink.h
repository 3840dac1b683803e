// What the time-domain simulation hands the design report: its notes, the lock-time items and the
// description of the transient it ran.
#pragma once

#include <string>

#include "analysis/ReportOptions.h"

class TransientReportSink {
 public:
  virtual ~TransientReportSink() = default;

  // The lock tolerances and threshold come from here.
  virtual const ReportOptions& Options() const = 0;
  virtual void ClearTransientNotes() = 0;
  virtual void AppendTransientNotes(const std::string& text) = 0;
  // Each query clears the item's computed flags before answering.
  virtual int IsFreqLockEnabled() = 0;
  virtual int IsPhaseLockEnabled() = 0;
  virtual int IsLockDetectEnabled() = 0;
  virtual void SetFreqLockTime1(double s) = 0;
  virtual void SetFreqLockTime2(double s) = 0;
  virtual void SetPhaseLockTime1(double s) = 0;
  virtual void SetPhaseLockTime2(double s) = 0;
  virtual void SetLockDetectTime(double s) = 0;
  // kind 0 power-up, 1 frequency change, 2 modulation; the simulated time is the time actually run.
  virtual void SetTransient(int kind, double startHz, double finalHz, double simulatedTime,
                            double finalTuningVoltage) = 0;
};
