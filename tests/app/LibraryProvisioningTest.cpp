// The library stamp, the start-up decision, the copy with its backups, read-only marks and problem
// report, the retry, and single chip library files, on folders made for each test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "app/LibraryProvisioning.h"
#include "platform/core/Profile.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs LibraryProvisioning on a throwaway installation, user folder and profile, then checks the
// files left on disk. The fixture writes a few shipped libraries and points AppFolders at them; a
// test stamps a target folder, puts files or obstacles in it and gets a provisioner from Make. The
// stamp, compared with the program's 58001, decides whether the folder is left, adopted or
// refreshed. Questions for the user go to a callback that records them in a shared list and gives
// the answer. Stamps and obstacles must be in place before the provisioning call.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks at the owner's permission bit instead of trying to write, so the answer does not change
// when the tests run as a user who may write anywhere.
bool Writable(const fs::path& file) {
  return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// Uses the same two-line layout that WriteLibraryStamp is expected to produce; the version is
// taken from the first line.
void Stamp(const fs::path& folder, const std::string& firstLine) {
  Write(folder / "Version.txt", firstLine + "\nDo not modify or delete this file\n");
}

// Name of the backup sub-folder for the local date: year, month and day padded with zeros. That
// makes 17 characters, well within the buffer.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  localtime_r(&now, &day);
  char text[32];
  std::strftime(text, sizeof text, "backup_%Y_%m_%d", &day);
  return text;
}

// An installation with shipped libraries in two sub-folders, a per-user data folder and a profile.
class Provisioning : public ::testing::Test {
 protected:
  // Leaves the user's library folder unset, so a test that needs one must set it before calling
  // the provisioner.
  void SetUp() override {
    install = dirs.Root() / "install";
    shipped = install / "data" / "libraries";
    Write(shipped / "VCO" / "vcos.lib", "shipped vcos");
    Write(shipped / "VCO" / "user.lib", "shipped user");
    Write(shipped / "VCO" / "readme.txt", "notes");
    Write(shipped / "Chip5.80" / "chips.lib", "shipped chips");
    folders.SetInstallFolder(install.string());
    folders.SetUserDataFolder((dirs.Root() / "user").string());
    folders.SetLibraryFolder(nullptr);
    profile = std::make_unique<platform::Profile>(AppSettings::kProfileKey, AppSettings::kProfileName);
  }
  LibraryProvisioning Make(int highestSeen = AppSettings::kProgramVersion) {
    LibraryProvisioning p(folders, *profile, highestSeen);
    // The callback captures the fixture, which outlives the provisioner returned here. The count
    // is compared before it drops: with retry at 0 the first question is refused, with 1 the first
    // is accepted and the second refused.
    p.SetRetryAsker([this](const std::string& folder, const std::string& problems) {
      asked.push_back({folder, problems});
      return retry-- > 0;
    });
    return p;
  }
  fs::path Shared() const { return dirs.Root() / "user" / "lib"; }

  // First member, so the isolated folders exist before the objects that use them and are destroyed
  // after them.
  apptest::IsolatedFolders dirs;
  fs::path install, shipped;
  AppFolders folders;
  std::unique_ptr<platform::Profile> profile;
  std::vector<std::pair<std::string, std::string>> asked;
  int retry = 0;
};

struct StampCase {
  const char* firstLine;
  int version;
};

class StampReading : public Provisioning, public ::testing::WithParamInterface<StampCase> {};

// "5.8001" loses its dot and gives 58001; "12.3456" is cut to "12.345" first and gives 12345. A
// carriage return in seventh place is cut off the same way. A line shorter than six characters or
// a negative number gives 1, and text without digits gives 0.
TEST_P(StampReading, TheFirstSixCharactersWithoutDotsAreTheVersion) {
  Stamp(dirs.Root() / "lib", GetParam().firstLine);
  EXPECT_EQ(LibraryProvisioning::ReadLibraryVersion((dirs.Root() / "lib").string()), GetParam().version);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Stamps, StampReading, ::testing::Values(
    StampCase{"5.8001", 58001}, StampCase{"5.7001", 57001}, StampCase{"5.8", 1}, StampCase{"abcdef", 0},
    StampCase{"12.3456", 12345}, StampCase{"-5.000", 1}, StampCase{"9999999", 999999},
    StampCase{"5.8001\r", 58001}));
// clang-format on

