// Tests of the archive form of an Interval: bounds in stored order, unordered pairs kept as they are.
#include <gtest/gtest.h>

#include "design/IntervalArchive.h"
#include "tests/design/TestBytes.h"

namespace {

struct IntervalRecord {
  Interval range;
  void Serialize(platform::Archive& ar) { SerializeInterval(ar, range); }
};

// python3: struct.pack('<2d', 2e9, -1.5).hex()
const char kBounds[] = "0000000065cddd41000000000000f8bf";

TEST(IntervalArchive, LowThenHighAsStored) {
  IntervalRecord record{Interval(2e9, -1.5)};  // written as it stands, not reordered
  EXPECT_EQ(StoreBytes(record), FromHex(kBounds));
  IntervalRecord back;
  ASSERT_TRUE(LoadBytes(back, FromHex(kBounds)));
  EXPECT_EQ(back.range.low, 2e9);
  EXPECT_EQ(back.range.high, -1.5);
  EXPECT_EQ(StoreBytes(back), FromHex(kBounds));
  std::vector<std::uint8_t> cut = FromHex(kBounds);
  cut.pop_back();
  EXPECT_THROW(LoadBytes(back, cut), platform::ArchiveError);
}

}  // namespace
