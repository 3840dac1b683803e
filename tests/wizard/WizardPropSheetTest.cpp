// The page protocol on a sheet of recording pages: what Next, Back and Finish check and store, where they
// go, the buttons, help and the pages' helpers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/RadioGroup.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"

namespace {

using wizardtest::ActiveId;
using wizardtest::Buttons;
using wizardtest::Click;

// Logs every protocol step as "<id> <step>"; its check passes while `valid` is set.
class RecordingPage : public WizardPage {
 public:
  RecordingPage(int id, WizardState* state, std::vector<std::string>& log)
      : WizardPage(id, state), log_(log) {
    setWindowTitle(QString::number(id));
  }
  int Validate() override {
    Log("Validate");
    return valid;
  }
  void LoadFromDesign() override { Log("Load"); }
  void StoreToDesign() override { Log("Store"); }
  int CanLeave() override { return canLeave; }
  bool DoDataExchange(bool save) override {
    if (save) Log("Exchange");
    return exchanges;
  }

  int valid = 1;
  int canLeave = 1;
  bool exchanges = true;

 private:
  void Log(const char* step) { log_.push_back(std::to_string(pageId) + " " + step); }
  std::vector<std::string>& log_;
};

struct SheetFixture : ::testing::Test {
  std::vector<std::string> log;
  WizardState state;
  WizardPropSheet sheet;
  std::vector<RecordingPage*> pages;

  // Pages 10, 20, 30, ... in that order; the last is the sheet's last page.
  void Build(std::initializer_list<int> ids, WizardState* shared) {
    for (int id : ids) {
      pages.push_back(new RecordingPage(id, shared, log));
      sheet.AddPage(pages.back());
    }
    sheet.show();
    log.clear();
  }
  RecordingPage& Page(int id) { return *static_cast<RecordingPage*>(sheet.FindPage(id)); }
};

TEST_F(SheetFixture, PagesAreLinkedInTheOrderAddedAndTheFirstIsRemembered) {
  Build({10, 20, 30}, &state);
  EXPECT_EQ(Page(10).prevPageId, 0);
  EXPECT_EQ(Page(10).nextPageId, 20);
  EXPECT_EQ(Page(20).prevPageId, 10);
  EXPECT_EQ(Page(20).nextPageId, 30);
  EXPECT_EQ(Page(30).nextPageId, 0);
  EXPECT_TRUE(sheet.IsFirstPage(10));
  EXPECT_FALSE(sheet.IsFirstPage(20));
  EXPECT_EQ(sheet.FindPage(40), nullptr);
  EXPECT_EQ(ActiveId(sheet), 10);
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("10"));
}

// Next runs the check in the kill-active that follows; a failed check keeps the page and stores nothing.
TEST_F(SheetFixture, NextOnAnInvalidPageKeepsItAndStoresNothing) {
  Build({10, 20, 30}, &state);
  Page(10).valid = 0;
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"10 Exchange", "10 Validate"}));
  EXPECT_EQ(Page(10).checkPending, 1);
  EXPECT_EQ(Page(10).validateOnLeave, 0);

  log.clear();
  Page(10).valid = 1;
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 20);
  EXPECT_EQ(log, (std::vector<std::string>{"10 Exchange", "10 Validate", "10 Store", "20 Load"}));
  EXPECT_EQ(Page(10).leftForward, 1);
  EXPECT_EQ(Page(20).backPageId, 10);

  // A page that refuses to be left is not even checked; a refused exchange is never validated.
  log.clear();
  Page(20).canLeave = 0;
  Click(sheet.NextButton());
  Page(20).canLeave = 1;
  Page(20).exchanges = false;
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 20);
  EXPECT_EQ(log, (std::vector<std::string>{"20 Exchange"}));
}

TEST_F(SheetFixture, BackNeitherValidatesNorStoresThePageItLeaves) {
  Build({10, 20, 30}, &state);
  Click(sheet.NextButton());
  Page(20).valid = 0;
  log.clear();
  Click(sheet.BackButton());
  EXPECT_EQ(ActiveId(sheet), 10);
  EXPECT_EQ(state.movingForward, 0);
  // The page shown again reads the record afresh.
  EXPECT_EQ(log, (std::vector<std::string>{"20 Exchange", "10 Load"}));
  EXPECT_EQ(Page(20).checkPending, 0);
  EXPECT_EQ(Buttons(sheet), "N") << "the first page has no page that led to it";
}

