// Tests of child processes: arguments arrive untouched, exit codes, start failures, detached starts.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/core/Process.h"

using platform::ProcessResult;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a missing output shows up as a failed comparison.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class ProcessTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  QTemporaryDir dir_;
};

// Writes its first argument, byte for byte, to the file named by its second.
const char* const kEcho = "printf %s \"$1\" > \"$2\"";

}  // namespace

TEST_F(ProcessTest, ArgumentsArriveExactlyAsGiven) {
  // clang-format off
  const std::string args[] = {
      "C:\\Tarvis\\lib\\VCO lib.lib",
      "-m\"VCO 1\"",
      "it's \"quoted\" twice",
      "$HOME `id` $(id) ; | & > < * ?",
      "  leading and trailing blanks  ",
      "",
      "new\nline",
  };
  // clang-format on
  for (const std::string& arg : args) {
    const std::string out = Path("arg.txt");
    // After "-c" and the script, the shell takes "sh" as $0, which makes arg $1 and out $2. printf
    // %s adds no newline, so even the empty argument can be compared exactly.
    const ProcessResult r = platform::RunAndWait({"/bin/sh", "-c", kEcho, "sh", arg, out});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadAll(out), arg);
  }
}

TEST_F(ProcessTest, ReportsExitCodesAndTheWorkingFolder) {
  // The bare name "sh" has to be found through PATH, unlike the absolute path used above.
  const ProcessResult three = platform::RunAndWait({"sh", "-c", "exit 3"});
  EXPECT_TRUE(three.started);
  EXPECT_EQ(three.exitCode, 3);
  EXPECT_FALSE(three.crashed);

  // The script writes to a relative name, so where.txt lands in the temporary folder only if the
  // working folder was applied. pwd -P resolves symbolic links, hence the canonical path in the
  // comparison.
  const ProcessResult pwd =
      platform::RunAndWait({"sh", "-c", "pwd -P > where.txt"}, dir_.path().toStdString());
  ASSERT_EQ(pwd.exitCode, 0);
  EXPECT_EQ(ReadAll(Path("where.txt")),
            std::filesystem::canonical(dir_.path().toStdString()).string() + "\n");

  // $$ is the shell's own process id, so the child dies by a signal: it counts as started and
  // crashed, with an error text.
  const ProcessResult killed = platform::RunAndWait({"sh", "-c", "kill -9 $$"});
  EXPECT_TRUE(killed.started);
  EXPECT_TRUE(killed.crashed);
  EXPECT_FALSE(killed.error.empty());
}

TEST_F(ProcessTest, FailureToStartIsReported) {
  const std::string missing = Path("bin/kestrane");
  // Both functions have the same signature, so one loop holds them to the same failure rules.
  for (const auto& run : {platform::RunAndWait, platform::StartDetached}) {
    const ProcessResult r = run({missing, "library.lib"}, {});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.error.find(missing), std::string::npos) << r.error;
    // An empty argument list names no program and must be reported as not started.
    EXPECT_FALSE(run({}, {}).started);
  }
}

TEST_F(ProcessTest, DetachedStartReturnsAndTheProgramRuns) {
  const std::string out = Path("detached.txt");
  const std::string arg = "a \"detached\" argument";
  // The suffix makes the script write to "$2".part and then rename it. The final name therefore
  // appears only with complete content, and the poll below cannot catch a half-written file.
  const ProcessResult r = platform::StartDetached(
      {"/bin/sh", "-c", std::string(kEcho) + ".part && mv \"$2.part\" \"$2\"", "sh", arg, out});
  ASSERT_TRUE(r.started) << r.error;
  // Waits at most 500 times 10 ms, about 5 seconds. If the file never appears, the read gives an
  // empty string and the comparison fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadAll(out), arg);
}
