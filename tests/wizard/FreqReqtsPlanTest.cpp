#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOShortformSource.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "wizard/FreqReqtsPlan.h"

namespace {

using platform::MessageAnswer;

// Design type bits: 1 single frequency, 2 fractional-N, 4 phase-detector entry.
void SetType(PLLContext& design, int type) {
  design.SetFixedFrequency(type & 1);
  design.SetFractionalN(type & 2 ? 1 : 0);
  if (type & 4)
    design.flags |= PLLContext::kPDFrequencyEntry;
  else
    design.flags &= ~PLLContext::kPDFrequencyEntry;
  ASSERT_EQ(design.GetDesignType(), type);
}

class PlanFixture : public ::testing::Test {
 protected:
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  PLLContext design;
  FreqReqtsPlan plan;

  void Enter(double maximum, double minimum, double third) {
    plan.Set(FreqReqtsPlan::kMaximum, maximum);
    plan.Set(FreqReqtsPlan::kMinimum, minimum);
    plan.Set(FreqReqtsPlan::kSpacing, third);
    boxes.Clear();
  }
};

TEST(FreqReqtsLimits, GatherEveryFailureIntoOneText) {
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(0.5, 2000e9, 25000, 0),
            "Minimum Frequency must be >= 1Hz\nMaximum Frequency must be < 1000GHz\n");
  // 1 Hz over 130 MHz needs 27 bits, within the 31 of integer-N.
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(100e6, 130e6, 1, 0), "");
  EXPECT_EQ(
      FreqReqtsPlan::LimitMessages(100e6, 130e6, 0.05, 0),
      "Channel Spacing must be >= 0.1Hz\nFor designing Fractional-N PLL's with smaller spacing,  please "
      "return to the previous page and choose 'specify phase detector frequency'");
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(130e6, 100e6, 25000, 4), "Maximum Frequency <= Minimum Frequency\n");
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(100e6, 100.01e6, 25000, 0),
            "ChannelSpacing is greater than frequency range\n");
  // With phase-detector entry the third value is not a spacing, and a single frequency has no range.
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(100e6, 100.01e6, 25000, 4), "");
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(100e6, 1, 25000, 1), "");
  // 2^31 < 4e9 / 1 Hz: too many bits for integer-N, not for fractional-N.
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(1e9, 4e9, 1, 4),
            "Divider needed is > 2^31,  increase Channel Spacing or reduce Max Freq\n");
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(1e9, 4e9, 1, 6), "");
  // Below 1 Hz the bits are not counted.
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(1e9, 1e12, 0.5, 4), "");
  EXPECT_NE(
      FreqReqtsPlan::LimitMessages(std::nan(""), 130e6, 25000, 0).find("Minimum Frequency must be >= 1Hz"),
      std::string::npos);
}

TEST(FreqReqtsLabels, FollowTheDesignType) {
  struct Row {
    const char* minimum;
    const char* third;
    const char* explanationStart;
    bool maximum;
  };
  const Row rows[8] = {
      {"Minimum Frequency", "Channel Spacing", "Channel Spacing equals", true},
      {"Output Frequency", "Phase Detector Freq", "Output Frequency must be", false},
      {"Minimum Frequency", "Channel Spacing", "Enter the channel spacing", true},
      {"Output Frequency", "Channel Spacing", "Enter the Phase Detector Frequency.   The output", false},
      {"Minimum Frequency", "Phase Detector Freq", "Channel Spacing equals", true},
      {"Output Frequency", "Phase Detector Freq", "Output Frequency must be", false},
      {"Minimum Frequency", "Phase Detector Freq",
       "Enter the Phase Detector Frequency.  The channel spacing acheived", true},
      {"Output Frequency", "Phase Detector Freq", "Enter the Phase Detector Frequency.   The output", false},
  };
  for (int type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    const FreqReqtsPlan::Labels labels = FreqReqtsPlan::LabelsFor(type);
    EXPECT_STREQ(labels.minimum, rows[type].minimum);
    EXPECT_STREQ(labels.third, rows[type].third);
    EXPECT_EQ(std::string(labels.explanation).rfind(rows[type].explanationStart, 0), 0u)
        << labels.explanation;
    EXPECT_EQ(labels.showMaximum, rows[type].maximum);
  }
}

