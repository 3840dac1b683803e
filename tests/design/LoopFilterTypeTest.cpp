// Tests of the loop-filter type record: its defaults, chip matching and archive form.
#include <gtest/gtest.h>

#include "design/LoopFilterType.h"
#include "tests/design/TestBytes.h"

namespace {

// Checks which loop-filter types count as entries, which chips they match, and which fields
// survive storing. Switched gives a type with a speedup mask of 19, used for the matching and
// round-trip tests. The archive tests preset fields in the target before loading, so that a field
// left alone can be told from one that was read or reset.
LoopFilterType Switched() {
  LoopFilterType t;
  t.name = "CPA_AmpSWR1";
  t.family = 3;
  t.speedupType = 1;
  t.speedupMask = 19;
  return t;
}

TEST(LoopFilterType, DefaultIsNoEntry) {
  LoopFilterType t;
  // Between the two IsValid checks only the family changes, so family 0 already makes an entry.
  EXPECT_EQ(t.IsValid(), 0);
  EXPECT_EQ(t.pdOutputType, -1);
  EXPECT_EQ(t.speedupType, -1);
  EXPECT_EQ(t.helpId, -1);
  t.family = 0;
  EXPECT_EQ(t.IsValid(), 1);
}

TEST(LoopFilterType, MatchesChip) {
  LoopFilterType plain;
  plain.speedupType = 0;
  LoopFilterType switched = Switched();
  // A second argument of 0 suits the type with speedupType 0 only; with 1, a switched type also
  // needs a bit shared with the first argument.
  EXPECT_EQ(plain.MatchesChip(0, 0), 1);
  EXPECT_EQ(switched.MatchesChip(0xff, 0), 0);
  EXPECT_EQ(switched.MatchesChip(2, 1), 1);  // 19 & 2
  EXPECT_EQ(switched.MatchesChip(8, 1), 0);  // 19 & 8 = 0
  EXPECT_EQ(plain.MatchesChip(2, 1), 0);
}

TEST(LoopFilterType, SetInvertingTouchesOnlyBitZero) {
  LoopFilterType t;
  t.flags = 0x6;
  t.SetInverting(1);
  EXPECT_EQ(t.flags, 0x7);
  t.SetInverting(0);
  EXPECT_EQ(t.flags, 0x6);
}

TEST(LoopFilterType, RoundTripKeepsTheUnstoredFields) {
  LoopFilterType t = Switched();
  t.flags = 5;
  t.pdOutputType = 0;
  t.active = 1;
  t.subtype = 16;
  t.poles = 3;
  t.helpId = 20223;
  t.description = "line 1\r\nline 2";
  std::vector<std::uint8_t> bytes = StoreBytes(t);
  EXPECT_EQ(bytes[0], 2);  // version 2 first

  LoopFilterType back;
  // Values that differ from both the source and the defaults show that loading leaves these two
  // fields untouched.
  back.speedupMask = 7;
  back.helpId = 99;
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_EQ(back.name, "CPA_AmpSWR1");
  EXPECT_EQ(back.description, "line 1\r\nline 2");
  EXPECT_EQ(back.flags, 5);
  EXPECT_EQ(back.family, 3);
  EXPECT_EQ(back.subtype, 16);
  EXPECT_EQ(back.poles, 3);
  EXPECT_EQ(back.speedupType, 1);
  EXPECT_EQ(back.active, 1);
  EXPECT_EQ(back.pdOutputType, 0);
  EXPECT_EQ(back.speedupMask, 7);  // not stored
  EXPECT_EQ(back.helpId, 99);      // not stored
  EXPECT_EQ(StoreBytes(back), bytes);
}

TEST(LoopFilterType, VersionOneHasNoFlags) {
  platform::Archive out = platform::Archive::ForStoring("old.pll");
  out.WriteInt16(1);
  for (int v : {0, 0, 1, 3, 3, 3}) out.WriteInt32(v);
  out.WriteString("CPA_PPFil");
  out.WriteString("");
  LoopFilterType t;
  // Must become 0, because version 1 data has no flags to replace it.
  t.flags = 9;
  ASSERT_TRUE(LoadBytes(t, out.Bytes()));
  EXPECT_EQ(t.flags, 0);
  EXPECT_EQ(t.name, "CPA_PPFil");
  EXPECT_EQ(t.family, 3);
}

TEST(LoopFilterType, NewerVersionIsRefused) {
  platform::Archive out = platform::Archive::ForStoring("new.pll");
  out.WriteInt16(3);
  LoopFilterType t;
  EXPECT_THROW(LoadBytes(t, out.Bytes()), platform::ArchiveError);
}

}  // namespace
