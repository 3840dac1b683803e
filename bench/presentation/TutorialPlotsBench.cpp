// One edit of the tutorial design recalculated and its three plots redrawn into an image; and the redraw
// alone.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "platform/gui/QPainterDrawContext.h"
#include "tests/presentation/TutorialPlots.h"

namespace {

// 200 mm x 120 mm at 96 pixels per inch, the three plots side by side.
constexpr int kWidth = 756;
constexpr int kHeight = 454;

void Redraw(TutorialPlots& t, QImage& image) {
  image.fill(Qt::white);
  QPainter painter(&image);
  platform::gui::QPainterDrawContext dc(painter);
  for (int i = 0; i < 3; ++i) {
    dc.SetMapping({0, 0, double(kTutorialPlotWidth), double(kTutorialPlotHeight)},
                  {double(i * kWidth), 0, double(kWidth), double(kHeight)});
    t.plots[static_cast<std::size_t>(i)]->Draw(dc, false);
  }
}

bool Ready(TutorialPlots& t, benchmark::State& state) {
  if (!t.Complete() || t.plots.size() != 3) {
    state.SkipWithError("the tutorial design could not be built");
    return false;
  }
  return true;
}

void BM_TutorialEditRecalcRedraw(benchmark::State& state) {
  TutorialPlots t;
  if (!Ready(t, state)) return;
  QImage image(3 * kWidth, kHeight, QImage::Format_ARGB32);
  t.doc.GetRecalcManager()->autoRecalc = 1;
  LoopFilter* filter = t.filter;
  const double bandwidth = filter->loopBandwidth.Value();
  int k = 0;
  for (auto _ : state) {
    // Each pass one edit: the loop bandwidth moves between two values.
    filter->loopBandwidth.SetValueChecked((k++ % 2 ? 1.0 : 1.1) * bandwidth, 1, 1);
    Redraw(t, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_TutorialEditRecalcRedraw)->Unit(benchmark::kMillisecond);

void BM_TutorialPlotsRedraw(benchmark::State& state) {
  TutorialPlots t;
  if (!Ready(t, state)) return;
  QImage image(3 * kWidth, kHeight, QImage::Format_ARGB32);
  for (auto _ : state) {
    Redraw(t, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_TutorialPlotsRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts need an application object; the offscreen platform needs no display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
