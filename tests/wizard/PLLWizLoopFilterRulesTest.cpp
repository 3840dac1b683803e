// Tests of the loop-filter page's rules: the topologies offered for a design in their order, the chip's
// presets on a forward visit, the rails and the next page. The expected lists are written from the
// catalogue's published rows (name, phase-detector type, speed-up type and mask, active, poles, flags).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/LibVariable.h"
#include "library/LibraryObject.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "wizard/PLLWizLoopFilterRules.h"

namespace {

using Names = std::vector<std::string>;

struct LoopFilterRules : ::testing::Test {
  LoopFilterRules() { RegisterLoopFilterTypes(); }
  PLLChipData& Chip() {
    design.chipKind = 0;
    if (!design.libraryChipData) design.libraryChipData = std::make_shared<PLLChipData>();
    return *design.libraryChipData;
  }
  void GiveIntegratedVCO() {
    VCOContext& vco = Chip().GetOrCreateIntegratedVCO();
    vco.Fmin.SetValue(2e9);
    vco.Fmax.SetValue(4e9);
  }
  // A defaults object holding the given texts and numbers, as a chip's block reads.
  void GiveDefaults(std::vector<std::pair<const char*, const char*>> texts,
                    std::vector<std::pair<const char*, double>> numbers) {
    auto defaults = std::make_shared<LibraryObject>("WizardDefaults");
    for (auto& [name, text] : texts) {
      auto* s = new LibString(name);
      s->text = text;
      s->flags = 0;
      defaults->AddChild(s);
    }
    for (auto& [name, value] : numbers) {
      auto* d = new LibDouble(name);
      d->value = value;
      d->flags = 0;
      defaults->AddChild(d);
    }
    design.SetChipWizardDefaults(defaults);
  }

