// Tests of the start page's window over the shipped chip libraries: the kind a visit opens with, choosing
// a general or restricted chip, the end-of-life chips, the selector guide, the converter configuration's
// queued move on, and renders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/ChipLibraryIndex.h"
#include "library/ChipSelectorGuide.h"
#include "platform/core/RecordingSinks.h"
#include "tests/library/TestLibraryHost.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizStartChipOption.h"
#include "wizard/WizardPlaceholderPage.h"

namespace {

// The binary directory macro must be a string literal, since it is joined to the next literal at
// compile time. The trailing slash lets the tests append relative paths directly.
const std::string kDataDir = OSTREL_BINARY_DIR "/data/";

// A copy of the shipped chip library (the guide writes its cache beside it), the shipped restricted
// library, and the installed key in the program's data folder.
class ShippedChipsHost : public TestLibraryHost {
 public:
  // Each fixture gets its own copy of the library, so a test may truncate it without touching the
  // shipped file. copy_file throws when the source is missing or the target already exists, which
  // fails the test before its body runs.
  ShippedChipsHost() {
    std::filesystem::copy_file(kDataDir + "libraries/Chip5.80/Veltronic.lib",
                               Folder("Libs/Chip") + "Veltronic.lib");
  }
  // Two folders are redirected to the shipped data and the rest go to the base host, the chip
  // library folder among them, so the page reads the copy made in the constructor.
  std::string GetAppPath(int kind) override {
    if (kind == kRestrictedChipFolder) return kDataDir + "libraries/ChipX/";
    if (kind == kProgramDataFolder) return kDataDir;
    return TestLibraryHost::GetAppPath(kind);
  }
};

// What the page's services did, kept by the test.
struct ServiceLog {
  // Null stands for no restricted chips installed. A test that wants them points this at the
  // fixture's index before calling Open.
  const ChipLibraryIndex* restricted = nullptr;
  int storedKind = 0;
  std::vector<int> stores;
  std::vector<std::string> links;
  int converterRuns = 0;
  // The answer the next converter configuration gives. Tests change it between calls to refuse
  // first and accept later.
  bool converterAccepts = true;
  std::string guideChoice;
};

// The page owns its services through a unique_ptr, so the test cannot keep hold of this object.
// Everything it must set or read afterwards therefore lives in the ServiceLog, held here by
// reference, which must outlive the page.
class FakeServices : public StartPageServices {
 public:
  explicit FakeServices(ServiceLog& log) : log_(log) {}
  const ChipLibraryIndex* RestrictedChips() override { return log_.restricted; }
  int GetStoredKind() override { return log_.storedKind; }
  void StoreKind(int kind) override { log_.stores.push_back(kind); }
  void OpenWebLink(const std::string& address) override { log_.links.push_back(address); }
  // Stands in for the user picking a part in the guide: the list is walked to its end, so with
  // duplicate names the last one wins. Without a match selectedChip keeps the value it came with,
  // and the result follows from that.
  bool RunSelectorGuide(ChipSelectorGuide& guide, QWidget*) override {
    for (PLLChipShortform* c = guide.chips.head; c; c = c->next)
      if (c->partName == log_.guideChoice) guide.selectedChip = c;
    return guide.selectedChip != nullptr;
  }
  bool RunConverterConfiguration(PLLContext&, WizardPage*) override {
    // Counted before the answer is given, so refused runs are counted too.
    ++log_.converterRuns;
    return log_.converterAccepts;
  }

 private:
  ServiceLog& log_;
};

struct StartPage : ::testing::Test, wizardtest::PageItems<StartPage> {
  // The index is built for each test, but the page sees it only when a test also sets
  // log.restricted.
  StartPage() { restricted.Build(kDataDir + "libraries/ChipX/", ChipLibraryIndex::kRestrictedKind); }
  // The design, the state and the log must be set up before this call, because the page chooses
  // its opening kind and fills its lists from them.
  PLLWizStartChipOption& Open() {
    page = std::make_unique<PLLWizStartChipOption>(design, &state, std::make_unique<FakeServices>(log));
    return wizardtest::Opened(*page);
  }
  std::vector<std::string> Entries(int id) {
    std::vector<std::string> out;
    auto* list = Item<QComboBox>(id);
    for (int i = 0; i < list->count(); ++i) out.push_back(list->itemText(i).toStdString());
    return out;
  }
  // Chooses by keys, as the user steps through a closed list.
  void Choose(int listId, const std::string& name) {
    // Selecting by keys passes through the entries in between, so the page handles each of them as
    // a selection on the way. Going from index 0 to 3 sends three Down keys; if the name is
    // already current, no key is sent and nothing is reselected.
    auto* list = Item<QComboBox>(listId);
    const int at = list->findText(QString::fromStdString(name));
    // A missing name gives -1, and the Up loop below would then never end, as the index stops at
    // 0. The assertion returns from this helper only; the calling test continues.
    ASSERT_GE(at, 0) << name;
    list->setFocus();
    while (list->currentIndex() < at) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > at) QTest::keyClick(list, Qt::Key_Up);
  }

