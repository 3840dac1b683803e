// Journey: bad input at the program's level. Damaged designs are refused with their reason while the open
// design stays as it was; a library folder that cannot be written is reported and the program goes on.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CXHTMLTipOfTheDayDlg.h"
#include "app/CYAApp.h"
#include "app/PLLWorkbookDoc.h"
#include "app/StartupDialogs.h"
#include "controls/LibraryUpdateErrorsWindow.h"
#include "platform/core/Profile.h"
#include "tests/journeys/DesignJourney.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under the folder with its size: what a half-written file would change.
std::map<std::string, std::uintmax_t> Listing(const fs::path& folder, bool deep = true) {
  std::map<std::string, std::uintmax_t> files;
  if (!deep) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) files[e.path().string()] = e.file_size();
    return files;
  }
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().string()] = e.file_size();
  return files;
}

class BadInput : public DesignJourney {};

TEST_F(BadInput, DamagedDesignsAreRefusedAndTheOpenDesignStaysAsItWasRender) {
  ASSERT_TRUE(OpenTutorialCopy());
  const std::string good = Bytes(TutorialPath());
  ASSERT_GT(good.size(), 100u);
  // The header's tag record (46 bytes) is followed by the program's version, "5.80.01".
  ASSERT_EQ("5.80.01", good.substr(47, 7));
  std::string newer = good;
  newer[47] = '9';
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated.pll", good.substr(0, good.size() / 2), ""},
      {"newer.pll", newer, "newer program, version 9.80.01"},
      {"notes.pll", "These are my notes, not a design.\n", ""},
  };
  for (const Case& c : cases) Write(dirs.Path(c.file), c.bytes);
  const std::string openPath = Document()->GetDocumentPath();
  const std::string report = ReportTextWithoutTime();
  // The designs' folder (the file dialog keeps its own history in the profile's folder).
  const auto before = Listing(dirs.Root(), false);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    boxes.Clear();
    const std::string path = dirs.Path(c.file);
    hands.OnDialog<QFileDialog>("choose the damaged file", [&](QFileDialog& d) { TypeFileName(d, path); });
    ASSERT_TRUE(journey::ChooseMenu(Frame(), "File", "Open..."));
    ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
    // A newer program's file is named as such first, then refused as every damaged file is.
    ASSERT_EQ(c.reason[0] ? 2u : 1u, boxes.Texts().size()) << boxes.All();
    if (c.reason[0]) {
      EXPECT_EQ(0u, boxes.Texts().front().find("File Format Error: File created with Corvelle V9.80.01"));
    }
    const std::string& message = boxes.Texts().back();
    EXPECT_EQ(0u, message.find("The design " + path + " cannot be opened: ")) << message;
    EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
    // Nothing open changes, and the program goes on with its design.
    EXPECT_EQ(1, DesignWindowCount());
    EXPECT_EQ(openPath, Document()->GetDocumentPath());
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_TRUE(Frame().isVisible());
  }
  EXPECT_EQ(report, ReportTextWithoutTime());
  EXPECT_EQ(before, Listing(dirs.Root(), false)) << "a file was written or changed";
  Render("bad-input-after-refusals");
}

// The folder named as the library folder holds an older version's libraries and cannot take the new ones
// (its sub-folders are files): the problems are listed, Cancel keeps the program going.
TEST_F(BadInput, ALibraryFolderThatCannotBeWrittenIsReportedAndTheProgramGoesOnRender) {
  const fs::path library = dirs.Root() / "old libraries";
  fs::create_directories(library);
  Write((library / "Version.txt").string(), "5.7001\nLibraries of an older version\n");
  for (const fs::directory_entry& e : fs::directory_iterator(OSTREL_BINARY_DIR "/data/libraries"))
    if (e.is_directory()) Write((library / e.path().filename()).string(), "not a folder");
  {
    platform::Profile profile("Brenhold", "Corvelle");
    profile.WriteString("5.80 FileInfo", "lib dir", library.string());
    // A user who has seen the welcome and declined the tutorial question for good.
    profile.WriteInt("5.80 Settings", "wm", 1);
    profile.WriteInt("5.80 Settings", "STQ", 0);
  }
  const auto before = Listing(library);
  CloseSplashWithAKey();
  hands.OnDialog<CXHTMLTipOfTheDayDlg>("put the tip away",
                                       [](CXHTMLTipOfTheDayDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  std::string problems;
  hands.OnDialog<LibraryUpdateErrorsWindow>("read the problems and cancel",
                                            [&](LibraryUpdateErrorsWindow& w) {
                                              problems = w.Problems()->toPlainText().toStdString();
                                              guitest::SaveRenders(&w, "journey-bad-input-library-errors");
                                              EXPECT_TRUE(journey::ClickButton(w, "Cancel"));
                                            });
  hands.OnDialog<YAStartingDialog>(
      "leave the start dialog", [](YAStartingDialog& d) { EXPECT_TRUE(journey::ClickButton(d, "Cancel")); });
  ASSERT_TRUE(Start({}, true));
  ASSERT_TRUE(hands.WaitDone()) << hands.Failures().front();
  EXPECT_NE(std::string::npos, problems.find("Processing Directory \"VCO\"")) << problems;
  EXPECT_NE(std::string::npos, problems.find("Unable to write to this directory")) << problems;
  EXPECT_EQ(before, Listing(library)) << "the folder was changed or a copy left half written";
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
  Render("bad-input-library-folder");
}

}  // namespace
