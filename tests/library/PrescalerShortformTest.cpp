// Tests of PrescalerShortform: defaults, the cache record of every schema, filling from a prescaler record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/PrescalerData.h"
#include "library/PrescalerShortform.h"
#include "platform/core/Archive.h"
#include "tests/design/TestBytes.h"

namespace {

// The cache record of Row() in schema 2, written out by hand (python3 struct):
// schema, mask 0xCD, reserved; four strings; ratios 8 and 16; eight doubles.
// clang-format off
const std::string kHead = "0200" "cd000000" "00000000";
// Each string is one length byte followed by its characters, with no terminator. 0x14 is 20, the
// length of "orvan.example/op8916": 13 characters for the site and 7 for the rest.
const std::string kTexts =
    "05" "4f7276616e"                                 // "Orvan"
    "06" "4f5038393136"                               // "OP8916"
    "0d" "6f7276616e2e6578616d706c65"                 // "orvan.example"
    "14" "6f7276616e2e6578616d706c652f6f7038393136";  // "orvan.example/op8916"
// The ratios are four-byte integers, low byte first. They are two constants rather than one so
// that a schema 1 record can be put together without the maximum.
const std::string kDivN = "08000000";
const std::string kDivNMax = "10000000";
// Eight-byte doubles, low byte first, in the order fMin, fMax, pnFloor, pnMeasureFrequency,
// pnCorner, pnFlickerCorner, vcc, icc. All eight values differ, so two fields swapped in Serialize
// would change the bytes.
const std::string kDoubles =
    "0000000065cdbd41" "000000c00b5a0642" "00000000002063c0"  // 0.5e9, 12e9, -153
    "0000000065cddd41" "000000000070a740" "0000000000005940"  // 2e9, 3000, 100
    "6666666666660a40" "0ad7a3703d0aa73f";                    // 3.3, 0.045
// clang-format on

PrescalerShortform Row() {
  PrescalerShortform row;
  // Must agree with the mask bytes "cd000000" in kHead, since tests compare this row's stored form
  // with the handwritten record.
  row.presenceMask = 0xCD;
  row.manufacturer = "Orvan";
  row.partName = "OP8916";
  row.manufacturerWeb = "orvan.example";
  row.datasheetAddress = "orvan.example/op8916";
  row.divN = 8;
  row.divNMax = 16;
  row.fMin = 0.5e9;
  row.fMax = 12e9;
  row.pnFloor = -153;
  row.pnMeasureFrequency = 2e9;
  row.pnCorner = 3000;
  row.pnFlickerCorner = 100;
  row.vcc = 3.3;
  row.icc = 0.045;
  return row;
}

// The row is taken by non-const reference because the same Serialize both stores and reads; the
// archive's direction decides which.
std::vector<std::uint8_t> Store(PrescalerShortform& row) {
  platform::Archive out = platform::Archive::ForStoring("Orvan.sfm");
  row.Serialize(out);
  return out.Bytes();
}

TEST(PrescalerShortform, NewRow) {
  PrescalerShortform row;
  EXPECT_EQ(row.presenceMask, 0u);
  EXPECT_EQ(row.reserved, 0u);
  EXPECT_EQ(row.manufacturerShown, 1);
  EXPECT_EQ(row.divN, 0);
  EXPECT_EQ(row.divNMax, 0);
  EXPECT_EQ(row.listItem, -1);
  EXPECT_EQ(row.RowId, -1);
  EXPECT_TRUE(row.libraryTitle.empty());
}

TEST(PrescalerShortform, StoresEveryFieldOfSchema2) {
  PrescalerShortform row = Row();
  // These three fields get values a new row doesn't have. If one of them were written, the bytes
  // would no longer match the handwritten record.
  row.manufacturerShown = 0;
  row.listItem = 7;
  row.libraryTitle = "Orvan";
  const std::vector<std::uint8_t> bytes = Store(row);
  EXPECT_EQ(bytes, FromHex(kHead + kTexts + kDivN + kDivNMax + kDoubles));

  PrescalerShortform read;
  platform::Archive in = platform::Archive::FromBytes(bytes, "Orvan.sfm");
  read.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  // Storing the read row again and comparing bytes checks the stored fields in one go, without an
  // expectation for each.
  EXPECT_EQ(Store(read), bytes);
  // Not stored: these keep what the reading row had.
  EXPECT_EQ(read.manufacturerShown, 1);
  // The stored row had 7 here, so the default of -1 shows that reading left the field alone.
  EXPECT_EQ(read.listItem, -1);
  EXPECT_TRUE(read.libraryTitle.empty());
}

struct SchemaCase {
  const char* label;
  // Hex digits with the low byte first: "0200" is schema 2, and "ffff" is -1 as a signed 16-bit
  // number, which is why it reads like a schema below 2.
  const char* schema;  // the first two bytes
  // Whether the record carries the four bytes of kDivNMax between divN and the doubles.
  bool hasDivNMax;
  int divNMax;
};

class PrescalerShortformSchema : public testing::TestWithParam<SchemaCase> {};

TEST_P(PrescalerShortformSchema, ReadsTheRecordOfEachSchema) {
  const SchemaCase& c = GetParam();
  // Two hex digits make a byte, so substr(4) drops the two schema bytes of kHead and keeps the
  // mask and the reserved word. The case's own schema goes in their place.
  const std::string hex =
      c.schema + kHead.substr(4) + kTexts + kDivN + (c.hasDivNMax ? kDivNMax : "") + kDoubles;
  PrescalerShortform row;
  platform::Archive in = platform::Archive::FromBytes(FromHex(hex), "Orvan.sfm");
  row.Serialize(in);
  // Reading a maximum that isn't there, or missing one that is, would shift the doubles by four
  // bytes. The end check and the first and last double, fMin and icc, catch that.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(row.partName, "OP8916");
  EXPECT_EQ(row.divN, 8);
  EXPECT_EQ(row.divNMax, c.divNMax);
  EXPECT_EQ(row.fMin, 0.5e9);
  EXPECT_EQ(row.icc, 0.045);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Schemas, PrescalerShortformSchema, testing::Values(
    SchemaCase{"Schema1WithoutRatioMaximum", "0100", false, 0},
    SchemaCase{"Schema2", "0200", true, 16},
    SchemaCase{"NewerSchemaReadAs2", "0300", true, 16},
    SchemaCase{"NegativeSchemaBelow2", "ffff", false, 0}),
    [](const testing::TestParamInfo<SchemaCase>& info) { return std::string(info.param.label); });
// clang-format on

TEST(PrescalerShortform, EveryShortenedRecordIsRefused) {
  PrescalerShortform row = Row();
  const std::vector<std::uint8_t> bytes = Store(row);
  // The whole record has 130 bytes: 10 of head, 48 of texts, 8 of ratios and 64 of doubles. The
  // loop cuts it at 0 to 129 bytes, so it covers an empty archive and breaks inside a string or
  // number.
  for (std::size_t keep = 0; keep < bytes.size(); ++keep) {
    PrescalerShortform read;
    platform::Archive in = platform::Archive::FromBytes({bytes.begin(), bytes.begin() + keep}, "Orvan.sfm");
    EXPECT_THROW(read.Serialize(in), platform::ArchiveError) << keep << " bytes";
  }
}

struct RatioCase {
  const char* label;
  std::vector<double> table;  // empty: the single value below
  double value;
  int divN, divNMax;
};

class PrescalerShortformRatios : public testing::TestWithParam<RatioCase> {};

TEST_P(PrescalerShortformRatios, SmallestAndLargestRatio) {
  const RatioCase& c = GetParam();
  PrescalerData record;
  if (c.table.empty()) {
    // A record holds its ratio either as one value or as a table, and FillFrom has to handle both.
    // An empty table in the case selects the single value.
    record.divN.SetValue(c.value);
  } else {
    Vector<double> table(static_cast<int>(c.table.size()));
    for (int i = 0; i < table.n; ++i) table[i] = c.table[i];
    record.divN.SetTable(table);
  }
  PrescalerShortform row;
  row.FillFrom(record);
  EXPECT_EQ(row.divN, c.divN);
  // A single ratio leaves the maximum at 0, which marks that there is no range. With a table, the
  // smallest and largest entries count whatever their order: {16, 8, 9} gives 8 and 16. Fractions
  // are cut off, not rounded, so 7.9 gives 7.
  EXPECT_EQ(row.divNMax, c.divNMax);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ratios, PrescalerShortformRatios, testing::Values(
    RatioCase{"SingleRatio", {}, 4, 4, 0},
    RatioCase{"SingleRatioTruncated", {}, 4.9, 4, 0},
    RatioCase{"DualModulus", {4, 5}, 0, 4, 5},
    RatioCase{"ThreeRatios", {8, 9, 16}, 0, 8, 16},
    RatioCase{"UnorderedTable", {16, 8, 9}, 0, 8, 16},
    RatioCase{"TableTruncated", {2.5, 7.9}, 0, 2, 7}),
    [](const testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.label); });
