// The workbook window of a tutorial design: opening it (six worksheets, the tutorial, notes and report pages
// behind the tab strip, initialised once), switching between its pages and paging through the tutorial.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/CYADesktopWorkbookDoc.h"
#include "app/CYAWorkbookView.h"
#include "dataflow/CEdListView.h"
#include "dataflow/YARecordingShell.h"
#include "dataflow/YATextMessageLog.h"
#include "schematic/CYADoc.h"

namespace {

// Times a workbook window being opened, its tabs being cycled and its tutorial being paged, all on
// an offscreen Qt application. Each benchmark calls Qt() first, because widgets need a
// QApplication, and then makes a TutorialFolder, which writes the pages to disk and registers
// their path with the shell. A Window reads the page list from that folder, so the folder is
// declared first and outlives it. Opening builds a new Window on each pass and so also times its
// destruction, while the other two benchmarks reuse one Window.
QApplication& Qt() {
  // QApplication keeps references to argc and argv for its whole life, so they are static rather
  // than locals.
  static int argc = 1;
  static char name[] = "workbook_bench";
  static char* argv[] = {name, nullptr};
  // Qt chooses its platform plugin while the QApplication is constructed, so the variable has to
  // be set before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

class TutorialWorkbook : public CYADesktopWorkbookDoc {
 public:
  // The new design's six worksheets, shown in worksheet views.
  void CreatePages() override {
    for (const char* name : {"Components", "FreqDomain", "TimeDomain", "Schematic", "Aux", "JitterSweep"})
      AddSheet(name);
  }
};

// Twelve tutorial pages of about 4 kB of rich text each, and their list.
struct TutorialFolder {
  TutorialFolder() {
    root = std::filesystem::temp_directory_path() / "ostrel-workbook-bench";
    std::filesystem::create_directories(root);
    // The list stream stays open through the loop and is flushed when the constructor returns,
    // before a Window can read the file.
    std::ofstream list(root / "tutlist.txt");
    for (int page = 0; page < 12; ++page) {
      const std::string name = "tut" + std::to_string(page) + ".rtf";
      list << name << "\n";
      std::ofstream out(root / name);
      out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs20\\b Tutorial step " << page << "\\b0\\par ";
      for (int line = 0; line < 40; ++line)
        out << "Set the loop bandwidth to 2.5 kHz and watch the phase noise plot on the FreqDomain "
               "sheet.\\par ";
      out << "}";
    }
    shell.SetAppPath(CYADesktopWorkbookDoc::kTutorialFolderKind, root.string() + "/");
  }
  ~TutorialFolder() { std::filesystem::remove_all(root); }
  std::string List() const { return (root / "tutlist.txt").string(); }

  std::filesystem::path root;
  YARecordingShell shell;
  // Declared after shell, because it takes the shell's address and has to be destroyed before it.
  YAScopedShell scoped{&shell};
};

// One workbook window, attached in the child frame's order.
struct Window {
  explicit Window(const TutorialFolder& folder) {
    // The tutorial list and the notes go into the document first, so the view is built over a
    // document that already has them.
    doc.LoadTutorialList(folder.List().c_str());
    doc.SetNotesBytes("{\\rtf1\\ansi Notes of the design.\\par}");
    view = std::make_unique<CYAWorkbookView>(&doc);
    view->resize(900, 600);
    view->show();
    view->OnInitialUpdate();
    doc.SetParameterListView(&list);
    doc.SetMessageWindow(&log);
  }
  TutorialWorkbook doc;
  CEdListView list;
  YATextMessageLog log;
  // Declared last so that the view is destroyed first, while the document it points to still
  // exists.
  std::unique_ptr<CYAWorkbookView> view;
};

void BM_OpenTutorialWorkbookWindow(benchmark::State& state) {
  Qt();
  TutorialFolder folder;
  for (auto _ : state) {
    Window w(folder);
    // Events queued while the window opens, such as layout and painting, are handled here so that
    // their cost falls inside the iteration.
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.view->ActivePageView());
  }
}
BENCHMARK(BM_OpenTutorialWorkbookWindow)->Unit(benchmark::kMillisecond);

void BM_SwitchPages(benchmark::State& state) {
  Qt();
  TutorialFolder folder;
  Window w(folder);
  const char* tabs[] = {"Tutorial",  "Notes", "Components",  "FreqDomain", "TimeDomain",
                        "Schematic", "Aux",   "JitterSweep", "Report"};
  std::size_t next = 0;
  for (auto _ : state) {
    w.view->SelectTab(tabs[next]);
    // Wraps after the ninth name: index 8 is Report, and (8 + 1) % 9 returns to Tutorial.
    next = (next + 1) % std::size(tabs);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SwitchPages)->Unit(benchmark::kMicrosecond);

void BM_NextTutorialPage(benchmark::State& state) {
  Qt();
  TutorialFolder folder;
  Window w(folder);
  w.view->SelectTab("Tutorial");
  for (auto _ : state) {
    // Once the list is used up the tutorial is rewound, so that the next call has a page to move
    // to. That rewind is part of the timed iteration.
    if (!w.doc.HasNextTutorialPage()) w.doc.OnFirstTutorialPage();
    w.view->OnNextTutorialPage();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_NextTutorialPage)->Unit(benchmark::kMicrosecond);

}  // namespace
