// Folder kinds: each kind's folder, the one trailing '/', the per-user logs, the shipped copy.
#include <gtest/gtest.h>

#include "app/AppFolders.h"

namespace {

struct KindRow {
  int kind;
  const char* folder;
};

class FolderKinds : public ::testing::TestWithParam<KindRow> {};

// The library folder given without its trailing separator, as a user types it.
TEST_P(FolderKinds, GivesTheFolderOfItsKind) {
  AppFolders folders;
  folders.SetInstallFolder("/opt/ostrel");
  folders.SetUserDataFolder("/home/u/.local/share/Brenhold/Corvelle//");
  const std::string library = "/home/u/Libraries";
  folders.SetLibraryFolder(&library);
  EXPECT_EQ(folders.GetPath(GetParam().kind), GetParam().folder);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(AllKinds, FolderKinds, ::testing::Values(
    KindRow{1,   "/opt/ostrel/"},
    KindRow{2,   "/home/u/Libraries/Chip5.80/"},
    KindRow{3,   "/home/u/Libraries/VCO/"},
    KindRow{4,   "/home/u/Libraries/Ref/"},
    KindRow{5,   "/home/u/Libraries/Prescaler/"},
    KindRow{6,   "/home/u/Libraries/OpAmp/"},
    KindRow{7,   "/home/u/Libraries/VCOTxt/"},
    KindRow{8,   "/home/u/Libraries/Mask/"},
    KindRow{9,   "/home/u/Libraries/ChipX/"},
    KindRow{10,  "/opt/ostrel/data/"},
    KindRow{11,  ""},
    KindRow{20,  "/opt/ostrel/data/libraries/"},
    KindRow{100, "/home/u/.local/share/Brenhold/Corvelle/logs/"},
    KindRow{0,   ""},
    KindRow{12,  ""},
    KindRow{99,  ""}));
// clang-format on

TEST(AppFolders, TheShippedCopyIsTheFallbackAndNeverValid) {
  AppFolders folders;
  folders.SetInstallFolder("/opt/ostrel/");
  folders.SetLibraryFolder(nullptr);
  EXPECT_EQ(folders.LibraryFolder(), "/opt/ostrel/data/libraries/");
  EXPECT_EQ(folders.GetPath(2), "/opt/ostrel/data/libraries/Chip5.80/");
  EXPECT_FALSE(folders.LibraryFolderValid());

  const std::string old = "/mnt/old/libBackup";
  folders.SetLibraryFolder(&old);
  EXPECT_FALSE(folders.LibraryFolderValid());

  const std::string mine = "/home/u/lib///";
  folders.SetLibraryFolder(&mine);
  EXPECT_EQ(folders.LibraryFolder(), "/home/u/lib/");
  EXPECT_TRUE(folders.LibraryFolderValid());
  // Setting the fallback later does not take the validity back.
  folders.SetLibraryFolder(nullptr);
  EXPECT_TRUE(folders.LibraryFolderValid());
}

}  // namespace
