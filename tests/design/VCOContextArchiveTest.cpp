// Tests of the VCO record's archive form: golden band bytes, round trips and every older version.
#include <gtest/gtest.h>

#include "design/VCOContext.h"
#include "tests/design/TestBytes.h"

namespace {

// Sizes the vector first and then fills it by index, so an empty list gives a vector of length 0.
Vector<double> Numbers(std::initializer_list<double> values) {
  Vector<double> v(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v[i++] = x;
  return v;
}

using Band = VCOContext::VCOTuningBand;

// python3: struct.pack('<hI', 2, 1) + bytes([2]) + b'B1' + struct.pack('<5d', 1e8, 2e8, 0, 0.5, 4.5)
//          + struct.pack('<i', 0) + struct.pack('<i4d', 4, 0, 1e8, 5, 2e8)
const char kBand[] =
    "0200010000000242310000000084d797410000000084d7a7410000000000000000000000000000e03f00000000000012"
    "40000000000400000000000000000000000000000084d7974100000000000014400000000084d7a741";

// Must stay in step with kBand: the golden test compares its stored bytes with that string. The
// flag word is stored as 1, and BandFmaxNom is left at its initial 0, which is the third double in
// the string. The version tests also rely on the nonzero Vmin and Vmax to show that a load
// replaces them.
Band SampleBand() {
  Band b;
  b.flags = Band::kOwnVoltageLimits;
  b.name = "B1";
  b.BandFmin = 1e8;
  b.BandFmax = 2e8;
  b.Vmin = 0.5;
  b.Vmax = 4.5;
  b.table = Numbers({0, 1e8, 5, 2e8});
  return b;
}

// Adapts a band to the one-argument Serialize, because the band's own Serialize also needs to be
// told which form to use: 0 for the form that begins with a version number, 1 for the bare legacy
// form. It holds a reference, so a load writes straight into the caller's band, which must outlive
// the adapter.
struct BandArchive {
  Band& band;
  int legacy;
  void Serialize(platform::Archive& ar) { band.Serialize(ar, legacy); }
};

// Storing the loaded band again and comparing bytes also covers the fields that have no check of
// their own.
TEST(TuningBandArchive, GoldenBytesWithoutPhaseNoise) {
  Band b = SampleBand();
  BandArchive store{b, 0};
  std::vector<std::uint8_t> bytes = StoreBytes(store);
  EXPECT_EQ(bytes, FromHex(kBand));
  Band back;
  BandArchive load{back, 0};
  ASSERT_TRUE(LoadBytes(load, bytes));
  EXPECT_EQ(back.Vmax, 4.5);
  EXPECT_EQ(StoreBytes(load), bytes);
}

// The marker is a 32-bit integer stored low byte first, so its value 1 shows in byte 49. The table
// comes after the phase noise, so reading back its length of 4 shows that the load consumed
// exactly the optional part.
TEST(TuningBandArchive, OwnPhaseNoiseFollowsItsMarker) {
  Band b = SampleBand();
  b.SetOwnPhaseNoise(true);
  b.phaseNoise.kind = PhaseNoiseData::kLeeson;
  BandArchive store{b, 0};
  std::vector<std::uint8_t> bytes = StoreBytes(store);
  EXPECT_EQ(bytes.size(), FromHex(kBand).size() + 152);  // the phase-noise record follows the int 1
  EXPECT_EQ(bytes[49], 1);                               // after 2 + 4 + 3 + 5 x 8 bytes
  Band back;
  BandArchive load{back, 0};
  ASSERT_TRUE(LoadBytes(load, bytes));
  EXPECT_EQ(back.phaseNoise.kind, PhaseNoiseData::kLeeson);
  EXPECT_EQ(back.table.n, 4);
}

// Both loads go into a filled SampleBand, so the zeros expected afterwards prove that fields
// lacking in the old form are reset, not left over. Version 1 has flags but no nominal maximum,
// voltage limits or phase-noise marker. The legacy form has no version or flags either, so the
// caller must say which form it is.
TEST(TuningBandArchive, VersionOneAndLegacyForms) {
  platform::Archive v1 = platform::Archive::ForStoring();
  v1.WriteInt16(1);
  v1.WriteUInt32(2);
  v1.WriteString("old");
  v1.WriteDouble(1e8);
  v1.WriteDouble(2e8);
  Numbers({0, 1e8}).Serialize(v1);
  Band fromV1 = SampleBand();
  BandArchive load{fromV1, 0};
  ASSERT_TRUE(LoadBytes(load, v1.Bytes()));
  EXPECT_EQ(fromV1.flags, 2u);
  EXPECT_EQ(fromV1.Vmax, 0);
  EXPECT_EQ(fromV1.table.n, 2);

  platform::Archive legacy = platform::Archive::ForStoring();
  legacy.WriteString("legacy");
  legacy.WriteDouble(3e8);
  legacy.WriteDouble(4e8);
  Numbers({1, 3e8, 2, 4e8}).Serialize(legacy);
  Band fromLegacy = SampleBand();
  BandArchive loadLegacy{fromLegacy, 1};
  ASSERT_TRUE(LoadBytes(loadLegacy, legacy.Bytes()));
  EXPECT_EQ(fromLegacy.name, "legacy");
  EXPECT_EQ(fromLegacy.flags, 0u);
  EXPECT_EQ(fromLegacy.Vmin, 0);
  EXPECT_EQ(fromLegacy.BandFmaxNom, 0);
  EXPECT_EQ(fromLegacy.BandFmax, 4e8);
}

TEST(VCOContextArchive, SizeOfANewRecord) {
  // 2 + texts 1 + 1 + kind, law 8 + notes 1 + word 4 + texts 3 + 6 doubles + text 1 + int 4 + double 8
  // + 4 + 3 doubles + count 4 + 4 + 3 doubles + 4 + 4 + 2 doubles + 3 doubles + 7 values of 14
  // + table 4 + phase noise 152 + list 4 + 12 values of 14, summed in python3: 671.
  VCOContext vco(nullptr);
  EXPECT_EQ(StoreBytes(vco).size(), 671u);
}

// Gives many items values unlike those of a new record, so that a lost or misplaced one shows up.
// Only the second band has its own phase noise, which puts both marker values in one archive.
// loaded and lastDivider are set so that the round trip can show they are left out.
VCOContext RichRecord() {
  VCOContext vco(nullptr);
  vco.modelName = "V800";
  vco.Notes = "notes";
  vco.Manuf = "maker";
  vco.tuningLaw = VCOContext::kMultiband;
  vco.Multiband = Numbers({0, 0, 0, 1e8, 1.2e9, 2});
  vco.DividerN.SetTable(Numbers({1, 2, 4}));
  vco.options = 0x102;
  vco.NomKv = 3e7;
  vco.TempData.SetValue(25);
  vco.libraryStamp = 0x12345678;
  vco.TuningBands.dimension(2);
  vco.TuningBands[0] = SampleBand();
  vco.TuningBands[1] = SampleBand();
  vco.TuningBands[1].name = "B2";
  vco.TuningBands[1].SetOwnPhaseNoise(true);
  vco.loaded = 1;
  vco.lastDivider = 4;
  return vco;
}

TEST(VCOContextArchive, RoundTrip) {
  VCOContext vco = RichRecord();
  std::vector<std::uint8_t> bytes = StoreBytes(vco);
  VCOContext back(nullptr);
  ASSERT_TRUE(LoadBytes(back, bytes));
  EXPECT_EQ(back.modelName, "V800");
  ASSERT_EQ(back.TuningBands.n, 2);
  EXPECT_EQ(back.TuningBands[1].name, "B2");
  EXPECT_EQ(back.DividerN.table.n, 3);
  EXPECT_EQ(back.loaded, 0);  // not archived
  EXPECT_EQ(back.lastDivider, 0);
  // Equal bytes alone would not reveal an item that is skipped in both directions, hence the
  // separate field checks above.
  EXPECT_EQ(StoreBytes(back), bytes);
}

TEST(VCOContextArchive, RefusesNewerVersionsAndBadBandCounts) {
  VCOContext vco = RichRecord();
  std::vector<std::uint8_t> bytes = StoreBytes(vco);
  std::vector<std::uint8_t> newer = bytes;
  // The version is a 16-bit number stored low byte first, so changing byte 0 alone turns 12 into
  // 13.
  newer[0] = 13;
  VCOContext back(nullptr);
  try {
    LoadBytes(back, newer);
    FAIL() << "a newer VCO record was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string(e.what()).find("VCO record of version 13 was written by a newer version"),
              std::string::npos)
        << e.what();
  }
  // The band count sits after the external-inductor numbers: find it by storing a marker count.
  VCOContext probe(nullptr);
  std::vector<std::uint8_t> plain = StoreBytes(probe);
  // Adds up to 109. This holds only for a new record, where each text is empty and takes one
  // length byte; the texts in RichRecord would move the count further on.
  const std::size_t countAt = 2 + 1 + 1 + 8 + 1 + 4 + 3 + 48 + 1 + 4 + 8 + 4 + 24;
  ASSERT_EQ(plain[countAt], 0);
  // As signed 32-bit numbers these are -1 and the largest positive value, so both a negative count
  // and one far beyond the data must be refused.
  for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
    std::vector<std::uint8_t> bad = plain;
    // Writes the count low byte first, as the archive stores it: i = 1 takes bits 8 to 15.
    for (int i = 0; i < 4; ++i) bad[countAt + i] = static_cast<std::uint8_t>(count >> (8 * i));
    VCOContext damaged(nullptr);
    EXPECT_THROW(LoadBytes(damaged, bad), platform::ArchiveError) << count;
  }
}

