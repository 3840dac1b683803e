// Last-write times through the toolkit's file information.
#include "platform/core/FileTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace platform {

std::int64_t FileModificationTime(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return 0;
  return info.lastModified().toSecsSinceEpoch();
}

std::int64_t FileWriteStamp(const std::string& path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return 0;
  const std::int64_t stamp =
      std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
  // A file written exactly at the clock's epoch still differs from a missing one.
  return stamp != 0 ? stamp : 1;
}

bool IsWrittenAfter(const std::string& path, const std::string& other) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  const auto otherWritten = std::filesystem::last_write_time(other, ec);
  return !ec && written > otherWritten;
}

}  // namespace platform
