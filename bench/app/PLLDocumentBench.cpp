// Opening the bundled tutorial design (reading the file, then the document's initialisation with its full
// recalculation) and saving it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/AppFolders.h"
#include "app/AppLibraryHost.h"
#include "app/HeadlessWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"
#include "schematic/YAPLLSchematic.h"
#include "schematic/YASchematicLib.h"

namespace {

// Times reading, opening and saving one design, each benchmark first building an Installation that
// sets up the global library host, makers and schematic libraries the document relies on. Reading
// stops at the document, while opening also attaches headless windows.
const std::string kTutorial = OSTREL_BINARY_DIR "/data/libraries/ReferenceDesigns/Tutorial.pll";

// The program's folders over the build's data, and no message box reaching a screen.
struct Installation {
  // The folders come first because the resource path is taken from them. The message sinks are
  // members, so they are already in place when this body runs.
  Installation() {
    folders.SetInstallFolder(OSTREL_BINARY_DIR);
    folders.SetLibraryFolder(nullptr);
    SetLibraryHost(&host);
    RegisterLoopFilterTypes();
    RegisterPlotObjectMakers();
    RegisterResultsTextMaker();
    InstallLoopSchematicMaker();
    LoadSchematicLibs(folders.GetPath(AppFolders::kResource));
  }
  // Clears the global pointer while host still exists, since members are destroyed after this
  // body.
  ~Installation() { SetLibraryHost(nullptr); }
  AppFolders folders;
  AppLibraryHost host{folders};
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
};

void BM_ReadTutorialDesign(benchmark::State& state) {
  Installation installation;
  for (auto _ : state) {
    PLLWorkbookDoc doc;
    benchmark::DoNotOptimize(doc.OnOpenDocument(kTutorial));
  }
}
BENCHMARK(BM_ReadTutorialDesign)->Unit(benchmark::kMillisecond);

// A new document and windows are made in each pass, so building and destroying them is timed too.
// The windows are declared after the document and so go before it.
void BM_OpenTutorialDesign(benchmark::State& state) {
  Installation installation;
  for (auto _ : state) {
    PLLWorkbookDoc doc;
    HeadlessWorkbookWindows windows;
    if (!doc.OnOpenDocument(kTutorial)) state.SkipWithError("the tutorial design did not open");
    windows.Attach(doc);
  }
}
BENCHMARK(BM_OpenTutorialDesign)->Unit(benchmark::kMillisecond);

// The design is opened once, outside the timed loop. Each pass saves to the same temporary path,
// which is removed at the end.
void BM_SaveTutorialDesign(benchmark::State& state) {
  Installation installation;
  PLLWorkbookDoc doc;
  HeadlessWorkbookWindows windows;
  if (!doc.OnOpenDocument(kTutorial)) state.SkipWithError("the tutorial design did not open");
  windows.Attach(doc);
  const std::string path = (std::filesystem::temp_directory_path() / "ostrel-bench-tutorial.pll").string();
  for (auto _ : state) benchmark::DoNotOptimize(doc.OnSaveDocument(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveTutorialDesign)->Unit(benchmark::kMillisecond);

}  // namespace
