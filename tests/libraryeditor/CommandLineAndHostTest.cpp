// The editor's command line as the main program writes it, and finding the host product beside the editor.
#include <gtest/gtest.h>

#include "libraryeditor/CYAApp.h"
#include "libraryeditor/HostProduct.h"
#include "libraryeditor/YACommandLineInfo.h"
#include "platform/core/Profile.h"
#include "tests/libraryeditor/EditorTestSupport.h"

namespace {

struct CommandLineCase {
  std::vector<std::string> arguments;
  std::string file;
  char letter;
  std::string model;
  bool reference;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ModeLetterAndModel) {
  const CommandLineCase& c = GetParam();
  YACommandLineInfo info('r');
  info.Parse(c.arguments);
  EXPECT_EQ(info.FileName(), c.file);
  EXPECT_EQ(info.CommandLetter(), c.letter);
  EXPECT_EQ(info.ModelName(), c.model);
  EXPECT_EQ(info.IsReferenceMode(), c.reference);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{"lib/Ref/osc.lib", "-rOCXO1"}, "lib/Ref/osc.lib", 'r', "OCXO1", true},
        CommandLineCase{{"lib/VCO/vco.lib", "-mVCO1"}, "lib/VCO/vco.lib", 'm', "VCO1", false},
        CommandLineCase{{"osc.lib", "-r"}, "osc.lib", 0, "", true},
        // At position 0 a flag names no model, but still selects reference libraries.
        CommandLineCase{{"-rOCXO1"}, "", 0, "", true},
        // One character at position 1 is no command.
        CommandLineCase{{"vco.lib", "-m"}, "vco.lib", 0, "", false},
        // Position 2 names no model; a flag there starting with 'r' still selects reference mode.
        CommandLineCase{{"a.lib", "b.lib", "-rOCXO1"}, "a.lib", 0, "", true},
        CommandLineCase{{"a.lib", "b.lib", "-mVCO1"}, "a.lib", 0, "", false},
        // The reference letter is compared with its case.
        CommandLineCase{{"a.lib", "-ROCXO1"}, "a.lib", 'R', "OCXO1", false},
        // A leading '/' begins a path, not a flag.
        CommandLineCase{{"/home/u/lib/VCO/vco.lib", "-mA B"}, "/home/u/lib/VCO/vco.lib", 'm', "A B", false},
        CommandLineCase{{"/rOCXO1"}, "/rOCXO1", 0, "", false}));

class HostTest : public ::testing::Test {
 protected:
  std::string Program(const std::string& folder) { return dirs_.Path(folder) + "/kestrane"; }
  editortest::TempFolder dirs_;
};

TEST_F(HostTest, FirstHostInSortedOrderWinsAndItsLibraryFolderIsRead) {
  // Listed in sorted order: "a-tool" is no host, "b-prog" is the first host, "c-prog" comes too late.
  dirs_.Write("Bin/Mixed/a-tool.version", "InternalName=Kestrane\nProductVersion=1.30.01\n");
  dirs_.Write("Bin/Mixed/c-prog.version", "InternalName=Mirelka\r\nProductVersion=6.10\r\n");
  dirs_.Write("Bin/Mixed/b-prog.version", "InternalName=Corvelle\r\nProductVersion=5.80\r\n");
  std::filesystem::create_directories(dirs_.Path("Bin/Mixed/a-folder.version"));
  {
    platform::Profile host("Brenhold", "Corvelle");
    ASSERT_TRUE(host.WriteString("5.80 FileInfo", "lib dir", "/Home/User/Libs/"));
    platform::Profile other("Brenhold", "Mirelka");
    ASSERT_TRUE(other.WriteString("6.10 FileInfo", "lib dir", "/wrong/"));
  }
  kestrane::CYAApp app;
  app.ReadCommandLine({"vco.lib", "-mVCO1"});
  app.FindHostProduct(Program("Bin/Mixed"));
  EXPECT_EQ(app.HostName(), "Corvelle");
  EXPECT_EQ(app.HostVersion(), "5.80");
  EXPECT_EQ(app.LibraryFolder(), "/Home/User/Libs/");
  // Paths keep their case.
  EXPECT_EQ(app.GetPath(10), dirs_.Path("Bin/Mixed") + "/");
  EXPECT_EQ(app.GetPath(11), "/Home/User/Libs/VCO/");
  EXPECT_EQ(app.GetPath(3), "");
  EXPECT_EQ(app.RecentFileSection(), "Corvelle 5.80 Recent File List");
}

TEST_F(HostTest, NoHostLeavesARelativeLibraryFolder) {
  // A name differing only in case, and a name of 100 characters, are not the host.
  dirs_.Write("bin/a.version", "InternalName=corvelle\nProductVersion=5.80\n");
  dirs_.Write("bin/b.version", "InternalName=Corvelle" + std::string(90, 'x') + "\n");
  dirs_.Write("bin/c.exe", "InternalName=Corvelle\n");
  kestrane::CYAApp app;
  app.ReadCommandLine({"osc.lib", "-rX"});
  app.FindHostProduct(Program("bin"));
  EXPECT_EQ(app.HostName(), "");
  EXPECT_EQ(app.LibraryFolder(), "");
  EXPECT_EQ(app.GetPath(11), "Ref/");
  EXPECT_EQ(app.RecentFileSection(), "  Recent File List");
}

TEST_F(HostTest, CommandLineModelIsHandedOutOnceAndModesKeepTheirOwnRecentFiles) {
  dirs_.Write("bin/p.version", "InternalName=Quorbin\nProductVersion=2.0\n");
  {
    kestrane::CYAApp vco;
    vco.ReadCommandLine({"vco.lib", "-mVCO1"});
    vco.FindHostProduct(Program("bin"));
    EXPECT_EQ(vco.ApplicationName(), "VCO Library Editor");
    char letter = 0;
    std::string name;
    EXPECT_EQ(vco.TakeCommandLineModel(letter, name), 1);
    EXPECT_EQ(letter, 'm');
    EXPECT_EQ(name, "VCO1");
    EXPECT_EQ(vco.TakeCommandLineModel(letter, name), 0);
    vco.AddToRecentFileList("/libs/VCO/vco.lib");
  }
  kestrane::CYAApp ref;
  ref.ReadCommandLine({"osc.lib", "-r"});
  ref.FindHostProduct(Program("bin"));
  EXPECT_EQ(ref.ApplicationName(), "Reference Library Editor");
  ref.LoadRecentFileList();
  EXPECT_TRUE(ref.RecentFiles().empty());
  kestrane::CYAApp again;
  again.ReadCommandLine({"vco.lib"});
  again.FindHostProduct(Program("bin"));
  again.LoadRecentFileList();
  EXPECT_EQ(again.RecentFiles(), std::vector<std::string>{"/libs/VCO/vco.lib"});
  platform::Profile own("Brenhold", "VCO Library Editor");
  EXPECT_EQ(own.GetString("Quorbin 2.0 Recent File List", "File1"), "/libs/VCO/vco.lib");
}

TEST(RecentMenuText, LongPathsAreShortenedToThirtyCharacters) {
  EXPECT_EQ(kestrane::CYAApp::RecentMenuText("/a/b.lib"), "/a/b.lib");
  const std::string text = kestrane::CYAApp::RecentMenuText("/home/someone/libraries/VCO/my-vcos.lib");
  EXPECT_EQ(text, "...e/libraries/VCO/my-vcos.lib");
  EXPECT_EQ(text.size(), 30u);
}

}  // namespace