TEST_F(Provisioning, TheProgramsOwnStampReadsAsItsVersionAndNoStampAsNothing) {
  // 0 means there is no stamp at all, while a stamp that is present but too short gives 1, so the
  // two can be told apart.
  EXPECT_EQ(LibraryProvisioning::ReadLibraryVersion((dirs.Root() / "none").string()), 0);
  Write(dirs.Root() / "empty" / "Version.txt", "");  // readable, with a first line shorter than six
  EXPECT_EQ(LibraryProvisioning::ReadLibraryVersion((dirs.Root() / "empty").string()), 1);
  ASSERT_TRUE(LibraryProvisioning::WriteLibraryStamp(dirs.Root().string()));
  EXPECT_EQ(Read(dirs.Root() / "Version.txt"), "5.8001\nDo not modify or delete this file\n");
  EXPECT_EQ(LibraryProvisioning::ReadLibraryVersion(dirs.Root().string()), AppSettings::kProgramVersion);
}

TEST_F(Provisioning, AUserFolderOfThisVersionIsLeftAlone) {
  const fs::path mine = dirs.Root() / "mine";
  Stamp(mine, "5.8001");
  const std::string path = mine.string();
  folders.SetLibraryFolder(&path);
  // The folder holds nothing but its stamp, so a missing vcos.lib afterwards proves that no copy
  // ran.
  Make().ProvisionLibraries();
  EXPECT_FALSE(fs::exists(mine / "VCO" / "vcos.lib"));
  EXPECT_EQ(folders.LibraryFolder(), path + "/");
}

TEST_F(Provisioning, AnOlderUserFolderIsRefreshedWithBackupsAndReadOnlyLibraries) {
  const fs::path mine = dirs.Root() / "mine";
  // 57001 is below 58001, which is what starts the refresh.
  Stamp(mine, "5.7001");
  Write(mine / "VCO" / "vcos.lib", "my own edits");  // written now, long after the cut-off
  Write(mine / "Chip5.80" / "chips.lib", "as shipped long ago");
  // 25 years back puts the file before the cut-off, whereas vcos.lib, written just now, falls
  // after it and has to be backed up.
  fs::last_write_time(mine / "Chip5.80" / "chips.lib",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 25));
  const std::string path = mine.string();
  folders.SetLibraryFolder(&path);
  Make().ProvisionLibraries();
  EXPECT_EQ(Read(mine / "VCO" / "vcos.lib"), "shipped vcos");
  EXPECT_EQ(Read(mine / "VCO" / Today() / "vcos.lib"), "my own edits");
  EXPECT_FALSE(fs::exists(mine / "Chip5.80" / Today()));  // older than the cut-off: taken as shipped
  EXPECT_FALSE(Writable(mine / "VCO" / "vcos.lib"));
  EXPECT_FALSE(Writable(mine / "Chip5.80" / "chips.lib"));
  EXPECT_TRUE(Writable(mine / "VCO" / "user.lib"));  // users keep their own models there
  EXPECT_TRUE(Writable(mine / "VCO" / "readme.txt"));
  EXPECT_EQ(LibraryProvisioning::ReadLibraryVersion(path), AppSettings::kProgramVersion);
  // A completed refresh also records the folder in the profile, with its closing slash.
  EXPECT_EQ(profile->GetString(AppSettings::Section("FileInfo"), "lib dir", ""), path + "/");
  EXPECT_TRUE(asked.empty());
  // A second refresh replaces read-only files as well, and keeps the day's backup of the user's edits.
  Stamp(mine, "5.7001");
  // The folder has to be stamped as old again first, since the pass before left it at 58001 and it
  // would be left alone.
  Make().ProvisionLibraries();
  EXPECT_EQ(Read(mine / "VCO" / "vcos.lib"), "shipped vcos");
  EXPECT_EQ(Read(mine / "VCO" / Today() / "vcos.lib"), "my own edits");
  EXPECT_TRUE(asked.empty());
}

