// Phase noise over 400 offsets, as every edit re-evaluates it.
#include <benchmark/benchmark.h>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARange.h"
#include "design/PhaseNoiseData.h"
#include "foundation/Vector.h"
#include "models/OscPhaseNoise.h"
#include "models/OscillatorPhaseNoise.h"
#include "models/VCO.h"

namespace {

// 10 Hz to 100 MHz, 400 points.
const YALogarithmicRange kRange(10, 1e8, 400, 0);

// Fills in the parameters of all kinds whatever the kind asked for, so the records differ only in
// the kind itself, the flicker corner and the table.
PhaseNoiseData Record(int kind) {
  PhaseNoiseData d;
  d.kind = kind;
  d.floor.SetValue(-165);
  d.corner.SetValue(1e5);
  d.flickerCorner.SetValue(kind == PhaseNoiseData::kLeeson ? 1e3 : 0);
  d.pointLevel.SetValue(-100);
  d.pointOffset.SetValue(1e4);
  d.resonatorPower.SetValue(0);
  d.loadedQ.SetValue(50);
  d.noiseFigure.SetValue(6);
  d.testFrequency.SetValue(1e9);
  if (kind == PhaseNoiseData::kTable) {
    // Offset and level alternate, so the 12 numbers are six points from 100 Hz to 10 MHz. The
    // evaluated range of 10 Hz to 100 MHz reaches a decade beyond the table at each end.
    const double points[] = {1e2, -60, 1e3, -85, 1e4, -110, 1e5, -132, 1e6, -152, 1e7, -160};
    d.pointTable.Assign(12, points);
  }
  return d;
}

void BM_OscillatorPhaseNoise(benchmark::State& state) {
  CYAWorkbookDoc doc;
  OscillatorPhaseNoise pn(&doc, "VCO", nullptr);
  // The record is applied and the output sized before the loop, so only the evaluation is timed.
  pn.ApplyData(Record(static_cast<int>(state.range(0))));
  Vector<double> out(kRange.GetCount());
  double floor = 0;
  for (auto _ : state) {
    pn.EvaluateRange(kRange, out, &floor);
    benchmark::DoNotOptimize(out.data);
  }
  // One iteration covers the whole range, so the reported time is per curve of 400 offsets, not
  // per offset.
  state.counters["offsets"] = kRange.GetCount();
}
// The argument is the kind handed to Record.
BENCHMARK(BM_OscillatorPhaseNoise)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// Runs the same records through OscPhaseNoise, which here needs no document and returns no
// separate floor, so its times can be set beside those above for kinds 1, 3 and 4.
void BM_PlainPhaseNoise(benchmark::State& state) {
  OscPhaseNoise pn;
  pn.ApplyData(Record(static_cast<int>(state.range(0))));
  Vector<double> out(kRange.GetCount());
  for (auto _ : state) {
    pn.Evaluate(kRange, out);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_PlainPhaseNoise)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The VCO's output curve through a divide-by-4 with jitter noise.
void BM_VCOPhaseNoiseCurve(benchmark::State& state) {
  CYAWorkbookDoc doc;
  VCO vco("VCO", nullptr, &doc);
  vco.phaseNoise.ApplyData(Record(PhaseNoiseData::kLeeson));
  // The divider is switched on and given its ratio before the loop, so each timed call works with
  // the same divided output.
  vco.dividerPresent = 1;
  vco.divider.SetRatio(4);
  Vector<double> curve(kRange.GetCount());
  double floor = 0;
  for (auto _ : state) {
    vco.GetPhaseNoiseCurve(kRange, curve, &floor, 0);
    benchmark::DoNotOptimize(curve.data);
  }
}
BENCHMARK(BM_VCOPhaseNoiseCurve)->Unit(benchmark::kMicrosecond);

}  // namespace