  wizardtest::DataFolderShell shell;
  ShippedChipsHost host;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  ChipLibraryIndex restricted;
  ServiceLog log;
  PLLContext design;
  WizardState state;
  // Declared last so that it is destroyed first, while the design, state and log it refers to
  // still exist.
  std::unique_ptr<PLLWizStartChipOption> page;
};

TEST_F(StartPage, AGeneralChipIsReadAndCommittedWithItsLibraryAndRenders) {
  // With restricted chips present their radio is shown, which is checked further down, although
  // the visit still opens with the general kind.
  log.restricted = &restricted;
  Open();
  page->resize(page->minimumSize());
  EXPECT_TRUE(boxes.Texts().empty());
  // The controls are found by id: 3555 is the general radio, 3025 its list, 3538 the complex list,
  // 3700 and 3699 the restricted radio and list, and 3199 the button that opens the chip's web
  // page.
  EXPECT_TRUE(Item<QRadioButton>(3555)->isChecked());
  const std::vector<std::string> general = Entries(3025);
  // Guards the front() call below, which is undefined on an empty vector.
  ASSERT_GE(general.size(), 2u);
  EXPECT_EQ(general.front(), "choose later");
  EXPECT_EQ(Item<QComboBox>(3025)->currentText().toStdString(), "choose later");
  // The end-of-life part waits for the check box.
  EXPECT_EQ(std::count(general.begin(), general.end(), "KSX5160"), 0);
  // The shipped converter chips are the complex list's.
  const std::vector<std::string> complex = Entries(3538);
  for (const char* converter : {"KDV7303", "KDV7308", "KDV7643"})
    EXPECT_EQ(std::count(complex.begin(), complex.end(), converter), 1) << converter;
  EXPECT_EQ(std::count(general.begin(), general.end(), "KDV7308"), 0);
  EXPECT_TRUE(Item<QRadioButton>(3700)->isVisible());
  EXPECT_TRUE(Item<QWidget>(3025)->isEnabled());
  EXPECT_FALSE(Item<QWidget>(3538)->isEnabled());
  EXPECT_FALSE(Item<QPushButton>(3199)->isEnabled());

  Choose(3025, "KSX5331");
  // Selecting already loads the chip's record into the design, before the page is left.
  EXPECT_EQ(design.GetOrCreateChipData()->modelName, "KSX5331");
  // A click on a disabled button does nothing, so the button's state is settled before the link is
  // tested.
  ASSERT_TRUE(Item<QPushButton>(3199)->isEnabled());
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-start-page"));
  QTest::mouseClick(Item<QPushButton>(3199), Qt::LeftButton);
  EXPECT_EQ(log.links, std::vector<std::string>{"quellin.example/ksx5331.pdf"});

  // Leaving is what commits the choice: the checks below read the name, type, library and marks it
  // writes.
  EXPECT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(design.chipName, "KSX5331");
  EXPECT_EQ(design.chipType.GetCode(), 7);
  EXPECT_EQ(design.chipLibraryFile, "Veltronic");
  EXPECT_EQ(design.IsChipPreselected(), 1);
  EXPECT_EQ(design.IsNDAChip(), 0);
  // Comparing the whole vector also proves that the kind was stored once, not just that 0 was
  // among the values.
  EXPECT_EQ(log.stores, std::vector<int>{0});
  EXPECT_EQ(log.converterRuns, 0);
}

// A chip that cannot be read must not leave under its name with the record of the chip shown before.
TEST_F(StartPage, AChipThatCannotBeReadKeepsThePageAndTheDesign) {
  Open();
  Choose(3025, "KSX5331");
  ASSERT_EQ(design.GetOrCreateChipData()->modelName, "KSX5331");
  // Cutting the file while the page is open leaves the names in the list but makes the next read
  // fail.
  std::filesystem::resize_file(host.GetAppPath(kChipLibraryFolder) + "Veltronic.lib", 12);
  const std::vector<std::string> general = Entries(3025);
  // Picks an entry that is not the loaded chip: the last one, or the one before it when the last
  // is KSX5331. Two entries are certain, as "choose later" is listed as well.
  const std::string other = general.back() == "KSX5331" ? general[general.size() - 2] : general.back();
  Choose(3025, other);
  EXPECT_EQ(page->CanLeave(), 0);
  EXPECT_NE(design.chipName, other);
  EXPECT_EQ(design.IsChipPreselected(), 0);
  EXPECT_TRUE(log.stores.empty());
  const std::vector<std::string> told = boxes.Texts();
  // One message for this chip means that selecting it and then trying to leave do not both report
  // the same failure.
  EXPECT_EQ(std::count(told.begin(), told.end(), "The chip " + other + " cannot be read from its library."),
            1);
}

