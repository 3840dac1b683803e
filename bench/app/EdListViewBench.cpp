// The tutorial design's whole parameter list, every group open: one layout pass, and one layout and paint
// of every row into an image through the painter.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "controls/EdListPainter.h"
#include "platform/gui/QPainterDrawContext.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

QGuiApplication& Gui() {
  static int argc = 1;
  static char name[] = "ed_list_view_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

void ExpandAll(CEdListView& list, int parent) {
  for (EdListRow* row : list.GetChildren(parent)) {
    row->SetExpanded(1);
    ExpandAll(list, row->id);
  }
}

// The list of the design window: the workbook's and the design's styles, every row shown.
struct FilledList {
  FilledList() {
    list.SetFontMetrics(7, 18);
    list.SetListStyle(0x0C | 0x11 | 0x33, 0);
    world.system->AttachParameterList(&list, 0);
    ExpandAll(list, 0);
  }
  TutorialWorld world;
  CEdListView list;
};

void BM_LayoutTutorialList(benchmark::State& state) {
  FilledList f;
  for (auto _ : state) {
    f.list.RecalcLayout();
    benchmark::DoNotOptimize(f.list.GetLayoutHeight());
  }
  state.counters["rows"] = f.list.GetShownRowCount();
}
BENCHMARK(BM_LayoutTutorialList)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndPaintTutorialList(benchmark::State& state) {
  Gui();
  FilledList f;
  QImage image(f.list.GetTotalWidth(), f.list.GetLayoutHeight(), QImage::Format_ARGB32);
  EdListPaintStyle style;
  style.font.height = 16;
  for (auto _ : state) {
    f.list.RecalcLayout();
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::gui::QPainterDrawContext dc(painter);
    SetEdListMapping(dc, 0, 0, image.width(), image.height());
    PaintEdList(dc, f.list, style);
  }
  state.counters["rows"] = f.list.GetShownRowCount();
}
BENCHMARK(BM_LayoutAndPaintTutorialList)->Unit(benchmark::kMillisecond);

}  // namespace
