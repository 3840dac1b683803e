// Tests of library path resolution, plain opening and scrambled loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "TestLibraryHost.h"
#include "library/LibraryInputStream.h"
#include "library/YALibraryManager.h"

namespace {

std::string Scrambled(std::string plain, int scrambleKind) {
  ScrambleLibraryBytes(plain.data(), plain.size(), scrambleKind);
  return plain;
}

std::string Contents(LibraryInputStream& s) {
  return std::string(std::istreambuf_iterator<char>(*s.GetStream()), std::istreambuf_iterator<char>());
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(LibraryInputStream, KeystreamIsFixedPerScrambleKind) {
  // Golden bytes from python3: state = state * a % (2**31 - 1), starting at
  // 1190494759, a = 16807, 48271, 69621 for kinds 1-3 and 39373 otherwise;
  // each byte XOR (state & 0xff). Stored ".ldr" files depend on these.
  EXPECT_EQ(Hex(Scrambled(".model A\n", 1)), "f873112cccd7e9a8e5");
  EXPECT_EQ(Hex(Scrambled(".model A\n", 2)), "7ea6b1e76090aaa2bb");
  EXPECT_EQ(Hex(Scrambled(".model A\n", 3)), "3854478f1c362b4313");
  EXPECT_EQ(Hex(Scrambled(".model A\n", 0)), "509630ec2c89f615b2");
  EXPECT_EQ(Hex(Scrambled(".model A\n", 7)), "509630ec2c89f615b2");
  EXPECT_EQ(Scrambled(Scrambled("round trip", 2), 2), "round trip");
}

TEST(LibraryInputStream, FullPathOpensExactlyThatFile) {
  TestLibraryHost host;
  std::string path = host.Write("Elsewhere/my.lib", "abc");
  LibraryInputStream s(path, -1, 1);  // the format does not matter for a path
  ASSERT_TRUE(s.IsOpen());
  EXPECT_EQ(s.GetPath(), path);
  EXPECT_EQ(Contents(s), "abc");
  LibraryInputStream missing(host.Folder("Elsewhere") + "none.lib", -1, 0);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_TRUE(host.messages.empty());
}

struct ResolveRow {
  int kind;
  int format;
  const char* folder;
  const char* file;
};

class LibraryInputStreamResolve : public ::testing::TestWithParam<ResolveRow> {};

TEST_P(LibraryInputStreamResolve, FindsFolderAndExtension) {
  const ResolveRow& row = GetParam();
  TestLibraryHost host;
  std::string path = host.Folder(row.folder) + row.file;
  std::string expected = "CONTENT of " + std::string(row.file);
  bool scrambled = std::string(row.file).ends_with(".ldr");
  host.Write(std::string(row.folder) + "/" + row.file,
             scrambled ? Scrambled(expected, row.kind == 1 ? 1 : 0) : expected);
  LibraryInputStream s("Lib1", row.kind, row.format);
  EXPECT_EQ(s.GetPath(), path);
  ASSERT_TRUE(s.IsOpen());
  EXPECT_EQ(Contents(s), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, LibraryInputStreamResolve, ::testing::Values(
    ResolveRow{1, -1, "Libs/VCO",       "Lib1.lib"},   // VCO libraries default to plain text
    ResolveRow{1, 0,  "Libs/VCO",       "Lib1.lib"},
    ResolveRow{1, 1,  "Libs/VCO",       "Lib1.ldr"},   // scrambled with kind 1's keystream
    ResolveRow{1, 2,  "Program/VCOTxt", "Lib1.lib"},
    ResolveRow{0, -1, "Program/rsr",    "Lib1.lib"},
    ResolveRow{5, -1, "Program/rsr",    "Lib1.lib"},   // unknown kinds behave as kind 0
    ResolveRow{5, 1,  "Program/rsr",    "Lib1.ldr"}));
// clang-format on

TEST(LibraryInputStream, ScrambledStreamSeeksByStoredOffsets) {
  TestLibraryHost host;
  host.Write("Libs/VCO/S.ldr", Scrambled("0123456789", 1));
  LibraryInputStream s("S", 1, 1);
  ASSERT_TRUE(s.IsOpen());
  std::istream& in = *s.GetStream();
  in.seekg(4);
  EXPECT_EQ(in.tellg(), 4);
  char c[3] = {};
  in.read(c, 2);
  EXPECT_EQ(std::string(c), "45");
}

TEST(LibraryInputStream, EmptyScrambledFileIsAnOpenEmptyStream) {
  TestLibraryHost host;
  host.Write("Libs/VCO/E.ldr", "");
  LibraryInputStream s("E", 1, 1);
  ASSERT_TRUE(s.IsOpen());
  EXPECT_EQ(Contents(s), "");
}

TEST(LibraryInputStream, ScrambledFileAtTheLimitIsReadWholeAndOneByteMoreIsRefused) {
  TestLibraryHost host;
  std::string big(100000, 'x');
  host.Write("Libs/VCO/Big.ldr", Scrambled(big, 1));
  LibraryInputStream ok("Big", 1, 1);
  ASSERT_TRUE(ok.IsOpen());
  EXPECT_EQ(Contents(ok), big);

  host.Write("Libs/VCO/Big.ldr", Scrambled(big + "y", 1));
  LibraryInputStream tooLong("Big", 1, 1);
  EXPECT_FALSE(tooLong.IsOpen());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "The library file \"" + host.Folder("Libs/VCO") +
                                  "Big.ldr\" is longer than 100000 bytes and cannot be read.");
}

// A folder named like a library is as missing as no file at all: not open, and
// nothing shown (a plain stream over a folder would read as an empty library).
TEST(LibraryInputStream, AFolderNamedLikeALibraryIsNotOpened) {
  TestLibraryHost host;
  std::filesystem::create_directories(host.Folder("Libs/VCO") + "F.lib");
  std::filesystem::create_directories(host.Folder("Libs/VCO") + "F.ldr");
  LibraryInputStream plain(host.Folder("Libs/VCO") + "F.lib", -1, 0);
  EXPECT_FALSE(plain.IsOpen());
  LibraryInputStream scrambled("F", 1, 1);
  EXPECT_FALSE(scrambled.IsOpen());
  EXPECT_TRUE(host.messages.empty());

  YALibraryManager manager;
  EXPECT_EQ(manager.Open(host.Folder("Libs/VCO") + "F.lib", -1, 0), 0);
  EXPECT_EQ(manager.GetLibraryName(), "");
  EXPECT_TRUE(host.errorTexts.empty());
}

}  // namespace
