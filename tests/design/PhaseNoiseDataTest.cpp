// Tests of PhaseNoiseData: level per kind, offset for a level, defaults, copies and the archive form.
#include <gtest/gtest.h>

#include "design/PLLDefaults.h"
#include "design/PhaseNoiseData.h"
#include "platform/core/Archive.h"
#include "tests/design/TestBytes.h"

namespace {

Vector<double> Numbers(std::initializer_list<double> values) {
  Vector<double> v(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v[i++] = x;
  return v;
}

PhaseNoiseData CornerFloor(double floor, double corner) {
  PhaseNoiseData pn;
  pn.kind = PhaseNoiseData::kCornerFloor;
  pn.floor.SetValue(floor);
  pn.corner.SetValue(corner);
  return pn;
}

struct LevelCase {
  const char* name;
  PhaseNoiseData data;
  double offset;
  double expected;
};

PhaseNoiseData Leeson() {
  PhaseNoiseData pn;
  pn.kind = PhaseNoiseData::kLeeson;
  pn.noiseFigure.SetValue(6);
  pn.resonatorPower.SetValue(0);
  pn.loadedQ.SetValue(50);
  pn.testFrequency.SetValue(100e6);
  return pn;
}

PhaseNoiseData PointFloor(double flicker, double correction) {
  PhaseNoiseData pn;
  pn.kind = PhaseNoiseData::kPointFloor;
  pn.floor.SetValue(-160);
  pn.pointLevel.SetValue(-100);
  pn.pointOffset.SetValue(1e4);
  pn.flickerCorner.SetValue(flicker);
  pn.divisionCorrection = correction;
  return pn;
}

PhaseNoiseData Table(std::initializer_list<double> table, std::initializer_list<double> carriers) {
  PhaseNoiseData pn;
  pn.kind = PhaseNoiseData::kTable;
  pn.pointTable = Numbers(table);
  pn.carrierFrequencies = Numbers(carriers);
  pn.divisionCorrection = 6;  // not applied to tables
  return pn;
}

PhaseNoiseData OfKind(int kind) {
  PhaseNoiseData pn = CornerFloor(-170, 1e3);
  pn.kind = kind;
  return pn;
}

class Level : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Level, AtOffset) {
  EXPECT_NEAR(GetParam().data.LevelAt(GetParam().offset), GetParam().expected, 1e-6) << GetParam().name;
}

// Expected levels by the closed forms in python3 (10*log10(1 + (F/f)**2) + L0 ...).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Level, ::testing::Values(
    LevelCase{"corner at corner", CornerFloor(-170, 1e3), 1e3, -166.98970004336},
    LevelCase{"corner below corner", CornerFloor(-170, 1e3), 100, -149.95678626217},
    LevelCase{"Leeson", Leeson(), 1e4, -130.99956572723},
    LevelCase{"point", PointFloor(0, 0), 1e4, -100},
    LevelCase{"point with flicker", PointFloor(1e3, 0), 1e4, -100},
    LevelCase{"point less correction", PointFloor(0, 6), 1e4, -106},
    LevelCase{"none", OfKind(0), 1e4, -300},
    LevelCase{"unknown kind", OfKind(5), 1e4, -300},
    LevelCase{"table, linear in f", Table({1e3, -100, 1e4, -120}, {}), 5.5e3, -110},
    LevelCase{"table outside", Table({1e3, -100, 1e4, -120}, {}), 2e4, -300},
    LevelCase{"two tables: the first", Table({1e3, -100, -90, 1e4, -120, -110}, {1e9, 2e9}), 5.5e3, -110},
    LevelCase{"three tables: the middle", Table({1e3, -80, -90, -99, 1e4, -100, -110, -119}, {1e9, 2e9, 3e9}), 5.5e3, -100},
    LevelCase{"multi-table outside", Table({1e3, -100, -90, 1e4, -120, -110}, {1e9, 2e9}), 2e4, -300},
    LevelCase{"multi-table too short", Table({1e3, -100, -90}, {1e9, 2e9}), 1e3, -300}));
