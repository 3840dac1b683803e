// Tests of the loop-filter page's window: stepping through the topologies with their preview, the chip's
// op amp from the shipped library, the active-filter box, the rails, and renders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>

#include "controls/ELDblEdit.h"
#include "design/LoopFilterType.h"
#include "design/OpAmpData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/LibVariable.h"
#include "library/LibraryObject.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/RecordingSinks.h"
#include "schematic/YASchematicLib.h"
#include "schematic/YASubSchematic.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizLoopFilterPage.h"

namespace {

// The shipped op-amp libraries, or a folder of the test's own.
class OpAmpShell : public wizardtest::DataFolderShell {
 public:
  // Tests may point this at a temporary folder, but must do so before Open(). The trailing slash
  // is needed because file names are joined to it by plain concatenation.
  std::string opAmps = OSTREL_BINARY_DIR "/data/libraries/OpAmp/";
  std::string GetAppPath(int kind) override {
    return kind == 6 ? opAmps : wizardtest::DataFolderShell::GetAppPath(kind);
  }
};

// Each test prepares the design, the wizard state and, where needed, the op-amp folder, then calls
// Open(); the page is built from them at that moment. Controls are reached through Item<T>(id) by
// their numeric id, and message boxes land in the recording sink instead of stopping the run.
struct LoopFilterPage : ::testing::Test, wizardtest::PageItems<LoopFilterPage> {
  LoopFilterPage() {
    // Registration comes first because the test bodies look topologies up with FindLoopFilterType
    // before they open the page.
    RegisterLoopFilterTypes();
    LoadSchematicLibs(OSTREL_BINARY_DIR "/data/");
  }
  ~LoopFilterPage() override {
    // The page goes first, while the symbol libraries cleared below are still in place for the
    // symbol on its sheet.
    page.reset();
    SetSchematicLib(1, nullptr);
    SetSchematicLib(2, nullptr);
  }
  // Creates the chip record on the first call and returns the same one afterwards, so options and
  // a VCO set through separate calls add up.
  PLLChipData& Chip() {
    design.chipKind = 0;
    if (!design.libraryChipData) design.libraryChipData = std::make_shared<PLLChipData>();
    return *design.libraryChipData;
  }
  // A range of 2 to 4 GHz gives the chip a VCO of its own, without which the active-filter box is
  // disabled and cannot be tested.
  void GiveIntegratedVCO() {
    VCOContext& vco = Chip().GetOrCreateIntegratedVCO();
    vco.Fmin.SetValue(2e9);
    vco.Fmax.SetValue(4e9);
  }
  PLLWizLoopFilterPage& Open() {
    page = std::make_unique<PLLWizLoopFilterPage>(design, &state);
    return wizardtest::Opened(*page);
  }
  // Needs an opened page with a non-empty list: the current index is used unchecked, and a
  // negative one would turn into a huge position.
  std::string Shown() const { return page->Topologies()[static_cast<std::size_t>(page->Current())]; }
  // An empty sheet gives an empty name, so a comparison fails with a readable message instead of
  // dereferencing null.
  std::string SheetSymbol() {
    const DrawObject* first = page->Sheet().FirstObject();
    return first ? first->GetName() : std::string();
  }
  void TypeRail(int id, const char* text) { wizardtest::TypeAndReturn(Item<ELDblEdit>(id), text); }

