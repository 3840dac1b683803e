// Trace import of large files: a full 10,000-point file read, and a 50,000-line file refused by its count.
#include <benchmark/benchmark.h>

#include <string>

#include "presentation/TraceFiles.h"

namespace {

// Builds comma-separated text, one title line and n rows, and times ReadTraceText on it; row 1 is
// "10.500000,  -90.001000". The text is made before the timed loop, so only the reading is
// measured.
std::string Lines(int n) {
  std::string text = "Freq, Phase Noise\n";
  for (int i = 1; i <= n; ++i)
    text += std::to_string(i * 10.5) + ",  " + std::to_string(-90.0 - i * 1e-3) + "\n";
  return text;
}

void BM_ImportTenThousandPoints(benchmark::State& state) {
  const std::string text = Lines(10000);
  for (auto _ : state) {
    TraceImport r = ReadTraceText(text, TraceFile::kComma, TraceFile::kTitles);
    benchmark::DoNotOptimize(r.x.data());
  }
  // Ten thousand points per pass turn the rate into points per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ImportTenThousandPoints);

void BM_RefuseFiftyThousandLines(benchmark::State& state) {
  const std::string text = Lines(50000);
  for (auto _ : state) {
    TraceImport r = ReadTraceText(text, TraceFile::kComma, TraceFile::kTitles);
    // This case keeps the message alive, not the points.
    benchmark::DoNotOptimize(r.message.data());
  }
}
BENCHMARK(BM_RefuseFiftyThousandLines);

}  // namespace
