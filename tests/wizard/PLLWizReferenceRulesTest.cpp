// Tests of the reference page's rules: valid reference frequencies, snapping, stepping, advice and texts.
#include <gtest/gtest.h>

#include <memory>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "foundation/ValueWithUnits.h"
#include "wizard/PLLWizReferenceRules.h"

namespace {

// Frequencies as every wizard page writes them; the numbers are what these tests check.
std::string Hz(double x) {
  // Expected texts are built with the same formatter the pages use, so a change in number
  // formatting does not break tests that are about the frequencies.
  ValueWithUnits v(x);
  return v.Text();
}

// A design at PD 1 MHz with a library chip whose R register holds 1 .. 1023.
class ReferenceRules : public ::testing::Test {
 protected:
  ReferenceRules() {
    design.pdFrequency = 1e6;
    design.chipKind = 0;
    design.libraryChipData = std::make_shared<PLLChipData>();
    chip().RBits.SetValue(10);
    chip().FMax_R.SetValue(200e6);
  }
  // Gives write access to the design's own chip data. A change made through it counts once the
  // rules have read the design again.
  PLLChipData& chip() { return *design.libraryChipData; }
  // Reads the design anew at each call, so limits changed just before are taken into account.
  // Tests then go on with the plain member where the follow-up question concerns the same reading.
  PLLWizReferenceRules& Rules() {
    rules.ReadDesign();
    return rules;
  }

