// Reading a whole file without letting a folder, a device or a read error escape as an exception.
#pragma once

#include <string>

namespace platform {

// Outcome of a read; `message` names the file and the reason when it failed.
struct ReadResult {
  bool ok = false;
  std::string message;
  explicit operator bool() const { return ok; }
};

// The bytes of a regular, readable file, as they are (no line-end translation). A folder or any other
// kind of file is refused: on this platform a folder opens like a file, and reading it throws.
[[nodiscard]] ReadResult ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace platform
