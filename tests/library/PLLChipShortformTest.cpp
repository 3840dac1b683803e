// Tests of chip short forms: cache records of old and new schemas, copies, configuration texts and list
// cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/PLLChipShortform.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"

namespace {

// Writes a cache record the way a program of `schema` did, field by field
// from the record table: the reader under test must not be its own oracle.
struct OldRecord {
  // Bytes() compares this number to decide which fields enter the record. A field the chosen
  // schema lacks keeps its value here but is not written, so a test can tell a reader's fill-in
  // from the value below.
  int schema = 11;
  std::uint32_t mask = 0x10016;
  std::uint32_t options = 0x3;
  std::string manuf = "Kestrel Semi", part = "KX100", web = "kestrel.example",
              sheet = "kestrel.example/kx100.pdf";
  int version = 3;
  std::string config = "Dual";
  int vcoFlag = 0;
  double fMinV = 100e6, fMaxV = 3e9, fMaxVMulti = 6e9, floor = -218, flicker = -110, fMaxR = 250e6,
         fMaxPOut = 400e6, fMaxPD = 100e6, fMaxPDFrac = 50e6;
  int nBits = 18, rMin = 1, rMax = 16383, minFrac = 2, maxFrac = 4095, fixed = 4;
  double fMinPD = 10e3, vccMin = 2.7, vccMax = 3.6, vp = 5.5, icc = 0.012;
  // These are the six integers of one prescaler configuration, in record order. Bytes() writes a
  // fixed count of 1 ahead of them, so a longer or shorter list would shift whatever follows in
  // the record.
  std::vector<std::int32_t> prescaler = {8, 56, 56, 262143, 0, 0};
  double prescalerOut = 300e6;
  std::vector<std::int32_t> nValues = {100, 200};
  std::vector<double> rValues = {1, 2.5};

