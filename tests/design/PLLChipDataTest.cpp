// Tests of the chip record: construction and defaults, assignment of library data, option words.
#include <gtest/gtest.h>

#include "design/PLLChipData.h"
#include "design/PLLDefaults.h"
#include "design/VCOContext.h"

namespace {

class ChipRecord : public ::testing::Test {
 protected:
  // These numbers are set before a test builds its chip, because construction reads them at that
  // moment. The tests then look for the same numbers in the record, for example 18 in NBits and 31
  // in RefIntervals.
  ChipRecord() {
    defaults.nChipNBits = 18;
    defaults.nChipRMin = 2;
    defaults.dChipPD_ILeakage = 1e-9;
    defaults.nChipRefTimeout = 31;
    defaults.dChipExtTimeout = 2e-3;
    defaults.dChipPD_RSet = 5100;
    defaults.nChipLDType = 2;
    defaults.nChipAvailableSpeedupModes = 3;
  }
  PLLDefaults defaults;
};

// Value and flags are checked separately because a parameter can hold a number and still be out of
// use. NBits holds 18 while flagged as defaulted and not used, whereas Rset is defaulted but in
// use.
TEST_F(ChipRecord, ConstructionTakesTheProgramDefaults) {
  PLLChipData chip(&defaults);
  EXPECT_EQ(chip.Options, PLLChipData::INTEGER_N);
  EXPECT_EQ(chip.enabledOptions, 1u);
  EXPECT_EQ(chip.ExtOptions, 0u);
  EXPECT_EQ(chip.libraryStamp, 0u);
  EXPECT_EQ(chip.NBits.value, 18);
  EXPECT_EQ(chip.NBits.flags, ParamValue::kDefaulted | ParamValue::kNotUsed);
  EXPECT_EQ(chip.RMin.value, 2);
  EXPECT_EQ(chip.leakage.value, 1e-9);
  // The leakage also comes from the defaults but carries no flag at all, so it counts as a set
  // value and not as a defaulted one.
  EXPECT_EQ(chip.leakage.flags, 0u);
  EXPECT_EQ(chip.RefIntervals.value, 31);
  EXPECT_EQ(chip.TimeoutPeriod.value, 2e-3);
  EXPECT_EQ(chip.reservedA.value, -310);
  EXPECT_TRUE(chip.reservedA.IsNotUsed());
  EXPECT_TRUE(chip.ABPulseWidth.IsNotUsed());
  EXPECT_TRUE(chip.RX.IsNotUsed());
  EXPECT_EQ(chip.Rset.value, 5100);
  EXPECT_EQ(chip.Rset.flags, ParamValue::kDefaulted);
  EXPECT_EQ(chip.ldKind, 2);
  EXPECT_EQ(chip.SpeedupTypes, 3);
  EXPECT_EQ(chip.FracNSpurBase.value, -45);
  EXPECT_EQ(chip.PD_Cout.flags, ParamValue::kDefaulted);
  EXPECT_EQ(chip.refInput.slewRate, 2e9);
  EXPECT_EQ(chip.refInput.amplitude, 1.0);
  EXPECT_EQ(chip.refInput.riseTime, 1e-9);
  EXPECT_FALSE(chip.HasIntegratedVCO());
}

// Three groups of fields behave differently on a reload: names, option words, outputs and VccMax
// are kept; parameters, description, maker and info flags are reset; leakage is only filled by
// construction and so keeps a later change. A new field has to be placed in one of these groups.
TEST_F(ChipRecord, LoadDefaultsKeepsNamesAndOptionWords) {
  PLLChipData chip(&defaults);
  chip.modelName = "KSX5393";
  chip.keyText = "key";
  chip.Family = "KSX539x";
  chip.Description = "a chip";
  chip.Manuf = "maker";
  chip.Options = PLLChipData::FRACTIONAL_N | PLLChipData::OPT_EOL;
  chip.ExtOptions = PLLChipData::EXTOPT_LOWJITTER;
  chip.enabledOptions = 0x800;
  chip.NBits.SetValue(13);
  chip.PD_Isink.SetValue(1e-3);
  // The order matters: the value is set first and then marked unset, so the reload can be seen to
  // clear the mark while leaving 1e-3 in place.
  chip.PD_Isink.SetUnset(true);
  chip.infoFlags = PLLChipData::FIXED_REF_DIVIDER;
  chip.PNMode = {"a", "b"};
  chip.Outputs = {"RF"};
  chip.VccMax = 3.6;
  chip.refAmpIndex = 2;
  chip.leakage.SetValue(5e-9);
  chip.GetOrCreateIntegratedVCO();

  chip.LoadDefaults(&defaults);
  EXPECT_EQ(chip.modelName, "KSX5393");
  EXPECT_EQ(chip.keyText, "key");
  EXPECT_EQ(chip.Family, "KSX539x");
  EXPECT_EQ(chip.Options, PLLChipData::FRACTIONAL_N | PLLChipData::OPT_EOL);
  EXPECT_TRUE(chip.HasOption(0x40000000));
  EXPECT_EQ(chip.ExtOptions, PLLChipData::EXTOPT_LOWJITTER);
  EXPECT_EQ(chip.enabledOptions, 0x800u);
  EXPECT_EQ(chip.Outputs.size(), 1u);
  EXPECT_EQ(chip.VccMax, 3.6);
  EXPECT_EQ(chip.refAmpIndex, 2);
  EXPECT_EQ(chip.leakage.value, 5e-9);  // set by construction only
  EXPECT_EQ(chip.NBits.value, 18);
  EXPECT_TRUE(chip.NBits.IsDefaulted());
  EXPECT_TRUE(chip.NBits.IsNotUsed());
  EXPECT_EQ(chip.Description, "");
  EXPECT_EQ(chip.Manuf, "");
  EXPECT_EQ(chip.infoFlags, 0u);
  EXPECT_TRUE(chip.PNMode.empty());
  EXPECT_EQ(chip.PD_Isink.value, 1e-3);  // value kept, no longer unset
  EXPECT_FALSE(chip.PD_Isink.IsNotUsed());
  // The reload also drops the integrated VCO created above, so the chip is back to having none.
  EXPECT_FALSE(chip.HasIntegratedVCO());
}

TEST_F(ChipRecord, NullDefaultsMeanTheApplication) {
  PLLDefaults app;
  app.nChipNBits = 22;
  // The application defaults are global state. The call returns the previous pointer, which is put
  // back at the end because app is a local and would otherwise leave a dangling pointer for later
  // tests. The check in between is an EXPECT, so a failure there doesn't skip the restore.
  const PLLDefaults* before = PLLDefaults::SetApplicationDefaults(&app);
  PLLChipData chip;
  EXPECT_EQ(chip.NBits.value, 22);
  PLLDefaults::SetApplicationDefaults(before);
}

// Assignment is a partial copy: it takes over what describes the chip and leaves alone what a
// design has chosen for itself. The library record therefore gets values that differ from the
// target's in both groups, so that a field landing in the wrong group is noticed.
TEST_F(ChipRecord, AssignmentKeepsTheDesignsChoices) {
  PLLChipData library(&defaults);
  library.modelName = "KSX5148";
  library.Options = PLLChipData::FRACTIONAL_N;
  library.NBits.SetValue(16);
  library.ABPulseWidth.SetValue(3e-9);
  // The value is written directly and not through SetValue, so the flags are left as SetUnset made
  // them. The later check compares them bit for bit with the source.
  library.RX.SetUnset(false);
  library.RX.value = 7;
  library.dAuxDivJitter.SetValue(1e-13);
  library.recordKind = 1;
  library.fastlockMode = 2;
  library.enabledOptions = 0;
  library.Rset.SetValue(1);
  library.leakage.SetValue(2);
  library.ldKind = 9;
  library.Vhigh.SetValue(3);
  library.RefIntervals.SetValue(4);
  library.TimeoutPeriod.SetValue(5);
  library.speedupMode = 6;
  library.timeoutKind = 7;
  library.refAmpIndex = 8;
  library.refInput.slewRate = 1;
  library.offsetDirection = 1;
  // This gives the source list two elements, so an empty list in the target proves that it was not
  // copied.
  library.numberList.dimension(2);

  PLLChipData design(&defaults);
  design.fastlockMode = 1;
  design.enabledOptions = 0x800;
  design.Rset.SetValue(6800);
  design.ldKind = 1;

  // This must stay a separate statement: an initialization in the declaration would call the copy
  // constructor and not the assignment operator tested here.
  design = library;
  EXPECT_EQ(design.modelName, "KSX5148");
  EXPECT_EQ(design.Options, PLLChipData::FRACTIONAL_N);
  EXPECT_EQ(design.NBits.value, 16);
  EXPECT_EQ(design.ABPulseWidth.value, 3e-9);
  EXPECT_EQ(design.RX.value, 7);
  EXPECT_EQ(design.RX.flags, library.RX.flags);  // exact copy
  EXPECT_EQ(design.dAuxDivJitter.value, 1e-13);
  // Not copied: the design's own choices.
  EXPECT_EQ(design.recordKind, 0);
  EXPECT_EQ(design.fastlockMode, 1);
  EXPECT_EQ(design.enabledOptions, 0x800u);
  EXPECT_EQ(design.Rset.value, 6800);
  // The source held 2, so the 1e-9 is still the value the target received at construction.
  EXPECT_EQ(design.leakage.value, 1e-9);
  EXPECT_EQ(design.ldKind, 1);
  EXPECT_EQ(design.Vhigh.value, defaults.dChipLD_VHigh);
  EXPECT_EQ(design.RefIntervals.value, 31);
  EXPECT_EQ(design.TimeoutPeriod.value, 2e-3);
  EXPECT_EQ(design.speedupMode, 0);
  EXPECT_EQ(design.timeoutKind, 0);
  EXPECT_EQ(design.refAmpIndex, 0);
  EXPECT_EQ(design.refInput.slewRate, 2e9);
  EXPECT_EQ(design.offsetDirection, 0);
  EXPECT_EQ(design.numberList.n, 0);
}

// The same target is assigned twice, first from a record with a VCO and then from one without, to
// cover both creating and removing the owned object.
TEST_F(ChipRecord, AssignmentCopiesOrDeletesTheIntegratedVCO) {
  PLLChipData withVCO(&defaults);
  withVCO.GetOrCreateIntegratedVCO().modelName = "on-chip";
  withVCO.GetIntegratedVCO()->DividerN.SetValue(2);
  PLLChipData without(&defaults);

  PLLChipData target(&defaults);
  target = withVCO;
  ASSERT_TRUE(target.HasIntegratedVCO());
  EXPECT_NE(target.GetIntegratedVCO(), withVCO.GetIntegratedVCO());  // a deep copy
  EXPECT_EQ(target.GetIntegratedVCO()->modelName, "on-chip");
  EXPECT_TRUE(target.IntegratedVCOHasDivider());
  // Changing the source after the copy shows that the two VCO records share nothing, which matters
  // because each chip owns its own.
  withVCO.GetIntegratedVCO()->modelName = "changed";
  EXPECT_EQ(target.GetIntegratedVCO()->modelName, "on-chip");

  // A source without a VCO removes the target's, so pointers obtained from GetIntegratedVCO before
  // an assignment must not be used after it.
  target = without;
  EXPECT_FALSE(target.HasIntegratedVCO());
  EXPECT_FALSE(target.IntegratedVCOHasDivider());
}

TEST_F(ChipRecord, OptionWords) {
  PLLChipData chip(&defaults);
  chip.Options = PLLChipData::OPT_EOL | PLLChipData::VCO_DISABLE;
  chip.ExtOptions = PLLChipData::EXTOPT_HIDE_REFSPURS;
  EXPECT_TRUE(chip.HasOption(0x40000000));
  // A mask of several bits matches as soon as one of them is set. It follows that a mask of 0
  // matches nothing.
  EXPECT_TRUE(chip.HasOption(0x800 | 0x1));
  EXPECT_FALSE(chip.HasOption(PLLChipData::INTEGER_N));
  EXPECT_FALSE(chip.HasOption(0));
  EXPECT_TRUE(chip.HasExtOption(0x8));
  EXPECT_FALSE(chip.HasExtOption(0x10));
  // IsOptionEnabled answers from enabledOptions, which still holds its initial 1, and not from the
  // Options word set above.
  EXPECT_FALSE(chip.IsOptionEnabled(0x800));
  // The bits are added to those already there: 0x1 + 0x800 + 0x4000 = 0x4801. Disabling 0x800 then
  // clears that bit alone and leaves 0x4001.
  chip.EnableOption(0x800 | 0x4000, true);
  EXPECT_TRUE(chip.IsOptionEnabled(0x800));
  EXPECT_EQ(chip.enabledOptions, 0x4801u);
  chip.EnableOption(0x800, false);
  EXPECT_EQ(chip.enabledOptions, 0x4001u);
}

}  // namespace
