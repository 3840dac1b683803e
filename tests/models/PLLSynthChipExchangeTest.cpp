// Tests of the full chip model's design-record exchange: choosing a chip, its record in and out.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "FakeChipHost.h"
#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/YARecalcManager.h"
#include "dataflow/YATextMessageLog.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "models/ChipProgrammingRecord.h"
#include "models/PLLSynthChip.h"
#include "platform/core/RecordingSinks.h"

namespace {

using PC = PLLSynthChip;

// Each test puts chip records into a fake host's library, passes a design to a real PLLSynthChip
// through ApplyContext or SelectChipModel, and reads back the chip's parameters or a PLLContext
// filled by FillContext. Feedback arrives by three routes that the tests keep apart: the text
// ApplyContext returns, the log set as the document's error sink, and the recorded message boxes.
// The chip remembers its model and library stamp between calls, so whether a call is the first or
// a repeat decides the result in several tests.
class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.GetRecalcManager()->SetErrorSink(&log);
    doc.GetRecalcManager()->autoRecalc = 0;
    // OLD1 is the known starting chip. Its 1 mA current and stamp 7 are what later checks look for
    // when they need proof that a refused or unreadable chip changed nothing.
    PLLChipData& old = host.AddChip("OLD1");
    old.PD_Types = 1;
    old.Icp.SetValue(1e-3);
    old.libraryStamp = 7;
    old.VccMax = 5;
    design.chipKind = 0;
    design.chipName = "OLD1";
    design.chipLibraryFile = "maker.lib";
    design.GetOrCreateChipData();
    design.SetResetOtherParameters(0);
  }
  // The string starts empty on each call, so a message from an earlier application cannot show up
  // in a later check. The design is not altered here, so calling this twice applies the same chip
  // again.
  std::string Apply() {
    std::string messages;
    chip.ApplyContext(design, messages);
    return messages;
  }

  CYAWorkbookDoc doc;
  YATextMessageLog log;
  // The order of these members matters: the host and the chip hold the document's address and the
  // chip also holds the host's. Members are built in this order and destroyed in reverse, so what
  // is pointed to outlives the chip.
  FakeChipHost host{&doc};
  PLLSynthChip chip{"Synth Chip", &host, &doc};
  PLLContext design;
  platform::RecordingMessageSink boxes;
  // Declared after the recorder it refers to, so that it is destroyed first and never refers to a
  // dead recorder.
  platform::ScopedMessageSink scope{boxes};
};

TEST_F(Exchange, LibraryStampChangeIsReportedOnceOnReapplying) {
  // The first application reports nothing although the chip's stamp goes to 7: there was no
  // earlier stamp of this chip to differ from.
  EXPECT_EQ("", Apply());
  EXPECT_EQ("OLD1", chip.GetModelName());
  EXPECT_DOUBLE_EQ(1e-3, chip.icp.Value());
  EXPECT_EQ((std::vector<std::string>{"maker.lib"}), host.opened);
  EXPECT_EQ(7, chip.libraryStamp);
  EXPECT_EQ("", Apply());
  // The same model now carries stamp 8 where the chip remembers 7, which gives the message. That
  // application also stores the 8, so the next one finds equal stamps and stays silent.
  host.library["OLD1"]->libraryStamp = 8;
  EXPECT_EQ("Chip model \"OLD1\" library parameters updated\n", Apply());
  EXPECT_EQ(8, chip.libraryStamp);
  EXPECT_EQ("", Apply());
  // A stamp of 0 (never applied from a library) is no reference to compare with.
  chip.libraryStamp = 0;
  host.library["OLD1"]->libraryStamp = 9;
  EXPECT_EQ("", Apply());
  // A chip from a restricted library is not looked up in the maker's file.
  design.SetNDAChip(1);
  Apply();
  // The five applications before SetNDAChip opened the library once each; the sixth, just above,
  // must add no entry.
  EXPECT_EQ(5u, host.opened.size());
}

