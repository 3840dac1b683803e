// Tests of the VCO page's rules: the proposed Kv, its check, library titles, summaries and the stored custom
// VCO.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "tests/wizard/WizardDefaultsSupport.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"
#include "wizard/PLLWizVCORules.h"

namespace {

constexpr int kForwardNewDesign = 3;
constexpr int kBackInReconfiguring = 0;

TEST(VCORules, RoundsUpToTwoSignificantDigits) {
  struct Row {
    double x, expected;
  };
  // A figure that already has two digits stays as it is.
  for (Row r : {Row{2.34e6, 2.4e6}, Row{9.91e6, 10e6}, Row{40e6, 40e6}, Row{0.0123, 0.013}, Row{0, 0},
                Row{2.4e6, 2.4e6}, Row{1.1e6, 1.1e6}, Row{1.5e6, 1.5e6}, Row{4.8e7, 4.8e7}, Row{0.013, 0.013},
                Row{1.2e6 + 1, 1.3e6}})
    EXPECT_NEAR(PLLWizVCORules::RoundUpToTwoDigits(r.x), r.expected, r.expected * 1e-12) << r.x;
}

// 1.000 to 1.006 GHz over 5 V needs 1.2 MHz/V; twice that is already two digits.
TEST(VCORules, ATwoDigitProposalIsNotRaisedFurther) {
  PLLContext design;
  design.minOutputFrequency = 1.0e9;
  design.maxOutputFrequency = 1.006e9;
  design.chargePumpSupply = 5;
  EXPECT_DOUBLE_EQ(PLLWizVCORules(design).ProposedKv(kForwardNewDesign, 1e6), 2.4e6);
}

// 1.0 to 1.1 GHz over a 5 V charge pump needs 20 MHz/V; a new design is offered twice that.
TEST(VCORules, ForwardVisitOfANewDesignProposesTwiceTheRequiredKv) {
  PLLContext design;
  design.minOutputFrequency = 1.0e9;
  design.maxOutputFrequency = 1.1e9;
  design.chargePumpSupply = 5;
  EXPECT_DOUBLE_EQ(design.GetRequiredKv(), 20e6);
  PLLWizVCORules rules(design);
  EXPECT_DOUBLE_EQ(rules.ProposedKv(kForwardNewDesign, 1e6), 40e6);
  // Other visits keep a Kv that already suffices and raise one that does not.
  EXPECT_DOUBLE_EQ(rules.ProposedKv(kBackInReconfiguring, 25e6), 25e6);
  EXPECT_DOUBLE_EQ(rules.ProposedKv(kBackInReconfiguring, 15e6), 40e6);
}

// A Kv the wizard defaults state is proposed only when it exceeds what the plan requires (20 MHz/V for 1.0
// to 1.1 GHz over 5 V); one that does not is too weak to tune the range, and twice the required is offered.
TEST(VCORules, AWizardDefaultKvIsProposedOnlyAboveTheRequiredOne) {
  struct Row {
    const char* defaults;
    double proposed;
  };
  // clang-format off
  const Row rows[] = {
      {"Kv = 30M\n", 30e6},
      {"Kv = 10M\n", 40e6},
      {"Kv = 20M\n", 40e6},  // exactly the required: no margin to spare
      {"",                 40e6},
  };
  // clang-format on
  wizardtest::ShippedWizardTemplate templates;
  for (const Row& r : rows) {
    PLLContext design;
    design.minOutputFrequency = 1.0e9;
    design.maxOutputFrequency = 1.1e9;
    design.chargePumpSupply = 5;
    ASSERT_DOUBLE_EQ(design.GetRequiredKv(), 20e6);
    design.wizardDefaults = wizardtest::Defaults(r.defaults);
    EXPECT_DOUBLE_EQ(PLLWizVCORules(design).ProposedKv(kForwardNewDesign, 1e6), r.proposed) << r.defaults;
  }
}

TEST(VCORules, NoTuningSpanOrOneFrequencyProposesNoKv) {
  PLLContext design;
  design.chargePumpSupply = 0;
  PLLWizVCORules rules(design);
  EXPECT_DOUBLE_EQ(rules.ProposedKv(kForwardNewDesign, 7e6), 7e6);
  design.chargePumpSupply = 5;
  design.SetFixedFrequency(1);
  EXPECT_DOUBLE_EQ(rules.ProposedKv(kForwardNewDesign, 7e6), 7e6);
}

TEST(VCORules, KvMustBePositive) {
  EXPECT_STREQ(PLLWizVCORules::CheckKv(0), "Kv must be > 0");
  EXPECT_STREQ(PLLWizVCORules::CheckKv(-1e6), "Kv must be > 0");
  EXPECT_EQ(PLLWizVCORules::CheckKv(1), nullptr);
}

TEST(VCORules, LibraryTitlesLoseTheirLeadingUnderscores) {
  EXPECT_EQ(PLLWizVCORules::LibraryTitle("__Maker.lib"), "Maker");
  EXPECT_EQ(PLLWizVCORules::LibraryTitle("Plain.ldr"), "Plain");
  EXPECT_EQ(PLLWizVCORules::LibraryTitle("a_b.lib"), "a_b");
}

// A summary of 200 records, one that announces more than it holds, and one that is missing.
TEST(VCORules, SummaryOffersTheModelsThatServeTheDesign) {
  QTemporaryDir dir;
  PLLContext design;  // 100 to 130 MHz
  auto write = [&](const std::string& name, std::uint32_t announced) {
    const std::string path = dir.path().toStdString() + "/" + name;
    platform::Archive ar = platform::Archive::ForStoring(path);
    ar.WriteUInt32(announced);
    for (int i = 0; i < 200; ++i) {
      VCOShortform row;
      row.partName = "V" + std::to_string(i);
      // Every fourth model tunes only above the design's range.
      row.minFrequency = i % 4 == 3 ? 140e6 : 50e6;
      row.maxFrequency = 200e6;
      row.maxTuningVoltage = 5;
      row.Kv = 30e6;
      row.options = 1;
      row.Serialize(ar);
    }
    EXPECT_TRUE(platform::SaveArchive(path, ar).ok);
    return path;
  };
  PLLWizVCORules rules(design);
  for (std::uint32_t announced : {200u, 1000u}) {
    const auto models = rules.SummaryModels(write("Many.sfm", announced));
    ASSERT_EQ(models.size(), 150u) << announced;
    EXPECT_EQ(models[0], "V0");
    EXPECT_EQ(models[3], "V4");
    EXPECT_EQ(models.back(), "V198");
  }
  EXPECT_TRUE(rules.SummaryModels(dir.path().toStdString() + "/None.sfm").empty());
}

TEST(VCORules, StoringACustomKvSetsTheCentreOfTheTuningRange) {
  PLLContext design;
  PLLWizVCORules rules(design);
  rules.StoreCustomKv(40e6);
  EXPECT_EQ(design.customVCOKv, 40e6);
  VCOContext& custom = *design.GetOrCreateCustomVCOData();
  EXPECT_DOUBLE_EQ(custom.F0.value, 115e6);  // between 100 and 130 MHz
  EXPECT_DOUBLE_EQ(custom.V0.value, 2.5);    // half the 5 V supply
  EXPECT_DOUBLE_EQ(custom.Kv.value, 40e6);
}

TEST(VCORules, TutorialVCOPassesAndIsLeftAsItWas) {
  PLLContext design;
  design.SetTutorialDesign();
  const double kv = design.customVCOKv;
  PLLWizVCORules rules(design);
  EXPECT_EQ(design.CheckTutorialVCO(), 1);
  EXPECT_EQ(design.customVCOKv, kv);
  EXPECT_EQ(design.vcoKind, 1);
}

}  // namespace
