// The chip page on a sheet over the shipped chip library: the tutorial record, Vp, the phase-detector type,
// the incompatible-chip overlay, the checks on leaving, the modulus, configurations and renders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "controls/ELDblEdit.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipLibraryKey.h"
#include "library/LibraryObject.h"
#include "library/PLLChipShortform.h"
#include "platform/core/RecordingSinks.h"
#include "platform/core/WebLink.h"
#include "platform/gui/ListCtrlEx.h"
#include "platform/gui/SelectorGuideDialog.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/ExactFreqWizDlg.h"
#include "wizard/PLLWizChipPage.h"
#include "wizard/WizardPlaceholderPage.h"

namespace {

using wizardtest::Buttons;
using wizardtest::Click;

// The chip folder of the test holds a copy of the shipped library; the key is the installed one, the
// object templates the built ones.
class ChipFolderHost : public wizardtest::LibraryFixtureHost {
 public:
  // Only the program data folder is redirected, to the build's data directory. Other kinds,
  // including the chip library folder that InstallShippedLibrary copies into, resolve through the
  // fixture host.
  std::string GetAppPath(int kind) override {
    if (kind == kProgramDataFolder) return OSTREL_BINARY_DIR "/data/";
    return wizardtest::LibraryFixtureHost::GetAppPath(kind);
  }
  // Call this once per host and before a page looks for libraries: copy_file without options
  // throws when the target already exists.
  void InstallShippedLibrary() {
    std::filesystem::copy_file(OSTREL_BINARY_DIR "/data/libraries/Chip5.80/Veltronic.lib",
                               GetAppPath(kChipLibraryFolder) + "Veltronic.lib");
  }
};

// Stands in for the browser so that a test can compare the addresses opened. It is installed by
// raw pointer, so the previous sink has to be put back before this object goes out of scope.
class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

// Tests fill the design first, then call Open, then drive the page through control ids. Dialogs
// the page wants to run are answered in code by Answer, so no test waits for a user.
struct ChipPageFixture : ::testing::Test {
  ChipPageFixture() {
    SetChipLibraryKey(std::nullopt);
    // The runner captures this fixture, so the destructor puts the previous one back; otherwise a
    // later page would call into a destroyed object.
    previousRunner = PLLWizChipPage::SetDialogRunner([this](QDialog& dialog) { return Answer(dialog); });
  }
  ~ChipPageFixture() override { PLLWizChipPage::SetDialogRunner(previousRunner); }