  // The order of the writes is the record layout, and each schema condition must stay at its
  // field's place. Nothing in the record marks where a field begins, so one write moved or left
  // out makes the reader misread the rest.
  std::vector<std::uint8_t> Bytes() const {
    platform::Archive ar = platform::Archive::ForStoring();
    ar.WriteInt16(static_cast<std::int16_t>(schema));
    ar.WriteUInt32(mask);
    ar.WriteUInt32(options);
    for (const std::string* s : {&manuf, &part, &web, &sheet}) ar.WriteString(*s);
    if (schema >= 8) ar.WriteInt32(version);
    ar.WriteString(config);
    ar.WriteInt32(vcoFlag);
    ar.WriteDouble(fMinV);
    ar.WriteDouble(fMaxV);
    if (schema >= 10) ar.WriteDouble(fMaxVMulti);
    ar.WriteDouble(floor);
    if (schema >= 11) ar.WriteDouble(flicker);
    ar.WriteDouble(fMaxR);
    ar.WriteDouble(fMaxPOut);
    ar.WriteDouble(fMaxPD);
    if (schema >= 9) ar.WriteDouble(fMaxPDFrac);
    ar.WriteInt32(nBits);
    ar.WriteInt32(rMin);
    // These three fields entered the layout together. A record of schema 1 or 2 goes straight from
    // rMin to the supply values.
    if (schema >= 3) {
      ar.WriteInt32(rMax);
      ar.WriteInt32(minFrac);
      ar.WriteInt32(maxFrac);
    }
    if (schema >= 6) ar.WriteInt32(fixed);
    if (schema >= 7) ar.WriteDouble(fMinPD);
    for (double v : {vccMin, vccMax, vp, icc}) ar.WriteDouble(v);
    ar.WriteInt32(1);
    for (std::int32_t v : prescaler) ar.WriteInt32(v);
    ar.WriteDouble(prescalerOut);
    if (schema >= 4) {
      ar.WriteInt32(static_cast<std::int32_t>(nValues.size()));
      for (std::int32_t v : nValues) ar.WriteInt32(v);
    }
    if (schema >= 5) {
      ar.WriteInt32(static_cast<std::int32_t>(rValues.size()));
      for (double v : rValues) ar.WriteDouble(v);
    }
    return ar.Bytes();
  }
};

// Fails the calling test when the reader stops short of the end, which catches a skipped field
// even if the fields checked afterwards look right. The check is an EXPECT because the ASSERT
// macros need a function returning void.
PLLChipShortform Load(std::vector<std::uint8_t> bytes) {
  platform::Archive ar = platform::Archive::FromBytes(std::move(bytes), "test.sfm");
  PLLChipShortform s;
  s.Serialize(ar);
  EXPECT_TRUE(ar.AtEnd());
  return s;
}

// The parameter cannot be const, since the same Serialize call both reads and writes and the
// archive's mode sets the direction.
std::vector<std::uint8_t> Store(PLLChipShortform& s) {
  platform::Archive ar = platform::Archive::ForStoring();
  s.Serialize(ar);
  return ar.Bytes();
}

TEST(PLLChipShortformArchive, Schema11ReadsEveryField) {
  OldRecord r;
  PLLChipShortform s = Load(r.Bytes());
  EXPECT_EQ(s.presenceMask, 0x10016u);
  EXPECT_EQ(s.options, 0x3u);
  EXPECT_EQ(s.manufacturer, "Kestrel Semi");
  EXPECT_EQ(s.partName, "KX100");
  EXPECT_EQ(s.manufacturerWeb, "kestrel.example");
  EXPECT_EQ(s.datasheetAddress, "kestrel.example/kx100.pdf");
  EXPECT_EQ(s.modelVersion, 3);
  EXPECT_EQ(s.configuration, "Dual");
  EXPECT_EQ(s.integratedVCO, nullptr);
  EXPECT_EQ(s.fMinVCO, 100e6);
  EXPECT_EQ(s.fMaxVCO, 3e9);
  EXPECT_EQ(s.fMaxVCOMultiband, 6e9);
  EXPECT_EQ(s.pdNoiseFloor, -218);
  EXPECT_EQ(s.pdFlickerFom, -110);
  EXPECT_EQ(s.fMaxRef, 250e6);
  EXPECT_EQ(s.fMaxPrescalerOut, 400e6);
  EXPECT_EQ(s.fMaxPD, 100e6);
  EXPECT_EQ(s.fMaxPDFrac, 50e6);
  EXPECT_EQ(s.nBits, 18);
  EXPECT_EQ(s.rMin, 1);
  EXPECT_EQ(s.rMax, 16383);
  EXPECT_EQ(s.minFractionality, 2);
  EXPECT_EQ(s.maxFractionality, 4095);
  EXPECT_EQ(s.fixedPrescaler, 4);
  EXPECT_EQ(s.fMinPD, 10e3);
  EXPECT_EQ(s.vccMin, 2.7);
  EXPECT_EQ(s.vccMax, 3.6);
  EXPECT_EQ(s.vp, 5.5);
  EXPECT_EQ(s.icc, 0.012);
  // Stops the test before it indexes an entry that was not read.
  ASSERT_EQ(s.prescalerConfigs.n, 1);
  EXPECT_EQ(s.prescalerConfigs[0].PrescalerN, 8);
  EXPECT_EQ(s.prescalerConfigs[0].MinCtgsDivideRatio, 56);
  EXPECT_EQ(s.prescalerConfigs[0].NMin, 56);
  EXPECT_EQ(s.prescalerConfigs[0].NMax, 262143);
  EXPECT_EQ(s.prescalerConfigs[0].FMax_PrescalerOut, 300e6);
  ASSERT_EQ(s.nValues.n, 2);
  EXPECT_EQ(s.nValues[1], 200);
  ASSERT_EQ(s.rValues.n, 2);
  EXPECT_EQ(s.rValues[1], 2.5);
}

TEST(PLLChipShortformArchive, Schema7FillsWhatItLacks) {
  OldRecord r;
  r.schema = 7;
  PLLChipShortform s = Load(r.Bytes());
  EXPECT_EQ(s.fMaxVCOMultiband, 0);
  EXPECT_EQ(s.pdFlickerFom, 0);
  // This fill-in is not zero but a copy of the general limit, 100 MHz here. The 50 MHz set in
  // OldRecord belongs to schema 9 and was never written.
  EXPECT_EQ(s.fMaxPDFrac, s.fMaxPD);
  EXPECT_EQ(s.modelVersion, 1);
  // Schemas 6 and 7 introduced this field and the next, so both still come from the record. They
  // guard the edge of the version conditions.
  EXPECT_EQ(s.fixedPrescaler, 4);
  EXPECT_EQ(s.fMinPD, 10e3);
  EXPECT_EQ(s.rValues.n, 2);
}

TEST(PLLChipShortformArchive, Schema1WithVCOFlagHasNoVCOPart) {
  OldRecord r;
  r.schema = 1;
  // The flag is set but no VCO data follows it. A reader that tried to load a VCO here would
  // consume the frequencies that come next and lose its place.
  r.vcoFlag = 1;
  PLLChipShortform s = Load(r.Bytes());
  EXPECT_EQ(s.integratedVCO, nullptr);
  EXPECT_EQ(s.fixedPrescaler, 1);
  EXPECT_EQ(s.fMinPD, 0);
  // Fields from schema 3 on keep the defaults of construction.
  EXPECT_EQ(s.rMax, 0);
  EXPECT_EQ(s.maxFractionality, 0);
  EXPECT_EQ(s.nValues.n, 0);
  EXPECT_EQ(s.rValues.n, 0);
  // Prescaler configurations are part of all schemas. Finding exactly one shows that the reader
  // was still in step after passing over the fields schema 1 lacks.
  EXPECT_EQ(s.prescalerConfigs.n, 1);
}

TEST(PLLChipShortformArchive, StoresSchema11AsTheOldWriterDid) {
  OldRecord r;
  PLLChipShortform s = Load(r.Bytes());
  // Comparing whole records also covers values no other test looks at, such as the last two
  // prescaler integers, and shows that storing writes schema 11.
  EXPECT_EQ(Store(s), r.Bytes());
}

TEST(PLLChipShortformArchive, RoundTripKeepsCatalogueFieldsButNotConfigurations) {
  PLLChipShortform s = Load(OldRecord().Bytes());
  s.integratedVCO = new VCOShortform();
  s.configCount = 3;
  s.defaultConfigOnly = 0;
  s.configs[0].vcoDivider = 4;
  s.configs[0].flags = ChipConfigEntry::kDividerOutside;
  const std::vector<std::uint8_t> bytes = Store(s);
  PLLChipShortform back = Load(bytes);
  EXPECT_NE(back.integratedVCO, nullptr);
  EXPECT_EQ(back.configCount, 0);
  EXPECT_EQ(back.defaultConfigOnly, 1);
  EXPECT_EQ(back.configs[0].vcoDivider, 0);
  // Storing the reloaded object must give the same bytes again, which checks the VCO part without
  // naming its fields.
  EXPECT_EQ(Store(back), bytes);
}

TEST(PLLChipShortformArchive, NewerSchemaIsRefused) {
  OldRecord r;
  // The conditions in Bytes() are all lower bounds, so this record equals a schema 11 record
  // except for its number. The refusal can therefore come from the number alone.
  r.schema = 12;
  platform::Archive ar = platform::Archive::FromBytes(r.Bytes(), "new.sfm");
  PLLChipShortform s;
  EXPECT_THROW(s.Serialize(ar), platform::ArchiveError);
}

TEST(PLLChipShortformArchive, DamagedRecordsThrow) {
  std::vector<std::uint8_t> truncated = OldRecord().Bytes();
  // Cuts into the last R value, leaving 5 of its 8 bytes.
  truncated.resize(truncated.size() - 3);
  // A prescaler count far beyond the data (offset of that count in the schema-11 record).
  OldRecord r;
  std::vector<std::uint8_t> huge = r.Bytes();
  // Counts back from the end: 20 bytes for the R values (count and two doubles), 12 for the N
  // values (count and two integers), then 36 for the prescaler part (count, six integers, one
  // double). That puts the count 68 bytes before the end, which holds only while the default lists
  // keep their lengths.
  const std::size_t countAt = huge.size() - (4 + 24 + 8) - (4 + 8) - (4 + 16);
  huge[countAt + 3] = 0x7f;
  for (auto* bytes : {&truncated, &huge}) {
    platform::Archive ar = platform::Archive::FromBytes(*bytes, "bad.sfm");
    PLLChipShortform s;
    EXPECT_THROW(s.Serialize(ar), platform::ArchiveError);
  }
}

TEST(PLLChipShortform, CopyLeavesConfigurationsAndLinkBehind) {
  PLLChipShortform s = Load(OldRecord().Bytes());
  s.integratedVCO = new VCOShortform();
  s.libraryTitle = "Veltronic";
  s.configCount = 2;
  s.defaultConfigOnly = 0;
  s.RowId = 7;
  PLLChipShortform other;
  s.next = &other;
  PLLChipShortform copy(s);
  EXPECT_EQ(copy.partName, "KX100");
  EXPECT_EQ(copy.libraryTitle, "Veltronic");
  ASSERT_NE(copy.integratedVCO, nullptr);
  // The copy needs a VCO object of its own. With a shared one, a change made through either short
  // form would show in both.
  EXPECT_NE(copy.integratedVCO, s.integratedVCO);
  EXPECT_EQ(copy.configCount, 0);
  EXPECT_EQ(copy.defaultConfigOnly, 1);
  EXPECT_EQ(copy.RowId, -1);
  EXPECT_EQ(copy.next, nullptr);
  // The other short form is declared after s and so is destroyed before it. Unlinking keeps s from
  // holding a pointer to a dead object while it is destroyed itself.
  s.next = nullptr;
}

struct DescribeCase {
  // In the table below, 0x80 selects the text about multiple values, which leaves the divider
  // number out, and 0x2 selects outside over inside. With a divider of 1 the placement is not
  // mentioned.
  std::uint32_t flags;
  int divider;
  int multiplier;
  const char* text;
};

class ChipConfigDescribe : public testing::TestWithParam<DescribeCase> {};

TEST_P(ChipConfigDescribe, Text) {
  const DescribeCase& c = GetParam();
  ChipConfigEntry e;
  e.Clear();
  e.flags = c.flags;
  e.vcoDivider = c.divider;
  e.vcoMultiplier = c.multiplier;
  EXPECT_EQ(e.Describe(), c.text);
  // Describe records in the entry that it has run, so it changes the object it is called on. A
  // caller holding a const entry has to describe a copy.
  EXPECT_TRUE(e.flags & ChipConfigEntry::kDescribed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ChipConfigDescribe, testing::Values(
    DescribeCase{0x1, 1, 1, ""},
    DescribeCase{0x82, 2, 1, "VCO divider is configured outside the loop and takes multiple values"},
    DescribeCase{0x80, 2, 1, "VCO divider is configured inside the loop and takes multiple values"},
    DescribeCase{0x0, 1, 1, "VCO Divider set to 1"},
    DescribeCase{0x2, 1, 2, "VCO Divider set to 1, Multiplier set to 2"},
    DescribeCase{0x2, 8, 1, "VCO divider set to 8 and is outside the loop"},
    DescribeCase{0x0, 4, 1, "VCO divider set to 4 and is inside the loop"},
    DescribeCase{0x2, 6, 2, "VCO divider set to 6 and is outside the loop, Multiplier set to 2"}));
// clang-format on

// An entry left over from an earlier compatibility check, every field away from its cleared value.
void DirtyEntry(ChipConfigEntry& e) {
  // A field added to the entry needs a value here that differs from its cleared one, plus a check
  // in the test below. Otherwise that test would pass even if Clear forgot the field.
  e.flags = ChipConfigEntry::kDividerOutside | ChipConfigEntry::kMultiband;
  e.vcoDivider = 4;
  e.vcoMultiplier = 2;
  e.checkResult = 7;
  e.prescalerP = 16;
  e.modulus = 25;
  e.pdFrequency = 1e6;
  e.channelStep = 25e3;
  e.modulusMin = 3;
  e.modulusMax = 9;
  e.prescalerText = "Prescaler 16/17 needed";
  e.bands.vcoMax = 4e9;
  e.bands.Append(new FreqBand);
}

TEST(ChipConfigEntry, ClearResetsEveryCheckedFieldIncludingThePrescalerText) {
  ChipConfigEntry e;
  DirtyEntry(e);
  e.Clear();
  EXPECT_EQ(e.flags, 0u);
  EXPECT_EQ(e.vcoDivider, 0);
  // The multiplier clears to 1, not 0, because Ratio divides by it when the divider is outside the
  // loop.
  EXPECT_EQ(e.vcoMultiplier, 1);
  EXPECT_EQ(e.checkResult, 0);
  EXPECT_EQ(e.prescalerP, 0);
  EXPECT_EQ(e.modulus, 0);
  EXPECT_EQ(e.pdFrequency, 0);
  EXPECT_EQ(e.channelStep, 0);
  EXPECT_EQ(e.modulusMin, 0);
  EXPECT_EQ(e.modulusMax, 0);
  EXPECT_EQ(e.bands.count, 0);
  EXPECT_EQ(e.bands.vcoMax, 0);
  // A reused entry must not show the prescaler remark of the configuration it held before.
  EXPECT_EQ(e.prescalerText, "");
}

TEST(ChipConfigEntry, ClearAndDefault) {
  ChipConfigEntry e;
  // Sets the six lowest bits, so the comparison after MakeDefault shows that the flags are
  // replaced and not merely added to.
  e.flags = 0x3f;
  e.vcoDivider = 5;
  e.vcoMultiplier = 2;
  e.modulus = 9;
  e.pdFrequency = 1;
  e.MakeDefault();
  EXPECT_EQ(e.flags, ChipConfigEntry::kDefault);
  EXPECT_EQ(e.vcoDivider, 1);
  EXPECT_EQ(e.vcoMultiplier, 1);
  EXPECT_EQ(e.modulus, 0);
  EXPECT_EQ(e.pdFrequency, 0);
  // Only outside the loop does the VCO divider change what the loop sees.
  e.vcoDivider = 6;
  e.vcoMultiplier = 4;
  EXPECT_EQ(e.Ratio(), 1.0);
  e.flags = ChipConfigEntry::kDividerOutside;
  // Divider 6 over multiplier 4 gives 1.5. The same numbers gave 1.0 above, where the outside flag
  // was not set.
  EXPECT_EQ(e.Ratio(), 1.5);
}

TEST(PLLChipShortform, CellsAndLinks) {
  OldRecord r;
  r.fMinV = 45.6e6;
  PLLChipShortform s = Load(r.Bytes());
  s.presenceMask |= PLLChipShortform::kHasFMinVCO | PLLChipShortform::kHasPDNoiseFloor |
                    PLLChipShortform::kHasVccMin | PLLChipShortform::kHasIcc |
                    PLLChipShortform::kHasPDFlickerFom;
  // "%.0f" from 100 up, "%.2g" below.
  EXPECT_EQ(s.CellText(0), "KX100");
  EXPECT_EQ(s.CellText(3), "both");
  EXPECT_EQ(s.CellText(4), "");
  // 45.6e6 Hz is 45.6 in MHz, which is below 100 and so is rounded to two significant digits,
  // giving 46.
  EXPECT_EQ(s.CellText(5), "46");
  EXPECT_EQ(s.CellText(6), "3000");
  // The choice of format cannot rest on the signed value: -218 is below 100, and two significant
  // digits would print it as -2.2e+02.
  EXPECT_EQ(s.CellText(7), "-218");
  EXPECT_EQ(s.CellText(8), "-110");
  EXPECT_EQ(s.CellText(9), "250");
  EXPECT_EQ(s.CellText(10), "2.7");
  EXPECT_EQ(s.CellText(11), "");
  // The current is kept in amperes and shown in milliamperes, so 0.012 becomes 12.
  EXPECT_EQ(s.CellText(13), "12");
  s.options = 0x2;
  EXPECT_EQ(s.CellText(3), "frac-N");

  EXPECT_TRUE(s.HasLink(0));
  // The record holds the address without a scheme, and the link text adds it.
  EXPECT_EQ(s.GetLinkText(0), "http://kestrel.example/kx100.pdf");
  EXPECT_FALSE(s.HasLink(1));
  // The manufacturer link depends on this switch as well as on the address: the address was
  // already loaded when HasLink(1) returned false.
  s.manufacturerShown = 1;
  EXPECT_TRUE(s.ShowsLinkText(1));
  EXPECT_EQ(s.GetLinkText(1), "http://kestrel.example");
  // An index past the two links gives an empty text, not an error.
  EXPECT_EQ(s.GetLinkText(2), "");
}

}  // namespace
