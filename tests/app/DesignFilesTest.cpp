// The program and its design files: a damaged design is refused with its reason while the open one stays as
// it was, a file opens in one window only, Save As renames the design everywhere it is named, the recent
// designs live on from one start to the next, and the user's data folder is made when it is written into.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "analysis/PLLManager.h"
#include "app/AppSettings.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CYAApp.h"
#include "app/DesignFileNames.h"
#include "app/DesignWindows.h"
#include "app/PLLWorkbookDoc.h"
#include "app/RecentFileList.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "foundation/Exceptions.h"
#include "platform/core/FileChooser.h"
#include "platform/core/Profile.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PlotDocContext.h"
#include "schematic/DrawObject.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramTestSupport.h"
#include "tests/app/StoredValues.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

namespace fs = std::filesystem;
using apptest::kTutorial;
using apptest::ValueIn;
using apptest::WithValue;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class RecordingChooser : public platform::FileChooser {
 public:
  bool Choose(const platform::FileChoice& choice, std::string* path) override {
    choices.push_back(choice);
    if (chosen.empty()) return false;
    *path = chosen;
    return true;
  }
  std::string chosen;
  std::vector<platform::FileChoice> choices;
};

class Program : public ::testing::Test {
 protected:
  ~Program() override {
    app.reset();
    apptest::ForgetDesignViews();
  }
  // The program started on a copy of the tutorial design in the test's folder.
  bool Start(const std::string& copy = "Tutorial.pll") {
    tutorial = dirs.Path(copy);
    fs::copy_file(kTutorial, tutorial, fs::copy_options::overwrite_existing);
    return StartOn({tutorial});
  }
  bool StartOn(const std::vector<std::string>& arguments) {
    app = std::make_unique<CYAApp>(&hooks);
    return app->InitInstance(arguments);
  }
  CMainFrame& Frame() { return *dynamic_cast<CMainFrame*>(app->MainWindow()); }
  int Windows() { return static_cast<int>(Frame().MdiArea()->subWindowList().size()); }
  PLLWorkbookDoc* Design(int i) {
    const auto* w = dynamic_cast<CChildFrame*>(Frame().MdiArea()->subWindowList().at(i)->widget());
    return w ? AsPLLWorkbookDoc(w->Workbook()) : nullptr;
  }
  void CloseDesignsAfter(int keep) {
    while (Windows() > keep) {
      QMdiSubWindow* sub = Frame().MdiArea()->subWindowList().back();
      if (PLLWorkbookDoc* d = Design(Windows() - 1)) d->SetModifiedFlag(false);
      sub->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  std::string LastBox() const { return boxes.Shown().empty() ? std::string() : boxes.Shown().back().text; }

  apptest::IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  apptest::NoSplash hooks;
  std::unique_ptr<CYAApp> app;
  std::string tutorial;
};

struct DamagedCase {
  const char* what;
  const char* name;  // "Min Freq" or "Max Freq"
  int occurrence;    // 0: the output range of the specifications, 1: the frequency-domain analysis
  double value;
  const char* reason;  // empty: the file opens
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// clang-format off
const DamagedCase kDamaged[] = {
    {"analysis Min NaN",       "Min Freq", 1, kNaN, "numeric parameter \"Min Freq\": a stored number is not finite"},
    {"analysis Min infinite",  "Min Freq", 1, kInf, "numeric parameter \"Min Freq\": a stored number is not finite"},
    {"analysis Min 0",         "Min Freq", 1, 0.0,  "FreqDomain record holds \"Min Freq\" = 0, which must be a finite number above 0"},
    {"analysis Min below 0",   "Min Freq", 1, -10,  "FreqDomain record holds \"Min Freq\" = -10, which must be a finite number above 0"},
    {"analysis Max NaN",       "Max Freq", 1, kNaN, "numeric parameter \"Max Freq\": a stored number is not finite"},
    {"analysis Max 0",         "Max Freq", 1, 0.0,  "FreqDomain record holds \"Max Freq\" = 0, which must be a finite number above 0"},
    {"range Min NaN",          "Min Freq", 0, kNaN, "numeric parameter \"Min Freq\": a stored number is not finite"},
    {"range Min below 0",      "Min Freq", 0, -1e8, "design specifications record holds \"Min Freq\" = -1e+08, which must be a finite number above 0"},
    {"range Max infinite",     "Max Freq", 0, kInf, "numeric parameter \"Max Freq\": a stored number is not finite"},
    {"range Min above Max",    "Min Freq", 0, 1e12, "design specifications record holds \"Min Freq\" = 1e+12 above \"Max Freq\""},
    // Typed, an analysis Min above its Max is accepted (the pass says "Fmin must be < Fmax"): read, too.
    {"analysis Min above Max", "Min Freq", 1, 1e12, ""},
};
// clang-format on

TEST_F(Program, DamagedDesignsAreRefusedWithTheirReasonAndTheOpenDesignStaysAsItWas) {
  ASSERT_TRUE(Start()) << LastBox();
  ASSERT_EQ(1, Windows());
  const std::string good = Bytes(tutorial);
  // The layout the table relies on, from the tutorial's own values.
  ASSERT_EQ(100e6, ValueIn(good, "Min Freq", 0));
  ASSERT_GT(ValueIn(good, "Min Freq", 1), 0);
  ASSERT_LT(ValueIn(good, "Min Freq", 1), 1e6);
  PLLWorkbookDoc* open = Design(0);
  const bool modifiedBefore = open->IsModified();
  const std::string titleBefore = open->GetTitle();
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.what);
    boxes.Clear();
    const std::string path = dirs.Path("damaged.pll");
    const std::string bytes = WithValue(good, c.name, c.occurrence, c.value);
    ASSERT_FALSE(bytes.empty());
    Write(path, bytes);
    const bool opened = OpenDesignFile(*app, path);
    if (*c.reason) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(1, Windows());
      EXPECT_EQ(0u, LastBox().find("The design " + path + " cannot be opened: ")) << LastBox();
      EXPECT_NE(std::string::npos, LastBox().find(c.reason)) << LastBox();
    } else {
      EXPECT_TRUE(opened) << LastBox();
      EXPECT_EQ(2, Windows());
      EXPECT_TRUE(boxes.Shown().empty()) << LastBox();
      CloseDesignsAfter(1);
    }
    EXPECT_EQ(open, Design(0));
    EXPECT_EQ(modifiedBefore, open->IsModified());
    EXPECT_EQ(titleBefore, open->GetTitle());
  }
}