  // The record of an integer-N range design the tutorial's chip can serve.
  void IntegerPlan() {
    // All figures sit on the 25 kHz grid, as an integer-N plan needs: 100 MHz is 4000 steps, 130
    // MHz is 5200, and the 10 MHz reference is 400.
    design.maxOutputFrequency = 130e6;
    design.minOutputFrequency = 100e6;
    design.channelSpacing = design.enteredSpacing = design.pdFrequency = 25e3;
    design.referenceFrequency = 10e6;
    design.chipName = "KSX5331";
    design.chipLibraryFile = "Veltronic";
    design.chipKind = 0;
  }
  // A fractional-N range design with phase-detector entry for the 0.25 to 3 GHz parts.
  void FractionalPlan(const char* chip, double pdFrequency, double low = 1.0e9, double high = 1.2e9) {
    // The reference equals the phase-detector frequency, so the reference needs no division.
    // Spacing is entered as 10 kHz whatever the frequency; at 20 MHz that is 1/2000, within a
    // modulus range of 2 to 4095.
    design.maxOutputFrequency = high;
    design.minOutputFrequency = low;
    design.SetFractionalN(1);
    design.channelSpacing = design.enteredSpacing = 10e3;
    design.pdFrequency = pdFrequency;
    design.referenceFrequency = pdFrequency;
    design.chipName = chip;
    design.chipLibraryFile = "Veltronic";
    design.chipKind = 0;
  }
  // The library is copied before the page is built, and the design must be complete by then too.
  // Page 229 exists only as the place Next leads to, so a test reads the active id to see whether
  // leaving was allowed. Opening may already raise messages, hence the boxes.Clear() calls before
  // steps that count them.
  void Open(bool withLibrary = true) {
    if (withLibrary) host.InstallShippedLibrary();
    page = new PLLWizChipPage(design, &state);
    sheet.AddPage(page);
    sheet.AddPage(new WizardPlaceholderPage(229, "Loop Filter Selection", "Filter.", &state));
    sheet.show();
    QApplication::processEvents();
  }
  // Selector guides are told apart by their type. Their caption is recorded before the choice, so
  // even a guide that is then cancelled can be checked. The return value is what the page takes as
  // the dialog's result.
  int Answer(QDialog& dialog) {
    ++dialogs;
    if (auto* guide = dynamic_cast<platform::gui::SelectorGuideDialog*>(&dialog)) {
      guide->Initialise();
      guideCaptions.push_back(guide->windowTitle().toStdString());
      // An empty pickRow cancels the guide, which leaves the record's chip in place when a guide
      // opens by itself on the first visit.
      if (pickRow.empty()) return QDialog::Rejected;
      platform::gui::CListCtrlEx* list = guide->List();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        QString shown = item->text(pickColumn);
        // For a column above 0 the key joins three cells, since one cell may not be unique. With
        // pickColumn 1 the key "|2| inside" means an empty first cell, "2" in column 1 and "
        // inside" in column 2.
        if (pickColumn > 0) shown = item->text(0) + "|" + shown + "|" + item->text(pickColumn + 1);
        // A pickRow that matches nothing leaves the current item as it was and the guide is still
        // accepted, so a misspelt row shows up only in the caller's later checks.
        if (shown == QString::fromStdString(pickRow)) list->setCurrentItem(item);
      }
      guide->accept();
      return QDialog::Accepted;
    }
    // Any dialog other than a selector guide is taken to be the exact-frequency wizard without a
    // check. Set exactAnswer only in tests where that holds.
    if (exactAnswer) return exactAnswer(static_cast<ExactFreqWizDlg&>(dialog));
    return QDialog::Rejected;
  }
  // The cast is unchecked: T has to be the real class of the control behind the id, or a base of
  // it.
  template <class T>
  T* Item(int id) {
    return static_cast<T*>(GetDialogItem(page, id));
  }
  std::string Text(int id) { return Item<QLabel>(id)->text().toStdString(); }
  // Selects by exact text, so "KSX5331" does not match "KSX5331HV". A failed ASSERT returns from
  // this helper only, and the calling test goes on.
  void Choose(const char* chip) {
    QComboBox* list = Item<QComboBox>(3025);
    const int at = list->findText(QString::fromLatin1(chip));
    ASSERT_GE(at, 0) << chip;
    list->setCurrentIndex(at);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    emit list->activated(at);
  }
  void Type(int editId, const char* text) {
    ELDblEdit* edit = Item<ELDblEdit>(editId);
    edit->setFocus();
    // Selecting everything first makes the typed characters replace the old value instead of being
    // added to it. Commit then has the edit take the value without the focus having to move.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    edit->Commit();
  }
  // isVisible also needs the parents to be shown, so this means something only after Open.
  bool Overlaid() { return Item<QPlainTextEdit>(3362)->isVisible(); }

  ChipFolderHost host;
  // Order matters here: scoped refers to boxes and is destroyed before it, and the sheet goes
  // before the design and the state that its pages were given by reference.
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  PLLWizChipPage::DialogRunner previousRunner;
  PLLContext design;
  WizardState state;
  WizardPropSheet sheet;
  // Null until Open, so the helpers that look up controls cannot be used earlier.
  PLLWizChipPage* page = nullptr;
  int dialogs = 0;
  std::vector<std::string> guideCaptions;
  std::string pickRow;
  int pickColumn = 0;
  std::function<int(ExactFreqWizDlg&)> exactAnswer;
};