TEST_F(SheetFixture, FinishEndsTheSheetOnlyWhenTheLastCheckPasses) {
  // The page before the tutorial page is the last ordinary one.
  state.tutorialPageId = 30;
  Build({10, 20, 30}, &state);
  Click(sheet.NextButton());
  Page(20).valid = 0;
  int result = 0;
  QObject::connect(&sheet, &QDialog::finished, [&result](int r) { result = r; });
  Click(sheet.FinishButton());
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(sheet.isVisible());
  Page(20).valid = 1;
  log.clear();
  Click(sheet.FinishButton());
  EXPECT_EQ(result, WizardPropSheet::kFinishCommand);
  EXPECT_EQ(log, (std::vector<std::string>{"20 Exchange", "20 Validate", "20 Store"}));
}

TEST_F(SheetFixture, CancelEndsWithoutCheckingOrStoring) {
  Build({10, 20}, &state);
  int result = 0;
  QObject::connect(&sheet, &QDialog::finished, [&result](int r) { result = r; });
  Click(sheet.CancelButton());
  EXPECT_EQ(result, WizardPropSheet::kCancelCommand);
  EXPECT_TRUE(log.empty());
}

// Without a shared state a page follows the sheet's order and shows Finish on the last page.
TEST_F(SheetFixture, WithoutAStateThePagesFollowTheSheetsOrder) {
  Build({10, 20, 30}, nullptr);
  EXPECT_EQ(Buttons(sheet), "N");
  Click(sheet.NextButton());
  EXPECT_EQ(Buttons(sheet), "BN");
  Click(sheet.NextButton());
  EXPECT_EQ(Buttons(sheet), "BF");
  Click(sheet.BackButton());
  EXPECT_EQ(ActiveId(sheet), 20);
  EXPECT_EQ(Page(20).IsMovingForward(), 1);
}

// The route set by a configuration takes the wizard past the pages it leaves out, and Back retraces it.
TEST_F(SheetFixture, ThePageRouteChoosesTheNextPageAndBackRetracesIt) {
  state.pageRoute = {10, 40, 50};
  Build({10, 20, 30, 40, 50}, &state);
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 40);
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 50);
  // Off the route's end the page's own order takes over.
  EXPECT_EQ(Page(50).GetNextPageId(), 0);
  Click(sheet.BackButton());
  Click(sheet.BackButton());
  EXPECT_EQ(ActiveId(sheet), 10);
}

TEST_F(SheetFixture, EnableForwardTakesNextOrFinishAwayAndGivesThemBack) {
  state.tutorialPageId = 30;
  Build({10, 20, 30}, &state);
  Page(10).EnableForward(false);
  EXPECT_EQ(Buttons(sheet), "");
  Page(10).EnableForward(true);
  EXPECT_EQ(Buttons(sheet), "N");
  Click(sheet.NextButton());
  // The page before the tutorial page is the last ordinary one: it finishes.
  EXPECT_EQ(Buttons(sheet), "BF");
  Page(20).EnableForward(false);
  EXPECT_EQ(Buttons(sheet), "Bf");
  EXPECT_EQ(sheet.GetWizardButtons(), WizardPage::kBack | WizardPage::kDisabledFinish);
}

TEST_F(SheetFixture, HelpOpensTheTopicOfThePageShown) {
  platform::RecordingHelpSink help;
  platform::ScopedHelpSink scoped(help);
  Build({226, 299}, &state);
  Click(sheet.HelpButton());
  Click(sheet.NextButton());
  Click(sheet.HelpButton());
  QTest::keyClick(&sheet, Qt::Key_F1);
  EXPECT_EQ(help.Contexts(), (std::vector<int>{0x200E2, 0x2012B, 0x2012B}));
}

TEST_F(SheetFixture, ATitleSetsTheSheetsCaptionWhenThePageShows) {
  Build({10, 20}, &state);
  Page(20).title = "Custom Caption";
  Click(sheet.NextButton());
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Custom Caption"));
  Click(sheet.BackButton());
  EXPECT_EQ(sheet.windowTitle(), QStringLiteral("10"));
}

// A page with one value box, as the pages with values have: a value above 0 is taken, any other refused.
class ValuePage : public RecordingPage, public YAUpdateSource {
 public:
  ValuePage(int id, WizardState* state, std::vector<std::string>& log) : RecordingPage(id, state, log) {
    value.Init("Value", this, 1, "Hz", 10, ELDoubleFlags::EngMultipliers, 0);
    box = new ELDblEdit(this);
    box->setGeometry(10, 10, 120, 24);
  }
  void OnInitDialog() override {
    value.AttachView(box);
    RecordingPage::OnInitDialog();
  }
  // What the page reads from its value as it is left, before the next page shows.
  bool DoDataExchange(bool save) override {
    if (save) left = value.Value();
    return RecordingPage::DoDataExchange(save);
  }
  int CheckUpdate(int) override { return value.Value() > 0 ? 1 : 0; }
  int IsWindow() const override { return 1; }

  ELDouble value;
  double left = 0;
  ELDblEdit* box;
};