TEST_F(Provisioning, ARetryAfterABlockingFileKeepsTheBackupOfTheUsersEdits) {
  const fs::path mine = dirs.Root() / "mine";
  Stamp(mine, "5.7001");
  Write(mine / "VCO" / "vcos.lib", "my own edits");
  // A folder bearing the file's name stops the copy whatever the user's rights, so the first pass
  // fails here but still replaces vcos.lib.
  fs::create_directories(mine / "Chip5.80" / "chips.lib");  // in the way of the first pass
  const std::string path = mine.string();
  folders.SetLibraryFolder(&path);
  LibraryProvisioning p = Make();
  // Takes the place of the callback from Make. It clears the obstacle before answering yes, so the
  // second pass can succeed and one question is enough.
  p.SetRetryAsker([&](const std::string& folder, const std::string& problems) {
    asked.push_back({folder, problems});
    fs::remove_all(mine / "Chip5.80" / "chips.lib");
    return true;
  });
  EXPECT_TRUE(p.CopyLibrariesWithRetry(path));
  ASSERT_EQ(asked.size(), 1u);
  // The second pass found the program's own copy of vcos.lib, newer than the cut-off: no backup of it.
  EXPECT_EQ(Read(mine / "VCO" / "vcos.lib"), "shipped vcos");
  EXPECT_EQ(Read(mine / "VCO" / Today() / "vcos.lib"), "my own edits");
  EXPECT_EQ(Read(mine / "Chip5.80" / "chips.lib"), "shipped chips");
}

TEST_F(Provisioning, WithoutAUserFolderTheSharedLocationIsAdoptedOrLeftByItsStamp) {
  // Three stamps are tried against 58001: an equal one is adopted without copying, 59001 is left
  // alone in favour of the shipped libraries, and 58000 is refreshed and then adopted.
  Stamp(Shared(), "5.8001");
  Make().ProvisionLibraries();
  EXPECT_EQ(folders.LibraryFolder(), Shared().string() + "/");
  EXPECT_FALSE(fs::exists(Shared() / "VCO"));  // adopted, not copied into

  // The first pass set the library folder to the shared one. Without this reset the next pass
  // would start with a folder already chosen.
  folders.SetLibraryFolder(nullptr);
  folders.SetLibraryFolderValid(false);
  Stamp(Shared(), "5.9001");  // a later version's folder
  Make().ProvisionLibraries();
  EXPECT_EQ(folders.LibraryFolder(), shipped.string() + "/");
  EXPECT_FALSE(fs::exists(Shared() / "VCO"));

  Stamp(Shared(), "5.8000");  // an earlier build of this version: refreshed and adopted
  Make().ProvisionLibraries();
  EXPECT_EQ(folders.LibraryFolder(), Shared().string() + "/");
  EXPECT_EQ(Read(Shared() / "VCO" / "vcos.lib"), "shipped vcos");
}

