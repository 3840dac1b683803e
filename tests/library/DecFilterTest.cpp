// Tests of DecFilter with blocks enciphered independently by python3 under the test key set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/DecFilter.h"

namespace {

// The test key set of tests/data/library/chiplib-test.key.
constexpr std::uint32_t kModulus[4] = {0x503d6d4d, 0x3a17eb06, 0xf5855c03, 0xbac6e603};
constexpr int kExponent = 65537;
constexpr std::uint32_t kMixing = 0xd5cc3b7f;

// pow(x, d, n) with d from chiplib-test-private.key, for the x given per block.
// x = the words of "ChipLibTest!" XOR the mixing word
const std::vector<std::uint8_t> kBlockA = {0xd8, 0xd8, 0x85, 0x33, 0xe3, 0x1f, 0x9d, 0x5d,
                                           0x0b, 0x12, 0x85, 0x83, 0xd0, 0xec, 0x5e, 0x43};
// x = the words of "second block" XOR the mixing word
const std::vector<std::uint8_t> kBlockB = {0x2b, 0x78, 0x15, 0xc5, 0x6a, 0x44, 0xa6, 0x44,
                                           0x9e, 0x55, 0xf2, 0x61, 0xf9, 0x0b, 0xd3, 0x34};
// x = 5: one significant word, too short for a plain block
const std::vector<std::uint8_t> kShortBlock = {0xb9, 0x72, 0xcd, 0x30, 0xf5, 0xee, 0x66, 0xd7,
                                               0x31, 0x85, 0x79, 0xb1, 0xb8, 0xe1, 0xee, 0x06};
// x = 2^100 + 7: four significant words, too long for a plain block
const std::vector<std::uint8_t> kLongBlock = {0x15, 0x5e, 0x03, 0x47, 0x08, 0x2b, 0x25, 0xec,
                                              0xaf, 0x57, 0x45, 0x93, 0xd5, 0xf8, 0xb5, 0x2f};

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class DecFilterTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(filter.Init(kModulus, 4, kExponent, 3, kMixing)); }

  // Deciphers into a buffer pre-filled with '#' so that untouched bytes show.
  int Run(const std::vector<std::uint8_t>& input, int inputLength, int room) {
    out.assign(64, '#');
    return filter.Decipher(input.data(), inputLength, out.data(), room);
  }
  std::string Text(int n) const { return std::string(out.begin(), out.begin() + n); }

  DecFilter filter;
  std::vector<std::uint8_t> out;
};

TEST_F(DecFilterTest, DeciphersEverySixteenByteBlockIntoTwelvePlainBytes) {
  EXPECT_EQ(Run(Join({kBlockA, kBlockB}), 32, 24), 24);
  EXPECT_EQ(Text(25), "ChipLibTest!second block#");
}

TEST_F(DecFilterTest, NullInputGivesTheLengthOnly) {
  EXPECT_EQ(filter.Decipher(nullptr, 48, nullptr, 0), 36);
  EXPECT_EQ(filter.Decipher(nullptr, 0, nullptr, 0), 0);
}

TEST_F(DecFilterTest, RefusesPartialBlocksAndTooLittleRoomWithoutWriting) {
  std::vector<std::uint8_t> two = Join({kBlockA, kBlockB});
  EXPECT_EQ(Run(two, 31, 64), 0);
  EXPECT_EQ(Run(two, 17, 64), 0);
  EXPECT_EQ(Run(two, 32, 23), 0);
  EXPECT_EQ(Text(24), std::string(24, '#'));
}

TEST_F(DecFilterTest, BlockOfWrongLengthStopsAfterTheBlocksBefore) {
  EXPECT_EQ(Run(Join({kBlockA, kShortBlock, kBlockB}), 48, 64), 0);
  EXPECT_EQ(Text(13), "ChipLibTest!#");
  EXPECT_EQ(Run(Join({kBlockA, kLongBlock}), 32, 64), 0);
  EXPECT_EQ(Text(13), "ChipLibTest!#");
}

TEST(DecFilterInitTest, RefusesPlainBlocksAsLongAsTheModulus) {
  DecFilter filter;
  EXPECT_FALSE(filter.Init(kModulus, 4, kExponent, 4, kMixing));
  EXPECT_FALSE(filter.Init(kModulus, 4, kExponent, 0, kMixing));
  // Leading zero words do not count: this modulus has three words.
  const std::uint32_t padded[5] = {1, 2, 3, 0, 0};
  EXPECT_FALSE(filter.Init(padded, 5, kExponent, 3, kMixing));
  EXPECT_TRUE(filter.Init(padded, 5, kExponent, 2, kMixing));
  std::vector<std::uint32_t> tooMany(31, 1);
  EXPECT_FALSE(filter.Init(tooMany.data(), 31, kExponent, 3, kMixing));
}

}  // namespace
