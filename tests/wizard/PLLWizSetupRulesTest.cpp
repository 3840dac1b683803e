// Tests of the setup page's rules: clipped loop figures, the default sets, the sweep range and the warning.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/InformationBox.h"
#include "design/LoopFilterContext.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/LibraryObject.h"
#include "loopfilter/LoopBandwidthOptimiser.h"
#include "platform/core/RecordingSinks.h"
#include "platform/core/WebLink.h"
#include "tests/library/TemplateTestSupport.h"
#include "tests/wizard/WizardDefaultsSupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/PLLWizPhaseMarginWarning.h"
#include "wizard/PLLWizSetupRules.h"

namespace {

using S = PLLWizSetupRules;

TEST(SetupRules, TypedFiguresAreClipped) {
  PLLContext design;
  design.pdFrequency = 1e6;
  S rules(design);
  // The limit is 0.3 of the phase-detector frequency, so this check needs a design, whereas the
  // phase margin's fixed range does not.
  EXPECT_DOUBLE_EQ(rules.ClipBandwidth(500e3), 300e3);
  EXPECT_DOUBLE_EQ(rules.ClipBandwidth(10e3), 10e3);
  EXPECT_DOUBLE_EQ(S::ClipPhaseMargin(85), 80);
  EXPECT_DOUBLE_EQ(S::ClipPhaseMargin(5), 10);
  EXPECT_DOUBLE_EQ(S::ClipPhaseMargin(45), 45);
  EXPECT_STREQ(S::KindText(S::kUserModified), "User modified params");
  design.channelSpacing = 25000;
  // 60 kHz is 2.4 spacings of 25 kHz and rounds to two. The 1 kHz below would round to zero, but
  // one spacing is the least that is returned.
  EXPECT_DOUBLE_EQ(rules.RoundDeviation(60000), 50000);
  EXPECT_DOUBLE_EQ(rules.RoundDeviation(1000), 25000);
  EXPECT_FALSE(S::DataRateAccepted(0));
  EXPECT_TRUE(S::DataRateAccepted(1));
}

// F = 1 MHz and no VCO noise data: the prompt's -110 dBc/Hz against -90 in band gives 1 kHz.
TEST(SetupRules, LowJitterWithoutVCONoiseDataUsesTheNoiseAt10kHz) {
  PLLContext design;
  design.pdFrequency = 1e6;
  S rules(design);
  // The first argument is the VCO noise at 10 kHz, the second the in-band level. The bandwidth is
  // 10 kHz x 10^(difference / 20), here a tenth of 10 kHz.
  S::Loop loop = rules.LowJitterFromNoiseAt10k(-110, -90);
  EXPECT_NEAR(loop.bandwidth, 1000, 1e-9);
  EXPECT_EQ(loop.phaseMargin, 60);
  EXPECT_EQ(loop.kind, S::kLowJitter);
  // Unlimited, 10^(-90 / 20) x 10 kHz would be about 0.3 Hz, and the next line's 10^(70 / 20) x 10
  // kHz about 32 MHz.
  EXPECT_DOUBLE_EQ(rules.LowJitterFromNoiseAt10k(-110, -20).bandwidth, 100);  // never below 100 Hz
  EXPECT_DOUBLE_EQ(rules.LowJitterFromNoiseAt10k(-40, -110).bandwidth, 1e5);  // never above F/10
}

TEST(SetupRules, FastLockingAndNewDesignSets) {
  PLLContext design;
  design.pdFrequency = 2e6;
  S rules(design);
  EXPECT_DOUBLE_EQ(rules.FastLocking().bandwidth, 2e5);
  EXPECT_DOUBLE_EQ(rules.NewDesignDefaults().bandwidth, 2e5);
  // From here the channel spacing counts as well. A tenth of the 2 MHz phase-detector frequency
  // would still be 200 kHz, but fast locking drops to 100 kHz, half the spacing.
  design.SetFractionalN(1);
  design.channelSpacing = 200e3;
  EXPECT_DOUBLE_EQ(rules.FastLocking().bandwidth, 1e5);
  EXPECT_DOUBLE_EQ(rules.NewDesignDefaults().bandwidth, 2e4);  // 0.1 x the spacing
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  // This model starts at 100 kHz instead of 20 kHz. It is recognised in lower case and with a
  // suffix.
  design.libraryChipData->modelName = "ksx0686-1";
  EXPECT_DOUBLE_EQ(rules.NewDesignDefaults().bandwidth, 1e5);
}

TEST(SetupRules, SweepIsADecadeAroundTheBandwidth) {
  struct Row {
    double b, start, stop;
  };
  // Both limits are whole decades, and a bandwidth close to one takes the next decade out: 11 kHz
  // starts at 1 kHz rather than 10 kHz, and 90 kHz stops at 1 MHz rather than 100 kHz.
  for (Row r : {Row{11e3, 1e3, 1e5}, Row{50e3, 1e4, 1e5}, Row{90e3, 1e4, 1e6}, Row{30e3, 1e4, 1e5}}) {
    double start = 0, stop = 0;
    S::SweepRange(r.b, &start, &stop);
    EXPECT_DOUBLE_EQ(start, r.start) << r.b;
    EXPECT_DOUBLE_EQ(stop, r.stop) << r.b;
  }
}

TEST(SetupRules, Reconfigured5371AwayFrom45DegreesIsWarned) {
  PLLContext design;
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  // Lower case on purpose: the model has to be recognised whatever its case.
  design.libraryChipData->modelName = "ksx5371";
  design.loopFilter.phaseMargin = 55;
  S rules(design);
  EXPECT_FALSE(rules.NeedsPhaseMarginWarning());  // a new design is not warned
  design.SetReconfiguring(1);
  EXPECT_TRUE(rules.NeedsPhaseMarginWarning());
  // A margin within a small tolerance of 45 degrees counts as 45, so rounding does not raise the
  // warning.
  design.loopFilter.phaseMargin = 45.05;
  EXPECT_FALSE(rules.NeedsPhaseMarginWarning());
  // The same 55 degrees on another model raises nothing, so the rule depends on the chip as well
  // as on the margin.
  design.libraryChipData->modelName = "KSX5331";
  design.loopFilter.phaseMargin = 55;
  EXPECT_FALSE(rules.NeedsPhaseMarginWarning());
}

}  // namespace

