// Tests of the chip record's archive form: the current version, older versions and refused data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "design/PLLDefaults.h"
#include "design/VCOContext.h"
#include "tests/design/TestBytes.h"

namespace {

// Stores chip records into bytes in memory and reads them back, to pin down the archive form for
// versions 1 to 24. Store passes the wanted version to Serialize, 0 meaning the current one, while
// Load takes the version from the head of the bytes. Fill gives a record distinctive content for
// the round trips, which compare the bytes of a second store. Other tests write old archives field
// by field, and LaidOut builds the expected bytes without the record's own writer. Newer,
// truncated or impossible data has to end in an ArchiveError.
std::vector<std::uint8_t> Store(PLLChipData& chip, int version = 0) {
  platform::Archive out = platform::Archive::ForStoring("chips.lib");
  chip.Serialize(out, version);
  return out.Bytes();
}

// The result is true only if the reader used up every byte, so a field that it skips at the end
// fails the test too.
bool Load(PLLChipData& chip, const std::vector<std::uint8_t>& bytes) {
  platform::Archive in = platform::Archive::FromBytes(bytes, "chips.lib");
  chip.Serialize(in, 0);
  return in.AtEnd();
}

int CountDouble(const std::vector<std::uint8_t>& bytes, double x) {
  std::uint8_t pattern[8];
  std::memcpy(pattern, &x, 8);
  int found = 0;
  // Fields have no alignment in the archive, so every byte offset is tried. Adding 8 on the left
  // keeps the unsigned comparison right for arrays shorter than 8 bytes.
  for (std::size_t i = 0; i + 8 <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], pattern, 8) == 0) ++found;
  return found;
}

