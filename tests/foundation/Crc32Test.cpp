// Tests of CRC32 against independently computed check values.
#include <gtest/gtest.h>

#include <string>

#include "foundation/Crc32.h"

namespace {

struct CrcCase {
  std::string bytes;
  unsigned crc;
};

class Crc32 : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc32, MatchesReference) {
  const std::string& bytes = GetParam().bytes;
  EXPECT_EQ(CRC32(bytes.data(), static_cast<int>(bytes.size())), GetParam().crc);
}

std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s;
}

// Expected values from python3 zlib.crc32; 0xCBF43926 is the published check value.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, Crc32, ::testing::Values(
    CrcCase{"", 0x0u},
    CrcCase{"123456789", 0xCBF43926u},
    CrcCase{"a", 0xE8B7BE43u},
    CrcCase{std::string(1, '\0'), 0xD202EF8Du},
    CrcCase{"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    CrcCase{AllBytes(), 0x29058C73u}));
// clang-format on

TEST(Crc32, CountsOnlyTheGivenLength) {
  EXPECT_EQ(CRC32("123456789 and more", 9), 0xCBF43926u);
  EXPECT_EQ(CRC32(nullptr, 0), 0u);
}

}  // namespace