TEST_F(ChipPageFixture, TheTutorialRecordPassesAndIsLeftAsItWas) {
  design.SetTutorialDesign();
  state.tutorialMode = 1;
  Open();
  // A new design without a start-page chip opens the selector guide on the first visit.
  EXPECT_EQ(guideCaptions, std::vector<std::string>{"Select Device"});
  EXPECT_EQ(page->ChipName(), "KSX5331");
  EXPECT_EQ(page->ChipValid(), 1);
  EXPECT_EQ(page->PDType(), 0) << "the chip states no PD_Types: the charge pump, type 0, comes first";
  EXPECT_EQ(page->Vp().Value(), 5.0) << "5.0 lies within the chip's 5.5 V";
  EXPECT_EQ(Text(3414), "Chip Vp max =  5.5V");
  EXPECT_TRUE(Item<QRadioButton>(3101)->isChecked()) << "the tutorial's open-drain lock detect";
  EXPECT_FALSE(Overlaid());
  EXPECT_EQ(Buttons(sheet), "N");

  // The copy is taken after the page has opened, so the comparisons below cover what Next alone
  // writes.
  PLLContext before(design);
  Click(sheet.NextButton());
  EXPECT_EQ(wizardtest::ActiveId(sheet), 229);
  EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
  EXPECT_EQ(design.CheckTutorialChip(), 1);
  EXPECT_EQ(design.CheckTutorialFrequencies(), 1);
  EXPECT_EQ(design.pdFrequency, before.pdFrequency);
  EXPECT_EQ(design.channelSpacing, before.channelSpacing);
  EXPECT_EQ(design.modulus, 0);
  EXPECT_EQ(design.vcoDivider, before.vcoDivider);
  EXPECT_EQ(design.vcoDividerMode, before.vcoDividerMode);
  EXPECT_EQ(design.flags, before.flags);
  EXPECT_EQ(design.opAmpKind, before.opAmpKind);
  EXPECT_EQ(design.vcoKind, before.vcoKind);
  EXPECT_EQ(design.GetOrCreateChipData()->modelName, "KSX5331");
}

TEST_F(ChipPageFixture, AChangedTutorialChipIsRepostedAndThePageStays) {
  design.SetTutorialDesign();
  state.tutorialMode = 1;
  Open();
  Item<QRadioButton>(3099)->click();  // no lock detect
  Click(sheet.NextButton());
  EXPECT_EQ(wizardtest::ActiveId(sheet), 226);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Modified data invalid.  Tutorial data reposted."});
  // The lock-detect radios run from 3099 in the order of the type: 3099 is 0 and 3101 is 2. The
  // click asked for 0, and the tutorial's 2 is back.
  EXPECT_EQ(design.lockDetectType, 2);
  EXPECT_TRUE(Item<QRadioButton>(3101)->isChecked()) << "the page shows the reposted record";
}

TEST_F(ChipPageFixture, WithoutTheMakersLibraryTheListStaysEmptyAndTheRecordKeepsItsChip) {
  IntegerPlan();
  Open(false);
  // An ASSERT, because front() on an empty list would be undefined behaviour. Only the first
  // message is pinned, so others may follow it.
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown().front().text, "Error 101: Unable to locate Chip libraries.");
  EXPECT_EQ(boxes.Shown().front().helpId, 1101 + 0x30000);
  EXPECT_EQ(page->LibrariesFound(), 0);
  EXPECT_EQ(Item<QComboBox>(3025)->count(), 0);
  EXPECT_EQ(Buttons(sheet), "") << "no chip was read: Next stays away";
  EXPECT_EQ(design.chipName, "KSX5331");
}

TEST_F(ChipPageFixture, ARestrictedChipTheIndexDoesNotHoldIsNamedAndTheListIsLocked) {
  IntegerPlan();
  design.SetNDAChip(1);
  // This has to come after IntegerPlan, which writes its own chip name.
  design.chipName = "KSX9999";
  Open();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error: Missing Library file for KSX9999"});
  EXPECT_EQ(Item<QComboBox>(3025)->count(), 1);
  EXPECT_FALSE(Item<QComboBox>(3025)->isEnabled());
  EXPECT_FALSE(Item<QPushButton>(3275)->isEnabled());
  EXPECT_FALSE(Item<QCheckBox>(3213)->isEnabled());
  EXPECT_EQ(page->ChipValid(), 0);
  EXPECT_EQ(design.chipName, "KSX9999");
}

