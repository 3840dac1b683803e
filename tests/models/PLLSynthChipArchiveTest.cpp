// Tests of the full chip model's workbook record and of its chip-programming settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FakeChipHost.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "design/ChipType.h"
#include "foundation/SimpleIniFile.h"
#include "models/PLLSynthChip.h"
#include "models/PN_FOM_Basic.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

using PC = PLLSynthChip;

bool NotUsed(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::NotUsed) != 0; }
bool Locked(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::LibraryLocked) != 0; }

class ChipArchive : public ::testing::Test {
 protected:
  // A chip that differs from a new one in every kind of entry.
  void Configure(PLLSynthChip& c) {
    c.notes = "two-line\nnote";
    c.libraryFile = "maker.lib";
    c.libraryStamp = 4242;
    c.options = 0x81;
    c.enabledOptions = 0x800;
    c.prescalerSettingText = "P/P+1";
    c.designPDType = 1;
    c.designSpeedupType = 101;
    c.rsetKind = 2;
    c.chipType.code = 46;
    c.storedFloorInt = -221;
    c.storedFloorFrac = -218;
    c.csrTable.SetTable(Values({1, 2e-9, 4e-9}));
    c.hiKResistor.SetValue(820);
    c.fracNSpurTable.SetTable(Values({-40, -45}));
    c.lockDetectTable = Values({1, 2, 3});
    c.baseCurrents = Values({1e-3, 2e-3});
    c.icp.SetValue(2.5e-3, 0);
    c.vpreset.SetValue(1.25, 0);
    c.slewRate.SetValue(3e8, 0);
    c.sdmOrder.SetValue(3, 0);
    c.cpChiLo.SetSelectionText("CPCLO", 0);
    auto model = std::make_unique<PN_FOM_Basic>();
    model->SetFigures(-225, -220, -120, -118);
    c.noiseModel = std::move(model);
  }
  std::vector<std::uint8_t> Stored(PLLSynthChip& c) {
    platform::Archive ar = platform::Archive::ForStoring("chip");
    c.Serialize(ar);
    return ar.Bytes();
  }
  void LoadInto(PLLSynthChip& c, std::vector<std::uint8_t> bytes) {
    platform::Archive ar = platform::Archive::FromBytes(std::move(bytes), "chip");
    c.Serialize(ar);
  }

  CYAWorkbookDoc doc;
  FakeChipHost host{&doc};
  PLLSynthChip chip{"Synth Chip", &host, &doc};
  PLLSynthChip other{"Synth Chip", &host, &doc};
};

TEST_F(ChipArchive, CurrentVersionRoundTripsEveryEntry) {
  Configure(chip);
  const std::vector<std::uint8_t> bytes = Stored(chip);
  // Opening by hand: version 18, the flag word, the model kind, then the notes as a counted string.
  ASSERT_GT(bytes.size(), 12u);
  EXPECT_EQ(0x12, bytes[0]);
  EXPECT_EQ(0x00, bytes[1]);
  const std::uint32_t flags =
      bytes[2] | bytes[3] << 8 | bytes[4] << 16 | static_cast<std::uint32_t>(bytes[5]) << 24;
  EXPECT_EQ(chip.chipFlags, flags);
  EXPECT_EQ(13, bytes[10]);  // "two-line\nnote"
  EXPECT_EQ('t', bytes[11]);

  LoadInto(other, bytes);
  EXPECT_EQ("two-line\nnote", other.notes);
  EXPECT_EQ("maker.lib", other.libraryFile);
  EXPECT_EQ(4242, other.libraryStamp);
  EXPECT_EQ(0x81u, other.options);
  EXPECT_EQ(0x800u, other.enabledOptions);
  EXPECT_EQ("P/P+1", other.prescalerSettingText);
  EXPECT_EQ(1, other.designPDType);
  EXPECT_EQ(101, other.designSpeedupType);
  EXPECT_EQ(2, other.rsetKind);
  EXPECT_EQ(46, other.chipType.GetCode());
  EXPECT_EQ(-221, other.storedFloorInt);
  EXPECT_EQ(-218, other.storedFloorFrac);
  EXPECT_EQ(3, other.csrTable.GetTableSize());
  EXPECT_EQ(820, other.hiKResistor.value);
  EXPECT_EQ(2, other.fracNSpurTable.GetTableSize());
  EXPECT_EQ(3, other.lockDetectTable.n);
  EXPECT_EQ(2, other.baseCurrents.n);
  EXPECT_EQ(2.5e-3, other.icp.Value());
  EXPECT_EQ(1.25, other.vpreset.Value());
  EXPECT_EQ(3e8, other.slewRate.Value());
  EXPECT_EQ(3, other.sdmOrder.Value());
  EXPECT_EQ("CPCLO", other.cpChiLo.GetText());
  ASSERT_NE(nullptr, other.noiseModel);
  EXPECT_EQ(PN_FOM_Model::kTypeBasic, other.noiseModel->GetType());
  // Written again, the record is the same bytes.
  EXPECT_EQ(bytes, Stored(other));
}

