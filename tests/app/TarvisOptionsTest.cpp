// The options dialog's folder choices and status line, and the library-update-errors window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "app/LibraryProvisioning.h"
#include "app/TarvisOptionsDlg.h"
#include "controls/LibraryUpdateErrorsWindow.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/core/Profile.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Drives the options dialog and the update-errors window through their slots and buttons, without
// a user at the screen. Messages and help go to recording sinks, folder choices come from a
// lambda, and the Options fixture builds an install folder and a user folder below an isolated
// root. A test picks a folder, reads the status line and the state of the Copy button, and then
// checks what was copied on disk. Because the sinks are global, each test that sets one has to put
// the earlier one back.
class RecordingMessages : public platform::MessageSink {
 public:
  platform::MessageAnswer Show(const platform::MessageBox& box) override {
    texts.push_back(box.text);
    return platform::MessageAnswer::Ok;
  }
  std::vector<std::string> texts;
};

// Keeps only the keywords; a request for help by number is dropped, so a test cannot see it here.
class RecordingHelp : public platform::HelpSink {
 public:
  void ShowHelp(int) override {}
  void ShowHelpKeyword(const std::string& keyword) override { keywords.push_back(keyword); }
  std::vector<std::string> keywords;
};

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path shipped = dirs.Root() / "install" / "data" / "libraries";
    fs::create_directories(shipped / "VCO");
    // The one library file a copy must bring along; its presence in the target folder proves that
    // the copy ran.
    std::ofstream(shipped / "VCO" / "vcos.lib") << "shipped";
    folders.SetInstallFolder((dirs.Root() / "install").string());
    folders.SetUserDataFolder((dirs.Root() / "user").string());
    // With no library folder chosen, LibraryFolder() gives the shipped copy, which is the state
    // the first test starts from.
    folders.SetLibraryFolder(nullptr);
    profile = std::make_unique<platform::Profile>(AppSettings::kProfileKey, AppSettings::kProfileName);
    provisioning = std::make_unique<LibraryProvisioning>(folders, *profile, AppSettings::kProgramVersion);
    // The earlier sink is kept for TearDown, since messages dies with the fixture and must not
    // stay registered.
    previous = platform::SetMessageSink(&messages);
  }
  void TearDown() override { platform::SetMessageSink(previous); }
  std::string Default() const { return (dirs.Root() / "user" / "lib").string(); }

  apptest::IsolatedFolders dirs;
  AppFolders folders;
  std::unique_ptr<platform::Profile> profile;
  // Declared after profile, which its constructor receives, so it is destroyed first.
  std::unique_ptr<LibraryProvisioning> provisioning;
  RecordingMessages messages;
  platform::MessageSink* previous = nullptr;
};

TEST_F(Options, APickedFolderNeedsACopyAndTheCopyUpdatesIt) {
  TarvisOptionsDlg dialog(*provisioning, folders.LibraryFolder(), false);
  EXPECT_EQ(dialog.Status()->text(), "");
  EXPECT_FALSE(dialog.CopyButton()->isEnabled());
  std::string startedIn;
  const std::string mine = (dirs.Root() / "mine").string();
  // Takes the place of the folder dialog: notes where browsing would start and answers with a
  // fixed path.
  dialog.SetFolderPicker([&](const std::string& start) {
    startedIn = start;
    return mine;
  });
  dialog.OnBrowse();
  EXPECT_EQ(startedIn, Default());  // the current folder is the shipped copy: start in the default
  EXPECT_EQ(dialog.FolderText(), mine);
  EXPECT_EQ(dialog.Status()->text(), "Directory Not Updated - Press Copy to update");
  EXPECT_TRUE(dialog.CopyButton()->isEnabled());
  // The test never creates the folder "mine", so the copy has to make it as well as fill it. Only
  // then does LibraryFolder() name it, with a slash at the end.
  dialog.OnCopy();
  EXPECT_EQ(dialog.Status()->text(), "Directory Updated");
  EXPECT_FALSE(dialog.CopyButton()->isEnabled());
  EXPECT_TRUE(fs::exists(dirs.Root() / "mine" / "VCO" / "vcos.lib"));
  EXPECT_EQ(folders.LibraryFolder(), mine + "/");
}

