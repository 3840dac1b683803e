// Evaluation speed of the interpolating table: bisection against stepping, linear against spline.
#include <benchmark/benchmark.h>

#include <cmath>

#include "dataflow/YAInterpolatingTable.h"

namespace {

// A tuning law of `points` voltage and frequency pairs, as a VCO table would hold.
void Fill(YAInterpolatingTable& t, int points, int mode) {
  Vector<double> pairs(2 * points);
  for (int i = 0; i < points; ++i) {
    const double v = 10.0 * i / (points - 1);
    pairs[2 * i] = v;
    pairs[2 * i + 1] = 1e9 + 8e7 * v + 2e6 * std::sin(v);
  }
  t.SetFromPairs(pairs, mode);
}

// Sweeps 1000 x over the table (and a little beyond) per iteration.
template <bool kNear>
void Sweep(benchmark::State& state) {
  YAInterpolatingTable t("TuningTable", nullptr);
  Fill(t, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const double x = -0.5 + 11.0 * i / 999;
      double slope;
      sum += kNear ? t.EvaluateNear(x, &slope) : t.Evaluate(x, &slope);
      sum += slope;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void InverseSweep(benchmark::State& state) {
  YAInterpolatingTable t("TuningTable", nullptr);
  Fill(t, static_cast<int>(state.range(0)), YAInterpolatingTable::kLinear);
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      double x;
      t.InverseLookup(1e9 + 8e8 * i / 999, &x);
      sum += x;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void Args(benchmark::internal::Benchmark* b) {
  for (int points : {16, 256, 4096})
    for (int mode : {YAInterpolatingTable::kLinear, YAInterpolatingTable::kSpline}) b->Args({points, mode});
}

BENCHMARK(Sweep<false>)->Name("Evaluate")->Apply(Args);
BENCHMARK(Sweep<true>)->Name("EvaluateNear")->Apply(Args);
BENCHMARK(InverseSweep)->Arg(16)->Arg(256)->Arg(4096);

}  // namespace