TEST_F(ChipArchive, DerivedCurrentsAreLockedAgainWhateverTheRecordHeld) {
  chip.pnFloor.SetLibraryLocked(0);
  chip.icp.SetLibraryLocked(0);
  chip.fastlockIcp.SetLibraryLocked(0);
  const std::vector<std::uint8_t> bytes = Stored(chip);
  EXPECT_TRUE(Locked(chip.pnFloor) && Locked(chip.icp) && Locked(chip.fastlockIcp));
  other.pnFloor.SetLibraryLocked(0);
  LoadInto(other, bytes);
  EXPECT_TRUE(Locked(other.pnFloor));
  EXPECT_TRUE(Locked(other.icp));
  EXPECT_TRUE(Locked(other.fastlockIcp));
}

// A record of version 3, 4 or 5, written field by field as those versions laid it out.
std::vector<std::uint8_t> VersionRecord(PLLSynthChip& src, int version) {
  platform::Archive ar = platform::Archive::ForStoring("chip");
  ar.WriteInt16(static_cast<std::int16_t>(version));
  ar.WriteUInt32(0x100);  // fractional-N, without the active bit of later versions
  ar.WriteInt32(0);
  ar.WriteString("old notes");
  for (int v : {0, 0, 0, 0}) ar.WriteInt32(v);  // design PD type, speed-up type, mode, PD type index
  ar.WriteUInt32(1);                            // PD_Types
  ar.WriteInt32(1);                             // Rset kind
  ar.WriteDouble(1.0);
  ar.WriteUInt32(3);
  ar.WriteInt32(3);  // lock-detect kind
  ar.WriteUInt32(4);
  ar.WriteUInt32(0);
  ar.WriteInt32(0);
  ar.WriteInt32(0);
  src.chipChoice.Serialize(ar);
  src.modeChoice.Serialize(ar);
  for (ELDouble* p :
       {&src.prescalerP, &src.minContiguous, &src.nBits, &src.nMin, &src.nMaxFreq, &src.nMinFreq})
    p->Serialize(ar);
  for (ELDouble* p :
       {&src.psMaxOutFreq, &src.rset, &src.vx, &src.r0, &src.rsetMin, &src.rsetMax, &src.rsetNom})
    p->Serialize(ar);
  Values({1e-3}).Serialize(ar);
  if (version >= 4) Values({4e-3}).Serialize(ar);
  for (ELDouble* p : {&src.rBits, &src.rMin, &src.rMaxFreq, &src.rMinFreq}) p->Serialize(ar);
  src.pdChoice.Serialize(ar);
  src.polarityChoice.Serialize(ar);
  for (ELDouble* p : {&src.vp, &src.vmin, &src.vmax, &src.pdMaxFreq, &src.pnFloor, &src.icp, &src.leakage})
    p->Serialize(ar);
  src.lockDetect.Serialize(ar);
  for (ELDouble* p : {&src.vlow, &src.vhigh, &src.tPass, &src.nPass, &src.tFail}) p->Serialize(ar);
  src.speedupModeChoice.Serialize(ar);
  src.timeoutChoice.Serialize(ar);
  for (ELDouble* p : {&src.refIntervals, &src.timeoutPeriod, &src.fastlockIcp, &src.chargeTxfr})
    p->Serialize(ar);
  if (version >= 5)
    for (ELDouble* p : {&src.icpTimeout, &src.stepCycles, &src.sw12Res, &src.sw3Res, &src.swTimeout})
      p->Serialize(ar);
  return ar.Bytes();
}

