// Child programs: their argument vectors, the wait with the main window hidden and no input taken, the
// library editor's reload stamp, the chip tool's confirmation, and the desktop opener's refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/AppFolders.h"
#include "app/CYAApp.h"
#include "app/ChildPrograms.h"
#include "app/LibraryProvisioning.h"
#include "app/StartupHooks.h"
#include "controls/LibraryUpdateErrorsWindow.h"
#include "platform/core/Profile.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Reads the bytes unchanged. A file that doesn't exist gives an empty string, so a program that
// never ran shows up as a mismatch with the expected text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A stand-in program that writes each argument on its own line to `out`,
// after an optional pause and an optional touch of a file.
std::string WriteRecorder(const std::string& path, const std::string& out, const char* extra = "") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary, so the script is written and closed before it is made executable
  // and started. `extra` runs ahead of the recording and can use "$1". An empty argument becomes
  // an empty line, and `out` must not contain a single quote.
  std::ofstream(path) << "#!/bin/sh\n"
                      << extra << "\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << "'\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(ChildPrograms, ArgumentVectorsOfEachProgram) {
  AppFolders folders;
  folders.SetInstallFolder("/opt/ostrel");
  const std::string editor = "/opt/ostrel/bin/kestrane";
  EXPECT_EQ(ReferenceEditorCommand(folders), (std::vector<std::string>{editor, "-r"}));
  // The option and the part's name form one argument, blank included: "-m" and "VX 100" give "-mVX
  // 100". No shell splits the vector, so the blank needs no quotes.
  EXPECT_EQ(VCOEditorCommand(folders), (std::vector<std::string>{editor}));
  EXPECT_EQ(LibraryEditorOnModel(folders, "/l/VCO/My VCOs.lib", "-m", "VX 100"),
            (std::vector<std::string>{editor, "/l/VCO/My VCOs.lib", "-mVX 100"}));
  // The quotes belong to the argument itself and have to reach the tool.
  const std::string settings = "\"/home/u/my designs/loop a.set\"";
  EXPECT_EQ(ChipToolCommand("/opt/tool/prog", settings),
            (std::vector<std::string>{"/opt/tool/prog", settings}));
}