  OpAmpShell shell;
  platform::RecordingMessageSink boxes;
  // Declared after the sink it refers to, so it is destroyed before that sink.
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  WizardState state;
  std::unique_ptr<PLLWizLoopFilterPage> page;
};

// A new design whose chip names its filter, op amp and rails: the page opens on them, the op amp read from
// the shipped "Veltronic" library.
TEST_F(LoopFilterPage, AChipsDefaultsChooseTheFilterAndTheVeltronicOpAmpAndRender) {
  auto defaults = std::make_shared<LibraryObject>("WizardDefaults");
  auto* filter = new LibString("loopFilter");
  filter->text = "CPA_PPFil";
  filter->flags = 0;
  auto* opAmp = new LibString("opAmp");
  opAmp->text = "VT-OA2330";
  opAmp->flags = 0;
  auto* vmax = new LibDouble("opAmpVmax");
  vmax->value = 5;
  vmax->flags = 0;
  // The list type is spelled out because the three pointers have different types and a bare braced
  // list could not be deduced.
  for (YASymbol* s : std::initializer_list<YASymbol*>{filter, opAmp, vmax}) defaults->AddChild(s);
  design.SetChipWizardDefaults(defaults);
  // The defaults block gives only the upper rail, so the lower one must come from the design. Zero
  // differs from the -15 that an untouched design shows, which makes the check of the negative
  // rail meaningful.
  design.opAmpNegativeRail = 0;
  Open();
  page->resize(page->minimumSize());
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(Shown(), "CPA_PPFil");
  EXPECT_EQ(SheetSymbol(), "CPA_PPFil");
  // Opening the page already writes the chosen topology to the design; no leaving is needed for
  // that.
  EXPECT_EQ(design.loopFilterType.name, "CPA_PPFil");
  EXPECT_TRUE(Item<QRadioButton>(3094)->isChecked());
  EXPECT_EQ(Item<QComboBox>(3097)->currentText().toStdString(), "Veltronic");
  EXPECT_TRUE(Item<QComboBox>(3097)->isEnabled());
  EXPECT_EQ(Item<QComboBox>(3098)->currentText().toStdString(), "VT-OA2330");
  // The library's own figure, read into the design's library record.
  EXPECT_DOUBLE_EQ(design.GetOrCreateLibraryOpAmpData()->VNoise.value, 6.5e-9);
  EXPECT_EQ(page->PositiveRail().Value(), 5);
  EXPECT_EQ(page->NegativeRail().Value(), 0);
  EXPECT_TRUE(Item<QLabel>(3472)->isVisible());
  EXPECT_EQ(Item<QLabel>(3072)->text().toStdString(), FindLoopFilterType("CPA_PPFil").description);
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-loop-filter-page"));

  // Leaving is played by hand: the exchange moves the controls' values, then Validate answers 1 to
  // let the user go on or 0 to hold them on the page.
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 1);
  EXPECT_EQ(design.opAmpKind, 2);
  EXPECT_EQ(design.opAmpModelName, "VT-OA2330");
  EXPECT_EQ(design.opAmpPositiveRail, 5);
}

TEST_F(LoopFilterPage, PrevAndNextStepThroughTheListShowingEachSymbolAndItsDescription) {
  Open();
  EXPECT_EQ(Shown(), "CPP_2C");
  EXPECT_EQ(SheetSymbol(), "CPP_2C");
  // The list does not wrap round: the back button is off at the first entry and the forward button
  // at the last, which is also what ends the loop below.
  EXPECT_FALSE(Item<QPushButton>(3046)->isEnabled());
  EXPECT_TRUE(Item<QPushButton>(3043)->isEnabled());
  // Passive: no op amp to choose.
  EXPECT_FALSE(Item<QRadioButton>(3092)->isEnabled());
  EXPECT_FALSE(Item<QLabel>(3472)->isVisible());
  wizardtest::Click(Item<QPushButton>(3043));
  EXPECT_EQ(Shown(), "CPP_3C");
  EXPECT_EQ(SheetSymbol(), "CPP_3C");
  // One object means that the previous symbol was removed, not left under the new one.
  EXPECT_EQ(page->Sheet().CountObjects(), 1);
  EXPECT_EQ(design.loopFilterType.name, "CPP_3C");
  EXPECT_EQ(Item<QLabel>(3072)->text().toStdString(), FindLoopFilterType("CPP_3C").description);
  EXPECT_TRUE(Item<QPushButton>(3046)->isEnabled());
  while (Item<QPushButton>(3043)->isEnabled()) wizardtest::Click(Item<QPushButton>(3043));
  EXPECT_EQ(Shown(), "CPA_FBPPFQ");
  EXPECT_EQ(SheetSymbol(), "CPA_FBPPFQ");
  EXPECT_TRUE(Item<QRadioButton>(3092)->isEnabled());
  // The page remembers the last shown filter on a later visit.
  state.movingForward = 0;
  // Activates the same page object again, as a return to it would, so the filter has to come from
  // what was remembered and not from a fresh start.
  page->OnSetActive();
  EXPECT_EQ(Shown(), "CPA_FBPPFQ");
}