TEST_F(StartPage, LeavingWithChooseLaterClearsTheMarkAndSetsNoChip) {
  // An earlier chip's mark is set first, so that a 0 after leaving can only come from the page
  // clearing it.
  design.SetChipPreselected(1);
  design.chipName = "TPL-2208";
  state.movingForward = 1;
  Open();
  Choose(3025, "choose later");
  EXPECT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(design.IsChipPreselected(), 0);
  EXPECT_EQ(design.chipLibraryFile, "");
}

TEST_F(StartPage, AStoredRestrictedKindWithoutRestrictedChipsOpensTheGeneralKind) {
  // log.restricted stays null here, so the stored kind 2 has no chips behind it and falls back to
  // 0.
  log.storedKind = 2;
  Open();
  EXPECT_EQ(page->DesignKind(), 0);
  EXPECT_TRUE(Item<QRadioButton>(3555)->isChecked());
  EXPECT_FALSE(Item<QRadioButton>(3700)->isVisible());
  EXPECT_FALSE(Item<QComboBox>(3699)->isVisible());
}

TEST_F(StartPage, TheRestrictedKindStartsOnARestrictedChipAndCommitsItWithoutALibraryFileAndRenders) {
  log.restricted = &restricted;
  log.storedKind = 2;
  Open();
  page->resize(page->minimumSize());
  EXPECT_TRUE(Item<QRadioButton>(3700)->isChecked());
  ASSERT_TRUE(Item<QComboBox>(3699)->isVisible());
  EXPECT_EQ(Entries(3699), (std::vector<std::string>{"TPL-9840E", "TPL-9216E"}));
  // This list has no "choose later" entry, so the first chip is selected and read at once.
  EXPECT_EQ(Item<QComboBox>(3699)->currentText().toStdString(), "TPL-9840E");
  EXPECT_FALSE(Item<QWidget>(3025)->isEnabled());
  EXPECT_FALSE(Item<QWidget>(3538)->isEnabled());
  EXPECT_EQ(Item<QComboBox>(3025)->currentText().toStdString(), "choose later");
  // Read from the restricted library: a fractional-N part.
  EXPECT_EQ(design.GetOrCreateChipData()->modelName, "TPL-9840E");
  EXPECT_TRUE(design.GetOrCreateChipData()->HasOption(PLLChipData::FRACTIONAL_N));
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-start-page-restricted"));

  Choose(3699, "TPL-9216E");
  EXPECT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(design.chipName, "TPL-9216E");
  EXPECT_EQ(design.GetOrCreateChipData()->modelName, "TPL-9216E");
  // The first chip had this option, so its absence shows that the record was replaced and not just
  // renamed.
  EXPECT_FALSE(design.GetOrCreateChipData()->HasOption(PLLChipData::FRACTIONAL_N));
  EXPECT_EQ(design.IsNDAChip(), 1);
  EXPECT_EQ(design.chipLibraryFile, "");
  EXPECT_EQ(log.stores, std::vector<int>{2});

  // Without a restricted chip selected the page keeps the user.
  Item<QComboBox>(3699)->setCurrentIndex(-1);
  EXPECT_EQ(page->CanLeave(), 0);
}

TEST_F(StartPage, EndOfLifeChipsAreListedOnlyWhileTheBoxIsOnAndCarryTheirNoteAndRender) {
  Open();
  page->resize(page->minimumSize());
  QTest::mouseClick(Item<QCheckBox>(3689), Qt::LeftButton);
  EXPECT_EQ(page->ShowEndOfLife(), 1);
  // Ticking the box refills the list, so the entries are read again; the earlier copies do not
  // follow the widget.
  const std::vector<std::string> general = Entries(3025);
  EXPECT_EQ(std::count(general.begin(), general.end(), "KSX5160"), 1);
  Choose(3025, "KSX5160");
  EXPECT_EQ(Text(3690), "Not recommended for new designs\r\nVisit chip webpage for status");
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-start-page-end-of-life"));
  Choose(3025, "KSX5331");
  EXPECT_EQ(Text(3690), "");
  QTest::mouseClick(Item<QCheckBox>(3689), Qt::LeftButton);
  const std::vector<std::string> again = Entries(3025);
  EXPECT_EQ(std::count(again.begin(), again.end(), "KSX5160"), 0);
}