TEST(ChildPrograms, TheWaitHidesTheWindowTakesNoInputAndPassesEveryArgumentUnchanged) {
  apptest::IsolatedFolders dirs;
  const std::string out = dirs.Path("args.txt");
  // The pause keeps the child running for 0.3 s, so the timer set to 50 ms fires during the wait.
  // It can fire only because the wait keeps handling events.
  const std::string program = WriteRecorder(dirs.Path("bin/tool"), out, "sleep 0.3");
  QMainWindow window;
  auto* button = new QPushButton(QStringLiteral("New"), &window);
  window.setCentralWidget(button);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  window.show();
  bool hiddenWhileRunning = false;
  QTimer during;
  during.setSingleShot(true);
  QObject::connect(&during, &QTimer::timeout, [&] {
    // Read before the window is shown again below, so it tells what the wait itself did.
    hiddenWhileRunning = !window.isVisible();
    window.show();  // even shown, the window takes no click while the child runs
    QTest::mouseClick(button, Qt::LeftButton);
    // Hidden again, so that the window being visible after the wait proves that the wait brought
    // it back.
    window.hide();
  });
  during.start(50);
  // Quotes, a double blank and apostrophes: a shell or a split at blanks on the way would change
  // this text.
  const std::string settings = "\"/home/u/my designs/loop a.set\"  -x 'y'";
  std::string error;
  ASSERT_TRUE(RunChildAndWait({program, settings, "", "two  blanks"}, &window, &error)) << error;
  EXPECT_TRUE(hiddenWhileRunning);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(ReadAll(out), settings + "\n\ntwo  blanks\n");

  // A program that can't be started gives false and an error text, and the window must not stay
  // hidden.
  EXPECT_FALSE(RunChildAndWait({dirs.Path("bin/none")}, &window, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(window.isVisible());
}

// The whole application: the editor runs in the installation's bin folder;
// the library's stamp changes only when the editor wrote it.
struct AppChildFixture : ::testing::Test {
  apptest::IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  StartupHooks hooks;
  // Declared after the hooks and the message sink, so it is destroyed before them; it holds a
  // pointer to the hooks.
  std::unique_ptr<CYAApp> app;
  std::string library;

  // The installation folder, the editor, the library and the profile entry must all be in place
  // before InitInstance. Messages shown during the start are cleared, so a test counts only its
  // own.
  void StartWithEditor(const char* editorBody) {
    const std::string install = dirs.Path("install");
    setenv("OSTREL_INSTALL_DIR", install.c_str(), 1);
    WriteRecorder(install + "/bin/kestrane", dirs.Path("editor-args.txt"), editorBody);
    library = dirs.Path("mylib");
    std::filesystem::create_directories(library + "/VCO");
    std::ofstream(library + "/VCO/Mine.lib") << "VCO library\n";
    platform::Profile("Brenhold", "Corvelle").WriteString("5.80 FileInfo", "lib dir", library);
    app = std::make_unique<CYAApp>(&hooks);
    ASSERT_TRUE(app->InitInstance({}));
    boxes.Clear();
  }
};

TEST_F(AppChildFixture, EditingWithoutSavingLeavesTheStampSoNothingIsReloaded) {
  StartWithEditor("sleep 0.05");
  const std::int64_t before = app->GetLibraryFileTime("Mine");
  // An unknown library has the stamp 0, so without this check the comparison below could pass as 0
  // against 0.
  ASSERT_NE(before, 0);
  // With true the call returns only after the editor has ended, which is why its recorded
  // arguments can be read on the next line.
  ASSERT_TRUE(app->EditVCOInEditor("Mine", "VX 1", true));
  EXPECT_EQ(ReadAll(dirs.Path("editor-args.txt")), library + "/VCO/Mine.lib\n-mVX 1\n");
  EXPECT_EQ(app->GetLibraryFileTime("Mine"), before);
  EXPECT_EQ(app->GetLibraryFileTime("None"), 0);
}

TEST_F(AppChildFixture, SavingInTheEditorChangesTheStamp) {
  // "$1" is the library file, the editor's first argument. The pause puts the write clearly later
  // than the creation of the file, so the two times differ.
  StartWithEditor("sleep 0.05; printf 'saved\\n' >> \"$1\"");
  const std::int64_t before = app->GetLibraryFileTime("Mine");
  ASSERT_TRUE(app->EditVCOInEditor("Mine", "VX 1", true));
  EXPECT_NE(app->GetLibraryFileTime("Mine"), before);
  EXPECT_TRUE(app->MainWindow()->isVisible());
}

TEST_F(AppChildFixture, TheEditorCommandsAndTheChipToolStartWithTheirVectors) {
  StartWithEditor("");
  std::vector<std::vector<std::string>> started;
  // Takes the place of the real start, so the vectors are recorded and no program runs.
  app->SetDetachedStarter([&started](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  const std::string editor = dirs.Path("install") + "/bin/kestrane";
  EXPECT_TRUE(app->OnCommand(AppCommand::VCOLibraryEditor));
  EXPECT_TRUE(app->OnCommand(AppCommand::ReferenceLibraryEditor));
  EXPECT_TRUE(app->EditReferenceInEditor("TCXO", "T 1", false));
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0], (std::vector<std::string>{editor}));
  EXPECT_EQ(started[1], (std::vector<std::string>{editor, "-r"}));
  // References are taken from the Ref folder with "-r", where VCOs use the VCO folder and "-m";
  // the part's name is again joined to the option.
  EXPECT_EQ(started[2], (std::vector<std::string>{editor, library + "/Ref/TCXO.lib", "-rT 1"}));

  // The tool named in the profile is shown and confirmed once before it runs.
  const std::string settings = "\"a b.set\"";
  // Answers are queued before the call that asks. After No nothing is started and the question
  // will be asked again.
  boxes.QueueAnswer(platform::MessageAnswer::No);
  EXPECT_FALSE(app->RunChipProgrammingTool("/opt/tool/prog", settings, false));
  EXPECT_EQ(started.size(), 3u);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("/opt/tool/prog"), std::string::npos);
  boxes.QueueAnswer(platform::MessageAnswer::Yes);
  EXPECT_TRUE(app->RunChipProgrammingTool("/opt/tool/prog", settings, false));
  EXPECT_TRUE(app->RunChipProgrammingTool("/opt/tool/prog", settings, false));
  // One question for the No and one for the Yes: the second run after the Yes asks nothing. Both
  // runs start the tool, which brings the count from 3 to 5.
  EXPECT_EQ(boxes.Shown().size(), 2u);
  ASSERT_EQ(started.size(), 5u);
  EXPECT_EQ(started[4], (std::vector<std::string>{"/opt/tool/prog", settings}));

  app->SetDetachedStarter([](const std::vector<std::string>&) { return false; });
  boxes.Clear();
  EXPECT_FALSE(app->RunChipProgrammingTool("/opt/tool/prog", settings, false));
  // The command counts as handled although the start failed, so it returns true and the failure
  // shows only in the message. The tool's call above returns false.
  EXPECT_TRUE(app->OnCommand(AppCommand::VCOLibraryEditor));
  EXPECT_EQ(boxes.Texts(),
            (std::vector<std::string>{"CreateProcess failed: \"/opt/tool/prog\"", "CreateProcess failed."}));
}

TEST_F(AppChildFixture, TheDesktopOpensOnlyExistingLocalFilesFoldersAndWebAddresses) {
  StartWithEditor("");
  std::vector<std::string> opened;
  app->SetDesktopOpener([&opened](const std::string& what) {
    opened.push_back(what);
    return true;
  });
  const std::string missing = dirs.Path("docs/none.pdf");
  // A missing file is refused before the desktop is asked, so it never appears in `opened`.
  EXPECT_FALSE(app->OpenWithShell(missing));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Error 111: Can't find file " + missing + "\nReinstall Vanto Tarvis.");
  EXPECT_EQ(boxes.Shown()[0].helpId, 0x30000 + 1111);
  EXPECT_FALSE(app->OpenWithShell(library));  // a folder is no document
  EXPECT_TRUE(app->OpenWithShell(library + "/VCO/Mine.lib"));
  // The command opens the library folder itself, with a slash at the end, although OpenWithShell
  // refuses the same folder as a document.
  EXPECT_TRUE(app->OnCommand(AppCommand::ExploreLibraries));
  EXPECT_TRUE(app->OnCommand(AppCommand::UsersForum));
  // Only web addresses pass here; a file address is refused without a call to the opener.
  EXPECT_FALSE(app->OpenWebLink("file:///etc/passwd"));
  EXPECT_EQ(opened, (std::vector<std::string>{library + "/VCO/Mine.lib", library + "/",
                                              "http://www.brenhold.example/forum"}));

  // The file exists this time, so the failure comes from the opener alone and gets a message
  // different from the one for a missing file.
  app->SetDesktopOpener([](const std::string&) { return false; });
  boxes.Clear();
  EXPECT_FALSE(app->OpenWithShell(library + "/VCO/Mine.lib"));
  EXPECT_TRUE(app->OnCommand(AppCommand::VendorPllPage));  // no browser answers
  EXPECT_EQ(boxes.Texts(),
            (std::vector<std::string>{"No file viewer for .pdf files.   Install Adobe Acrobat.",
                                      "Unable to find internet browser.   "}));
  EXPECT_EQ(boxes.Shown()[1].helpId, 0x30000 + 1218);
}

// The library-update errors window of a failed copy, reached through the application's provisioning:
// "Browse Lib Dir" opens the folder the copy went to.
TEST_F(AppChildFixture, BrowseLibDirOfTheLibraryUpdateErrorsOpensTheFolder) {
  StartWithEditor("");
  std::vector<std::string> opened;
  app->SetDesktopOpener([&opened](const std::string& what) {
    opened.push_back(what);
    return true;
  });
  bool shown = false;
  QTimer poll;
  // The copy below doesn't return while its errors window is open, so the window has to be worked
  // from a timer that fires during that wait. Each tick looks for it among the top-level windows.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* errors = dynamic_cast<LibraryUpdateErrorsWindow*>(w);
      if (!errors || !errors->isVisible()) continue;
      shown = true;
      errors->BrowseButton()->click();
      // Closes the window, which lets the copy call return; without it the test would wait for
      // ever.
      errors->reject();
    }
  });
  poll.start(20);
  // The installation of this fixture ships no libraries: the copy fails and its problems are shown.
  EXPECT_FALSE(app->Provisioning().CopyLibrariesWithRetry(library));
  poll.stop();
  EXPECT_TRUE(shown);
  EXPECT_EQ(opened, std::vector<std::string>{library});
  // The text after << is evaluated only when the check fails, and then there is at least one
  // message, so front() has something to return.
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

}  // namespace
