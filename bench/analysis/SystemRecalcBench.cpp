// The whole tutorial System: one edit recalculated as AutoRecalc does it (frequency pass, spurs, jitter,
// transient, report text), and a 41-point jitter sweep.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>

#include "models/PLLSynthChip.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

struct Tutorial : TutorialWorld {
  Tutorial() {
    if (!Complete()) throw std::runtime_error("the tutorial System is incomplete");
    // Without the shipped chip library the design would be another one.
    if (system->GetFullChip()->GetModelName() != "KSX5331") throw std::runtime_error("the tutorial chip was not read");
    // Jitter limits inside the analysis range, so that the jitter is integrated.
    report->options.jitter = 1;
    report->options.jitterStart = 1000;
    report->options.jitterStop = 100000;
    doc.GetRecalcManager()->Recalc(1);
    doc.GetRecalcManager()->autoRecalc = 1;
  }
};

// The user types a new loop bandwidth; AutoRecalc redoes everything that depends on it.
void BM_TutorialEditRecalc(benchmark::State& state) {
  Tutorial t;
  const double designed = t.filter->loopBandwidth.Value();
  const long before = t.reportsWritten;
  int edits = 0;
  for (auto _ : state) {
    t.filter->loopBandwidth.SetValueChecked(edits % 2 ? designed : designed * 1.05, 1, 1);
    ++edits;
    benchmark::DoNotOptimize(t.report->results.jitter);
  }
  state.counters["reports/edit"] = static_cast<double>(t.reportsWritten - before) / edits;
  state.counters["jitter computed"] = t.report->results.jitterComputed;
  state.counters["transient s"] = t.report->results.simulatedTime;
}
BENCHMARK(BM_TutorialEditRecalc)->Unit(benchmark::kMillisecond);

// 1 kHz to 100 kHz at 20 points a decade: 41 bandwidths, each a full recalculation.
void BM_JitterSweep41(benchmark::State& state) {
  Tutorial t;
  t.doc.GetRecalcManager()->autoRecalc = 0;
  t.sweep->start.SetValue(1000, 0);
  t.sweep->stop.SetValue(100000, 0);
  t.sweep->pointsPerDecade.SetValue(20, 0);
  int points = 0;
  for (auto _ : state) {
    if (!t.sweep->Prepare()) throw std::runtime_error("the sweep is unavailable");
    RunJitterSweep(*t.sweep, *t.system, [&t] { t.doc.GetRecalcManager()->Recalc(1); });
    points = t.sweep->GetPointCount();
  }
  state.counters["points"] = points;
}
BENCHMARK(BM_JitterSweep41)->Unit(benchmark::kMillisecond);

}  // namespace
