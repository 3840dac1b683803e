// The stored value of a numeric parameter inside a design's bytes, found by its name: read or overwritten
// by hand, as a damaged or extreme file would hold it.
#pragma once

#include <cstring>
#include <string>

namespace apptest {

// The value of the `occurrence`-th (from 0) numeric parameter named `name`: its record is a 16-bit
// version, the name as a length byte and its characters, a 32-bit format word and then the value as a
// little-endian double. npos when there is no such record.
inline std::size_t ValueOffset(const std::string& file, const std::string& name, int occurrence) {
  const std::string key = std::string(1, static_cast<char>(name.size())) + name;
  std::size_t at = file.find(key);
  for (int i = 0; i < occurrence && at != std::string::npos; ++i) at = file.find(key, at + 1);
  return at == std::string::npos ? at : at + key.size() + 4;
}

// The file with that value overwritten; empty when the record is not there.
inline std::string WithValue(std::string file, const std::string& name, int occurrence, double value) {
  const std::size_t at = ValueOffset(file, name, occurrence);
  if (at == std::string::npos || at + 8 > file.size()) return {};
  unsigned char bytes[8];
  std::memcpy(bytes, &value, 8);
  for (int i = 0; i < 8; ++i) file[at + i] = static_cast<char>(bytes[i]);  // little-endian host
  return file;
}

// The stored value; 0 when the record is not there.
inline double ValueIn(const std::string& file, const std::string& name, int occurrence) {
  double v = 0;
  const std::size_t at = ValueOffset(file, name, occurrence);
  if (at != std::string::npos && at + 8 <= file.size()) std::memcpy(&v, file.data() + at, 8);
  return v;
}

}  // namespace apptest
