#include <gtest/gtest.h>

#include "design/OpAmpData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "wizard/ChipModulus.h"
#include "wizard/ChipPageStore.h"

namespace {

struct StoreFixture : ::testing::Test {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  PLLContext design;
  PLLChipData chip;
  ChipPageStore::PageState page;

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
  page.chipStatus = 0;
  page.libraryMissing = true;
  design.chipKind = 0;
  EXPECT_EQ(Refusal(), "Library invalid.  Choose alternate or custom.");
  page.libraryMissing = false;
  chip.Options = PLLChipData::LD_OR_FASTLOCK;
  page.speedupType = 1;
  page.lockDetectType = 2;
  EXPECT_EQ(Refusal().rfind("WARNING - the KSX5371 cannot support both Fastlock and Lock Detect", 0), 0u);
}

TEST_F(StoreFixture, TheTutorialChipIsReposted) {
  design.SetTutorialDesign();
  page.tutorial = true;
  EXPECT_EQ(Refusal(), "");
  design.chargePumpSupply = 3.3;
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
  page.modulus = &modulus;
  page.pdFrequency = 100e6;
  EXPECT_EQ(Refusal(),
            "Max PD Freq for programmable modulus mode is 80MHz. Reduce Fpd or change modulus mode");
  page.pdFrequency = 80e6;
  EXPECT_EQ(Refusal(), "");
}

TEST_F(StoreFixture, ChipsWithAnIntegratedOpAmpGetItsPresetAndOthersGiveItBack) {
  design.chipType.SetFromPartName("KSX5371");
  ASSERT_EQ(design.chipType.GetCode(), 42);
  ChipPageStore::StoreChipSettings(design, chip);
  EXPECT_EQ(design.opAmpKind, OpAmpData::kChipPreset);
  EXPECT_EQ(design.opAmpPositiveRail, 5.4);
  EXPECT_EQ(design.opAmpNegativeRail, 1.2);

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
  EXPECT_EQ(design.speedupType, 2);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(boxes.Shown()[0].text.rfind("Warning: Using KSX5193 with Fpd > 45MHz", 0), 0u);

  design.SetFractionalN(0);
  ChipPageStore::StoreChipSettings(design, chip);
  EXPECT_EQ(design.IsModulationEnabled(), 0);
}

}  // namespace