// A record with every kind of entry away from its default.
void Fill(PLLChipData& chip) {
  chip.keyText = "key";
  chip.modelName = "KSX5148";
  chip.Description = "Fractional-N synthesizer";
  chip.Notes = "notes";
  chip.NotesFile = "notes.txt";
  chip.Datasheet = "ds.pdf";
  chip.OnlineDatasheet = "example.com/ds";
  chip.Schematic = "sch";
  chip.IntegratedVCO = "vco";
  chip.SchematicBlock = "block";
  chip.DefaultsBlock = "defaults";
  chip.Family = "KSX514x";
  chip.Ver = 3;
  chip.recordKind = 1;
  chip.fastlockMode = 2;
  chip.pdType = 3;
  chip.pdPolarities = 2;
  chip.PD_Types = 0x108;
  chip.PDIcpSetType = 2;
  chip.LD_Types = 0x4;
  chip.ldKind = 1;
  chip.speedupMode = 1;
  chip.timeoutKind = 1;
  chip.SpeedupTypes = 0x10;
  chip.Options = PLLChipData::FRACTIONAL_N | PLLChipData::OPT_OBSOLETE;
  chip.infoFlags = PLLChipData::VCO_DIV_OUTSIDE | PLLChipData::INFO_VCCMAX;
  chip.Manuf = "maker";
  chip.ManufWWW = "example.com";
  chip.Config = "cfg";
  chip.VccMax = 3.6;
  chip.VccMin = 2.7;
  chip.Vp = 5.5;
  chip.Icc = 0.02;
  chip.PNMode = {"Low noise", "Low spur"};
  chip.libraryStamp = 0xdeadbeef;
  chip.Outputs = {"RFout", "Aux"};
  chip.AuxOutputName = "aux";
  chip.AuxDivName = "auxdiv";
  chip.AuxOutputOptions = 5;
  chip.offsetDirection = 1;
  chip.ExtOptions = PLLChipData::EXTOPT_HIDE_TD_PDOUTPUT;
  chip.refAmpIndex = 2;
  chip.RefInAmps = {"0.5 V", "1 V"};
  // The members are, in order, slew rate, specify id, amplitude and rise time, which is also their
  // order in the archive.
  chip.refInput = {1e9, 3, 0.8, 2e-9};
  // The three lists get different lengths, 3, 2 and 1, so that lists read in the wrong order show.
  chip.numberList = Vector<double>(3);
  chip.pdList1 = Vector<double>(2);
  chip.pdList2 = Vector<double>(1);
  // Every entry gets its own value, so that a field read into the wrong place shows.
  double v = 100;
  // Values run 100, 101, 102 and so on in the order of this list. A new parameter belongs here as
  // well, or the round trips will only ever see it with its default.
  for (ParamValue* p : {&chip.FixedPrescaler,
                        &chip.PrescalerN,
                        &chip.MinCtgsDivideRatio,
                        &chip.NBits,
                        &chip.NMax,
                        &chip.NMin,
                        &chip.NMaxFrac,
                        &chip.NMinFrac,
                        &chip.NValues,
                        &chip.FMax_V,
                        &chip.FMin_V,
                        &chip.FMax_VMultiband,
                        &chip.FMax_PrescalerOut,
                        &chip.nVCO_Div,
                        &chip.MinFractionality,
                        &chip.MaxFractionality,
                        &chip.MOD1,
                        &chip.reservedB,
                        &chip.SigDeltaOrder,
                        &chip.RefInJitterData,
                        &chip.RBits,
                        &chip.RMin,
                        &chip.RMax,
                        &chip.Rvalues,
                        &chip.FMax_R,
                        &chip.FMin_R,
                        &chip.PD_VSupply,
                        &chip.PD_Vmin,
                        &chip.PD_Vmax,
                        &chip.FMax_PD,
                        &chip.FMax_PD_Frac,
                        &chip.FMin_PD,
                        &chip.PD_Cout,
                        &chip.Rset,
                        &chip.RSet_Vx,
                        &chip.RSet_R0,
                        &chip.RSet_Min,
                        &chip.RSet_Max,
                        &chip.RSet_Nom,
                        &chip.RSet_Inom,
                        &chip.Icp,
                        &chip.leakage,
                        &chip.ABPulseWidth,
                        &chip.reservedA,
                        &chip.PDNoiseFloor,
                        &chip.PDNoiseFloorFrac,
                        &chip.PD_PN10kHz,
                        &chip.PD_HiKres,
                        &chip.IcpOffset,
                        &chip.RX,
                        &chip.PD_FOM_Freq,
                        &chip.PD_FOM_Icp,
                        &chip.PD_FlickerFOM_Freq,
                        &chip.PD_FlickerFOM_Icp,
                        &chip.PD_Isink,
                        &chip.PD_Rload,
                        &chip.CSR_Cycles,
                        &chip.FracNSpurBase,
                        &chip.PD_IBS,
                        &chip.Vhigh,
                        &chip.Vlow,
                        &chip.LD_Params,
                        &chip.LD_Tpass,
                        &chip.LD_Tfail,
                        &chip.LD_Npass,
                        &chip.LD_Tpass_FracN,
                        &chip.LD_Tfail_FracN,
                        &chip.LD_Npass_FracN,
                        &chip.RefIntervals,
                        &chip.TimeoutPeriod,
                        &chip.HighIcp,
                        &chip.PHI_IcpMult,
                        &chip.PHI_on_Icp,
                        &chip.reservedC,
                        &chip.R_SW1,
                        &chip.R_SW3,
                        &chip.nAuxDiv})
    p->SetValue(v++);
  // One entry is made table-valued, so that the optional table behind the flag word is exercised
  // as well.
  chip.PD_FOM_Freq.SetTable(Vector<double>(4));
  chip.dVCO_DivJitter.SetValue(2.5e-13);
  chip.dAuxDivJitter.SetValue(1.2345678e-13);  // a value that appears nowhere else
  chip.GetOrCreateIntegratedVCO().modelName = "on-chip VCO";
}

class ChipArchive : public ::testing::Test {
 protected:
  // Chips are constructed with a pointer to these defaults. As a fixture member they outlive the
  // chips made in a test body.
  PLLDefaults defaults;
};

