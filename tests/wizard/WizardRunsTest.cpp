// Whole wizard runs outside the tutorial, through the real sheet and pages: on each page the user's
// choices are made on its controls, then Next, to Finish; the route taken is the one the pages' rules
// give for the design, and the finished record makes a workbook whose loop recalculates as designed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <map>

#include "analysis/FrequencyAnalysis.h"
#include "analysis/FrequencyPass.h"
#include "analysis/PLLManager.h"
#include "app/CYAApp.h"
#include "app/HeadlessWorkbookView.h"
#include "app/PLLWorkbookDoc.h"
#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOShortformSource.h"
#include "library/ELObjTemplate.h"
#include "library/ObjectTemplates.h"
#include "library/VCOShortformCatalogue.h"
#include "library/VCOShortformSelList.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/RecordingSinks.h"
#include "presentation/PlotDocContext.h"
#include "presentation/PlotFormattedText.h"
#include "schematic/YASchematicLib.h"
#include "tests/wizard/MeasuredLoop.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/CConfigDialog.h"
#include "wizard/ConfigKDV764x.h"
#include "wizard/ConfigTxLoopKSX5563.h"
#include "wizard/ConverterClockDialog.h"
#include "wizard/DesignWizard.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizPrescalerPage.h"
#include "wizard/PLLWizStartChipOption.h"
#include "wizard/PLLWizTranslationLoopOptions.h"
#include "wizard/TxLoopConfigDialog.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = OSTREL_BINARY_DIR "/data/";

// The program's folders: a copy of the shipped libraries (pages write their caches beside them) and the
// build's data folder as the resources.
class LibraryShell : public YAShell {
 public:
  LibraryShell() {
    fs::copy(kData + "libraries", root_.path().toStdString(), fs::copy_options::recursive);
    SetShell(this);
  }
  ~LibraryShell() override { SetShell(nullptr); }
  LibraryShell(const LibraryShell&) = delete;
  LibraryShell& operator=(const LibraryShell&) = delete;
  std::string GetAppPath(int kind) override {
    const std::string root = root_.path().toStdString() + "/";
    switch (kind) {
      case 2:
        return root + "Chip5.80/";
      case 3:
      case 7:
        return root + "VCO/";
      case 4:
        return root + "Ref/";
      case 5:
        return root + "Prescaler/";
      case 6:
        return root + "OpAmp/";
      case 9:
        return root + "ChipX/";
      case 10:
        return kData;
      default:
        return std::string();
    }
  }

 private:
  QTemporaryDir root_;
};

// What the user does on the page shown, by its controls.
class PageHands {
 public:
  explicit PageHands(WizardPage& page) : page_(page) {}
  template <class T>
  T* Item(int id) const {
    auto* item = dynamic_cast<T*>(GetDialogItem(&page_, id));
    EXPECT_NE(item, nullptr) << "control " << id << " on page " << page_.pageId;
    return item;
  }
  void Click(int id) const {
    if (auto* button = Item<QAbstractButton>(id)) {
      EXPECT_TRUE(button->isVisible() && button->isEnabled()) << id;
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
  }
  // Steps a closed list to the entry by keys, as the user does.
  void Choose(int id, const std::string& entry) const {
    QComboBox* list = Item<QComboBox>(id);
    if (!list) return;
    const int at = list->findText(QString::fromStdString(entry));
    std::string entries;
    for (int i = 0; i < list->count(); ++i) entries += " " + list->itemText(i).toStdString();
    ASSERT_GE(at, 0) << entry << " in list " << id << " on page " << page_.pageId << ":" << entries;
    list->setFocus();
    while (list->currentIndex() < at) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > at) QTest::keyClick(list, Qt::Key_Up);
  }
  // The page as its own kind, for what only it offers.
  template <class P>
  P& As() const {
    return dynamic_cast<P&>(page_);
  }
  // Types over the value and moves on with Tab, as the user does (Return would press Next).
  void Type(int id, const std::string& text) const {
    ELDblEdit* edit = Item<ELDblEdit>(id);
    if (!edit) return;
    edit->setFocus();
    EXPECT_TRUE(edit->hasFocus()) << "the value " << id << " on page " << page_.pageId << " took no focus";
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(edit->hasFocus()) << "Tab left the value " << id << " on page " << page_.pageId;
  }