namespace {

// Stands in for the browser: keeps the opened addresses in order, so a test can compare them
// exactly or see that none was opened.
class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

struct PhaseMarginWarning : ::testing::Test {
  // Sets up the three conditions of the warning together: the KSX5371, a margin away from 45
  // degrees and a re-configured design.
  PhaseMarginWarning() {
    platform::SetWebLinkSink(&links);
    design.chipKind = 0;
    design.libraryChipData = std::make_shared<PLLChipData>();
    design.libraryChipData->modelName = "KSX5371";
    design.libraryChipData->OnlineDatasheet = "www.brenhold.example/ksx5371";
    design.loopFilter.phaseMargin = 55;
    design.SetReconfiguring(1);
  }
  // Takes the recorder out of the platform before it is destroyed with the other members.
  ~PhaseMarginWarning() override { platform::SetWebLinkSink(nullptr); }
  wizardtest::DataFolderShell shell;
  RecordingLinks links;
  PLLContext design;
};

TEST_F(PhaseMarginWarning, ShowsThePageLinksTheDatasheetAndOkSets45) {
  ASSERT_TRUE(PLLWizSetupRules(design).NeedsPhaseMarginWarning());
  auto box = MakePhaseMarginWarning(design);
  // Shown without a modal loop, so the test can go on to inspect and click the box.
  box->show();
  EXPECT_EQ(box->windowTitle(), "Warning");
  EXPECT_NE(box->ShownText().indexOf(QStringLiteral("45 degrees")), -1);
  ASSERT_TRUE(box->VisitButton()->isVisible());
  EXPECT_EQ(box->VisitButton()->text(), "Visit KSX5371 webpage");
  box->VisitButton()->click();
  EXPECT_EQ(links.opened, (std::vector<std::string>{"http://www.brenhold.example/ksx5371"}));
  // Calls the step behind OK directly. Storing 45 degrees also removes the condition for the
  // warning, so it is not raised a second time.
  AcceptPhaseMarginWarning(design);
  EXPECT_EQ(design.loopFilter.phaseMargin, 45);
  EXPECT_FALSE(PLLWizSetupRules(design).NeedsPhaseMarginWarning());
}

TEST_F(PhaseMarginWarning, ADatasheetThatIsNoWebAddressIsNotOpened) {
  design.libraryChipData->OnlineDatasheet = "file:///etc/passwd";
  auto box = MakePhaseMarginWarning(design);
  box->show();
  // The button can still be clicked, but an address with a file scheme does not reach the sink.
  box->VisitButton()->click();
  EXPECT_TRUE(links.opened.empty());
}

TEST_F(PhaseMarginWarning, PhaseMarginWarningRender) {
  auto box = MakePhaseMarginWarning(design);
  box->show();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(box.get(), "wizard-phase-margin-warning"));
}

}  // namespace