TEST_F(PlanFixture, TypedValuesAtOrBelowZeroAreRefusedAndTheOldValueStays) {
  const struct {
    int id;
    const char* message;
  } cases[] = {{FreqReqtsPlan::kMaximum, "Max Freq must be > 0"},
               {FreqReqtsPlan::kMinimum, "Min Freq must be > 0"},
               {FreqReqtsPlan::kSpacing, "Channel Spacing must be > 0"},
               {FreqReqtsPlan::kReference, "Reference Frequency must be > 0"}};
  for (const auto& c : cases) {
    boxes.Clear();
    const double before = plan.Get(c.id);
    EXPECT_EQ(plan.Set(c.id, 0), 0);
    EXPECT_EQ(plan.Get(c.id), before);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], c.message);
  }
}

TEST_F(PlanFixture, ReferenceMustBeAMultipleOfHalfThePDFrequency) {
  double reference = 10e6;
  EXPECT_EQ(FreqReqtsPlan::ReferenceCheck(reference, 20e6), 1);  // the doubler
  EXPECT_EQ(reference, 10e6);
  EXPECT_TRUE(boxes.Shown().empty());

  // 2 * 10 MHz / 3 MHz rounds to 7: 7 * 3 MHz / 2 = 10.5 MHz.
  boxes.QueueAnswer(MessageAnswer::Ok);
  EXPECT_EQ(FreqReqtsPlan::ReferenceCheck(reference, 3e6), 1);
  EXPECT_DOUBLE_EQ(reference, 10.5e6);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text,
            "Reference frequency must be a multiple of the the phase detector frequency Press OK to adjust "
            "reference frequency to nearest valid value of10.500000MHz");
  EXPECT_EQ(boxes.Shown()[0].caption, "Invalid Reference Frequency");
  EXPECT_EQ(boxes.Shown()[0].buttons, platform::MessageButtons::OkCancel);

  reference = 10e6;
  boxes.QueueAnswer(MessageAnswer::Cancel);
  EXPECT_EQ(FreqReqtsPlan::ReferenceCheck(reference, 3e6), 0);
  EXPECT_EQ(reference, 10e6);
}

// A reference below a quarter of the PD frequency rounds to no multiple at all; the nearest one there is,
// half the PD frequency (the doubler's), is offered instead of 0 Hz.
TEST_F(PlanFixture, AReferenceFarBelowThePDFrequencyIsOfferedHalfOfIt) {
  struct Row {
    double reference, pd, offered;
    const char* shown;
  };
  // clang-format off
  const Row rows[] = {
      {1e6,   25e6, 12.5e6, "12.500000MHz"},
      {6.2e6, 25e6, 12.5e6, "12.500000MHz"},  // 2 x 6.2 / 25 = 0.496 also rounds to 0
      {1,     1e3,  500,    "500.00000 Hz"},
  };
  // clang-format on
  for (const Row& r : rows) {
    boxes.Clear();
    double reference = r.reference;
    boxes.QueueAnswer(MessageAnswer::Ok);
    EXPECT_EQ(FreqReqtsPlan::ReferenceCheck(reference, r.pd), 1);
    EXPECT_DOUBLE_EQ(reference, r.offered) << r.reference;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string& text = boxes.Shown()[0].text;
    EXPECT_EQ(text.substr(text.rfind("value of")), std::string("value of") + r.shown);
  }
}

