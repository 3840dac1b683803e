// VCO time steps per second: the step runs once per simulation step, 1e5 to 1e6 times a transient.
#include <benchmark/benchmark.h>

#include "dataflow/CYAWorkbookDoc.h"
#include "foundation/Vector.h"
#include "models/IntegrationContext.h"
#include "models/VCO.h"

namespace {

// A tuning voltage that wanders over the range, as a settling loop's does.
double Voltage(long long step) { return 1.0 + 0.5 * static_cast<double>(step & 1023) / 1024.0; }

// Times Step over a repeating ramp of tuning voltage, leaving table loading and the first state
// outside the measured loop. The caller must have chosen the law and loaded its data first. State
// indices are assigned from 0 before the vectors are seeded, and the seeded vector starts as the
// previous state.
void RunSteps(benchmark::State& state, VCO& vco, int method) {
  IntegrationContext ctx;
  ctx.integrationMethod = method;
  ctx.stepLength = 1e-9;
  Vector<double> a(3), b(3);
  int next = 0;
  vco.AssignStateIndices(next);
  vco.SetStateFromVoltage(a, Voltage(0));
  Vector<double>* now = &b;
  Vector<double>* before = &a;
  long long steps = 0;
  for (auto _ : state) {
    ctx.tuningVoltage = Voltage(steps);
    vco.Step(ctx, *now, *before);
    benchmark::DoNotOptimize(ctx.tuningVoltage);
    // Only the pointers swap, so the vector just passed as current becomes the next step's
    // previous one without a copy.
    std::swap(now, before);
    ++steps;
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_VCOStepIdealKv(benchmark::State& state) {
  CYAWorkbookDoc doc;
  VCO vco("VCO", nullptr, &doc);
  vco.SetTuningLaw(VCO::kIdealKv);
  RunSteps(state, vco, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_VCOStepIdealKv)->Arg(0)->Arg(1);

void BM_VCOStepTable(benchmark::State& state) {
  CYAWorkbookDoc doc;
  VCO vco("VCO", nullptr, &doc);
  Vector<double> pairs(2 * 16);
  for (int i = 0; i < 16; ++i) {
    // Sixteen voltage and frequency pairs run from 0.2 * 0 = 0 to 0.2 * 15 = 3.0. The square term
    // makes the slope grow: the first rise is 1.02e8, the last 1.58e8.
    pairs[2 * i] = 0.2 * i;
    pairs[2 * i + 1] = 1e9 + 1e8 * i + 2e6 * i * i;
  }
  vco.record.TuningTable = pairs;
  vco.LoadTuningData(vco.record);
  vco.SetTuningLaw(VCO::kTable);
  RunSteps(state, vco, 0);
}
BENCHMARK(BM_VCOStepTable);

void BM_VCOStepMultiband(benchmark::State& state) {
  CYAWorkbookDoc doc;
  VCO vco("VCO", nullptr, &doc);
  vco.tuningLaw = VCO::kMultiband;
  vco.record.Multiband = Vector<double>(6);
  vco.record.Multiband[3] = 50e6;
  vco.record.Multiband[4] = 1e9;
  vco.record.Multiband[5] = 1.5;
  ParamValue model;
  Vector<double> entries(3);
  entries[0] = 2;
  entries[2] = 1e6;
  model.SetTable(entries);
  vco.record.MultibandModel = model;
  // Both loads take the record, so they come after every write to it.
  vco.LoadTuningData(vco.record);
  vco.LoadMultibandModel(vco.record);
  RunSteps(state, vco, 0);
}
BENCHMARK(BM_VCOStepMultiband);

}  // namespace
