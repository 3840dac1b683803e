// Last-write times of files.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Seconds since 1970-01-01 UTC of the last write of the file (or folder); 0
// when there is nothing at `path`.
std::int64_t FileModificationTime(const std::string& path);

// The last write of the file at the file system's finest resolution, as an opaque stamp for telling
// whether a file changed between two readings; 0 when there is nothing at `path`.
std::int64_t FileWriteStamp(const std::string& path);

// True when both files exist and `path` was written after `other`, compared at
// the file system's own resolution: whole seconds would call a file saved in
// the same second as another no newer (a cache would miss its library's edit).
bool IsWrittenAfter(const std::string& path, const std::string& other);

}  // namespace platform
