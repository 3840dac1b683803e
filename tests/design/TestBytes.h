// Helpers of the design tests: hex text to bytes, and archives over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Stores a record and returns the bytes.
template <class Record>
std::vector<std::uint8_t> StoreBytes(Record& record) {
  platform::Archive out = platform::Archive::ForStoring("test.pll");
  record.Serialize(out);
  return out.Bytes();
}

// Loads a record from bytes and checks that every byte was used.
template <class Record>
bool LoadBytes(Record& record, const std::vector<std::uint8_t>& bytes) {
  platform::Archive in = platform::Archive::FromBytes(bytes, "test.pll");
  record.Serialize(in);
  return in.AtEnd();
}
