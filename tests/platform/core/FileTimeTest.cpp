// Tests of file modification times.
#include <gtest/gtest.h>
#include <utime.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "platform/core/FileTime.h"

TEST(FileTime, WholeSecondsOfTheLastWriteOrZero) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string lib = dir.filePath("VCO.lib").toStdString();
  std::ofstream(lib) << ".model VCO1\n.endmodel\n";
  // 2013-02-20 00:00:00 UTC (python3: datetime(2013, 2, 20, tzinfo=timezone.utc).timestamp()).
  const utimbuf when{1361318400, 1361318400};
  ASSERT_EQ(utime(lib.c_str(), &when), 0);
  EXPECT_EQ(platform::FileModificationTime(lib), 1361318400);
  EXPECT_EQ(platform::FileModificationTime(dir.filePath("missing.lib").toStdString()), 0);
}
