/*
 * Drives ChipModulus through its life in the wizard: SetRange works out the limits, the modes on
 * offer and the starting value from the chip, the configuration and the record; ChooseMode and Set
 * change the value; Store writes it to the design. Store can also change the chip's
 * FIXED_2_25_FRACN option, so the chip is an output as well as an input. Message boxes go to a
 * recording sink, which lets the tests read the out-of-range messages.
 */
#include <gtest/gtest.h>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipConfigEntry.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "wizard/ChipModulus.h"

namespace {

struct ModulusFixture : ::testing::Test {
  platform::RecordingMessageSink boxes;
  // Declared after the sink it refers to, so it is destroyed first and the sink outlives its
  // registration.
  platform::ScopedMessageSink scoped{boxes};
  PLLChipData chip;
  ChipModulus modulus;
  ChipModulus::Situation situation;

  ModulusFixture() {
    chip.MinFractionality.SetValue(2);
    chip.MaxFractionality.SetValue(4095);
    situation.designType = 6;  // fractional-N range, phase-detector entry
  }
};

TEST_F(ModulusFixture, IntegerNShowsNoModulus) {
  situation.designType = 4;
  modulus.SetRange(chip, 0, situation, false, false);
  EXPECT_EQ(modulus.showModulus, 0);
}

TEST_F(ModulusFixture, ProgrammableRangeIsTheChipsFractionality) {
  modulus.Value().SetValue(1000, 1);  // the value a chip chosen before left
  modulus.SetRange(chip, 0, situation, false, false);
  EXPECT_EQ(modulus.showModulus, 1);
  EXPECT_EQ(modulus.modeAvailability, 0x1);
  EXPECT_EQ(modulus.modulusMode, ChipModulus::kProgrammable);
  EXPECT_EQ(modulus.modulusMin, 2);
  EXPECT_EQ(modulus.modulusMax, 4095);
  EXPECT_TRUE(modulus.editable);
  EXPECT_EQ(modulus.Get(), 1000);

  // With the programmable-modulus option the fixed 2^25 is offered too.
  chip.Options |= PLLChipData::FIXED_2_25_FRACN;
  // Changing the chip's options does not by itself update the modes on offer; SetRange has to run
  // again.
  modulus.SetRange(chip, 0, situation, false, false);
  EXPECT_EQ(modulus.modeAvailability, 0x3);
  modulus.ChooseMode(ChipModulus::kFixed, chip, situation);
  EXPECT_EQ(modulus.modulusMin, 1 << 25);
  EXPECT_EQ(modulus.Get(), 1 << 25);
  EXPECT_FALSE(modulus.editable);
  modulus.ChooseMode(ChipModulus::kProgrammable, chip, situation);
  // The fixed value 2^25 lies above the programmable range, so switching back gives the upper end,
  // 4095, and not the earlier 1000.
  EXPECT_EQ(modulus.Get(), 4095);
  EXPECT_TRUE(modulus.editable);
}

// Equal lower and upper limits leave nothing to choose, so the fixed mode alone is offered even
// though the chip's option is not set here.
TEST_F(ModulusFixture, AOneNumberFractionalityOffersOnlyFixed) {
  chip.MinFractionality.SetValue(1 << 24);
  chip.MaxFractionality.SetValue(1 << 24);
  modulus.SetRange(chip, 0, situation, false, false);
  EXPECT_EQ(modulus.modeAvailability, 0x2);
  EXPECT_EQ(modulus.modulusMode, ChipModulus::kFixed);
  EXPECT_FALSE(modulus.editable);
  EXPECT_EQ(modulus.Get(), 1 << 24);
}

TEST_F(ModulusFixture, ATypedModulusOutsideTheRangeIsSetToItsEnd) {
  modulus.SetRange(chip, 0, situation, false, false);
  // Set returns 1 for a corrected value just as for an accepted one, so the result does not tell
  // them apart; the message and Get() do.
  EXPECT_EQ(modulus.Set(5000), 1);
  EXPECT_EQ(modulus.Get(), 4095);
  EXPECT_EQ(modulus.Set(1), 1);
  EXPECT_EQ(modulus.Get(), 2);
  ASSERT_EQ(boxes.Texts().size(), 2u);
  EXPECT_EQ(boxes.Texts()[0].rfind("Modulus out of range - set to ", 0), 0u);
  EXPECT_NE(boxes.Texts()[0].find("4095"), std::string::npos) << boxes.Texts()[0];
  EXPECT_NE(boxes.Texts()[1].find("2"), std::string::npos) << boxes.Texts()[1];
  boxes.Clear();
  EXPECT_EQ(modulus.Set(125), 1);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(ModulusFixture, TheConfigurationsRangeAndFixedModulus) {
  ChipConfigEntry entry;
  entry.modulusMin = 100;
  entry.modulusMax = 200;
  situation.designType = 2;  // fractional-N range with spacing entry, no given reference
  situation.entry = &entry;
  situation.newForward = true;
  modulus.SetRange(chip, 0, situation, false, false);
  EXPECT_EQ(modulus.modulusMin, 100);
  EXPECT_EQ(modulus.modulusMax, 200);
  EXPECT_EQ(modulus.Get(), 200);  // a new design going forward starts from the largest

  // The configuration's modulus now overrides the starting value of 200 and locks the field. The
  // figures agree with each other: 125 x 200 kHz = 25 MHz.
  entry.flags |= ChipConfigEntry::kModulusSet;
  entry.modulus = 125;
  entry.pdFrequency = 25e6;
  entry.channelStep = 200e3;
  modulus.SetRange(chip, 0, situation, false, false);
  EXPECT_TRUE(modulus.entryFixesModulus);
  EXPECT_FALSE(modulus.editable);
  EXPECT_EQ(modulus.Get(), 125);
  EXPECT_EQ(modulus.entryPDFrequency, 25e6);
  EXPECT_EQ(modulus.entrySpacing, 200e3);
}

TEST_F(ModulusFixture, RestoringTakesTheRecordsModulusAndStoringWritesIt) {
  situation.recordModulus = 3000;
  // With the fourth argument true the value comes from the record; 3000 lies within 2 to 4095, so
  // it is kept unchanged.
  modulus.SetRange(chip, 0, situation, true, false);
  EXPECT_EQ(modulus.Get(), 3000);

  PLLContext design;
  // Switched on beforehand so that the check after Store proves the option was cleared, not merely
  // never set.
  chip.Options |= PLLChipData::FIXED_2_25_FRACN;
  modulus.Store(design, chip);
  EXPECT_EQ(design.modulus, 3000);
  EXPECT_EQ(design.modulus2, 0);
  EXPECT_FALSE(chip.IsOptionEnabled(PLLChipData::FIXED_2_25_FRACN));  // not above 32768

  // A fixed first modulus: the value is MOD2.
  situation.recordModulus2 = 77;
  // The second argument is the fixed first modulus. The record's 3000 is still present but plays
  // no part: Store writes 4096 as the first modulus and the edited 77 as the second.
  modulus.SetRange(chip, 4096, situation, true, false);
  EXPECT_EQ(modulus.Get(), 77);
  modulus.Store(design, chip);
  EXPECT_EQ(design.modulus, 4096);
  EXPECT_EQ(design.modulus2, 77);
}

TEST_F(ModulusFixture, AProgrammableModulusAbove32768EnablesTheChipsMode) {
  chip.Options |= PLLChipData::FIXED_2_25_FRACN;
  // Raises the limit above 40000; with the fixture's 4095 the Set below would be cut back and
  // never pass 32768.
  chip.MaxFractionality.SetValue(65535);
  situation.recordModulus = 40000;
  modulus.SetRange(chip, 0, situation, true, false);
  EXPECT_EQ(modulus.modulusMode, ChipModulus::kFixed);  // a restored modulus above 32768
  modulus.ChooseMode(ChipModulus::kProgrammable, chip, situation);
  // Entered again after the mode change, since ChooseMode may replace the value, as the switch
  // back to programmable does in the range test.
  modulus.Set(40000);
  PLLContext design;
  modulus.Store(design, chip);
  // The option was on before Store, so this shows that 40000 keeps it, where 3000 cleared it.
  EXPECT_TRUE(chip.IsOptionEnabled(PLLChipData::FIXED_2_25_FRACN));
}

}  // namespace
