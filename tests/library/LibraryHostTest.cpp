// Tests of the default library host: message boxes, the error dialog and the text editor.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryHost.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Runs the host returned by GetLibraryHost, and later a recording subclass, against a throwaway
// install folder. The fixture builds that folder, points OSTREL_INSTALL_DIR at it and captures
// message boxes in a sink, so a test can check both what was started and what was shown. The
// editor tests put a script, or nothing, where the program is looked up; the library editor test
// replaces the program start itself and inspects the argument lists.
class DefaultLibraryHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() / ("ostrel-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "bin");
    setenv("OSTREL_INSTALL_DIR", (root_.string() + "/").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("OSTREL_INSTALL_DIR");
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path root_;
  platform::RecordingMessageSink sink_;
  // Declared after sink_, so it is destroyed first and the sink outlives its registration.
  platform::ScopedMessageSink scoped_{sink_};
};

TEST_F(DefaultLibraryHost, MessagesAndTheErrorDialogGoToTheMessageSink) {
  LibraryHost& host = GetLibraryHost();
  host.ShowMessage("text", "Caption");
  LibraryFileErrorDlg dialog;
  dialog.fileName = "/x/y.lib";
  dialog.errorText = "Line 3: .model expected";
  EXPECT_EQ(dialog.DoModal(), LibraryFileErrorDlg::kOk);  // never an editor unasked
  ASSERT_EQ(sink_.Shown().size(), 2u);
  EXPECT_EQ(sink_.Shown()[0].caption, "Caption");
  EXPECT_EQ(sink_.Shown()[1].caption, "Error in Library File");
  EXPECT_EQ(sink_.Shown()[1].text, "Syntax error in library file:\n/x/y.lib\nLine 3: .model expected");
}

TEST_F(DefaultLibraryHost, EditorGetsFileAndPositionAsSeparateArguments) {
  const std::string args = (root_ / "args.txt").string();
  const std::string editor = (root_ / "bin/multipad").string();
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before it is made executable and run. It writes each argument in brackets on its own line,
  // which makes argument boundaries visible.
  std::ofstream(editor) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << args
                        << "'\n";
  ::chmod(editor.c_str(), 0755);
  // A name that a shell would split and run.
  const std::string file = (root_ / "my lib; touch pwned.lib").string();
  // The line index is zero-based and the editor's is one-based: 41 arrives as 42. The output is
  // read right after this call, so the script must have finished when it returns.
  GetLibraryHost().OpenTextEditorAtLine(file, 41);
  std::ifstream in(args);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "[" + file + "]\n[42]\n");
  EXPECT_TRUE(sink_.Shown().empty());
}

TEST_F(DefaultLibraryHost, MissingEditorIsReported) {
  GetLibraryHost().OpenTextEditorAtLine("/x/y.lib", 0);
  EXPECT_EQ(sink_.Texts(), std::vector<std::string>{"CreateProcess failed."});
}

// Folders under the test's root and a program start that only records what it was given.
class RecordingHost : public LibraryHost {
 public:
  std::string GetAppPath(int kind) override {
    if (kind == kVCOLibraryFolder) return root + "/vco/";
    if (kind == kReferenceLibraryFolder) return root + "/ref/";
    return {};
  }
  // Records the arguments even when the start is set to fail.
  bool RunProgram(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return starts;
  }
  std::string root;
  bool starts = true;
  std::vector<std::vector<std::string>> runs;
};

TEST_F(DefaultLibraryHost, LibraryEditorOnlyForItsOwnFoldersWithModeAndModelAsOneArgument) {
  RecordingHost host;
  host.root = root_.string();
  const std::string vcoLib = root_.string() + "/vco/My VCOs.lib";
  const std::string refLib = root_.string() + "/ref/TCXO.lib";
  EXPECT_TRUE(host.RunLibraryEditor(vcoLib, "-m", "VX 100; rm"));
  EXPECT_TRUE(host.RunLibraryEditor(refLib, "-r", "T1"));
  ASSERT_EQ(host.runs.size(), 2u);
  const std::string editor = root_.string() + "/bin/kestrane";
  // Mode and model are joined into one argument, so the blank and semicolon in the name do not
  // split it.
  EXPECT_EQ(host.runs[0], std::vector<std::string>({editor, vcoLib, "-mVX 100; rm"}));
  EXPECT_EQ(host.runs[1], std::vector<std::string>({editor, refLib, "-rT1"}));
  // The other family's folder, a way out of the folder, and no folder at all start nothing.
  EXPECT_FALSE(host.RunLibraryEditor(refLib, "-m", "T1"));
  // This path begins with the VCO folder's text but leads out of it, so comparing prefixes alone
  // would accept it.
  EXPECT_FALSE(host.RunLibraryEditor(root_.string() + "/vco/../x.lib", "-m", "V"));
  EXPECT_FALSE(host.RunLibraryEditor("/elsewhere/x.lib", "-r", "V"));
  EXPECT_FALSE(host.RunLibraryEditor(vcoLib, "-x", "V"));
  // The count is still 2: refused calls return before RunProgram and show no message, unlike the
  // failed start below.
  EXPECT_EQ(host.runs.size(), 2u);
  EXPECT_TRUE(sink_.Shown().empty());
  host.starts = false;
  EXPECT_FALSE(host.RunLibraryEditor(vcoLib, "-m", "V"));
  EXPECT_EQ(sink_.Texts(), std::vector<std::string>{"CreateProcess failed."});
}

}  // namespace
