// Transient runs through the whole loop: steps per second and wall time of a design-sized step response
// and of a run of 100,000 reference cycles.
#include <benchmark/benchmark.h>

#include "analysis/ThirdOrderTestFilter.h"
#include "analysis/TimeSimulationRun.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "loopfilter/LoopFilterFakes.h"
#include "models/FakeChipHost.h"
#include "models/LockDetectCircuit.h"
#include "models/PLLSynthChip.h"
#include "models/VCO.h"

namespace {

constexpr double kFpd = 1e6, kN = 1000;

class LockHost : public LockDetectHost {
 public:
  PLLSynthChipI* GetChip() override { return nullptr; }
  YADataSource* GetLoopFilterSource() override { return nullptr; }
  SchematicValueViews* GetSchematic() override { return nullptr; }
  int GetLoopBandwidth(double* b) override {
    *b = 10e3;
    return 1;
  }
  double GetPDFrequency() override { return kFpd; }
};

// A 10 kHz charge-pump loop at 1 MHz: 999 MHz to 1 GHz, maximum step 0.05 / fPD as a new design has.
struct Loop {
  Loop() {
    chipHost.specs.pdFreq.SetValue(kFpd, 0);
    chip.icp.SetValue(1e-3, 0);
    vco.kv.SetValue(10e6, 0);
    vco.v0.SetValue(2.5, 0);
    vco.f0.SetValue(kN * kFpd, 0);
    vco.SetTuningLaw(VCO::kIdealKv);
    run.SetComponents(&filter, &vco, &lockDetect, &chip);
    in.type = TimeSimulationInputs::kFreqChange;
    in.fPD = kFpd;
    in.nTotal = kN;
    in.newVCOFrequency = in.targetOutputFrequency = kN * kFpd;
    in.startVCOFrequency = (kN - 1) * kFpd;
    in.maxStep = 0.05 / kFpd;
    in.lock.frequencyOn = 1;
    in.lock.frequencyTolerance[0] = 1e3;
    in.lock.frequencyTolerance[1] = 100;
  }
  CYAWorkbookDoc doc;
  FakeChipHost chipHost{&doc};
  PLLSynthChip chip{"Synth Chip", &chipHost, &doc};
  VCO vco{"VCO", nullptr, &doc};
  FilterWorld world;
  LoopFilterContext lfc;
  ThirdOrderFilter filter{lfc, &world.source, &world.host};
  LockHost lockHost;
  LockDetectCircuit lockDetect{&doc, &lockHost};
  TimeSimulationRun run;
  TimeSimulationInputs in;
};

void Transient(benchmark::State& state, double cycles) {
  Loop loop;
  loop.in.stopTime = cycles / kFpd;
  double passes = 0;
  for (auto _ : state) {
    loop.run.Run(loop.in);
    passes += static_cast<double>(loop.run.passes + loop.run.rejections);
    benchmark::DoNotOptimize(loop.run.frequency.data);
  }
  state.counters["steps/s"] = benchmark::Counter(passes, benchmark::Counter::kIsRate);
  state.counters["steps"] = static_cast<double>(loop.run.passes);
  state.counters["points"] = loop.run.time.n;
}

// The default stop time of this design: 6.5 / bandwidth plus the slew term, about 650 cycles.
void BM_DesignTransient(benchmark::State& state) { Transient(state, 651.5); }
BENCHMARK(BM_DesignTransient)->Unit(benchmark::kMillisecond);

void BM_Transient100kCycles(benchmark::State& state) { Transient(state, 1e5); }
BENCHMARK(BM_Transient100kCycles)->Unit(benchmark::kMillisecond);

}  // namespace
