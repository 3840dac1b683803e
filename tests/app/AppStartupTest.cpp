// Start-up in its fixed order: a spy records each step and each hook; no empty document; the start-up
// flow only without a file; the settings written at exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFont>
#include <QFontInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <climits>
#include <utility>

#include "analysis/PlotMask.h"
#include "analysis/SystemDialogs.h"
#include "app/CYAApp.h"
#include "app/StartupHooks.h"
#include "dataflow/YAShell.h"
#include "design/PLLContext.h"
#include "design/VCOShortformSource.h"
#include "library/LibraryHost.h"
#include "library/ObjectTemplates.h"
#include "library/VCOShortformCatalogue.h"
#include "platform/core/Profile.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/ProjectFonts.h"
#include "presentation/PlotPeripheryCommands.h"
#include "schematic/DrawObject.h"
#include "tests/app/AppTestSupport.h"

namespace {

class SpyHooks : public StartupHooks {
 public:
  explicit SpyHooks(std::vector<std::string>& log) : log_(log) {}
  void RegisterDocumentTemplate(CYAApp&) override { log_.push_back("hook: document template"); }
  void LoadSchematicLibraries(CYAApp&) override { log_.push_back("hook: schematic libraries"); }
  QWidget* CreateMainFrame(CYAApp&) override {
    log_.push_back("hook: main frame");
    return new QMainWindow;
  }
  bool OpenDocumentFile(CYAApp&, const std::string& path) override {
    log_.push_back("hook: open " + path);
    return openSucceeds;
  }
  void RunStartupFlow(CYAApp&) override { log_.push_back("hook: start-up flow"); }
  void OpenNewDocument(CYAApp& app) override {
    log_.push_back(std::string("hook: new document") +
                   (app.PendingDesign() ? " from the pending design" : ""));
  }

  bool openSucceeds = true;

 private:
  std::vector<std::string>& log_;
};

struct StartupFixture : ::testing::Test {
  apptest::IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  std::vector<std::string> log;
  SpyHooks hooks{log};

  void Start(CYAApp& app, const std::vector<std::string>& args, bool expected = true) {
    app.SetStepObserver([this](const std::string& step) { log.push_back(step); });
    EXPECT_EQ(app.InitInstance(args), expected);
  }
};

const std::vector<std::string> kStepsBeforeTheFile = {"command line",
                                                      "profile key",
                                                      "install folder",
                                                      "recent files",
                                                      "settings",
                                                      "templates.dat",
                                                      "document template",
                                                      "hook: document template",
                                                      "schematic libraries",
                                                      "hook: schematic libraries",
                                                      "restricted chip index",
                                                      "standard chip index",
                                                      "main frame",
                                                      "hook: main frame",
                                                      "no empty document",
                                                      "loop-filter topologies",
                                                      "plldef.dat"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(StartupFixture, WithoutAFileNoDocumentIsMadeAndTheStartupFlowRuns) {
  CYAApp app(&hooks);
  Start(app, {});
  // The shipped copy is the library folder: no short-form caches are built in it.
  EXPECT_EQ(log, Join(kStepsBeforeTheFile, {"open file"}));
  EXPECT_TRUE(app.StartupFlowWanted());
  EXPECT_TRUE(app.MainWindow()->isVisible());
  app.RunStartupFlowIfWanted();
  EXPECT_EQ(log.back(), "hook: start-up flow");
  // The shell, the library host and the templates are the application's.
  EXPECT_EQ(&GetShell(), &app);
  EXPECT_EQ(&GetLibraryHost(), &app.LibraryHost());
  EXPECT_EQ(GetObjectTemplates(), &app.Templates());
  EXPECT_EQ(GetApp(), &app);
  EXPECT_EQ(GetFontManager(), &app.GetFontManager());
  EXPECT_EQ(GetAppPath(10), OSTREL_BINARY_DIR "/data/");
  EXPECT_NE(FindObjectTemplate("VCO"), nullptr) << "templates.dat from the build's data folder";
}

// Whatever font the machine would give, the program's windows and the faces its pages name ("Arial"
// in the rich-text pages, "Times New Roman" in the tips) come out in the shipped families at one size.
TEST_F(StartupFixture, TheWindowsAndThePagesFacesUseTheShippedFontsOnAnyMachine) {
  const QFont before = QApplication::font();
  const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "Sans Serif", "Monospace"};
  for (const char* face : faces) QFont::removeSubstitutions(QString::fromLatin1(face));
  QApplication::setFont(QFont(QStringLiteral("Some Desktop Font"), 12));
  CYAApp app(&hooks);
  Start(app, {});
  const QFontInfo shown(app.MainWindow()->font());
  EXPECT_EQ(shown.family(), QStringLiteral("Liberation Sans"));
  EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), 9);
  // clang-format off
  const std::pair<const char*, const char*> expected[] = {
      {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"Sans Serif", "Liberation Sans"}, {"Monospace", "Liberation Mono"}};
  // clang-format on
  for (const auto& [face, family] : expected)
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(face))).family(), QString::fromLatin1(family)) << face;
  EXPECT_TRUE(QFontInfo(platform::gui::FixedFont()).fixedPitch());
  QApplication::setFont(before);
}

