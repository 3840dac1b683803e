// Last-write times through the toolkit's file information.
#include "platform/core/FileTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

namespace platform {

std::int64_t FileModificationTime(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return 0;
  return info.lastModified().toSecsSinceEpoch();
}

}  // namespace platform
