// Tests of the "ChipSettings" section the full chip model writes for the chip-programming tool.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FakeChipHost.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "foundation/Exceptions.h"
#include "foundation/SimpleIniFile.h"
#include "models/PLLSynthChip.h"

namespace {

using PC = PLLSynthChip;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Each test changes the host's programming record, the specifications or the chip, then has the
// chip write its section into a new SimpleIniFile. Nothing written is kept between two reads, so a
// test can change one field and read again to see the effect of that field.
class ChipSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // 10 MHz over 1 MHz gives R = 10, the "RefDivider" of the tests that leave both frequencies
    // alone.
    host.programming.pdFrequency = 1e6;
    host.programming.referenceFrequency = 10e6;
    chip.lockDetectKind = 0;
  }
  void Name(const char* part) { chip.FillChipModelList(part); }
  // Returns the whole text, so that a test can pin the order of the keys, the number formats and
  // the blank line before the header.
  std::string Text() {
    SimpleIniFile ini;
    chip.WriteProgramSettings(ini);
    // The writer must leave no section current once it returns.
    EXPECT_EQ(nullptr, ini.current);
    std::string out;
    ini.AppendText(out);
    return out;
  }
  // Keeps the entries in file order, with any repeated key. If the section was not written, the
  // list is empty.
  Entries Written() {
    SimpleIniFile ini;
    chip.WriteProgramSettings(ini);
    Entries out;
    const SimpleIniFile::IniSection* s = ini.sections.Find("ChipSettings");
    for (const SimpleIniFile::IniEntry* e = s ? s->entries.head : nullptr; e; e = e->next)
      out.emplace_back(e->key, e->value);
    return out;
  }
  // Writes the section anew on each call. A key that was not written comes back as "(absent)",
  // which stays distinct from "0" and from an empty value.
  std::string Value(const char* key) {
    for (const auto& [k, v] : Written())
      if (k == key) return v;
    return "(absent)";
  }

  // Host and chip are built with this document's address, so it stays declared before them:
  // members are built in this order and destroyed in reverse.
  CYAWorkbookDoc doc;
  FakeChipHost host{&doc};
  PLLSynthChip chip{"Synth Chip", &host, &doc};
};

TEST_F(ChipSettings, GoldenSectionOfAFractionalDesign) {
  Name("GEN1");
  host.programming.doublerAvailable = 1;
  host.programming.divide2Available = 1;
  host.programming.useDivide2 = 1;
  host.programming.vcoDividerMode = ChipProgrammingRecord::kDividerOutside;
  host.programming.outsideDivider = 4;
  host.specs.pllType = 1;
  host.specs.modulus.SetValue(1000, 0);
  host.specs.modulus2.SetValue(7, 0);
  // "Modulus2" needs this option together with pllType 1; the value 7 alone would not bring the
  // key.
  host.specs.frequencyOptions = PLLSpecifications::kSecondModulus;
  chip.prescalerP.SetValue(8, 0);
  chip.chipFlags |= PC::kPrescalerVaries;
  // 1 mA is entry 1 of the list, counted from 0, and is written twice: as "Icp_index=1" and as
  // "Icp_current=0.001000".
  chip.icp.SetAllowedValues(Values({0.5e-3, 1e-3, 2e-3}));
  chip.icp.SetValue(1e-3, 0);
  // Kind 1 writes "Rset" without the "RsetUsed" key that kind 2 adds.
  chip.rsetKind = 1;
  chip.rset.SetValue(4700, 0);
  chip.pdTypes |= PC::PD_CSR_VANTO;
  chip.csr.SelectIndex(1, 0);
  chip.lockDetectKind = 3;
  // 5 is entry 1 of the list, hence "LD_Npass_index=1": the file gets the position, not the count
  // of passes.
  chip.nPass.SetAllowedValues(Values({3, 5, 7}));
  chip.nPass.SetValue(5, 0);
  // r = 10; the divide-by-2 halves R to floor(5 + 0.5).
  EXPECT_EQ(
      "\n[ChipSettings]\n"
      "Chip=GEN1\n"
      "RefDoubler=0\n"
      "RefDivide2=1\n"
      "RefDivider=5\n"
      "Modulus=1000\n"
      "Modulus2=7\n"
      "VCODiv=4\n"
      "VCODivOutsideLoop=1\n"
      "Prescaler=8\n"
      "CalcPrescalerFromFreq=1\n"
      "Icp_index=1\n"
      "Rset=4700.000000\n"
      "Icp_current=0.001000\n"
      "PD_Polarity=1\n"
      "ABP_index=0\n"
      "CSR=1\n"
      "LockDetect=digital\n"
      "LD_Npass_index=1\n"
      "LD_Tpass_index=0\n",
      Text());
}

