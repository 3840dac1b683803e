// Tests of the oscillator, prescaler and op-amp records: resets, presets and their archive forms.
#include <gtest/gtest.h>

#include "design/OpAmpData.h"
#include "design/OscillatorData.h"
#include "design/PLLDefaults.h"
#include "design/PrescalerData.h"
#include "tests/design/TestBytes.h"

namespace {

TEST(OscillatorData, StartsFromTheReferenceDefaults) {
  PLLDefaults defaults;
  // Changed before the record is built, because the constructor takes its starting values from
  // here.
  defaults.dRef_Frequency = 26e6;
  defaults.dRef_PNFloor = -165;
  OscillatorData osc(&defaults);
  EXPECT_EQ(osc.kind, 1);
  EXPECT_EQ(osc.Frequency.value, 26e6);
  // The value came from the defaults and was not entered, and the flag records that.
  EXPECT_EQ(osc.Frequency.flags, ParamValue::kDefaulted);
  EXPECT_EQ(osc.phaseNoise.floor.value, -165);
  EXPECT_EQ(osc.phaseNoise.corner.value, 1000);

  osc.modelName = "TCXO";
  osc.Fmin.SetValue(1e6);
  osc.kind = 0;
  osc.libraryStamp = 9;
  // Restores kind, stamp and frequency but leaves the model name and Fmin alone. The frequency
  // becomes 1e7 and not 26e6, since the defaults object given to the constructor is not consulted
  // again.
  osc.Reset(nullptr);  // the running application's defaults: fallback values here
  EXPECT_EQ(osc.kind, 1);
  EXPECT_EQ(osc.libraryStamp, 0u);
  EXPECT_EQ(osc.Frequency.value, 1e7);
  EXPECT_EQ(osc.modelName, "TCXO");
  EXPECT_EQ(osc.Fmin.value, 1e6);
}

TEST(PrescalerData, NewRecord) {
  PrescalerData p;
  EXPECT_EQ(p.kind, 1);
  EXPECT_EQ(p.divN.value, 2);
  EXPECT_EQ(p.divN.flags, ParamValue::kDefaulted);
  EXPECT_EQ(p.FMax.value, 1e11);
  EXPECT_EQ(p.noiseKind, 0);
  EXPECT_EQ(p.measuredAtInput, 1);
  EXPECT_EQ(p.PNLevel.value, -140);
  EXPECT_EQ(p.PN_MeasFreq.value, 1e9);
  // In a new record this value is marked as not used, unlike divN, which holds a default.
  EXPECT_EQ(p.PN_MeasN.flags, ParamValue::kNotUsed);
  p.Manuf = "maker";
  p.Vcc = 3.3;
  // Unlike the oscillator's Reset, which keeps the model name, this one empties the Manuf text as
  // well as zeroing Vcc.
  p.Reset();
  EXPECT_TRUE(p.Manuf.empty());
  EXPECT_EQ(p.Vcc, 0);
}

TEST(OpAmpData, ChipPresetThenClearKeepsTheRails) {
  OpAmpData op(nullptr);
  EXPECT_EQ(op.kind, OpAmpData::kCustom);
  EXPECT_EQ(op.VMax.value, 15);
  EXPECT_EQ(op.VMin.value, -15);
  EXPECT_EQ(op.Av.flags, ParamValue::kDefaulted);
  op.SetChipPreset();
  EXPECT_EQ(op.kind, 99);
  EXPECT_EQ(op.VNoise.value, 7e-9);
  EXPECT_EQ(op.VnCornerFreq.value, 20000);
  EXPECT_EQ(op.VNoise.flags, ParamValue::kSet);
  // Zeroes the noise and the kind but does not go back to the 15 and -15 of a new record: the
  // rails read 5.4 and 1.2 afterwards.
  op.Clear();
  EXPECT_EQ(op.kind, 0);
  EXPECT_EQ(op.VMax.value, 5.4);
  EXPECT_EQ(op.VMin.value, 1.2);
  EXPECT_EQ(op.VNoise.value, 0);
  EXPECT_EQ(op.Av.value, 1);
  // Both bits are present after Clear, whereas a new record has kDefaulted alone.
  EXPECT_EQ(op.Av.flags, ParamValue::kSet | ParamValue::kDefaulted);
}

// python3: struct.pack('<h', 4) + b'\0\0' + struct.pack('<i', 1) + b'\0' + struct.pack('<I', 0)
//          + b''.join(struct.pack('<hdI', 2, v, 2) for v in (0, 0, 0, 0, 0, 15, -15, 0, 0, 1))
const char kDefaultOpAmp[] =
    "040000000100000000000000000200000000000000000002000000020000000000000000000200000002000000000000"
    "000000020000000200000000000000000002000000020000000000000000000200000002000000000000002e40020000"
    "0002000000000000002ec002000000020000000000000000000200000002000000000000000000020000000200000000"
    "000000f03f02000000";

// Pins the exact bytes of a new record. A round trip cannot notice a layout change made to writer
// and reader alike; this comparison can, and such a change would leave existing archives
// unreadable.
TEST(RecordArchive, GoldenOpAmp) {
  OpAmpData op(nullptr);
  EXPECT_EQ(StoreBytes(op), FromHex(kDefaultOpAmp));
}

// Sizes of freshly made records: texts of one byte each, values without tables (14 bytes),
// a phase-noise record of 152 bytes.
TEST(RecordArchive, SizesOfNewRecords) {
  OscillatorData osc(nullptr);
  // In order: version, three texts, kind, notes, stamp, the frequency, the phase noise and the two
  // values that version 4 added; 208 bytes in total. An empty text takes one byte, for its length.
  EXPECT_EQ(StoreBytes(osc).size(), 2u + 3 + 4 + 1 + 4 + 14 + 152 + 2 * 14);
  PrescalerData pre;
  // Version, four texts, three integers, the stamp and eleven values: 176 bytes.
  EXPECT_EQ(StoreBytes(pre).size(), 2u + 4 + 3 * 4 + 4 + 11 * 14);
  OpAmpData op(nullptr);
  // 13 bytes ahead of ten values of 14 make 153, the length of the golden record above.
  EXPECT_EQ(StoreBytes(op).size(), 2u + 2 + 4 + 1 + 4 + 10 * 14);
}

// Each record is stored, loaded into a new one and stored again. Comparing the two byte strings
// covers the archived fields that are not checked by name.
TEST(RecordArchive, RoundTrips) {
  OscillatorData osc(nullptr);
  osc.modelName = "VCXO 26";
  osc.Notes = "note";
  // The top bit is set, so the stamp has to survive as a full unsigned 32-bit number.
  osc.libraryStamp = 0xDEADBEEF;
  osc.Fmax.SetValue(27e6);
  osc.phaseNoise.kind = 2;
  std::vector<std::uint8_t> bytes = StoreBytes(osc);
  OscillatorData oscBack(nullptr);
  ASSERT_TRUE(LoadBytes(oscBack, bytes));
  EXPECT_EQ(oscBack.modelName, "VCXO 26");
  EXPECT_EQ(oscBack.libraryStamp, 0xDEADBEEF);
  EXPECT_EQ(StoreBytes(oscBack), bytes);

  PrescalerData pre;
  pre.modelName = "div";
  // A value with a table takes more than the plain 14 bytes, so this also checks that the fields
  // after it are still read from the right position.
  pre.divN.SetTable(Vector<double>(2));
  pre.noiseKind = 2;
  // Left out of the archive, so the copy keeps its empty text and the bytes still agree.
  pre.Manuf = "not archived";
  bytes = StoreBytes(pre);
  PrescalerData preBack;
  ASSERT_TRUE(LoadBytes(preBack, bytes));
  EXPECT_EQ(preBack.divN.table.n, 2);
  EXPECT_EQ(preBack.noiseKind, 2);
  EXPECT_TRUE(preBack.Manuf.empty());
  EXPECT_EQ(StoreBytes(preBack), bytes);

  OpAmpData op(nullptr);
  op.SetChipPreset();
  op.Description = "integrated";
  bytes = StoreBytes(op);
  OpAmpData opBack(nullptr);
  ASSERT_TRUE(LoadBytes(opBack, bytes));
  EXPECT_EQ(opBack.kind, 99);
  EXPECT_EQ(StoreBytes(opBack), bytes);
}

// Old forms, written item by item as their versions had them.
std::vector<std::uint8_t> OldOscillator(int version) {
  platform::Archive out = platform::Archive::ForStoring();
  out.WriteInt16(static_cast<std::int16_t>(version));
  out.WriteString("a");
  out.WriteString("model");
  out.WriteString("b");
  out.WriteInt32(0);
  // Version 2 added the notes and version 3 the stamp, both ahead of the values and not at the
  // end, so a reader has to branch on the version in the middle of the record.
  if (version >= 2) out.WriteString("notes");
  if (version >= 3) out.WriteUInt32(5);
  ParamValue f;
  f.SetValue(20e6);
  f.Serialize(out);
  PhaseNoiseData pn;
  pn.Serialize(out);
  // Version 4 appended two more values; the reading test looks for 20e6 in Fmax.
  if (version >= 4) {
    f.Serialize(out);
    f.Serialize(out);
  }
  return out.Bytes();
}

// Writes a prescaler as versions 1 to 3 did: the stamp arrived with version 2, the last two of the
// eleven values with version 3. All values are 8, which is easily told from the defaults the
// reader fills in.
std::vector<std::uint8_t> OldPrescaler(int version) {
  platform::Archive out = platform::Archive::ForStoring();
  out.WriteInt16(static_cast<std::int16_t>(version));
  for (const char* text : {"m", "s1", "s2", "n"}) out.WriteString(text);
  out.WriteInt32(0);
  out.WriteInt32(1);
  out.WriteInt32(0);
  if (version >= 2) out.WriteUInt32(5);
  ParamValue v;
  v.SetValue(8);
  for (int i = 0; i < 9; ++i) v.Serialize(out);
  if (version >= 3) {
    v.Serialize(out);
    v.Serialize(out);
  }
  return out.Bytes();
}

// Writes an op-amp as versions 1 to 4 did: notes from version 2, three more values from 3, the
// stamp from 4. The stamp stands before the values although it is the latest addition.
std::vector<std::uint8_t> OldOpAmp(int version) {
  platform::Archive out = platform::Archive::ForStoring();
  out.WriteInt16(static_cast<std::int16_t>(version));
  out.WriteString("m");
  out.WriteString("d");
  out.WriteInt32(2);
  if (version >= 2) out.WriteString("notes");
  if (version >= 4) out.WriteUInt32(5);
  ParamValue v;
  v.SetValue(8);
  for (int i = 0; i < 7; ++i) v.Serialize(out);
  if (version >= 3)
    for (int i = 0; i < 3; ++i) v.Serialize(out);
  return out.Bytes();
}

// What a given version should yield. The stamp is 5 where the old form wrote one and 0 where it
// had none.
struct VersionCase {
  int version;
  bool notes;
  std::uint32_t stamp;
  bool lateValues;  // the values the version added last were read
};

class OscillatorVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(OscillatorVersion, Reads) {
  OscillatorData osc(nullptr);
  ASSERT_TRUE(LoadBytes(osc, OldOscillator(GetParam().version)));
  EXPECT_EQ(osc.modelName, "model");
  EXPECT_EQ(osc.Notes.empty(), !GetParam().notes);
  EXPECT_EQ(osc.libraryStamp, GetParam().stamp);
  EXPECT_EQ(osc.Frequency.value, 20e6);
  // Before version 4 the archive holds no Fmax, and the new record's 0 remains.
  EXPECT_EQ(osc.Fmax.value, GetParam().lateValues ? 20e6 : 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, OscillatorVersion, ::testing::Values(
    VersionCase{1, false, 0, false},
    VersionCase{2, true, 0, false},
    VersionCase{3, true, 5, false},
    VersionCase{4, true, 5, true}));
// clang-format on

class PrescalerVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PrescalerVersion, Reads) {
  PrescalerData p;
  // This and the next value are set beforehand to show that loading an older archive puts them
  // back to their defaults and does not leave the 3 and 4 in place.
  p.PNFlickerAlpha.SetValue(3);
  p.PN_MeasN.SetValue(4);
  ASSERT_TRUE(LoadBytes(p, OldPrescaler(GetParam().version)));
  EXPECT_EQ(p.libraryStamp, GetParam().stamp);
  EXPECT_EQ(p.PN_MeasFreq.value, 8);
  if (GetParam().lateValues) {
    EXPECT_EQ(p.PNFlickerAlpha.value, 8);
    // The archived value replaces the not-used mark, flags included.
    EXPECT_EQ(p.PN_MeasN.flags, ParamValue::kSet);
  } else {
    EXPECT_EQ(p.PNFlickerAlpha.value, 1);
    EXPECT_EQ(p.PNFlickerAlpha.flags, ParamValue::kSet | ParamValue::kDefaulted);
    EXPECT_TRUE(p.PN_MeasN.IsNotUsed());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, PrescalerVersion, ::testing::Values(
    VersionCase{1, true, 0, false},
    VersionCase{2, true, 5, false},
    VersionCase{3, true, 5, true}));
// clang-format on

class OpAmpVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(OpAmpVersion, Reads) {
  OpAmpData op(nullptr);
  ASSERT_TRUE(LoadBytes(op, OldOpAmp(GetParam().version)));
  EXPECT_EQ(op.kind, 2);
  EXPECT_EQ(op.Notes.empty(), !GetParam().notes);
  EXPECT_EQ(op.libraryStamp, GetParam().stamp);
  // One of the seven values present since version 1, so it is 8 whatever the version; Av is among
  // the three added later and otherwise stays at its default of 1.
  EXPECT_EQ(op.VMin.value, 8);
  EXPECT_EQ(op.Av.value, GetParam().lateValues ? 8 : 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, OpAmpVersion, ::testing::Values(
    VersionCase{1, false, 0, false},
    VersionCase{2, true, 0, false},
    VersionCase{3, true, 0, true},
    VersionCase{4, true, 5, true}));
// clang-format on

TEST(RecordArchive, RefusesNewerVersions) {
  OscillatorData osc(nullptr);
  std::vector<std::uint8_t> bytes = OldOscillator(4);
  // The version is stored low byte first, so this turns 4 into 5. The rest of the record stays
  // well formed, which leaves the version as the only cause for the exception.
  bytes[0] = 5;
  EXPECT_THROW(LoadBytes(osc, bytes), platform::ArchiveError);
  PrescalerData pre;
  bytes = OldPrescaler(3);
  // Prescaler archives end at version 3, so 4 is already too new here, though it is the current
  // version of the other two records.
  bytes[0] = 4;
  EXPECT_THROW(LoadBytes(pre, bytes), platform::ArchiveError);
  OpAmpData op(nullptr);
  bytes = OldOpAmp(4);
  bytes[0] = 5;
  EXPECT_THROW(LoadBytes(op, bytes), platform::ArchiveError);
}

}  // namespace