  PLLContext design;
  // Initialised from design, so it must stay declared after it.
  PLLWizReferenceRules rules{design};
};

struct Snap {
  double entered;
  double expected;
};

// The list covers both sides of a step, a tie and both ends. 10.5 MHz is equally far from 10 and
// 11 and goes down; 0.2 MHz rises to the R = 1 frequency; 5000 MHz drops to the chip's 200 MHz
// limit, although R = 1023 would allow 1023 MHz.
TEST_F(ReferenceRules, EnteredFrequencySnapsToTheNearestMultipleATieGoingDown) {
  for (Snap s :
       {Snap{10.4e6, 10e6}, Snap{10.5e6, 10e6}, Snap{10.6e6, 11e6}, Snap{0.2e6, 1e6}, Snap{5000e6, 200e6}}) {
    double stored = 0;
    EXPECT_EQ(Rules().CheckFrequency(s.entered, &stored), nullptr);
    EXPECT_DOUBLE_EQ(stored, s.expected) << s.entered;
  }
  EXPECT_DOUBLE_EQ(Rules().MaximumReference(), 200e6);
}

TEST_F(ReferenceRules, ValidFrequencyAdvisesTheRegisterValue) {
  PLLWizReferenceRules::Advice a = Rules().MakeAdvice(10e6);
  EXPECT_EQ(a.text, " Set R = 10");
  EXPECT_EQ(a.colour, PLLWizReferenceRules::kBlack);
  EXPECT_TRUE(a.forwardEnabled);
  // The doubler state follows from the frequency last advised on, so the order of MakeAdvice and
  // UsesDoubler matters.
  EXPECT_FALSE(rules.UsesDoubler());
  EXPECT_EQ(rules.Requirement(), "Reference frequency must be between " + Hz(1e6) + " and " + Hz(200e6) +
                                     "\n  and a multiple of " + Hz(1e6));
}

// MakeAdvice judges the frequency as given and does not snap it; it names the nearest valid value
// and withholds the forward step.
TEST_F(ReferenceRules, UnreachableFrequencyIsAdvisedInRedAndKeepsNextDisabled) {
  PLLWizReferenceRules::Advice a = Rules().MakeAdvice(10.4e6);
  EXPECT_EQ(a.text, "INVALID - nearest valid freq = " + Hz(10e6));
  EXPECT_EQ(a.colour, PLLWizReferenceRules::kRed);
  EXPECT_FALSE(a.forwardEnabled);
}

// Half multiples become valid, so 10.4 MHz is now nearest to 10.5 MHz. Doubled, that is 21 MHz,
// and 21 MHz divided by the 1 MHz PD frequency gives R = 21.
TEST_F(ReferenceRules, RMinBelowOneAddsTheDoublerHalfMultiples) {
  chip().RMin.SetValue(0.5);
  double stored = 0;
  Rules().CheckFrequency(10.4e6, &stored);
  EXPECT_DOUBLE_EQ(stored, 10.5e6);
  PLLWizReferenceRules::Advice a = rules.MakeAdvice(10.5e6);
  EXPECT_EQ(a.text, "Enable doubler, Set R = 21");
  EXPECT_TRUE(a.forwardEnabled);
  EXPECT_TRUE(rules.UsesDoubler());
  // A whole multiple needs no doubler, and advising on it switches the state back from the 10.5
  // MHz case.
  EXPECT_EQ(rules.MakeAdvice(10e6).text, "Disable doubler,  Set R = 10");
  EXPECT_FALSE(rules.UsesDoubler());
  EXPECT_EQ(rules.Requirement(), "Reference frequency must be:\n  between " + Hz(0.5e6) + " and " +
                                     Hz(200e6) + " and a multiple of " + Hz(1e6) + "\n  or a multiple of " +
                                     Hz(0.5e6) + " using the internal doubler");
}

TEST_F(ReferenceRules, DivideByTwoStageIsAdvisedByItsState) {
  chip().infoFlags |= PLLChipData::HAS_REF_DIVIDE2;
  // 20 MHz halved is 10 MHz, which R = 10 brings to 1 MHz. 21 MHz halved would need R = 10.5, so
  // the stage is bypassed and R = 21 divides alone.
  EXPECT_EQ(Rules().MakeAdvice(20e6).text, "Enable divide by 2,  Set R = 10");
  EXPECT_EQ(rules.MakeAdvice(21e6).text, "Disable divide by 2,  Set R = 21");
}

// A ratio table replaces the run of whole numbers: at 1 MHz just 1, 2, 4 and 8 MHz remain. 5 MHz
// is nearer to 4, 7 MHz is nearer to 8, and 3 MHz is invalid although the register could hold 3.
TEST_F(ReferenceRules, ListedRatiosAreTheOnlyValidOnes) {
  Vector<double> ratios(4);
  ratios[0] = 1;
  ratios[1] = 2;
  ratios[2] = 4;
  ratios[3] = 8;
  chip().Rvalues.SetTable(ratios);
  double stored = 0;
  Rules().CheckFrequency(5e6, &stored);
  EXPECT_DOUBLE_EQ(stored, 4e6);
  Rules().CheckFrequency(7e6, &stored);
  EXPECT_DOUBLE_EQ(stored, 8e6);
  EXPECT_FALSE(rules.IsValidReference(3e6));
}

// The second argument gives the direction. From a valid frequency it moves one full step; from
// 10.4 MHz, between two steps, it goes to the neighbour on that side. At 20 MHz and 1 MHz there is
// nothing further, so the value stays.
TEST_F(ReferenceRules, SpinStepsToTheNextValidFrequencyAndStopsAtTheEnds) {
  chip().FMax_R.SetValue(20e6);
  PLLWizReferenceRules& r = Rules();
  EXPECT_DOUBLE_EQ(r.NearestValidReference(10e6, +1), 11e6);
  EXPECT_DOUBLE_EQ(r.NearestValidReference(10e6, -1), 9e6);
  EXPECT_DOUBLE_EQ(r.NearestValidReference(10.4e6, +1), 11e6);
  EXPECT_DOUBLE_EQ(r.NearestValidReference(10.4e6, -1), 10e6);
  EXPECT_DOUBLE_EQ(r.NearestValidReference(20e6, +1), 20e6);
  EXPECT_DOUBLE_EQ(r.NearestValidReference(1e6, -1), 1e6);
}

TEST_F(ReferenceRules, FixedReferenceAlwaysSnapsToTheDesignsReference) {
  design.referenceFrequency = 13e6;
  design.SetReferenceFixed(1);
  // The design has to be set up before this call, since the fixed flag and the 13 MHz are read
  // here. Neither the entered value nor the direction counts after that.
  PLLWizReferenceRules& r = Rules();
  EXPECT_DOUBLE_EQ(r.NearestValidReference(10e6, 0), 13e6);
  EXPECT_DOUBLE_EQ(r.NearestValidReference(10e6, +1), 13e6);
  EXPECT_EQ(r.Requirement(), "You have specified that the reference frequency should be " + Hz(13e6));
}

TEST_F(ReferenceRules, NonPositiveFrequencyIsRefused) {
  for (double bad : {0.0, -5e6}) {
    // The 7 is a marker: a refusal must return its text without touching the output value.
    double stored = 7;
    EXPECT_STREQ(Rules().CheckFrequency(bad, &stored), "Reference Frequency must be > 0");
    EXPECT_EQ(stored, 7);
  }
}

// Unlike snapping, this check corrects nothing: it returns a text for a frequency outside 5 to 50
// MHz and an empty one inside.
TEST_F(ReferenceRules, ChipLimitsOfTheReferenceInput) {
  chip().FMax_R.SetValue(50e6);
  chip().FMin_R.SetValue(5e6);
  EXPECT_EQ(Rules().CheckChipLimits(60e6), "Reference frequency too high for PLL Chip");
  EXPECT_EQ(rules.CheckChipLimits(2e6), "Reference frequency too low for PLL Chip");
  EXPECT_EQ(rules.CheckChipLimits(10e6), "");
}

TEST_F(ReferenceRules, ChipFamilyCodes76To78GoToTheirSetupPage) {
  // 75 and 79 sit just outside the range and guard its two borders; 0 stands for a code far from
  // it.
  for (int code : {75, 76, 77, 78, 79, 0}) {
    design.chipType.code = code;
    EXPECT_EQ(Rules().GetNextPageId(), code >= 76 && code <= 78 ? 354 : 299) << code;
  }
}

TEST(ReferenceRulesTutorial, TutorialReferenceIsValidAndLeftAsItIs) {
  PLLContext design;
  design.SetTutorialDesign();
  PLLWizReferenceRules rules(design);
  // The rules are built outside the fixture here, so the design must be read explicitly before
  // they are asked anything.
  rules.ReadDesign();
  const double reference = design.referenceFrequency;
  EXPECT_TRUE(rules.IsValidReference(rules.NearestValidReference(rules.ProposedFrequency(1), 0)));
  // Snapping must map the tutorial's reference to itself, otherwise opening and leaving the page
  // would alter the record.
  EXPECT_DOUBLE_EQ(rules.NearestValidReference(reference, 0), reference);
  EXPECT_EQ(design.CheckTutorialReference(), 1);
}

}  // namespace
