// Calls per second of the sampler, which runs once per time-domain simulation step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/Vector.h"
#include "foundation/VectorSampler.h"

namespace {

constexpr int kChannels = 4;

// Channel values come from a table so that the figures measure the sampler, not the sine.
struct Waveform {
  static constexpr int kSize = 4096;
  Waveform() {
    for (int i = 0; i < kSize; ++i) v[i] = std::sin(i * 0.01);
  }
  double operator()(long long step, int channel) const { return v[(step + 97 * channel) & (kSize - 1)]; }
  double v[kSize];
};

// One simulated step: x and the values of every channel, through the thinning calls.
void BM_ThinningStep(benchmark::State& state) {
  const int slots = 5000;
  Vector<double> x(slots);
  Vector<double> channels[kChannels] = {Vector<double>(slots), Vector<double>(slots), Vector<double>(slots),
                                        Vector<double>(slots)};
  VectorSampler sampler;
  sampler.SetXVector(&x);
  for (auto& c : channels) sampler.AddChannel(&c);
  sampler.capacity = slots;
  // Ten steps per slot, so that most steps merge and the run refills from Reset now and then.
  const double dt = 1e-9;
  sampler.SetMinStep(10 * dt);
  sampler.Reset();
  const Waveform wave;
  double t = 0.0;
  long long steps = 0;
  for (auto _ : state) {
    if (!sampler.AddX(t)) {
      sampler.Reset();
      t = 0.0;
      continue;
    }
    for (int c = 0; c < kChannels; ++c) sampler.SetY(c, wave(steps, c));
    t += dt;
    ++steps;
  }
  benchmark::DoNotOptimize(x[0]);
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_ThinningStep);

// One simulated step through the min/max calls, 1000 intervals as long runs use.
void BM_MinMaxStep(benchmark::State& state) {
  const int intervals = 1000;
  const int size = 2 * (intervals + 1);
  Vector<double> x(size);
  Vector<double> channels[kChannels] = {Vector<double>(size), Vector<double>(size), Vector<double>(size),
                                        Vector<double>(size)};
  VectorSampler sampler;
  sampler.SetXVector(&x);
  for (auto& c : channels) sampler.AddChannel(&c);
  const long long stepsPerRun = 1000000;
  const double dt = 1.0 / stepsPerRun;
  sampler.Configure(intervals, 0.0, 1.0);
  const Waveform wave;
  double t = 0.0;
  long long steps = 0;
  for (auto _ : state) {
    sampler.AddMinMaxX(t);
    for (int c = 0; c < kChannels; ++c) sampler.AddMinMaxY(c, wave(steps, c));
    t += dt;
    if (t >= 1.0) {
      sampler.Reset();
      t = 0.0;
    }
    ++steps;
  }
  benchmark::DoNotOptimize(x[0]);
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_MinMaxStep);

}  // namespace