 private:
  WizardPage& page_;
};

using PageAction = std::function<void(const PageHands&)>;

// The special-chip configurations as their dialogs run them, without the window: the design each opens
// with, checked and committed, as OK does when it is pressed at once.
class ConfigurationsByDefault : public ConfigDialogHost {
 public:
  ConfigurationsByDefault() {
    SetConverterConfigurationRunner([this](PLLContext& design, WizardPage* caller) {
      ConfigKDV764x configuration(design);
      return Run(configuration, caller);
    });
    SetTranslationLoopConfigurationRunner(
        [this](PLLContext& design, WizardPage* caller, const std::string& pfdChip, int options) {
          ConfigTxLoopKSX5563 configuration(design, pfdChip, options);
          return Run(configuration, caller);
        });
  }
  ~ConfigurationsByDefault() override {
    SetConverterConfigurationRunner(nullptr);
    SetTranslationLoopConfigurationRunner(nullptr);
  }
  ConfigurationsByDefault(const ConfigurationsByDefault&) = delete;
  ConfigurationsByDefault& operator=(const ConfigurationsByDefault&) = delete;
  void EnableNext(bool on) override { nextEnabled = on; }
  void SetMessageText(const std::vector<std::string>* lines) override {
    shown = lines ? *lines : std::vector<std::string>{};
  }
  bool Run(ConfigDlgConfiguration& configuration, WizardPage* caller) {
    configuration.callerPage = caller;
    configuration.SetHost(this);
    nextEnabled = true;
    configuration.Initialise();
    std::vector<std::string> errors;
    if (!nextEnabled || !configuration.Validate(errors)) {
      std::string lines;
      for (const std::string& line : shown) lines += "\n" + line;
      ADD_FAILURE() << "the configuration's design is refused: " << (errors.empty() ? "" : errors.front())
                    << lines;
      return false;
    }
    configuration.Commit();
    return true;
  }
  bool nextEnabled = true;
  std::vector<std::string> shown;
};

using wizardtest::Measure;
using wizardtest::MeasuredLoop;

struct RunCase {
  const char* name;
  // The record before the wizard runs on it; null for a new design.
  std::function<void(PLLContext&)> prepare;
  // The user's hand on each page before Next; pages without one are left as they open.
  std::map<int, PageAction> hands;
  // The pages shown, in order, as the pages' rules send a design of this kind.
  std::vector<int> route;
  // The design's choices as the finished record, and the record read back from the workbook, hold them.
  std::function<void(const PLLContext&)> check;
  // What only the finished record holds.
  std::function<void(const PLLContext&)> wizardOnly;
  // The loop the setup page was given.
  double bandwidth, phaseMargin;
  // The reference the workbook runs from (a library model's record carries no frequency of its own).
  double reference;
};

class WizardRuns : public ::testing::TestWithParam<RunCase> {
 protected:
  WizardRuns() {
    RegisterLoopFilterTypes();
    RegisterPlotObjectMakers();
    RegisterResultsTextMaker();
    // The loop schematic is the schematic layer's; the loop-filter page shows the symbol library.
    PLLManager::SetSchematicMaker(nullptr);
    LoadSchematicLibs(kData);
    templates.Load("templates.dat");
    SetObjectTemplates(&templates);
    // The program's catalogue, which the frequency page asks for the maker's VCO modules.
    previousCatalogue = VCOShortformSource::SetCurrent(&VCOShortformCatalogue::Instance());
    // The VCO libraries' short-form caches, which the VCO page lists the models from, built as the
    // program builds them at start-up.
    PLLContext none;
    VCOShortformSelList caches(&none, false, false, 1);
    caches.SetLibraryKind(1, false);
    caches.SetLibraryKind(2, false);
  }
  ~WizardRuns() override {
    VCOShortformSource::SetCurrent(previousCatalogue);
    SetObjectTemplates(nullptr);
    SetSchematicLib(1, nullptr);
    SetSchematicLib(2, nullptr);
  }