TEST_F(ChipArchive, CurrentVersionRoundTrip) {
  PLLChipData chip(&defaults);
  Fill(chip);
  std::vector<std::uint8_t> bytes = Store(chip);
  // The version is a 16-bit number with its low byte first: 24 is stored as the bytes 24 and 0.
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 24);
  // One copy belongs to the version 12 entries and one to those of version 13; removing either
  // would shift everything behind it.
  EXPECT_EQ(CountDouble(bytes, 1.2345678e-13), 2);  // "dAuxDivJitter" is stored twice

  PLLChipData back(&defaults);
  ASSERT_TRUE(Load(back, bytes));
  // Comparing the bytes of a second store covers each stored field, including those without a
  // check of their own below.
  EXPECT_EQ(Store(back), bytes);
  EXPECT_EQ(back.modelName, "KSX5148");
  EXPECT_EQ(back.Family, "KSX514x");
  EXPECT_EQ(back.recordKind, 1);
  EXPECT_EQ(back.Options, PLLChipData::FRACTIONAL_N | PLLChipData::OPT_OBSOLETE);
  EXPECT_EQ(back.ExtOptions, PLLChipData::EXTOPT_HIDE_TD_PDOUTPUT);
  EXPECT_EQ(back.libraryStamp, 0xdeadbeefu);
  EXPECT_EQ(back.PNMode, chip.PNMode);
  EXPECT_EQ(back.RefInAmps, chip.RefInAmps);
  EXPECT_EQ(back.refInput.specifyId, 3);
  EXPECT_EQ(back.refInput.riseTime, 2e-9);
  EXPECT_EQ(back.dAuxDivJitter.value, 1.2345678e-13);
  EXPECT_EQ(back.MOD1.value, chip.MOD1.value);
  EXPECT_EQ(back.HighIcp.value, chip.HighIcp.value);
  EXPECT_EQ(back.PD_FOM_Freq.GetTableSize(), 4);
  EXPECT_EQ(back.numberList.n, 3);
  ASSERT_TRUE(back.HasIntegratedVCO());
  EXPECT_EQ(back.GetIntegratedVCO()->modelName, "on-chip VCO");
}

TEST_F(ChipArchive, WithoutIntegratedVCO) {
  PLLChipData chip(&defaults);
  PLLChipData back(&defaults);
  // The target starts with a VCO, so the load has to remove it, not just refrain from making one.
  back.GetOrCreateIntegratedVCO();
  ASSERT_TRUE(Load(back, Store(chip)));
  EXPECT_FALSE(back.HasIntegratedVCO());
}

// Every version the reader accepts is written back unchanged.
class ChipArchiveVersions : public ::testing::TestWithParam<int> {};

TEST_P(ChipArchiveVersions, RoundTripAtThatVersion) {
  PLLDefaults defaults;
  PLLChipData chip(&defaults);
  Fill(chip);
  std::vector<std::uint8_t> bytes = Store(chip, GetParam());
  EXPECT_EQ(bytes[0], GetParam());
  PLLChipData back(&defaults);
  ASSERT_TRUE(Load(back, bytes));
  // Fields that this version lacks are lost in the load, but they are not written again either, so
  // the bytes still agree.
  EXPECT_EQ(Store(back, GetParam()), bytes);
  // The integrated VCO is stored from version 8 on; older data leaves the record without one.
  EXPECT_EQ(back.HasIntegratedVCO(), GetParam() >= 8);
}

// The end of Range is exclusive: this runs versions 1 to 24. Raise it together with the current
// version.
INSTANTIATE_TEST_SUITE_P(Versions, ChipArchiveVersions, ::testing::Range(1, 25));