// However the way on is pressed, the text still in the focused box is the page's value before the page is
// left; a value the box refuses keeps the page, as a click elsewhere would.
struct LeavingCase {
  const char* name;
  std::function<void(WizardPropSheet&, ELDblEdit&)> press;
  const char* typed;
  int shownAfter;
  double valueAfter;
  bool refused;
};

// A button's mnemonic presses it as a click that shows for a moment: it acts once the moment is over.
void AltKey(WizardPropSheet&, ELDblEdit& box, Qt::Key key) {
  ASSERT_TRUE(box.hasFocus());
  QTest::keyClick(&box, key, Qt::AltModifier);
  QTest::qWait(300);
}

// clang-format off
const LeavingCase kLeaving[] = {
    {"NextByItsMnemonic",          [](WizardPropSheet& s, ELDblEdit& b) { AltKey(s, b, Qt::Key_N); },                  "77",  30, 77, false},
    {"NextByReturn",               [](WizardPropSheet&, ELDblEdit& b) { QTest::keyClick(&b, Qt::Key_Return); },       "77",  30, 77, false},
    {"NextByAClick",               [](WizardPropSheet& s, ELDblEdit&) { QTest::mouseClick(s.NextButton(), Qt::LeftButton); }, "77", 30, 77, false},
    {"BackByItsMnemonic",          [](WizardPropSheet& s, ELDblEdit& b) { AltKey(s, b, Qt::Key_B); },                  "77",  10, 77, false},
    {"ARefusedValueKeepsThePage",  [](WizardPropSheet& s, ELDblEdit& b) { AltKey(s, b, Qt::Key_N); },                  "-5",  20, 10, true},
};
// clang-format on

class LeavingAPage : public SheetFixture, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingAPage, TakesTheValueStillBeingTyped) {
  const LeavingCase& c = GetParam();
  auto* first = new RecordingPage(10, &state, log);
  auto* page = new ValuePage(20, &state, log);
  auto* last = new RecordingPage(30, &state, log);
  for (WizardPage* p : std::initializer_list<WizardPage*>{first, page, last}) sheet.AddPage(p);
  sheet.show();
  sheet.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  Click(sheet.NextButton());
  ASSERT_EQ(ActiveId(sheet), 20);
  wizardtest::TypeOver(page->box, c.typed);
  c.press(sheet, *page->box);
  EXPECT_EQ(page->value.Value(), c.valueAfter);
  if (!c.refused) {
    EXPECT_EQ(page->left, c.valueAfter) << "the page was left with the value it had before";
  }
  EXPECT_EQ(ActiveId(sheet), c.shownAfter);
  if (c.refused) {
    EXPECT_TRUE(page->box->hasFocus()) << "the refused box takes the focus back";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingAPage, ::testing::ValuesIn(kLeaving),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WizardPageHelpers, FillComboWithFilesAddsTheTitlesOfMatchingFilesOnly) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ostrel-wizard-files-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.lib");
  for (const char* name : {"Veltronic.lib", "Abel.lib", "notes.txt", "two.part.lib", "x.libx"})
    std::ofstream(dir / name) << "x";
  WizardPage page(1, nullptr);
  QComboBox combo;
  combo.addItem(QStringLiteral("stale"));
  EXPECT_EQ(page.FillComboWithFiles(dir.string() + "/", &combo, "*.lib"), 3);
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  EXPECT_EQ(items, (QStringList{"Abel", "Veltronic", "two.part"}));
  EXPECT_EQ(page.FillComboWithFiles((dir / "missing").string() + "/", &combo, "*.lib"), 0);
  EXPECT_EQ(combo.count(), 0);
  std::filesystem::remove_all(dir);
}

TEST(WizardPageHelpers, DialogItemsAreFoundByIdentifierAndAbsentOnesAreLeftAlone) {
  QWidget dialog;
  auto* edit = new QLineEdit(&dialog);
  SetDialogItemId(edit, 3001);
  auto* first = new QRadioButton(QStringLiteral("one"), &dialog);
  auto* second = new QRadioButton(QStringLiteral("two"), &dialog);
  platform::gui::StartGroup(first);
  SetDialogItemId(first, 3002);
  EXPECT_EQ(GetDialogItem(&dialog, 3001), edit);
  EXPECT_EQ(GetDialogItem(&dialog, 3999), nullptr);
  EnableDialogItem(&dialog, 3001, false);
  EnableDialogItem(&dialog, 3999, false);
  EXPECT_FALSE(edit->isEnabled());
  int index = 1;
  ExchangeRadioGroup(&dialog, 3002, &index, false);
  EXPECT_TRUE(second->isChecked());
  index = 7;
  ExchangeRadioGroup(&dialog, 3999, &index, true);
  EXPECT_EQ(index, 7);
}

}  // namespace
