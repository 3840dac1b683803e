/*
 * Checks how the chip page is validated and how its contents are written into the design record. A
 * fixture holds the design, the chip, the page state and a message sink that records boxes instead
 * of showing them. Tests set a few fields, call Validate or one of the Store functions, then read
 * back the record and the recorded texts. Several store twice into the same record, because a
 * second chip or configuration must undo what the first one left.
 */
#include <gtest/gtest.h>

#include "design/MultibandDesign.h"
#include "design/OpAmpData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/PLLChipShortform.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "wizard/ChipFigures.h"
#include "wizard/ChipModulus.h"
#include "wizard/ChipPageStore.h"

namespace {

// The sink is declared before the scope that installs it, so it exists when installed and outlives
// the scope, as members are destroyed in reverse order.
struct StoreFixture : ::testing::Test {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  PLLContext design;
  PLLChipData chip;
  ChipPageStore::PageState page;

  // Runs Validate and returns the last box text, or "(silent)" when it refuses without one. An
  // empty result means only that the page was accepted; a box shown on acceptance has to be looked
  // up in boxes.
  std::string Refusal() {
    boxes.Clear();
    if (ChipPageStore::Validate(design, chip, page)) return "";
    return boxes.Texts().empty() ? "(silent)" : boxes.Texts().back();
  }
};

TEST_F(StoreFixture, ValidateRefusesInOrder) {
  design.chipName = "KSX5371";
  EXPECT_EQ(Refusal(), "");
  page.chipStatus = -1;
  EXPECT_EQ(Refusal(), "Invalid Chip selection");
  // Each cause is taken away before the next is set, so every text can be traced to one condition.
  page.chipStatus = 0;
  page.libraryMissing = true;
  design.chipKind = 0;
  EXPECT_EQ(Refusal(), "Library invalid.  Choose alternate or custom.");
  page.libraryMissing = false;
  chip.Options = PLLChipData::LD_OR_FASTLOCK;
  page.speedupType = 1;
  page.lockDetectType = 2;
  // rfind with position 0 is a starts-with test; the rules test compares the whole text.
  EXPECT_EQ(Refusal().rfind("WARNING - the KSX5371 cannot support both Fastlock and Lock Detect", 0), 0u);
}

TEST_F(StoreFixture, TheTutorialChipIsReposted) {
  design.SetTutorialDesign();
  page.tutorial = true;
  EXPECT_EQ(Refusal(), "");
  design.chargePumpSupply = 3.3;
  // Validate can change the record as well as refuse: the 3.3 V set above is overwritten and the
  // tutorial's 5 V is back afterwards.
  EXPECT_EQ(Refusal(), "Modified data invalid.  Tutorial data reposted.");
  EXPECT_EQ(design.chargePumpSupply, 5.0);
  EXPECT_EQ(design.chipName, "KSX5331");
}

TEST_F(StoreFixture, FractionalModulusChecks) {
  ChipModulus modulus;
  chip.MinFractionality.SetValue(2);
  chip.MaxFractionality.SetValue(65535);
  chip.Options = PLLChipData::FIXED_2_25_FRACN;
  ChipModulus::Situation situation;
  situation.designType = 6;
  modulus.SetRange(chip, 0, situation, false, false);
  modulus.Set(4000);
  // The page holds only a pointer, so the modulus must outlive both Refusal calls.
  page.modulus = &modulus;
  page.pdFrequency = 100e6;
  EXPECT_EQ(Refusal(),
            "Max PD Freq for programmable modulus mode is 80MHz. Reduce Fpd or change modulus mode");
  // The limit is inclusive: exactly 80 MHz passes with the same modulus.
  page.pdFrequency = 80e6;
  EXPECT_EQ(Refusal(), "");
}

TEST_F(StoreFixture, ChipsWithAnIntegratedOpAmpGetItsPresetAndOthersGiveItBack) {
  design.chipType.SetFromPartName("KSX5371");
  // The preset depends on the chip type, so the test stops here if the part name no longer gives
  // the expected code.
  ASSERT_EQ(design.chipType.GetCode(), 42);
  ChipPageStore::StoreChipSettings(design, chip);
  EXPECT_EQ(design.opAmpKind, OpAmpData::kChipPreset);
  EXPECT_EQ(design.opAmpPositiveRail, 5.4);
  EXPECT_EQ(design.opAmpNegativeRail, 1.2);

  // The same record now gets a chip without an op amp. The kind and both rails must be reset, or
  // the new chip would keep the 5.4 and 1.2 of the old one.
  design.chipType.SetFromPartName("KSX5331");
  ChipPageStore::StoreChipSettings(design, chip);
  EXPECT_EQ(design.opAmpKind, OpAmpData::kCleared);
  const OpAmpData empty;
  EXPECT_EQ(design.opAmpPositiveRail, empty.VMax.value);
  EXPECT_EQ(design.opAmpNegativeRail, empty.VMin.value);
}

TEST_F(StoreFixture, ModulationSpeedupAndTheCalibrationWarning) {
  design.SetFractionalN(1);
  chip.Options = PLLChipData::KSX5394_MODULATION;
  chip.SpeedupTypes = PLLChipData::FL_SWR1R2_MAX_ICP;
  design.speedupType = 1;
  design.pdFrequency = 50e6;
  design.chipType.SetFromPartName("KSX5193");
  ASSERT_EQ(design.chipType.GetCode(), 45);
  ChipPageStore::StoreChipSettings(design, chip);
  EXPECT_EQ(design.IsModulationEnabled(), 1);
  // The page's 1 is expanded on storing: with FL_SWR1R2_MAX_ICP it becomes 2.
  EXPECT_EQ(design.speedupType, 2);
  // Asserted first, because the next two lines index the first box.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(boxes.Shown()[0].text.rfind("Warning: Using KSX5193 with Fpd > 45MHz", 0), 0u);

  // The chip still has its modulation option, so this shows that the flag is also cleared, not
  // just set, once the design is no longer fractional.
  design.SetFractionalN(0);
  ChipPageStore::StoreChipSettings(design, chip);
  EXPECT_EQ(design.IsModulationEnabled(), 0);
}

// What leaving the page stores by design type, with the figures 1 MHz, 5 kHz and a modulus of 200.
TEST_F(StoreFixture, FiguresAndModulusAreStoredAsTheDesignTypeUsesThem) {
  // The figures reach pdFrequency only for types 0 and 2. The spacing is stored for types 4 to 7,
  // and for type 2 when the reference is given; otherwise the 25 kHz stays. The modulus is 200 for
  // the fractional types and 0 for the others.
  const struct {
    int type;
    bool referenceGiven;
    double pd;       // the record's phase-detector frequency afterwards
    double spacing;  // the record's spacing afterwards
    int modulus;
  } cases[] = {
      {0, false, 1e6, 25e3, 0},    {2, false, 1e6, 25e3, 200}, {2, true, 1e6, 5e3, 200},
      {3, false, 25e3, 25e3, 200},  // the modulus typed for a single fractional frequency is kept
      {4, false, 25e3, 5e3, 0},    {5, false, 25e3, 5e3, 0},   {6, false, 25e3, 5e3, 200},
      {7, false, 25e3, 5e3, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    PLLContext d;
    // The type is a bit mask: 1 is a fixed frequency, 2 is fractional-N and 4 is an entered PD
    // frequency. Type 6 is thus fractional with an entered PD frequency. The flag for 4 is only
    // ever cleared here, so types 4 to 7 rely on a new PLLContext having it set.
    d.SetFixedFrequency(c.type & 1);
    d.SetFractionalN(c.type & 2 ? 1 : 0);
    if (!(c.type & 4)) d.flags &= ~PLLContext::kPDFrequencyEntry;
    d.SetReferenceFixed(c.referenceGiven);
    // The starting values differ from every figure stored below, so a kept field can be told from
    // a written one. The modulus 7 appears in no row: it is always replaced, by 200 or by 0.
    d.pdFrequency = d.channelSpacing = 25e3;
    d.modulus = 7;
    PLLChipData fractional;
    fractional.MinFractionality.SetValue(2);
    fractional.MaxFractionality.SetValue(4095);
    ChipModulus modulus;
    ChipModulus::Situation situation;
    situation.designType = c.type;
    modulus.SetRange(fractional, 0, situation, false, false);
    modulus.Set(200);
    ChipFigures figures;
    figures.pdFrequency = 1e6;
    figures.channelSpacing = 5e3;
    figures.estimateVCOFrequency = 1.1e9;
    figures.inBandNoise = -95.5;
    ChipPageStore::StoreFigures(d, fractional, nullptr, figures, &modulus);
    // The noise frequency and level are stored for every type, unlike the fields below.
    EXPECT_EQ(d.inBandNoiseFrequency, 1.1e9);
    EXPECT_EQ(d.inBandPhaseNoise, -95.5);
    EXPECT_EQ(d.pdFrequency, c.pd);
    EXPECT_EQ(d.channelSpacing, c.spacing);
    EXPECT_EQ(d.modulus, c.modulus);
  }
}

TEST_F(StoreFixture, TheVCOPrescalerOptionFollowsTheFirstConfiguration) {
  PLLChipShortform summary;
  summary.configCount = 2;
  summary.configs[1].flags = ChipConfigEntry::kFixedPrescalerNeeded;
  chip.Options = PLLChipData::OPT_VCOPRESCALER;
  // Switched on beforehand, so the first check proves that storing turns it off. The second
  // entry's need for the prescaler does not count.
  chip.EnableOption(PLLChipData::OPT_VCOPRESCALER, true);
  ChipPageStore::StoreFigures(design, chip, &summary, ChipFigures{}, nullptr);
  EXPECT_FALSE(chip.IsOptionEnabled(PLLChipData::OPT_VCOPRESCALER));
  summary.configs[0].flags = ChipConfigEntry::kFixedPrescalerNeeded;
  ChipPageStore::StoreFigures(design, chip, &summary, ChipFigures{}, nullptr);
  EXPECT_TRUE(chip.IsOptionEnabled(PLLChipData::OPT_VCOPRESCALER));
}

TEST_F(StoreFixture, TheConfigurationSetsTheDividerOrTheBandsAndItsFlags) {
  // The chip's own divider of 2 differs from the entry's 4, which shows that the record takes the
  // entry's.
  chip.GetOrCreateIntegratedVCO().DividerN.SetValue(2);
  ChipConfigEntry entry;
  entry.flags = ChipConfigEntry::kDividerOutside | ChipConfigEntry::kNoInductor;
  entry.vcoDivider = 4;
  entry.vcoMultiplier = 2;
  ChipPageStore::StoreConfiguration(design, chip, entry);
  EXPECT_EQ(design.vcoDivider, 4);
  EXPECT_EQ(design.vcoMultiplier, 2);
  EXPECT_TRUE(design.IsVCODividerOutsideLoop());
  EXPECT_EQ(design.HasChipConfigOption(), 1);
  EXPECT_TRUE(boxes.Shown().empty());

  ChipConfigEntry bands;
  bands.flags = ChipConfigEntry::kMultiband | ChipConfigEntry::kSharedPrescalers;
  bands.bands.Append(new FreqBand);
  bands.prescalerText = "P=4 below 3 GHz, P=8 above";
  // Stored over the first configuration: the outside placement and the option set by kNoInductor
  // must both go, since this entry has neither flag.
  ChipPageStore::StoreConfiguration(design, chip, bands);
  EXPECT_TRUE(design.HasMultibandDesign());
  EXPECT_TRUE(design.IsVCODividerInsideLoop());
  EXPECT_EQ(design.HasChipConfigOption(), 0);
  EXPECT_EQ(design.HasVariablePrescalerSetting(), 1);
  EXPECT_EQ(design.prescalerSettingName, "P=4 below 3 GHz, P=8 above");
  // The boxes were not cleared in between, so this also shows that the two stores gave exactly one
  // message, the one for shared prescalers.
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{
                "To cover this frequency range the prescaler setting must vary with VCO frequency\n"
                "\t\t\t\t\t\t\t  this message is displayed on the report page\nP=4 below 3 GHz, P=8 above"});

  // The maker's VCO modules bring their own divider: the record's stays.
  design.SetVantoVCO(1);
  ChipPageStore::StoreConfiguration(design, chip, entry);
  // The entry is not multiband, yet the bands from the previous store are still there.
  EXPECT_TRUE(design.HasMultibandDesign());
}

}  // namespace