TEST_F(ChipPageFixture, TheHighVoltageChipRaisesVpAndRefusesWhatItCannotRun) {
  IntegerPlan();
  // 5 V lies under the 10.8 V minimum of the high-voltage part, so choosing that part has to
  // replace the supply, here by 15 V.
  design.chargePumpSupply = 5;
  Open();
  Choose("KSX5331HV");
  EXPECT_EQ(page->ChipValid(), 1);
  EXPECT_EQ(page->Vp().Value(), 15.0);
  EXPECT_EQ(Text(3414), "Chip Vp max = 16.5V");
  boxes.Clear();
  Type(3241, "9");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Vp must be greater than 10.8V for KSX5331HV"});
  EXPECT_EQ(page->Vp().Value(), 15.0);
  boxes.Clear();
  Type(3241, "17");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Vp cannot exceed 16.5V for KSX5331HV"});
  // 12 V lies between the 10.8 V and 16.5 V limits, so it is accepted and Next can store it.
  Type(3241, "12");
  Click(sheet.NextButton());
  EXPECT_EQ(design.chargePumpSupply, 12.0);
  EXPECT_EQ(design.chipName, "KSX5331HV");

  // Back on the ordinary part the record's 12 V is above its 5.5 V maximum.
  Click(sheet.BackButton());
  Choose("KSX5331");
  // The supply is brought down to the maximum itself, 5.5 V, not to the 5.0 V that the tutorial
  // record shows for the same chip.
  EXPECT_EQ(page->Vp().Value(), 5.5);

  // A chip that states no maximum hides the group; its supply below 5 V gives 3.3 V.
  Item<QCheckBox>(3213)->click();
  Choose("TCM-6220");
  EXPECT_TRUE(Item<QGroupBox>(3452)->isHidden());
  EXPECT_EQ(page->Vp().Value(), 3.3);
}

TEST_F(ChipPageFixture, AnIncompatibleChipIsLaidOverThePageAndTakesNextAndFinishAway) {
  IntegerPlan();
  Open();
  // Counted before the box is ticked, as the baseline for showing that the full list is longer.
  const int compatible = Item<QComboBox>(3025)->count();
  EXPECT_EQ(Item<QComboBox>(3025)->findText("TPL-2208"), -1) << "500 MHz and up cannot reach 100 MHz";
  Item<QCheckBox>(3213)->click();
  EXPECT_GT(Item<QComboBox>(3025)->count(), compatible);
  EXPECT_EQ(page->ChipName(), "KSX5331") << "the listed chip stays chosen";
  Choose("TPL-2208");
  EXPECT_EQ(page->ChipValid(), 0);
  ASSERT_TRUE(Overlaid());
  const std::string reasons = Item<QPlainTextEdit>(3362)->toPlainText().toStdString();
  // rfind from position 0 can match only at the start, so this is a prefix test: the heading and
  // the indent of the first reason are fixed, the reasons themselves are not.
  EXPECT_EQ(reasons.rfind("TPL-2208 is incompatible with PLL specifications:\n   ", 0), 0u) << reasons;
  const QRect over = Item<QPlainTextEdit>(3362)->geometry();
  EXPECT_EQ(over.right(), page->rect().right());
  EXPECT_EQ(over.bottom(), page->rect().bottom());
  EXPECT_EQ(Buttons(sheet), "") << "neither Next nor Finish";
  EXPECT_FALSE(sheet.FinishButton()->isEnabled());
  Choose("KSX5331");
  EXPECT_FALSE(Overlaid());
  EXPECT_EQ(Buttons(sheet), "N");
}

TEST_F(ChipPageFixture, TheSelectorGuideChoosesAChipAndTheWebpageOpensItsDatasheet) {
  IntegerPlan();
  design.SetReconfiguring(1);
  Open();
  EXPECT_TRUE(guideCaptions.empty()) << "a design being re-configured opens no guide by itself";
  // Set only after Open, so that this choice answers the button click below and nothing earlier.
  pickRow = "KSX5331HV";
  Click(Item<QPushButton>(3275));
  EXPECT_EQ(page->ChipName(), "KSX5331HV");
  EXPECT_EQ(Item<QComboBox>(3025)->currentText(), "KSX5331HV");
  RecordingLinks links;
  platform::WebLinkSink* previous = platform::SetWebLinkSink(&links);
  Click(Item<QPushButton>(3199));
  // Restored before the check, because links is local and the sink must not point to it after the
  // test.
  platform::SetWebLinkSink(previous);
  EXPECT_EQ(links.opened, std::vector<std::string>{"http://quellin.example/ksx5331hv.pdf"});
}

