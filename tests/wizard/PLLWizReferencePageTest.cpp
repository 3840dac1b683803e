// Tests of the reference page's window: typed and stepped frequencies, the library models, the tutorial
// record.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <memory>

#include "controls/ELDblEdit.h"
#include "design/OscillatorData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "platform/core/RecordingSinks.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizReferencePage.h"

namespace {

// The resources of the data folder, and the reference libraries in a folder of the test's own.
class ReferenceShell : public wizardtest::DataFolderShell {
 public:
  // Library file names are appended straight to this path, so it must end in a slash.
  std::string references;
  // Kind 4 is redirected to the test's own folder, so a test decides which libraries the page
  // finds; the other kinds still resolve to the shared data folder.
  std::string GetAppPath(int kind) override {
    return kind == 4 ? references : wizardtest::DataFolderShell::GetAppPath(kind);
  }
};

// The page is built by Open() and not by the constructor, so a test can first write library files
// and fill the design. Opening reads both, and a change made later needs OnSetActive() to be seen.
struct ReferencePage : ::testing::Test, wizardtest::PageItems<ReferencePage> {
  // With a PD frequency of 1 MHz and a 10-bit R register, the reachable references are whole
  // multiples of 1 MHz. R could go up to 1023, but the 200 MHz input limit ends the range earlier.
  ReferencePage() {
    shell.references = folder.path().toStdString() + "/";
    design.pdFrequency = 1e6;
    design.chipKind = 0;
    design.libraryChipData = std::make_shared<PLLChipData>();
    design.libraryChipData->RBits.SetValue(10);
    design.libraryChipData->FMax_R.SetValue(200e6);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // page looks for it.
  void WriteLibrary(const std::string& name, const std::string& text) {
    std::ofstream(shell.references + name) << text;
  }
  // The three models cover the cases the page tells apart: one with a usable range (20 to 30 MHz),
  // one with a single frequency, and one whose empty frequency keeps it from loading. TCXO26 comes
  // first, which the tests on the default and the stepped selection rely on.
  void WriteCrystals() {
    WriteLibrary("Crystals.lib",
                 ".model TCXO26\nFrequency = 26M\nFmin = 20M\nFmax = 30M\n.endmodel\n\n"
                 ".model X10\nFrequency = 10M\n.endmodel\n\n"
                 ".model Broken\nFrequency = \n.endmodel\n\n");
  }
  // Assigning a new page destroys any earlier one. The page works on the fixture's design and
  // state, so tests read its results directly from those members.
  PLLWizReferencePage& Open() {
    page = std::make_unique<PLLWizReferencePage>(design, &state);
    return wizardtest::Opened(*page);
  }
  void Type(const char* text) { wizardtest::TypeAndReturn(Item<ELDblEdit>(3068), text); }

  QTemporaryDir folder;
  ReferenceShell shell;
  platform::RecordingMessageSink boxes;
  // Built from boxes, so it has to be declared after it. While it lives, messages are recorded and
  // the tests read them from there.
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  WizardState state;
  // Declared last so that it is destroyed first, while the design, the state and the shell it was
  // opened with still exist.
  std::unique_ptr<PLLWizReferencePage> page;
};

// No library is written here, so opening reports the missing libraries and the page still works
// with a custom frequency.
TEST_F(ReferencePage, TypedFrequencySnapsToWhatTheDividerReachesAndIsAdvised) {
  Open();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error 103: Unable to locate Reference libraries."});
  EXPECT_EQ(boxes.Shown()[0].helpId, 0x30000 + 1103);  // the help topic of its string
  EXPECT_TRUE(Item<QRadioButton>(3035)->isChecked());
  // 10.4 MHz lies 0.4 MHz above R = 10 and 0.6 MHz below R = 11, so the entry becomes 10 MHz. 10.6
  // MHz goes the other way, to 11 MHz.
  Type("10.4M");
  EXPECT_DOUBLE_EQ(page->CustomFrequency().Value(), 10e6);
  EXPECT_EQ(Text(3382), " Set R = 10");
  Type("10.6M");
  EXPECT_DOUBLE_EQ(page->CustomFrequency().Value(), 11e6);
  // The arrows move by one divider step: 11 MHz goes up to 12 MHz, and two steps down lead to 10
  // MHz.
  QTest::mouseClick(page->Arrow(3381, true), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(page->CustomFrequency().Value(), 12e6);
  QTest::mouseClick(page->Arrow(3381, false), Qt::LeftButton);
  QTest::mouseClick(page->Arrow(3381, false), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(page->CustomFrequency().Value(), 10e6);
  EXPECT_EQ(page->AdviceColour(), PLLWizReferenceRules::kBlack);
}

TEST_F(ReferencePage, ZeroOrNegativeFrequencyIsRefusedAndTheValueKept) {
  Open();
  // Drops the missing-library message from opening, so the list compared below holds just the
  // refusals.
  boxes.Clear();
  // A refused entry leaves the 10 MHz the page opened with, and the second refusal is reported
  // again although its text is the same.
  for (const char* bad : {"0", "-5M"}) {
    Type(bad);
    EXPECT_DOUBLE_EQ(page->CustomFrequency().Value(), 10e6) << bad;
  }
  EXPECT_EQ(boxes.Texts(),
            (std::vector<std::string>{"Reference Frequency must be > 0", "Reference Frequency must be > 0"}));
}

TEST_F(ReferencePage, LeavingStoresTheFrequencyAndTheKindThenGoesToTheSetupPage) {
  Open();
  Type("10.6M");
  ASSERT_TRUE(page->DoDataExchange(true));
  // The design receives the snapped 11 MHz and not the typed 10.6 MHz.
  EXPECT_EQ(design.referenceFrequency, 11e6);
  EXPECT_EQ(design.referenceKind, 1);
  EXPECT_EQ(design.UsesReferenceDoubler(), 0);
  EXPECT_EQ(page->Validate(), 1);
  // 299 is the next page for a chip type code outside 76 to 78; the rules tests cover both
  // branches.
  EXPECT_EQ(page->GetNextPageId(), 299);
}

TEST_F(ReferencePage, LibraryModelsShowTheirFrequencyOrUsableRange) {
  WriteCrystals();
  design.referenceKind = 0;
  design.referenceLibraryFile = "Crystals";
  design.referenceModelName = "X10";
  Open();
  // The folder now holds a library, so the message seen with an empty folder must not appear.
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_TRUE(Item<QRadioButton>(3034)->isChecked());
  EXPECT_NE(Text(3069).find("Model: \"X10\"\nFrequency: "), std::string::npos);
  // Item 3665 is shown for a model with a usable range and hidden for a model with one fixed
  // frequency such as X10.
  EXPECT_FALSE(Item<QWidget>(3665)->isVisible());
  EXPECT_DOUBLE_EQ(page->CurrentFrequency(), 10e6);

  // The library's first model, one up from X10.
  QTest::keyClick(Item<QComboBox>(3033), Qt::Key_Up);
  EXPECT_NE(Text(3069).find("Frequency usable from "), std::string::npos);
  EXPECT_TRUE(Item<QWidget>(3665)->isVisible());
  // For a range model the frequency in use is the one entered for the model, not a value fixed by
  // the library.
  EXPECT_DOUBLE_EQ(page->CurrentFrequency(), page->ModelFrequency().Value());
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(design.referenceKind, 0);
  EXPECT_EQ(design.referenceModelName, "TCXO26");
}

TEST_F(ReferencePage, AModelThatDoesNotLoadIsRefusedOnLeaving) {
  WriteCrystals();
  design.referenceKind = 0;
  design.referenceLibraryFile = "Crystals";
  design.referenceModelName = "Broken";
  Open();
  // Messages from opening are not under test; the refusal is looked for among those that leaving
  // produces.
  boxes.Clear();
  // Taken after opening, so the comparison below shows what the refused exchange alone changes.
  const double before = design.referenceFrequency;
  const int doubler = design.UsesReferenceDoubler();
  EXPECT_FALSE(page->DoDataExchange(true));
  EXPECT_EQ(boxes.Texts().back(), "Invalid Reference selection");
  EXPECT_EQ(Text(3069), "");
  // The refusal leaves the design's reference as it was.
  EXPECT_DOUBLE_EQ(design.referenceFrequency, before);
  EXPECT_EQ(design.UsesReferenceDoubler(), doubler);
  EXPECT_EQ(design.referenceModelName, "Broken");
}

// A library whose models cannot even be listed loads no model: leaving with it is refused, whether it
// is the only library or was chosen after another library's model had loaded.
TEST_F(ReferencePage, ALibraryThatCannotBeReadIsRefusedOnLeaving) {
  // The model has a usable frequency but no closing .endmodel, and that alone keeps the library
  // from being listed.
  WriteLibrary("Unfinished.lib", ".model Half\nFrequency = 10M\n");
  design.referenceKind = 0;
  Open();
  EXPECT_TRUE(Item<QRadioButton>(3034)->isChecked());
  EXPECT_EQ(Item<QComboBox>(3033)->count(), 0);
  boxes.Clear();
  EXPECT_FALSE(page->DoDataExchange(true));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Invalid Reference selection"}));

  WriteCrystals();
  design.referenceLibraryFile = "Crystals";
  design.referenceModelName = "TCXO26";
  // Activating the same page again makes it read the design and the folder anew, which is how the
  // library written after opening comes into view.
  page->OnSetActive();
  // A range model has to be loaded and shown first; otherwise the empty text and hidden item
  // checked after the switch would prove nothing.
  ASSERT_NE(Text(3069).find("Frequency usable from "), std::string::npos);
  ASSERT_TRUE(Item<QWidget>(3665)->isVisible());
  ASSERT_NO_FATAL_FAILURE(wizardtest::ChooseEntry(Item<QComboBox>(3032), QStringLiteral("Unfinished")));
  // Neither the other library's models nor its range model's frequency stand for this one: Next stays off.
  EXPECT_EQ(Item<QComboBox>(3033)->count(), 0);
  EXPECT_EQ(Text(3069), "");
  EXPECT_FALSE(Item<QWidget>(3665)->isVisible());
  // The button value is a set of flags, so the Next bit is masked out and tested alone.
  EXPECT_EQ(page->GetWizardButtons() & WizardPage::kNext, 0);
  boxes.Clear();
  EXPECT_FALSE(page->DoDataExchange(true));
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Invalid Reference selection"}));
  // A refused exchange writes nothing, so the design still names the model of the library chosen
  // before.
  EXPECT_EQ(design.referenceModelName, "TCXO26");
  EXPECT_EQ(design.referenceKind, 0);
}

TEST_F(ReferencePage, TheTutorialRecordPassesAndIsLeftAsItWas) {
  design.SetTutorialDesign();
  state.tutorialMode = 1;
  // Compared exactly after leaving, not within a tolerance: snapping the tutorial's reference must
  // give back the identical number, or the tutorial would no longer recognise its own design.
  const double reference = design.referenceFrequency;
  const double pd = design.pdFrequency;
  Open();
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 1);
  EXPECT_EQ(design.referenceFrequency, reference);
  EXPECT_EQ(design.referenceKind, 1);
  EXPECT_EQ(design.pdFrequency, pd);
  EXPECT_EQ(design.CheckTutorialReference(), 1);
}

// What the user does on the page of a re-configured custom-reference design whose library is not among
// the shown ones, and the library part the design leaves with.
struct KeptReferenceCase {
  // Matched as text in the test body. "nothing" triggers no click and adds a second visit, so a
  // new action needs its own branch there.
  const char* action;
  int kind;
  const char* library;
  const char* model;
};

// ReferencePage is already a gtest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReconfiguredReference : public ReferencePage,
                              public ::testing::WithParamInterface<KeptReferenceCase> {};

// Untouched, the page shows the first library and model but the design keeps its own names and record,
// also after a second visit; a model picked or the switch to "From Library" makes the shown ones the
// design's.
TEST_P(ReconfiguredReference, KeepsTheDesignsLibraryPartUnlessTheUserChoosesThere) {
  const KeptReferenceCase& c = GetParam();
  WriteCrystals();
  design.SetReconfiguring(1);
  design.referenceKind = 1;
  // No file of this name is written, so the page has to show another library than the one the
  // design names.
  design.referenceLibraryFile = "User";
  design.referenceModelName = "Mine";
  // The pointer is kept to check later that the design still holds this very record, not merely an
  // equal one.
  OscillatorData* own = design.GetOrCreateLibraryReferenceData();
  own->modelName = "Mine";
  own->Frequency.SetValue(12e6);
  Open();
  // The case is meaningful only when the page really shows Crystals while the design says User.
  ASSERT_EQ(Item<QComboBox>(3032)->currentText(), QStringLiteral("Crystals"));
  const std::string action = c.action;
  if (action == "model") {
    ASSERT_NO_FATAL_FAILURE(wizardtest::ChooseEntry(Item<QComboBox>(3033), "X10"));
  }
  if (action == "library kind") QTest::mouseClick(Item<QRadioButton>(3034), Qt::LeftButton);
  // Leaves the page as Next does, with validation asked for. The flag is set anew for each
  // departure, and a false result would mean that the page refused to be left.
  const auto leaveForward = [this] {
    page->validateOnLeave = 1;
    return page->OnKillActive();
  };
  ASSERT_TRUE(leaveForward());
  // A second visit fills the page from the design again, a further chance for the shown library to
  // overwrite the design's names.
  if (action == "nothing") {
    page->OnSetActive();
    ASSERT_TRUE(leaveForward());
  }
  EXPECT_EQ(design.referenceKind, c.kind);
  EXPECT_EQ(design.referenceLibraryFile, c.library);
  EXPECT_EQ(design.referenceModelName, c.model);
  if (action == "nothing") {
    // The record itself is checked along with the names: same object, same model name and still 12
    // MHz. In the other cases the record must describe the chosen model, and the old pointer is
    // not used.
    EXPECT_EQ(design.referenceLibraryData.get(), own);
    EXPECT_EQ(own->modelName, "Mine");
    EXPECT_EQ(own->Frequency.value, 12e6);
  } else {
    EXPECT_EQ(design.referenceLibraryData->modelName, c.model);
  }
}

// clang-format off
const KeptReferenceCase kKeptReferenceCases[] = {
    {"nothing",      1, "User",     "Mine"},
    {"model",        1, "Crystals", "X10"},
    {"library kind", 0, "Crystals", "TCXO26"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReconfiguredReference, ::testing::ValuesIn(kKeptReferenceCases));

TEST_F(ReferencePage, ReferencePageRender) {
  WriteCrystals();
  design.referenceKind = 0;
  design.referenceLibraryFile = "Crystals";
  design.referenceModelName = "TCXO26";
  // An R minimum of 0.5 brings in the doubler and with it the longer requirement text, so the
  // picture shows the page at its fullest.
  design.libraryChipData->RMin.SetValue(0.5);
  Open();
  // The page is resized to its contents and pending events are handled before the picture is
  // taken, so that it shows the settled layout.
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-reference"));
}

TEST_F(ReferencePage, ReferencePageInvalidRender) {
  Open();
  // Typing 10.4M would snap to 10 MHz and never show the invalid state, so the value is set
  // directly. Choosing the custom kind afterwards brings the advice up to date: red, with Next
  // off.
  page->CustomFrequency().SetValue(10.4e6, 1);
  page->ChooseKind(1);
  EXPECT_EQ(page->AdviceColour(), PLLWizReferenceRules::kRed);
  EXPECT_EQ(page->GetWizardButtons() & WizardPage::kNext, 0);
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-reference-invalid"));
}

}  // namespace