// An older VCO record written item by item as its version had it.
std::vector<std::uint8_t> OldRecord(int version) {
  // The version conditions add up: version 7, for example, also writes what 2 to 6 introduced. The
  // order of writes is the file format, so a new item must go exactly where the reader expects it.
  platform::Archive out = platform::Archive::ForStoring();
  ParamValue v;
  // Every ParamValue written below is 7, which lets the test tell a value that was read from one
  // that was defaulted.
  v.SetValue(7);
  out.WriteInt16(static_cast<std::int16_t>(version));
  out.WriteString("m");
  out.WriteString("s");
  out.WriteInt32(0);
  out.WriteInt32(4);
  if (version >= 2) out.WriteString("notes");
  if (version >= 4) {
    out.WriteUInt32(0x20);
    for (const char* t : {"maker", "www", "page"}) out.WriteString(t);
    for (int i = 0; i < 6; ++i) out.WriteDouble(1.5);
    out.WriteString("spare");
    out.WriteInt32(3);
    out.WriteDouble(0.1);
  }
  if (version >= 5) {
    out.WriteInt32(0x102);
    for (int i = 0; i < 3; ++i) out.WriteDouble(2e-9);
  }
  // Only the number of bands stands here. The bands themselves follow much later, after the
  // tables, so the reader has to remember the count until then.
  if (version >= 6) out.WriteInt32(2);
  if (version >= 7) {
    out.WriteUInt32(0x100);
    for (int i = 0; i < 3; ++i) out.WriteDouble(20);
    out.WriteUInt32(9);
  }
  if (version >= 8) {
    out.WriteInt32(5);
    out.WriteDouble(2e9);
    out.WriteDouble(0.8);
  }
  if (version >= 11)
    for (int i = 0; i < 3; ++i) out.WriteDouble(-90);
  for (int i = 0; i < 6; ++i) v.Serialize(out);
  // This seventh value is Ct.
  if (version >= 3) v.Serialize(out);
  Numbers({0, 1e8, 5, 2e8}).Serialize(out);
  PhaseNoiseData pn;
  pn.Serialize(out);
  if (version >= 4) {
    if (version <= 6) {
      // Two bands of three numbers, which the reader must widen to twelve.
      Numbers({1, 2, 3, 4, 5, 6}).Serialize(out);  // three numbers per band
    } else {
      Numbers({0, 0, 0, 1e8, 1.2e9, 2}).Serialize(out);
    }
  }
  if (version >= 5)
    for (int i = 0; i < 4; ++i) v.Serialize(out);
  if (version >= 6) {
    for (const char* name : {"A", "B"}) {
      // Up to version 10 a band has no version or flags of its own; from 11 it is stored in its
      // full form, the same one that kBand shows.
      if (version <= 10) {
        out.WriteString(name);
        out.WriteDouble(1e8);
        out.WriteDouble(2e8);
        Numbers({0, 1e8}).Serialize(out);
      } else {
        Band b = SampleBand();
        b.name = name;
        b.Serialize(out, 0);
      }
    }
  }
  if (version >= 7)
    for (int i = 0; i < 5; ++i) v.Serialize(out);
  if (version >= 9)
    for (int i = 0; i < 3; ++i) v.Serialize(out);
  if (version >= 10) v.Serialize(out);
  if (version >= 12)
    for (int i = 0; i < 3; ++i) v.Serialize(out);
  return out.Bytes();
}