// A re-configured design on a topology never offered for a new design, with no op-amp library named: the
// page opens on that topology's symbol with the shipped op amps listed, and leaving it untouched leaves the
// design's topology, op-amp names and record as they came; stepping to another topology is kept.
TEST_F(LoopFilterPage, AReconfiguredDesignKeepsItsOwnTopologyAndOpAmpAndRenders) {
  design.SetReconfiguring(1);
  design.loopFilterType = FindLoopFilterType("CPP_2C_RX");
  design.opAmpLibraryFile.clear();
  design.opAmpModelName = "ideal";
  Open();
  page->resize(page->minimumSize());
  EXPECT_EQ(Shown(), "CPP_2C_RX");
  EXPECT_EQ(SheetSymbol(), "CPP_2C_RX");
  EXPECT_EQ(Item<QLabel>(3072)->text().toStdString(), FindLoopFilterType("CPP_2C_RX").description);
  // The design's own topology takes second place, after CPP_2C, so there is one entry to step back
  // to.
  EXPECT_TRUE(Item<QPushButton>(3046)->isEnabled());
  EXPECT_FALSE(Item<QComboBox>(3097)->currentText().isEmpty());
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-loop-filter-page-reconfigured"));
  page->validateOnLeave = 1;
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(design.loopFilterType.name, "CPP_2C_RX");
  // The combo box shows a library, yet that display default must not leak into a design whose user
  // changed nothing.
  EXPECT_EQ(design.opAmpLibraryFile, "");
  EXPECT_EQ(design.opAmpModelName, "ideal");
  // The field is read directly because GetOrCreateLibraryOpAmpData() could create the very record
  // whose absence is checked.
  EXPECT_EQ(design.opAmpLibraryData, nullptr);

  page->OnSetActive();
  EXPECT_EQ(Shown(), "CPP_2C_RX");
  wizardtest::Click(Item<QPushButton>(3046));
  EXPECT_EQ(Shown(), "CPP_2C");
  page->validateOnLeave = 1;
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(design.loopFilterType.name, "CPP_2C");
}

// The differential switched design: the wider sheet, and "Diff_SWR1" drawn as a passive choice.
TEST_F(LoopFilterPage, DiffSWR1ShowsWithoutOpAmpControlsOnTheWideSheetAndRenders) {
  // Both settings matter: the design asks for a speed-up, and the chip's mask then decides which
  // switched forms are listed, here the four differential ones.
  Chip().SpeedupTypes = PLLChipData::FL_DIFF_SWR1_8xBW;
  design.speedupType = 101;
  Open();
  page->resize(page->minimumSize());
  EXPECT_EQ(Shown(), "Diff_SWR1");
  EXPECT_EQ(SheetSymbol(), "Diff_SWR1");
  EXPECT_EQ(page->Sheet().GetSheetSize().cx, 1200);
  EXPECT_EQ(page->Sheet().GetSheetSize().cy, 670);
  // The ids cover radio buttons and rail edits, so they are fetched as plain widgets; the streamed
  // id tells which one failed.
  for (int id : {3092, 3093, 3094, 3241, 3242}) EXPECT_FALSE(Item<QWidget>(id)->isEnabled()) << id;
  EXPECT_FALSE(Item<QLabel>(3472)->isVisible());
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-loop-filter-page-diff"));
  wizardtest::Click(Item<QPushButton>(3043));
  wizardtest::Click(Item<QPushButton>(3043));
  // The list runs Diff_SWR1, Diff_SWR1a, Diff_SWR1_Plus, so two steps lead from index 0 to index
  // 2, the first form that needs an op amp.
  EXPECT_EQ(Shown(), "Diff_SWR1_Plus");
  for (int id : {3092, 3093, 3094, 3241, 3242}) EXPECT_TRUE(Item<QWidget>(id)->isEnabled()) << id;
  EXPECT_TRUE(Item<QLabel>(3472)->isVisible());
}

