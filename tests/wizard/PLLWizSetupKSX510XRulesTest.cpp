// Tests of the two-amplifier chips' reference set-up rules: slew rates from the described signal, the
// amplitude limit in both units, each amplifier's FOM, the loop-filter advice and the product link.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "wizard/PLLWizSetupKSX510XRules.h"

namespace {

using Rules = PLLWizSetupKSX510XRules;

constexpr double kPi = 3.14159265358979323846;

// The FOM of one amplifier as the figure-of-merit model defines it, worked here on its own.
double Fom(double floor, double corner, double slew) {
  if (corner <= 0) return 0;
  return 10 * std::log10(std::pow(10.0, floor / 10) +
                         std::pow(10.0, (floor + 20 * std::log10(corner / slew)) / 10));
}

struct KSX510XRules : ::testing::Test {
  KSX510XRules() {
    RegisterLoopFilterTypes();
    design.chipKind = 0;
    design.libraryChipData = std::make_shared<PLLChipData>();
    chip().modelName = "KSX5100";
    chip().OnlineDatasheet = "quellin.example/ksx5100";
    SetJitter({2.6, -219.5, 1.5e8, -226.5, 1.1e9});
    design.referenceFrequency = 100e6;
  }
  PLLChipData& chip() { return *design.libraryChipData; }
  void SetJitter(std::initializer_list<double> entries) {
    Vector<double> table(static_cast<int>(entries.size()));
    int i = 0;
    for (double x : entries) table[i++] = x;
    chip().RefInJitterData.SetTable(table);
  }
  // A forward visit of a new design.
  void Open() {
    rules.LoadFromDesign();
    rules.UpdateControls(3);
  }
  // The user picks a specify choice, as its drop-down list does.
  void Choose(int choice) {
    ASSERT_TRUE(rules.Specify().SelectById(choice));
    ASSERT_EQ(rules.CheckUpdate(Rules::kSpecifyId), 1);
  }
  void Enter(ELDouble& p, int id, double x) {
    p.SetValue(x, 1);
    ASSERT_EQ(rules.CheckUpdate(id), 1);
  }