// clang-format on

TEST(PrescalerShortform, FillsFromANewRecord) {
  PrescalerData record;
  PrescalerShortform row;
  row.FillFrom(record);
  EXPECT_EQ(row.divN, 2);
  EXPECT_EQ(row.divNMax, 0);
  EXPECT_EQ(row.fMax, 1e11);
  EXPECT_EQ(row.fMin, 0);
  EXPECT_EQ(row.pnFloor, -160);
  EXPECT_EQ(row.pnMeasureFrequency, 1e9);
  EXPECT_EQ(row.pnCorner, 1000);
  EXPECT_EQ(row.pnFlickerCorner, 0);
  // The fields hold the record's default figures although no presence bit is set, so a nonzero
  // figure alone doesn't mean that the datasheet gives it.
  EXPECT_EQ(row.presenceMask, 0u);
}

TEST(PrescalerShortform, FillsTextsAndFiguresAndAddsTheDatasheetItems) {
  PrescalerData record;
  record.Manuf = "Orvan";
  record.ManufWWW = "orvan.example";
  record.modelName = "OP8916";
  record.Webpage = "orvan.example/op8916";
  record.FMin.SetValue(0.5e9);
  record.FMax.SetValue(12e9);
  record.PNFloor.SetValue(-153);
  record.PN_MeasFreq.SetValue(2e9);
  record.PNCorner.SetValue(3000);
  record.PNFlickerCorner.SetValue(100);
  record.PNLevel.SetValue(-120);  // not a column of the row
  record.Vcc = 3.3;
  record.Icc = 0.045;
  record.datasheetItems = 0xCD;
  Vector<double> ratios(2);
  ratios[0] = 8;
  ratios[1] = 16;
  record.divN.SetTable(ratios);
  PrescalerShortform row;
  // A bit that isn't in datasheetItems, to show that FillFrom adds to the mask instead of
  // replacing it: 0x100 | 0xCD is 0x1CD.
  row.presenceMask = 0x100;
  row.FillFrom(record);
  EXPECT_EQ(row.presenceMask, 0x1CDu);
  // Back to the mask of the handwritten record; the extra bit would make the byte comparison fail.
  // That comparison then checks the texts and figures together.
  row.presenceMask = 0xCD;
  EXPECT_EQ(Store(row), FromHex(kHead + kTexts + kDivN + kDivNMax + kDoubles));
}

}  // namespace
