// The loop every transient test runs: a real chip model, a VCO of ideal Kv and the passive
// third-order filter, set for a 1 MHz comparison frequency and a step from 999 MHz to 1 GHz.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../loopfilter/LoopFilterFakes.h"
#include "../models/FakeChipHost.h"
#include "../models/VCOTestSupport.h"
#include "ThirdOrderTestFilter.h"
#include "analysis/TimeSimulationRun.h"
#include "design/LoopFilterContext.h"
#include "loopfilter/LoopFilter.h"
#include "models/LockDetectCircuit.h"
#include "models/PLLSynthChip.h"
#include "models/VCO.h"

namespace transient_test {

class LockHost : public LockDetectHost {
 public:
  PLLSynthChipI* GetChip() override { return nullptr; }
  YADataSource* GetLoopFilterSource() override { return nullptr; }
  SchematicValueViews* GetSchematic() override { return nullptr; }
  int GetLoopBandwidth(double* b) override {
    *b = 20e3;
    return 1;
  }
  double GetPDFrequency() override { return 1e6; }
};

constexpr double kFpd = 1e6, kN = 1000, kKv = 10e6, kIcp = 1e-3, kV0 = 2.5;

class Transient : public ::testing::Test {
 protected:
  void SetUp() override {
    chipHost.specs.pdFreq.SetValue(kFpd, 0);
    chip.icp.SetValue(kIcp, 0);
    chip.abPulse.ChangeStateFlags(ELDoubleFlags::NotUsed, 0);
    vco.kv.SetValue(kKv, 0);
    vco.v0.SetValue(kV0, 0);
    vco.f0.SetValue(kN * kFpd, 0);
    vco.SetTuningLaw(VCO::kIdealKv);
    run.SetComponents(&filter, &vco, &lockDetect, &chip);
    in.type = TimeSimulationInputs::kFreqChange;
    in.fPD = kFpd;
    in.nTotal = kN;
    in.newVCOFrequency = kN * kFpd;
    in.targetOutputFrequency = kN * kFpd;
    in.startVCOFrequency = (kN - 1) * kFpd;
    in.stopTime = 400 / kFpd;
    in.maxStep = 1;
    in.useMinMaxSampling = 0;
  }
  // Average output frequency over reference period k, from samples holding over (t[k-1], t[k]].
  std::vector<double> PeriodAverages() const {
    const Vector<double>& t = run.time;
    const Vector<double>& f = run.frequency;
    // Only periods the kept samples cover completely.
    const int periods = t.n > 0 ? static_cast<int>(std::floor(t.data[t.n - 1] * kFpd + 1e-6)) : 0;
    std::vector<double> avg(periods, 0.0);
    for (int i = 1; i < t.n; ++i) {
      const double a = t.data[i - 1], b = t.data[i];
      for (int k = static_cast<int>(a * kFpd); k < periods && k / kFpd < b; ++k) {
        const double lo = std::max(a, k / kFpd), hi = std::min(b, (k + 1) / kFpd);
        if (hi > lo) avg[k] += f.data[i] * (hi - lo) * kFpd;
      }
    }
    return avg;
  }

  CYAWorkbookDoc doc;
  FakeChipHost chipHost{&doc};
  PLLSynthChip chip{"Synth Chip", &chipHost, &doc};
  vco_test::Host vcoHost{&doc};
  VCO vco{"VCO", &vcoHost, &doc};
  FilterWorld world;
  LoopFilterContext lfc;
  ThirdOrderFilter filter{lfc, &world.source, &world.host};
  LockHost lockHost;
  LockDetectCircuit lockDetect{&doc, &lockHost};
  TimeSimulationRun run;
  TimeSimulationInputs in;
};

}  // namespace transient_test
