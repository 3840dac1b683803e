// Tests of tools/ldrwriter: its output is what the scrambled-library reader reads back.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestLibraryHost.h"
#include "library/LibraryInputStream.h"
#include "library/YALibraryManager.h"
#include "platform/core/Process.h"

namespace {

// The tests start the built program as a separate process, so it must exist in the build tree
// before they run.
const std::string kTool = std::string(OSTREL_BINARY_DIR) + "/tools/ldrwriter/ldrwriter";

TEST(LdrWriterTool, WritesWhatTheReaderReads) {
  ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool << " is built with everything else";
  TestLibraryHost host;
  const std::string plain = host.Write("Elsewhere/Src.lib", ".model V1\r\nKv = 1M\r\n.endmodel\r\n");
  // The manager opens a library by name, not by path, so the output goes into a library folder
  // while the plain source stays outside it.
  const std::string out = host.Folder("Libs/VCO") + "Src.ldr";
  platform::ProcessResult r = platform::RunAndWait({kTool, plain, out});
  // A failed launch is reported apart from a bad exit code, which would mean nothing here.
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exitCode, 0);
  YALibraryManager m;
  ASSERT_EQ(m.Open("Src", 1, 1), 1);
  std::string text;
  ASSERT_TRUE(m.ReadModelText(0, text));
  EXPECT_EQ(text, ".model V1\r\nKv = 1M\r\n.endmodel\r\n");

  // Another keystream is another file.
  const std::string other = host.Folder("Elsewhere") + "Src2.ldr";
  r = platform::RunAndWait({kTool, "--scramble-kind", "2", plain, other});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(TestLibraryHost::Read(other), TestLibraryHost::Read(out));
}

TEST(LdrWriterTool, RefusesWhatTheReaderWouldRefuse) {
  ASSERT_TRUE(std::filesystem::exists(kTool));
  TestLibraryHost host;
  // One byte over the limit, the smallest size that must be refused.
  const std::string plain = host.Write("Elsewhere/Big.lib", std::string(kMaxScrambledLibrarySize + 1, 'x'));
  const std::string out = host.Folder("Elsewhere") + "Big.ldr";
  EXPECT_EQ(platform::RunAndWait({kTool, plain, out}).exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  // Leaving out the output path is a usage error with its own exit code, 2, apart from 1 for
  // refused content.
  EXPECT_EQ(platform::RunAndWait({kTool, plain}).exitCode, 2);
}

}  // namespace
