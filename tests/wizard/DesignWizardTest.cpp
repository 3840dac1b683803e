// The driver's wizard: where it opens, the tutorial's walk, Finish on the setup page, what a finished design
// is warned about, the program's runner, and renders of the welcome page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "app/CYAApp.h"
#include "app/StartupHooks.h"
#include "platform/core/Profile.h"
#include "controls/YARichEditView.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/LibraryObject.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DesignWizard.h"
#include "wizard/PLLWizStartChipOption.h"
#include "wizard/PLLWizWelcomePageTutorial.h"

namespace {

using wizardtest::ActiveId;
using wizardtest::Buttons;
using wizardtest::Click;

constexpr int kTutorial = PLLWizWelcomePageTutorial::kPageId;

struct WizardFixture : ::testing::Test {
  // The program registers the loop-filter topologies before any wizard runs.
  WizardFixture() { RegisterLoopFilterTypes(); }
  wizardtest::DataFolderShell shell;
  wizardtest::CancelledChipPageDialogs chipDialogs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  int welcome = 1;

  std::unique_ptr<DesignWizard> Open(bool tutorial = false) {
    DesignWizard::Options options;
    options.tutorial = tutorial;
    options.welcome = &welcome;
    // The wizard defaults the starting options leave, here without values: the setup page then starts
    // from its new-design set and asks nothing.
    if (!design.wizardDefaults) design.wizardDefaults = std::make_shared<LibraryObject>("WizardDefaults");
    auto wizard = std::make_unique<DesignWizard>(design, options);
    wizard->Sheet().show();
    return wizard;
  }
  static PLLWizWelcomePageTutorial& TutorialPage(DesignWizard& w) {
    return *static_cast<PLLWizWelcomePageTutorial*>(w.Sheet().FindPage(kTutorial));
  }
  // What the sheet shows: the page's number, or on the tutorial page the rich-text page's name.
  static std::string Shown(DesignWizard& w) {
    if (ActiveId(w.Sheet()) != kTutorial) return std::to_string(ActiveId(w.Sheet()));
    const std::string& path = TutorialPage(w).PagePath();
    return path.substr(path.rfind('/') + 1);
  }
  static std::string Text(DesignWizard& w) { return TutorialPage(w).View()->toPlainText().toStdString(); }
};

TEST_F(WizardFixture, ANewDesignWithWelcomeOnOpensOnTheWelcomePageAndTheNextOneOnTheStartPage) {
  auto wizard = Open();
  EXPECT_EQ(Shown(*wizard), "wp.rtf");
  EXPECT_NE(Text(*wizard).find("Welcome to the New PLL Wizard"), std::string::npos);
  EXPECT_EQ(Buttons(wizard->Sheet()), "N");
  EXPECT_EQ(wizard->Sheet().windowTitle(), QStringLiteral("New PLL Wizard - Tutorial"));
  Click(wizard->Sheet().NextButton());
  EXPECT_EQ(Shown(*wizard), "312");
  // Back shows the welcome page again, from its end.
  EXPECT_EQ(Buttons(wizard->Sheet()), "BN");
  Click(wizard->Sheet().BackButton());
  EXPECT_EQ(Shown(*wizard), "wp.rtf");
  EXPECT_EQ(Buttons(wizard->Sheet()), "N");

  EXPECT_TRUE(wizard->Conclude(WizardPropSheet::kFinishCommand));
  EXPECT_EQ(welcome, 0) << "the in-memory flag is cleared by the first finished design";
  auto second = Open();
  EXPECT_EQ(Shown(*second), "312");
  EXPECT_EQ(Buttons(second->Sheet()), "N");
}

TEST_F(WizardFixture, ARichTextPageThatCannotBeReadLeavesTheTextAsItWas) {
  auto wizard = Open();
  const std::string welcomeText = Text(*wizard);
  wizard->Sheet().FindPage(312)->tutorialPages.push_back("no-such-page.rtf");
  Click(wizard->Sheet().NextButton());
  EXPECT_EQ(Shown(*wizard), "no-such-page.rtf");
  EXPECT_EQ(Text(*wizard), welcomeText);
  EXPECT_EQ(Buttons(wizard->Sheet()), "BN");
  Click(wizard->Sheet().NextButton());
  EXPECT_EQ(Shown(*wizard), "312");
}

// Which page the sheet opens on, and whether the start page is in it.
struct OpeningCase {
  const char* name;
  bool tutorial;
  bool reconfiguring;
  bool converterClock;
  int welcome;
  const char* opensOn;
  bool hasStartPage;
};

// clang-format off
const OpeningCase kOpenings[] = {
    {"NewWithWelcome",            false, false, false, 1, "wp.rtf",  true},
    {"NewWithoutWelcome",         false, false, false, 0, "312",     true},
    {"ReconfiguringWithWelcome",  false, true,  false, 1, "274",     false},
    {"Tutorial",                  true,  false, false, 0, "twp.rtf", false},
    {"ReconfiguringAClockDesign", false, true,  true,  1, "312",     true},
};
// clang-format on

class WizardOpening : public WizardFixture, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(WizardOpening, OpensOnItsFirstPage) {
  const OpeningCase& c = GetParam();
  welcome = c.welcome;
  design.SetReconfiguring(c.reconfiguring);
  design.SetConverterClockDesign(c.converterClock);
  auto wizard = Open(c.tutorial);
  EXPECT_EQ(Shown(*wizard), c.opensOn);
  EXPECT_EQ(wizard->Sheet().FindPage(312) != nullptr, c.hasStartPage);
  EXPECT_EQ(wizard->Sheet().GetPageCount(), c.hasStartPage ? 14 : 13);
  // Every first page opens with Back disabled, except the tutorial's, whose explanation comes before it.
  EXPECT_EQ(Buttons(wizard->Sheet()), "N");
}

INSTANTIATE_TEST_SUITE_P(Cases, WizardOpening, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

// The tutorial shows each page's explanation before it; Back from a page walks its explanation backwards.
TEST_F(WizardFixture, TheTutorialWalksTheExplanationsBetweenThePages) {
  auto wizard = Open(true);
  EXPECT_EQ(wizard->State().tutorialMode, 1);
  EXPECT_EQ(design.tutorialDataLoaded, 1);
  EXPECT_EQ(design.chipName, "KSX5331");
  std::vector<std::string> walk{Shown(*wizard)};
  while (wizard->Sheet().NextButton()->isVisible()) {
    Click(wizard->Sheet().NextButton());
    walk.push_back(Shown(*wizard));
  }
  // A conventional loop goes from the starting options to the frequency page, past the translation loop's.
  const std::vector<std::string> expected = {"twp.rtf", "twp1.rtf", "274",      "tfp.rtf", "225",
                                             "tcp.rtf", "226",      "tlfp.rtf", "229",     "tvp.rtf",
                                             "227",     "trp.rtf",  "228",      "299"};
  EXPECT_EQ(walk, expected);
  EXPECT_EQ(Buttons(wizard->Sheet()), "BF");

  auto again = Open(true);
  Click(again->Sheet().NextButton());
  EXPECT_NE(Text(*again).find("how the wizard works"), std::string::npos);
  Click(again->Sheet().NextButton());
  EXPECT_EQ(Shown(*again), "274");
  EXPECT_EQ(Buttons(again->Sheet()), "BN");
  Click(again->Sheet().BackButton());
  EXPECT_EQ(Shown(*again), "twp1.rtf");
  EXPECT_EQ(Buttons(again->Sheet()), "BN");
  Click(again->Sheet().BackButton());
  EXPECT_EQ(Shown(*again), "twp.rtf");
  EXPECT_EQ(Buttons(again->Sheet()), "N");
}

TEST_F(WizardFixture, OnlyTheSetupPageShowsFinish) {
  welcome = 0;
  auto wizard = Open();
  std::vector<int> finishing;
  for (;;) {
    const std::string buttons = Buttons(wizard->Sheet());
    if (buttons.find('F') != std::string::npos) finishing.push_back(ActiveId(wizard->Sheet()));
    if (buttons.find('N') == std::string::npos) break;
    Click(wizard->Sheet().NextButton());
  }
  EXPECT_EQ(finishing, (std::vector<int>{299}));
  // The reference page goes to the setup page itself.
  EXPECT_EQ(wizard->Sheet().GetActivePage()->backPageId, 228);
}

TEST_F(WizardFixture, CancelReturnsFalseWithNoWarningAndTheWelcomeFlagKept) {
  design.GetOrCreateChipData()->Notes = "PRELIMINARY";
  auto wizard = Open();
  EXPECT_FALSE(wizard->Conclude(WizardPropSheet::kCancelCommand));
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(welcome, 1);
}

// What a finished design's chip is warned about.
struct FinishCase {
  const char* name;
  const char* chip;
  const char* notes;
  bool reconfiguring;
  std::vector<std::string> boxes;
};

const std::string kLegacy0636 =
    "WARNING: Legacy support only for KSX0636. Future designs using KSX0636 should use\r\n"
    "Quorbin Design Studio. It can be downloaded from the device maker's design tools page, "
    "www.brenhold.example/design-studio.";

// clang-format off
const FinishCase kFinishes[] = {
    {"OrdinaryChip",          "KSX5331",  "Fast locking.",                      false, {}},
    {"PreliminaryAnyCase",    "KSX5331",  "Data is Preliminary: check it.",     false, {"Data is Preliminary: check it."}},
    {"PreliminaryLowerCase",  "KSX5331",  "preliminary",                        false, {"preliminary"}},
    {"NotQuitePreliminary",   "KSX5331",  "PRELIMINAR Y",                       false, {}},
    {"TransceiverLowest",     "KSX7636",  "",                                   false, {"WARNING: Legacy support only for KSX7636. Future designs using KSX7636 should use\r\nQuorbin Design Studio. It can be downloaded from the device maker's design tools page, www.brenhold.example/design-studio."}},
    {"Transceiver",           "KSX0636",  "",                                   false, {kLegacy0636}},
    {"TransceiverLast",       "KSX0689",  "",                                   false, {"WARNING: Legacy support only for KSX0689. Future designs using KSX0689 should use\r\nQuorbin Design Studio. It can be downloaded from the device maker's design tools page, www.brenhold.example/design-studio."}},
    {"BelowTheBlock",         "KSX5148a", "",                                   false, {}},
    {"AboveTheBlock",         "KMQ2063",  "",                                   false, {}},
    {"Both",                  "KSX0636",  "PRELIMINARY",                        false, {"PRELIMINARY", kLegacy0636}},
    {"ReconfiguringNever",    "KSX0636",  "PRELIMINARY",                        true,  {}},
};
// clang-format on

class WizardFinish : public WizardFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(WizardFinish, WarnsAboutTheChip) {
  const FinishCase& c = GetParam();
  design.SetReconfiguring(c.reconfiguring);
  PLLChipData& chip = *design.GetOrCreateChipData();
  chip.modelName = c.chip;
  chip.Notes = c.notes;
  auto wizard = Open();
  EXPECT_TRUE(wizard->Conclude(WizardPropSheet::kFinishCommand));
  EXPECT_EQ(boxes.Texts(), c.boxes);
  for (const platform::MessageBox& box : boxes.Shown()) EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_EQ(welcome, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WizardFinish, ::testing::ValuesIn(kFinishes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardFixture, FinishingTheTutorialLoadsItsDesignAgainAndWarnsOfNothing) {
  auto wizard = Open(true);
  design.chipName = "KSX0636";
  design.GetOrCreateChipData()->Notes = "PRELIMINARY";
  EXPECT_TRUE(wizard->Conclude(WizardPropSheet::kFinishCommand));
  EXPECT_EQ(design.chipName, "KSX5331");
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(welcome, 1) << "only an ordinary design clears the welcome flag";
}

// The running application, in folders of its own.
class DesignWizardRunner : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app.InitInstance({})); }
  void TearDown() override { app.ExitInstance(); }
  apptest::IsolatedFolders dirs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  StartupHooks hooks;
  CYAApp app{&hooks};
};

// The program's runner: the application's tutorial flag and welcome setting, over its main window, modally.
TEST_F(DesignWizardRunner, FileNewAndRunTutorialShowTheWizardWithTheApplicationsFlags) {
  app.SetDesignWizardRunner(RunDesignWizard);
  std::vector<std::string> seen;
  const auto lookThenCancel = [&] {
    QTimer::singleShot(0, [&] {
      auto* sheet = dynamic_cast<WizardPropSheet*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      EXPECT_EQ(sheet->parentWidget(), app.MainWindow());
      const auto* page = dynamic_cast<PLLWizWelcomePageTutorial*>(sheet->GetActivePage());
      seen.push_back(page ? page->PagePath().substr(page->PagePath().rfind('/') + 1)
                          : std::to_string(sheet->GetActivePage()->pageId));
      sheet->CancelButton()->click();
    });
  };
  lookThenCancel();
  app.OnCommand(AppCommand::RunTutorial);
  app.Settings().welcome = 0;
  lookThenCancel();
  app.OnCommand(AppCommand::FileNew);
  EXPECT_EQ(seen, (std::vector<std::string>{"twp.rtf", "312"}));
}

// The chip page's choice of list is kept in this version's settings section, as every setting of the
// program is; a choice an earlier build kept in the plain section still counts until it is changed.
TEST_F(DesignWizardRunner, TheChipListChoiceIsKeptInTheVersionedSettings) {
  const std::unique_ptr<StartPageServices> services = MakeAppStartPageServices();
  app.Profile().WriteInt("Settings", "CSO", 1);
  EXPECT_EQ(services->GetStoredKind(), 1);
  services->StoreKind(2);
  EXPECT_EQ(app.Profile().GetInt("5.80 Settings", "CSO", -1), 2);
  EXPECT_EQ(app.Profile().GetInt("Settings", "CSO", -1), 1);
  EXPECT_EQ(services->GetStoredKind(), 2);
}

TEST_F(WizardFixture, WelcomePageRender) {
  auto wizard = Open();
  wizard->Sheet().adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&wizard->Sheet(), "wizard-welcome"));
}

// A page whose controls are still to come, as the last ordinary page with its Finish.
TEST_F(WizardFixture, SetupPlaceholderPageRender) {
  welcome = 0;
  design.SetReconfiguring(1);
  auto wizard = Open();
  while (ActiveId(wizard->Sheet()) != 299) Click(wizard->Sheet().NextButton());
  wizard->Sheet().adjustSize();
  QApplication::processEvents();
  EXPECT_EQ(Buttons(wizard->Sheet()), "BF");
  EXPECT_TRUE(guitest::SaveRenders(&wizard->Sheet(), "wizard-placeholder-setup"));
}

}  // namespace
