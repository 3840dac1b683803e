// Time steps per second of a third-order active charge-pump filter and of the passive filter with
// inductor: the step runs once per simulation step, up to 1e6 times a transient.
#include <benchmark/benchmark.h>

#include <utility>

#include "bench/loopfilter/BenchHost.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "foundation/Vector.h"
#include "loopfilter/LF_CPP_P3CLDesigner.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "models/IntegrationContext.h"

namespace {

// A charge pump that fires a short pulse every 1024 steps, up and down in turn, as a loop near lock.
double PumpCurrent(long long step) {
  if ((step & 1023) >= 4) return 0.0;
  return (step & 1024) ? -1e-4 : 1e-4;
}

template <class Step>
void RunSteps(benchmark::State& state, IntegrationContext& ctx, Vector<double>& a, Vector<double>& b,
              Step step) {
  Vector<double>* now = &b;
  Vector<double>* before = &a;
  long long steps = 0;
  for (auto _ : state) {
    ctx.outputCurrent = PumpCurrent(steps);
    benchmark::DoNotOptimize(step(*now, *before));
    benchmark::DoNotOptimize(ctx.tuningVoltage);
    std::swap(now, before);
    ++steps;
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_ActiveFilterThirdOrderStep(benchmark::State& state) {
  using A = LoopFilterA_CP;
  BenchHost host;
  LoopFilterContext context;
  LoopFilterType entry;
  entry.family = 3;
  entry.subtype = 13;  // "CPA_PPFFBP": pre filter, feedback pole and post filter, pole order 3
  A filter(context, entry, nullptr, &host);
  const std::pair<A::Component, double> values[] = {{A::C1, 2.2e-9}, {A::R1, 4.7e3},   {A::C2, 3.3e-8},
                                                    {A::R2, 1.5e3},  {A::C3, 6.8e-10}, {A::R3, 2.2e3},
                                                    {A::C4, 1.2e-9}};
  for (const auto& [c, v] : values) filter.Part(c).SetValue(v, 0);
  filter.derived.c4Total = 1.2e-9;
  filter.BuildResponseCoefficients(1);
  int count = 0;
  filter.AllocateState(&count);
  Vector<double> a(count), b(count);
  IntegrationContext ctx;
  ctx.upperRail = 5;
  ctx.lowerRail = 0;
  ctx.stepLength = 1e-8;
  filter.InitState(ctx, a, 2.5);
  RunSteps(state, ctx, a, b,
           [&](Vector<double>& n, const Vector<double>& o) { return filter.TimeStep(ctx, n, o); });
}
BENCHMARK(BM_ActiveFilterThirdOrderStep);

void BM_PassiveInductorFilterStep(benchmark::State& state) {
  BenchHost host;
  LF_CPP_P3CL::Designer designer(&host);
  designer.SetComponents(1e-9, 1e-7, 2e-9, 2000, 500, 0.01);
  int count = 0;
  designer.AllocateState(&count);
  Vector<double> a(count), b(count);
  IntegrationContext ctx;
  ctx.upperRail = 5;
  ctx.lowerRail = 0;
  ctx.stepLength = 1e-8;
  designer.InitState(a, 2.5);
  RunSteps(state, ctx, a, b,
           [&](Vector<double>& n, const Vector<double>& o) { return designer.TimeStep(ctx, n, o); });
}
BENCHMARK(BM_PassiveInductorFilterStep);

}  // namespace
