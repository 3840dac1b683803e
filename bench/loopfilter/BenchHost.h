// A fixed system for the loop-filter benchmarks: a loop of 1e6/(j·f) without the filter, no fastlock.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "design/OpAmpData.h"
#include "loopfilter/LoopFilterHost.h"

// Answers the loop filter's host queries with fixed values, except for the open-loop gain factor,
// which falls as 1/f. It holds no state, so one benchmark run cannot influence another.
class BenchHost : public LoopFilterHost {
 public:
  // 1e6/(j·f) equals -j·1e6/f, so 10 kHz gives -100j.
  std::complex<double> GetOpenLoopGainFactor(double f) override { return {0.0, -1e6 / f}; }
  double GetInBandPhaseNoise(double* kv) override {
    // The caller may pass null when it does not want this second value.
    if (kv) *kv = 1e7;
    return -95;
  }
  int IsFastlockActive() override { return 0; }
  double GetSwitchResistance(int) override { return 0; }
  double GetFastlockFactor() override { return 1; }
  double GetChargePumpCurrent(int) override { return 1e-3; }
  double GetVCOInputCapacitance() override { return 0; }
  double GetPDOutputCapacitance() override { return 0; }
  int GetResistorSeries() override { return 3; }
  int GetCapacitorSeries() override { return 2; }
  std::vector<std::string> GetOpAmpModelNames() override { return {}; }
  // Reports failure for each name and leaves the data untouched, in line with the empty model
  // list.
  bool LoadOpAmpModel(const std::string&, OpAmpData&) override { return false; }
};