  // The run of a case to Finish, and the workbook of its record.
  void RunToFinishAndRecalculate(const RunCase& c);

  // Shows each page, lets the hands work, presses Next and at last Finish; the pages shown.
  std::vector<int> Drive(DesignWizard& wizard, const std::map<int, PageAction>& hands) {
    WizardPropSheet& sheet = wizard.Sheet();
    sheet.show();
    std::vector<int> shown;
    for (int step = 0; step < 20; ++step) {
      WizardPage* page = sheet.GetActivePage();
      if (!page) break;
      // The user's keys go to the active window, and Tab moves the focus only there; a dialog that was
      // shown on the way gives the activation back.
      sheet.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
      shown.push_back(page->pageId);
      if (auto hand = hands.find(page->pageId); hand != hands.end()) hand->second(PageHands(*page));
      if (sheet.FinishButton()->isVisible()) {
        wizardtest::Click(sheet.FinishButton());
        break;
      }
      wizardtest::Click(sheet.NextButton());
      if (sheet.GetActivePage() == page) {
        ADD_FAILURE() << "Next stayed on page " << page->pageId;
        break;
      }
    }
    return shown;
  }

  LibraryShell shell;
  ELObjTemplateManager templates;
  ConfigurationsByDefault configurations;
  VCOShortformSource* previousCatalogue = nullptr;
  wizardtest::CancelledChipPageDialogs chipDialogs;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  // The record as File New makes it.
  std::unique_ptr<PLLContext> record = CYAApp::NewDesignRecord();
  PLLContext& design = *record;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void WizardRuns::RunToFinishAndRecalculate(const RunCase& c) {
  if (c.prepare) c.prepare(design);
  DesignWizard::Options options;
  DesignWizard wizard(design, options);
  EXPECT_EQ(Drive(wizard, c.hands), c.route);
  ASSERT_EQ(wizard.Sheet().result(), WizardPropSheet::kFinishCommand) << Joined(boxes.Texts());
  EXPECT_TRUE(wizard.Conclude(wizard.Sheet().result()));
  EXPECT_TRUE(boxes.Texts().empty()) << Joined(boxes.Texts());
  c.check(design);
  if (c.wizardOnly) c.wizardOnly(design);
  EXPECT_DOUBLE_EQ(design.loopFilter.loopBandwidth, c.bandwidth);
  EXPECT_DOUBLE_EQ(design.loopFilter.phaseMargin, c.phaseMargin);

  // The workbook File New makes from the record, with its windows, recalculated as it opens.
  PLLWorkbookDoc doc;
  doc.OnNewDocument();
  doc.SetPendingDesign(&design);
  HeadlessWorkbookWindows windows;
  windows.Attach(doc);
  EXPECT_EQ(windows.log.Text(), "");
  EXPECT_TRUE(boxes.Texts().empty()) << Joined(boxes.Texts());
  ASSERT_NE(doc.GetSystem(), nullptr);
  const MeasuredLoop loop = Measure(doc.GetSystem()->GetFrequencyAnalysis()->Pass());
  ASSERT_TRUE(std::isfinite(loop.bandwidth) && std::isfinite(loop.phaseMargin));
  // The filter is designed from the two figures; the loop it makes meets them.
  EXPECT_NEAR(loop.bandwidth / c.bandwidth, 1.0, 0.01) << loop.bandwidth;
  EXPECT_NEAR(loop.phaseMargin, c.phaseMargin, 0.5);
  EXPECT_DOUBLE_EQ(doc.GetSystem()->GetReferenceFrequency(), c.reference);

  // The design read back from the workbook's components, as "PLL Configuration" reads it, holds the same
  // choices.
  PLLContext back;
  doc.GetSystem()->FillContext(&back);
  c.check(back);
}

TEST_P(WizardRuns, ReachFinishAlongTheirRouteAndTheWorkbookRecalculates) {
  RunToFinishAndRecalculate(GetParam());
}

// The configurations in their own dialogs, confirmed by a click on OK as soon as each shows.
class WizardRunsWithTheDialogs : public WizardRuns {
 protected:
  WizardRunsWithTheDialogs() {
    SetConverterConfigurationRunner([](PLLContext& design, WizardPage* caller) {
      PressOKWhenShown();
      return RunConverterClockDialog(design, caller);
    });
    SetTranslationLoopConfigurationRunner(
        [](PLLContext& design, WizardPage* caller, const std::string& pfdChip, int options) {
          PressOKWhenShown();
          return RunTxLoopConfigDialog(design, caller, pfdChip, options);
        });
  }
  static void PressOKWhenShown() {
    QTimer::singleShot(0, [] {
      auto* shown = dynamic_cast<CConfigDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr) << "no configuration dialog shown";
      QTest::mouseClick(shown->OkButton(), Qt::LeftButton);
      if (shown->isVisible()) {
        ADD_FAILURE() << "OK kept the configuration dialog open";
        shown->reject();
      }
    });
  }
};