TEST_F(LoopFilterPage, ASymbolWiderThanTheSheetGrowsItAndIsCentredWithAMargin) {
  Chip().SpeedupTypes = PLLChipData::FL_SWR1_2xBW;
  design.speedupType = 1;
  design.loopFilterType = FindLoopFilterType("CPP_4C_SWR1");
  state.movingForward = 0;
  Open();
  ASSERT_EQ(Shown(), "CPP_4C_SWR1");
  auto* symbol = static_cast<YASubSchematic*>(page->Sheet().FirstObject());
  symbol->RecalcBounds();
  const DrawRect r = symbol->bounds.Normalised();
  // Guards the premise: a narrower symbol would not make the sheet grow, and the checks below
  // would say nothing about growth.
  ASSERT_GT(r.Width(), 900);
  const DrawSize size = page->Sheet().GetSheetSize();
  // Multiplying before dividing matters in whole numbers: a width of 1000 gives 1000 * 21 / 20 =
  // 1050, while 21 / 20 alone would be 1. The spare 50 leaves 25 on each side.
  EXPECT_EQ(size.cx, r.Width() * 21 / 20);
  EXPECT_EQ(size.cy, r.Height() * 21 / 20);
  // A fortieth of the drawing's size each side, the upper edge at minus half the spare height.
  EXPECT_EQ(r.left, (size.cx - r.Width()) / 2);
  // For a height of 400 the sheet is 420 high, the spare is 20, and this edge lies at -10.
  EXPECT_EQ(r.bottom, -((size.cy - r.Height()) / 2));
}

