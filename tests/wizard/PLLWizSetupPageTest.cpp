// Tests of the setup page's window: typed and clipped figures, the default sets with the noise prompt, the
// ranges dialog, the KSX5371 warning, the FSK group, the resets and the tutorial record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/InformationBox.h"
#include "controls/ELDblEdit.h"
#include "controls/EditELDoubleDlg.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/LibraryObject.h"
#include "platform/core/RecordingSinks.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizSetupFreqDomain.h"
#include "wizard/PLLWizSetupPage.h"

namespace {

using S = PLLWizSetupRules;

// Types into an edit and presses Return.
void Type(QWidget* edit, const char* text) { wizardtest::TypeAndReturn(static_cast<ELDblEdit*>(edit), text); }

// A click on a radio button's or check box's indicator, where it takes the click whatever its width.
void ClickBox(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Runs `act` on the modal dialog of type T that the next call opens.
template <class T>
void WhenShown(std::function<void(T&)> act) {
  // A modal dialog blocks its caller, so the action is queued first and runs from the dialog's own
  // event loop. Call this just before the step that opens the dialog: if events are handled
  // earlier, the timer fires with no dialog up and the check fails. The action is captured by
  // value because this function has returned by then.
  QTimer::singleShot(0, [act] {
    auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

// The noise prompt's answer: typed and OK, or Cancel.
void AnswerNoise(const char* typed) {
  WhenShown<EditELDoubleDlg>([typed](EditELDoubleDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Optimising Loop Bandwidth");
    // A null text stands for Cancel. Rejecting closes the dialog without typing anything.
    if (!typed) return d.reject();
    Type(d.Edit(), typed);
    d.Buttons()->button(QDialogButtonBox::Ok)->click();
  });
}

// A new design on a 1 MHz phase detector with an in-band level of -90 dBc/Hz and a custom VCO without
// noise data.
struct SetupPage : ::testing::Test, wizardtest::PageItems<SetupPage> {
  SetupPage() {
    design.SetNewDesign(1);
    design.pdFrequency = 1e6;
    design.channelSpacing = 1e6;
    design.inBandPhaseNoise = -90;
    design.inBandNoiseFrequency = 115e6;
    // An object without a bandwidth or margin makes the page start from the new-design set, F / 10
    // and 45 degrees. With no object at all the low-jitter set would be chosen, and opening the
    // page would raise the noise prompt.
    design.wizardDefaults = std::make_shared<LibraryObject>("WizardDefaults");
  }
  // Builds a fresh page on the current state of the design, so a test can change the design and
  // open again to see the effect.
  PLLWizSetupPage& Open() {
    page = std::make_unique<PLLWizSetupPage>(design, &state);
    return wizardtest::Opened(*page);
  }
  // Turns the fixture's new design into a re-configured one. It has to run before Open, which
  // decides from this state which values and controls to show.
  void Reconfigure() {
    design.SetNewDesign(0);
    design.SetReconfiguring(1);
  }

  wizardtest::DataFolderShell shell;
  platform::RecordingMessageSink boxes;
  // Declared after the recorder and so destroyed before it, which keeps the recorder alive for as
  // long as it is the installed sink.
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  WizardState state;
  std::unique_ptr<PLLWizSetupPage> page;
};

TEST_F(SetupPage, ANewDesignStartsFromItsSetAndTypedFiguresAreClipped) {
  Open();
  EXPECT_TRUE(Item<QRadioButton>(3612)->isChecked());
  EXPECT_EQ(page->Param(0).Value(), 1e5);  // F / 10
  EXPECT_EQ(Text(3606), "New Design defaults");
  EXPECT_FALSE(Item<QCheckBox>(3486)->isVisible());
  // 10^floor(log10(100 kHz / 50 + 0.01)) = 1 kHz, up to 100 MHz.
  EXPECT_EQ(design.freqDomainMinFrequency, 1000);
  EXPECT_EQ(design.freqDomainMaxFrequency, 1e8);
  EXPECT_EQ(design.IsJitterIntegrationEnabled(), 1);

  Type(Item<QWidget>(3338), "500k");
  EXPECT_EQ(page->Param(0).Value(), 300e3);  // 0.3 x F
  EXPECT_EQ(Text(3606), "User modified params");
  // One margin above the 10 to 80 degree range, one below it and one inside, which is kept as
  // typed.
  for (auto [typed, kept] : {std::pair{"85", 80.0}, std::pair{"5", 10.0}, std::pair{"62", 62.0}}) {
    Type(Item<QWidget>(3339), typed);
    EXPECT_EQ(page->Param(1).Value(), kept) << typed;
  }
  // Clipping is silent. A message box is kept for values that are refused outright.
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SetupPage, ABandwidthNotAboveZeroIsRefusedAndTheFigureKept) {
  Open();
  for (const char* bad : {"0", "-2k"}) {
    Type(Item<QWidget>(3338), bad);
    EXPECT_EQ(page->Param(0).Value(), 1e5) << bad;
  }
  EXPECT_EQ(boxes.Texts(),
            (std::vector<std::string>{"Loop bandwidth must be > 0", "Loop bandwidth must be > 0"}));
  // A refused value does not count as an edit, so the page still says the figures come from the
  // new-design set.
  EXPECT_EQ(Text(3606), "New Design defaults");
  page->StoreToDesign();
  EXPECT_EQ(design.loopFilter.loopBandwidth, 1e5);
}

// Cancelling the prompt takes -110 dBc/Hz: 10^((-110 + 90) / 20) x 10 kHz = 1 kHz; typed answers give
// 11 kHz and 50 kHz, whose sweeps are the decades around them.
struct PromptCase {
  // Null cancels the prompt; otherwise the VCO noise at 10 kHz in dBc/Hz, as typed.
  const char* typed;
  double bandwidth, sweepStart, sweepStop;
};

class SetupPagePrompt : public SetupPage, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(SetupPagePrompt, LowJitterAsksForTheVCONoiseAndSetsTheSweep) {
  const PromptCase& c = GetParam();
  Open();
  // Queued before the click, because the click does not return until the prompt has been answered.
  AnswerNoise(c.typed);
  ClickBox(Item<QWidget>(3601));
  // The typed levels are rounded to four decimals, hence the relative tolerance: 10^((-89.1721 +
  // 90) / 20) x 10 kHz is 11 kHz only to within rounding.
  EXPECT_NEAR(page->Param(0).Value(), c.bandwidth, c.bandwidth * 1e-4);
  EXPECT_EQ(page->Param(1).Value(), 60);
  EXPECT_EQ(Text(3606), "Defaults for Low Jitter");
  EXPECT_EQ(design.sweepStartBandwidth, c.sweepStart);
  EXPECT_EQ(design.sweepStopBandwidth, c.sweepStop);
  // A typed answer becomes noise data of the custom VCO, while a cancelled prompt leaves the VCO
  // without any.
  EXPECT_EQ(design.GetOrCreateCustomVCOData()->phaseNoise.HasModel(), c.typed != nullptr);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, SetupPagePrompt, ::testing::Values(
    PromptCase{nullptr,    1000,  100,  1e4},
    PromptCase{"-89.1721", 11e3,  1e3,  1e5},
    PromptCase{"-76.0206", 50e3,  1e4,  1e5}));
// clang-format on

TEST_F(SetupPage, FastLockingSetDefaultsAndUndo) {
  Reconfigure();
  design.loopFilter.loopBandwidth = 2500;
  design.loopFilter.phaseMargin = 50;
  Open();
  EXPECT_EQ(Text(3606), "Current design values");
  EXPECT_TRUE(Item<QCheckBox>(3486)->isVisible());
  // With the design's current values showing, no default set is selected, so the button has
  // nothing to apply and says so.
  QTest::mouseClick(Item<QPushButton>(3349), Qt::LeftButton);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No Default type selected"});

  ClickBox(Item<QWidget>(3600));
  EXPECT_EQ(page->Param(0).Value(), 1e5);
  EXPECT_EQ(page->Param(1).Value(), 45);
  // Six times the 1 MHz phase-detector frequency.
  EXPECT_EQ(design.loopFilter.pole3, 6e6);
  EXPECT_EQ(Text(3606), "Defaults for Fast Locking");
  // Undo goes back to the figures and the description the page had on arrival, not to a default
  // set.
  QTest::mouseClick(Item<QPushButton>(3607), Qt::LeftButton);
  EXPECT_EQ(page->Param(0).Value(), 2500);
  EXPECT_EQ(page->Param(1).Value(), 50);
  EXPECT_EQ(Text(3606), "Current design values");
}

TEST_F(SetupPage, LeavingAReconfiguredDesignStoresTheFiguresAndTheResets) {
  Reconfigure();
  // Clears the reset marks first, so those found at the end come from leaving the page.
  design.SetResetAll(0);
  Open();
  Type(Item<QWidget>(3338), "0.5k");
  // Ticks the lock-detect reset. The loop-filter box is left alone, so that reset has to come from
  // the changed bandwidth.
  ClickBox(Item<QWidget>(3487));
  // The typed figures are taken from the controls and validated before they are stored in the
  // design.
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 1);
  page->StoreToDesign();
  EXPECT_EQ(design.loopFilter.loopBandwidth, 500);
  EXPECT_NE(design.flags & PLLContext::kLowBandwidthChanged, 0u);
  EXPECT_EQ(design.ResetsLoopFilter(), 1);  // the loop changed
  EXPECT_EQ(design.ResetsLockDetect(), 1);
  EXPECT_EQ(design.ResetsOtherParameters(), 0);
}

// A new design starts with jitter integrated; a re-configured one shows and keeps the choice it had.
TEST_F(SetupPage, JitterIntegrationIsSwitchedOnOnlyForANewDesign) {
  // clang-format off
  struct Case { bool reconfigure; int before; int after; const char* text; };
  const Case kCases[] = {
      {false, 0, 1, "Jitter calculated by integrating phase noise\n   over the range from   1kHz to 20MHz"},
      {true,  0, 0, "Jitter calculation from integrated phase noise\n   disabled"},
      {true,  1, 1, "Jitter calculated by integrating phase noise\n   over the range from   1kHz to 20MHz"}};
  // clang-format on
  for (const Case& c : kCases) {
    // The switch to a re-configured design lasts for the rest of the loop, so the new-design row
    // must stay first in the table.
    if (c.reconfigure) Reconfigure();
    design.SetJitterIntegrationEnabled(c.before);
    Open();
    // Checked on the design straight after opening: the page writes the new design's setting on
    // arrival, not on leaving.
    EXPECT_EQ(design.IsJitterIntegrationEnabled(), c.after) << c.reconfigure << c.before;
    EXPECT_EQ(Text(3603), c.text) << c.reconfigure << c.before;
  }
}

TEST_F(SetupPage, TheFSKGroupShowsOnlyWithModulationAndTheDataRateMustBePositive) {
  Open();
  EXPECT_FALSE(Item<QCheckBox>(3342)->isEnabled());
  EXPECT_FALSE(Item<QWidget>(3340)->isVisible());
  EXPECT_FALSE(Item<QWidget>(3341)->isVisible());

  // The page is opened again because the group's visibility is checked on a page built with
  // modulation already on.
  design.SetModulationEnabled(1);
  // With a 1 MHz channel spacing, 1.4 MHz rounds down to one spacing; the 2.6 MHz typed below
  // rounds up to three.
  design.fskDeviation = 1.4e6;
  Open();
  EXPECT_TRUE(Item<QWidget>(3340)->isVisible());
  EXPECT_EQ(page->Param(2).Value(), 1e6);  // whole channel spacings
  Type(Item<QWidget>(3340), "2.6M");
  EXPECT_EQ(page->Param(2).Value(), 3e6);
  Type(Item<QWidget>(3341), "0");
  EXPECT_EQ(page->Param(3).Value(), 10000);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Data rate must be > 0"});
  // Switching modulation off hides the group but does not discard its figures: the 3 MHz deviation
  // is still stored.
  ClickBox(Item<QWidget>(3342));
  EXPECT_FALSE(Item<QWidget>(3340)->isVisible());
  page->StoreToDesign();
  EXPECT_EQ(design.fskDeviation, 3e6);
}

// The ranges dialog from "Change": 5 Hz is refused, a lowest of 5 MHz takes the highest a hundredfold up.
// The range texts keep the formatter's columns.
TEST_F(SetupPage, ChangeRunsTheRangesDialogAndShowsItsRanges) {
  Open();
  // The refused 5 Hz leaves the 1 kHz the page set for a new design. The 5 MHz comes out as 10
  // MHz, which takes the highest to 100 x 10 MHz = 1 GHz. Accepting the dialog is what brings both
  // to the design.
  WhenShown<PLLWizSetupFreqDomain>([](PLLWizSetupFreqDomain& d) {
    Type(d.Edit(1), "5Hz");
    EXPECT_EQ(d.Rules().Param(1).Value(), 1000);
    Type(d.Edit(1), "5M");
    EXPECT_EQ(d.Rules().Param(1).Value(), 1e7);
    EXPECT_EQ(d.Rules().Param(2).Value(), 1e9);
    d.accept();
  });
  QTest::mouseClick(Item<QPushButton>(3605), Qt::LeftButton);
  EXPECT_EQ(design.freqDomainMinFrequency, 1e7);
  EXPECT_EQ(design.freqDomainMaxFrequency, 1e9);
  EXPECT_EQ(Text(3604), "Phase Noise and Loop Gain calculated over range\n   from 10MHz to  1GHz");
  EXPECT_EQ(Text(3603),
            "Jitter calculated by integrating phase noise\n   over the range from   1kHz to 20MHz");
}

TEST_F(SetupPage, AReconfiguredKSX5371AwayFrom45DegreesIsWarnedAndOkSets45) {
  Reconfigure();
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.libraryChipData->modelName = "KSX5371";
  design.loopFilter.phaseMargin = 55;
  bool warned = false;
  // Queued before Open because the warning appears while the page is being opened. Capturing the
  // flag by reference works since the box is closed before Open returns.
  WhenShown<InformationBox>([&](InformationBox& box) {
    warned = box.windowTitle() == "Warning";
    box.accept();
  });
  Open();
  EXPECT_TRUE(warned);
  // The accepted 45 degrees must reach the page's field as well as the design, or leaving the page
  // would store 55 again.
  EXPECT_EQ(page->Param(1).Value(), 45);
  EXPECT_EQ(design.loopFilter.phaseMargin, 45);
}

TEST_F(SetupPage, TheChipsDefaultsGiveTheLowJitterPhaseMarginOrTheirErrors) {
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  design.libraryChipData->modelName = "KSX5331";
  // A default with no value after the equals sign cannot be read, so the whole block is rejected:
  // one message, and no chip defaults for the page to use.
  design.libraryChipData->DefaultsBlock = "phaseMargin = \n";
  Open();
  ASSERT_EQ(boxes.Texts().size(), 1u);
  // A result of 0 means the message begins with this text. What follows it is left open.
  EXPECT_EQ(boxes.Texts()[0].rfind("Format error in defaults for KSX5331 :\n", 0), 0u) << boxes.Texts()[0];
  EXPECT_EQ(page->ChipDefaults(), nullptr);
}

TEST_F(SetupPage, TheTutorialRecordPassesAndKeepsItsLoop) {
  design.SetTutorialDesign();
  state.tutorialMode = 1;
  // Copied before the page opens, so that a change made on arrival would show up just as one made
  // on leaving.
  const LoopFilterContext before = design.loopFilter;
  Open();
  EXPECT_TRUE(Item<QRadioButton>(3612)->isChecked());
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 1);
  page->StoreToDesign();
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(design.loopFilter.loopBandwidth, before.loopBandwidth);
  EXPECT_EQ(design.loopFilter.phaseMargin, before.phaseMargin);
  EXPECT_EQ(design.loopFilter.designMode, before.designMode);
  EXPECT_EQ(design.loopFilter.pole2, before.pole2);
  EXPECT_EQ(design.loopFilter.pole2Present, before.pole2Present);
  // These checks go beyond the loop figures: passing through the page must leave the rest of the
  // tutorial design intact too.
  EXPECT_EQ(design.CheckTutorialFrequencies(), 1);
  EXPECT_EQ(design.CheckTutorialChip(), 1);
  EXPECT_EQ(design.CheckTutorialVCO(), 1);
  EXPECT_EQ(design.CheckTutorialReference(), 1);
}

TEST_F(SetupPage, SetupPageRender) {
  Open();
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-setup"));
}

TEST_F(SetupPage, SetupPageReconfigureRender) {
  // A re-configured design with modulation on brings up the reset boxes and the FSK fields, which
  // the render of a new design does not show.
  Reconfigure();
  design.SetModulationEnabled(1);
  Open();
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-setup-reconfigure"));
}

}  // namespace
