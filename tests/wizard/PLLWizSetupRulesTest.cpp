// Tests of the setup page's rules: clipped loop figures, the default sets, the sweep range and the warning.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "app/InformationBox.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "platform/core/WebLink.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/PLLWizPhaseMarginWarning.h"
#include "wizard/PLLWizSetupRules.h"

namespace {

using S = PLLWizSetupRules;

TEST(SetupRules, TypedFiguresAreClipped) {
  PLLContext design;
  design.pdFrequency = 1e6;
  S rules(design);
  EXPECT_DOUBLE_EQ(rules.ClipBandwidth(500e3), 300e3);
  EXPECT_DOUBLE_EQ(rules.ClipBandwidth(10e3), 10e3);
  EXPECT_DOUBLE_EQ(S::ClipPhaseMargin(85), 80);
  EXPECT_DOUBLE_EQ(S::ClipPhaseMargin(5), 10);
  EXPECT_DOUBLE_EQ(S::ClipPhaseMargin(45), 45);
  EXPECT_STREQ(S::KindText(S::kUserModified), "User modified params");
  design.channelSpacing = 25000;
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
  S::Loop loop = rules.LowJitterFromNoiseAt10k(-110, -90);
  EXPECT_NEAR(loop.bandwidth, 1000, 1e-9);
  EXPECT_EQ(loop.phaseMargin, 60);
  EXPECT_EQ(loop.kind, S::kLowJitter);
  EXPECT_DOUBLE_EQ(rules.LowJitterFromNoiseAt10k(-110, -20).bandwidth, 100);  // never below 100 Hz
  EXPECT_DOUBLE_EQ(rules.LowJitterFromNoiseAt10k(-40, -110).bandwidth, 1e5);  // never above F/10
}

TEST(SetupRules, FastLockingAndNewDesignSets) {
  PLLContext design;
  design.pdFrequency = 2e6;
  S rules(design);
  EXPECT_DOUBLE_EQ(rules.FastLocking().bandwidth, 2e5);
  EXPECT_DOUBLE_EQ(rules.NewDesignDefaults().bandwidth, 2e5);
  design.SetFractionalN(1);
  design.channelSpacing = 200e3;
  EXPECT_DOUBLE_EQ(rules.FastLocking().bandwidth, 1e5);
  EXPECT_DOUBLE_EQ(rules.NewDesignDefaults().bandwidth, 2e4);  // 0.1 x the spacing
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.libraryChipData->modelName = "ksx0686-1";
  EXPECT_DOUBLE_EQ(rules.NewDesignDefaults().bandwidth, 1e5);
}

TEST(SetupRules, SweepIsADecadeAroundTheBandwidth) {
  struct Row {
    double b, start, stop;
  };
  for (Row r : {Row{11e3, 1e3, 1e5}, Row{50e3, 1e4, 1e5}, Row{90e3, 1e4, 1e6}, Row{30e3, 1e4, 1e5}}) {
    double start = 0, stop = 0;
    S::SweepRange(r.b, &start, &stop);
    EXPECT_DOUBLE_EQ(start, r.start) << r.b;
    EXPECT_DOUBLE_EQ(stop, r.stop) << r.b;
  }
  EXPECT_DOUBLE_EQ(S::AnalysisLowest(2500), 10);
  EXPECT_DOUBLE_EQ(S::AnalysisLowest(5e6), 1000);
}

TEST(SetupRules, Reconfigured5371AwayFrom45DegreesIsWarned) {
  PLLContext design;
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.libraryChipData->modelName = "ksx5371";
  design.loopFilter.phaseMargin = 55;
  S rules(design);
  EXPECT_FALSE(rules.NeedsPhaseMarginWarning());  // a new design is not warned
  design.SetReconfiguring(1);
  EXPECT_TRUE(rules.NeedsPhaseMarginWarning());
  design.loopFilter.phaseMargin = 45.05;
  EXPECT_FALSE(rules.NeedsPhaseMarginWarning());
  design.libraryChipData->modelName = "KSX5331";
  design.loopFilter.phaseMargin = 55;
  EXPECT_FALSE(rules.NeedsPhaseMarginWarning());
}

}  // namespace

namespace {

class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

struct PhaseMarginWarning : ::testing::Test {
  PhaseMarginWarning() {
    platform::SetWebLinkSink(&links);
    design.chipKind = 0;
    design.libraryChipData = std::make_shared<PLLChipData>();
    design.libraryChipData->modelName = "KSX5371";
    design.libraryChipData->OnlineDatasheet = "www.brenhold.example/ksx5371";
    design.loopFilter.phaseMargin = 55;
    design.SetReconfiguring(1);
  }
  ~PhaseMarginWarning() override { platform::SetWebLinkSink(nullptr); }
  wizardtest::DataFolderShell shell;
  RecordingLinks links;
  PLLContext design;
};

TEST_F(PhaseMarginWarning, ShowsThePageLinksTheDatasheetAndOkSets45) {
  ASSERT_TRUE(PLLWizSetupRules(design).NeedsPhaseMarginWarning());
  auto box = MakePhaseMarginWarning(design);
  box->show();
  EXPECT_EQ(box->windowTitle(), "Warning");
  EXPECT_NE(box->ShownText().indexOf(QStringLiteral("45 degrees")), -1);
  ASSERT_TRUE(box->VisitButton()->isVisible());
  EXPECT_EQ(box->VisitButton()->text(), "Visit KSX5371 webpage");
  box->VisitButton()->click();
  EXPECT_EQ(links.opened, (std::vector<std::string>{"http://www.brenhold.example/ksx5371"}));
  AcceptPhaseMarginWarning(design);
  EXPECT_EQ(design.loopFilter.phaseMargin, 45);
  EXPECT_FALSE(PLLWizSetupRules(design).NeedsPhaseMarginWarning());
}

TEST_F(PhaseMarginWarning, ADatasheetThatIsNoWebAddressIsNotOpened) {
  design.libraryChipData->OnlineDatasheet = "file:///etc/passwd";
  auto box = MakePhaseMarginWarning(design);
  box->show();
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
