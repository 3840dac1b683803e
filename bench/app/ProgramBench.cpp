// The program as a user meets it, over a fresh profile: start-up on the tutorial design to its painted
// window, and one edit of the shown design to its repainted plots and report.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "analysis/PLLManager.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/CYAWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterManager.h"
#include "platform/core/RecordingSinks.h"

namespace {

namespace fs = std::filesystem;

const std::string kTutorial = OSTREL_BINARY_DIR "/data/libraries/ReferenceDesigns/Tutorial.pll";

QApplication& Qt() {
  static int argc = 1;
  static char name[] = "program_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// A profile and data folder of its own, the build's data as the installation.
struct Scratch {
  Scratch() {
    Qt();
    root = fs::temp_directory_path() / ("ostrel-program-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "config");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    setenv("OSTREL_INSTALL_DIR", OSTREL_BINARY_DIR, 1);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
};

// The application gone with its window; the views it installed go with it.
void Close(std::unique_ptr<CYAApp>& app) {
  app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CYAWorkbookView::SetSheetViewMaker(nullptr);
  PLLManager::SetSchematicMaker(nullptr);
}

std::unique_ptr<CYAApp> StartOnTutorial() {
  auto app = std::make_unique<CYAApp>();
  if (!app->InitInstance({kTutorial})) return nullptr;
  QWidget* window = app->MainWindow();
  window->resize(1100, 760);
  QCoreApplication::processEvents();
  // Painted once, whole: what the user sees first.
  window->repaint();
  return app;
}

// The design window the program opened on the tutorial, and its loop filter; null when it is not there.
CChildFrame* TutorialWindow(CYAApp* app) {
  auto* frame = app ? dynamic_cast<CMainFrame*>(app->MainWindow()) : nullptr;
  return frame ? dynamic_cast<CChildFrame*>(frame->ActiveChildFrame()) : nullptr;
}
LoopFilter* TutorialFilter(CChildFrame* child) {
  PLLWorkbookDoc* design = child ? AsPLLWorkbookDoc(child->Workbook()) : nullptr;
  return design ? design->GetSystem()->GetLoopFilterManager()->GetFilter() : nullptr;
}

void BM_StartupToTutorialWindow(benchmark::State& state) {
  Scratch scratch;
  for (auto _ : state) {
    std::unique_ptr<CYAApp> app = StartOnTutorial();
    if (!app) {
      state.SkipWithError("the program did not start on the tutorial design");
      return;
    }
    state.PauseTiming();
    Close(app);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToTutorialWindow)->Unit(benchmark::kMillisecond);

void BM_EditToRepaintedPlotsAndReport(benchmark::State& state) {
  Scratch scratch;
  std::unique_ptr<CYAApp> app = StartOnTutorial();
  CChildFrame* child = TutorialWindow(app.get());
  auto* pages = child ? dynamic_cast<CYAWorkbookView*>(child->WorkbookView()) : nullptr;
  LoopFilter* filter = TutorialFilter(child);
  if (!filter || !pages || !pages->SelectTab("Report")) {
    state.SkipWithError("the tutorial design's window is not there");
    return;
  }
  QWidget* report = pages->ActivePageView();
  pages->SelectTab("FreqDomain");
  QWidget* plots = pages->ActivePageView();
  QCoreApplication::processEvents();
  QImage reportImage(report->size(), QImage::Format_ARGB32);
  const double bandwidth = filter->loopBandwidth.Value();
  int k = 0;
  for (auto _ : state) {
    // One edit as the list commits it, recalculated by AutoRecalc; the plots in front repainted, and the
    // report's page drawn as it would show.
    filter->loopBandwidth.SetValueChecked((k++ % 2 ? 1.0 : 1.1) * bandwidth, 1, 1);
    plots->repaint();
    report->render(&reportImage);
    benchmark::DoNotOptimize(reportImage.constBits());
  }
  Close(app);
}
BENCHMARK(BM_EditToRepaintedPlotsAndReport)->Unit(benchmark::kMillisecond);

// The same edit without the painting: what the recalculation alone takes of the frame.
void BM_EditRecalculatedOnly(benchmark::State& state) {
  Scratch scratch;
  std::unique_ptr<CYAApp> app = StartOnTutorial();
  LoopFilter* filter = TutorialFilter(TutorialWindow(app.get()));
  if (!filter) {
    state.SkipWithError("the tutorial design's window is not there");
    return;
  }
  const double bandwidth = filter->loopBandwidth.Value();
  int k = 0;
  for (auto _ : state) filter->loopBandwidth.SetValueChecked((k++ % 2 ? 1.0 : 1.1) * bandwidth, 1, 1);
  Close(app);
}
BENCHMARK(BM_EditRecalculatedOnly)->Unit(benchmark::kMillisecond);

}  // namespace
