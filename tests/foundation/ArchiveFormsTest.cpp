// Tests of the archive forms of Vector<double> and CStringWithID: golden bytes, round trips, bad input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CStringWithID.h"
#include "foundation/Vector.h"
#include "platform/core/Archive.h"

namespace {

// Checks the stored byte layout of two foundation types, then loads the bytes back and feeds in
// damaged ones. The helper turns readable hex text into bytes, two digits at a time, dropping an
// odd last digit. Each round trip stores into one archive and opens a second on its bytes. Damaged
// input must throw ArchiveError and leave the target object as it was.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Golden bytes from python3: struct.pack('<idd', 2, 1.0, -2.5).hex()
const char kTwoDoubles[] = "02000000000000000000f03f00000000000004c0";

TEST(VectorArchive, StoresCountThenRawDoubles) {
  Vector<double> v(2);
  v[0] = 1.0;
  v[1] = -2.5;
  platform::Archive out = platform::Archive::ForStoring();
  v.Serialize(out);
  EXPECT_EQ(out.Bytes(), FromHex(kTwoDoubles));

  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  // Starts with a different size, so the load has to resize the vector to the stored count.
  Vector<double> back(7);
  back.Serialize(in);
  ASSERT_EQ(back.n, 2);
  EXPECT_EQ(back[0], 1.0);
  EXPECT_EQ(back[1], -2.5);
  EXPECT_TRUE(in.AtEnd());
}

TEST(VectorArchive, EmptyVectorIsCountAlone) {
  Vector<double> empty;
  platform::Archive out = platform::Archive::ForStoring();
  empty.Serialize(out);
  EXPECT_EQ(out.Bytes(), FromHex("00000000"));
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  // Loading a count of 0 must also release the three old elements, leaving a null data pointer.
  Vector<double> back(3);
  back.Serialize(in);
  EXPECT_EQ(back.n, 0);
  EXPECT_EQ(back.data, nullptr);
}

struct BadVectorCase {
  const char* name;
  const char* hex;
};

class VectorArchiveBadInput : public ::testing::TestWithParam<BadVectorCase> {};

// A negative count, or one the rest of the file cannot hold, is refused before anything is allocated.
TEST_P(VectorArchiveBadInput, RefusedWithVectorUnchanged) {
  platform::Archive in = platform::Archive::FromBytes(FromHex(GetParam().hex), "trace.pll");
  // The one known element reveals any resize or overwrite that happens before the count is
  // refused.
  Vector<double> v(1);
  v[0] = 4.0;
  try {
    v.Serialize(in);
    FAIL() << "no error";
  } catch (const platform::ArchiveError& e) {
    EXPECT_EQ(e.File(), "trace.pll");
  }
  ASSERT_EQ(v.n, 1);
  EXPECT_EQ(v[0], 4.0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, VectorArchiveBadInput, ::testing::Values(
    BadVectorCase{"one double short", "02000000000000000000f03f"},
    BadVectorCase{"huge count", "ffffff7f"},
    BadVectorCase{"truncated count", "0200"},
    BadVectorCase{"negative count", "fbffffff"},
    BadVectorCase{"count minus one", "ffffffff0000000000000000"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) if (c == ' ') c = '_';
      return name;
    });
// clang-format on

// Golden bytes from python3: struct.pack('<i', 7).hex() + '02' + b'Hz'.hex()
TEST(CStringWithIDArchive, StoresIdThenText) {
  CStringWithID pair(7, "Hz");
  platform::Archive out = platform::Archive::ForStoring();
  pair.Serialize(out);
  // The text is stored as one length byte and its characters, with no closing zero.
  EXPECT_EQ(out.Bytes(), FromHex("0700000002487a"));

  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  CStringWithID back;
  back.Serialize(in);
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.text, "Hz");
}

TEST(CStringWithIDArchive, TruncatedTextLeavesPairUnchanged) {
  // The id is complete, but the text promises five bytes and only two follow. The id must
  // therefore not be kept before the text has been read.
  platform::Archive in = platform::Archive::FromBytes(FromHex("0700000005487a"));
  CStringWithID pair;
  EXPECT_THROW(pair.Serialize(in), platform::ArchiveError);
  EXPECT_EQ(pair.id, -1);
  EXPECT_EQ(pair.text, "");
}

}  // namespace
