// Calls per second of Brent's method on a smooth design-like function.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "foundation/RootFinder.h"

namespace {

// A phase-margin-like curve: the angle of a lead-lag network against a time constant.
struct Designer {
  double PhaseMargin(double t) { return std::atan(t * 3.0) - std::atan(t / 3.0); }
};

// Every successful search prints one line; it goes to /dev/null while timing, which is also what
// it costs when the program's standard output is not a terminal.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

void BM_FindRootBrent(benchmark::State& state) {
  Designer designer;
  const double tol = state.range(0) == 8 ? 1e-8 : 1e-6;
  double target = 0.3;
  long long found = 0;
  {
    QuietStdout quiet;
    for (auto _ : state) {
      dFunc<Designer> f(&designer, &Designer::PhaseMargin, target);
      double root = 0.0;
      found += FindRootBrent(f, &root, 0.01, 1.0, tol);
      benchmark::DoNotOptimize(root);
      target = target > 0.8 ? 0.3 : target + 0.001;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindRootBrent)->Arg(8)->Arg(6);

}  // namespace