// What the page refuses or warns of when it is left, by chip and plan.
struct LeavingCase {
  const char* name;
  const char* chip;
  double pdFrequency;
  double low, high;
  // Added to 3099 to find the radio: 0 clicks 3099 and 1 clicks 3100.
  int lockDetectRadio;  // -1 leaves the radios
  bool stays;
  // An empty string means that leaving must show no message; the icon is then not compared.
  const char* box;
  platform::MessageIcon icon;
};

// Cases come in pairs where one input decides. The two KSX5371 rows differ only in the lock-detect
// radio, and the two KSX5193 rows only in the frequency, where 50 MHz warns and exactly 45 MHz
// does not. Texts are compared in full, tabs and line breaks included.
const LeavingCase kLeaving[] = {
    {"FastlockAndLockDetectShareMuxout", "KSX5371", 20e6, 1.0e9, 1.2e9, 1, true,
     "WARNING - the KSX5371 cannot support both Fastlock and Lock Detect\n as these both use the MUXOUT pin. "
     "Please\t\t\t\t\t\t\t  choose only one of these features.",
     platform::MessageIcon::None},
    {"FastlockAlone", "KSX5371", 20e6, 1.0e9, 1.2e9, 0, false, "", platform::MessageIcon::None},
    {"ProgrammableModulusAbove80MHz", "KSX5372", 85e6, 2.1e9, 2.19e9, -1, true,
     "Max PD Freq for programmable modulus mode is 80MHz. Reduce Fpd or change modulus mode",
     platform::MessageIcon::None},
    {"CalibrationAbove45MHz", "KSX5193", 50e6, 2.0e9, 2.4e9, -1, false,
     "Warning: Using KSX5193 with Fpd > 45MHz requires a special VCO calibration procedure. \t\t\t\t\t\t\t  "
     "Consult datasheet for details",
     platform::MessageIcon::Warning},
    {"CalibrationAt45MHz", "KSX5193", 45e6, 2.0e9, 2.4e9, -1, false, "", platform::MessageIcon::None},
};

// Deriving from the fixture gives the parameterised test the same Open, Item and message sink as
// the plain tests.
class Leaving : public ChipPageFixture, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(Leaving, RefusesOrWarnsAsThePlanAsks) {
  const LeavingCase& c = GetParam();
  FractionalPlan(c.chip, c.pdFrequency, c.low, c.high);
  Open();
  ASSERT_EQ(page->ChipName(), c.chip);
  // Leaving is only meaningful with a valid chip. If it is not valid, the overlay's text says why
  // in the failure message.
  ASSERT_EQ(page->ChipValid(), 1) << Item<QPlainTextEdit>(3362)->toPlainText().toStdString();
  if (c.lockDetectRadio >= 0) Item<QRadioButton>(3099 + c.lockDetectRadio)->click();
  // Messages raised while opening are dropped, so the count below belongs to Next alone.
  boxes.Clear();
  Click(sheet.NextButton());
  EXPECT_EQ(wizardtest::ActiveId(sheet), c.stays ? 226 : 229);
  if (*c.box) {
    ASSERT_EQ(boxes.Shown().size(), 1u) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ(boxes.Shown()[0].text, c.box);
    EXPECT_EQ(boxes.Shown()[0].icon, c.icon);
  } else {
    EXPECT_TRUE(boxes.Shown().empty()) << testing::PrintToString(boxes.Texts());
  }
}

// The name field becomes part of the test name, where GoogleTest allows only letters, digits and
// underscores, so it is written without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, Leaving, ::testing::ValuesIn(kLeaving),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChipPageFixture, TheSwitchedSpeedupChipsForceTheirSpeedupAndOpAmp) {
  FractionalPlan("KSX5371", 20e6);
  Open();
  EXPECT_TRUE(Item<QRadioButton>(3091)->isChecked());
  // Fastlock and lock detect together would keep the page from being left, as the Leaving cases
  // show, so lock detect is switched off first.
  Item<QRadioButton>(3099)->click();
  Click(sheet.NextButton());
  EXPECT_EQ(design.speedupType, 1);
  EXPECT_EQ(design.opAmpKind, 99);
  EXPECT_EQ(design.opAmpPositiveRail, 5.4);
}