TEST_F(LoopFilterPage, UncheckingActiveFiltersDropsThemAndCheckingWarnsOnEveryClick) {
  GiveIntegratedVCO();
  design.loopFilterType = FindLoopFilterType("CPA_PPFil");
  state.movingForward = 0;
  Open();
  auto* box = Item<QCheckBox>(3611);
  ASSERT_TRUE(box->isEnabled());
  ASSERT_TRUE(box->isChecked());
  EXPECT_EQ(Shown(), "CPA_PPFil");
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(page->Topologies(),
            (std::vector<std::string>{"CPP_2C", "CPP_3C", "CPP_3CR", "CPP_4C", "CPP_3CLR"}));
  // Dropping the active filters is silent; only checking the box warns.
  EXPECT_TRUE(boxes.Shown().empty());
  // The sink is not cleared between rounds, so the number of boxes must equal the round. That also
  // proves that the unchecking click at the end of a round adds none.
  for (int click = 1; click <= 2; ++click) {
    if (!box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_EQ(boxes.Shown().size(), static_cast<std::size_t>(click));
    EXPECT_EQ(boxes.Shown().back().caption, "Warning");
    EXPECT_NE(boxes.Shown().back().text.find("integrated VCO"), std::string::npos);
    // The 5 passive forms are joined by 13 active ones.
    EXPECT_EQ(page->Topologies().size(), 18u);
    QTest::mouseClick(box, Qt::LeftButton);
  }
}

TEST_F(LoopFilterPage, VMinusAboveVPlusIsRefusedAndEqualRailsAreTaken) {
  design.loopFilterType = FindLoopFilterType("CPA_PreFil");
  state.movingForward = 0;
  Open();
  ASSERT_TRUE(Item<QWidget>(3241)->isEnabled());
  // 20 V lies above V+, so the edit is refused and V- returns to its former -15.
  TypeRail(3241, "20");
  EXPECT_EQ(page->NegativeRail().Value(), -15);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Power supply V+ must be greater than V-"});
  // Equality is the limit case: only a V- strictly above V+ is refused, so -15 on both rails is
  // taken and the box count stays at one.
  TypeRail(3242, "-15");
  EXPECT_EQ(page->PositiveRail().Value(), -15);
  EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(LoopFilterPage, WithoutOpAmpLibrariesTheLibraryKindFallsToCustom) {
  QTemporaryDir empty;
  shell.opAmps = empty.path().toStdString() + "/";
  design.opAmpKind = 2;
  design.loopFilterType = FindLoopFilterType("CPA_PreFil");
  state.movingForward = 0;
  Open();
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error 104: Unable to locate Op Amp libraries."});
  EXPECT_EQ(boxes.Shown().front().helpId, 0x30000 + 1104);
  EXPECT_TRUE(Item<QRadioButton>(3093)->isChecked());
  EXPECT_FALSE(Item<QComboBox>(3097)->isEnabled());
  // With no library to choose from, a click on the library kind does not hold and the custom kind,
  // 1, stays.
  QTest::mouseClick(Item<QRadioButton>(3094), Qt::LeftButton);
  EXPECT_EQ(page->KindIndex(), 1);
}

TEST_F(LoopFilterPage, AModelThatCannotBeReadKeepsTheUserOnThePage) {
  QTemporaryDir folder;
  shell.opAmps = folder.path().toStdString() + "/";
  // Both models are complete blocks, so their names can be listed, but the doubled equals sign
  // makes Broken unreadable. The temporary stream closes at the end of the statement, so the file
  // is complete before the page opens.
  std::ofstream(shell.opAmps + "Mixed.lib") << ".model Good\nVNoise = 4n\n.endmodel\n\n"
                                               ".model Broken\nVNoise = = 3\n.endmodel\n";
  design.opAmpKind = 2;
  design.opAmpLibraryFile = "Mixed";
  design.opAmpModelName = "Broken";
  design.loopFilterType = FindLoopFilterType("CPA_PreFil");
  state.movingForward = 0;
  Open();
  EXPECT_EQ(Item<QComboBox>(3098)->currentIndex(), -1);
  // Drops whatever opening reported, so the comparison below sees only the message from Validate.
  boxes.Clear();
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(page->Validate(), 0);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid OpAmp selection"});
  // The refusal is not sticky: once a readable model is loaded, the same page may be left.
  page->SelectModel("Good");
  EXPECT_EQ(page->Validate(), 1);
}

// A library whose models cannot even be listed loads no op amp: leaving with it is refused, whether it is
// the only library or was chosen after another library's op amp had loaded, whose model is then not
// offered or stored as this library's.
struct UnreadableLibrary : LoopFilterPage {
  QTemporaryDir folder;
  UnreadableLibrary() {
    shell.opAmps = folder.path().toStdString() + "/";
    // The block has no .endmodel line, which spoils the listing of the whole file and not just one
    // model.
    std::ofstream(shell.opAmps + "Unfinished.lib") << ".model Half\nVNoise = 4n\n";
    design.opAmpKind = 2;
    design.loopFilterType = FindLoopFilterType("CPA_PreFil");
    state.movingForward = 0;
  }
  // Call it after Open(). An ASSERT failing in here ends only this helper; the calling test goes
  // on.
  void ExpectRefused() {
    EXPECT_EQ(Item<QComboBox>(3098)->count(), 0);
    boxes.Clear();
    ASSERT_TRUE(page->DoDataExchange(true));
    EXPECT_EQ(page->Validate(), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid OpAmp selection"});
  }
};

TEST_F(UnreadableLibrary, AsTheOnlyLibraryItIsRefused) {
  Open();
  // An unreadable file still counts as a library, so the kind stays on the library choice, whereas
  // an empty folder makes it fall to custom.
  ASSERT_TRUE(Item<QRadioButton>(3094)->isChecked());
  EXPECT_EQ(Item<QComboBox>(3097)->currentText().toStdString(), "Unfinished");
  ExpectRefused();
}

TEST_F(UnreadableLibrary, ChosenAfterALoadedOpAmpItIsRefused) {
  std::ofstream(shell.opAmps + "Good.lib") << ".model Quiet\nVNoise = 4n\n.endmodel\n";
  design.opAmpLibraryFile = "Good";
  design.opAmpModelName = "Quiet";
  Open();
  // Proves that an op amp really was loaded (4n reads as 4e-9); otherwise this would only repeat
  // the case of the sole library.
  ASSERT_EQ(Item<QComboBox>(3098)->currentText().toStdString(), "Quiet");
  ASSERT_DOUBLE_EQ(design.GetOrCreateLibraryOpAmpData()->VNoise.value, 4e-9);
  auto* libraries = Item<QComboBox>(3097);
  const int at = libraries->findText(QStringLiteral("Unfinished"));
  ASSERT_GE(at, 0);
  libraries->setCurrentIndex(at);
  // Qt emits activated() only for a user's choice, not for setCurrentIndex, so the signal is
  // raised by hand to run the page's handler.
  libraries->activated(at);
  ExpectRefused();
  EXPECT_EQ(design.opAmpLibraryFile, "Unfinished");
  // The old model name is cleared along with the change of library, so "Quiet" cannot pass for a
  // model of "Unfinished".
  EXPECT_EQ(design.opAmpModelName, "");
}

TEST_F(LoopFilterPage, ATutorialDesignWithAnotherFilterIsReposted) {
  design.SetTutorialDesign();
  state.movingForward = 0;
  Open();
  ASSERT_EQ(design.loopFilterType.name, "CPP_2C");
  wizardtest::Click(Item<QPushButton>(3043));
  ASSERT_EQ(design.loopFilterType.name, "CPP_3C");
  boxes.Clear();
  EXPECT_EQ(page->Validate(), 0);
  // Must stop the test when nothing was recorded, because front() on an empty vector is undefined.
  ASSERT_FALSE(boxes.Texts().empty());
  EXPECT_EQ(boxes.Texts().front(), "Modified data invalid.  Tutorial data reposted.");
  EXPECT_EQ(design.loopFilterType.name, "CPP_2C");
  // The page has to follow the restored design; otherwise it would go on showing the filter that
  // was just rejected.
  EXPECT_EQ(Shown(), "CPP_2C");
}

}  // namespace

namespace {

// The chip's own op amp: "Integrated" only, and no active topology hands the choice back.
TEST_F(LoopFilterPage, AnOpAmpPresetByTheChipStaysWhateverTheTopology) {
  design.opAmpKind = 99;
  design.loopFilterType = FindLoopFilterType("CPA_PreFil");
  state.movingForward = 0;
  Open();
  ASSERT_EQ(Shown(), "CPA_PreFil");
  EXPECT_EQ(Item<QComboBox>(3097)->count(), 0);
  ASSERT_EQ(Item<QComboBox>(3098)->count(), 1);
  EXPECT_EQ(Item<QComboBox>(3098)->currentText().toStdString(), "Integrated");
  for (int id : {3092, 3093, 3094, 3097, 3098}) EXPECT_FALSE(Item<QWidget>(id)->isEnabled()) << id;
  // The label follows the topology, not the controls: this filter is active, so it shows although
  // every op-amp choice is disabled.
  EXPECT_TRUE(Item<QLabel>(3472)->isVisible());
  ASSERT_TRUE(page->DoDataExchange(true));
  // The exchange must not replace the preset 99 with the index of a radio button.
  EXPECT_EQ(design.opAmpKind, 99);
}

}  // namespace