// clang-format on

TEST(PhaseNoiseData, PointAtOrBelowTheFloorGivesTheFloor) {
  PhaseNoiseData pn = PointFloor(0, 0);
  pn.pointLevel.SetValue(-165);
  EXPECT_DOUBLE_EQ(pn.LevelAt(1e4), -160);
}

TEST(PhaseNoiseData, OffsetForALevelByTenthDecadeSteps) {
  PhaseNoiseData pn = CornerFloor(-170, 1e5);
  double offset = 0;
  // One step up from 10 kHz; python3 gives 10056.656071914 for the interpolated crossing.
  ASSERT_TRUE(pn.FindOffsetForLevel(1e9, -150, &offset));
  EXPECT_NEAR(offset, 10056.656071914, 1e-6);
  // Fifteen steps down to about 316 Hz (exact crossing 1e5/sqrt(1e5 - 1)); python3: 316.22954401921.
  ASSERT_TRUE(pn.FindOffsetForLevel(1e9, -120, &offset));
  EXPECT_NEAR(offset, 316.22954401921, 1e-6);
  // Below the floor: nothing found within three decades, offset untouched.
  offset = -1;
  EXPECT_FALSE(pn.FindOffsetForLevel(1e9, -171, &offset));
  EXPECT_EQ(offset, -1);
}

struct TableOffsetCase {
  double carrier;
  double level;
  double expected;
};

class TableOffset : public ::testing::TestWithParam<TableOffsetCase> {};

// Tables at 1 and 2 GHz; rows 1 kHz, 10 kHz, 100 kHz. Log-frequency interpolation by hand:
// 10^(4 + (level - La) / (Lb - La)).
TEST_P(TableOffset, InterpolatesBetweenCarriersAndRows) {
  PhaseNoiseData pn = Table({1e3, -80, -90, 1e4, -100, -110, 1e5, -120, -130}, {1e9, 2e9});
  double offset = 0;
  ASSERT_TRUE(pn.FindOffsetForLevel(GetParam().carrier, GetParam().level, &offset));
  EXPECT_NEAR(offset, GetParam().expected, GetParam().expected * 1e-12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Carriers, TableOffset, ::testing::Values(
    TableOffsetCase{3e9, -115, 17782.794100389},    // above the last carrier: the second table
    TableOffsetCase{0.5e9, -115, 56234.132519035},  // below the first: the first table
    TableOffsetCase{1.5e9, -115, 31622.776601684},  // halfway: rows -85, -105, -125
    TableOffsetCase{1e9, -70, 1e3},                 // the first row is already below
    TableOffsetCase{1e9, -200, 1e5}));              // no row below: the last frequency
// clang-format on

TEST(PhaseNoiseData, MultiTableFailures) {
  double offset = -1;
  PhaseNoiseData single = Table({1e3, -80, 1e4, -100}, {1e9});
  EXPECT_FALSE(single.FindOffsetForLevel(1e9, -90, &offset));  // one carrier brackets nothing
  // No row at all, or two numbers where a row of two tables takes three: no offset, and no error out of
  // the lookup (the wizard's low-jitter set asks with no catch).
  PhaseNoiseData empty = Table({}, {1e9, 2e9});
  EXPECT_FALSE(empty.FindOffsetForLevel(1e9, -90, &offset));
  PhaseNoiseData partRow = Table({1e3, -80}, {1e9, 2e9});
  EXPECT_FALSE(partRow.FindOffsetForLevel(1e9, -90, &offset));
  EXPECT_EQ(offset, -1);
}

// A stored record of several tables whose point table is shorter than one row is refused on reading.
TEST(PhaseNoiseDataArchive, SeveralTablesWithLessThanOneRowAreRefused) {
  for (PhaseNoiseData shortTable : {Table({}, {1e9, 2e9}), Table({1e3, -80}, {1e9, 2e9})}) {
    const int numbers = shortTable.pointTable.n;
    platform::Archive out = platform::Archive::ForStoring("pn");
    shortTable.Serialize(out);
    platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "pn");
    PhaseNoiseData back;
    try {
      back.Serialize(in);
      FAIL() << numbers << " numbers were read as a table";
    } catch (const platform::ArchiveError& e) {
      EXPECT_NE(e.Message().find("shorter than one row of 2 tables"), std::string::npos) << e.Message();
    }
  }
  // One row is enough.
  PhaseNoiseData oneRow = Table({1e3, -80, -90}, {1e9, 2e9});
  platform::Archive out = platform::Archive::ForStoring("pn");
  oneRow.Serialize(out);
  platform::Archive in = platform::Archive::FromBytes(out.Bytes(), "pn");
  PhaseNoiseData back;
  back.Serialize(in);
  EXPECT_EQ(back.pointTable.n, 3);
}

