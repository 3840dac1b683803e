// Tests of the library-folder access step on a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/FolderAccess.h"
#include "platform/core/RecordingSinks.h"

namespace fs = std::filesystem;

namespace {

// Runs GrantFolderAccess on a small real tree and compares the resulting permission bits exactly.
// SetUp builds two nested folders, two files and a link to a file outside the tree; tests narrow
// the modes, make the call and read them back. A recording message sink stands in for the user,
// which lets tests assert silence or queue answers to an error box.
constexpr auto kNoPerms = fs::perms::none;
using P = fs::perms;

class FolderAccess : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the folders of different tests apart, and remove_all
    // clears what an earlier run may have left.
    root_ = fs::temp_directory_path() /
            ("folder-access-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Vco" / "Deep");
    std::ofstream(root_ / "Vco" / "a.lib") << "x";
    std::ofstream(root_ / "Vco" / "Deep" / "b.lib") << "y";
    // The assignment sets outside_ and yields the path to open; the temporary stream closes at the
    // end of the statement.
    std::ofstream(outside_ = root_.string() + "-outside") << "z";
    fs::create_symlink(outside_, root_ / "Vco" / "link.lib");
  }
  // Folders are reopened from the top down, because a child cannot be reached until its parent is
  // searchable again.
  void TearDown() override {
    // Give everything back to the owner so that it can be removed.
    for (const fs::path& p : {root_, root_ / "Vco", root_ / "Vco" / "Deep"})
      fs::permissions(p, P::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
    fs::remove(outside_);
  }
  // symlink_status does not follow a link, and the mask drops bits that are not permissions.
  static P Mode(const fs::path& p) { return fs::symlink_status(p).permissions() & P::mask; }
  static void Set(const fs::path& p, P mode) { fs::permissions(p, mode, fs::perm_options::replace); }

  fs::path root_;
  fs::path outside_;
  platform::RecordingMessageSink sink_;
};

// The starting modes differ so that the exact comparisons show bits being added, not replaced:
// root_ begins with group read and search and still has them afterwards, while Vco gains no group
// or other bits.
TEST_F(FolderAccess, FullGivesTheOwnerReadAndWriteAndNothingToOthers) {
  Set(outside_, P::owner_read);
  Set(root_ / "Vco" / "Deep" / "b.lib", P::owner_read | P::group_read);
  Set(root_ / "Vco" / "a.lib", kNoPerms);
  Set(root_ / "Vco" / "Deep", P::owner_read | P::owner_exec | P::others_exec);
  Set(root_ / "Vco", P::owner_read | P::owner_exec);
  Set(root_, P::owner_exec | P::group_read | P::group_exec);
  platform::ScopedMessageSink scoped(sink_);

  ASSERT_TRUE(GrantFolderAccess(root_.c_str(), "Everyone", "FULL"));

  EXPECT_EQ(Mode(root_), P::owner_all | P::group_read | P::group_exec);
  EXPECT_EQ(Mode(root_ / "Vco"), P::owner_all);
  EXPECT_EQ(Mode(root_ / "Vco" / "Deep"), P::owner_all | P::others_exec);
  EXPECT_EQ(Mode(root_ / "Vco" / "a.lib"), P::owner_read | P::owner_write);  // files get no exec
  EXPECT_EQ(Mode(root_ / "Vco" / "Deep" / "b.lib"), P::owner_read | P::owner_write | P::group_read);
  // The link's target lies outside the folder and is left alone.
  EXPECT_EQ(Mode(outside_), P::owner_read);
  EXPECT_TRUE(sink_.Shown().empty());
}

// "fullest" shows that the level must match as a whole word. Write access already present
// survives: a.lib goes from write only to read and write.
TEST_F(FolderAccess, OtherLevelsGiveReadAndSearchOnly) {
  for (const char* level : {"read", "", "fullest"}) {
    Set(root_ / "Vco" / "a.lib", P::owner_write);
    Set(root_ / "Vco", P::owner_write | P::owner_exec);
    platform::ScopedMessageSink scoped(sink_);
    ASSERT_TRUE(GrantFolderAccess(root_.c_str(), "someone", level)) << level;
    EXPECT_EQ(Mode(root_ / "Vco"), P::owner_all) << level;
    EXPECT_EQ(Mode(root_ / "Vco" / "a.lib"), P::owner_read | P::owner_write) << level;
  }
  Set(root_ / "Vco" / "a.lib", kNoPerms);
  // A null trustee and level are accepted and act like a read level: a.lib goes from no access to
  // owner read only.
  ASSERT_TRUE(GrantFolderAccess(root_.c_str(), nullptr, nullptr));
  EXPECT_EQ(Mode(root_ / "Vco" / "a.lib"), P::owner_read);
}

TEST_F(FolderAccess, EveryoneInAnyCaseNeverOpensTheFolderToOthers) {
  // Exact equality matters here, as a single group or other bit gained for one of these spellings
  // would fail the test.
  for (const char* trustee : {"Everyone", "EVERYONE", "everyone", "eVeRyOnE"}) {
    Set(root_, P::owner_read);
    Set(root_ / "Vco" / "a.lib", P::owner_read);
    ASSERT_TRUE(GrantFolderAccess(root_.c_str(), trustee, "full"));
    EXPECT_EQ(Mode(root_), P::owner_all) << trustee;
    EXPECT_EQ(Mode(root_ / "Vco" / "a.lib"), P::owner_read | P::owner_write) << trustee;
  }
}

TEST_F(FolderAccess, MissingPathGivesFalseWithoutAMessage) {
  platform::ScopedMessageSink scoped(sink_);
  EXPECT_FALSE(GrantFolderAccess((root_ / "missing").c_str(), "Everyone", "full"));
  EXPECT_FALSE(GrantFolderAccess(nullptr, "Everyone", "full"));
  EXPECT_FALSE(GrantFolderAccess("", "Everyone", "full"));
  EXPECT_TRUE(sink_.Shown().empty());
}

TEST(FolderAccessFailure, RetryAsksAgainAndCancelGivesFalse) {
  // The process folders refuse any change of mode, also to the superuser.
  const fs::path fixed = "/proc/self/fdinfo";
  // A missing path is skipped as well, because its status reports perms::unknown, which has the
  // owner write bit set.
  if ((fs::status(fixed).permissions() & P::owner_write) != kNoPerms) GTEST_SKIP() << "no read-only folder";
  platform::RecordingMessageSink sink;
  // Retry causes a second attempt, which fails too, and Cancel then ends the call; hence exactly
  // two boxes are expected.
  sink.QueueAnswer(platform::MessageAnswer::Retry);
  sink.QueueAnswer(platform::MessageAnswer::Cancel);
  platform::ScopedMessageSink scoped(sink);

  EXPECT_FALSE(GrantFolderAccess(fixed.c_str(), "Everyone", "full"));
  ASSERT_EQ(sink.Shown().size(), 2u);
  const platform::MessageBox& box = sink.Shown()[0];
  EXPECT_EQ(box.buttons, platform::MessageButtons::RetryCancel);
  EXPECT_EQ(box.icon, platform::MessageIcon::Error);
  // rfind from position 0 works as a starts-with test, so whatever follows the path is not
  // compared.
  EXPECT_EQ(box.text.rfind("Could not set access rights on:\n/proc/self/fdinfo\n", 0), 0u) << box.text;
}

}  // namespace
