// Tests of ChipLibraryIndex over folders of libraries the build enciphered under the test key set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/ChipLibraryIndex.h"
#include "tests/library/ChipLibraryTestSupport.h"

namespace {

using Names = std::vector<std::string>;

// Checks chip-library indexes built from folders under the test host: which files count, the order
// of the names, which library serves a repeated name and what is reported. A test places its
// files, builds an index, then queries it by chip name. The index holds the names, but ReadChip
// goes back to the library on disk, so a file removed after the build can no longer be read.
// Reports collect in host.messages, which most tests compare. The parameterised suite at the end
// checks file names alone and touches no folder.
class ChipLibraryIndexTest : public ChipLibraryTest {
 protected:
  // A restricted folder with two restricted libraries, an ordinary library, a
  // restricted library whose name lacks "NDA" and a sub-folder named like a library.
  void FillRestrictedFolder() {
    Place("Libs/ChipX/NDA_Second.lix", Built("NDA_Second.lix"));
    Place("Libs/ChipX/NDA_First.lix", Built("NDA_First.lix"));
    Place("Libs/ChipX/NDA_Ordinary.lib", Built("Ordinary.lib"));
    // The bytes are those of NDA_First.lix, so taking this file as well would add Delta and Shared
    // again and push the count past 4.
    Place("Libs/ChipX/Plain.lix", Built("NDA_First.lix"));
    std::filesystem::create_directories(host.Folder("Libs/ChipX") + "NDA_Folder.lix");
  }
};

TEST_F(ChipLibraryIndexTest, RestrictedIndexTakesOnlyRestrictedLibrariesWithNDA) {
  FillRestrictedFolder();
  ChipLibraryIndex index;
  // The count is of chips, not of files or distinct names: two from each NDA library, with Shared
  // counted twice.
  EXPECT_EQ(index.BuildNDAIndex(), 4);
  EXPECT_EQ(index.Kind(), ChipLibraryIndex::kRestrictedKind);
  // The old entry must be gone afterwards, so GetChipNames replaces the caller's list and does not
  // append to it.
  Names names{"left over"};
  index.GetChipNames(names);
  EXPECT_EQ(names, (Names{"Delta", "Shared", "Shared", "Epsilon"}));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(index.Contains("Epsilon"));
  EXPECT_FALSE(index.Contains("epsilon"));
  EXPECT_FALSE(index.Contains("Alpha"));
}

TEST_F(ChipLibraryIndexTest, LaterLibraryWinsASharedName) {
  FillRestrictedFolder();
  ChipLibraryIndex index;
  index.BuildNDAIndex();
  TestChipRecord shared, delta;
  EXPECT_EQ(index.ReadChip("Shared", shared.Reader()), 1);
  EXPECT_EQ(shared.value, 12u);  // NDA_Second.lix, after NDA_First.lix
  EXPECT_EQ(index.ReadChip("Delta", delta.Reader()), 1);
  EXPECT_EQ(delta.value, 10u);
  // A name that is not in the index gives 0 without a message, unlike a listed chip whose library
  // fails to open.
  EXPECT_EQ(index.ReadChip("Alpha", delta.Reader()), 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ChipLibraryIndexTest, ReadChipReopensTheLibraryEveryTime) {
  std::string path = Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  ChipLibraryIndex index;
  ASSERT_EQ(index.BuildStandardIndex(), 4);
  // The name stays in the index, so the read gets as far as opening the file, and that failure is
  // what gets reported.
  std::filesystem::remove(path);
  TestChipRecord record;
  EXPECT_EQ(index.ReadChip("Gamma", record.Reader()), 0);
  EXPECT_EQ(host.messages, (Names{EncChipLibManager::MessageText(1111, path)}));
}

TEST_F(ChipLibraryIndexTest, CorruptLibraryIsReportedAndTheBuildGoesOn) {
  std::string broken = Built("Ordinary.lib");
  // A record header takes 32 bytes and starts at offset 12 or later, so 20 bytes cannot hold even
  // one chip.
  broken.resize(20);
  std::string brokenPath = Place("Libs/Chip/Broken.lib", broken);
  Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  Place("Libs/Chip/NDA_First.lix", Built("NDA_First.lix"));
  ChipLibraryIndex index;
  EXPECT_EQ(index.BuildStandardIndex(), 4);
  EXPECT_EQ(host.messages, (Names{EncChipLibManager::MessageText(1110, brokenPath)}));
  TestChipRecord record;
  EXPECT_EQ(index.ReadChip("Beta", record.Reader()), 1);
  EXPECT_EQ(record.value, 4u);
}

TEST_F(ChipLibraryIndexTest, SecondBuildAddsToTheIndex) {
  FillRestrictedFolder();
  Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  ChipLibraryIndex index;
  ASSERT_EQ(index.BuildNDAIndex(), 4);
  // The return value is the size of the whole index, not what this build added: 4, then 8 for the
  // same folder again, then 12.
  EXPECT_EQ(index.BuildNDAIndex(), 8);
  EXPECT_EQ(index.BuildStandardIndex(), 12);
  EXPECT_EQ(index.Kind(), ChipLibraryIndex::kStandardKind);
  EXPECT_TRUE(index.Contains("Delta"));
  // Chips found earlier are looked for in the folder of the latest build.
  TestChipRecord record;
  EXPECT_EQ(index.ReadChip("Alpha", record.Reader()), 1);
}

TEST_F(ChipLibraryIndexTest, MissingFolderGivesAnEmptyIndexQuietly) {
  ChipLibraryIndex index;
  EXPECT_EQ(index.Build(host.Folder("Libs/None"), ChipLibraryIndex::kStandardKind), 0);
  EXPECT_EQ(index.Build("", ChipLibraryIndex::kRestrictedKind), 0);
  EXPECT_TRUE(host.messages.empty());
}

struct PatternCase {
  const char* name;
  int kind;
  bool matches;
};

class ChipLibraryPatternTest : public testing::TestWithParam<PatternCase> {};

// The extension must end the name, so "lixx" and ".lib.bak" fail, and a bare "lib" without the dot
// fails too. The .LIX row shows that letter case is ignored.
TEST_P(ChipLibraryPatternTest, MatchesTheExtensionOfTheKind) {
  EXPECT_EQ(ChipLibraryIndex::MatchesPattern(GetParam().name, GetParam().kind), GetParam().matches);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, ChipLibraryPatternTest, testing::Values(
    PatternCase{"NDA_A.lix", 2, true},
    PatternCase{"NDA_A.LIX", 2, true},
    PatternCase{"NDA_A.lib", 2, false},
    PatternCase{"NDA_A.lixx", 2, false},
    PatternCase{"Veltronic.lib", 1, true},
    PatternCase{"Veltronic.lix", 1, false},
    PatternCase{"Veltronic.lib.bak", 1, false},
    PatternCase{"lib", 1, false}));
// clang-format on

}  // namespace