// The frequency page offers the maker's VCO modules only through the catalogue the program installs.
TEST_F(StartupFixture, TheVCOCatalogueIsTheProgramsWhileItRunsAndTheOneBeforeAfterwards) {
  VCOShortformSource* before = VCOShortformSource::Current();
  {
    CYAApp app(&hooks);
    Start(app, {});
    EXPECT_EQ(VCOShortformSource::Current(), &VCOShortformCatalogue::Instance());
  }
  EXPECT_EQ(VCOShortformSource::Current(), before);
}

TEST_F(StartupFixture, AFileNamedOpensAfterEveryStepAndTheFlowDoesNotRun) {
  const std::string library = dirs.Path("mylib");
  std::filesystem::create_directories(library + "/VCO");
  platform::Profile("Brenhold", "Corvelle").WriteString("5.80 FileInfo", "lib dir", library);
  CYAApp app(&hooks);
  Start(app, {"/designs/loop.pll"});
  EXPECT_EQ(log,
            Join(kStepsBeforeTheFile, {"VCO short-form lists", "open file", "hook: open /designs/loop.pll"}));
  EXPECT_FALSE(app.StartupFlowWanted());
  app.RunStartupFlowIfWanted();
  EXPECT_EQ(log.back(), "hook: open /designs/loop.pll");
}

TEST_F(StartupFixture, FilesDroppedOnTheMainWindowAreOpenedEachInTurn) {
  CYAApp app(&hooks);
  Start(app, {});
  log.clear();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/designs/a.pll"), QUrl(QStringLiteral("https://x.example/b.pll")),
                QUrl::fromLocalFile("/designs/c d.pll")});
  QWidget* window = app.MainWindow();
  const QPointF at(10, 10);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  EXPECT_EQ(log, (std::vector<std::string>{"hook: open /designs/a.pll", "hook: open /designs/c d.pll"}));
}

TEST_F(StartupFixture, AFileThatCannotBeOpenedFailsStartup) {
  hooks.openSucceeds = false;
  CYAApp app(&hooks);
  Start(app, {"/designs/missing.pll"}, false);
  EXPECT_FALSE(app.MainWindow()->isVisible());
}

TEST_F(StartupFixture, ExitWritesTheSettingsAndTheRecentFilesAreRead) {
  {
    platform::Profile profile("Brenhold", "Corvelle");
    profile.WriteString("5.80 Recent File List", "File1", "/d/a.pll");
    profile.WriteString("5.80 Recent File List", "File3", "/d/c.pll");
    profile.WriteString("Recent File List", "File2", "/other/version.pll");
  }
  CYAApp app(&hooks);
  Start(app, {});
  EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"/d/a.pll", "/d/c.pll"}));
  app.SetLastFile("/d/new.pll");
  app.ExitInstance();
  platform::Profile profile("Brenhold", "Corvelle");
  EXPECT_EQ(profile.GetString("5.80 FileInfo", "LastFile"), "/d/new.pll");
  EXPECT_EQ(profile.GetInt("5.80 FileInfo", "nMaxVersion", 0), 58001);
  EXPECT_EQ(profile.GetString("5.80 FileInfo", "lib dir"), OSTREL_BINARY_DIR "/data/libraries/");
  EXPECT_TRUE(boxes.Shown().empty());
}

// The shipped libraries: "TPL-2208" is in the ordinary chip library, "TPL-9840E" only in the restricted one.
TEST_F(StartupFixture, TheChipIndexesTellWhichLibraryHoldsAChip) {
  CYAApp app(&hooks);
  Start(app, {});
  EXPECT_TRUE(app.IsRestrictedChip("TPL-9840E"));
  EXPECT_FALSE(app.IsRestrictedChip("TPL-2208"));
  EXPECT_EQ(app.GetChipLibraryName("TPL-2208"), "Veltronic");
  EXPECT_EQ(app.GetChipLibraryName("TPL-9840E"), "#");
  EXPECT_EQ(app.GetChipLibraryName("NO-SUCH-CHIP"), "");
}

