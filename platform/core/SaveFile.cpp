// Atomic whole-file saves through a temporary file beside the target.
#include "platform/core/SaveFile.h"

#include <QSaveFile>
#include <QString>

#include "platform/core/Archive.h"

namespace platform {

namespace {

SaveResult Failed(const std::string& path, const QString& reason) {
  return {false, "Could not save " + path + ": " + reason.toStdString()};
}

}  // namespace

SaveResult SaveFileAtomically(const std::string& path, const void* data, std::size_t size) {
  // No direct-write fallback: where no temporary file can be made beside the
  // target, the save fails rather than overwrite the old file in place.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return Failed(path, file.errorString());
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const qint64 n = file.write(p + done, static_cast<qint64>(size - done));
    if (n <= 0) {
      const QString reason = file.errorString();
      file.cancelWriting();
      return Failed(path, reason);
    }
    done += static_cast<std::size_t>(n);
  }
  if (!file.commit()) return Failed(path, file.errorString());
  return {true, {}};
}

SaveResult SaveFileAtomically(const std::string& path, std::string_view text) {
  return SaveFileAtomically(path, text.data(), text.size());
}

SaveResult SaveFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return SaveFileAtomically(path, bytes.data(), bytes.size());
}

SaveResult SaveArchive(const std::string& path, const Archive& archive) {
  return SaveFileAtomically(path, archive.Bytes());
}

}  // namespace platform