TEST_F(PlanFixture, SingleIntegerNOutputMustBeAMultipleOfThePDFrequency) {
  double output = 100.0001e6;
  EXPECT_EQ(FreqReqtsPlan::IntegerNOutputCheck(output, 1e6), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Cannot achieve output frequency with integer-N design");

  boxes.Clear();
  output = 100.5e6;
  boxes.QueueAnswer(MessageAnswer::Ok);
  EXPECT_EQ(FreqReqtsPlan::IntegerNOutputCheck(output, 1e6), 1);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(
      boxes.Shown()[0].text,
      "Output frequency is not a multiple of PD frequency.  Chip must have VCO divider outside loop.\r\n"
      "VCO freq. must be a multiple of  201MHz and divided by a multiple of 2.\r\nPress OK to proceed of "
      "CANCEL to review");
  EXPECT_EQ(boxes.Shown()[0].caption, "Warning");

  // Within 1e-6 of a multiple: snapped to it without a word.
  boxes.Clear();
  output = 100e6 + 50;
  EXPECT_EQ(FreqReqtsPlan::IntegerNOutputCheck(output, 1e6), 1);
  EXPECT_EQ(output, 100e6);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(FreqReqtsTable, NearestAllowedDivider) {
  double candidate = 0;
  // Integer-N: 1000.4 rounds to 1000, in the table.
  EXPECT_EQ(FreqReqtsPlan::NearestTableRatio({990, 1000, 1010}, false, 0, 1000.4, &candidate), 1);
  // 1004.6 rounds to 1005: the closest of 1000 and 1010 (first wins on a tie) is 1000... 1004.6 is nearer
  // 1000.
  EXPECT_EQ(FreqReqtsPlan::NearestTableRatio({990, 1000, 1010}, false, 0, 1004.6, &candidate), 0);
  EXPECT_EQ(candidate, 1000);
  EXPECT_EQ(FreqReqtsPlan::NearestTableRatio({1010, 1000}, false, 0, 1005, &candidate), 0);
  EXPECT_EQ(candidate, 1010);  // a tie: the first in table order
  EXPECT_EQ(FreqReqtsPlan::NearestTableRatio({}, false, 0, 1005, &candidate), -1);
  // Fractional-N pairs over M = 8: r = 100.25 is (100, 2).
  EXPECT_EQ(FreqReqtsPlan::NearestTableRatio({100, 1, 100, 2}, true, 8, 100.25, &candidate), 1);
  EXPECT_EQ(FreqReqtsPlan::NearestTableRatio({100, 1, 100, 4}, true, 8, 100.3, &candidate), 0);
  EXPECT_DOUBLE_EQ(candidate, 100.125);
}

TEST_F(PlanFixture, ValidateStoresThePlanByDesignType) {
  SetType(design, 0);
  Enter(130e6, 100e6, 12500);
  EXPECT_EQ(plan.Validate(design, false), 1);
  EXPECT_EQ(design.channelSpacing, 12500);
  EXPECT_EQ(design.enteredSpacing, 12500);
  EXPECT_EQ(design.pdFrequency, 12500);

  // Fractional-N range: the phase-detector frequency is left to the modulus.
  SetType(design, 2);
  design.pdFrequency = 1e6;
  Enter(130e6, 100e6, 100);
  EXPECT_EQ(plan.Validate(design, false), 1);
  EXPECT_EQ(design.channelSpacing, 100);
  EXPECT_EQ(design.pdFrequency, 1e6);

  // Fractional-N with phase-detector entry: only the phase-detector frequency.
  SetType(design, 6);
  Enter(130e6, 100e6, 20e6);
  EXPECT_EQ(plan.Validate(design, false), 1);
  EXPECT_EQ(design.pdFrequency, 20e6);
  EXPECT_EQ(design.channelSpacing, 100);

  // A single frequency: the maximum becomes the output frequency.
  SetType(design, 5);
  Enter(130e6, 100e6, 1e6);
  EXPECT_EQ(plan.Validate(design, false), 1);
  EXPECT_EQ(design.maxOutputFrequency, 100e6);
  EXPECT_EQ(design.minOutputFrequency, 100e6);
  EXPECT_TRUE(boxes.Shown().empty());

  // The types that would drop the typed value keep it.
  SetType(design, 3);
  Enter(130e6, 100e6, 300);
  EXPECT_EQ(plan.Validate(design, false), 1);
  EXPECT_EQ(design.channelSpacing, 300);
  SetType(design, 1);
  Enter(130e6, 100e6, 2e6);
  EXPECT_EQ(plan.Validate(design, false), 1);
  EXPECT_EQ(design.pdFrequency, 2e6);
}

TEST_F(PlanFixture, FailedLimitsStoreNothing) {
  SetType(design, 0);
  Enter(2000e9, 0.5, 25000);
  EXPECT_EQ(plan.Validate(design, false), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Minimum Frequency must be >= 1Hz\nMaximum Frequency must be < 1000GHz\n");
  EXPECT_EQ(design.maxOutputFrequency, 130e6);
  EXPECT_EQ(design.minOutputFrequency, 100e6);
}

TEST_F(PlanFixture, RangeNarrowerThanTheSpacingIsRefused) {
  SetType(design, 2);
  // Fractional-N has no range-width limit test; the range check catches it after storing.
  Enter(100.01e6, 100e6, 25000);
  EXPECT_EQ(FreqReqtsPlan::LimitMessages(100e6, 100.01e6, 25000, 2),
            "ChannelSpacing is greater than frequency range\n");
  design.maxOutputFrequency = 100.01e6;
  design.minOutputFrequency = 100e6;
  design.channelSpacing = 25000;
  EXPECT_EQ(FreqReqtsPlan::RangeCheck(design), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Fmax - Fmin must be >= channel spacing");
  EXPECT_EQ(boxes.Shown()[0].caption, "Invalid Frequency Range");
}

TEST_F(PlanFixture, GivenReferenceIsCheckedAndStored) {
  SetType(design, 4);
  plan.referenceGiven = 1;
  Enter(130e6, 100e6, 3e6);
  boxes.QueueAnswer(MessageAnswer::Ok);
  EXPECT_EQ(plan.Validate(design, false), 1);
  EXPECT_DOUBLE_EQ(design.referenceFrequency, 10.5e6);
  EXPECT_DOUBLE_EQ(plan.Get(FreqReqtsPlan::kReference), 10.5e6);
  EXPECT_TRUE(design.flags & PLLContext::kReferenceFixed);
  boxes.QueueAnswer(MessageAnswer::Cancel);
  plan.Set(FreqReqtsPlan::kReference, 10e6);
  EXPECT_EQ(plan.Validate(design, false), 0);
}

TEST_F(PlanFixture, TheTutorialPlanIsReposted) {
  design.SetTutorialDesign();
  plan.Load(design, false);
  EXPECT_EQ(plan.Validate(design, true), 1);
  EXPECT_TRUE(boxes.Shown().empty());

  plan.Set(FreqReqtsPlan::kMaximum, 140e6);
  boxes.Clear();
  EXPECT_EQ(plan.Validate(design, true), 0);
  ASSERT_FALSE(boxes.Texts().empty());
  EXPECT_EQ(boxes.Texts().back(), "Modified data invalid.  Tutorial data reposted.");
  EXPECT_EQ(design.maxOutputFrequency, 130e6);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMaximum), 130e6);
}

TEST_F(PlanFixture, ValuesComeFromTheRecordOrItsWizardDefaults) {
  SetType(design, 0);
  design.maxOutputFrequency = 900e6;
  design.minOutputFrequency = 800e6;
  design.enteredSpacing = 200e3;
  design.pdFrequency = 1e6;
  design.referenceFrequency = 19.2e6;
  design.SetExternalPrescaler(1);
  plan.Load(design, false);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMaximum), 900e6);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMinimum), 800e6);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kSpacing), 200e3);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kReference), 19.2e6);
  EXPECT_EQ(plan.externalPrescaler, 1);
  SetType(design, 4);
  plan.Load(design, false);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kSpacing), 1e6);
  // Forward in a new design without a defaults object: nothing is loaded.
  design.maxOutputFrequency = 1e9;
  plan.Load(design, true);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMaximum), 900e6);
}