TEST_F(ChipArchive, VersionNineFillsTheLaterEntries) {
  PLLChipData chip(&defaults);
  Fill(chip);
  std::vector<std::uint8_t> bytes = Store(chip, 9);
  PLLChipData back(&defaults);
  Fill(back);  // whatever the target held before
  ASSERT_TRUE(Load(back, bytes));
  EXPECT_TRUE(back.PNMode.empty());
  EXPECT_EQ(back.libraryStamp, 0u);
  // A record without a stored Ver gets 1, not 0; the field arrives with version 16.
  EXPECT_EQ(back.Ver, 1);
  EXPECT_EQ(back.SchematicBlock, "");
  EXPECT_EQ(back.DefaultsBlock, "");
  EXPECT_EQ(back.Family, "");
  EXPECT_EQ(back.AuxOutputName, "");
  EXPECT_EQ(back.AuxOutputOptions, 0);
  EXPECT_EQ(back.ExtOptions, 0u);
  EXPECT_EQ(back.offsetDirection, 0);
  EXPECT_EQ(back.refAmpIndex, 0);
  EXPECT_TRUE(back.RefInAmps.empty());
  EXPECT_EQ(back.refInput.specifyId, 0);
  // These entries joined the format in versions 12 to 24. Loading has to mark them as not used,
  // since the target was filled and would otherwise keep values of another chip.
  for (ParamValue* p :
       {&back.FMax_VMultiband, &back.PD_Isink, &back.PD_Rload, &back.PD_FOM_Freq, &back.PD_FOM_Icp,
        &back.PD_FlickerFOM_Freq, &back.PD_FlickerFOM_Icp, &back.PD_IBS, &back.MOD1, &back.RX, &back.Rvalues,
        &back.NMinFrac, &back.FMax_PD_Frac, &back.LD_Params})
    EXPECT_TRUE(p->IsNotUsed());
  // For this entry and the two after it, the old number must go as well: the value becomes 0
  // besides being marked as not used.
  EXPECT_EQ(back.FMin_PD.value, 0);
  EXPECT_TRUE(back.FMin_PD.IsNotUsed());
  EXPECT_EQ(back.PD_PN10kHz.value, 0);
  EXPECT_TRUE(back.PD_PN10kHz.IsNotUsed());
  EXPECT_EQ(back.RSet_Inom.value, 0);
  EXPECT_TRUE(back.RSet_Inom.IsNotUsed());
  // Present from version 9 on: read back.
  EXPECT_EQ(back.R_SW3.value, chip.R_SW3.value);
  EXPECT_EQ(back.Options, chip.Options);
}

TEST_F(ChipArchive, VersionOneByHand) {
  // The oldest form, written field by field: texts, ten integers, the divider
  // entries with the first number list, then the reference, detector, lock
  // and fastlock entries with the two detector lists.
  platform::Archive out = platform::Archive::ForStoring("old.lib");
  out.WriteInt16(1);
  for (const char* text : {"key", "KSX5332", "PLL", "sch"}) out.WriteString(text);
  // In order: recordKind, fastlockMode, pdType, pdPolarities, PD_Types, LD_Types, ldKind,
  // speedupMode, timeoutKind, SpeedupTypes. PDIcpSetType is not among them, as it enters between
  // PD_Types and LD_Types in version 3.
  for (int v : {0, 1, 2, 3, 0x1f, 0x4, 2, 1, 1, 0x3}) out.WriteInt32(v);
  // Each entry goes through ParamValue's own Serialize, so this test fixes the order of the
  // entries, while the layout of a single one is checked by the Layout class further down.
  auto entry = [&out](double x) {
    ParamValue p;
    p.SetValue(x);
    p.Serialize(out);
  };
  entry(8);  // PrescalerN
  Vector<double> list(1);
  list[0] = 42;
  list.Serialize(out);
  // MinCtgsDivideRatio, NBits, NMin, FMax_V and FMin_V. NMax is missing because it is stored from
  // version 6 on.
  for (double x : {56.0, 18.0, 3.0, 2.5e9, 1e8}) entry(x);
  // RBits, RMin, the two reference limits, the detector supply with its lowest and highest
  // voltage, FMax_PD, Icp, leakage and the noise floor.
  for (double x : {14.0, 1.0, 1e8, 1e4, 5.0, 0.1, 4.9, 1e8, 5e-3, 1e-9, -210.0}) entry(x);
  Vector<double>().Serialize(out);
  Vector<double>().Serialize(out);
  // Vhigh, Vlow, the three lock-detect entries, RefIntervals, TimeoutPeriod and HighIcp, which
  // closes the record in every version.
  for (double x : {4.5, 0.5, 2e-8, 1e-7, 5.0, 63.0, 1e-3, 0.01}) entry(x);

  PLLChipData chip(&defaults);
  ASSERT_TRUE(Load(chip, out.Bytes()));
  EXPECT_EQ(chip.modelName, "KSX5332");
  EXPECT_EQ(chip.Schematic, "sch");
  EXPECT_EQ(chip.fastlockMode, 1);
  EXPECT_EQ(chip.PD_Types, 0x1f);
  EXPECT_EQ(chip.PDIcpSetType, 0);
  EXPECT_EQ(chip.SpeedupTypes, 3);
  EXPECT_EQ(chip.PrescalerN.value, 8);
  EXPECT_EQ(chip.numberList[0], 42);
  EXPECT_EQ(chip.NBits.value, 18);
  EXPECT_EQ(chip.FMin_V.value, 1e8);
  EXPECT_EQ(chip.RBits.value, 14);
  EXPECT_EQ(chip.Icp.value, 5e-3);
  EXPECT_EQ(chip.PDNoiseFloor.value, -210);
  EXPECT_EQ(chip.Vhigh.value, 4.5);
  EXPECT_EQ(chip.RefIntervals.value, 63);
  EXPECT_EQ(chip.HighIcp.value, 0.01);
  EXPECT_EQ(chip.Options, 0u);
  EXPECT_EQ(chip.Ver, 1);
  // Entries added in versions 3 to 11 keep what construction gave them.
  EXPECT_EQ(chip.FracNSpurBase.value, -45);
  EXPECT_EQ(chip.Rset.value, defaults.dChipPD_RSet);
}

