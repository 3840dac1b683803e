// Tests of the per-user profile: its place on disk, reloads, exact names and values, failures.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/InstallDir.h"
#include "platform/core/Profile.h"

using platform::Profile;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may not survive the
  // change that follows. A null value means the variable is to be unset.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // An optional tells a variable that was unset from one that was empty, so each comes back as it
  // was.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Just the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

class ProfileTest : public testing::Test {
 protected:
  // Members are built in declaration order, so the folder exists before its path goes into the
  // environment. On destruction the variable is restored first and the folder removed after it.
  ProfileTest() : xdg_("XDG_CONFIG_HOME", dir_.path().toLocal8Bit().constData()) {}
  std::string Config() const { return dir_.path().toStdString(); }

  // A copy of the file under another profile name: read from disk, not from any cache.
  std::unique_ptr<Profile> ReloadFromDisk(const Profile& p) {
    // The counter gives each reload a new profile name, so no two reloads in a test share a file.
    const std::string copy = Config() + "/Brenhold/Reloaded" + std::to_string(++reloads_) + ".ini";
    // copy_file throws when the source does not exist, so the profile must already have written
    // its file. Several tests call this while the profile is still alive, which means writes may
    // not wait for its destructor.
    std::filesystem::copy_file(p.FilePath(), copy);
    return std::make_unique<Profile>("Brenhold", "Reloaded" + std::to_string(reloads_));
  }

  QTemporaryDir dir_;
  ScopedEnv xdg_;
  int reloads_ = 0;
};

}  // namespace

TEST_F(ProfileTest, LivesUnderXdgConfigHomeAndSurvivesAReload) {
  // The zero bytes and the bytes above 0x7F would expose a value that is cut at the first zero or
  // treated as text.
  const std::vector<std::uint8_t> placement = {44, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0x7F, 0x80};
  {
    // The inner block destroys the writing profile before the file is looked for and reopened.
    Profile p("Brenhold", "Corvelle");
    EXPECT_EQ(p.FilePath(), Config() + "/Brenhold/Corvelle.ini");
    ASSERT_TRUE(p.WriteInt("5.80 Settings", "Use popup help", 0));
    ASSERT_TRUE(p.WriteInt("5.80 FileInfo", "nMaxVersion", 58001));
    ASSERT_TRUE(p.WriteString("5.80 FileInfo", "lib dir", "/home/user/Tarvis Libraries/"));
    ASSERT_TRUE(p.WriteBinary("5.80 Settings", "WP", placement));
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(Config() + "/Brenhold/Corvelle.ini"));

  Profile same("Brenhold", "Corvelle");
  auto reloaded = ReloadFromDisk(same);
  // The same checks run on a profile reopened under its own name and on the copy read from disk.
  for (const Profile* p : {&same, reloaded.get()}) {
    // The default of 1 differs from the stored 0, so a lost entry cannot pass for a stored one.
    EXPECT_EQ(p->GetInt("5.80 Settings", "Use popup help", 1), 0);
    EXPECT_EQ(p->GetInt("5.80 FileInfo", "nMaxVersion", 0), 58001);
    EXPECT_EQ(p->GetString("5.80 FileInfo", "lib dir"), "/home/user/Tarvis Libraries/");
    EXPECT_EQ(p->GetBinary("5.80 Settings", "WP"), placement);
  }
}

TEST_F(ProfileTest, AbsentOrMistypedValuesGiveTheDefault) {
  Profile p("Brenhold", "Corvelle");
  ASSERT_TRUE(p.WriteString("5.80 Settings", "Welcome", "yes"));
  // "yes" is no integer, so the caller's default comes back, just as for the absent entry in the
  // next line.
  EXPECT_EQ(p.GetInt("5.80 Settings", "Welcome", 1), 1);
  EXPECT_EQ(p.GetInt("5.80 Settings", "STQ", 7), 7);
  EXPECT_EQ(p.GetString("5.80 FileInfo", "LastFile", "none"), "none");
  // Binary reads take no default. They give nullopt both for an absent entry and for one stored as
  // plain text.
  EXPECT_EQ(p.GetBinary("5.80 Settings", "WP"), std::nullopt);
  EXPECT_EQ(p.GetBinary("5.80 Settings", "Welcome"), std::nullopt);
  // Reading an absent entry with a default must not create it.
  EXPECT_FALSE(p.Contains("5.80 Settings", "STQ"));
}

TEST_F(ProfileTest, NamesStayExactAndDistinct) {
  // Every row gets its own value; a name that collapsed into another would read the wrong one.
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> names = {
      {"5.80 Settings",  "lib dir"},
      {"5.80 Settings",  "LIB DIR"},
      {"5.80 Settings",  "lib  dir"},
      {"5.80 Settings ", "lib dir"},
      {"a/b",            "c"},
      {"a",              "b/c"},
      {"a\\b",           "c"},
      {"a%2Fb",          "c"},
      {"General",        "x"},
      {"[x]",            "=;# \"q\""},
      {" lead",          "trail "},
      {"Corvelle 5.80 Recent File List", "File1"},
      {"\xC3\xA4",       "\xC3\xB6"},
      {"\xE4",           "\xF6"},
  };
  // clang-format on
  Profile p("Brenhold", "Corvelle");
  // All rows are written before any is read. If case were folded, for example, row 1 ("LIB DIR")
  // would overwrite row 0 and the read of row 0 would give 101 instead of 100.
  for (std::size_t i = 0; i < names.size(); ++i)
    ASSERT_TRUE(p.WriteInt(names[i].first, names[i].second, static_cast<int>(100 + i)));
  auto reloaded = ReloadFromDisk(p);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(reloaded->GetInt(names[i].first, names[i].second, -1), static_cast<int>(100 + i))
        << "[" << names[i].first << "] " << names[i].second;
}