  PLLContext design;
  Rules rules{design};
};

struct SlewCase {
  const char* what;
  int choice;
  double amplitude, riseTime, slew;
};

class SlewFromSignal : public KSX510XRules, public ::testing::WithParamInterface<SlewCase> {};

TEST_P(SlewFromSignal, GivesTheSlewRate) {
  const SlewCase& c = GetParam();
  Open();
  Choose(c.choice);
  Enter(rules.RiseTime(), Rules::kRiseTimeId, c.riseTime);
  Enter(rules.Amplitude(), Rules::kAmplitudeId, c.amplitude);
  EXPECT_NEAR(rules.SlewRate().Value(), c.slew, c.slew * 1e-9) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Signals, SlewFromSignal, ::testing::Values(
    SlewCase{"sine 1 Vp-p at 100 MHz",       Rules::kSineAmp,    1, 1e-9, 0.5 * 2 * kPi * 100e6},  // ~314e6
    SlewCase{"sine 0 dBm at 100 MHz",        Rules::kSinePower,  0, 1e-9, 0.31623 * 2 * kPi * 100e6},  // ~199e6
    SlewCase{"sine 6 dBm: twice the volts",  Rules::kSinePower,  6, 1e-9, 1.9952623149688795 * 0.31623 * 2 * kPi * 100e6},
    SlewCase{"10%-90% of 1 Vp-p in 1 ns",    Rules::kRise10To90, 1, 1e-9, 8e8},
    SlewCase{"20%-80% of 1 Vp-p in 1 ns",    Rules::kRise20To80, 1, 1e-9, 6e8},
    SlewCase{"20%-80% of 2 Vp-p in 0.5 ns",  Rules::kRise20To80, 2, 0.5e-9, 2.4e9}));
// clang-format on

TEST_F(KSX510XRules, ANewDesignStartsFromTheSlewRateAndAnEditableSlewField) {
  chip().refInput = {5e8, Rules::kSinePower, 4, 2e-9};
  Open();
  EXPECT_EQ(rules.SpecifyChoice(), Rules::kSlewRate);
  EXPECT_EQ(rules.SlewRate().Value(), 2e9);
  EXPECT_FALSE(rules.AmplitudeInDBm());
  EXPECT_EQ(rules.Amplitude().Value(), 1);
  const Rules::Visibility v = rules.FieldVisibility();
  EXPECT_TRUE(v.slewEditable);
  EXPECT_FALSE(v.amplitudeShown);
  EXPECT_FALSE(v.riseShown);
  // A typed slew rate is taken as entered.
  Enter(rules.SlewRate(), Rules::kSlewRateId, 7e8);
  EXPECT_EQ(rules.SlewRate().Value(), 7e8);
}

TEST_F(KSX510XRules, ARevisitTakesTheStoredSetUpAndValidateStoresIt) {
  chip().refInput = {5e8, Rules::kRise10To90, 1.5, 2e-9};
  rules.LoadFromDesign();
  rules.UpdateControls(1);
  EXPECT_EQ(rules.SpecifyChoice(), Rules::kRise10To90);
  EXPECT_EQ(rules.Amplitude().Value(), 1.5);
  EXPECT_EQ(rules.RiseTime().Value(), 2e-9);
  EXPECT_DOUBLE_EQ(rules.SlewRate().Value(), 1.5 * 0.8 / 2e-9);
  const Rules::Visibility v = rules.FieldVisibility();
  EXPECT_FALSE(v.slewEditable);
  EXPECT_TRUE(v.amplitudeShown && v.riseShown);

  Choose(Rules::kSineAmp);
  Enter(rules.RiseTime(), Rules::kRiseTimeId, 3e-9);
  rules.Validate(false);
  // The rise time is kept only for the rise/fall choices.
  EXPECT_EQ(chip().refInput.specifyId, Rules::kSineAmp);
  EXPECT_EQ(chip().refInput.amplitude, 1.5);
  EXPECT_DOUBLE_EQ(chip().refInput.slewRate, 1.5 * 0.5 * 2 * kPi * 100e6);
  EXPECT_EQ(chip().refInput.riseTime, 2e-9);
}

// Both remembered amplitudes start as the stored one; a stored power below 0 dBm is no voltage, so
// a volt-based choice falls back to the page's 1 Vp-p rather than a negative slope.
TEST_F(KSX510XRules, AStoredPowerBelow0DBmGivesNoNegativeVoltage) {
  chip().refInput = {5e8, Rules::kSinePower, -6, 1e-9};
  rules.LoadFromDesign();
  rules.UpdateControls(1);
  EXPECT_EQ(rules.Amplitude().Value(), -6);
  Choose(Rules::kSineAmp);
  EXPECT_EQ(rules.Amplitude().Value(), 1);
  EXPECT_DOUBLE_EQ(rules.SlewRate().Value(), 0.5 * 2 * kPi * 100e6);
  Choose(Rules::kSinePower);
  EXPECT_EQ(rules.Amplitude().Value(), -6);
}

TEST_F(KSX510XRules, AmplitudeIsCutToTheChipsLargestInEitherUnit) {
  Open();
  Choose(Rules::kSineAmp);
  Enter(rules.Amplitude(), Rules::kAmplitudeId, 3);
  EXPECT_DOUBLE_EQ(rules.Amplitude().Value(), 2.6);
  EXPECT_DOUBLE_EQ(rules.SlewRate().Value(), 2.6 * 0.5 * 2 * kPi * 100e6);

  Choose(Rules::kSinePower);
  EXPECT_TRUE(rules.AmplitudeInDBm());
  EXPECT_EQ(rules.AmplitudeLabel(), "Power");
  EXPECT_EQ(rules.AmplitudeHint(), "dBm into 50 ohms");
  EXPECT_EQ(rules.Amplitude().GetUnits(), "dBm");
  EXPECT_EQ(rules.Amplitude().Value(), 1);  // the dBm amplitude remembered from the start
  Enter(rules.Amplitude(), Rules::kAmplitudeId, 20);
  EXPECT_NEAR(rules.Amplitude().Value(), 12.3, 0.05);
  EXPECT_NEAR(rules.Amplitude().Value(), 20 * std::log10(2.6) + 3.98, 1e-12);

  // Back in volts the volts amplitude returns, and the dBm one on the way back again.
  Choose(Rules::kRise10To90);
  EXPECT_EQ(rules.AmplitudeLabel(), "Amplitude");
  EXPECT_EQ(rules.AmplitudeHint(), "Voltage peak-to-peak");
  EXPECT_EQ(rules.Amplitude().GetUnits(), "Vp-p");
  EXPECT_DOUBLE_EQ(rules.Amplitude().Value(), 2.6);
  Choose(Rules::kSinePower);
  EXPECT_NEAR(rules.Amplitude().Value(), 12.28, 0.01);

  // The slew rate itself is not limited.
  Choose(Rules::kSlewRate);
  Enter(rules.SlewRate(), Rules::kSlewRateId, 5e10);
  EXPECT_EQ(rules.SlewRate().Value(), 5e10);
}

// A chip without a largest amplitude sets no limit, so a typed signal can describe a slope no double
// holds: it is refused and the last slew rate stays, rather than an infinite one reaching the chip.
TEST_F(KSX510XRules, ASignalWhoseSlewOverflowsIsRefused) {
  SetJitter({0, -219.5, 1.5e8, -226.5, 1.1e9});
  Open();
  Choose(Rules::kSineAmp);
  const double w = 2 * kPi * 100e6;
  EXPECT_EQ(rules.Amplitude().SetValueChecked(1e300, 1, 1), 0);
  EXPECT_EQ(rules.Amplitude().Value(), 1);
  EXPECT_DOUBLE_EQ(rules.SlewRate().Value(), 0.5 * w);

  Choose(Rules::kSinePower);
  EXPECT_EQ(rules.Amplitude().SetValueChecked(7000, 1, 1), 0);  // 10^350 times 0 dBm
  EXPECT_EQ(rules.Amplitude().Value(), 1);
  EXPECT_DOUBLE_EQ(rules.SlewRate().Value(), std::pow(10.0, 0.05) * 0.31623 * w);

  Choose(Rules::kRise10To90);
  EXPECT_EQ(rules.RiseTime().SetValueChecked(1e-310, 1, 1), 0);
  EXPECT_EQ(rules.RiseTime().Value(), 1e-9);
  rules.Validate(false);
  EXPECT_DOUBLE_EQ(chip().refInput.slewRate, 0.8 / 1e-9);
}

TEST_F(KSX510XRules, EachAmplifierShowsItsFomAndACornerOf0ShowsNone) {
  Open();
  EXPECT_EQ(
      rules.AmplifierText(Rules::kDMA), "DMA, FOM = " + [] {
        char t[32];
        std::snprintf(t, sizeof t, "%7.1f", Fom(-219.5, 1.5e8, 2e9));
        return std::string(t);
      }());
  EXPECT_NEAR(rules.FigureOfMerit(Rules::kLNA), Fom(-226.5, 1.1e9, 2e9), 1e-9);
  Enter(rules.SlewRate(), Rules::kSlewRateId, 1e8);
  EXPECT_NEAR(rules.FigureOfMerit(Rules::kDMA), Fom(-219.5, 1.5e8, 1e8), 1e-9);

  SetJitter({2.6, -220, 0, -226, 1e9});
  Open();
  EXPECT_EQ(rules.AmplifierText(Rules::kDMA), "DMA, FOM =     0.0");
  EXPECT_NEAR(rules.FigureOfMerit(Rules::kLNA), Fom(-226, 1e9, 2e9), 1e-9);
  EXPECT_EQ(rules.LimitNote(), "Amplitude will be limited to keep ref in < 2.6 Vp-p      ");
}

TEST_F(KSX510XRules, RecommendsTheFilterOfTheChosenAmplifierAndFitsIt) {
  design.loopFilterType = FindLoopFilterType("CPP_3CLR");
  Open();
  rules.ChooseAmplifier(Rules::kLNA);
  EXPECT_EQ(rules.RecommendedLoopFilter(), "CPP_3CLR");
  Rules::LoopFilterCheck check = rules.ShowLoopFilterCheck();
  EXPECT_EQ(check.text, "Optimum loop filter chosen");
  EXPECT_FALSE(check.enabled);

  rules.ChooseAmplifier(Rules::kDMA);
  check = rules.ShowLoopFilterCheck();
  EXPECT_EQ(check.text, "Use the recommended Loop Filter for this configuration (see Help for details) ");
  EXPECT_TRUE(check.enabled);
  rules.Validate(false);
  EXPECT_EQ(design.loopFilterType.name, "CPP_3CLR");
  rules.Validate(true);
  EXPECT_EQ(design.loopFilterType.name, "CPP_3CR");
  rules.StoreAmplifier();
  EXPECT_EQ(chip().refAmpIndex, Rules::kDMA);
}

TEST_F(KSX510XRules, TextsNameTheChipAndTheReference) {
  Open();
  EXPECT_EQ(rules.TabText(), "KSX5100 Custom Setup");
  EXPECT_EQ(rules.ReferenceText(), "You have chosen a reference frequency of 100MHz");
  EXPECT_EQ(rules.LinkText(), "quellin.example/ksx5100");
  chip().OnlineDatasheet.clear();
  EXPECT_EQ(rules.LinkText(), Rules::MakerWebHost() + "/KSX5100");
}

struct LinkCase {
  const char* shown;
  const char* target;
};

class ProductLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ProductLink, GetsHttpsOnlyWithoutAScheme) {
  EXPECT_EQ(Rules::LinkTarget(GetParam().shown), GetParam().target);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ProductLink, ::testing::Values(
    LinkCase{"quellin.example/ksx5100",   "https://quellin.example/ksx5100"},
    LinkCase{"quellin.example:8080/x",    "https://quellin.example:8080/x"},
    LinkCase{"http://quellin.example/a",  "http://quellin.example/a"},
    LinkCase{"HTTPS://quellin.example/a", "HTTPS://quellin.example/a"},
    LinkCase{"file:///etc/passwd",        "file:///etc/passwd"},   // kept, and so refused when opened
    LinkCase{"javascript:alert(1)",       "javascript:alert(1)"},
    LinkCase{"",                          ""}));
// clang-format on

}  // namespace