namespace {

using wizardtest::Defaults;
using wizardtest::ShippedWizardTemplate;

// A design whose custom VCO has -100 dBc/Hz at 10 kHz over a -160 dBc/Hz floor: with the -90 dBc/Hz in-band
// level, L(f) = -160 + 10 log10(1 + (Fc/f)^2) with Fc = 10 kHz x sqrt(10^6 - 1) falls to it at
// Fc / sqrt(10^7 - 1) = 3162.276 Hz.
struct LowJitterSet : ::testing::Test {
  // Declared before the design, so the template is in place while the design is built and until it
  // has been destroyed.
  ShippedWizardTemplate templates;
  LowJitterSet() {
    design.pdFrequency = 1e6;
    design.SetNewDesign(1);
    design.inBandPhaseNoise = -90;
    design.inBandNoiseFrequency = 115e6;
    // Selects the custom VCO, whose noise is filled in on the next line. With noise data present
    // the low-jitter set can be worked out without asking.
    design.vcoKind = 1;
    design.GetOrCreateCustomVCOData()->phaseNoise.SetPointFloor(-100, -160);
  }
  PLLContext design;
  static constexpr double kCrossing = 3162.276;
};

TEST_F(LowJitterSet, TheVCONoiseCrossingIsPulledInByThePhaseDetectorNoise) {
  S rules(design);
  S::Loop loop;
  bool asked = false;
  // The assignment is intended: the callback notes that it was called and returns true. With noise
  // data on the VCO it must not be called.
  const S::NoisePrompt ask = [&](double*) { return asked = true; };
  ASSERT_TRUE(rules.LowJitter(ask, &loop));
  EXPECT_FALSE(asked);
  EXPECT_NEAR(loop.bandwidth, kCrossing, 0.05);
  EXPECT_EQ(loop.phaseMargin, 60);
  EXPECT_EQ(loop.kind, S::kLowJitter);
  // The sweep comes from the bandwidth found: 3162 Hz lies between the decades 1 kHz and 10 kHz.
  EXPECT_EQ(design.sweepStartBandwidth, 1000);
  EXPECT_EQ(design.sweepStopBandwidth, 1e4);

  // A floor of -220 dBc/Hz and -90 dBc/Hz at 10 kHz: p = 1e-22, k = 10^(-23), h = k F / (2 p e).
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.libraryChipData->PDNoiseFloor.SetValue(-220);
  design.libraryChipData->PD_PN10kHz.SetValue(-90);
  // About 15.8 Hz, which brings the expected bandwidth down from 3162.3 Hz to about 3146.5 Hz.
  const double h = 1e-23 * 1e6 / (2 * 1e-22 * kCrossing);
  ASSERT_TRUE(rules.LowJitter(ask, &loop));
  EXPECT_NEAR(loop.bandwidth, std::sqrt(h * h + kCrossing * kCrossing) - h, 0.05);
  // Makes sure the chip's noise really moved the result, by far more than the 0.05 Hz tolerance
  // above.
  EXPECT_GT(kCrossing - loop.bandwidth, 15);

  // The chip's own "phaseMargin" comes before the design's wizard defaults.
  design.wizardDefaults = Defaults("phaseMargin = 55\n");
  ASSERT_TRUE(rules.LowJitter(ask, &loop));
  EXPECT_EQ(loop.phaseMargin, 55);
  const auto chipDefaults = Defaults("phaseMargin = 50\n");
  // The rules are handed a plain pointer, so the local that owns the defaults has to live until
  // the last call that uses them.
  rules.SetChipDefaults(chipDefaults.get());
  ASSERT_TRUE(rules.LowJitter(ask, &loop));
  EXPECT_EQ(loop.phaseMargin, 50);
}

// A fractional-N design with a chip of the second brand refines the crossing with the bandwidth optimiser:
// the loop's type, the VCO's geometric mean frequency, the modulator settings 4 and 2, the start at the
// crossing with 50 degrees, a 6 dB margin.
TEST_F(LowJitterSet, ASecondBrandFractionalNDesignAsksTheOptimiser) {
  design.SetFractionalN(1);
  design.chipType.code = 401;
  design.loopFilterType.poles = 3;
  S rules(design);
  S::Loop loop;
  // No prompt is passed, since the fixture's VCO has noise data and the question does not arise.
  ASSERT_TRUE(rules.LowJitter(nullptr, &loop));
  // The expected value is worked out with a separate optimiser given the same settings. The loop,
  // noise, modulator and starting point are all set before it is run.
  LoopBandwidthOptimiser optimiser;
  optimiser.ConfigureFromType(design.loopFilterType, std::sqrt(100e6 * 130e6), 1e6);
  optimiser.SetVCONoise(design.GetOrCreateCustomVCOData()->phaseNoise);
  optimiser.InitSDMNoise(4, 2);
  optimiser.SetDesign(kCrossing, 50);
  const double refined = optimiser.Optimise(6);
  // The optimiser's answer is held to the same limits as the other low-jitter results, 100 Hz to a
  // tenth of the 1 MHz phase-detector frequency.
  EXPECT_NEAR(loop.bandwidth, std::max(100.0, std::min(1e5, refined)), 0.05);
  // If the refined value equalled the crossing, the check above would pass even without the
  // optimiser, so the two must differ.
  EXPECT_GT(std::fabs(refined - kCrossing), 1);
}

TEST_F(LowJitterSet, ANoiseThatNeverFallsToTheLevelMakesNoSet) {
  design.inBandPhaseNoise = -200;  // below the floor
  S rules(design);
  S::Loop loop;
  // A marker value: when no set can be made, the caller's loop must come back untouched.
  loop.bandwidth = 1234;
  EXPECT_FALSE(rules.LowJitter(nullptr, &loop));
  EXPECT_EQ(loop.bandwidth, 1234);
  EXPECT_EQ(design.sweepStartBandwidth, 1000);
  EXPECT_EQ(design.sweepStopBandwidth, 1e5);
}

TEST_F(LowJitterSet, WithoutNoiseDataTheAnswerBecomesTheVCOsNoiseAt10kHz) {
  // Removes the noise model the fixture gave the VCO, which is what makes the rules turn to the
  // prompt.
  design.GetOrCreateCustomVCOData()->phaseNoise = PhaseNoiseData();
  S rules(design);
  S::Loop loop;
  // The comma expression writes the answer and then returns true, meaning it was accepted.
  ASSERT_TRUE(rules.LowJitter([](double* v) { return *v = -100, true; }, &loop));
  EXPECT_NEAR(loop.bandwidth, 3162.28, 0.01);  // 10^(-10/20) x 10 kHz
  const PhaseNoiseData& noise = design.GetOrCreateCustomVCOData()->phaseNoise;
  EXPECT_EQ(noise.kind, PhaseNoiseData::kPointFloor);
  // The answer is stored as the VCO's level at 10 kHz, so a later low-jitter set has data to work
  // from.
  EXPECT_EQ(noise.pointLevel.value, -100);
  // Declined: -110 dBc/Hz, and the VCO keeps what it had.
  design.GetOrCreateCustomVCOData()->phaseNoise = PhaseNoiseData();
  // The callback writes -70 but declines, so that figure must be ignored. Used, it would give 100
  // kHz instead of 1 kHz.
  ASSERT_TRUE(rules.LowJitter([](double* v) { return *v = -70, false; }, &loop));
  EXPECT_NEAR(loop.bandwidth, 1000, 1e-9);
  EXPECT_FALSE(design.GetOrCreateCustomVCOData()->phaseNoise.HasModel());
}

TEST(SetupRulesSets, ANewDesignStartsFromItsWizardDefaultsOrTheLowJitterSet) {
  ShippedWizardTemplate templates;
  PLLContext design;
  design.pdFrequency = 1e6;
  S rules(design);
  int asked = 0;
  // Counts the questions and declines each one, so the VCO never gains noise data and every
  // low-jitter set in this test has to ask again.
  const S::NoisePrompt ask = [&](double*) { return ++asked, false; };
  S::Loop loop;
  ASSERT_TRUE(rules.ChosenForDesign(ask, &loop));  // no wizard defaults
  EXPECT_EQ(loop.kind, S::kLowJitter);
  EXPECT_EQ(asked, 1);

  design.wizardDefaults = Defaults("lbw = 5k\nphaseMargin = 50\n");
  // The defaults now supply both figures, so the new-design set is chosen and no question is
  // asked.
  ASSERT_TRUE(rules.ChosenForDesign(ask, &loop));
  EXPECT_EQ(loop.kind, S::kNewDesign);
  EXPECT_EQ(loop.bandwidth, 5000);
  EXPECT_EQ(loop.phaseMargin, 50);
  // Defaults that name neither figure still allow the new-design set, which fills in its own: a
  // tenth of 1 MHz, and 45 degrees.
  design.wizardDefaults = Defaults("Fref = 10M\n");
  ASSERT_TRUE(rules.MakeSet(S::kNewDesignSet, ask, &loop));
  EXPECT_EQ(loop.bandwidth, 1e5);
  EXPECT_EQ(loop.phaseMargin, 45);

  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  // With this option bit set on the chip, the low-jitter set is chosen although the design has
  // wizard defaults. Translation-loop mode, tried below with the bit cleared, does the same.
  design.libraryChipData->ExtOptions = 0x1;
  ASSERT_TRUE(rules.ChosenForDesign(ask, &loop));
  EXPECT_EQ(loop.kind, S::kLowJitter);
  design.libraryChipData->ExtOptions = 0;
  design.SetTranslationLoopMode(1);
  ASSERT_TRUE(rules.ChosenForDesign(ask, &loop));
  EXPECT_EQ(loop.kind, S::kLowJitter);
  // One question for each of the three low-jitter sets, and none for the two new-design sets in
  // between.
  EXPECT_EQ(asked, 3);
}

// A defaults file whose bandwidth or margin lies outside what the page holds a typed value to (above 0 and
// at most 0.3 of the 1 MHz phase-detector frequency; 10 to 80 degrees) is told by the default's name, and
// the new design keeps its own for it: a tenth of the phase-detector frequency, and the other value read.
TEST(SetupRulesSets, WizardDefaultsOutsideThePagesRangesAreToldAndTheDesignsOwnKept) {
  ShippedWizardTemplate templates;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  PLLContext design;
  design.pdFrequency = 1e6;
  S rules(design);
  // Read while the design has no wizard defaults, so it is the margin that must come back when a
  // file's own is turned down.
  const double ownMargin = rules.NewDesignDefaults().phaseMargin;
  const S::NoisePrompt ask = [](double*) { return false; };
  struct Case {
    // Each body has one value out of range and one good one, to show that a bad figure does not
    // take the good one down with it.
    const char* body;
    double bandwidth, margin;
    const char* named;
  };
  // clang-format off
  const Case cases[] = {
      {"lbw = 0\nphaseMargin = 50\n", 1e5, 50, "loop bandwidth (lbw)"},
      {"lbw = -5k\nphaseMargin = 50\n", 1e5, 50, "loop bandwidth (lbw)"},
      {"lbw = 1e15\nphaseMargin = 50\n", 1e5, 50, "loop bandwidth (lbw)"},
      {"lbw = 5k\nphaseMargin = 100\n", 5e3, ownMargin, "phase margin (phaseMargin)"},
      {"lbw = 5k\nphaseMargin = -30\n", 5e3, ownMargin, "phase margin (phaseMargin)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Cleared for each row, so the count of one below belongs to that row's file alone.
    boxes.Clear();
    design.wizardDefaults = Defaults(c.body);
    // The file itself must be readable; otherwise a format error, not the range check, would
    // decide the result.
    ASSERT_NE(design.wizardDefaults, nullptr) << c.body;
    S::Loop loop;
    ASSERT_TRUE(rules.ChosenForDesign(ask, &loop)) << c.body;
    EXPECT_EQ(loop.bandwidth, c.bandwidth) << c.body;
    EXPECT_EQ(loop.phaseMargin, c.margin) << c.body;
    ASSERT_EQ(boxes.Shown().size(), 1u) << c.body;
    EXPECT_NE(boxes.Shown()[0].text.find(c.named), std::string::npos) << boxes.Shown()[0].text;
  }
  // The edges of the ranges are values the page keeps as typed.
  boxes.Clear();
  // 300 kHz is exactly 0.3 of 1 MHz and 80 degrees is the top of the margin's range. Both limits
  // are inclusive, so nothing is reported.
  design.wizardDefaults = Defaults("lbw = 300k\nphaseMargin = 80\n");
  S::Loop loop;
  ASSERT_TRUE(rules.ChosenForDesign(ask, &loop));
  EXPECT_EQ(loop.bandwidth, 3e5);
  EXPECT_EQ(loop.phaseMargin, 80);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(SetupRulesSets, ASetCarriesThePoleSettingsOfEverySet) {
  PLLContext design;
  design.pdFrequency = 200e3;
  // Set to something other than zero so that the clearing done by Apply can be seen.
  design.loopFilter.wizardWord = 7;
  S rules(design);
  rules.Apply(rules.FastLocking());
  const LoopFilterContext& c = design.loopFilter;
  EXPECT_EQ(c.loopBandwidth, 20e3);
  EXPECT_EQ(c.phaseMargin, 45);
  EXPECT_EQ(c.designMode, LoopFilterContext::kPhaseMargin);
  // Three times the 200 kHz phase-detector frequency; the next pole is at six times, and both are
  // marked present.
  EXPECT_EQ(c.pole2, 600e3);
  EXPECT_EQ(c.pole3, 1.2e6);
  EXPECT_EQ(c.pole2Present, 1);
  EXPECT_EQ(c.pole3Present, 1);
  EXPECT_EQ(c.wizardWord, 0);
  EXPECT_EQ(c.bandwidthChoice, S::kFastLocking);
}

// Leaving the page against the section as it was on arrival: 1 kHz, 45 degrees, fast locking.
struct StoreCase {
  double bandwidth, phaseMargin;
  int kind;
  // Ticks the loop-filter and lock-detect boxes together. The two flags after it are expected
  // results: whether the loop counts as changed, and whether the low-bandwidth mark is set.
  bool boxes;
  bool changed, lowBandwidth;
};

class SetupStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SetupStore, ResetsTheFilterWhenTheLoopChanged) {
  const StoreCase& c = GetParam();
  PLLContext design;
  design.SetReconfiguring(1);
  // Starts with no reset pending, so the marks checked below were made by StoreLoop.
  design.SetResetAll(0);
  LoopFilterContext arrival;
  arrival.loopBandwidth = 1000;
  arrival.phaseMargin = 45;
  arrival.bandwidthChoice = S::kFastLocking;
  design.loopFilter = arrival;
  // The page keeps its current kind of set in the design, while the arrival copy still says fast
  // locking. That difference alone counts as a change, even with equal figures, as the
  // user-modified row shows.
  design.loopFilter.bandwidthChoice = c.kind;
  S rules(design);
  // The three flags are the boxes for the loop filter, lock detect and the other parameters. The
  // result tells whether the loop changed, not whether a box was ticked.
  EXPECT_EQ(rules.StoreLoop(arrival, c.bandwidth, c.phaseMargin, c.boxes, c.boxes, false), c.changed);
  EXPECT_EQ(design.loopFilter.loopBandwidth, c.bandwidth);
  EXPECT_EQ(design.loopFilter.phaseMargin, c.phaseMargin);
  // Either reason is enough: a changed loop resets the filter with its box clear, and a ticked box
  // resets it with the loop unchanged.
  EXPECT_EQ(design.ResetsLoopFilter(), c.changed || c.boxes);
  EXPECT_EQ(design.ResetsLockDetect(), c.boxes);
  EXPECT_EQ(design.ResetsOtherParameters(), 0);
  // Lowering 1000 Hz to 800 Hz sets the mark; raising it to 2000 Hz or changing just the margin
  // does not.
  EXPECT_EQ((design.flags & PLLContext::kLowBandwidthChanged) != 0, c.lowBandwidth);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SetupStore, ::testing::Values(
    StoreCase{1000, 45, S::kFastLocking,  false, false, false},
    StoreCase{1000, 45, S::kFastLocking,  true,  false, false},
    StoreCase{1000, 45, S::kUserModified, false, true,  false},
    StoreCase{1000, 50, S::kFastLocking,  false, true,  false},
    StoreCase{800,  45, S::kFastLocking,  false, true,  true},
    StoreCase{2000, 45, S::kFastLocking,  false, true,  false}));
// clang-format on

TEST(SetupRulesSets, ANewDesignResetsEverything) {
  PLLContext design;
  design.SetNewDesign(1);
  // All marks are cleared and no box is ticked in the call below, so the three resets can come
  // only from the design being new.
  design.SetResetAll(0);
  S rules(design);
  rules.StoreLoop(design.loopFilter, design.loopFilter.loopBandwidth, 45, false, false, false);
  EXPECT_EQ(design.ResetsLoopFilter() + design.ResetsLockDetect() + design.ResetsOtherParameters(), 3);
}

}  // namespace
