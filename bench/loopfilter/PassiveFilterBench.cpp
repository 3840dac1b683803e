// The passive filters: Z(f) and the noise density over a 400-point grid, and one backward-Euler time step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <memory>

#include "bench/loopfilter/BenchHost.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "foundation/Vector.h"
#include "loopfilter/LoopFilterP2C.h"
#include "loopfilter/LoopFilterP3C.h"
#include "loopfilter/LoopFilterP4C.h"
#include "loopfilter/PassiveLoopFilters.h"
#include "models/IntegrationContext.h"

namespace {

// Times passive filters made by CreatePassiveLoopFilter from a family and subtype, either over a
// frequency grid or in single time steps. Fixture designs the filter, sizes its state and sets the
// start voltage before timing begins. Grid repeats the same calculation on each pass, while Step
// carries the state forward by swapping two vectors.
constexpr int kPoints = 400;

// A filter of the family and subtype, designed for 10 kHz and 50 degrees, started at 2.5 V.
struct Fixture {
  Fixture(int family, int subtype) {
    LoopFilterType type;
    type.family = family;
    type.subtype = subtype;
    filter = CreatePassiveLoopFilter(ctx, type, nullptr, &host);
    filter->loopBandwidth.SetValue(10e3, 0);
    filter->phaseMargin.SetValue(50, 0);
    // The bandwidth and phase margin have to be set by now, since the design works from them, and
    // Synthesize follows on its result.
    filter->Design(nullptr);
    filter->Synthesize(nullptr);
    for (int i = 0; i < kPoints; ++i) f[i] = 10.0 * std::pow(10.0, 6.0 * i / (kPoints - 1));
    int next = 0;
    // AllocateState counts up from zero, and the final count sizes both state vectors, so this
    // comes before InitState.
    filter->AllocateState(&next);
    a.dimension(next);
    b.dimension(next);
    // Only a receives the start state; b is the target of the first time step.
    filter->InitState(context, a, 2.5);
    context.stepLength = 1e-8;
    context.outputCurrent = 1e-4;
  }
  BenchHost host;
  LoopFilterContext ctx;
  // Declared after the host and context, so the filter is destroyed before the objects it was
  // created with.
  std::unique_ptr<LoopFilter> filter;
  double f[kPoints];
  std::complex<double> z[kPoints];
  double noise[kPoints];
  IntegrationContext context;
  Vector<double> a, b;
};

void Grid(benchmark::State& state, int family, int subtype) {
  Fixture fx(family, subtype);
  for (auto _ : state) {
    fx.filter->ImpedanceGrid(fx.f, kPoints, fx.z);
    fx.filter->NoiseDensityGrid(fx.f, kPoints, fx.noise);
    benchmark::DoNotOptimize(fx.z);
    benchmark::DoNotOptimize(fx.noise);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// Charge pumped up then down in turns, so that the voltages stay inside the rails.
void Step(benchmark::State& state, int family, int subtype) {
  Fixture fx(family, subtype);
  long n = 0;
  for (auto _ : state) {
    // The sign flips every 1024 steps: n = 0 to 1023 pumps +1e-4, 1024 to 2047 pumps -1e-4. At
    // 1e-8 s per step a half turn moves about 1e-9 C.
    fx.context.outputCurrent = (n++ & 1024) ? -1e-4 : 1e-4;
    benchmark::DoNotOptimize(fx.filter->TimeStep(fx.context, fx.b, fx.a));
    // The new state becomes the old one for the next step without copying elements.
    fx.a.Swap(fx.b);
  }
  state.SetItemsProcessed(state.iterations());
}

// The label only names the run; the two numbers are the family and subtype passed to the function.
BENCHMARK_CAPTURE(Grid, TwoCapacitor, 1, 0);
BENCHMARK_CAPTURE(Grid, ThreeCapacitor, 2, 0);
BENCHMARK_CAPTURE(Grid, ThreeCapacitorReversed, 2, 16);
BENCHMARK_CAPTURE(Grid, FourCapacitor, 5, 0);
BENCHMARK_CAPTURE(Grid, WithInductor, 8, 2);
BENCHMARK_CAPTURE(Step, TwoCapacitor, 1, 0);
BENCHMARK_CAPTURE(Step, ThreeCapacitor, 2, 0);
BENCHMARK_CAPTURE(Step, ThreeCapacitorReversed, 2, 16);
// Subtype 17 is timed in the step benchmark only.
BENCHMARK_CAPTURE(Step, ThreeCapacitorDiode, 2, 17);
BENCHMARK_CAPTURE(Step, FourCapacitor, 5, 0);
BENCHMARK_CAPTURE(Step, WithInductor, 8, 2);

}  // namespace
