// Last-write times through the toolkit's file information.
#include "platform/core/FileTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <filesystem>
#include <system_error>

namespace platform {

std::int64_t FileModificationTime(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return 0;
  return info.lastModified().toSecsSinceEpoch();
}

bool IsWrittenAfter(const std::string& path, const std::string& other) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  const auto otherWritten = std::filesystem::last_write_time(other, ec);
  return !ec && written > otherWritten;
}

}  // namespace platform
