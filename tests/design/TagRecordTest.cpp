// Tests of TagRecord: the 46-byte layout, payloads, name truncation and the name check.
#include <gtest/gtest.h>

#include <string>

#include "design/TagRecord.h"
#include "tests/design/TestBytes.h"

namespace {

// python3: struct.pack('<I32shhih', 0xA53B5A71, b'Header', 3, 1, 0, 0).hex()
const char kHeader[] =
    "715a3ba5486561646572000000000000000000000000000000000000000000000000000003000100000000000000";
// python3: struct.pack('<I32shhih', 0xA53B5A71, b'Footer', 7, -2, 0, 2).hex() + 'abcd'
const char kFooterWithPayload[] =
    "715a3ba5466f6f74657200000000000000000000000000000000000000000000000000000700feff000000000200abcd";

TEST(TagRecord, WritesFortySixBytesWithoutPayload) {
  TagRecord tag("Header", 3, 1, 0);
  std::vector<std::uint8_t> bytes = StoreBytes(tag);
  EXPECT_EQ(bytes.size(), 46u);
  EXPECT_EQ(bytes, FromHex(kHeader));
}

// The constructor's fourth argument sizes the payload and becomes the length field at bytes 44 and
// 45, here 02 00, with the two payload bytes right behind it.
TEST(TagRecord, PayloadFollowsTheLengthAndRoundTrips) {
  TagRecord tag("Footer", 7, -2, 2);
  ASSERT_EQ(tag.payload.size(), 2u);
  tag.payload[0] = 0xab;
  tag.payload[1] = 0xcd;
  std::vector<std::uint8_t> bytes = StoreBytes(tag);
  EXPECT_EQ(bytes, FromHex(kFooterWithPayload));

  // Starts with zero versions and no payload, so the values checked below can only have come from
  // the bytes.
  TagRecord back("Footer", 0, 0, 0);
  EXPECT_TRUE(LoadBytes(back, bytes));
  EXPECT_TRUE(back.CheckName("Footer"));
  EXPECT_EQ(back.version, 7);
  EXPECT_EQ(back.subVersion, -2);
  EXPECT_EQ(back.payload, tag.payload);
  EXPECT_EQ(StoreBytes(back), bytes);
}

// The name field has 32 bytes, so 31 characters and a terminator fit: this name is kept up to
// "Z01234". CheckName compares its argument uncut, so the full 40 characters fail, and valid
// follows the latest check, going from 0 to 1.
TEST(TagRecord, KeepsThirtyOneCharactersOfALongName) {
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";  // 40 characters
  TagRecord tag(longName.c_str(), 1, 0, 0);
  EXPECT_FALSE(tag.CheckName(longName.c_str()));
  EXPECT_EQ(tag.valid, 0);
  EXPECT_TRUE(tag.CheckName(longName.substr(0, 31).c_str()));
  EXPECT_EQ(tag.valid, 1);
  EXPECT_EQ(StoreBytes(tag).size(), 46u);
}

TEST(TagRecord, NameCheckIsCaseSensitiveAndNeedsTheMagic) {
  TagRecord tag("Header", 3, 1, 0);
  EXPECT_FALSE(tag.CheckName("header"));
  EXPECT_FALSE(tag.CheckName("Header "));
  EXPECT_TRUE(tag.CheckName("Header"));

  std::vector<std::uint8_t> bytes = FromHex(kHeader);
  bytes[0] = 0x70;  // another magic, same name
  TagRecord read("Header", 3, 1, 0);
  // A wrong magic does not make the load throw; it only shows when CheckName fails and leaves
  // valid at 0.
  LoadBytes(read, bytes);
  EXPECT_FALSE(read.CheckName("Header"));
  EXPECT_EQ(read.valid, 0);
}

TEST(TagRecord, NameFieldWithoutTerminatorMatchesNothing) {
  std::vector<std::uint8_t> bytes = FromHex(kHeader);
  // Bytes 4 to 35 are the whole name field, after the 4-byte magic, so no zero is left to end the
  // name.
  for (int i = 4; i < 36; ++i) bytes[i] = 'A';
  TagRecord read("x", 0, 0, 0);
  LoadBytes(read, bytes);
  EXPECT_FALSE(read.CheckName(std::string(32, 'A').c_str()));
  EXPECT_FALSE(read.CheckName(std::string(31, 'A').c_str()));
}

TEST(TagRecord, BytesAfterTheNameTerminatorAreWrittenAsZeros) {
  std::vector<std::uint8_t> bytes = FromHex(kHeader);
  // The name's terminator is at byte 10 (4 + 6), so byte 20 lies in the unused tail. The
  // comparison ignores it, and storing does not carry it over.
  bytes[20] = 'Z';  // junk after "Header\0"
  TagRecord read("x", 0, 0, 0);
  LoadBytes(read, bytes);
  EXPECT_TRUE(read.CheckName("Header"));
  EXPECT_EQ(StoreBytes(read), FromHex(kHeader));
}

TEST(TagRecord, RefusesDamagedData) {
  // A negative payload length is a damaged file, not an allocation.
  std::vector<std::uint8_t> negative = FromHex(kHeader);
  // The length is a signed 16-bit number, so ff ff reads as -1.
  negative[44] = 0xff;
  negative[45] = 0xff;
  TagRecord read("x", 0, 0, 0);
  EXPECT_THROW(LoadBytes(read, negative), platform::ArchiveError);

  // A payload longer than the data, and a name cut short.
  std::vector<std::uint8_t> longer = FromHex(kFooterWithPayload);
  // The length field still says 2, but one payload byte remains.
  longer.pop_back();
  EXPECT_THROW(LoadBytes(read, longer), platform::ArchiveError);
  std::vector<std::uint8_t> shortName = FromHex(kHeader);
  // Keeps the magic and 16 of the 32 name bytes, so the load fails inside the name.
  shortName.resize(20);
  TagRecord cut("x", 0, 0, 0);
  EXPECT_THROW(LoadBytes(cut, shortName), platform::ArchiveError);
  EXPECT_EQ(cut.valid, 0);
}

}  // namespace
