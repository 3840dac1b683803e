// Test stand-ins for what a loop filter reaches: the system manager and the filter manager's data source.
#pragma once

#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YADataSource.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/OpAmpData.h"
#include "loopfilter/LoopFilterHost.h"

// A system whose loop without the filter is K/(j·f) (phase-detector gain times
// VCO gain over N, with the 2 pi folded into K) unless a test replaces it.
class FakeHost : public LoopFilterHost {
 public:
  std::complex<double> GetOpenLoopGainFactor(double f) override {
    ++gainCalls;
    return gain ? gain(f) : std::complex<double>(0.0, -k / f);
  }
  double GetInBandPhaseNoise(double* kvOut) override {
    if (kvOut) *kvOut = kv;
    return inBand;
  }
  int IsFastlockActive() override {
    ++fastlockQueries;
    return fastlock;
  }
  double GetSwitchResistance(int which) override { return which == 1 ? switch1 : which == 3 ? switch3 : 0.0; }
  double GetFastlockFactor() override { return fastlockFactor; }
  double GetChargePumpCurrent(int fullChip) override {
    return fullChip ? fullChipCurrent : chargePumpCurrent;
  }
  double GetVCOInputCapacitance() override { return vcoCapacitance; }
  double GetPDOutputCapacitance() override { return pdCapacitance; }
  int GetResistorSeries() override { return resistorSeries; }
  int GetCapacitorSeries() override { return capacitorSeries; }
  std::vector<std::string> GetOpAmpModelNames() override { return {"LIB1", "LIB2"}; }
  bool LoadOpAmpModel(const std::string& name, OpAmpData& record) override {
    if (name != "LIB1") return false;
    record.Notes = "library notes";
    record.VNoise.SetValue(4e-9);
    record.INoise.SetValue(2e-12);
    record.VOffset.SetValue(2e-3);
    record.IOffset.SetValue(3e-9);
    record.IBias.SetValue(5e-9);
    record.VnCornerFreq.SetValue(100);
    record.InCornerFreq.SetValue(10);
    record.Av.SetValue(1);
    return true;
  }

  double k = 1e6;
  std::function<std::complex<double>(double)> gain;
  double kv = 10e6;
  double inBand = -90;
  int fastlock = 0;
  int fastlockQueries = 0;
  int gainCalls = 0;
  double switch1 = 50, switch3 = 30;
  double fastlockFactor = 1;
  double chargePumpCurrent = 1e-3, fullChipCurrent = 2e-3;
  double vcoCapacitance = 0, pdCapacitance = 0;
  int resistorSeries = 3, capacitorSeries = 2;
};

// The filter manager's data-source face: records the change masks.
class FakeSource : public YADataSource {
 public:
  explicit FakeSource(YAWorkbookDocObject* doc) : YADataSource(doc) {}
  void Calculate(YARecalcManager*, int) override {}
  void ClearMask() { inputMask_ = 0; }
};

// A workbook with a message log and automatic recalculation off.
struct FilterWorld {
  FilterWorld() {
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
  }
  std::string Log() const { return log.Text(); }
  CYAWorkbookDoc doc;
  YATextMessageLog log;
  FakeHost host;
  FakeSource source{&doc};
};