TEST_P(WizardRunsWithTheDialogs, ReachFinishAlongTheirRouteAndTheWorkbookRecalculates) {
  RunToFinishAndRecalculate(GetParam());
}

// The loop figures typed on the setup page.
PageAction SetupLoop(const char* bandwidth, const char* phaseMargin) {
  return [=](const PageHands& on) {
    on.Type(3338, bandwidth);
    on.Type(3339, phaseMargin);
  };
}

// clang-format off
const RunCase kRuns[] = {
    // A fractional-N design whose plan suits one of the maker's VCO modules: the module is taken, so the
    // VCO page is passed over, and the chip is chosen on the chip page.
    {"FractionalNWithAVCOModule",
     nullptr,
     {{274, [](const PageHands& on) { on.Click(3252); }},
      {225, [](const PageHands& on) { on.Type(3039, "2.5G"); on.Type(3038, "2.3G"); on.Type(3040, "200k"); }},
      {226, [](const PageHands& on) { on.Choose(3025, "KSX5371"); }},
      {299, SetupLoop("20k", "50")}},
     {312, 274, 225, 232, 226, 229, 228, 299},
     [](const PLLContext& d) {
       EXPECT_EQ(d.chipName, "KSX5371");
       EXPECT_TRUE(d.IsFractionalN());
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 2.3e9);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 2.5e9);
       // The fractional defaults enter the phase-detector frequency; the modulus the chip page chose
       // divides it into the channel spacing.
       EXPECT_DOUBLE_EQ(d.pdFrequency, 200e3);
       ASSERT_GE(d.modulus, 2);
       EXPECT_DOUBLE_EQ(d.channelSpacing, d.pdFrequency / d.modulus);
       EXPECT_EQ(d.vcoModelName, "VVM-2400D");
     },
     nullptr,
     20e3, 50, 10e6},
    // The tutorial's loop made from File New without the tutorial: its lock-detect circuit and other
    // parameters are reset as a new design's, so the loop meets the 2.5 kHz and 45 degrees asked for.
    {"IntegerNOnTheTutorialChip",
     nullptr,
     {{225, [](const PageHands& on) { on.Type(3039, "130M"); on.Type(3038, "100M"); on.Type(3040, "25k"); }},
      {226, [](const PageHands& on) { on.Choose(3025, "KSX5331"); }},
      {299, SetupLoop("2.5k", "45")}},
     {312, 274, 225, 226, 229, 227, 228, 299},
     [](const PLLContext& d) {
       EXPECT_EQ(d.chipName, "KSX5331");
       EXPECT_FALSE(d.IsFractionalN());
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 100e6);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 130e6);
       EXPECT_DOUBLE_EQ(d.channelSpacing, 25e3);
     },
     nullptr,
     2.5e3, 45, 10e6},
    // An integer-N design above the chip's range: a library prescaler divides the VCO by 8 (its larger
    // ratio) before the chip, and the VCO page follows the loop-filter page as no module was taken.
    {"IntegerNWithAnExternalPrescaler",
     nullptr,
     {{225, [](const PageHands& on) { on.Type(3039, "8.4G"); on.Type(3038, "8G"); on.Type(3040, "1M"); on.Click(3361); }},
      {305, [](const PageHands& on) { on.Click(3358); on.Choose(3356, "Tessaly_Prescalers"); on.Choose(3357, "TSP-804");
         QTest::mouseClick(on.As<PLLWizPrescalerPage>().Arrow(3585, true), Qt::LeftButton); }},
      {226, [](const PageHands& on) { on.Choose(3025, "TPL-2208"); }},
      {299, SetupLoop("100k", "45")}},
     {312, 274, 225, 305, 226, 229, 227, 228, 299},
     [](const PLLContext& d) {
       EXPECT_EQ(d.chipName, "TPL-2208");
       EXPECT_FALSE(d.IsFractionalN());
       EXPECT_TRUE(d.HasExternalPrescaler());
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 8e9);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 8.4e9);
       EXPECT_EQ(d.prescalerModelName, "TSP-804");
       EXPECT_EQ(d.prescalerRatio, 8);
       // The integer-N defaults enter the phase-detector frequency: the channels at the VCO are 8 times it.
       EXPECT_DOUBLE_EQ(d.pdFrequency, 1e6);
       EXPECT_DOUBLE_EQ(d.channelSpacing, 8e6);
     },
     nullptr,
     100e3, 45, 10e6},
    // A data converter's clock PLL: the start page's configuration designs the loop and sends the wizard
    // to the reference page and the setup page.
    {"ConverterClock",
     nullptr,
     {{312, [](const PageHands& on) { on.Click(3556); on.Choose(3538, "KDV7308"); }},
      {299, SetupLoop("300k", "55")}},
     {312, 228, 299},
     [](const PLLContext& d) {
       EXPECT_EQ(d.chipName, "KDV7308");
       EXPECT_TRUE(d.IsConverterClockDesign());
       // The chip's default design: a 6 GHz clock from a 12 GHz VCO divided by 2, a 500 MHz reference.
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 6e9);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 6e9);
       EXPECT_DOUBLE_EQ(d.referenceFrequency, 500e6);
       EXPECT_EQ(d.referenceKind, 1);
       EXPECT_EQ(d.vcoModelName, "KDV7308");
       EXPECT_EQ(d.vcoDivider, 2);
     },
     nullptr,
     300e3, 55, 500e6},
    // A chip with two reference amplifiers, chosen on the start page: the chip-family page follows the
    // reference page; a library VCO and a library reference.
    {"ChipWithTwoReferenceAmplifiers",
     nullptr,
     {{312, [](const PageHands& on) { on.Choose(3025, "KSX5124"); }},
      {225, [](const PageHands& on) { on.Type(3039, "2.15G"); on.Type(3038, "2.05G"); on.Type(3040, "1M"); }},
      {227, [](const PageHands& on) { on.Click(3030); on.Choose(3028, "Halvard_VCO"); on.Choose(3029, "HMV-2100D"); }},
      {228, [](const PageHands& on) { on.Click(3034); on.Choose(3032, "Orvane_Reference"); on.Choose(3033, "OCX-100"); }},
      {354, [](const PageHands& on) { on.Type(3684, "5"); on.Click(3677); }},
      {299, SetupLoop("50k", "50")}},
     {312, 274, 225, 226, 229, 227, 228, 354, 299},
     [](const PLLContext& d) {
       EXPECT_EQ(d.chipName, "KSX5124");
       EXPECT_FALSE(d.IsFractionalN());
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 2.05e9);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 2.15e9);
       EXPECT_DOUBLE_EQ(d.channelSpacing, 1e6);
       EXPECT_EQ(d.vcoModelName, "HMV-2100D");
       EXPECT_EQ(d.referenceKind, 0);
       EXPECT_EQ(d.referenceLibraryFile, "Orvane_Reference");
       EXPECT_EQ(d.referenceModelName, "OCX-100");
       // The low-noise amplifier for a 5 V/ns reference edge (typed in V/ns), which the workbook's chip
       // models and keeps.
       ASSERT_NE(d.libraryChipData, nullptr);
       EXPECT_EQ(d.libraryChipData->refAmpIndex, 1);
       EXPECT_DOUBLE_EQ(d.libraryChipData->refInput.slewRate, 5e9);
     },
     nullptr,
     50e3, 50, 100e6},
    // "PLL Configuration" on a translation-loop design (a new design never starts one): the starting
    // options go to the loop's options page, whose configuration routes the wizard through the loop
    // filter, reference, local oscillator and setup pages.
    {"TranslationLoop",
     [](PLLContext& d) {
       // The fixed loop committed when the design was made: 1.5 GHz from a 6 GHz VCO over 4, mixed with
       // a 7 GHz LO down to a 1 GHz IF that the KTZ274 divides by 56 to the PD frequency; inverted, as an
       // LO above the VCO needs. Pressing Next through gives it back as it was.
       d.SetTranslationLoopMode(1);
       d.GetTranslationLoopConfig()->SetFixedDesign(1.5e9, 1e9 / 56, 7e9, 4, 1, 56, 1, -1);
       d.minOutputFrequency = d.maxOutputFrequency = 1.5e9;
       d.SetReconfiguring(1);
       d.SetNewDesign(0);
     },
     {{352, [](const PageHands& on) { on.Choose(3551, "KTZ274"); on.Type(3640, "1.5G"); }},
      {224, [](const PageHands& on) { on.Click(3035); }},
      {299, SetupLoop("100k", "50")}},
     {274, 352, 229, 228, 224, 299},
     [](const PLLContext& d) {
       EXPECT_EQ(d.chipName, "KTZ274");
       EXPECT_TRUE(d.IsTranslationLoop());
       EXPECT_EQ(d.GetTranslationLoopMode(), 1);
       EXPECT_DOUBLE_EQ(d.minOutputFrequency, 1.5e9);
       EXPECT_DOUBLE_EQ(d.maxOutputFrequency, 1.5e9);
       EXPECT_DOUBLE_EQ(d.pdFrequency, 1e9 / 56);
       ASSERT_NE(d.GetTranslationLoopConfig(), nullptr);
       EXPECT_DOUBLE_EQ(d.GetTranslationLoopConfig()->fixedLOFrequency, 7e9);
       EXPECT_EQ(d.GetTranslationLoopConfig()->n, 56);
       EXPECT_EQ(d.vcoModelName, "KSX5563A");
       EXPECT_EQ(d.loKind, 1);
     },
     nullptr,
     100e3, 50, 1e9 / 56},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Routes, WizardRuns, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });
