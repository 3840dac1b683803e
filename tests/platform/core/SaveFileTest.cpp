// Tests of atomic saves: the new content arrives whole, a failing save leaves the old file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"

using platform::SaveFileAtomically;

namespace {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class SaveFile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    target_ = Path("design.pll");
    // The temporary stream closes at the end of the statement, so the old content is in the file
    // before a test saves over it.
    std::ofstream(target_, std::ios::binary) << kOld;
  }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // Everything in the folder, so that a leftover temporary file shows.
  QStringList Entries() const {
    // Hidden entries are included because a temporary file may have a name that starts with a dot.
    // QDir sorts by name, which the comparisons of several entries rely on.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  static constexpr const char* kOld = "old content";
  QTemporaryDir dir_;
  std::string target_;
};

}  // namespace

TEST_F(SaveFile, ReplacesTheOldContentWhole) {
  const std::string content(100000, 'n');
  const platform::SaveResult r = SaveFileAtomically(target_, content);
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(ReadAll(target_), content);
  EXPECT_EQ(Entries(), QStringList{"design.pll"});
}

TEST_F(SaveFile, WriteErrorLeavesTheOldFileUnchanged) {
  // A file-size limit makes the write itself fail (EFBIG), as a full disk would.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. When it is ignored, the write returns an error that the
  // save can report.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Just the soft limit is lowered, so it can be raised again without privileges. At 4096 bytes,
  // the 100000 byte save cannot fit.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const platform::SaveResult r = SaveFileAtomically(target_, std::string(100000, 'n'));
  // The limit applies to the whole process, so it is lifted before the checks and before the
  // signal handler is put back.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);

  EXPECT_FALSE(r);
  // The message must name the file the caller asked for, not a temporary one.
  EXPECT_NE(r.message.find(target_), std::string::npos) << r.message;
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(Entries(), QStringList{"design.pll"});
}

TEST_F(SaveFile, UnwritableFolderLeavesTheOldFileUnchanged) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  // The folder loses write permission but the old file keeps its own. A save that fell back to
  // writing in place would succeed here and fail the test.
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const platform::SaveResult r = SaveFileAtomically(target_, std::string("new"));
  // Write permission comes back before the checks, as the temporary folder could not be emptied
  // without it.
  QFile::setPermissions(dir_.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(r);
  EXPECT_EQ(ReadAll(target_), kOld);
}

TEST_F(SaveFile, TargetsThatCannotBeWrittenFail) {
  std::ofstream(Path("plain"), std::ios::binary) << "x";
  QDir(dir_.path()).mkdir("folder");
  // The three targets are a file in a folder that does not exist, a file below a plain file, and
  // an existing folder.
  for (const std::string& path : {Path("missing/design.pll"), Path("plain/design.pll"), Path("folder")}) {
    const platform::SaveResult r = SaveFileAtomically(path, std::string("new"));
    EXPECT_FALSE(r) << path;
    EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
  }
  EXPECT_TRUE(QFileInfo(dir_.filePath("folder")).isDir());
  EXPECT_EQ(ReadAll(Path("plain")), "x");
  EXPECT_EQ(ReadAll(target_), kOld);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(Entries(), (QStringList{"design.pll", "folder", "plain"}));
}

TEST_F(SaveFile, SavesAnArchiveAndLoadsItBack) {
  platform::Archive out = platform::Archive::ForStoring();
  out.WriteInt16(7);
  out.WriteString("VCO1");
  const platform::SaveResult r = platform::SaveArchive(target_, out);
  ASSERT_TRUE(r) << r.message;
  // The integer is stored low byte first, then comes the length 4 and the four characters. The
  // explicit count of 7 is needed because the zero byte would otherwise end the expected string
  // early.
  EXPECT_EQ(ReadAll(target_), std::string("\x07\x00\x04VCO1", 7));
  platform::Archive in = platform::Archive::FromFile(target_);
  // The reads must follow the order of the writes.
  EXPECT_EQ(in.ReadInt16(), 7);
  EXPECT_EQ(in.ReadString(), "VCO1");
}
