// TagRecord: a self-identifying block (magic, name, two numbers, payload) inside a binary archive.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Archive.h"

// The record knows nothing of its user: the user picks the name and the
// meaning of the two numbers, reads the record and then asks CheckName before
// trusting anything in it.
class TagRecord {
 public:
  static constexpr std::uint32_t kMagic = 0xA53B5A71u;
  static constexpr int kNameBytes = 32;
  // Bytes of the record without its payload.
  static constexpr int kFixedBytes = 46;

  // Keeps at most the first 31 characters of name; a positive length gives a
  // zeroed payload of that many bytes for the caller to fill.
  TagRecord(const char* name, short version, short subVersion, short length);

  // True, and valid again, when the magic is ours and the name equals expected
  // byte for byte; a name field without a terminator matches nothing.
  bool CheckName(const char* expected);

  void Serialize(platform::Archive& ar);

  std::uint32_t magic;
  char name[kNameBytes];
  std::int16_t version;
  std::int16_t subVersion;
  std::int32_t reserved;
  std::int16_t length;
  std::vector<std::uint8_t> payload;  // length bytes; empty when length is 0
  int valid;                          // in memory only
};