// A reader that throws one of the program's own errors (a drawing object that cannot be made) ends this
// open alone: the message says why, no window opens and the program goes on.
TEST_F(Program, AnOpenThatThrowsOpensNoWindowAndLeavesTheOpenDesign) {
  ASSERT_TRUE(Start()) << LastBox();
  const std::string copy = dirs.Path("copy.pll");
  fs::copy_file(tutorial, copy);
  DrawObject::RegisterMaker(PlotDocContext::kPlotTypeCode,
                            [](DocDelegate*) -> DrawObject* { throw XError("plot cannot be made", 0); });
  const bool opened = OpenDesignFile(*app, copy);
  RegisterPlotObjectMakers();
  EXPECT_FALSE(opened);
  EXPECT_EQ(1, Windows());
  EXPECT_EQ("The design " + copy + " cannot be opened: plot cannot be made", LastBox());
  // The same file opens once the plots can be made again.
  boxes.Clear();
  EXPECT_TRUE(OpenDesignFile(*app, copy)) << LastBox();
  EXPECT_EQ(2, Windows());
  CloseDesignsAfter(1);
}

TEST_F(Program, AFileAlreadyOpenComesToTheFrontInsteadOfOpeningTwice) {
  ASSERT_TRUE(Start()) << LastBox();
  const std::string other = dirs.Path("other.pll");
  fs::copy_file(tutorial, other);
  ASSERT_TRUE(OpenDesignFile(*app, other));
  ASSERT_EQ(2, Windows());
  ASSERT_EQ(Frame().MdiArea()->activeSubWindow(), Frame().MdiArea()->subWindowList().at(1));
  // By another name of the same file, too.
  const std::string sameFile = dirs.Path("sub/../Tutorial.pll");
  fs::create_directories(dirs.Path("sub"));
  EXPECT_TRUE(OpenDesignFile(*app, sameFile));
  EXPECT_EQ(2, Windows());
  EXPECT_EQ(Frame().MdiArea()->activeSubWindow(), Frame().MdiArea()->subWindowList().at(0));
  EXPECT_TRUE(boxes.Shown().empty()) << LastBox();
  CloseDesignsAfter(0);
}

