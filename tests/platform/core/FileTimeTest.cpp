// Tests of file modification times.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "platform/core/FileTime.h"

// Checks file times on files in a temporary directory whose times are set by hand, so no result
// depends on the clock or on waiting. The files are written first and stamped afterwards, because
// a write would move the time again. Whole seconds are set with utime, and the finer comparisons
// use utimensat with nanoseconds. A missing file gives 0 or false instead of an error.
TEST(FileTime, WholeSecondsOfTheLastWriteOrZero) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string lib = dir.filePath("VCO.lib").toStdString();
  // The unnamed stream closes at the end of the statement, so no later flush can undo the time set
  // below.
  std::ofstream(lib) << ".model VCO1\n.endmodel\n";
  // 2013-02-20 00:00:00 UTC (python3: datetime(2013, 2, 20, tzinfo=timezone.utc).timestamp()).
  const utimbuf when{1361318400, 1361318400};
  ASSERT_EQ(utime(lib.c_str(), &when), 0);
  EXPECT_EQ(platform::FileModificationTime(lib), 1361318400);
  EXPECT_EQ(platform::FileModificationTime(dir.filePath("missing.lib").toStdString()), 0);
}

TEST(FileTime, WrittenAfterSeesLessThanASecond) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string cache = dir.filePath("VCO.sfm").toStdString();
  const std::string lib = dir.filePath("VCO.lib").toStdString();
  std::ofstream(cache) << "x";
  std::ofstream(lib) << "y";
  // Both in the same second, the library 0.4 s later.
  const timespec cacheTimes[2] = {{1361318400, 100000000}, {1361318400, 100000000}};
  // The first entry is the access time, the second the modification time, each in seconds and
  // nanoseconds.
  const timespec libTimes[2] = {{1361318400, 500000000}, {1361318400, 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, cache.c_str(), cacheTimes, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, lib.c_str(), libTimes, 0), 0);
  EXPECT_TRUE(platform::IsWrittenAfter(lib, cache));
  EXPECT_FALSE(platform::IsWrittenAfter(cache, lib));
  EXPECT_FALSE(platform::IsWrittenAfter(lib, lib));
  EXPECT_FALSE(platform::IsWrittenAfter(dir.filePath("missing.lib").toStdString(), cache));
  // A missing file is not simply taken as time 0, or the library would count as written after it.
  EXPECT_FALSE(platform::IsWrittenAfter(lib, dir.filePath("missing.sfm").toStdString()));
}

TEST(FileTime, WriteStampChangesWithinASecond) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string lib = dir.filePath("Ref.lib").toStdString();
  std::ofstream(lib) << "x";
  const timespec first[2] = {{1361318400, 100000000}, {1361318400, 100000000}};
  // One nanosecond after the first time, the smallest step a timespec can express, so a stamp
  // rounded any coarser could miss the change.
  const timespec later[2] = {{1361318400, 100000001}, {1361318400, 100000001}};
  ASSERT_EQ(utimensat(AT_FDCWD, lib.c_str(), first, 0), 0);
  const std::int64_t before = platform::FileWriteStamp(lib);
  EXPECT_NE(before, 0);
  EXPECT_EQ(platform::FileWriteStamp(lib), before);
  ASSERT_EQ(utimensat(AT_FDCWD, lib.c_str(), later, 0), 0);
  EXPECT_NE(platform::FileWriteStamp(lib), before);
  EXPECT_EQ(platform::FileWriteStamp(dir.filePath("missing.lib").toStdString()), 0);
}