TEST(PhaseNoiseData, DefaultsAndPointFloor) {
  PLLDefaults defaults;
  defaults.dRef_PNFloor = -175;
  PhaseNoiseData pn;
  pn.kind = 3;
  pn.locked = 1;
  pn.pointTable = Numbers({1, 2});
  pn.ResetToReferenceDefaults(&defaults);
  EXPECT_EQ(pn.kind, 0);
  EXPECT_EQ(pn.locked, 0);
  EXPECT_EQ(pn.floor.value, -175);
  EXPECT_EQ(pn.floor.flags, ParamValue::kDefaulted);
  EXPECT_EQ(pn.loadedQ.value, 1000);
  EXPECT_EQ(pn.testFrequency.value, 1e7);
  EXPECT_EQ(pn.pointTable.n, 2);  // vectors untouched

  pn.ResetToVCODefaults(nullptr);  // the running application's: fallback values here
  EXPECT_EQ(pn.floor.value, -160);
  EXPECT_EQ(pn.corner.value, 1e5);
  EXPECT_EQ(pn.pointOffset.value, 1e4);
  EXPECT_EQ(pn.noiseFigure.value, 6);

  pn.SetPointFloor(-95, 0);
  EXPECT_EQ(pn.kind, PhaseNoiseData::kPointFloor);
  EXPECT_EQ(pn.floor.value, -160);
  EXPECT_EQ(pn.pointLevel.value, -95);
  EXPECT_EQ(pn.pointOffset.value, 1e4);
  EXPECT_EQ(pn.pointLevel.flags, 0u);  // defaulted mark cleared, set not added
}

TEST(PhaseNoiseData, CopiesDeeply) {
  PhaseNoiseData a = Table({1e3, -100, 1e4, -120}, {});
  a.floor.SetTable(Numbers({1, 2}));
  PhaseNoiseData b;
  b = a;
  b.pointTable[1] = 0;
  b.floor.table[0] = 7;
  EXPECT_EQ(a.pointTable[1], -100);
  EXPECT_EQ(a.floor.table[0], 1);
}

// Byte size of a record whose values hold no tables: 2 + 4 + 8 + 9 x 14 + 3 x 4.
TEST(PhaseNoiseDataArchive, SizeAndRoundTrip) {
  PhaseNoiseData pn;
  pn.ResetToVCODefaults(nullptr);
  EXPECT_EQ(StoreBytes(pn).size(), 152u);

  PhaseNoiseData full = Table({1e3, -100, -90, 1e4, -120, -110}, {1e9, 2e9});
  full.tableFloors = Numbers({-150, -155});
  full.corner.SetTable(Numbers({1, 2, 3}));
  full.locked = 1;
  std::vector<std::uint8_t> bytes = StoreBytes(full);
  EXPECT_EQ(bytes.size(), 152u + 28 + 6 * 8 + 2 * 8 + 2 * 8);
  PhaseNoiseData back;
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_EQ(back.locked, 0);  // not archived
  EXPECT_EQ(back.divisionCorrection, 6);
  EXPECT_EQ(StoreBytes(back), bytes);
}

