// Helpers of the record tests: hex text to bytes, archives over them, and every shorter form of a record.
#pragma once

#include <gtest/gtest.h>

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

// Loads each shorter form of `record` (cut after 0, 1, ... bytes) through load(archive): every one must be
// refused with an ArchiveError and leave what store() gives as it was before the first.
template <class Store, class Load>
void ExpectEveryCutRefusedWithNothingChanged(const std::vector<std::uint8_t>& record, Store store,
                                             Load load) {
  const std::vector<std::uint8_t> before = store();
  ASSERT_NE(before, record) << "the record must differ from the part it is loaded into";
  for (std::size_t n = 0; n < record.size(); ++n) {
    platform::Archive in = platform::Archive::FromBytes(
        std::vector<std::uint8_t>(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n)),
        "test.pll");
    EXPECT_THROW(load(in), platform::ArchiveError)
        << "cut after " << n << " of " << record.size() << " bytes";
    ASSERT_EQ(before, store()) << "cut after " << n << " of " << record.size() << " bytes";
  }
}