// A catalogue that offers the maker's modules or not.
class FakeCatalogue : public VCOShortformSource {
 public:
  std::shared_ptr<VCOShortformSelList> vanto;
  int calls = 0;
  std::shared_ptr<VCOShortformSelList> BuildList(PLLContext&) override { return nullptr; }
  std::shared_ptr<VCOShortformSelList> BuildVantoList(PLLContext& design) override {
    ++calls;
    lastMaximum = design.maxOutputFrequency;
    return vanto;
  }
  double lastMaximum = 0;
};

TEST_F(PlanFixture, NextGoesToTheMakersVCOPageOnlyWhenAModuleSuits) {
  FakeCatalogue catalogue;
  VCOShortformSource* previous = VCOShortformSource::SetCurrent(&catalogue);
  SetType(design, 0);
  Enter(2.2e9, 2.0e9, 1e6);
  design.SetVantoVCO(1);
  EXPECT_EQ(plan.NextPageId(design), FreqReqtsPlan::kChipPageId);
  EXPECT_EQ(design.IsVantoVCO(), 0);
  EXPECT_EQ(catalogue.lastMaximum, 2.2e9);  // the list is built for the plan on the page

  // A list with a row: the sheet's order, and the record keeps the list.
  // The list type is library/'s: the fake's list only stands for itself and is never looked into.
  auto owner = std::make_shared<int>(0);
  catalogue.vanto =
      std::shared_ptr<VCOShortformSelList>(owner, reinterpret_cast<VCOShortformSelList*>(owner.get()));
  EXPECT_EQ(plan.NextPageId(design), 0);
  EXPECT_EQ(design.vcoShortformCache, catalogue.vanto);
  design.vcoShortformCache.reset();
  catalogue.vanto.reset();

  // The prescaler comes first, without a list being built.
  plan.externalPrescaler = 1;
  const int before = catalogue.calls;
  EXPECT_EQ(plan.NextPageId(design), FreqReqtsPlan::kPrescalerPageId);
  EXPECT_EQ(catalogue.calls, before);
  VCOShortformSource::SetCurrent(previous);
}

}  // namespace