TEST_F(ChipArchive, NewerAndDamagedArchivesAreRefused) {
  PLLChipData chip(&defaults);
  std::vector<std::uint8_t> bytes = Store(chip);
  // Only the low version byte changes, to one above the current 24; the rest is still a
  // well-formed record.
  bytes[0] = 25;
  PLLChipData back(&defaults);
  // Caught by hand instead of with EXPECT_THROW, because the message text and the file name are
  // checked too.
  try {
    Load(back, bytes);
    FAIL() << "version 25 was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(e.Message().find("written by a newer version"), std::string::npos) << e.Message();
    EXPECT_EQ(e.File(), "chips.lib");
  }
  // Versions start at 1. The 0 that asks Store for the current version is not accepted as stored
  // data.
  bytes[0] = 0;
  EXPECT_THROW(Load(back, bytes), platform::ArchiveError);

  bytes = Store(chip);
  // An entry without a table ends in an 8-byte value and a 4-byte flag word, so the cut takes the
  // flags and one byte of the value.
  bytes.resize(bytes.size() - 5);  // truncated
  EXPECT_THROW(Load(back, bytes), platform::ArchiveError);

  // A count of noise-mode texts far beyond what the archive holds is refused
  // before anything is made for it. The count stands just before the length
  // byte of the first text.
  Fill(chip);
  bytes = Store(chip);
  const std::string first = "Low noise";
  auto at = std::search(bytes.begin(), bytes.end(), first.begin(), first.end());
  ASSERT_NE(at, bytes.end());
  // Steps back from the first character over its length byte and the 4-byte count, to the low byte
  // of the count.
  std::size_t count = static_cast<std::size_t>(at - bytes.begin()) - 1 - 4;
  // Confirms the position before it is patched: Fill gives two noise modes, so the low byte must
  // be 2.
  ASSERT_EQ(bytes[count], 2);
  // Setting the highest byte turns 2 into 0x40000002, or 1073741826.
  bytes[count + 3] = 0x40;  // about a billion texts
  EXPECT_THROW(Load(back, bytes), platform::ArchiveError);
}