TEST_F(Program, SaveAsNamesTheDesignByItsNewFileWhereverItIsShown) {
  ASSERT_TRUE(Start()) << LastBox();
  PLLWorkbookDoc* design = Design(0);
  RecordingChooser chooser;
  design->SetSaveChooser(&chooser);
  fs::create_directories(dirs.Path("mine"));
  const std::string mine = dirs.Path("mine/mine.pll");
  chooser.chosen = mine;
  ASSERT_TRUE(design->DoSave(true));
  // The dialog started beside the design, under its name, with the one filter of designs.
  ASSERT_EQ(1u, chooser.choices.size());
  EXPECT_EQ(fs::path(tutorial).parent_path().string(), chooser.choices[0].initialFolder);
  EXPECT_EQ("Tutorial.pll", chooser.choices[0].initialName);
  EXPECT_EQ(PLLWorkbookDoc::kFileFilter, chooser.choices[0].filter);
  EXPECT_EQ(mine, design->GetDocumentPath());
  EXPECT_EQ("mine.pll", design->GetTitle());
  EXPECT_EQ("mine.pll", Frame().MdiArea()->subWindowList().at(0)->widget()->windowTitle().toStdString());
  EXPECT_EQ(mine, app->Settings().lastFile);
  EXPECT_EQ(mine, app->RecentFiles().front());

  // Changed, its close prompt names the new file; the next Save As starts in its new folder.
  design->SetModifiedFlag(true);
  boxes.QueueAnswer(platform::MessageAnswer::Cancel);
  EXPECT_FALSE(design->SaveModified());
  EXPECT_EQ("Save changes to mine.pll?", LastBox());
  chooser.chosen.clear();
  EXPECT_FALSE(design->DoSave(true));
  EXPECT_EQ(dirs.Path("mine"), chooser.choices.back().initialFolder);
  EXPECT_EQ("mine.pll", chooser.choices.back().initialName);

  // A save that fails names no file as the last one and keeps the design's name.
  boxes.Clear();
  chooser.chosen = dirs.Path("no such folder/x.pll");
  EXPECT_FALSE(design->DoSave(true));
  EXPECT_EQ(mine, app->Settings().lastFile);
  EXPECT_EQ(mine, app->RecentFiles().front());
  EXPECT_EQ("mine.pll", design->GetTitle());
  EXPECT_EQ(0u, LastBox().find("Could not save " + dirs.Path("no such folder/x.pll"))) << LastBox();
  design->SetModifiedFlag(false);
  CloseDesignsAfter(0);
}

TEST(DesignFileNames, ANewDesignIsProposedUnderItsTitleInTheUsersDesignsFolder) {
  EXPECT_EQ("PLL1.pll", ProposedFileName("PLL1"));
  EXPECT_EQ("mine.pll", ProposedFileName("mine.pll"));
  EXPECT_EQ(UserDesignsFolder(), DesignDialogFolder(""));
  EXPECT_EQ("/designs/a", DesignDialogFolder("/designs/a/b.pll"));
}

TEST_F(Program, FileOpenStartsBesideTheDesignInFront) {
  ASSERT_TRUE(Start()) << LastBox();
  RecordingChooser chooser;
  app->SetOpenChooser(&chooser);
  EXPECT_TRUE(app->OnCommand(AppCommand::FileOpen));
  ASSERT_EQ(1u, chooser.choices.size());
  EXPECT_EQ(fs::path(tutorial).parent_path().string(), chooser.choices[0].initialFolder);
  EXPECT_EQ(PLLWorkbookDoc::kFileFilter, chooser.choices[0].filter);
  EXPECT_TRUE(chooser.choices[0].initialName.empty());
  CloseDesignsAfter(0);
  EXPECT_TRUE(app->OnCommand(AppCommand::FileOpen));
  EXPECT_EQ(UserDesignsFolder(), chooser.choices.back().initialFolder);
  app->SetOpenChooser(nullptr);
}

