// The whole frequency-domain pass of an integer-N loop with a passive two-capacitor filter and every
// noise source on, over 400 grid points: loop gain, transfer functions, each contribution and the sum.
#include <benchmark/benchmark.h>

#include <complex>
#include <string>
#include <vector>

#include "analysis/FrequencyPass.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterP2C.h"
#include "tests/analysis/FakeFrequencyHost.h"
#include "tests/loopfilter/LoopFilterFakes.h"

namespace {

LoopFilterType PassiveEntry() {
  LoopFilterType entry;
  entry.family = LoopFilterP2C::kFamily;
  entry.subtype = LoopFilterP2C::kPlain;
  return entry;
}

// The tutorial's kind of loop: 100 to 130 MHz in 25 kHz steps, N about 4600, a 1 kHz loop.
class PassiveLoop : public fakeloop::Host {
 public:
  PassiveLoop() : p2c(context, PassiveEntry(), nullptr, &filterHost) {
    p2c.C1.SetValue(3.3e-9, 0);
    p2c.R1.SetValue(6.8e3, 0);
    p2c.C2.SetValue(68e-9, 0);
    p2c.ComputeCoefficients(false);
    chip.kd = 4e-3 / (2 * 3.14159265358979323846);
    chip.floor = -211;
    chip.flicker = -255;
    kv = 12e6;
    vco = {-10, -30};  // -130 dBc/Hz at 10 kHz
    reference = {-140, -10};
    prescalerInUse = true;
    prescalerRatio = 16;
    prescaler = {-150, 0};
  }
  LoopFilter* GetLoopFilter() override { return &p2c; }

  FakeHost filterHost;
  LoopFilterContext context;
  LoopFilterP2C p2c;
};

void BM_FrequencyPass400(benchmark::State& state) {
  PassiveLoop loop;
  FrequencyPassSettings s;
  s.minFreq = 1;
  s.maxFreq = 1e8;
  s.pointsPerDecade = 50;  // 401 points, the largest grid a design may ask for
  s.dividers = fakeloop::IntegerN(25e3, 4600, 400);
  FrequencyPass pass;
  pass.Run(s, loop);
  for (auto _ : state) {
    pass.Run(s, loop);
    benchmark::DoNotOptimize(pass.total.data);
  }
  state.counters["points"] = pass.Count();
}
BENCHMARK(BM_FrequencyPass400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