TEST_F(ChipPageFixture, AModulusOutOfRangeIsSetToTheNearerEndAndTheFiguresFollow) {
  FractionalPlan("KSX5371", 20e6);
  Open();
  ASSERT_TRUE(Item<QGroupBox>(3217)->isVisible());
  EXPECT_EQ(Text(3220), "2");
  EXPECT_EQ(Text(3211), "4095");
  boxes.Clear();
  Type(3208, "5000");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Modulus out of range - set to 4095"});
  EXPECT_EQ(page->Modulus().Get(), 4095);
  // Spacing of a fractional PD-entry design: Fpd / modulus.
  EXPECT_NEAR(page->Figures().channelSpacing, 20e6 / 4095, 1e-6);
  // 20 MHz / 4095 is 4884.0 Hz, shown with three significant digits.
  EXPECT_EQ(Text(3232), "4.88kHz");
  page->ModulusArrow(true)->click();
  EXPECT_EQ(page->Modulus().Get(), 4095) << "the arrow stops at the maximum";
  page->ModulusArrow(false)->click();
  EXPECT_EQ(page->Modulus().Get(), 4094);
  Click(sheet.NextButton());
  // The stepped value is stored and the spacing is derived from it again: 20 MHz / 4094 is about
  // 4885.2 Hz, no longer the 10 kHz entered.
  EXPECT_EQ(design.modulus, 4094);
  EXPECT_NEAR(design.channelSpacing, 20e6 / 4094, 1e-6);
}

TEST_F(ChipPageFixture, TheModulusModesOfAProgrammableModulusChip) {
  FractionalPlan("KSX5372", 20e6);
  Open();
  ASSERT_EQ(page->ChipValid(), 1) << Item<QPlainTextEdit>(3362)->toPlainText().toStdString();
  EXPECT_TRUE(Item<QRadioButton>(3505)->isChecked());
  ASSERT_TRUE(Item<QRadioButton>(3506)->isEnabled());
  Item<QRadioButton>(3506)->click();
  // 2^25 is 33554432, far above the 4095 of the programmable mode, so the normal range check
  // cannot apply here.
  EXPECT_EQ(page->Modulus().Get(), 1 << 25);
  EXPECT_TRUE(Item<QLabel>(3220)->isHidden()) << "no range in the fixed mode";
  EXPECT_FALSE(page->Modulus().editable);
  Click(sheet.NextButton());
  EXPECT_EQ(design.modulus, 1 << 25);
  EXPECT_TRUE(design.GetOrCreateChipData()->IsOptionEnabled(PLLChipData::FIXED_2_25_FRACN));
  // Going back shows the stored fixed mode again, so the next click tests a switch away from a
  // saved 2^25.
  Click(sheet.BackButton());
  Item<QRadioButton>(3505)->click();
  EXPECT_EQ(page->Modulus().Get(), 4095) << "the chip's largest fractionality";
  EXPECT_TRUE(Item<QLabel>(3220)->isVisible());
}

TEST_F(ChipPageFixture, ANewDesignGoingForwardTakesTheDefaultsModulusWithinTheRange) {
  // Installed here because this test does without Open: it builds a page of its own for each
  // defaults record, and the copy may be made only once.
  host.InstallShippedLibrary();
  FractionalPlan("KSX5371", 20e6);
  design.SetNewDesign(1);
  // 1000 lies within the chip's range of 2 to 4095 and is taken as given; 9999 lies above it and
  // becomes 4095.
  for (const auto& [given, taken] :
       std::vector<std::pair<const char*, int>>{{"1000", 1000}, {"9999", 4095}}) {
    SCOPED_TRACE(given);
    auto defaults = std::make_shared<LibraryObject>("WizardDefaults");
    defaults->SetTemplate(nullptr);
    std::string errors;
    ASSERT_EQ(defaults->ParseModel((std::string("modulus = ") + given + "\n").c_str(), "", errors, 0), 1)
        << errors;
    design.SetChipWizardDefaults(defaults);
    PLLWizChipPage own(design, &state);
    // No sheet drives this page, so the two calls a sheet would make are made by hand: first set
    // up the controls, then activate. The modulus is read after activation.
    own.OnInitDialog();
    own.OnSetActive();
    EXPECT_EQ(own.Modulus().Get(), taken);
  }
}