// Back from the setup page retraces each route page by page, past the pages the route skipped, and the
// same choices take the same way to Finish again.
TEST_P(WizardRuns, BackRetracesTheRouteAndNextGoesItAgain) {
  const RunCase& c = GetParam();
  if (c.prepare) c.prepare(design);
  DesignWizard wizard(design, DesignWizard::Options{});
  WizardPropSheet& sheet = wizard.Sheet();
  sheet.show();
  for (std::size_t i = 0; i + 1 < c.route.size(); ++i) {
    if (auto hand = c.hands.find(c.route[i]); hand != c.hands.end()) {
      sheet.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
      hand->second(PageHands(*sheet.GetActivePage()));
    }
    wizardtest::Click(sheet.NextButton());
  }
  ASSERT_EQ(wizardtest::ActiveId(sheet), c.route.back());
  std::vector<int> back{c.route.back()};
  while (sheet.BackButton()->isEnabled() && back.size() < 20) {
    wizardtest::Click(sheet.BackButton());
    back.push_back(wizardtest::ActiveId(sheet));
  }
  EXPECT_EQ(back, std::vector<int>(c.route.rbegin(), c.route.rend()));
  // The pages read the record again on the way forward (a new design's plan from its defaults): the user
  // makes the same choices once more.
  EXPECT_EQ(Drive(wizard, c.hands), c.route);
  EXPECT_EQ(sheet.result(), WizardPropSheet::kFinishCommand);
  EXPECT_TRUE(boxes.Texts().empty()) << Joined(boxes.Texts());
}

// The runs whose start or options page opens a configuration.
INSTANTIATE_TEST_SUITE_P(Routes, WizardRunsWithTheDialogs, ::testing::Values(kRuns[3], kRuns[5]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
