// Last-write times of files.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Seconds since 1970-01-01 UTC of the last write of the file (or folder); 0
// when there is nothing at `path`.
std::int64_t FileModificationTime(const std::string& path);

// True when both files exist and `path` was written after `other`, compared at
// the file system's own resolution: whole seconds would call a file saved in
// the same second as another no newer (a cache would miss its library's edit).
bool IsWrittenAfter(const std::string& path, const std::string& other);

}  // namespace platform