TEST_F(ChipPageFixture, TheFixedFirstModulusOffersTheExactFrequencyWizard) {
  FractionalPlan("KSX5193", 25e6, 2.0e9, 2.4e9);
  Open();
  EXPECT_EQ(Item<QGroupBox>(3217)->title(), "Choose Fractional-N MOD2");
  EXPECT_EQ(Text(3550), "MOD1 fixed at 2^24");
  ASSERT_TRUE(Item<QPushButton>(3579)->isVisible());
  exactAnswer = [](ExactFreqWizDlg& dialog) {
    EXPECT_EQ(dialog.Calc().fpd, 25e6);
    EXPECT_EQ(dialog.Calc().spacing, 100000) << "the record has no channel value yet";
    // 16777216 is 2^24, the fixed first modulus named in the label.
    EXPECT_EQ(dialog.Calc().mod1, 16777216);
    // The calculation is run by hand, as no user presses the dialog's button. It must come before
    // accept so that the page finds a result to take over.
    dialog.Calc().Calculate();
    dialog.accept();
    return QDialog::Accepted;
  };
  Click(Item<QPushButton>(3579));
  // 100 kHz over 25 MHz is 1/250: 250 channels per phase-detector frequency.
  EXPECT_EQ(page->Modulus().Get(), 250);
  EXPECT_EQ(design.exactFrequencyMode, 1);
  EXPECT_EQ(design.exactModulus, 250);
  EXPECT_EQ(Text(3457), "Exact Mode: 100kHz channels");
  EXPECT_TRUE(Item<QPushButton>(3581)->isVisible());
  // 300 differs from the stored exact modulus of 250, so the button that clears exact mode goes
  // away. Typing 250 again restores the match, and the button can then be clicked.
  Type(3208, "300");
  EXPECT_TRUE(Item<QPushButton>(3581)->isHidden()) << "the count no longer equals the modulus";
  Type(3208, "250");
  Click(Item<QPushButton>(3581));
  EXPECT_EQ(design.exactFrequencyMode, 0);
  EXPECT_EQ(design.exactModulus, 0);
  EXPECT_TRUE(Item<QPushButton>(3581)->isHidden());
}

TEST_F(ChipPageFixture, ChooseConfigurationListsTheTableAndStoresTheChosenDivider) {
  // 1.7 GHz is reached from both ends of the 3.4 to 6.8 GHz VCO: dividers 2 and 4, inside or outside.
  FractionalPlan("HVL-1560", 50e6, 1.7e9, 1.7e9);
  design.SetFixedFrequency(1);
  // The record asks for divider 4 inside the loop, which is neither the first nor the last entry
  // of the table, so a plain default could not pass for a restored choice.
  design.SetVCODivider(4, 0, 1);
  Open();
  ASSERT_EQ(page->ChipValid(), 1) << Item<QPlainTextEdit>(3362)->toPlainText().toStdString();
  ASSERT_TRUE(Item<QGroupBox>(3492)->isVisible());
  // 1.7 GHz times 2 is 3.4 GHz and times 4 is 6.8 GHz, the two ends of the VCO range. Two dividers
  // with two placements each give four entries.
  ASSERT_EQ(page->Summary()->configCount, 4);
  // Restoring the record's chip finds its divider and placement.
  EXPECT_EQ(page->ConfigIndex(), 2);
  EXPECT_EQ(Text(3490), "VCO Div: 4 inside loop\r\n");
  // Choosing it afresh takes the last entry whose divider exceeds the first one's.
  Choose("HVL-1560");
  EXPECT_EQ(page->ConfigIndex(), 3);
  EXPECT_EQ(Text(3490), "VCO Div: 4 outside loop\r\n");
  EXPECT_TRUE(Item<QPushButton>(3491)->isEnabled());
  // The guide's rows are now matched by divider and placement instead of by the first column.
  pickColumn = 1;
  pickRow = "|2| inside";
  Click(Item<QPushButton>(3491));
  EXPECT_EQ(guideCaptions.back(), "Select Configuration");
  EXPECT_EQ(page->ConfigIndex(), 0);
  EXPECT_EQ(Text(3490), "VCO Div: 2 inside loop\r\n");
  Click(sheet.NextButton());
  EXPECT_EQ(wizardtest::ActiveId(sheet), 229);
  EXPECT_EQ(design.vcoDivider, 2);
  EXPECT_TRUE(design.IsVCODividerInsideLoop());
}