namespace {

// A start-page chip that reaches only the listed dividers, x8, x16 and x32, with everything else wide open.
std::shared_ptr<PLLChipData> ListedDividerChip() {
  auto chip = std::make_shared<PLLChipData>();
  chip->modelName = "TCM-6220";
  chip->Options = PLLChipData::INTEGER_N;
  chip->FMin_V.SetValue(100e6);
  chip->FMax_V.SetValue(700e6);
  chip->FMax_R.SetValue(160e6);
  chip->FMax_PD.SetValue(160e6);
  Vector<double> dividers(3);
  dividers[0] = 8;
  dividers[1] = 16;
  dividers[2] = 32;
  chip->NValues.SetTable(dividers);
  return chip;
}

class ListedDividers : public PlanFixture {
 protected:
  void SetUp() override {
    SetType(design, 5);
    design.chipName = "TCM-6220";
    design.libraryChipData = ListedDividerChip();
    design.SetChipPreselected(1);
  }
};

TEST_F(ListedDividers, ANearbyDividerIsOfferedAndTakenOnOK) {
  // 150 MHz over 10 MHz is 15: the table's 16 is 6.7 % away, so 160 MHz is offered.
  Enter(150e6, 150e6, 10e6);
  boxes.QueueAnswer(MessageAnswer::Ok);
  EXPECT_EQ(plan.Validate(design, false), 1) << testing::PrintToString(boxes.Texts());
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown()[0].text,
            "Nearest frequency achievable by TCM-6220 with PD frequency of 10.0MHz is  160MHz.\nPress OK to "
            "change to this frequency or CANCEL");
  EXPECT_EQ(boxes.Shown()[0].caption, "Error");
  EXPECT_EQ(boxes.Shown()[0].buttons, platform::MessageButtons::OkCancel);
  EXPECT_EQ(design.minOutputFrequency, 160e6);
  EXPECT_EQ(design.maxOutputFrequency, 160e6);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMinimum), 160e6);
}

TEST_F(ListedDividers, CancelKeepsThePage) {
  Enter(150e6, 150e6, 10e6);
  boxes.QueueAnswer(MessageAnswer::Cancel);
  EXPECT_EQ(plan.Validate(design, false), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMinimum), 150e6);
}

TEST_F(ListedDividers, ADividerTwentyPercentOrMoreAwayIsPassedOverInSilence) {
  // 250 MHz over 10 MHz is 25: the nearest, 32, is 28 % away.
  Enter(250e6, 250e6, 10e6);
  plan.Validate(design, false);
  for (const std::string& text : boxes.Texts()) EXPECT_EQ(text.find("Nearest frequency"), std::string::npos);
  EXPECT_EQ(design.minOutputFrequency, 250e6);
  // 20 MHz on 1 MHz: 16 is exactly 20 % away and is not offered either.
  boxes.Clear();
  Enter(20e6, 20e6, 1e6);
  plan.Validate(design, false);
  for (const std::string& text : boxes.Texts()) EXPECT_EQ(text.find("Nearest frequency"), std::string::npos);
  // A divider the table holds passes without a word.
  boxes.Clear();
  Enter(160e6, 160e6, 10e6);
  EXPECT_EQ(plan.Validate(design, false), 1) << testing::PrintToString(boxes.Texts());
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
