// Tests of ParamValue: flag transitions of every setter, copies, queries and the archive form.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "design/ParamValue.h"
#include "foundation/SymbolParser.h"
#include "tests/design/TestBytes.h"

namespace {

// Fixes the contract of a design value that is a single number or a table, with a flag word
// telling which parts apply. Parameter tables drive the setters and the copy from a given flag
// word to an expected one, so a stray bit shows at once. The remaining tests query tables, scale
// them, and read values from a parsed library model. The archive tests compare against fixed bytes
// and then feed in old, newer and damaged records, where flags and table must still agree
// afterwards.
Vector<double> Numbers(std::initializer_list<double> values) {
  Vector<double> v(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v[i++] = x;
  return v;
}

// Holds the whole flag word before and after one call; std::function lets each row name a
// different setter and its arguments.
struct FlagCase {
  const char* name;
  std::uint32_t before;
  std::function<void(ParamValue&)> apply;
  std::uint32_t after;
};

class FlagTransition : public ::testing::TestWithParam<FlagCase> {};

// Each setter changes exactly the bits its description names.
TEST_P(FlagTransition, ChangesOnlyTheNamedBits) {
  ParamValue p;
  // The word is written directly, so combinations such as 0x3F can be tried without a matching
  // table.
  p.flags = GetParam().before;
  GetParam().apply(p);
  // Comparing the whole word also catches bits that should have stayed. SetValue turns 0x3F into
  // 0x24: it clears 0x01, 0x02, 0x08 and 0x10, sets 0x04 and leaves the selection bit 0x20.
  // UpdateValue gives 0x34, since it also keeps the table bit.
  EXPECT_EQ(p.flags, GetParam().after) << GetParam().name;
}

// Defined before kWithList, which stores its address.
const Vector<double> kList = Numbers({1, 2, 4});
// The members are the value, the not-used state and the optional list of choices.
const EditableValueState kWithList{2, false, &kList};
const EditableValueState kPlainNotUsed{3, true, nullptr};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Setters, FlagTransition, ::testing::Values(
    FlagCase{"SetValue", 0x3F, [](ParamValue& p) { p.SetValue(1); }, 0x24},
    FlagCase{"SetValue from none", 0x00, [](ParamValue& p) { p.SetValue(1); }, 0x04},
    FlagCase{"UpdateValue", 0x3F, [](ParamValue& p) { p.UpdateValue(1); }, 0x34},
    FlagCase{"UpdateValue keeps set clear", 0x0B, [](ParamValue& p) { p.UpdateValue(1); }, 0x00},
    FlagCase{"SetDefault used", 0x3F, [](ParamValue& p) { p.SetDefault(1, false); }, 0x36},
    FlagCase{"SetDefault not used", 0x00, [](ParamValue& p) { p.SetDefault(1, true); }, 0x03},
    FlagCase{"SetUnset true", 0x04, [](ParamValue& p) { p.SetUnset(true); }, 0x05},
    FlagCase{"SetUnset false", 0x3F, [](ParamValue& p) { p.SetUnset(false); }, 0x3E},
    FlagCase{"SetTable", 0x2B, [](ParamValue& p) { p.SetTable(kList); }, 0x34},
    FlagCase{"SetTable from none", 0x00, [](ParamValue& p) { p.SetTable(kList); }, 0x14},
    FlagCase{"SetSelected", 0x00, [](ParamValue& p) { p.SetSelected(2); }, 0x20},
    FlagCase{"SetSelectedValue", 0x0F, [](ParamValue& p) { p.SetSelectedValue(2); }, 0x35},
    FlagCase{"Scale", 0x3F, [](ParamValue& p) { p.Scale(2); }, 0x3F},
    FlagCase{"SetFromELDouble list", 0x0F, [](ParamValue& p) { p.SetFromELDouble(kWithList); }, 0x34},
    FlagCase{"SetFromELDouble plain", 0x3E, [](ParamValue& p) { p.SetFromELDouble(kPlainNotUsed); }, 0x05}));
// clang-format on

TEST(ParamValue, StartsEmpty) {
  ParamValue p;
  EXPECT_EQ(p.value, 0);
  EXPECT_EQ(p.flags, 0u);
  EXPECT_EQ(p.table.n, 0);
  EXPECT_EQ(p.selected, 0);
}

TEST(ParamValue, SetValueDropsTheTableButKeepsTheSelection) {
  ParamValue p;
  p.value = 7;
  p.SetTable(Numbers({1, 2, 3}));
  EXPECT_EQ(p.value, 7);  // the table setters leave the scalar alone
  p.SetSelected(2);
  p.SetValue(5);
  // SetValue empties the table along with its flag, while the selected entry and its flag stay.
  EXPECT_EQ(p.table.n, 0);
  EXPECT_EQ(p.flags, ParamValue::kSet | ParamValue::kSelected);
  EXPECT_EQ(p.selected, 2);
}

TEST(ParamValue, SetFromELDoubleTakesTheListAndSelection) {
  ParamValue p;
  p.SetFromELDouble(kWithList);
  EXPECT_EQ(p.value, 2);
  // With a list present, the value also becomes the selection.
  EXPECT_EQ(p.selected, 2);
  ASSERT_EQ(p.table.n, 3);
  EXPECT_EQ(p.table[2], 4);
  p.SetFromELDouble(kPlainNotUsed);
  EXPECT_EQ(p.value, 3);
  EXPECT_EQ(p.table.n, 3);  // no list: the bits go, the table itself stays
}

// The expected table size tells the outcomes apart: 0 means dropped, 2 copied from the source, 3
// left as it was in the target.
struct CopyCase {
  const char* name;
  std::uint32_t sourceFlags;
  std::uint32_t targetFlags;
  std::uint32_t expectedFlags;
  double expectedValue;
  int expectedTableSize;
};

class CopyBranch : public ::testing::TestWithParam<CopyCase> {};

// The source carries value 9 and a two-entry table; the target value 1 and a three-entry table.
TEST_P(CopyBranch, FollowsTheSourceBits) {
  const CopyCase& c = GetParam();
  ParamValue source;
  source.value = 9;
  source.table = Numbers({5, 6});
  source.flags = c.sourceFlags;
  ParamValue target;
  target.value = 1;
  target.table = Numbers({1, 2, 3});
  target.flags = c.targetFlags;
  // The source's flags choose the branch, and defaulted is tested ahead of table-valued. A source
  // of 0x16 therefore passes on its value 9 and not its table, giving 0x06. A source of 0x14 on a
  // target of 0x2B copies the table, leaves the value 1 and gives 0x34, as the target's selection
  // bit 0x20 survives.
  target.CopyFrom(source);
  EXPECT_EQ(target.flags, c.expectedFlags) << c.name;
  EXPECT_EQ(target.value, c.expectedValue) << c.name;
  EXPECT_EQ(target.table.n, c.expectedTableSize) << c.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Branches, CopyBranch, ::testing::Values(
    CopyCase{"defaulted and not used", 0x03, 0x14, 0x07, 9, 0},  // SetValue, then the source's 0x1 and 0x2
    CopyCase{"defaulted table", 0x16, 0x00, 0x06, 9, 3},         // defaulted wins over the table; no table to drop
    CopyCase{"not used", 0x05, 0x34, 0x05, 9, 3},                // whole word and value, table kept
    CopyCase{"table-valued", 0x14, 0x2B, 0x34, 1, 2},            // table copied, value kept
    CopyCase{"plain", 0x04, 0x14, 0x04, 9, 0}));
// clang-format on

TEST(ParamValue, TableQueries) {
  ParamValue p;
  // The scalar lies outside the table, so the checks show that limits and Contains look at the
  // entries and not at it.
  p.value = 100;
  p.SetTable(Numbers({3, 7, 1, 7}));
  EXPECT_TRUE(p.HasTable());
  EXPECT_EQ(p.GetMax(), 7);
  EXPECT_EQ(p.GetMin(), 1);
  double out = -1;
  EXPECT_TRUE(p.TryGetTableEntry(3, &out));
  EXPECT_EQ(out, 7);
  // Index 4 is one past the end. The Try form reports it with false, while GetTableEntry raises.
  EXPECT_FALSE(p.TryGetTableEntry(4, &out));
  EXPECT_FALSE(p.TryGetTableEntry(-1, &out));
  EXPECT_THROW(p.GetTableEntry(4), XError);
  EXPECT_TRUE(p.Contains(1));
  EXPECT_FALSE(p.Contains(100));
  Vector<int> ints;
  p.SetTable(Numbers({2.9, -2.9}));
  p.GetTableAsInts(ints);
  ASSERT_EQ(ints.n, 2);
  // Conversion cuts toward zero, so -2.9 becomes -2 and not -3.
  EXPECT_EQ(ints[0], 2);
  EXPECT_EQ(ints[1], -2);
}

// A table loaded from a damaged file: entries beyond the int range, and NaN,
// become the smallest int; the ones in range truncate toward zero.
TEST(ParamValue, TableAsIntsOfEntriesNoIntHolds) {
  ParamValue p;
  // C++ leaves the conversion of such doubles to int undefined, so a range check has to come
  // first. 2147483647.9 is still in range, because its fraction is cut off before the limit
  // applies.
  p.SetTable(Numbers({3e9, -1e300, std::numeric_limits<double>::quiet_NaN(), 2147483647.9, -2147483648.9}));
  Vector<int> ints;
  p.GetTableAsInts(ints);
  ASSERT_EQ(ints.n, 5);
  const int lowest = std::numeric_limits<int>::min();
  EXPECT_EQ(ints[0], lowest);
  EXPECT_EQ(ints[1], lowest);
  EXPECT_EQ(ints[2], lowest);
  EXPECT_EQ(ints[3], 2147483647);
  EXPECT_EQ(ints[4], lowest);  // -2147483648.9 truncates to -2147483648 itself
}

TEST(ParamValue, ATableOfOneEntryIsNoTable) {
  ParamValue p;
  p.value = 50;
  p.SetTable(Numbers({12}));
  EXPECT_FALSE(p.HasTable());
  // HasTable needs more than one entry, but the limits still come from the table: 12, not the
  // scalar 50.
  EXPECT_EQ(p.GetMax(), 12);
  EXPECT_EQ(p.GetMin(), 12);
}

TEST(ParamValue, EmptyTableValuedLimitsRaiseTheContainerError) {
  ParamValue p;
  // The flag is set by hand without a table. The limits do not fall back to the scalar then;
  // loading avoids this state by clearing the flag.
  p.flags = ParamValue::kTableValued;
  EXPECT_THROW(p.GetMax(), XError);
  EXPECT_THROW(p.GetTableMin(), XError);
}

TEST(ParamValue, ContainsComparesExactly) {
  ParamValue p;
  p.SetValue(0.3);
  // In binary, 0.1 + 0.2 is slightly more than 0.3, so it does not match without a tolerance.
  EXPECT_FALSE(p.Contains(0.1 + 0.2));
  EXPECT_TRUE(p.Contains(0.3));
  p.SetTable(Numbers({0.3, 0.5}));
  EXPECT_FALSE(p.Contains(0.1 + 0.2));
}

TEST(ParamValue, ScaleReachesValueSelectionAndTable) {
  ParamValue p;
  p.value = 2;
  p.SetSelected(3);
  p.Scale(10);
  EXPECT_EQ(p.value, 20);
  EXPECT_EQ(p.selected, 30);
  p.SetTable(Numbers({1, 2}));
  // Scaling applies to the scalar even while a table is in use: 2 became 20 above and becomes
  // 20000 here.
  p.Scale(1000);
  EXPECT_EQ(p.table[1], 2000);
  EXPECT_EQ(p.value, 20000);
}

// python3: struct.pack('<hdI', 2, 1.5, 0x04).hex()
const char kPlain[] = "0200000000000000f83f04000000";
// python3: struct.pack('<hdIi3d', 2, 1.5, 0x14, 3, 1, 2, 3).hex()
const char kWithTable[] =
    "0200000000000000f83f1400000003000000000000000000f03f00000000000000400000000000000840";

TEST(ParamValueArchive, GoldenBytesAndSizes) {
  ParamValue plain;
  plain.SetValue(1.5);
  plain.selected = 8;  // not archived
  EXPECT_EQ(StoreBytes(plain), FromHex(kPlain));
  // A 2-byte version, an 8-byte value and 4 bytes of flags make 14.
  EXPECT_EQ(StoreBytes(plain).size(), 14u);

  ParamValue table;
  table.value = 1.5;
  table.SetTable(Numbers({1, 2, 3}));
  EXPECT_EQ(StoreBytes(table), FromHex(kWithTable));
  // The table adds a 4-byte count and three doubles: 14 + 4 + 24 = 42.
  EXPECT_EQ(StoreBytes(table).size(), 42u);
}

TEST(ParamValueArchive, RoundTrips) {
  for (const char* hex : {kPlain, kWithTable}) {
    ParamValue back;
    ASSERT_TRUE(LoadBytes(back, FromHex(hex)));
    EXPECT_EQ(StoreBytes(back), FromHex(hex));
  }
}

TEST(ParamValueArchive, VersionOneHasNoTable) {
  // python3: struct.pack('<hdI', 1, 1.5, 0x14).hex()
  ParamValue p;
  // Entries from before the load give the table flag of the record something to refer to, so the
  // flag stays at 0x14.
  p.table = Numbers({9, 8});
  ASSERT_TRUE(LoadBytes(p, FromHex("0100000000000000f83f14000000")));
  EXPECT_EQ(p.flags, 0x14u);
  ASSERT_EQ(p.table.n, 2);  // the earlier contents stay
  EXPECT_EQ(p.table[0], 9);
}

TEST(ParamValueArchive, RefusesNewerVersionsAndDamage) {
  ParamValue p;
  std::vector<std::uint8_t> newer = FromHex(kPlain);
  // Byte 0 is the low byte of the version; 3 is one above the version 2 that is written.
  newer[0] = 3;
  try {
    LoadBytes(p, newer);
    FAIL() << "a newer version was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string(e.what()).find("written by a newer version"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("test.pll"), std::string::npos) << e.what();
  }
  std::vector<std::uint8_t> zero = FromHex(kPlain);
  // Version 0 is refused as well, so the lower end of the range is checked too.
  zero[0] = 0;
  EXPECT_THROW(LoadBytes(p, zero), platform::ArchiveError);
  std::vector<std::uint8_t> cut = FromHex(kWithTable);
  // One missing byte leaves the last table entry incomplete.
  cut.pop_back();
  EXPECT_THROW(LoadBytes(p, cut), platform::ArchiveError);
}

TEST(ParamValueArchive, NegativeTableCountIsACorruptFile) {
  // python3: struct.pack('<hdIi', 2, 1.5, 0x14, -5).hex()
  ParamValue p;
  try {
    // The last four bytes, fbffffff, are -5 with the low byte first.
    LoadBytes(p, FromHex("0200000000000000f83f14000000fbffffff"));
    FAIL() << "a table of -5 entries was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string(e.what()).find("negative count -5"), std::string::npos) << e.what();
  }
  // The refused count must not end up as the size of the table.
  EXPECT_GE(p.table.n, 0);
}

TEST(ParamValueArchive, TableValuedWithoutEntriesReadsAsTheSingleValue) {
  // python3: struct.pack('<hdIi', 2, 1.5, 0x34, 0).hex() (table-valued and selected, no entries)
  ParamValue p;
  ASSERT_TRUE(LoadBytes(p, FromHex("0200000000000000f83f3400000000000000")));
  EXPECT_FALSE(p.IsTableValued());
  EXPECT_EQ(p.GetMax(), 1.5);
  EXPECT_EQ(p.GetMin(), 1.5);
  // Loading 0x34 with no entries drops both the table flag and the selection flag, which leaves
  // 0x04.
  EXPECT_EQ(p.flags, 0x04u);
  // Version 1 stores no table; with no earlier entries the same holds.
  // python3: struct.pack('<hdI', 1, 2.5, 0x14).hex()
  ParamValue old;
  ASSERT_TRUE(LoadBytes(old, FromHex("0100000000000000044014000000")));
  EXPECT_EQ(old.GetMax(), 2.5);
  // Saved again, it is the plain form: python3: struct.pack('<hdI', 2, 1.5, 0x04).hex()
  EXPECT_EQ(StoreBytes(p), FromHex(kPlain));
}

// A library model's variables: a number, a vector and an absent name.
class FromLibrary : public ::testing::Test {
 protected:
  // The statements are parsed here, before a test body runs, so the variables can be looked up at
  // once.
  FromLibrary() : model("Fmax = 2.5\nDividers = {1, 2, 4}\n", true) { model.ParseStatements(); }
  SymbolParser model;
};

TEST_F(FromLibrary, AbsentNameTakesTheDefaultUnscaled) {
  ParamValue p;
  // The earlier table shows that taking the default also drops old entries.
  p.SetTable(Numbers({1, 2}));
  p.ReadFromLibrary(model, "Fmin", 7, 1000);
  EXPECT_EQ(p.value, 7);
  EXPECT_EQ(p.flags, ParamValue::kSet | ParamValue::kDefaulted);
  EXPECT_EQ(p.table.n, 0);

  ParamValue q;
  // The optional form differs by one flag: an absent name is also marked not used.
  q.ReadOptionalFromLibrary(model, "Fmin", 7, 1000);
  EXPECT_EQ(q.value, 7);
  EXPECT_EQ(q.flags, ParamValue::kSet | ParamValue::kDefaulted | ParamValue::kNotUsed);
}

TEST_F(FromLibrary, NumberIsScaled) {
  ParamValue p;
  // Both flags are set beforehand to show that a number found in the model clears them.
  p.flags = ParamValue::kNotUsed | ParamValue::kDefaulted;
  p.ReadOptionalFromLibrary(model, "Fmax", 7, 1e9);
  EXPECT_EQ(p.value, 2.5e9);
  EXPECT_EQ(p.flags, ParamValue::kSet);
}

TEST_F(FromLibrary, VectorBecomesTheScaledTableAndKeepsTheValue) {
  ParamValue p;
  p.value = 99;
  p.flags = ParamValue::kNotUsed | ParamValue::kDefaulted | ParamValue::kReserved | ParamValue::kSelected;
  // The factor applies to each entry, so {1, 2, 4} becomes {10, 20, 40}. The scalar stays at 99,
  // the flags for not used, defaulted and reserved are cleared, and the selection flag is kept.
  p.ReadFromLibrary(model, "Dividers", 7, 10);
  EXPECT_EQ(p.value, 99);
  EXPECT_EQ(p.flags, ParamValue::kSet | ParamValue::kTableValued | ParamValue::kSelected);
  ASSERT_EQ(p.table.n, 3);
  EXPECT_EQ(p.table[2], 40);
  p.SetValue(3);  // drops the table and 0x10, keeps 0x20
  EXPECT_EQ(p.table.n, 0);
  EXPECT_EQ(p.flags, ParamValue::kSet | ParamValue::kSelected);
}

}  // namespace