TEST_F(ChipArchive, NegativePrescalerTableCountIsACorruptFile) {
  // Version 1 by hand up to the first entry: texts, ten integers, then a
  // PrescalerN flagged table-valued whose table count is -3. Loaded as a table
  // of -3 entries, it would throw later from its limits.
  platform::Archive out = platform::Archive::ForStoring("old.lib");
  out.WriteInt16(1);
  for (const char* text : {"key", "KSX5332", "PLL", "sch"}) out.WriteString(text);
  for (int v : {0, 1, 2, 3, 0x1f, 0x4, 2, 1, 1, 0x3}) out.WriteInt32(v);
  // A parameter entry starts with its own version, then come the value and the flags; the table
  // count follows only because the table flag is set.
  out.WriteInt16(2);
  out.WriteDouble(8);
  out.WriteUInt32(ParamValue::kSet | ParamValue::kTableValued);
  out.WriteInt32(-3);
  PLLChipData chip(&defaults);
  try {
    Load(chip, out.Bytes());
    FAIL() << "a PrescalerN table of -3 entries was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(e.Message().find("negative count -3"), std::string::npos) << e.Message();
  }
  // The refused count must not remain in the record, which still exists after the exception.
  EXPECT_GE(chip.PrescalerN.GetTableSize(), 0);
}

// ---------------------------------------------------------------- bytes laid out by hand

