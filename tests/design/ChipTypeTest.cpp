// Tests of the chip-type codes: exact lookup, part names, family fallback and the family blocks.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "design/ChipType.h"
#include "design/PLLChipData.h"
#include "design/PLLDefaults.h"

namespace {

// Every built-in pair, family block by family block, one block a line.
const char kPairs[] =
    "1 KSX5332, 2 KSX5330, 3 KSX5334, 4 KSX5336, 5 KSX5333, 6 KSX5338, 7 KSX5331, 8 KSX5331HV, "
    "9 KSX5838L_RF, 10 KSX5838L_IF, 11 KSX5362, 12 KSX5360, 13 KSX5364, 14 KSX53686, 15 KSX5663, "
    "16 KSX5668, 17 KSX5660, 18 KSX5834L_RF, 19 KSX5834L_IF, 20 KSX5898_RF, 21 KSX5898_IF, 22 KSX5391, "
    "23 KSX5395, 24 KSX5392, 25 KSX5390, 26 KSX5394, 27 KSX5397, 28 KSX5396, 29 KSX5396HV, 30 KSX5393, "
    "31 KSX5399, 32 KSX5398HV, 40 KSX53938, 41 KSX53931, 42 KSX5371, 43 KSX5372, 44 KSX5196, 45 KSX5193, "
    "46 KSX5199, 47 KSX5199-2, 48 KSX5199-3, 49 KSX5192, 50 KSX5391A, 51 KSX5327, 60 KSX5126-0, "
    "61 KSX5126-1, 62 KSX5126-2, 63 KSX5126-3, 64 KSX5126-4, 65 KSX5126-5, 66 KSX5126-6, 67 KSX5126-7, "
    "68 KSX5126-8, 69 KSX5126-9, 70 KSX9199, 71 KSX9192, 72 KSX5397A, 73 KSX5103, 74 KSX9236, 75 KSX5108, "
    "76 KSX5100, 77 KSX5104, 78 KSX5124, 79 KSX9233, 80 KSX53936, 81 KSX5148, 82 KSX5148a\n"
    "100 KSX7636, 101 KSX0636, 102 KSX0633, 103 KSX0638, 104 KSX0763, 105 KSX0686, 106 KSX0686-1, "
    "107 KSX0683, 108 KSX0689\n"
    "200 KMQ2063, 201 KMQ2068, 221 KMQ2061, 222 KMQ2065, 223 KMQ2263, 224 KMQ2268, 225 KMQ2261, "
    "226 KMQ2265, 227 KMQ2299, 228 KMQ2463, 229 KMQ2462, 230 KMQ2460, 231 KMQ2096, 232 KMQ2496, "
    "233 KDV59336, 234 KMQ2091, 235 KMQ2099, 236 KMQ2238, 237 KMQ2286, 237 KMQ2086, 238 KMQ2486, "
    "239 KMQ2483, 240 KMQ2276\n"
    "300 KTZ061, 301 KTZ065, 340 KTZ416, 341 KTZ418, 342 KTZ411, 343 KTZ487, 344 KTZ415, 345 KTZ419, "
    "346 KTZ0097, 347 KTZ4477, 348 KTZ3613, 349 KTZ063, 350 KTZ068, 380 KTZ025, 381 KTZ029, 382 KTZ041, "
    "383 KTZ460, 384 KTZ020, 385 KTZ027, 386 KTZ004, 390 KTZ517, 391 KTZ556, 392 KTZ274, 393 KTZ277, "
    "394 KTZ1032, 395 KTZ5627\n"
    "401 KPW2754-1, 402 KPW2754-2, 403 KPW2754-3, 404 KPW2754-4, 405 KPW2759, 406 KPW2750, 407 KPW2752-1, "
    "408 KPW2752-2, 409 KPW2752-3, 410 KPW2752-4\n"
    "500 KDV7308, 501 KDV7643, 502 KDV7648, 503 KDV7303, 504 KDV7301, 505 KDV7305, 506 KDV7309, "
    "507 KDV7302, 508 KDV7300, 509 KDV7742, 510 KDV7744, 511 KDV7860, 512 KDV7867\n";

// Reads kPairs into a map from part name to code. Names are the keys because a code may repeat:
// 237 belongs to both KMQ2286 and KMQ2086. Extraction skips whitespace, so the line breaks between
// blocks need no handling; "47 KSX5199-2," is read as 47 and then "KSX5199-2,", whose comma is cut
// off.
std::map<std::string, int> WrittenPairs() {
  std::map<std::string, int> pairs;
  std::istringstream in(kPairs);
  int code = 0;
  std::string name;
  while (in >> code >> name) {
    // The last pair of a line has no comma, hence the test before cutting.
    if (!name.empty() && name.back() == ',') name.pop_back();
    // emplace keeps the first code for a repeated name, so a duplicate in the text is reported
    // here and not silently overwritten.
    EXPECT_TRUE(pairs.emplace(name, code).second) << name << " written twice";
  }
  return pairs;
}

TEST(ChipTypeTable, HoldsTheBuiltInPairs) {
  // 148 pairs, two of them sharing code 237: 148 distinct keys.
  const std::map<std::string, int> written = WrittenPairs();
  // Checks the test's own list first. With both sizes at 148 and the written names all found
  // below, the table cannot hold an extra name.
  ASSERT_EQ(written.size(), 148u);
  EXPECT_EQ(ChipTypeTable().size(), 148u);
  for (const auto& [name, code] : written) {
    const auto it = ChipTypeTable().find(name);
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(it, ChipTypeTable().end()) << name;
    EXPECT_EQ(it->second, code) << name;
  }
  EXPECT_EQ(ChipTypeTable().at("KMQ2286"), 237);
  EXPECT_EQ(ChipTypeTable().at("KMQ2086"), 237);
}

// A code of 0 means that the text must not be found: SetFromPartName then returns false and leaves
// 0 in the code.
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
  // Two names share code 237. "KMQ2086" sorts before "KMQ2286" because '0' is less than '2' at the
  // first character that differs, so it is the one returned.
  ChipType t;
  t.code = 237;
  EXPECT_EQ(t.GetPartName(), "KMQ2086");
  // The code after a reset, the first after the block that ends at 82, the first after the last
  // entry at 512, and a negative one.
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
  // The suffix defeats the exact match on the model name, so the answer 30 can only come from
  // Family.
  chip.modelName = "KSX5393-custom";
  chip.Family = "KSX5393";
  ChipType t;
  EXPECT_TRUE(t.SetFromChipData(chip));
  EXPECT_EQ(t.code, 30);