TEST_F(ProfileTest, StringValuesComeBackExactly) {
  // clang-format off
  const std::vector<std::string> values = {
      "",
      "  blanks around  ",
      "line\nbreak\ttab",
      "@Variant(int 3)",
      "C:\\Program Files\\lib\\",
      "a=b;c #d",
      "\xC3\xBCnicode \xE2\x82\xAC",
      "code page \xE9\xB5",
  };
  // clang-format on
  Profile p("Brenhold", "Corvelle");
  // Each value is stored under its index, so odd characters are tested in the value alone and not
  // in the name.
  for (std::size_t i = 0; i < values.size(); ++i)
    ASSERT_TRUE(p.WriteString("5.80 FileInfo", std::to_string(i), values[i]));
  auto reloaded = ReloadFromDisk(p);
  // The default "absent" tells a stored empty string from a missing entry.
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(reloaded->GetString("5.80 FileInfo", std::to_string(i), "absent"), values[i]);
}

TEST_F(ProfileTest, RemoveDeletesOneEntry) {
  Profile p("Brenhold", "Corvelle");
  ASSERT_TRUE(p.WriteInt("5.80 FileInfo", "libCopyFailed", 1));
  ASSERT_TRUE(p.WriteInt("5.80 FileInfo", "nMaxVersion", 58001));
  EXPECT_TRUE(p.Contains("5.80 FileInfo", "libCopyFailed"));
  ASSERT_TRUE(p.Remove("5.80 FileInfo", "libCopyFailed"));
  // Removing an entry that does not exist counts as success.
  EXPECT_TRUE(p.Remove("5.80 FileInfo", "never there"));
  auto reloaded = ReloadFromDisk(p);
  EXPECT_FALSE(reloaded->Contains("5.80 FileInfo", "libCopyFailed"));
  EXPECT_EQ(reloaded->GetInt("5.80 FileInfo", "nMaxVersion", 0), 58001);
}

TEST_F(ProfileTest, WriteReportsFailureWhenTheFolderCannotBeMade) {
  // A plain file stands where the configuration root should be, so no folder can be created below
  // it, not even by root.
  const std::string blocker = Config() + "/blocker";
  std::ofstream(blocker) << "a file where the folder should be";
  // This overrides the fixture's setting and is undone first, which brings the temporary folder
  // back as the configuration root.
  ScopedEnv xdg("XDG_CONFIG_HOME", blocker.c_str());
  Profile p("Brenhold", "Corvelle");
  EXPECT_FALSE(p.WriteInt("5.80 Settings", "wm", 1));
}

TEST_F(ProfileTest, RelativeOrMissingXdgConfigHomeFallsBackToHomeConfig) {
  // HOME points into the temporary folder, so the fallback path can be predicted and does not
  // depend on the real home.
  ScopedEnv home("HOME", Config().c_str());
  // The cast gives the null the same type as the literals, which the braced list needs. Null
  // unsets the variable; a relative or empty value must be treated as if it were unset.
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/config", ""}) {
    ScopedEnv env("XDG_CONFIG_HOME", xdg);
    EXPECT_EQ(platform::UserConfigFolder(), Config() + "/.config");
    // A new profile is built on each pass, after the variable was changed, and its path alone is
    // checked.
    EXPECT_EQ(Profile("Brenhold", "Corvelle").FilePath(), Config() + "/.config/Brenhold/Corvelle.ini");
  }
}

TEST_F(ProfileTest, UserDataFolderIsAnAbsoluteXdgDataHomeElseHomeLocalShare) {
  ScopedEnv home("HOME", Config().c_str());
  {
    ScopedEnv env("XDG_DATA_HOME", "/var/data/u");
    EXPECT_EQ(platform::UserDataFolder(), "/var/data/u");
  }
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/share", ""}) {
    ScopedEnv env("XDG_DATA_HOME", xdg);
    EXPECT_EQ(platform::UserDataFolder(), Config() + "/.local/share");
  }
}

TEST(InstallDir, IsTheFolderAboveTheExecutableUnlessOverridden) {
  {
    // Null removes an override that the surrounding environment may have set.
    ScopedEnv env("OSTREL_INSTALL_DIR", nullptr);
    // This test program is built in <binary dir>/tests/platform/core/.
    const auto expected = std::filesystem::canonical(OSTREL_BINARY_DIR "/tests/platform").string() + "/";
    EXPECT_EQ(platform::InstallDir(), expected);
  }
  {
    ScopedEnv env("OSTREL_INSTALL_DIR", "/opt/ostrel");
    EXPECT_EQ(platform::InstallDir(), "/opt/ostrel/");
  }
  {
    ScopedEnv env("OSTREL_INSTALL_DIR", "/opt/ostrel/");
    // The result ends in exactly one slash, whether or not the override already had one.
    EXPECT_EQ(platform::InstallDir(), "/opt/ostrel/");
  }
}
