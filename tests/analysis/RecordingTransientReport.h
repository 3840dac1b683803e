// A transient report stand-in for the analysis tests: the report's options, and every figure and note
// the time simulation hands it.
#pragma once

#include <string>

#include "analysis/TransientReportSink.h"
#include "tests/analysis/RecordingReportSink.h"

class RecordingTransientReport : public RecordingReportSink, public TransientReportSink {
 public:
  // Hands out the options inherited from RecordingReportSink, so one set of switches governs both
  // the analysis figures and the lock times.
  const ReportOptions& Options() const override { return options; }
  void ClearTransientNotes() override { notes.clear(); }
  void AppendTransientNotes(const std::string& text) override { notes += text; }
  int IsFreqLockEnabled() override { return options.freqLock; }
  int IsPhaseLockEnabled() override { return options.phaseLock; }
  int IsLockDetectEnabled() override { return options.lockDetect; }
  void SetFreqLockTime1(double s) override { lock[0] = s; }
  void SetFreqLockTime2(double s) override { lock[1] = s; }
  void SetPhaseLockTime1(double s) override { lock[2] = s; }
  void SetPhaseLockTime2(double s) override { lock[3] = s; }
  void SetLockDetectTime(double s) override { lock[4] = s; }
  void SetTransient(int k, double start, double final, double simulated, double v) override {
    kind = k;
    startHz = start;
    finalHz = final;
    simulatedTime = simulated;
    voltage = v;
  }
  // Hides the member of the same name in RecordingReportSink: analysis notes still collect in the
  // base's string, and only the transient notes come here.
  std::string notes;
  // Slots 0 and 1 hold the frequency lock times, 2 and 3 the phase lock times, and 4 the lock
  // detect time.
  double lock[5] = {0, 0, 0, 0, 0};
  // Stays at -1 until SetTransient is called, provided the caller passes no negative kind.
  int kind = -1;
  double startHz = 0, finalHz = 0, simulatedTime = 0, voltage = 0;
};