TEST_F(Provisioning, TheSharedLocationIsMadeOnlyWhenNoLaterVersionRanBefore) {
  // The highest version seen equals the program's own, so a missing shared folder is not made.
  // With 0 below, no version is on record and it is created and filled.
  Make(AppSettings::kProgramVersion).ProvisionLibraries();
  EXPECT_FALSE(fs::exists(Shared()));
  Make(0).ProvisionLibraries();
  EXPECT_EQ(Read(Shared() / "Chip5.80" / "chips.lib"), "shipped chips");
  EXPECT_EQ(folders.LibraryFolder(), Shared().string() + "/");
  // The new folder must not be writable by group or others.
  EXPECT_EQ(fs::status(Shared()).permissions() & (fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
}

TEST_F(Provisioning, AFileThatCannotBeReplacedIsListedUnderItsFolderAndOkCopiesAgain) {
  const fs::path mine = dirs.Root() / "mine";
  Stamp(mine, "5.7001");
  fs::create_directories(mine / "VCO" / "vcos.lib");  // in the way of the copy
  const std::string path = mine.string();
  folders.SetLibraryFolder(&path);
  retry = 1;
  LibraryProvisioning p = Make();
  p.SetRetryAsker([&](const std::string& folder, const std::string& problems) {
    asked.push_back({folder, problems});
    fs::remove_all(mine / "VCO" / "vcos.lib");  // the user deletes it, then presses OK
    return true;
  });
  EXPECT_TRUE(p.CopyLibrariesWithRetry(path));
  ASSERT_EQ(asked.size(), 1u);
  // The report names the sub-folder once and lists the file beneath it. Chip5.80 had no trouble,
  // so it does not appear.
  EXPECT_EQ(asked[0].second,
            "\r\nProcessing Directory \"VCO\"\r\n  file: \"vcos.lib\"  unable to be updated, please delete "
            "this file\r\n");
  EXPECT_EQ(Read(mine / "VCO" / "vcos.lib"), "shipped vcos");
  // The other files were copied, and nothing of the failed copy is left behind.
  EXPECT_FALSE(fs::exists(mine / "VCO" / "vcos.lib.part"));
}

TEST_F(Provisioning, CancelLeavesTheFolderUnstampedAndFallsBackToTheShippedLibraries) {
  const fs::path mine = dirs.Root() / "mine";
  Stamp(mine, "5.7001");
  fs::create_directories(mine / "VCO" / "vcos.lib");
  const std::string path = mine.string();
  folders.SetLibraryFolder(&path);
  // The callback from Make refuses at once, which stands for Cancel.
  retry = 0;
  Make().ProvisionLibraries();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(folders.LibraryFolder(), shipped.string() + "/");
  // The stamp stays at 57001, below the program's version, so the folder still counts as due for a
  // refresh.
  EXPECT_EQ(LibraryProvisioning::ReadLibraryVersion(path), 57001);  // not stamped as done
  // Getting the default back shows that the folder was not recorded in the profile.
  EXPECT_EQ(profile->GetString(AppSettings::Section("FileInfo"), "lib dir", "none"), "none");
}

TEST_F(Provisioning, AMissingInstallationOrAnUnwritableStampIsReportedNotSuccess) {
  // A folder named Version.txt cannot be opened as a file, so the copy fails at its stamp.
  fs::create_directories(Shared() / "Version.txt");  // a stamp that cannot be written
  std::string problems;
  EXPECT_FALSE(Make().CopyLibraries(Shared().string(), problems));
  EXPECT_NE(problems.find("Version.txt"), std::string::npos) << problems;
  fs::remove_all(shipped);
  // Emptied so that the next check cannot match text from the first failure.
  problems.clear();
  EXPECT_FALSE(Make().CopyLibraries((dirs.Root() / "other").string(), problems));
  EXPECT_NE(problems.find("missing"), std::string::npos) << problems;
  // A copy without a source must not leave a stamp, or the empty folder would pass for a current
  // one.
  EXPECT_FALSE(fs::exists(dirs.Root() / "other" / "Version.txt"));
}

TEST_F(Provisioning, AFileInTheWayOfAFolderFailsItsCreation) {
  Write(dirs.Root() / "plain", "x");
  // A plain file fails the call both as the last part of the path and as a parent. Several missing
  // levels, a closing slash and a folder that already exists are all accepted.
  EXPECT_FALSE(CreateFolderPath((dirs.Root() / "plain").string()));
  EXPECT_FALSE(CreateFolderPath((dirs.Root() / "plain" / "below").string()));
  EXPECT_TRUE(CreateFolderPath((dirs.Root() / "a" / "b" / "c/").string()));
  EXPECT_TRUE(fs::is_directory(dirs.Root() / "a" / "b" / "c"));
  EXPECT_TRUE(CreateFolderPath((dirs.Root() / "a").string()));  // already there
}

TEST_F(Provisioning, ChipLibraryFilesAreAddedWithTheirBackupAndWithoutTheirStaleCache) {
  const fs::path mine = dirs.Root() / "mine";
  const std::string path = mine.string();
  folders.SetLibraryFolder(&path);
  const fs::path chips = mine / "Chip5.80";
  Write(chips / "update.lib", "old");
  // Shares its base name with update.lib and describes the old contents, so it has to go when the
  // library is replaced.
  Write(chips / "update.sfm", "stale summary");
  Write(dirs.Root() / "download" / "update.lib", "new");
  LibraryProvisioning p = Make();
  EXPECT_TRUE(p.AddChipLibraryFile((dirs.Root() / "download" / "update.lib").string(), true));
  EXPECT_EQ(Read(chips / "update.lib"), "new");
  EXPECT_EQ(Read(chips / Today() / "update.lib"), "old");
  EXPECT_FALSE(fs::exists(chips / "update.sfm"));
  // Unlike the libraries copied by a refresh, a chip file added this way stays writable.
  EXPECT_TRUE(Writable(chips / "update.lib"));
  EXPECT_FALSE(p.AddChipLibraryFile((dirs.Root() / "download" / "none.lib").string(), true));

  Write(dirs.Root() / "download" / "secret.lix", "restricted");
  // ChipX does not exist yet, so the call has to create it, closed to writing by group and others.
  EXPECT_TRUE(p.AddRestrictedChipLibraryFile((dirs.Root() / "download" / "secret.lix").string()));
  EXPECT_EQ(Read(mine / "ChipX" / "secret.lix"), "restricted");
  EXPECT_EQ(fs::status(mine / "ChipX").permissions() & (fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
  EXPECT_FALSE(p.AddRestrictedChipLibraryFile((dirs.Root() / "download" / "none.lix").string()));
}

}  // namespace
