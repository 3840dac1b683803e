// "Program Chip": the settings path mend, the settings text and the registered tool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/AppSettings.h"
#include "app/ProgramChip.h"
#include "foundation/SimpleIniFile.h"
#include "platform/core/Profile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

// Checks how a design path turns into a settings path, what the settings text contains, and which
// registered programs are accepted as a chip's tool. The path cases run as a table through one
// parameterised test. The settings text is compared with a literal [File] section followed by
// whatever the system writes by itself. The tool tests write real files and profile entries into
// isolated folders, then look them up by chip name.
struct PathCase {
  const char* design;
  const char* settings;  // null: refused
};

class SettingsPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SettingsPathTest, OnlyAFinalPllBecomesTxt) {
  const PathCase c = GetParam();
  const std::optional<std::string> path = programchip::SettingsPath(c.design);
  if (!c.settings) {
    EXPECT_FALSE(path) << c.design;
  } else {
    ASSERT_TRUE(path) << c.design;
    EXPECT_EQ(c.settings, *path);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, SettingsPathTest, ::testing::Values(
    PathCase{"/home/u/designs/a.pll", "/home/u/designs/a.txt"},
    PathCase{"/home/u/x.pll.d/a.pll", "/home/u/x.pll.d/a.txt"},
    PathCase{"/home/u/a.pll.pll", "/home/u/a.pll.txt"},
    PathCase{"/home/u/x.pll.d/a.design", nullptr},
    PathCase{"/home/u/a.PLL", nullptr},
    PathCase{"/home/u/a.pll.bak", nullptr},
    PathCase{"", nullptr}));
// clang-format on

TEST(ProgramChipTest, SettingsTextIsTheFileSectionThenTheSystemsSections) {
  TutorialWorld world;
  ASSERT_TRUE(world.Complete());
  const std::string text = programchip::SettingsText("/d/a b.pll", "5.80", *world.system);
  const std::string file = "\n[File]\npath=\"/d/a b.pll\"\nFile_Version=1\nCorvelle_Version=5.80\n";
  // This has to be an ASSERT: the later substr(file.size()) throws if the text is shorter than the
  // expected head.
  ASSERT_EQ(file, text.substr(0, file.size()));
  // What follows is the System's own sections, none of them in "File".
  SimpleIniFile own;
  world.system->WriteProgramSettings(own);
  std::string rest;
  own.AppendText(rest);
  EXPECT_EQ(rest, text.substr(file.size()));
  EXPECT_NE(std::string::npos, rest.find("\n[ChipSettings]\n"));
}

class FindToolTest : public ::testing::Test {
 protected:
  std::string MakeFile(const std::string& name, mode_t mode) {
    const std::string path = folders.Path(name);
    // The temporary stream closes at the end of this statement, so the file exists before its mode
    // is set.
    std::ofstream(path) << "#!/bin/sh\n";
    ::chmod(path.c_str(), mode);
    return path;
  }
  apptest::IsolatedFolders folders;
  // Declared after folders, so it is built once they exist and destroyed before them.
  platform::Profile profile{AppSettings::kProfileKey, AppSettings::kProfileName};
};

TEST_F(FindToolTest, TakesOnlyAnExistingExecutableFileNamedAfterTheChip) {
  const std::string tool = MakeFile("programmer", 0755);
  const std::string plain = MakeFile("notes.txt", 0644);
  ASSERT_TRUE(profile.WriteString("Chip Prog", "KSX5331", tool));
  ASSERT_TRUE(profile.WriteString("Chip Prog", "KSX4112", plain));
  ASSERT_TRUE(profile.WriteString("Chip Prog", "KSX9000", folders.Path("missing")));
  // A directory normally carries execute permission too, so the lookup has to check for a regular
  // file as well.
  ASSERT_TRUE(profile.WriteString("Chip Prog", "KSX1000", folders.Root().string()));
  ASSERT_TRUE(profile.WriteString("Chip Prog", "KSX2000", ""));
  ASSERT_TRUE(profile.WriteInt("Chip Prog", "KSX3000", 7));
  // A usable tool under the right chip name but in another section, so KSX6000 must still find
  // nothing.
  ASSERT_TRUE(profile.WriteString("5.80 Settings", "KSX6000", tool));

  EXPECT_EQ(tool, programchip::FindTool(profile, "KSX5331"));
  for (const char* chip : {"KSX4112", "KSX9000", "KSX1000", "KSX2000", "KSX3000", "KSX6000", "KSX7777", ""})
    EXPECT_EQ("", programchip::FindTool(profile, chip)) << chip;
}

}  // namespace