TEST_F(StartPage, TheSelectorGuidesChoiceIsSelectedInItsList) {
  // The fake guide reads this name when the button is clicked, and the page then selects that part
  // in the general list, which loads its record too.
  log.guideChoice = "TPL-6420F";
  Open();
  QTest::mouseClick(Item<QPushButton>(3275), Qt::LeftButton);
  EXPECT_EQ(Item<QComboBox>(3025)->currentText().toStdString(), "TPL-6420F");
  EXPECT_EQ(design.GetOrCreateChipData()->modelName, "TPL-6420F");
}

TEST_F(StartPage, AConverterChipIsConfiguredBeforeLeavingAndARefusalKeepsThePage) {
  Open();
  Choose(3025, "KSX5331");
  // The loaded record and the list entry are both renamed in place. The index stays the same, so
  // leaving finds a converter name in both places.
  design.GetOrCreateChipData()->modelName = "KDV7308";
  Item<QComboBox>(3025)->setItemText(Item<QComboBox>(3025)->currentIndex(), "KDV7308");
  log.converterAccepts = false;
  EXPECT_EQ(page->CanLeave(), 0);
  EXPECT_EQ(log.converterRuns, 1);
  // The chip is committed before its configuration runs, and a refusal does not undo that: type
  // and converter mark stay set although the page is kept.
  EXPECT_EQ(design.chipType.GetCode(), 500);
  EXPECT_EQ(design.IsConverterClockDesign(), 1);
  log.converterAccepts = true;
  EXPECT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(log.converterRuns, 2);
}

// Back to the page with a converter chip: the configuration opens at once and, accepted, the wizard moves on.
TEST_F(StartPage, ComingBackWithAConverterChipReopensItsConfigurationAndMovesOn) {
  design.chipKind = 0;
  design.SetChipName("KDV7308");
  design.SetChipPreselected(1);
  // A route left over from an earlier pass; the return visit below must empty it.
  state.pageRoute = {312, 228, 299};
  WizardPropSheet sheet;
  auto* start = new PLLWizStartChipOption(design, &state, std::make_unique<FakeServices>(log));
  sheet.AddPage(start);
  sheet.AddPage(new WizardPlaceholderPage(274, "Corvelle Starting Options", "The basic questions.", &state));
  sheet.show();
  ASSERT_EQ(wizardtest::ActiveId(sheet), 312);
  // The forward visit does not run it.
  EXPECT_EQ(log.converterRuns, 0);
  state.movingForward = 0;
  log.converterAccepts = false;
  // Called directly to play the return visit, with movingForward at 0 as the only sign that the
  // user came back.
  start->OnSetActive();
  EXPECT_EQ(log.converterRuns, 1);
  EXPECT_TRUE(state.pageRoute.empty());
  EXPECT_EQ(start->AutoAdvanced(), 0);
  // Delivers any queued move. Still being on 312 afterwards proves that a refusal queued none.
  QApplication::processEvents();
  EXPECT_EQ(wizardtest::ActiveId(sheet), 312);

  log.converterAccepts = true;
  start->OnSetActive();
  EXPECT_EQ(log.converterRuns, 2);
  EXPECT_EQ(start->AutoAdvanced(), 1);
  EXPECT_EQ(design.IsConverterClockDesign(), 1);
  // The move on waits for the activation to end.
  EXPECT_EQ(wizardtest::ActiveId(sheet), 312);
  QApplication::processEvents();
  EXPECT_EQ(wizardtest::ActiveId(sheet), 274);
  // Leaving with a converter chip normally runs the configuration, as the test before shows. The
  // unchanged count means the automatic move does not ask a second time.
  EXPECT_EQ(log.converterRuns, 2);
}

TEST(ConverterConfiguration, WithoutAnInstalledConfigurationTheChipIsRefusedWithAMessage) {
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped(boxes);
  PLLContext design;
  design.SetChipName("KDV7303");
  EXPECT_FALSE(RunInstalledConverterConfiguration(design, nullptr));
  EXPECT_EQ(boxes.Texts().size(), 1u);
  int calls = 0;
  // Counts and accepts in one expression: the first call makes calls 1, and 1 > 0 is true.
  SetConverterConfigurationRunner([&calls](PLLContext&, WizardPage*) { return ++calls > 0; });
  EXPECT_TRUE(RunInstalledConverterConfiguration(design, nullptr));
  EXPECT_EQ(calls, 1);
  // The runner outlives this test and its lambda refers to the local counter, so it has to be
  // removed before the function returns.
  SetConverterConfigurationRunner(nullptr);
}

}  // namespace