  // Family still names code 30, so getting 300 shows that the model name is tried first.
  chip.modelName = "KTZ061";  // the model name wins over the family
  EXPECT_TRUE(t.SetFromChipData(chip));
  EXPECT_EQ(t.code, 300);

  // Neither text is in the table; the 300 from the step before must be cleared to 0 and not kept.
  chip.modelName = "nothing";
  chip.Family = "neither";
  EXPECT_FALSE(t.SetFromChipData(chip));
  EXPECT_EQ(t.code, 0);
  chip.Family.clear();
  EXPECT_FALSE(t.SetFromChipData(chip));
}

// A code with the four answers expected for it. The blocks do not overlap, so no row has more than
// one true.
struct BlockCase {
  int code;
  bool transceiver;
  bool orlane;
  bool kpw;
  bool dataConverter;
};

class ChipTypeBlocks : public ::testing::TestWithParam<BlockCase> {};

// The ranges pinned here are 100 to 119, 300 to 399, 400 to 499 and 500 to 512. They are not
// simply the codes in use: 119 counts as a transceiver although the table's entries in that block
// end at 108, while the data converters stop exactly at the last entry, 512.
TEST_P(ChipTypeBlocks, EdgesOfEachBlock) {
  ChipType t;
  // Set directly, because codes such as 119 and 399 have no part name to look up. The lowest int
  // is among the cases too; a range test that subtracted the block's start from it would overflow.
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
  // The overload that takes a text judges that text and not the stored code: KDV7308 is 500, a
  // converter, while the object keeps the 1 it got from KSX5332.
  ChipType t;
  t.SetFromPartName("KSX5332");
  EXPECT_TRUE(t.IsDataConverter("KDV7308"));
  EXPECT_FALSE(t.IsDataConverter("KSX5332"));
  EXPECT_FALSE(t.IsDataConverter("kdv7308"));
  EXPECT_EQ(t.code, 1);
}

}  // namespace