TEST_F(ChipArchive, Version5LoadsWithTheDefaultsOfLaterEntries) {
  const auto& table = ChipTypeTable();
  ASSERT_FALSE(table.empty());
  PLLContext loading;
  loading.chipName = table.begin()->first;
  host.loadingDesign = &loading;
  other.libraryStamp = 9;
  other.options = 5;
  other.noiseModel = std::make_unique<PN_FOM_Basic>();
  other.icp.SetValue(7e-3, 0);
  LoadInto(other, VersionRecord(chip, 5));
  EXPECT_EQ("old notes", other.notes);
  EXPECT_EQ(PC::kActive | 0x100u, other.chipFlags);
  EXPECT_EQ(0, other.libraryStamp);
  EXPECT_EQ(0u, other.options);
  EXPECT_EQ(0u, other.enabledOptions);
  EXPECT_EQ("", other.prescalerSettingText);
  EXPECT_EQ(1, other.rsetKind);
  EXPECT_EQ(3, other.lockDetectKind);
  EXPECT_EQ(table.begin()->second, other.chipType.GetCode());
  EXPECT_EQ(nullptr, other.noiseModel);
  EXPECT_EQ(1e-3, other.icp.Value());
  for (ELDouble* p :
       {&other.fracNSpurBase, &other.abPulse, &other.fixedPS, &other.sdmOrder, &other.flicker,
        &other.rsetInom, &other.iSink, &other.rLoad, &other.vpreset, &other.slewRate, &other.ibs})
    EXPECT_TRUE(NotUsed(*p)) << p->GetName();
  EXPECT_TRUE(other.refAmp.IsUnused());
  EXPECT_TRUE(other.specify.IsUnused());
  EXPECT_TRUE(other.refInputTable.IsNotUsed());
  EXPECT_TRUE(other.hiKResistor.IsNotUsed());
  EXPECT_EQ(0, other.lockDetectTable.n);
  ASSERT_EQ(6, other.noiseModelData.GetTableSize());
  EXPECT_TRUE(other.noiseModelData.IsSet());
  const double expected[] = {0, -230, -227, -233, -230, -130};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], other.noiseModelData.GetTableEntry(i));
}

TEST_F(ChipArchive, Version3RebuildsTheFastlockBaseFromTheCurrents) {
  chip.fastlockIcp.SetValue(4e-3, 0);
  chip.vx.SetValue(20, 0);
  chip.r0.SetValue(0, 0);
  chip.rset.SetValue(2000, 0);
  LoadInto(other, VersionRecord(chip, 3));
  // 4 mA over Vx / (R0 + Rset) = 20 V / 2 kOhm.
  ASSERT_EQ(1, other.baseFastlockCurrents.n);
  EXPECT_DOUBLE_EQ(0.4, other.baseFastlockCurrents[0]);
}