TEST_F(ChipPageFixture, AChipWithoutATableStoresItsOneConfigurationInPlaceOfTheLastChipsBands) {
  // 1 to 3 GHz needs the 3.4 to 6.8 GHz VCO divided by 2 and by 4: a multiband entry.
  FractionalPlan("HVL-1560", 10e6, 1.0e9, 3.0e9);
  Open();
  ASSERT_EQ(page->ChipValid(), 1) << Item<QPlainTextEdit>(3362)->toPlainText().toStdString();
  // Divided by 4 the VCO covers 0.85 to 1.7 GHz, and by 2 it covers 1.7 to 3.4 GHz, so neither
  // alone spans 1 to 3 GHz.
  ASSERT_TRUE(page->Summary()->configs[page->ConfigIndex()].IsMultiband());
  Click(sheet.NextButton());
  ASSERT_EQ(wizardtest::ActiveId(sheet), 229);
  // This must hold before the chip is changed, or the final check that the bands are gone would
  // prove nothing.
  ASSERT_TRUE(design.HasMultibandDesign());
  Click(sheet.BackButton());
  // An external-VCO chip has the one configuration with no divider in the way.
  Item<QCheckBox>(3213)->click();
  Choose("TPL-6420F");
  ASSERT_EQ(page->ChipValid(), 1) << Item<QPlainTextEdit>(3362)->toPlainText().toStdString();
  Click(sheet.NextButton());
  ASSERT_EQ(wizardtest::ActiveId(sheet), 229);
  EXPECT_FALSE(design.HasMultibandDesign()) << "the bands of the chip left behind";
}

TEST_F(ChipPageFixture, ChipPageRender) {
  IntegerPlan();
  Open();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-chip"));
}

TEST_F(ChipPageFixture, ChipPageFractionalRender) {
  FractionalPlan("KSX5193", 25e6, 2.0e9, 2.4e9);
  Open();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-chip-fractional"));
}

TEST_F(ChipPageFixture, ChipPageExactModeRender) {
  FractionalPlan("KSX5193", 25e6, 2.0e9, 2.4e9);
  // The second modulus has to equal the exact modulus for the clear button to show. 25 MHz / 100
  // kHz gives the 250 used in both lines.
  design.modulus2 = 250;
  design.SetExactFrequencyMode(1, 100e3, 250);
  Open();
  QPushButton* clear = Item<QPushButton>(3581);
  ASSERT_TRUE(clear->isVisible());
  EXPECT_LE(clear->sizeHint().width(), clear->width()) << "the caption fits its button";
  EXPECT_EQ(Text(3457), "Exact Mode: 100kHz channels");
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-chip-exact"));
}

TEST_F(ChipPageFixture, ChipPageIncompatibleRender) {
  IntegerPlan();
  Open();
  Item<QCheckBox>(3213)->click();
  Choose("TPL-2208");
  // Lets pending layout and paint events run so that the overlay is in place when the picture is
  // taken.
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-chip-incompatible"));
}

TEST_F(ChipPageFixture, ChipPageConfigurationRender) {
  FractionalPlan("HVL-1560", 50e6, 1.7e9, 1.7e9);
  design.SetFixedFrequency(1);
  Open();
  // Choosing the listed chip afresh applies the default entry of the table, so the picture does
  // not depend on a divider in the record.
  Choose("HVL-1560");
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-chip-configuration"));
}

}  // namespace
