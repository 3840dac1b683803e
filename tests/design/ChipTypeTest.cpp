// Tests of the chip-type codes: exact lookup, part names, family fallback and the family blocks.
#include <gtest/gtest.h>

#include "design/ChipType.h"
#include "design/PLLChipData.h"
#include "design/PLLDefaults.h"

namespace {

TEST(ChipTypeTable, HoldsTheBuiltInPairs) {
  // 148 pairs, two of them sharing code 237: 148 distinct keys.
  EXPECT_EQ(ChipTypeTable().size(), 148u);
  EXPECT_EQ(ChipTypeTable().at("KMQ2286"), 237);
  EXPECT_EQ(ChipTypeTable().at("KMQ2086"), 237);
  EXPECT_EQ(ChipTypeTable().at("KSX5148a"), 82);
  EXPECT_EQ(ChipTypeTable().at("KDV7867"), 512);
}

struct LookupCase {
  const char* text;
  int code;
};

class ChipTypeLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ChipTypeLookup, MatchesOnlyTheExactKey) {
  ChipType t;
  t.code = 401;  // a code held before never survives a failed lookup
  EXPECT_EQ(t.SetFromPartName(GetParam().text), GetParam().code != 0);
  EXPECT_EQ(t.code, GetParam().code);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ChipTypeLookup, ::testing::Values(
    LookupCase{"KSX5332", 1},
    LookupCase{"KSX5199-2", 47},
    LookupCase{"KDV59336", 233},
    LookupCase{"KTZ5627", 395},
    LookupCase{"KPW2754-1", 401},
    LookupCase{"", 0},
    LookupCase{"ksx5332", 0},
    LookupCase{"KSX5148A", 0},
    LookupCase{"KSX5332 ", 0},
    LookupCase{" KSX5332", 0},
    LookupCase{"KSX533", 0}));
// clang-format on

TEST(ChipType, PartNameIsTheSmallestKeyOfTheCode) {
  ChipType t;
  t.code = 237;
  EXPECT_EQ(t.GetPartName(), "KMQ2086");
  for (int code : {0, 83, 513, -1}) {
    t.code = code;
    EXPECT_EQ(t.GetPartName(), "Unknown") << code;
  }
  t.Reset();
  EXPECT_EQ(t.code, 0);
}

TEST(ChipType, FallsBackToTheFamilyName) {
  PLLDefaults defaults;
  PLLChipData chip(&defaults);
  chip.modelName = "KSX5393-custom";
  chip.Family = "KSX5393";
  ChipType t;
  EXPECT_TRUE(t.SetFromChipData(chip));
  EXPECT_EQ(t.code, 30);

  chip.modelName = "KTZ061";  // the model name wins over the family
  EXPECT_TRUE(t.SetFromChipData(chip));
  EXPECT_EQ(t.code, 300);

  chip.modelName = "nothing";
  chip.Family = "neither";
  EXPECT_FALSE(t.SetFromChipData(chip));
  EXPECT_EQ(t.code, 0);
  chip.Family.clear();
  EXPECT_FALSE(t.SetFromChipData(chip));
}

struct BlockCase {
  int code;
  bool transceiver;
  bool orlane;
  bool kpw;
  bool dataConverter;
};

class ChipTypeBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ChipTypeBlocks, EdgesOfEachBlock) {
  ChipType t;
  t.code = GetParam().code;
  EXPECT_EQ(t.IsTransceiver(), GetParam().transceiver);
  EXPECT_EQ(t.IsOrlanePart(), GetParam().orlane);
  EXPECT_EQ(t.IsKPWPart(), GetParam().kpw);
  EXPECT_EQ(t.IsDataConverter(), GetParam().dataConverter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, ChipTypeBlocks, ::testing::Values(
    BlockCase{99, false, false, false, false},
    BlockCase{100, true, false, false, false},
    BlockCase{119, true, false, false, false},
    BlockCase{120, false, false, false, false},
    BlockCase{299, false, false, false, false},
    BlockCase{300, false, true, false, false},
    BlockCase{399, false, true, false, false},
    BlockCase{400, false, false, true, false},
    BlockCase{499, false, false, true, false},
    BlockCase{500, false, false, false, true},
    BlockCase{512, false, false, false, true},
    BlockCase{513, false, false, false, false},
    BlockCase{-2147483647 - 1, false, false, false, false},
    BlockCase{-1, false, false, false, false}));
// clang-format on

TEST(ChipType, DataConverterTestOfAnotherTextLeavesTheCode) {
  ChipType t;
  t.SetFromPartName("KSX5332");
  EXPECT_TRUE(t.IsDataConverter("KDV7308"));
  EXPECT_FALSE(t.IsDataConverter("KSX5332"));
  EXPECT_FALSE(t.IsDataConverter("kdv7308"));
  EXPECT_EQ(t.code, 1);
}

}  // namespace
