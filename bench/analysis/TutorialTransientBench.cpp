// The tutorial design's frequency step through the "TimeDomain" object of a headless System: the
// shipped tutorial chip, its two-capacitor passive filter and VCO, 100 to 130 MHz at 25 kHz.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "analysis/TutorialTimeDomain.h"

namespace {

void BM_TutorialTransient(benchmark::State& state) {
  TutorialTimeDomain tutorial("CPP_2C");
  PLLTimeSimulation* td = tutorial.td;
  if (!tutorial.Complete()) {
    state.SkipWithError("the tutorial System could not be built");
    return;
  }
  double steps = 0;
  for (auto _ : state) {
    td->Calculate(nullptr, 1);
    steps += static_cast<double>(td->Run().passes + td->Run().rejections);
    benchmark::DoNotOptimize(td->Run().frequency.data);
  }
  state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["steps"] = static_cast<double>(td->Run().passes);
  state.counters["stop_ms"] = td->Settings().stopTime.Value() * 1e3;
  state.counters["points"] = td->Run().time.n;
}
BENCHMARK(BM_TutorialTransient)->Unit(benchmark::kMillisecond);

}  // namespace