// The File menu's recent designs: most recent first, each once, kept from one start to the next, and a
// design that has gone taken off the list with a message when chosen.
TEST_F(Program, RecentDesignsLiveOnFromOneStartToTheNext) {
  const std::string a = dirs.Path("a.pll"), b = dirs.Path("b.pll");
  fs::copy_file(kTutorial, a);
  fs::copy_file(kTutorial, b);
  ASSERT_TRUE(StartOn({a})) << LastBox();
  ASSERT_TRUE(OpenDesignFile(*app, b));
  ASSERT_TRUE(OpenDesignFile(*app, a));  // already open: to the front of the list, not twice
  EXPECT_EQ((std::vector<std::string>{a, b}), app->RecentFiles());
  CloseDesignsAfter(0);
  app->ExitInstance();
  app.reset();
  apptest::ForgetDesignViews();

  ASSERT_TRUE(StartOn({}));
  EXPECT_EQ((std::vector<std::string>{a, b}), app->RecentFiles());
  // The frame's File menu offers them and its entries open their files.
  platform::CommandTarget& route = Frame().Route();
  EXPECT_TRUE(platform::QueryCommandState(&route, FrameCommand::RecentFile1 + 1).IsEnabled());
  EXPECT_FALSE(platform::QueryCommandState(&route, FrameCommand::RecentFile1 + 2).IsEnabled());
  EXPECT_TRUE(platform::ExecuteCommand(&route, FrameCommand::RecentFile1 + 1));
  ASSERT_EQ(1, Windows());
  EXPECT_EQ(b, Design(0)->GetDocumentPath());
  EXPECT_EQ((std::vector<std::string>{b, a}), app->RecentFiles());
  // The design window's File menu shows the same list.
  bool listed = false;
  for (const auto& popup : dynamic_cast<CChildFrame*>(Frame().ActiveChildFrame())->DocumentMenu())
    for (const platform::MenuItem& item : popup.menu.Items()) listed = listed || item.text == "&2 " + a;
  EXPECT_TRUE(listed);
  CloseDesignsAfter(0);

  fs::remove(a);
  boxes.Clear();
  EXPECT_TRUE(platform::ExecuteCommand(&route, FrameCommand::RecentFile1 + 1));
  EXPECT_EQ(0, Windows());
  EXPECT_NE(std::string::npos, LastBox().find(a)) << LastBox();
  EXPECT_EQ((std::vector<std::string>{b}), app->RecentFiles());
  app->ExitInstance();
  platform::Profile profile(AppSettings::kProfileKey, AppSettings::kProfileName);
  const std::string section = AppSettings::Section(RecentFileList::kSection);
  EXPECT_EQ(b, profile.GetString(section, "File1"));
  EXPECT_FALSE(profile.Contains(section, "File2"));
}

// clang-format off
struct ListCase {
  const char* what;
  std::vector<std::string> added;
  std::vector<std::string> expected;
};
// clang-format on

TEST(RecentFileList, MostRecentFirstEachOnceAtMostFour) {
  // clang-format off
  const ListCase cases[] = {
      {"order",          {"/d/a.pll", "/d/b.pll"},                                   {"/d/b.pll", "/d/a.pll"}},
      {"repeat",         {"/d/a.pll", "/d/b.pll", "/d/a.pll"},                       {"/d/a.pll", "/d/b.pll"}},
      {"same file",      {"/d/a.pll", "/d/x/../a.pll"},                              {"/d/a.pll"}},
      {"oldest goes",    {"/d/1.pll", "/d/2.pll", "/d/3.pll", "/d/4.pll", "/d/5.pll"}, {"/d/5.pll", "/d/4.pll", "/d/3.pll", "/d/2.pll"}},
      {"empty ignored",  {"", "/d/a.pll", ""},                                       {"/d/a.pll"}},
  };
  // clang-format on
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecentFileList list(4);
    for (const std::string& f : c.added) list.Add(f);
    EXPECT_EQ(c.expected, list.Files());
  }
}

// On a fresh profile the user's data folder does not exist yet: each command that writes into it makes it.
TEST_F(Program, TheUsersDataFolderIsMadeWhenACommandWritesIntoIt) {
  ASSERT_TRUE(Start()) << LastBox();
  const std::string folder = app->Folders().UserDataFolder();
  ASSERT_EQ(dirs.Path("share/Brenhold/Corvelle/"), folder);
  struct Case {
    unsigned command;
    const char* file;
  };
  const Case cases[] = {{PLLWorkbookDoc::kDumpResults, "results.txt"},
                        {PLLWorkbookDoc::kSaveFonts, "fonts.sav"},
                        {CYAWorkbookDoc::kCommandDumpGraph, "diag.txt"}};
  PLLWorkbookDoc* design = Design(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dirs.Path("share/Brenhold"));
    design->OnCommand(c.command, platform::CommandCode::Execute, nullptr, nullptr);
    EXPECT_TRUE(boxes.Shown().empty()) << LastBox();
    EXPECT_GT(fs::file_size(folder + c.file), 0u);
  }
  // Where the folder cannot be made, the message names it and nothing is written.
  fs::remove_all(dirs.Path("share/Brenhold"));
  Write(dirs.Path("share/Brenhold"), "a file where the folder should be");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    boxes.Clear();
    design->OnCommand(c.command, platform::CommandCode::Execute, nullptr, nullptr);
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_NE(std::string::npos, LastBox().find(folder)) << LastBox();
  }
  CloseDesignsAfter(0);
}

}  // namespace
