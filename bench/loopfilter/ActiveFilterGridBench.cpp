// Z(f) and the output noise density of a third-order active charge-pump filter over a 400-point grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "bench/loopfilter/BenchHost.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterA_CP.h"

namespace {

// Times the impedance and the noise density of one active filter over a frequency grid, first
// together and then each alone. The Fixture constructor does all the setup outside the timed
// loops: part values, op-amp noise, derived totals, then the response coefficients and the grid.
// The loops only read the filter and the grid and overwrite the result arrays, so each pass
// repeats the same work.
struct Fixture {
  Fixture() : filter(ctx, Entry(), nullptr, &host) {
    using A = LoopFilterA_CP;
    const std::pair<A::Component, double> values[] = {{A::C1, 2.2e-9}, {A::R1, 4.7e3},   {A::C2, 3.3e-8},
                                                      {A::R2, 1.5e3},  {A::C3, 6.8e-10}, {A::R3, 2.2e3},
                                                      {A::C4, 1.2e-9}};
    for (const auto& [c, v] : values) filter.Part(c).SetValue(v, 0);
    // BenchHost offers no op-amp models, so the op amp is set to custom and its noise figures are
    // entered by hand.
    filter.opAmp.choice.SelectByText("custom", 1);
    filter.opAmp.voltageNoise.SetValue(3e-9, 0);
    filter.opAmp.currentNoise.SetValue(2e-12, 0);
    filter.opAmp.voltageCorner.SetValue(100, 0);
    // The totals are written directly, each equal to its own part's value, which fits a host that
    // reports zero input and output capacitance. They are in place before the coefficients are
    // built.
    filter.derived.c1Total = 2.2e-9;
    filter.derived.c3Total = 6.8e-10;
    filter.derived.c4Total = 1.2e-9;
    filter.BuildResponseCoefficients(1);
    // Logarithmic grid from 10 Hz at i = 0 to 10 MHz at i = 399, each point about 3.5 % above the
    // one before.
    for (int i = 0; i < kPoints; ++i) f[i] = 10.0 * std::pow(10.0, 6.0 * i / (kPoints - 1));
  }
  static LoopFilterType Entry() {
    LoopFilterType entry;
    entry.family = 3;
    entry.subtype = 13;  // "CPA_PPFFBP": pre filter, feedback pole and post filter, pole order 3
    return entry;
  }
  static constexpr int kPoints = 400;
  // The host and the context come before the filter, because members are constructed in this order
  // and the filter's constructor receives both.
  BenchHost host;
  LoopFilterContext ctx;
  LoopFilterA_CP filter;
  double f[kPoints];
  std::complex<double> z[kPoints];
  double noise[kPoints];
};

void BM_ImpedanceAndNoiseGrid(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    fx.filter.ImpedanceGrid(fx.f, Fixture::kPoints, fx.z);
    fx.filter.NoiseDensityGrid(fx.f, Fixture::kPoints, fx.noise);
    benchmark::DoNotOptimize(fx.z);
    benchmark::DoNotOptimize(fx.noise);
    // Makes the compiler treat the arrays as read, so the writes to them cannot be dropped or
    // moved out of the loop.
    benchmark::ClobberMemory();
  }
  // One item is one grid frequency, here covering both its impedance and its noise density.
  state.SetItemsProcessed(state.iterations() * Fixture::kPoints);
}
BENCHMARK(BM_ImpedanceAndNoiseGrid);

void BM_ImpedanceGrid(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    fx.filter.ImpedanceGrid(fx.f, Fixture::kPoints, fx.z);
    benchmark::DoNotOptimize(fx.z);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Fixture::kPoints);
}
BENCHMARK(BM_ImpedanceGrid);

void BM_NoiseDensityGrid(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    fx.filter.NoiseDensityGrid(fx.f, Fixture::kPoints, fx.noise);
    benchmark::DoNotOptimize(fx.noise);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Fixture::kPoints);
}
BENCHMARK(BM_NoiseDensityGrid);

}  // namespace