// The stamp goes from 7 to 99, but the model name changes with it. Stamps of two different chips
// say nothing about a library update, so no message may come.
TEST_F(Exchange, AnotherChipWithADifferentStampIsNotAnUpdate) {
  Apply();
  PLLChipData& other = host.AddChip("NEW2");
  other.PD_Types = 1;
  other.libraryStamp = 99;
  design.chipName = "NEW2";
  EXPECT_EQ("", Apply());
  EXPECT_EQ("NEW2", chip.GetModelName());
  EXPECT_EQ(99, chip.libraryStamp);
}

// The first two numbers are what the design asks for, the next two the capability bits of the
// candidate chip. The match is per type, not by how much a chip offers: speed-up 1 accepts
// FL_SWR1_4xBW while speed-up 2 refuses it, and speed-up 7 is refused even with the five low bits
// set.
struct FitRow {
  int designPD, designSpeedup;
  int pdTypes, speedupTypes;
  const char* warning;  // nullptr: the chip is taken
};

class ChipFit : public Exchange, public ::testing::WithParamInterface<FitRow> {};

// OLD1 is applied first and NEW2 has 3 mA against its 1 mA, so the current shows which record is
// in effect. A refusal has to come before the first parameter is written, or the chip would be
// left as a mixture of both.
TEST_P(ChipFit, MismatchedChipIsRefusedWithNothingChanged) {
  const FitRow& r = GetParam();
  Apply();
  PLLChipData& other = host.AddChip("NEW2");
  other.PD_Types = r.pdTypes;
  other.SpeedupTypes = r.speedupTypes;
  other.Icp.SetValue(3e-3);
  // The host's names are set before the list is filled, and the list is filled before a model is
  // selected from it.
  host.names = {"OLD1", "NEW2"};
  chip.FillChipModelList("");
  // These demands are written after Apply, so OLD1 is taken without them and they bear on the
  // choice of NEW2 alone.
  chip.designPDType = r.designPD;
  chip.designSpeedupType = r.designSpeedup;
  const bool taken = chip.SelectChipModel("NEW2", nullptr);
  if (r.warning) {
    EXPECT_FALSE(taken);
    // The warning is searched for as a part of the log, so a table row may give just the error
    // number.
    EXPECT_NE(std::string::npos, log.Text().find(r.warning)) << log.Text();
    EXPECT_EQ("OLD1", chip.GetModelName());
    EXPECT_DOUBLE_EQ(1e-3, chip.icp.Value());
    EXPECT_EQ(1u, chip.pdTypes);
  } else {
    EXPECT_TRUE(taken);
    EXPECT_EQ("", log.Text());
    EXPECT_EQ("NEW2", chip.GetModelName());
    EXPECT_DOUBLE_EQ(3e-3, chip.icp.Value());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ChipFit, ::testing::Values(
    FitRow{2, 0,   PC::PD_CHARGE_PUMP,                   0, "Error 402:  New Chip does not have a phase detector compatible"},
    FitRow{2, 0,   PC::PD_CHARGE_PUMP | PC::PD_TRISTATE, 0, nullptr},
    FitRow{4, 0,   PC::PD_DUALOP_PFD_IOUT,               0, "Error 402:"},
    FitRow{0, 3,   PC::PD_CHARGE_PUMP, PC::FL_PHI,          nullptr},
    FitRow{0, 3,   PC::PD_CHARGE_PUMP, PC::FL_SWR1_2xBW,    "Error 403:  New Chip does not have a speedup mode compatible"},
    FitRow{0, 1,   PC::PD_CHARGE_PUMP, PC::FL_SWR1_4xBW,    nullptr},
    FitRow{0, 2,   PC::PD_CHARGE_PUMP, PC::FL_SWR1_4xBW,    "Error 403:"},
    FitRow{0, 101, PC::PD_CHARGE_PUMP, PC::FL_DIFF_SWR1_8xBW, nullptr},
    FitRow{0, 7,   PC::PD_CHARGE_PUMP, 0x1f,                "Error 403:"}));
// clang-format on

TEST_F(Exchange, OnlyANewModelReturnsRsetToItsNominalValue) {
  PLLChipData& c = host.AddChip("RSET");
  c.PD_Types = 1;
  c.PDIcpSetType = 1;
  c.RSet_Nom.SetValue(2000);
  c.RSet_Vx.SetValue(20);
  host.names = {"OLD1", "RSET"};
  chip.FillChipModelList("");
  PLLChipData record;
  record.Rset.SetValue(3300);  // the design's own choice
  ASSERT_TRUE(chip.SelectChipModel("RSET", &record));
  // The chip held no RSET model before, so this selection counts as a new one: the nominal 2000
  // wins and the record's 3300 is passed over.
  EXPECT_EQ(2000, chip.rset.Value());
  ASSERT_TRUE(chip.SelectChipModel("RSET", &record));
  // The same call again finds the model already chosen, and now the record's 3300 is kept. Without
  // this distinction, reloading a design would lose its resistor.
  EXPECT_EQ(3300, chip.rset.Value());
}

TEST_F(Exchange, UnreadableChipIsReportedAndThePreviousChipStays) {
  Apply();
  design.chipName = "MISSING";
  Apply();
  // An ASSERT, because the next line indexes the first text and must not run on an empty list.
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_NE(std::string::npos, boxes.Texts()[0].find("MISSING")) << boxes.Texts()[0];
  // The design still names MISSING; it is the chip that keeps the model and current it had.
  EXPECT_EQ("OLD1", chip.GetModelName());
  EXPECT_DOUBLE_EQ(1e-3, chip.icp.Value());
}

TEST_F(Exchange, CustomChipKeepsNoLibraryFileAndFillsTheManagersFile) {
  design.chipKind = 1;
  design.chipName = "custom";
  Apply();
  // The design still carries "maker.lib", but a custom chip does not take it over. The file name
  // FillContext writes further down therefore cannot come from this field.
  EXPECT_EQ("", chip.libraryFile);
  PLLContext out;
  // For a custom chip the caller must supply the record. FillContext writes into it and does not
  // create one, as the bare context below shows.
  out.customChipData = std::make_shared<PLLChipData>();
  chip.FillContext(out);
  EXPECT_EQ("maker.lib", out.chipLibraryFile);
  EXPECT_EQ(1, out.chipKind);
  EXPECT_EQ("custom", out.chipName);
  EXPECT_EQ("custom", out.customChipData->modelName);
  // Without a custom record there is nothing to fill, and the user is told.
  PLLContext bare;
  chip.FillContext(bare);
  EXPECT_EQ(nullptr, bare.customChipData);
  EXPECT_NE(std::string::npos, log.Text().find("no chip record")) << log.Text();
}

TEST_F(Exchange, SupplyOfZeroBecomesFiveAndNotUsed) {
  design.chargePumpSupply = 0;
  Apply();
  // With a supply of 0 the parameter holds 5 as a usable number while its flag says it is not
  // used; the two pump limits get the same flag.
  EXPECT_EQ(5, chip.vp.Value());
  EXPECT_TRUE(chip.vp.GetStateFlags() & ELDoubleFlags::NotUsed);
  EXPECT_TRUE(chip.vmax.GetStateFlags() & ELDoubleFlags::NotUsed);
  EXPECT_TRUE(chip.vmin.GetStateFlags() & ELDoubleFlags::NotUsed);
  // Applied to the same chip, so this also proves that the flags set by the zero supply are taken
  // back and the limits return to being computed.
  design.chargePumpSupply = 3.3;
  Apply();
  EXPECT_EQ(3.3, chip.vp.Value());
  EXPECT_FALSE(chip.vp.GetStateFlags() & ELDoubleFlags::NotUsed);
  EXPECT_TRUE(chip.vmax.GetStateFlags() & ELDoubleFlags::Computed);
  EXPECT_TRUE(chip.vmin.GetStateFlags() & ELDoubleFlags::Computed);
}

// The last two numbers are the expected choices for a chip code. Codes with index 1 take the third
// current of the table, 2 mA; the others stay at the first entries, index 0 and 0.5 mA.
struct FamilyRow {
  int code;
  int noiseIndex;
  double icp;
};

class FamilyDefaults : public Exchange, public ::testing::WithParamInterface<FamilyRow> {};

TEST_P(FamilyDefaults, SomeFamiliesChosenAnewTakeTheirSecondNoiseModeAndThirdCurrent) {
  PLLChipData& c = host.AddChip("KSX46");
  c.PD_Types = 1;
  c.Options = PLLChipData::INTEGER_N;
  c.Icp.SetTable(Values({0.5e-3, 1e-3, 2e-3, 4e-3}));
  c.PDNoiseFloorFrac.SetTable(Values({-220, -214}));  // a fractional design on an integer-capable chip
  c.PNMode = {"Low noise", "Low spur"};
  PLLChipData record;
  // Set before the chip is selected, because the design being fractional decides that the floors
  // come from the fractional table.
  chip.chipFlags |= PC::kFractionalN;
  chip.FillChipModelList("KSX46");
  ASSERT_TRUE(chip.SelectChipModel("KSX46", &record));
  chip.chipType.code = GetParam().code;  // the part-number table is the chip type's own business
  // Run again after the code is replaced, since the defaults chosen during selection did not yet
  // know this code.
  chip.UpdateCapabilityOptions(true);
  EXPECT_EQ(GetParam().noiseIndex, chip.noiseMode.GetCurrentIndex());
  EXPECT_DOUBLE_EQ(GetParam().icp, chip.icp.Value());
  // The floor follows the noise mode: index 0 takes -220 and index 1 takes -214, so a changed mode
  // with a stale floor would fail here.
  EXPECT_DOUBLE_EQ(GetParam().noiseIndex ? -214 : -220, chip.pnFloor.Value());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FamilyDefaults, ::testing::Values(
    FamilyRow{46, 1, 2e-3}, FamilyRow{31, 1, 2e-3}, FamilyRow{47, 1, 2e-3}, FamilyRow{48, 1, 2e-3},
    FamilyRow{70, 1, 2e-3}, FamilyRow{45, 0, 0.5e-3}, FamilyRow{0, 0, 0.5e-3}));
// clang-format on

// Which of the record's two floors "PN Floor" takes. A library that states no fractional floor leaves
// the program default (-200) in the record, marked defaulted: the chip's own floor stands for it. One
// that states only the fractional floor (as a fractional-only chip may) has that floor for every design.
struct FloorRow {
  // Becomes part of the test's name through the lambda at the table, so it must be unique there
  // and hold letters and digits only, as googletest requires.
  const char* name;
  bool fractionalDesign;
  int fracFloor;  // 0 left at the record's default, 1 stated as -226, 2 not used
  double floor;
  bool integerFloor = true;  // -229 stated; else left at the record's default
  std::uint32_t options = PLLChipData::INTEGER_N | PLLChipData::FRACTIONAL_N;
};

class PNFloor : public Exchange, public ::testing::WithParamInterface<FloorRow> {};

TEST_P(PNFloor, FractionalDesignsTakeTheStatedFractionalFloorElseTheChipsOwn) {
  PLLChipData& c = host.AddChip("FRAC1");
  c.PD_Types = 1;
  c.Options = GetParam().options;
  if (GetParam().integerFloor) c.PDNoiseFloor.SetValue(-229);
  if (GetParam().fracFloor == 1) c.PDNoiseFloorFrac.SetValue(-226);
  if (GetParam().fracFloor == 2) c.PDNoiseFloorFrac.SetUnset(true);
  // Checks the row's premise: an untouched floor is marked defaulted but not "not used". That
  // keeps this case distinct from case 2, where the floor is unset on purpose.
  if (GetParam().fracFloor == 0) {
    ASSERT_TRUE(c.PDNoiseFloorFrac.IsDefaulted() && !c.PDNoiseFloorFrac.IsNotUsed());
  }
  design.chipName = "FRAC1";
  design.SetFractionalN(GetParam().fractionalDesign ? 1 : 0);
  EXPECT_EQ("", Apply());
  EXPECT_EQ("FRAC1", chip.GetModelName());
  EXPECT_DOUBLE_EQ(GetParam().floor, chip.pnFloor.Value());
}

// On a chip with just this option the chip's own floor goes first: with both stated, a fractional
// design gets -229, where a chip that also has INTEGER_N gives -226. The fractional floor is taken
// when the other is left at its default.
constexpr std::uint32_t kFractionalOnly = PLLChipData::FRACTIONAL_N;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PNFloor, ::testing::Values(
    FloorRow{"IntegerDesign",          false, 1, -229},
    FloorRow{"FractionalDefaulted",    true,  0, -229},
    FloorRow{"FractionalStated",       true,  1, -226},
    FloorRow{"FractionalNotUsed",      true,  2, -229},
    FloorRow{"OnlyFractionalStated",   false, 1, -226, false},
    FloorRow{"FractionalOnlyChip",     true,  1, -226, false, kFractionalOnly},
    FloorRow{"FractionalOnlyBothGiven", true, 1, -229, true,  kFractionalOnly},
    FloorRow{"NeitherStated",          true,  0, -200, false, kFractionalOnly}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// "FracN Spur Base" of a chip without noise modes is its one spur base, as the first noise mode's
// entry is for a chip with them: a negative level is used, any other leaves the parameter unused.
struct SpurBaseRow {
  const char* name;
  int stated;  // 0 not stated (the record's default, -45), 1 one value, 2 one per noise mode, 3 unset
  double value;
  // The expected return value of GetFracNSpurBase. Where it is 0, the expected level is the
  // caller's own starting value.
  int used;
  double level;
};

class SpurBase : public Exchange, public ::testing::WithParamInterface<SpurBaseRow> {};

TEST_P(SpurBase, AChipWithoutNoiseModesHasItsOwnSpurBase) {
  const SpurBaseRow& r = GetParam();
  PLLChipData& c = host.AddChip("FRAC2");
  c.PD_Types = 1;
  c.Options = PLLChipData::INTEGER_N | PLLChipData::FRACTIONAL_N;
  if (r.stated == 1) c.FracNSpurBase.SetValue(r.value);
  if (r.stated == 2) {
    c.PNMode = {"Low noise", "Low spur"};
    // The two levels differ so that the row can tell the first mode's -48 from the second mode's
    // -60.
    c.FracNSpurBase.SetTable(Values({r.value, -60}));
  }
  if (r.stated == 3) c.FracNSpurBase.SetUnset(true);
  design.chipName = "FRAC2";
  design.SetFractionalN(1);
  EXPECT_EQ("", Apply());
  // A positive start value cannot be mistaken for a used level, which is negative. If it is still
  // 1 afterwards, the method left the output alone, as it must for a stated 0.
  double level = 1;
  EXPECT_EQ(r.used, chip.GetFracNSpurBase(&level));
  EXPECT_EQ(r.level, level);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SpurBase, ::testing::Values(
    SpurBaseRow{"NotStated",       0, 0,   1, -45},
    SpurBaseRow{"OneValue",        1, -52, 1, -52},
    SpurBaseRow{"NotNegative",     1, 0,   0, 1},
    SpurBaseRow{"FirstNoiseMode",  2, -48, 1, -48},
    SpurBaseRow{"Unset",           3, 0,   1, -45}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Exchange, FillContextWritesTheChipBack) {
  PLLChipData& c = host.AddChip("FULL");
  c.PD_Types = 1 | PC::PD_CAN_INVERT;
  c.pdPolarities = 3;
  c.Icp.SetTable(Values({1e-3, 2e-3}));
  c.LD_Types = PC::LD_DIGITAL;
  c.ldKind = 3;
  c.LD_Tpass.SetValue(10e-9);
  c.libraryStamp = 12;
  c.VccMax = 5.5;
  design.chipName = "FULL";
  design.lockDetectType = 3;
  design.chargePumpSupply = 4.5;
  Apply();
  // The second current is picked after the chip is applied, so the filled record must show the
  // present choice of 2 mA and not the table's first entry. The table itself has to survive with
  // both entries.
  chip.icp.SelectAllowedValue(1);
  PLLContext out;
  chip.FillContext(out);
  EXPECT_EQ("FULL", out.chipName);
  EXPECT_EQ("FULL", out.chipNameAtFill);
  EXPECT_EQ("maker.lib", out.chipLibraryFile);
  EXPECT_EQ(0, out.chipKind);
  EXPECT_EQ(4.5, out.chargePumpSupply);
  EXPECT_EQ(3, out.lockDetectType);
  PLLChipData* r = out.GetLibraryChip();
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(12u, r->libraryStamp);
  EXPECT_EQ("FULL", r->modelName);
  EXPECT_EQ(2e-3, r->Icp.value);
  EXPECT_TRUE(r->Icp.IsTableValued());
  EXPECT_EQ(2, r->Icp.GetTableSize());
  EXPECT_EQ(3, r->ldKind);
  EXPECT_EQ(10e-9, r->LD_Tpass.value);
  EXPECT_EQ(static_cast<int>(1 | PC::PD_CAN_INVERT), r->PD_Types);
  EXPECT_EQ(5.0, r->Vhigh.value);  // taken from the supply limit when applied
}

struct DivideRow {
  int doubler;
  double fRef, fPD;
  int useDivide2;
};

class ProgramDetails : public Exchange, public ::testing::WithParamInterface<DivideRow> {};

// R is the reference count, and the divider is used when R is even. With 10 MHz and 5 MHz R is 2,
// so it is used; with 10 MHz and 4 MHz 2.5 rounds to 3, which is odd, so it is not.
TEST_P(ProgramDetails, DivideByTwoIsUsedForAnEvenReferenceCount) {
  PLLChipData& c = host.AddChip("OLD1");
  c.PD_Types = 1;
  c.infoFlags = PLLChipData::HAS_REF_DIVIDE2;
  // No flag set here speaks of a doubler; the smallest R of one half is what makes it available.
  // The flag above covers the divide by two.
  c.RMin.SetValue(0.5);
  Apply();
  ChipProgrammingRecord rec;
  // The record works both ways: the caller fills in the doubler and the two frequencies, and
  // FillProgramDetails adds what is available and used.
  rec.referenceDoubler = GetParam().doubler;
  rec.referenceFrequency = GetParam().fRef;
  rec.pdFrequency = GetParam().fPD;
  chip.FillProgramDetails(rec);
  EXPECT_EQ(1, rec.doublerAvailable);
  EXPECT_EQ(1, rec.divide2Available);
  EXPECT_EQ(GetParam().useDivide2, rec.useDivide2);
}

// R = floor(r + 0.5), or floor(2r + 0.5) with the doubler.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ProgramDetails, ::testing::Values(
    DivideRow{0, 10e6, 10e6, 0},
    DivideRow{1, 10e6, 10e6, 1},
    DivideRow{0, 10e6, 5e6,  1},
    DivideRow{0, 10e6, 4e6,  0},    // 2.5 rounds to 3
    DivideRow{1, 10e6, 8e6,  0}));  // 2.5 rounds to 3
// clang-format on

TEST_F(Exchange, NoDoublerOrDivideWhenTheChipLacksThem) {
  Apply();
  ChipProgrammingRecord rec;
  rec.referenceFrequency = 10e6;
  // The count is 2, for which a chip with the divider would use it, so the zero below comes from
  // the missing capability and not from an odd count.
  rec.pdFrequency = 5e6;
  chip.FillProgramDetails(rec);
  EXPECT_EQ(0, rec.doublerAvailable);
  EXPECT_EQ(0, rec.divide2Available);
  EXPECT_EQ(0, rec.useDivide2);
}

}  // namespace