TEST_F(Options, AFolderOfALaterVersionIsNeverCopiedInto) {
  fs::create_directories(dirs.Root() / "later");
  // The version in this file is above the program's own, which alone is enough to keep the Copy
  // button disabled.
  std::ofstream(dirs.Root() / "later" / "Version.txt") << "5.9001\n";
  const std::string mine = (dirs.Root() / "mine").string();
  TarvisOptionsDlg dialog(*provisioning, mine, true);
  std::string startedIn;
  dialog.SetFolderPicker([&](const std::string& start) {
    startedIn = start;
    return (dirs.Root() / "later").string();
  });
  dialog.OnBrowse();
  EXPECT_EQ(startedIn, mine);
  EXPECT_EQ(dialog.Status()->text(), "Cannot copy - in use by a later version of Corvelle");
  EXPECT_FALSE(dialog.CopyButton()->isEnabled());
  // Picking the folder it started in, or nothing, changes nothing.
  dialog.SetFolderPicker([&](const std::string& start) { return start + "/"; });
  // The picker now answers with the current folder plus a slash. The text stays without the slash,
  // so a trailing slash does not make another folder.
  dialog.OnBrowse();
  EXPECT_EQ(dialog.FolderText(), (dirs.Root() / "later").string());
}

// File names here tell letter case apart: a folder whose name differs only in case is another folder.
TEST_F(Options, AFolderDifferingOnlyInCaseIsAnotherFolder) {
  const std::string upper = (dirs.Root() / "Libraries").string();
  const std::string lower = (dirs.Root() / "libraries").string();
  // Both folders must exist side by side, so this test needs a file system that tells case apart.
  std::filesystem::create_directories(upper);
  std::filesystem::create_directories(lower);
  TarvisOptionsDlg dialog(*provisioning, upper, true);
  ASSERT_EQ(dialog.FolderText(), upper);
  dialog.SetFolderPicker([&](const std::string&) { return lower; });
  dialog.OnBrowse();
  EXPECT_EQ(dialog.FolderText(), lower);
}

TEST_F(Options, TheDefaultFolderIsTakenOnceAndThenSaidToBeSoAndRenders) {
  TarvisOptionsDlg dialog(*provisioning, folders.LibraryFolder(), false);
  dialog.OnSetDefault();
  EXPECT_EQ(dialog.FolderText(), Default());
  EXPECT_TRUE(messages.texts.empty());
  // The first call changed the folder silently; the second finds nothing to change and says so.
  dialog.OnSetDefault();
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Library Directory is already default"});
  dialog.show();
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "options-dialog"));
}

TEST(LibraryUpdateErrors, TheWindowShowsTheProblemsCopiesThemAndOpensTheFolderAndRenders) {
  LibUpdateErrorsDlg record;
  record.folder = "/home/user/.local/share/Brenhold/Corvelle/lib/";
  record.problemText =
      "\r\nProcessing Directory \"VCO\"\r\n  file: \"vcos.lib\"  unable to be updated, please delete this "
      "file\r\n";
  std::vector<std::string> opened;
  LibraryUpdateErrorsWindow window(record, [&](const std::string& f) {
    opened.push_back(f);
    return true;
  });
  EXPECT_EQ(window.windowTitle(), "Library Update Errors");
  // The window shows plain line feeds and drops the line breaks at both ends of the text.
  EXPECT_EQ(
      window.Problems()->toPlainText(),
      "Processing Directory \"VCO\"\n  file: \"vcos.lib\"  unable to be updated, please delete this file");
  window.BrowseButton()->click();
  EXPECT_EQ(opened, std::vector<std::string>{record.folder});
  window.CopyButton()->click();
  // The clipboard gets the record's text as it was, with its carriage returns and outer line
  // breaks, not the trimmed text on screen.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), record.problemText);
  RecordingHelp help;
  platform::HelpSink* before = platform::SetHelpSink(&help);
  window.HelpButton()->click();
  // help is a local object, so the earlier sink goes back before the test ends.
  platform::SetHelpSink(before);
  EXPECT_EQ(help.keywords, std::vector<std::string>{"Library_Update_Errors"});
  // The texts speak of this desktop, not of another system's tools.
  for (const char* text : {LibUpdateErrorsDlg::kAdvice, LibUpdateErrorsDlg::kCancelHint}) {
    EXPECT_EQ(std::string(text).find("Windows"), std::string::npos);
    EXPECT_EQ(std::string(text).find("ProgramFiles"), std::string::npos);
  }
  window.show();
  EXPECT_TRUE(guitest::SaveRenders(&window, "library-update-errors"));
}

}  // namespace