  PLLContext design;
  PLLWizLoopFilterRules rules{design};
};

// Passive before active; 2 poles, 3, then more; "CPP_2C_RX" (never offered) and the switched forms are
// missing; the five entries marked for the end close the list.
TEST_F(LoopFilterRules, PlainChargePumpDesignsListPassesInOrderWithTheMarkedEntriesLast) {
  const Names expected = {"CPP_2C",     "CPP_3C",      "CPP_3CR",     "CPP_4C",      "CPP_3CLR",
                          "CPA_PreFil", "CPA_PPFil",   "CPA_PFFBP",   "CPA_AmpCPP",  "CPA_PPQFil",
                          "CPA_PPFFBP", "CPA_PPFFBP1", "CPA_AmpCPPQ", "CPA_PostFil", "CPA_FBP",
                          "CPA_FBPPF",  "CPA_FBP1PF",  "CPA_FBPPFQ"};
  EXPECT_EQ(rules.BuildList(true), expected);
  // Without an integrated VCO the check box has no say: actives stay.
  EXPECT_EQ(rules.BuildList(false), expected);
}

TEST_F(LoopFilterRules, AnIntegratedVCOOffersActivesOnlyWhenAsked) {
  GiveIntegratedVCO();
  EXPECT_EQ(rules.BuildList(false), (Names{"CPP_2C", "CPP_3C", "CPP_3CR", "CPP_4C", "CPP_3CLR"}));
  EXPECT_EQ(rules.BuildList(true).size(), 18u);
}

// A fractional-N design on a chip of the 400 family: its two preferred filters first, nothing of 2 poles.
TEST_F(LoopFilterRules, TheFractionalFamilyListsItsPreferredFiltersFirstAndNoTwoPoleType) {
  Chip();
  design.chipType.code = 405;
  design.SetFractionalN(1);
  const Names list = rules.BuildList(true);
  const Names expected = {"CPP_3CR",     "CPP_3CLR",   "CPP_3C",     "CPP_4C",     "CPA_PPFil",
                          "CPA_PFFBP",   "CPA_AmpCPP", "CPA_PPQFil", "CPA_PPFFBP", "CPA_PPFFBP1",
                          "CPA_AmpCPPQ", "CPA_FBPPF",  "CPA_FBP1PF", "CPA_FBPPFQ"};
  EXPECT_EQ(list, expected);
  // The same chip in an integer-N design has no preference.
  design.SetFractionalN(0);
  EXPECT_EQ(rules.BuildList(true).front(), "CPP_2C");
}

TEST_F(LoopFilterRules, AChipWhoseFilterReturnsToItsGroundPinTakesOnlyThePlainPassiveForms) {
  Chip().Options = PLLChipData::LF_GND_RETURN | PLLChipData::VCO_DISABLE;
  GiveIntegratedVCO();
  EXPECT_EQ(rules.BuildList(true), (Names{"CPP_2C", "CPP_3C", "CPP_4C"}));
  // With the integrated VCO switched off the filter is an ordinary one again.
  Chip().EnableOption(PLLChipData::VCO_DISABLE, 1);
  EXPECT_EQ(rules.BuildList(true).size(), 18u);
}

struct SpeedupCase {
  int chipMask;
  Names expected;
};

class SwitchedTopologies : public LoopFilterRules, public ::testing::WithParamInterface<SpeedupCase> {};

// With a speed-up wanted only switched forms whose mask meets the chip's are offered.
TEST_P(SwitchedTopologies, FollowTheChipsSpeedupBits) {
  Chip().SpeedupTypes = GetParam().chipMask;
  design.speedupType = 1;
  EXPECT_EQ(rules.BuildList(true), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Masks, SwitchedTopologies, ::testing::Values(
    SpeedupCase{PLLChipData::FL_SWR1_2xBW, {"CPP_2C_SWR1", "CPP_2C_SWR1a", "CPP_3C_SWR1", "CPP_3C_SWR1a",
                                            "CPP_4C_SWR1", "CPA_AmpSWR1", "CPA_AmpSWR1a"}},
    SpeedupCase{PLLChipData::FL_SWR1R2_MAX_ICP, {"CPP_2C_SWR1", "CPP_2C_SWR1a", "CPP_3C_SWR1", "CPP_3C_SWR1a",
                                                 "CPP_3C_SWR1R2", "CPP_3C_SWR1R2a", "CPP_4C_SWR1",
                                                 "CPA_AmpSWR1", "CPA_AmpSWR1a"}},
    SpeedupCase{PLLChipData::FL_DIFF_SWR1_8xBW, {"Diff_SWR1", "Diff_SWR1a", "Diff_SWR1_Plus",
                                                 "Diff_SWR1a_Plus"}},
    SpeedupCase{0, {}}));
// clang-format on

TEST_F(LoopFilterRules, TheShownEntryIsTheRememberedOneElseThePreferredPrefixElseTheFirst) {
  design.pdOutputType = 1;
  const Names list = rules.BuildList(true);
  ASSERT_EQ(list, (Names{"DPFD_PreFil", "DPFD_PFFBP", "DPFD_PPF"}));
  // A forward visit of a new design: no chip default, so the prefix chooses.
  rules.Enter(3);
  EXPECT_EQ(rules.preferredPrefix, "DPFD_PPF");
  EXPECT_EQ(rules.ChooseCurrent(list), 2);
  rules.remembered = "DPFD_PFFBP";
  EXPECT_EQ(rules.ChooseCurrent(list), 1);
  rules.remembered = "CPP_2C";
  rules.preferredPrefix.clear();
  EXPECT_EQ(rules.ChooseCurrent(list), 0);
  EXPECT_EQ(rules.ChooseCurrent({}), -1);
}

// A re-configured design whose topology is one never offered for a new design finds it in the list, at
// its place among the passive 2-pole forms, and shown; a new design's list stays without it.
TEST_F(LoopFilterRules, AReconfiguredDesignsOwnTopologyIsOfferedAndShownThoughNeverOfferedForNew) {
  design.loopFilterType = FindLoopFilterType("CPP_2C_RX");
  ASSERT_TRUE(design.loopFilterType.IsValid());
  PLLWizLoopFilterRules fresh{design};
  fresh.Enter(3);
  EXPECT_EQ(fresh.BuildList(true).front(), "CPP_2C");
  EXPECT_EQ(fresh.BuildList(true).at(1), "CPP_3C");

  design.SetReconfiguring(1);
  for (int situation : {1, 0}) {
    PLLWizLoopFilterRules reconfigured{design};
    reconfigured.Enter(situation);
    const Names list = reconfigured.BuildList(true);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ((Names{list[0], list[1], list[2]}), (Names{"CPP_2C", "CPP_2C_RX", "CPP_3C"})) << situation;
    EXPECT_EQ(reconfigured.ChooseCurrent(list), 1) << situation;
    // Stepped away, it stays on offer for the way back.
    design.loopFilterType = FindLoopFilterType("CPP_3C");
    reconfigured.Enter(situation);
    EXPECT_EQ(reconfigured.BuildList(true), list);
    design.loopFilterType = FindLoopFilterType("CPP_2C_RX");
  }
}

TEST_F(LoopFilterRules, AForwardVisitOfANewDesignTakesTheChipsFilterOpAmpAndRails) {
  GiveDefaults({{"loopFilter", "CPA_PPFil"}, {"opAmp", "VT-OA2330"}}, {{"opAmpVmin", 0}, {"opAmpVmax", 5}});
  design.opAmpKind = 0;
  bool railsSet = false;
  std::string message = "stale";
  rules.Enter(3, &railsSet, &message);
  EXPECT_EQ(message, "");
  EXPECT_EQ(rules.remembered, "CPA_PPFil");
  EXPECT_EQ(rules.preferredPrefix, "");
  EXPECT_EQ(design.opAmpLibraryFile, "Veltronic");
  EXPECT_EQ(design.opAmpModelName, "VT-OA2330");
  EXPECT_EQ(design.opAmpKind, 2);
  EXPECT_TRUE(railsSet);
  EXPECT_EQ(design.opAmpNegativeRail, 0);
  EXPECT_EQ(design.opAmpPositiveRail, 5);

  // Going back over the page keeps what the design holds, defaults or not.
  design.loopFilterType = FindLoopFilterType("CPP_3C");
  design.opAmpModelName = "TOA-27";
  rules.Enter(2, &railsSet);
  EXPECT_EQ(rules.remembered, "CPP_3C");
  EXPECT_EQ(design.opAmpModelName, "TOA-27");
  EXPECT_FALSE(railsSet);
}

struct BadRailsCase {
  double vMin, vMax;
};

class ChipRails : public LoopFilterRules, public ::testing::WithParamInterface<BadRailsCase> {};

// Rails the page could not hold (beyond 30 V, or V- above V+) are refused with the chip named, and the
// design keeps its own; the chip's filter and op amp are still taken.
TEST_P(ChipRails, BeyondThePagesLimitsOrCrossedAreRefusedLeavingTheDesignsRails) {
  design.chipName = "KDV7308";
  GiveDefaults({{"loopFilter", "CPA_PPFil"}, {"opAmp", "VT-OA2330"}},
               {{"opAmpVmin", GetParam().vMin}, {"opAmpVmax", GetParam().vMax}});
  design.opAmpNegativeRail = -12;
  design.opAmpPositiveRail = 12;
  bool railsSet = true;
  std::string message;
  rules.Enter(3, &railsSet, &message);
  EXPECT_FALSE(railsSet);
  EXPECT_EQ(design.opAmpNegativeRail, -12);
  EXPECT_EQ(design.opAmpPositiveRail, 12);
  EXPECT_EQ(message.rfind("Format error in defaults for KDV7308 :\n", 0), 0u) << message;
  EXPECT_EQ(rules.remembered, "CPA_PPFil");
  EXPECT_EQ(design.opAmpModelName, "VT-OA2330");
}

INSTANTIATE_TEST_SUITE_P(Defaults, ChipRails,
                         ::testing::Values(BadRailsCase{-31, 5}, BadRailsCase{0, 30.5}, BadRailsCase{6, 5}));

TEST_F(LoopFilterRules, TheMakersVCOModulesTurnAPassiveDefaultIntoTheActiveFilter) {
  GiveDefaults({{"loopFilter", "CPP_3C"}}, {});
  design.SetVantoVCO(1);
  rules.Enter(7);
  EXPECT_EQ(rules.remembered, "CPA_PPFil");
}

struct BoxCase {
  int chipCode;
  std::uint32_t options;
  const char* remembered;  // the chip's default filter
  bool checked;
};

class ActiveFiltersBox : public LoopFilterRules, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ActiveFiltersBox, IsCheckedForTheMakersSingleBandChipsOrAnActiveDefault) {
  GiveIntegratedVCO();
  Chip().Options = GetParam().options;
  design.chipType.code = GetParam().chipCode;
  GiveDefaults({{"loopFilter", GetParam().remembered}}, {});
  const PLLWizLoopFilterRules::ActiveBox box = rules.Enter(3);
  EXPECT_TRUE(box.enabled);
  EXPECT_EQ(box.checked, GetParam().checked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chips, ActiveFiltersBox, ::testing::Values(
    BoxCase{310, 0, "CPP_3C", true},
    BoxCase{310, PLLChipData::MULTIBAND, "CPP_3C", false},
    BoxCase{310, PLLChipData::MULTIBAND, "CPA_PPFil", true},
    BoxCase{7, 0, "CPP_3C", false},
    BoxCase{7, 0, "CPA_PPFil", true},
    BoxCase{7, 0, "NoSuchFilter", false}));
// clang-format on

TEST_F(LoopFilterRules, WithoutAnIntegratedVCOTheBoxIsCheckedAndDisabled) {
  for (int situation : {3, 1, 0}) {
    const PLLWizLoopFilterRules::ActiveBox box = rules.Enter(situation);
    EXPECT_FALSE(box.enabled) << situation;
    EXPECT_TRUE(box.checked) << situation;
  }
  // A later visit with an integrated VCO follows the design's filter.
  GiveIntegratedVCO();
  design.loopFilterType = FindLoopFilterType("CPA_PPFil");
  EXPECT_TRUE(rules.Enter(1).checked);
  design.loopFilterType = FindLoopFilterType("CPP_2C");
  EXPECT_FALSE(rules.Enter(1).checked);
}

TEST_F(LoopFilterRules, RailsMayBeEqualButVMinusNeverAboveVPlus) {
  EXPECT_EQ(PLLWizLoopFilterRules::CheckRails(-15, 15), nullptr);
  EXPECT_EQ(PLLWizLoopFilterRules::CheckRails(5, 5), nullptr);
  ASSERT_NE(PLLWizLoopFilterRules::CheckRails(5.5, 5), nullptr);
  EXPECT_STREQ(PLLWizLoopFilterRules::CheckRails(5.5, 5), "Power supply V+ must be greater than V-");
}

TEST_F(LoopFilterRules,
       LeavingStoresTheSpeedupOfTheShownFilterAndLeadsToTheReferenceWhenTheVCOIsNotChosenNext) {
  rules.remembered = "CPP_3C_SWR1R2";
  rules.StoreToDesign();
  EXPECT_EQ(design.speedupType, 2);
  rules.remembered = "NoSuchFilter";
  rules.StoreToDesign();
  EXPECT_EQ(design.speedupType, 2);

  EXPECT_EQ(rules.GetNextPageId(), 0);
  design.SetVantoVCO(1);
  EXPECT_EQ(rules.GetNextPageId(), 0);
  design.vantoVCOChosen = 1;
  EXPECT_EQ(rules.GetNextPageId(), 228);
  design.SetVantoVCO(0);
  GiveIntegratedVCO();
  EXPECT_EQ(rules.GetNextPageId(), 228);
}

TEST_F(LoopFilterRules, TheDifferentialSwitchedFormsNeedNoOpAmpWhateverTheirActiveFlag) {
  EXPECT_FALSE(PLLWizLoopFilterRules::NeedsOpAmp("Diff_SWR1"));
  EXPECT_FALSE(PLLWizLoopFilterRules::NeedsOpAmp("Diff_SWR1a"));
  EXPECT_TRUE(PLLWizLoopFilterRules::NeedsOpAmp("Diff_SWR1_Plus"));
  EXPECT_TRUE(PLLWizLoopFilterRules::NeedsOpAmp("CPA_PreFil"));
  EXPECT_FALSE(PLLWizLoopFilterRules::NeedsOpAmp("CPP_3C"));
}

}  // namespace