TEST_F(ChipArchive, TruncatedRecordIsRefusedWithNothingChanged) {
  Configure(chip);
  std::vector<std::uint8_t> bytes = Stored(chip);
  bytes.resize(bytes.size() - 9);
  other.notes = "kept";
  other.icp.SetValue(6e-3, 0);
  other.libraryStamp = 17;
  EXPECT_THROW(LoadInto(other, bytes), platform::ArchiveError);
  EXPECT_EQ("kept", other.notes);
  EXPECT_EQ(6e-3, other.icp.Value());
  EXPECT_EQ(17, other.libraryStamp);
  EXPECT_EQ(nullptr, other.noiseModel);
}

// The modulator order is cast to int for the noise shaping: a stored one that is no order from 0 to 19 is
// refused, naming it, and the chip keeps what it had.
TEST_F(ChipArchive, AStoredModulatorOrderThatIsNoOrderIsRefusedWithNothingChanged) {
  struct Case {
    double order;
    const char* message;  // null: refused, by whichever check meets it first
  };
  const Case cases[] = {
      {1e300, "chip record holds \"SDM Order\" = 1e+300, which must be a whole number from 0 to 19"},
      {-1, "chip record holds \"SDM Order\" = -1, which must be a whole number from 0 to 19"},
      {20, "chip record holds \"SDM Order\" = 20, which must be a whole number from 0 to 19"},
      // Inside the range but no order: read as 0 it would be no modulator in a chip that counts as
      // fractional-N.
      {0.5, "chip record holds \"SDM Order\" = 0.5, which must be a whole number from 0 to 19"},
      {2.5, "chip record holds \"SDM Order\" = 2.5, which must be a whole number from 0 to 19"},
      {std::nan(""), nullptr},
  };
  Configure(other);
  const std::vector<std::uint8_t> before = Stored(other);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    PLLSynthChip damaged{"Synth Chip", &host, &doc};
    Configure(damaged);
    damaged.notes = "damaged";
    damaged.sdmOrder.SetRawValue(c.order);
    try {
      LoadInto(other, Stored(damaged));
      ADD_FAILURE() << "loaded";
    } catch (const platform::ArchiveError& e) {
      if (c.message)
        EXPECT_EQ(0u, e.Message().find(c.message)) << e.Message();
      else
        EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_EQ(before, Stored(other));
  }
  // The ends load; an unused order is not looked at.
  for (double order : {0.0, 19.0}) {
    chip.sdmOrder.SetValue(order, 0);
    EXPECT_NO_THROW(LoadInto(other, Stored(chip))) << order;
    EXPECT_EQ(order, other.sdmOrder.Value());
  }
  chip.sdmOrder.SetRawValue(-1);
  chip.sdmOrder.SetUnused(1, 0, 0);
  EXPECT_NO_THROW(LoadInto(other, Stored(chip)));
}

TEST_F(ChipArchive, NewerVersionIsRefused) {
  std::vector<std::uint8_t> bytes = Stored(chip);
  bytes[0] = 19;
  try {
    LoadInto(other, bytes);
    FAIL() << "no error";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string::npos, e.Message().find("written by a newer version")) << e.Message();
  }
}

// The record is read twice, once on a scratch chip to see that it can be: only the read that counts
// tells the user of a stored choice that is no option.
TEST_F(ChipArchive, AStrayStoredChoiceIsReportedOnce) {
  Configure(chip);
  std::vector<std::uint8_t> bytes = Stored(chip);
  // The choice's text comes before its name and option list: the first "CPCLO" is the text.
  const std::string good = "CPCLO";
  auto at = std::search(bytes.begin(), bytes.end(), good.begin(), good.end());
  ASSERT_NE(bytes.end(), at);
  at[4] = 'X';
  platform::RecordingMessageSink sink;
  platform::ScopedMessageSink scope(sink);
  LoadInto(other, bytes);
  ASSERT_EQ(1u, sink.Texts().size());
  EXPECT_NE(std::string::npos, sink.Texts()[0].find("\"CPCLX\"")) << sink.Texts()[0];
}

}  // namespace