TEST_F(StartupFixture, TipIndexWrapsAndTheTutorialListOnlyWhileTheTutorialRuns) {
  CYAApp app(&hooks);
  Start(app, {});
  EXPECT_EQ(app.NextTipIndex(3), 1);
  EXPECT_EQ(app.NextTipIndex(3), 2);
  EXPECT_EQ(app.NextTipIndex(3), 0);
  app.SetTipIndex(7);
  EXPECT_EQ(app.NextTipIndex(3), 0);
  // Stored figures no tip has, the largest and negative ones among them, start the tips again.
  for (const int stored : {INT_MAX, -1, INT_MIN}) {
    app.SetTipIndex(stored);
    EXPECT_EQ(app.NextTipIndex(3), 0) << stored;
  }
  EXPECT_EQ(app.GetTutorialListPath(), "");
  EXPECT_EQ(app.GetVersionString(), "5.80.01");
}

// File New's record is one made for a new design, so that the pages take the new-design path (the guide
// opens by itself, the new-design defaults and resets); Run Tutorial goes through File New with it too.
TEST_F(StartupFixture, FileNewHandsTheWizardARecordMarkedAsANewDesign) {
  CYAApp app(&hooks);
  Start(app, {});
  std::vector<int> marked;
  app.SetDesignWizardRunner([&](CYAApp&, PLLContext& design) {
    marked.push_back(design.IsNewDesign());
    return false;
  });
  app.OnCommand(AppCommand::FileNew);
  app.OnCommand(AppCommand::RunTutorial);
  EXPECT_EQ(marked, (std::vector<int>{1, 1}));
}

// File New and Run Tutorial reach the wizard only through the runner the program installs; a new
// document follows only its Finish, and the pending design lives just for the command.
TEST_F(StartupFixture, FileNewRunsTheInstalledWizardAndMakesADocumentOnlyOnFinish) {
  CYAApp app(&hooks);
  Start(app, {});
  log.clear();
  PLLContext* seen = nullptr;
  bool finish = false;
  std::vector<bool> tutorial, onThePending;
  ASSERT_TRUE(app.OnCommand(AppCommand::FileNew));
  EXPECT_TRUE(log.empty()) << "no wizard installed: nothing is made";

  app.SetDesignWizardRunner([&](CYAApp& running, PLLContext& design) {
    EXPECT_EQ(&running, &app);
    onThePending.push_back(running.PendingDesign() == &design);
    seen = &design;
    tutorial.push_back(running.TutorialRunning());
    return finish;
  });
  app.OnCommand(AppCommand::FileNew);
  EXPECT_NE(seen, nullptr);
  EXPECT_TRUE(log.empty()) << "Cancel makes no document";
  EXPECT_EQ(app.PendingDesign(), nullptr);

  finish = true;
  app.OnCommand(AppCommand::FileNew);
  app.OnCommand(AppCommand::RunTutorial);
  EXPECT_EQ(log, (std::vector<std::string>(2, "hook: new document from the pending design")));
  EXPECT_EQ(tutorial, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(app.TutorialRunning());
  EXPECT_EQ(app.PendingDesign(), nullptr);

  // A document's "PLL Configuration" runs the same wizard on a record of its own.
  PLLContext own;
  EXPECT_TRUE(app.RunDesignWizard(own));
  EXPECT_EQ(seen, &own);
  EXPECT_EQ(onThePending, (std::vector<bool>{true, true, true, false}));
}

// Which of the plots' dialog slots hold a runner; taking each out to look puts it back.
std::vector<bool> PlotDialogSlotsFilled() {
  std::vector<bool> filled;
  const auto look = [&filled](auto set) {
    auto runner = set(nullptr);
    filled.push_back(static_cast<bool>(runner));
    set(std::move(runner));
  };
  look([](ReportOptionsSheet::Runner r) { return ReportOptionsSheet::SetRunner(std::move(r)); });
  look([](PlotMask::EditRunner r) { return PlotMask::SetEditRunner(std::move(r)); });
  look([](AxesSheetRunner r) { return SetAxesSheetRunner(std::move(r)); });
  look([](LoadTraceRunner r) { return SetLoadTraceRunner(std::move(r)); });
  look([](SaveTraceRunner r) { return SetSaveTraceRunner(std::move(r)); });
  look([](MarkerPositionRunner r) { return SetMarkerPositionRunner(std::move(r)); });
  return filled;
}

// A workbook's file holds plots (5), schematics (11) and results texts (12); each is made by its own kind.
TEST_F(StartupFixture, StartupRegistersThePlotObjectsAndInstallsThePlotDialogsUntilExit) {
  {
    CYAApp app(&hooks);
    Start(app, {});
    for (short code : {5, 11, 12}) {
      std::unique_ptr<DrawObject> object(DrawObject::CreateByType(code, nullptr));
      ASSERT_NE(object, nullptr) << "type code " << code;
      EXPECT_EQ(object->GetTypeCode(), code);
    }
    EXPECT_EQ(PlotDialogSlotsFilled(), std::vector<bool>(6, true));
  }
  // Their parent, the main window, is gone with the application.
  EXPECT_EQ(PlotDialogSlotsFilled(), std::vector<bool>(6, false));
}

}  // namespace