// Little-endian fields back to back, as the stored form holds them.
class Layout {
 public:
  // Going through the unsigned type of the same width keeps the bit pattern of negative numbers
  // and avoids sign extension in the wider Raw argument.
  Layout& I16(int v) { return Raw(static_cast<std::uint16_t>(v), 2); }
  Layout& I32(std::int32_t v) { return Raw(static_cast<std::uint32_t>(v), 4); }
  Layout& U32(std::uint32_t v) { return Raw(v, 4); }
  Layout& F64(double v) {
    std::uint64_t bits;
    // Copies the bit pattern; a cast would convert the number to an integer instead.
    std::memcpy(&bits, &v, 8);
    return Raw(bits, 8);
  }
  // Texts shorter than 255 characters: a length byte, then the characters.
  Layout& Text(const std::string& t) {
    bytes.push_back(static_cast<std::uint8_t>(t.size()));
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
  Layout& Texts(const std::vector<std::string>& texts) {
    I32(static_cast<std::int32_t>(texts.size()));
    for (const std::string& t : texts) Text(t);
    return *this;
  }
  Layout& Numbers(const Vector<double>& v) {
    I32(v.n);
    for (int i = 0; i < v.n; ++i) F64(v[i]);
    return *this;
  }
  // A parameter value: version 2, the value, the flag word, and the table when flag 0x10 is set.
  Layout& Value(const ParamValue& p) {
    // An entry without a table takes 14 bytes, 2 + 8 + 4.
    I16(2).F64(p.value).U32(p.flags);
    if (p.flags & 0x10) Numbers(p.table);
    return *this;
  }
  template <class... P>
  Layout& Values(const P&... p) {
    (Value(p), ...);
    return *this;
  }
  std::vector<std::uint8_t> bytes;

 private:
  Layout& Raw(std::uint64_t v, int n) {
    // Shifting takes the low byte first whatever the byte order of the machine: 0x0108 in two
    // bytes becomes 08 01.
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
};

// The stored form of `c` at version v, field by field in file order, with the version gates.
std::vector<std::uint8_t> LaidOut(const PLLChipData& c, int v) {
  // Fields follow their place in the file, not the version that added them. Moving a line changes
  // the expected bytes for each version that includes it.
  Layout L;
  L.I16(v).Text(c.keyText).Text(c.modelName).Text(c.Description);
  if (v >= 4) L.Text(c.Datasheet);
  if (v >= 5) L.Text(c.OnlineDatasheet);
  L.Text(c.Schematic);
  if (v >= 2) L.Text(c.Notes);
  if (v >= 6) L.Text(c.IntegratedVCO);
  L.I32(c.recordKind).I32(c.fastlockMode).I32(c.pdType).I32(c.pdPolarities).I32(c.PD_Types);
  if (v >= 3) L.I32(c.PDIcpSetType);
  // From version 4 on an integer stands here that matches no field of the record; it is expected
  // to be 0.
  if (v >= 4) L.I32(0);
  L.I32(c.LD_Types).I32(c.ldKind).I32(c.speedupMode).I32(c.timeoutKind).I32(c.SpeedupTypes);
  if (v >= 6) {
    L.U32(c.Options).U32(c.infoFlags).Text(c.Manuf).Text(c.ManufWWW).Text(c.Config);
    L.F64(c.VccMax).F64(c.VccMin).F64(c.Vp).F64(c.Icc);
  }
  // This is the form for a record without a VCO only, so callers must delete the VCO before
  // comparing.
  if (v >= 8) L.I32(0);  // no integrated VCO
  if (v >= 10) L.Texts(c.PNMode).Text(c.NotesFile).U32(c.libraryStamp);
  if (v >= 11) L.Texts(c.Outputs);
  if (v >= 12) L.Text(c.AuxOutputName).Text(c.AuxDivName).I32(c.AuxOutputOptions);
  if (v >= 16) L.Text(c.SchematicBlock).Text(c.DefaultsBlock).Text(c.Family).I32(c.Ver);
  if (v >= 18) L.I32(c.offsetDirection);
  if (v >= 22) L.U32(c.ExtOptions);
  if (v >= 23) L.I32(c.refAmpIndex).Texts(c.RefInAmps);

  // The first number list sits between PrescalerN and the other divider entries, not with the two
  // detector lists near the end.
  L.Value(c.PrescalerN).Numbers(c.numberList).Values(c.MinCtgsDivideRatio, c.NBits, c.NMin, c.FMax_V, c.FMin_V);
  if (v >= 3) L.Values(c.FMax_PrescalerOut, c.Rset, c.RSet_Vx, c.RSet_R0, c.RSet_Min, c.RSet_Max, c.RSet_Nom);
  if (v >= 4) L.Values(c.MinFractionality, c.MaxFractionality);
  if (v >= 5) L.Values(c.PD_Cout, c.reservedA, c.SigDeltaOrder, c.PHI_IcpMult, c.PHI_on_Icp);
  if (v >= 6) L.Value(c.NMax);
  if (v >= 7) L.Values(c.FixedPrescaler, c.reservedB, c.reservedC);
  if (v >= 9) L.Values(c.R_SW1, c.R_SW3);
  if (v >= 10) L.Values(c.NValues, c.CSR_Cycles, c.RMax);
  if (v >= 11)
    L.Values(c.FracNSpurBase, c.ABPulseWidth, c.nVCO_Div, c.dVCO_DivJitter, c.PDNoiseFloorFrac, c.LD_Tpass_FracN,
             c.LD_Tfail_FracN, c.LD_Npass_FracN);
  if (v >= 12) L.Values(c.Rvalues, c.nAuxDiv, c.dAuxDivJitter);
  // The jitter appears a second time here, so version 12 holds one copy and versions from 13 on
  // hold two.
  if (v >= 13) L.Values(c.NMinFrac, c.NMaxFrac, c.dAuxDivJitter);
  if (v >= 14) L.Value(c.FMin_PD);
  if (v >= 15) L.Value(c.PD_PN10kHz);
  // The version 21 entry stands ahead of those of version 17. Sorting these lines by version would
  // break the match with the stored order.
  if (v >= 21) L.Value(c.PD_IBS);
  if (v >= 17) L.Values(c.RSet_Inom, c.FMax_PD_Frac);
  if (v >= 18) L.Values(c.LD_Params, c.PD_HiKres, c.IcpOffset);
  if (v >= 19) L.Value(c.FMax_VMultiband);
  if (v >= 20) L.Values(c.PD_Isink, c.PD_Rload);
  if (v >= 22) L.Values(c.PD_FOM_Freq, c.PD_FOM_Icp, c.PD_FlickerFOM_Freq, c.PD_FlickerFOM_Icp);
  if (v >= 23) {
    // The reference input block has a version of its own, 1, ahead of its four fields, and RX
    // follows directly after it.
    L.Value(c.RefInJitterData).I16(1).F64(c.refInput.slewRate).I32(c.refInput.specifyId);
    L.F64(c.refInput.amplitude).F64(c.refInput.riseTime).Value(c.RX);
  }
  if (v >= 24) L.Value(c.MOD1);
  // From here on the entries exist in every version. Additions were placed ahead of them, so an
  // old reader's tail is also the tail of the newest form.
  L.Values(c.RBits, c.RMin, c.FMax_R, c.FMin_R, c.PD_VSupply, c.PD_Vmin, c.PD_Vmax, c.FMax_PD, c.Icp, c.leakage,
           c.PDNoiseFloor);
  L.Numbers(c.pdList1).Numbers(c.pdList2);
  L.Values(c.Vhigh, c.Vlow, c.LD_Tpass, c.LD_Tfail, c.LD_Npass, c.RefIntervals, c.TimeoutPeriod, c.HighIcp);
  return L.bytes;
}

class ChipArchiveLayout : public ::testing::TestWithParam<int> {
 protected:
  PLLDefaults defaults;
};

// The newest form and two older ones: the writer lays the fields down in this
// order, and the reader takes them back from these bytes into the same fields.
TEST_P(ChipArchiveLayout, MatchesTheBytesLaidOutByHand) {
  const int v = GetParam();
  PLLChipData chip(&defaults);
  Fill(chip);
  // LaidOut writes a 0 in place of the VCO, so the one that Fill made has to go.
  chip.DeleteIntegratedVCO();
  chip.refInput = {3.5e9, 4, 1.25, 3e-9};
  // An extra flag bit on four entries shows that the whole flag word is stored, not just whether a
  // value is set. The table bit stays clear, so no table follows them.
  for (ParamValue* p : {&chip.PrescalerN, &chip.NMax, &chip.Icp, &chip.MOD1}) p->flags = ParamValue::kSet | 0x20;
  // Replaces the four entries from Fill by three and marks the last, so that both the count and
  // the contents of a table are compared.
  chip.PD_FOM_Freq.SetTable(Vector<double>(3));
  chip.PD_FOM_Freq.table[2] = 7.25;
  const std::vector<std::uint8_t> expected = LaidOut(chip, v);
  // The writer is checked against the hand-made bytes first; the reader then starts from those
  // same bytes, so matching mistakes in writer and reader cannot cancel out.
  EXPECT_EQ(Store(chip, v), expected);

  PLLChipData back(&defaults);
  ASSERT_TRUE(Load(back, expected));
  // Storing again at the same version shows that the reader put each stored field back where the
  // writer looks for it.
  EXPECT_EQ(Store(back, v), expected);
  EXPECT_EQ(back.modelName, "KSX5148");
  EXPECT_EQ(back.PrescalerN.value, chip.PrescalerN.value);
  EXPECT_EQ(back.FMin_V.value, chip.FMin_V.value);
  EXPECT_EQ(back.HighIcp.value, chip.HighIcp.value);
  EXPECT_EQ(back.pdList1.n, 2);
  EXPECT_EQ(back.PD_Types, chip.PD_Types);
  // Options is stored from version 6 on, so the version 5 case must yield 0 although the source
  // chip had bits set.
  EXPECT_EQ(back.Options, v >= 6 ? chip.Options : 0u);
  EXPECT_EQ(back.Family, v >= 16 ? chip.Family : "");
  EXPECT_EQ(back.Ver, v >= 16 ? 3 : 1);
  if (v >= 12) {
    EXPECT_EQ(back.dAuxDivJitter.value, chip.dAuxDivJitter.value);
  }
  // Version 5 data has no jitter entry, and loading marks it as not used; versions 13 and 24 bring
  // a value.
  EXPECT_EQ(back.dAuxDivJitter.IsNotUsed(), v < 12);
  // Of the three versions run here only 24 takes this branch; 13 and 5 expect the reference input
  // cleared and the table entry not used.
  if (v >= 23) {
    EXPECT_EQ(back.refInput.specifyId, 4);
    EXPECT_EQ(back.refInput.riseTime, 3e-9);
    EXPECT_EQ(back.PD_FOM_Freq.GetTableSize(), 3);
  } else {
    EXPECT_EQ(back.refInput.specifyId, 0);
    EXPECT_TRUE(back.PD_FOM_Freq.IsNotUsed());
  }
}

// 13 is the first version with the repeated jitter entry, and 5 lies before Options, the
// integrated VCO and the family texts.
INSTANTIATE_TEST_SUITE_P(Versions, ChipArchiveLayout, ::testing::Values(24, 13, 5));

}  // namespace
