// Calls per second of evaluating a natural cubic spline fitted to a short table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/CubicSpline.h"

namespace {

// Times a natural cubic spline in two ways: evaluating it over tables of 4, 16 and 64 points, and
// fitting a fixed table again on each pass. Both hand LoadPairs alternating x and y values with
// the number of doubles, not of points. The evaluation sweep runs past both ends of its table, so
// it turns extrapolation on first.
void BM_SplineEvaluate(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  std::vector<double> pairs;
  for (int i = 0; i < points; ++i) {
    // Two points per decade: i = 0, 1, 2 give 1, 3.16 and 10.
    const double f = std::pow(10.0, i * 0.5);  // a decade table like the figure-of-merit models
    pairs.push_back(f);
    pairs.push_back(-150.0 + 10.0 * std::log10(f) + 0.1 * i * i);
  }
  CubicSpline spline;
  spline.LoadPairs(pairs.data(), static_cast<int>(pairs.size()));
  spline.extrapolate = true;
  const double low = pairs.front() / 2;
  const double high = pairs[pairs.size() - 2] * 2;
  double at = low;
  // Steps are geometric, so each decade gets equal weight. With 4 points the sweep goes from 0.5
  // to about 63, roughly 48,400 calls before it restarts.
  const double ratio = 1.0001;
  for (auto _ : state) {
    benchmark::DoNotOptimize(spline.Evaluate(at));
    at *= ratio;
    if (at > high) at = low;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineEvaluate)->Arg(4)->Arg(16)->Arg(64);

void BM_SplineLoad(benchmark::State& state) {
  const double pairs[] = {1, 3, 2, -1, 4, 2, 7, 2.5, 8, 0, 9, 1, 12, 4, 20, 3};
  CubicSpline spline;
  for (auto _ : state) {
    // 16 doubles make 8 points.
    spline.LoadPairs(pairs, 16);
    benchmark::DoNotOptimize(spline.y2);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineLoad);

}  // namespace