class VCOVersion : public ::testing::TestWithParam<int> {};

// What each version holds, and what a reader sets for what it lacks.
TEST_P(VCOVersion, ReadsWhatTheVersionHolds) {
  const int version = GetParam();
  VCOContext vco(nullptr);  // loading fills a freshly made record
  // A value of 5 can come neither from the archive, which holds 7, nor from the default of 0, so
  // it would expose a load that leaves Ct untouched.
  vco.Ct.SetValue(5);
  ASSERT_TRUE(LoadBytes(vco, OldRecord(version)));
  EXPECT_EQ(vco.tuningLaw, 4);
  EXPECT_EQ(vco.Kv.value, 7);
  EXPECT_EQ(vco.Notes, version >= 2 ? "notes" : "");
  // Ct from 3; before that defaulted 0.
  EXPECT_EQ(vco.Ct.value, version >= 3 ? 7 : 0);
  EXPECT_EQ(vco.Ct.IsDefaulted(), version < 3);
  // Datasheet items from 4.
  EXPECT_EQ(vco.Manuf, version >= 4 ? "maker" : "");
  EXPECT_EQ(vco.Kv_tol, version >= 4 ? 0.1 : 0);
  // Multiband from 4, widened from three to six numbers per band up to 6.
  if (version < 4) {
    EXPECT_EQ(vco.Multiband.n, 0);
  } else if (version <= 6) {
    ASSERT_EQ(vco.Multiband.n, 12);
    // Each old triple becomes the last three numbers of a group of six, with zeros in front: 1, 2,
    // 3 turns into 0, 0, 0, 1, 2, 3.
    const double widened[12] = {0, 0, 0, 1, 2, 3, 0, 0, 0, 4, 5, 6};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(vco.Multiband[i], widened[i]) << i;
  } else {
    EXPECT_EQ(vco.Multiband.n, 6);
  }
  // External inductor and the limits from 5; before that the limits are not used.
  EXPECT_EQ(vco.LextType, version >= 5 ? 0x102 : 0);
  EXPECT_EQ(vco.Fmin.IsNotUsed(), version < 5);
  // Bands from 6: legacy form up to 10, full form from 11.
  if (version < 6) {
    EXPECT_EQ(vco.TuningBands.n, 0);
  } else {
    ASSERT_EQ(vco.TuningBands.n, 2);
    EXPECT_EQ(vco.TuningBands[1].name, "B");
    // Legacy bands carry no flags, so they must load with 0 even though the record around them has
    // a newer version.
    EXPECT_EQ(vco.TuningBands[0].flags, version >= 11 ? Band::kOwnVoltageLimits : 0u);
    EXPECT_EQ(vco.TuningBands[0].Vmax, version >= 11 ? 4.5 : 0);
  }
  EXPECT_EQ(vco.options, version >= 7 ? 0x100u : 0u);
  EXPECT_EQ(vco.libraryStamp, version >= 7 ? 9u : 0u);
  EXPECT_EQ(vco.V0.value, version >= 7 ? 7 : 0);
  EXPECT_EQ(vco.OutputType, version >= 8 ? 5 : 0);
  // Values lacking in older records end up in different states: these are marked as not used,
  // while Ct becomes a defaulted 0.
  EXPECT_EQ(vco.DesignKv.IsNotUsed(), version < 9);
  EXPECT_EQ(vco.MultibandModel.IsNotUsed(), version < 9);
  EXPECT_EQ(vco.MBAuxData.IsNotUsed(), version < 10);
  EXPECT_EQ(vco.NomKv, version >= 11 ? -90 : 0);
  EXPECT_EQ(vco.TempData.IsNotUsed(), version < 12);
}

// Range leaves out its end, so this runs versions 1 to 12. A new version needs a higher end here,
// a branch in OldRecord and a higher number in the test that refuses newer records.
INSTANTIATE_TEST_SUITE_P(Versions, VCOVersion, ::testing::Range(1, 13));

}  // namespace