TEST(PhaseNoiseDataArchive, GoldenBytesOfTheHead) {
  PhaseNoiseData pn;
  pn.kind = 2;
  pn.divisionCorrection = 1.5;
  std::vector<std::uint8_t> bytes = StoreBytes(pn);
  // python3: struct.pack('<hid', 4, 2, 1.5).hex() + struct.pack('<hdI', 2, 0, 0).hex()
  std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 28);
  EXPECT_EQ(head, FromHex("040002000000000000000000f83f0200000000000000000000000000"));
}

// Older forms written field by field as their writers did.
std::vector<std::uint8_t> OldRecord(int version) {
  platform::Archive out = platform::Archive::ForStoring();
  out.WriteInt16(static_cast<std::int16_t>(version));
  out.WriteInt32(1);
  if (version >= 2) out.WriteDouble(3);
  ParamValue v;
  v.SetValue(-150);
  for (int i = 0; i < 9; ++i) v.Serialize(out);
  Numbers({1e3, -100, 1e4, -120}).Serialize(out);
  if (version >= 3) Numbers({1e9}).Serialize(out);
  if (version >= 4) Numbers({-170}).Serialize(out);
  return out.Bytes();
}

struct VersionCase {
  int version;
  double correction;
  int carriers;
  int floors;
};

class PhaseNoiseVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PhaseNoiseVersion, ReadsWhatTheVersionHolds) {
  PhaseNoiseData pn;
  pn.locked = 1;
  pn.divisionCorrection = 9;
  pn.carrierFrequencies = Numbers({5, 6});
  pn.tableFloors = Numbers({7});
  ASSERT_TRUE(LoadBytes(pn, OldRecord(GetParam().version)));
  EXPECT_EQ(pn.kind, 1);
  EXPECT_EQ(pn.locked, 1);
  EXPECT_EQ(pn.divisionCorrection, GetParam().correction);
  EXPECT_EQ(pn.carrierFrequencies.n, GetParam().carriers);
  EXPECT_EQ(pn.tableFloors.n, GetParam().floors);
  EXPECT_EQ(pn.testFrequency.value, -150);
  EXPECT_EQ(pn.pointTable.n, 4);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, PhaseNoiseVersion, ::testing::Values(
    VersionCase{1, 0, 0, 0},
    VersionCase{2, 3, 0, 0},
    VersionCase{3, 3, 1, 0},
    VersionCase{4, 3, 1, 1}));
// clang-format on

TEST(PhaseNoiseDataArchive, RefusesANewerVersion) {
  PhaseNoiseData pn;
  std::vector<std::uint8_t> bytes = OldRecord(4);
  bytes[0] = 5;
  EXPECT_THROW(LoadBytes(pn, bytes), platform::ArchiveError);
}

// The kind sits after the version: a number no kind has (the texts and levels stop at 4, the table).
TEST(PhaseNoiseDataArchive, RefusesAKindOutsideNoneToTable) {
  for (int kind : {-1, 5, 0x7fffffff}) {
    std::vector<std::uint8_t> bytes = OldRecord(4);
    for (int i = 0; i < 4; ++i)
      bytes[2 + i] = static_cast<std::uint8_t>(static_cast<unsigned>(kind) >> (8 * i));
    PhaseNoiseData pn;
    try {
      LoadBytes(pn, bytes);
      ADD_FAILURE() << "kind " << kind << " loaded";
    } catch (const platform::ArchiveError& e) {
      EXPECT_EQ("phase-noise: unknown noise kind " + std::to_string(kind), e.Message());
    }
  }
  for (int kind : {0, 4}) {
    std::vector<std::uint8_t> bytes = OldRecord(4);
    bytes[2] = static_cast<std::uint8_t>(kind);
    PhaseNoiseData pn;
    ASSERT_TRUE(LoadBytes(pn, bytes));
    EXPECT_EQ(kind, pn.kind);
  }
}

}  // namespace