// Keys tied to an option or a divider that this design does not use are left out altogether, not
// written as 0. Comparing the full text also catches an extra key.
TEST_F(ChipSettings, PlainIntegerDesignWritesOnlyTheUnconditionalKeys) {
  Name("GEN2");
  chip.polarityChoice.RebuildOptions(nullptr, 0);
  chip.SetCapabilities(1, 2, 31, 0, 0);  // negative polarity only
  EXPECT_EQ(
      "\n[ChipSettings]\n"
      "Chip=GEN2\n"
      "RefDivider=10\n"
      "CalcPrescalerFromFreq=0\n"
      "Icp_index=0\n"
      "Icp_current=0.001000\n"
      "PD_Polarity=0\n"
      "ABP_index=0\n"
      "LockDetect=none\n",
      Text());
}

// The last three fields are the expected texts, with "(absent)" where the key must not be written.
struct RWordRow {
  double fRef, fPD;
  int doubler, doublerAvailable, useDivide2, divide2Available;
  const char *refDoubler, *refDivide2, *refDivider;
};

class ReferenceWord : public ChipSettings, public ::testing::WithParamInterface<RWordRow> {};

// The availability flags decide whether "RefDoubler" and "RefDivide2" appear, and the use flags
// give their values. In the second row the doubled 20 MHz over 10 MHz gives 2, halved and rounded
// to floor(1 + 0.5) = 1; in the last, 13 becomes floor(6.5 + 0.5) = 7.
TEST_P(ReferenceWord, DoublerAndDivideByTwoSetR) {
  const RWordRow& r = GetParam();
  Name("GEN1");
  host.programming.referenceFrequency = r.fRef;
  host.programming.pdFrequency = r.fPD;
  host.programming.referenceDoubler = r.doubler;
  host.programming.doublerAvailable = r.doublerAvailable;
  host.programming.useDivide2 = r.useDivide2;
  host.programming.divide2Available = r.divide2Available;
  EXPECT_EQ(r.refDoubler, Value("RefDoubler"));
  EXPECT_EQ(r.refDivide2, Value("RefDivide2"));
  EXPECT_EQ(r.refDivider, Value("RefDivider"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ReferenceWord, ::testing::Values(
    RWordRow{10e6, 10e6, 1, 1, 0, 0, "1",        "(absent)", "2"},
    RWordRow{10e6, 10e6, 1, 1, 1, 1, "1",        "1",        "1"},
    RWordRow{10e6, 10e6, 0, 0, 0, 1, "(absent)", "0",        "1"},
    RWordRow{10e6, 4e6,  0, 1, 0, 0, "0",        "(absent)", "3"},   // 2.5 rounds up
    RWordRow{10e6, 4e6,  0, 1, 1, 1, "0",        "1",        "2"},   // 3 x 0.5 + 0.5 = 2
    RWordRow{13e6, 1e6,  0, 0, 1, 1, "(absent)", "1",        "7"}));
// clang-format on

struct IcpIndexRow {
  const char* part;
  // Position in the list of allowed currents, counted from 0; `written` is the number expected in
  // the file.
  int index;
  const char* written;
};

class IcpIndex : public ChipSettings, public ::testing::WithParamInterface<IcpIndexRow> {};

// For KSX5391 and KSX5395 the rows fit one rule: positions 0 to 7 go up by 8 (3 gives 11) and
// positions 8 to 11 go down by 4 (9 gives 5). The other two parts write the position unchanged.
TEST_P(IcpIndex, SomePartsNumberTheirCurrentsDifferently) {
  Name(GetParam().part);
  // Twelve entries make positions 0 to 11 selectable; the sizes of the currents play no part.
  chip.icp.SetAllowedValues(Values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  chip.icp.SelectAllowedValue(GetParam().index);
  EXPECT_EQ(GetParam().written, Value("Icp_index"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, IcpIndex, ::testing::Values(
    IcpIndexRow{"KSX5391", 3, "11"}, IcpIndexRow{"KSX5391", 9, "5"}, IcpIndexRow{"KSX5391", 7, "15"},
    IcpIndexRow{"KSX5391", 8, "4"},  IcpIndexRow{"KSX5395", 0, "8"}, IcpIndexRow{"KSX5395", 11, "7"},
    IcpIndexRow{"KSX5390", 3, "3"},  IcpIndexRow{"GEN1", 9, "9"}));
// clang-format on

TEST_F(ChipSettings, SecondModulusOnlyWhenInUse) {
  Name("GEN1");
  host.specs.pllType = 1;
  host.specs.modulus.SetValue(4095, 0);
  host.specs.modulus2.SetValue(3, 0);
  EXPECT_EQ("4095", Value("Modulus"));
  EXPECT_EQ("(absent)", Value("Modulus2"));
  // With pllType 0 neither modulus is written, even though both still hold values and the second
  // one is now switched on.
  host.specs.pllType = 0;
  host.specs.frequencyOptions = PLLSpecifications::kSecondModulus;
  EXPECT_EQ("(absent)", Value("Modulus"));
  EXPECT_EQ("(absent)", Value("Modulus2"));
}

TEST_F(ChipSettings, RsetKeysFollowTheRsetKind) {
  Name("GEN1");
  chip.rset.SetValue(3300, 0);
  chip.rsetKind = 0;
  EXPECT_EQ("(absent)", Value("Rset"));
  EXPECT_EQ("(absent)", Value("RsetUsed"));
  chip.rsetKind = 2;
  EXPECT_EQ("1", Value("RsetUsed"));
  EXPECT_EQ("3300.000000", Value("Rset"));
  chip.rset.SetOmitAllowed(1);  // as the chip allows it for these kinds
  // Once Rset is Not Used, "RsetUsed" stays as 0 but the resistor value itself is dropped.
  chip.rset.SetUnused(1, 0, 0);
  EXPECT_EQ("0", Value("RsetUsed"));
  EXPECT_EQ("(absent)", Value("Rset"));
}

// The auxiliary divider of 6 wins over the inside divider of 2. Comparing the whole list, not
// single values, shows that each key stands once and that the two divider keys stay between
// "RefDivider" and "CalcPrescalerFromFreq".
TEST_F(ChipSettings, AuxiliaryDividerRepeatsTheVCODividerKeysInTheirFirstPlace) {
  Name("KSX5396");
  host.programming.vcoDividerMode = ChipProgrammingRecord::kDividerInside;
  host.programming.insideDivider = 2;
  host.auxDividerN = 6;
  host.mainOutput = 0;
  const Entries e = Written();
  const Entries expected = {{"Chip", "KSX5396"},
                            {"RefDivider", "10"},
                            {"VCODiv", "6"},
                            {"VCODivOutsideLoop", "1"},
                            {"CalcPrescalerFromFreq", "0"},
                            {"Icp_index", "0"},
                            {"Icp_current", "0.001000"},
                            {"PD_Polarity", "1"},
                            {"ABP_index", "0"},
                            {"LockDetect", "none"},
                            {"RFout", "0"}};
  EXPECT_EQ(expected, e);
}

TEST_F(ChipSettings, OutputNamesAndTheSecondDividerOfTheTwoOutputParts) {
  Name("KSX5126-9");
  host.auxDividerN = 4;
  // "VCODiv2" is a flag: a second divider of 2 is written as 1.
  host.auxDivide2 = 2;
  host.mainOutput = 1;
  EXPECT_EQ("1", Value("OUT_A"));
  EXPECT_EQ("1", Value("OUT_B"));
  EXPECT_EQ("4", Value("VCODiv"));
  EXPECT_EQ("(absent)", Value("VCODivOutsideLoop"));
  EXPECT_EQ("1", Value("VCODiv2"));
  EXPECT_EQ("(absent)", Value("RFout"));
  host.mainOutput = 0;
  // An auxiliary divider of 0 removes "VCODiv" and "VCODiv2" together, although auxDivide2 is
  // still 2.
  host.auxDividerN = 0;
  EXPECT_EQ("0", Value("OUT_B"));
  EXPECT_EQ("(absent)", Value("VCODiv"));
  EXPECT_EQ("(absent)", Value("VCODiv2"));
  // The host keeps auxDivide2 = 2 from above, so the absent "VCODiv2" comes from the part name and
  // not from the setting.
  Name("KSX5196");
  host.auxDividerN = 4;
  EXPECT_EQ("1", Value("VCODivOutsideLoop"));
  EXPECT_EQ("(absent)", Value("VCODiv2"));
}

struct LockDetectRow {
  int kind;
  const char* text;
  bool indices;
};

class LockDetectKey : public ChipSettings, public ::testing::WithParamInterface<LockDetectRow> {};

// Only kind 3, the digital one, brings the two index keys; they are "0" here because no other pass
// count or time is selected.
TEST_P(LockDetectKey, NamesTheKindAndTheDigitalIndices) {
  Name("GEN1");
  chip.lockDetectKind = GetParam().kind;
  EXPECT_EQ(GetParam().text, Value("LockDetect"));
  EXPECT_EQ(GetParam().indices ? "0" : "(absent)", Value("LD_Npass_index"));
  EXPECT_EQ(GetParam().indices ? "0" : "(absent)", Value("LD_Tpass_index"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, LockDetectKey, ::testing::Values(
    LockDetectRow{0, "none", false}, LockDetectRow{1, "analogue", false}, LockDetectRow{2, "analogue_OD", false},
    LockDetectRow{3, "digital", true}, LockDetectRow{4, "analogue_OD_Ptype", false}));
// clang-format on

TEST_F(ChipSettings, AChipNameWithALineBreakIsRefused) {
  // Written as it stands, this name would end the "Chip" line early and put "[Evil]" on a line of
  // its own, which reads as a section header.
  Name("GEN1\n[Evil]");
  SimpleIniFile ini;
  EXPECT_THROW(chip.WriteProgramSettings(ini), XError);
}

}  // namespace
