// The settings at start and at exit: the library folder rules, the version-prefixed sections, the writes
// that only go one way.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "platform/core/Profile.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Members are constructed in declaration order, so dirs is set up before the profile is created
// and is torn down after it; keep it first.
struct SettingsFixture : ::testing::Test {
  apptest::IsolatedFolders dirs;
  platform::Profile profile{"Brenhold", "Corvelle"};
  AppFolders folders;
  AppSettings settings;

  // The fallback library folder is derived from the install folder, so this must be set before
  // Load: "/opt/ostrel" gives "/opt/ostrel/data/libraries/".
  SettingsFixture() { folders.SetInstallFolder("/opt/ostrel"); }
  // The folder check asks the real disk, so a test decides the answer by creating the folder, or
  // not, before calling this. It may be called again on the same objects to act as a later start.
  void Load() {
    settings.Load(profile, folders, [](const std::string& p) { return std::filesystem::is_directory(p); });
  }
};

struct LibDirRow {
  const char* name;
  const char* stored;  // "<root>" is the test's folder
  bool create;
  const char* folder;
  bool valid;
};

// SettingsFixture is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LibDir : public SettingsFixture, public ::testing::WithParamInterface<LibDirRow> {};

TEST_P(LibDir, PicksTheFolderAndItsValidity) {
  const LibDirRow& row = GetParam();
  std::string stored = row.stored;
  const std::string root = dirs.Root().string();
  // The 6 is the length of "<root>". The empty row has no such mark and stays empty.
  if (const auto at = stored.find("<root>"); at != std::string::npos) stored.replace(at, 6, root);
  // The "old shipped copy" row does create its folder, so its refusal comes from the name
  // libBackup and not from a missing directory.
  if (row.create) std::filesystem::create_directories(stored);
  ASSERT_TRUE(profile.WriteString("5.80 FileInfo", "lib dir", stored));
  Load();
  // Rows that fall back name a fixed folder without the mark, so only the accepted folders are
  // expanded here.
  std::string expected = row.folder;
  if (const auto at = expected.find("<root>"); at != std::string::npos) expected.replace(at, 6, root);
  EXPECT_EQ(folders.LibraryFolder(), expected) << row.name;
  EXPECT_EQ(folders.LibraryFolderValid(), row.valid) << row.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, LibDir, ::testing::Values(
    LibDirRow{"existing",          "<root>/mylib",            true,  "<root>/mylib/",               true},
    LibDirRow{"trailing slashes",  "<root>/mylib//",          true,  "<root>/mylib/",               true},
    LibDirRow{"deleted",           "<root>/gone",             false, "/opt/ostrel/data/libraries/", false},
    LibDirRow{"old shipped copy",  "<root>/libBackup",        true,  "/opt/ostrel/data/libraries/", false},
    LibDirRow{"empty",             "",                        false, "/opt/ostrel/data/libraries/", false}));
// clang-format on

TEST_F(SettingsFixture, DamagedValuesAreReportedOnceAndTheirDefaultsUsed) {
  // The sink is declared before the scope that refers to it, so it is destroyed after it.
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  ASSERT_TRUE(profile.WriteString("5.80 Settings", "Welcome", "yes please"));
  // The key holds a whole number, so "5.80" counts as damaged and gives 0, not 5.
  ASSERT_TRUE(profile.WriteString("5.80 FileInfo", "nMaxVersion", "5.80"));
  ASSERT_TRUE(profile.WriteInt("5.80 Settings", "STQ", 0));
  Load();
  EXPECT_EQ(settings.welcome, 1);
  EXPECT_EQ(settings.highestVersionSeen, 0);
  EXPECT_EQ(settings.tutorialQuestion, 0);  // a good value is kept
  // Both damaged values share one box. The assertion stops the test here because the next lines
  // index the first text.
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_NE(boxes.Texts()[0].find("\"Welcome\" in [5.80 Settings]"), std::string::npos) << boxes.Texts()[0];
  EXPECT_NE(boxes.Texts()[0].find("\"nMaxVersion\" in [5.80 FileInfo]"), std::string::npos);
  EXPECT_NE(boxes.Texts()[0].find(profile.FilePath()), std::string::npos);
  boxes.Clear();
  // A missing key is not a damaged one: with both removed, the defaults apply and no box appears.
  ASSERT_TRUE(profile.Remove("5.80 Settings", "Welcome"));
  ASSERT_TRUE(profile.Remove("5.80 FileInfo", "nMaxVersion"));
  Load();
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SettingsFixture, AnotherVersionsSectionsAreIgnored) {
  // The stored zeros differ from the defaults of 1, so a value read from the wrong section would
  // show.
  ASSERT_TRUE(profile.WriteInt("5.70 Settings", "Use popup help", 0));
  ASSERT_TRUE(profile.WriteInt("Settings", "Welcome", 0));
  ASSERT_TRUE(profile.WriteString("5.70 FileInfo", "LastFile", "/old.pll"));
  Load();
  EXPECT_EQ(settings.popupHelp, 1);
  EXPECT_EQ(settings.welcome, 1);
  EXPECT_EQ(settings.tutorialQuestion, 1);
  EXPECT_EQ(settings.highestVersionSeen, 0);
  EXPECT_EQ(settings.lastFile, "");
}

TEST_F(SettingsFixture, ExitWritesTheSettingsTheHighestVersionOnlyUpwardsAndTheLastFileOnlyWhenSet) {
  Load();
  settings.popupHelp = 0;
  ASSERT_TRUE(settings.Save(profile, folders));
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(profile.GetInt("5.80 Settings", "Use popup help", -1), 0);
  EXPECT_EQ(profile.GetString("5.80 FileInfo", "lib dir"), "/opt/ostrel/data/libraries/");
  EXPECT_EQ(profile.GetInt("5.80 FileInfo", "nMaxVersion", -1), 58001);
  EXPECT_EQ(profile.GetString("5.80 FileInfo", "Build Date"), "Apr 18 2024");
  // The last file is empty here, so no key is written for it.
  EXPECT_FALSE(profile.Contains("5.80 FileInfo", "LastFile"));

  // A later version ran since: its number stays. A design saved in an
  // earlier run stays the last file when none was saved in this one.
  ASSERT_TRUE(profile.WriteInt("5.80 FileInfo", "nMaxVersion", 60002));
  ASSERT_TRUE(profile.WriteString("5.80 FileInfo", "LastFile", "/designs/a.pll"));
  Load();
  EXPECT_EQ(settings.lastFile, "/designs/a.pll");
  // Load has just filled in the stored name; clearing it stands for a run in which no design was
  // saved.
  settings.lastFile.clear();
  ASSERT_TRUE(settings.Save(profile, folders));
  // 60002 is above this program's 58001, so the save leaves it alone.
  EXPECT_EQ(profile.GetInt("5.80 FileInfo", "nMaxVersion", -1), 60002);
  EXPECT_EQ(profile.GetString("5.80 FileInfo", "LastFile"), "/designs/a.pll");

  settings.lastFile = "/designs/b.pll";
  ASSERT_TRUE(settings.Save(profile, folders));
  EXPECT_EQ(profile.GetString("5.80 FileInfo", "LastFile"), "/designs/b.pll");
}

}  // namespace
