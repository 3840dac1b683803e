// Saving a whole file so that a failure never leaves it half-written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Archive;

// Outcome of a save; `message` names the file and the reason when it failed.
struct SaveResult {
  bool ok = false;
  std::string message;
  explicit operator bool() const { return ok; }
};

// Writes the bytes to a new file beside `path` and then puts it in place of
// `path` in one step. Until that step succeeds the old file, if there was one,
// is untouched; a failed save removes its temporary file.
[[nodiscard]] SaveResult SaveFileAtomically(const std::string& path, const void* data, std::size_t size);
[[nodiscard]] SaveResult SaveFileAtomically(const std::string& path, std::string_view text);
[[nodiscard]] SaveResult SaveFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Saves everything a storing archive holds.
[[nodiscard]] SaveResult SaveArchive(const std::string& path, const Archive& archive);

}  // namespace platform
