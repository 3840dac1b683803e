// Last-write times of files.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Seconds since 1970-01-01 UTC of the last write of the file (or folder); 0
// when there is nothing at `path`.
std::int64_t FileModificationTime(const std::string& path);

}  // namespace platform
