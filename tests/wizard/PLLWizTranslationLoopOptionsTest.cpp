// Tests of the translation-loop options page: the controls of each mode, the LO choice and count, the
// defaults on return, the PFD chips read from the shipped library, what Next stores and hands to the
// configuration, the coverage buttons on the values typed, and renders of the four modes.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/DialogEditText.h"
#include "controls/ELDblEdit.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/Interval.h"
#include "foundation/ValueWithUnits.h"
#include "platform/core/RecordingSinks.h"
#include "schematic/YASchematicLib.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/CConfigDialog.h"
#include "wizard/ConfigTxLoopKSX5563.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizTranslationLoopOptions.h"
#include "wizard/TxLoopConfigDialog.h"

namespace {

using Rules = PLLWizTranslationLoopRules;

const std::string kDataDir = OSTREL_BINARY_DIR "/data/";

// A copy of the shipped chip library, where the selector guide writes its cache, and the shipped VCO
// library the loop's configuration takes its VCO from.
class ShippedChipsHost : public wizardtest::LibraryFixtureHost {
 public:
  ShippedChipsHost() {
    Install("libraries/Chip5.80/Veltronic.lib", "Libs/Chip");
    Install("libraries/VCO/Veltronic.lib", "Libs/VCO");
  }
  // The chip library's key is installed with the program's data.
  std::string GetAppPath(int kind) override {
    if (kind == kProgramDataFolder) return kDataDir;
    return wizardtest::LibraryFixtureHost::GetAppPath(kind);
  }
};

// What the configuration was handed, and how it answers.
struct ConfigurationLog {
  int runs = 0;
  std::string chip;
  int options = -1;
  WizardPage* caller = nullptr;
  bool accepts = true;
};

struct LoopPage : ::testing::Test, wizardtest::PageItems<LoopPage> {
  LoopPage() {
    design.SetTranslationLoopMode(1);
    SetTranslationLoopConfigurationRunner(
        [this](PLLContext&, WizardPage* caller, const std::string& chip, int options) {
          ++log.runs;
          log.chip = chip;
          log.options = options;
          log.caller = caller;
          return log.accepts;
        });
    previousDialogs = PLLWizTranslationLoopOptions::SetDialogRunner([this](QDialog& dialog) {
      auto& text = static_cast<DialogEditText&>(dialog);
      reports.push_back(text.lines);
      return int(QDialog::Accepted);
    });
  }
  ~LoopPage() override {
    SetTranslationLoopConfigurationRunner(nullptr);
    PLLWizTranslationLoopOptions::SetDialogRunner(previousDialogs);
  }
  PLLWizTranslationLoopOptions& Open() {
    page = std::make_unique<PLLWizTranslationLoopOptions>(design, &state);
    return wizardtest::Opened(*page);
  }
  void ClickMode(int index) { QTest::mouseClick(Item<QRadioButton>(3260 + index), Qt::LeftButton); }
  void ChoosePFD(const std::string& name) {
    wizardtest::ChooseEntry(Item<QComboBox>(PLLWizTranslationLoopOptions::kPFDListId),
                            QString::fromStdString(name));
  }
  void Type(int valueId, const char* text) { wizardtest::TypeAndCommit(page->Edit(valueId), text); }
  double Value(int id) { return page->Rules().Get(id); }
  TranslationLoopConfig& Config() { return *design.GetTranslationLoopConfig(); }

  wizardtest::DataFolderShell shell;
  ShippedChipsHost host;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scopedBoxes{boxes};
  PLLContext design;
  WizardState state;
  ConfigurationLog log;
  std::vector<std::vector<std::string>> reports;
  PLLWizTranslationLoopOptions::DialogRunner previousDialogs;
  std::unique_ptr<PLLWizTranslationLoopOptions> page;
};

// The controls of the four modes, as the page's mode table lists them.
struct ModeCase {
  int index;
  bool outputMin;  // 3637, 3639
  const char* outputPrompt;
  const char* outputMaxLabel;
  bool pdFields;  // prompt 3661, 3641, 3643
  bool pdMax;     // 3642, 3644
  const char* pdMinLabel;
  bool reference;  // 3670, 3671
  bool count;      // 3652, 3654
  int loFields;
  const char* lo1Label;
  bool loChoiceByLO;  // 3645, 3656, 3658
  bool loChoiceByPD;  // 3651, 3657
  bool coverage;      // 3662, 3663
};

class ModeControls : public LoopPage, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeControls, FollowTheModeTable) {
  const ModeCase& c = GetParam();
  Open();
  ClickMode(c.index);
  const std::string what = "mode index " + std::to_string(c.index);
  EXPECT_EQ(Shown(3637), c.outputMin) << what;
  EXPECT_EQ(Shown(3639), c.outputMin) << what;
  EXPECT_TRUE(Shown(3660) && Shown(3638) && Shown(3640)) << what;
  EXPECT_EQ(Text(3660), c.outputPrompt) << what;
  EXPECT_EQ(Text(3638), c.outputMaxLabel) << what;
  for (int id : {3661, 3641, 3643}) EXPECT_EQ(Shown(id), c.pdFields) << what << " " << id;
  for (int id : {3642, 3644}) EXPECT_EQ(Shown(id), c.pdMax) << what << " " << id;
  if (c.pdFields) {
    EXPECT_EQ(Text(3641), c.pdMinLabel) << what;
  }
  for (int id : {3670, 3671}) EXPECT_EQ(Shown(id), c.reference) << what << " " << id;
  for (int id : {3652, 3654}) EXPECT_EQ(Shown(id), c.count) << what << " " << id;
  const int loEdits[] = {3649, 3650, 3422, 3655};
  const int loLabels[] = {3646, 3647, 3648, 3653};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Shown(loEdits[i]), i < c.loFields) << what << " LO " << i + 1;
    EXPECT_EQ(Shown(loLabels[i]), i < c.loFields) << what << " LO " << i + 1;
  }
  if (c.loFields) {
    EXPECT_EQ(Text(3646), c.lo1Label) << what;
  }
  for (int id : {3645, 3656, 3658}) EXPECT_EQ(Shown(id), c.loChoiceByLO) << what << " " << id;
  for (int id : {3651, 3657}) EXPECT_EQ(Shown(id), c.loChoiceByPD) << what << " " << id;
  for (int id : {3662, 3663}) EXPECT_EQ(Shown(id), c.coverage) << what << " " << id;
  EXPECT_FALSE(Shown(3659)) << what << ": the Test button stays hidden";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, ModeControls, ::testing::Values(
    ModeCase{0, false, "Enter desired Output Freq (from VCO divider):", "Freq", false, false, "", false, false, 0, "", false, false, false},
    ModeCase{1, true, "Enter desired Output Freq range (from VCO divider):", "Max", true, true, "Min PD Freq:", false, true, 3, "    LO Freq 1:", true, true, true},
    ModeCase{2, true, "Enter desired Output Freq range (from VCO divider):", "Max", true, true, "Min PD Freq:", true, true, 3, "    LO Freq 1:", true, true, true},
    ModeCase{3, true, "Enter desired Output Freq range (from VCO divider):", "Max", true, false, "    PD Freq:", false, false, 2, "Min LO Freq:", true, false, true}));
// clang-format on

TEST_F(LoopPage, TheVariableLOModeTurnsAPDChoiceIntoMinLOAndHidesBothPDButtons) {
  Open();
  ClickMode(1);
  ASSERT_TRUE(Item<QRadioButton>(3651)->isChecked());
  EXPECT_EQ(Text(3648), "LO Freq 3:");
  ClickMode(3);
  EXPECT_EQ(page->Rules().loChoice, TranslationLoopConfig::kMinLOFrequency);
  EXPECT_TRUE(Item<QRadioButton>(3656)->isChecked());
  EXPECT_FALSE(Shown(3651));
  EXPECT_FALSE(Shown(3657));
  EXPECT_EQ(Text(3647), "Max LO Freq:");
  // An LO-based choice is kept.
  ClickMode(1);
  QTest::mouseClick(Item<QRadioButton>(3658), Qt::LeftButton);
  ClickMode(3);
  EXPECT_EQ(page->Rules().loChoice, TranslationLoopConfig::kMaxLOFrequency);
  // And Next hands the choice to the configuration.
  ASSERT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(Config().loChoice, TranslationLoopConfig::kMaxLOFrequency);
}

// The count shows one to four fields whatever it holds; typed, it is limited to 1..4.
TEST_F(LoopPage, TheLOCountShowsOneToFourFieldsAndIsTypedWithinOneToFour) {
  Open();
  ClickMode(1);
  ELDouble& count = page->Rules().Value(Rules::kLOCount);
  struct Row {
    double held;
    int fields;
  };
  // clang-format off
  const Row rows[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {3.7, 3}, {4, 4}, {5, 4}, {100, 4},
                      {std::numeric_limits<double>::quiet_NaN(), 1}};
  // clang-format on
  for (const Row& row : rows) {
    count.SetRawValue(row.held);
    PLLWizTranslationLoopRules::Controls c;
    page->Rules().ShowLOFields(c);
    int shown = 0;
    for (int id : {3649, 3650, 3422, 3655}) shown += c.Shown(id) ? 1 : 0;
    EXPECT_EQ(shown, row.fields) << row.held;
  }
  count.SetValue(3, 1);
  Type(Rules::kLOCount, "4");
  EXPECT_EQ(Value(Rules::kLOCount), 4);
  EXPECT_TRUE(Shown(3655)) << "a typed count shows its fields at once";
  Type(Rules::kLOCount, "1");
  EXPECT_FALSE(Shown(3650));
  for (const char* refused : {"0", "5"}) {
    Type(Rules::kLOCount, refused);
    EXPECT_EQ(Value(Rules::kLOCount), 1) << refused;
    EXPECT_FALSE(page->Edit(Rules::kLOCount)->TipText().isEmpty()) << refused << " is refused with a message";
  }
}

TEST_F(LoopPage, ReturningToThePageRestoresTheModesDefaults) {
  design.SetTranslationLoopMode(2);
  Open();
  ASSERT_TRUE(Item<QRadioButton>(3261)->isChecked());
  Type(Rules::kLO1, "4.5G");
  Type(Rules::kLOCount, "4");
  Type(Rules::kPDMax, "200M");
  ASSERT_EQ(Value(Rules::kLO1), 4.5e9);
  ASSERT_TRUE(page->OnKillActive());
  page->OnSetActive();
  // The LO-list modes' defaults: three LOs of 4.05, 5.1, 6.15 (and 6.6) GHz over PD 10 MHz .. 1.1 GHz.
  EXPECT_EQ(Value(Rules::kLOCount), 3);
  EXPECT_EQ(Value(Rules::kLO1), 4.05e9);
  EXPECT_EQ(Value(Rules::kLO2), 5.1e9);
  EXPECT_EQ(Value(Rules::kLO3), 6.15e9);
  EXPECT_EQ(Value(Rules::kLO4), 6.6e9);
  EXPECT_EQ(Value(Rules::kPDMin), 10e6);
  EXPECT_EQ(Value(Rules::kPDMax), 1.1e9);
  EXPECT_EQ(page->Edit(Rules::kLO1)->text(), QStringLiteral("4.05GHz"));
  EXPECT_FALSE(Shown(3655));
  // The variable-LO mode's: the range 4 .. 6.6 GHz and PD 500 MHz.
  design.SetTranslationLoopMode(4);
  ASSERT_TRUE(page->OnKillActive());
  page->OnSetActive();
  ASSERT_TRUE(Item<QRadioButton>(3263)->isChecked());
  Type(Rules::kLO2, "5G");
  Type(Rules::kPDMin, "50M");
  ASSERT_EQ(Value(Rules::kLO2), 5e9);
  ASSERT_TRUE(page->OnKillActive());
  page->OnSetActive();
  EXPECT_EQ(Value(Rules::kLOCount), 2);
  EXPECT_EQ(Value(Rules::kLO1), 4e9);
  EXPECT_EQ(Value(Rules::kLO2), 6.6e9);
  EXPECT_EQ(Value(Rules::kPDMin), 500e6);
}

// The six PFD chips: each a 1.3 GHz PFD, with the N range its description states (1 without an N divider)
// and the lowest PD frequency of the shipped library.
struct PFDCase {
  const char* chip;
  const char* description;  // as shown, on two lines
  double nMin, nMax;
  double pdMin, pdMax;
};

class PFDSelection : public LoopPage, public ::testing::WithParamInterface<PFDCase> {};

TEST_P(PFDSelection, SetsTheChipItsNRangeAndPDLimits) {
  const PFDCase& c = GetParam();
  Open();
  ChoosePFD(c.chip);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(Text(3636), c.description);
  EXPECT_EQ(design.chipName, c.chip);
  EXPECT_EQ(design.chipLibraryFile, "Veltronic");
  EXPECT_EQ(design.chipKind, 0);
  EXPECT_EQ(design.GetOrCreateChipData()->modelName, c.chip);
  EXPECT_EQ(Config().nRange.low, c.nMin);
  EXPECT_EQ(Config().nRange.high, c.nMax);
  EXPECT_EQ(Config().GetMinimumN(), c.nMin);
  EXPECT_EQ(Config().pfdPDRange.low, c.pdMin);
  EXPECT_EQ(Config().pfdPDRange.high, c.pdMax);
  // The PD values take the chip's limits on the next activation.
  page->OnSetActive();
  EXPECT_EQ(page->Rules().Value(Rules::kPDMin).GetMinimum(), c.pdMin);
  EXPECT_EQ(page->Rules().Value(Rules::kPDMax).GetMaximum(), c.pdMax);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chips, PFDSelection, ::testing::Values(
    PFDCase{"KTZ1032", "1300MHz PFD\nInvert Function", 1, 1, 1e6, 1.3e9},
    PFDCase{"KTZ517", "1300MHz PFD", 1, 1, 10e6, 1.3e9},
    PFDCase{"KTZ556", "1300MHz PFD\n2800MHz N div 2-32", 2, 32, 5e6, 1.3e9},
    PFDCase{"KTZ274", "1300MHz PFD, Invert fn\n7GHz n div 12 - 259", 12, 259, 1e6, 1.3e9},
    PFDCase{"KTZ277", "1300MHz PFD, Invert fn\n7GHz N div 56-519", 56, 519, 1e6, 1.3e9},
    PFDCase{"KTZ5627", "1300MHz PFD, Invert fn\n2.9GHz N div 2-32", 2, 32, 500e3, 1.3e9}));
// clang-format on

TEST_F(LoopPage, OpensOnTheDesignsPFDChipOrTheFirst) {
  design.chipName = "KTZ277";
  Open();
  EXPECT_EQ(Item<QComboBox>(3551)->currentText().toStdString(), "KTZ277");
  design.chipName = "KSX5331";
  page->OnSetActive();
  EXPECT_EQ(Item<QComboBox>(3551)->currentText().toStdString(), "KTZ1032");
}

TEST_F(LoopPage, APFDChipThatCannotBeReadIsToldAndTheRecordKeepsItsChip) {
  Open();
  ChoosePFD("KTZ274");
  ASSERT_EQ(Config().nRange.high, 259);
  std::filesystem::resize_file(host.GetAppPath(kChipLibraryFolder) + "Veltronic.lib", 12);
  ChoosePFD("KTZ517");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The chip KTZ517 cannot be read from its library."});
  EXPECT_EQ(design.GetOrCreateChipData()->modelName, "KTZ274");
  EXPECT_EQ(design.chipName, "KTZ274");
  EXPECT_EQ(Config().nRange.high, 259);
  EXPECT_EQ(Item<QComboBox>(3551)->currentText().toStdString(), "KTZ274");
  EXPECT_EQ(page->Rules().PFDChipName(), "KTZ274");
  EXPECT_EQ(Text(3636), "1300MHz PFD, Invert fn\n7GHz n div 12 - 259");
}

// What Next stores, per mode, with the page's defaults and the KTZ274 (N divider, invert function).
TEST_F(LoopPage, NextStoresEachModesFrequenciesAndHandsTheChipAndOptionsToTheConfiguration) {
  design.SetFractionalN(1);
  design.SetChecksAllChannels(1);
  design.SetExternalPrescaler(1);
  design.SetReferenceFixed(1);
  Open();
  ChoosePFD("KTZ274");
  const auto common = [this](int mode, const std::string& what) {
    EXPECT_EQ(design.GetTranslationLoopMode(), mode) << what;
    EXPECT_EQ(Config().mode, mode) << what;
    EXPECT_EQ(Config().pfdFlags, 5u) << what;
    EXPECT_EQ(design.IsFractionalN(), false) << what;
    EXPECT_EQ(design.ChecksAllChannels(), 0) << what;
    EXPECT_EQ(design.HasExternalPrescaler(), 0) << what;
    EXPECT_EQ(design.flags & PLLContext::kReferenceFixed, 0u) << what;
    EXPECT_EQ(log.chip, "KTZ274") << what;
    EXPECT_EQ(log.caller, page.get()) << what;
  };

  // Fixed frequency: the single output is the maximum, 8 GHz by default.
  Type(Rules::kOutputMax, "7.2G");
  ASSERT_EQ(page->CanLeave(), 1);
  common(1, "mode 1");
  EXPECT_EQ(design.maxOutputFrequency, 7.2e9);
  EXPECT_EQ(design.minOutputFrequency, 7.2e9);
  EXPECT_EQ(design.IsFixedFrequency(), 1);
  EXPECT_EQ(Config().fixedOutputFrequency, 7.2e9);
  EXPECT_EQ(log.options, 5);

  // Variable reference: the range, three LOs, the page's PD range, within the chip's 1 MHz .. 1.3 GHz.
  ClickMode(1);
  Type(Rules::kOutputMin, "100M");
  Type(Rules::kOutputMax, "2G");
  ASSERT_EQ(page->CanLeave(), 1);
  common(2, "mode 2");
  EXPECT_EQ(design.minOutputFrequency, 100e6);
  EXPECT_EQ(design.maxOutputFrequency, 2e9);
  EXPECT_EQ(design.IsFixedFrequency(), 0);
  EXPECT_EQ(Config().outputRange.low, 100e6);
  EXPECT_EQ(Config().outputRange.high, 2e9);
  ASSERT_EQ(Config().loFrequencies.n, 3);
  EXPECT_EQ(Config().loFrequencies[0], 4.05e9);
  EXPECT_EQ(Config().loFrequencies[1], 5.1e9);
  EXPECT_EQ(Config().loFrequencies[2], 6.15e9);
  EXPECT_EQ(Config().pdRange.low, 10e6);
  EXPECT_EQ(Config().pdRange.high, 1.1e9);
  EXPECT_NE(Config().subBands.head, nullptr) << "the fixed-LO report was built";
  EXPECT_EQ(log.options, 5);

  // Variable reference divider: the reference as well, and the reference-divider bit.
  ClickMode(2);
  Type(Rules::kReference, "250M");
  ASSERT_EQ(page->CanLeave(), 1);
  common(3, "mode 3");
  EXPECT_EQ(Config().referenceFrequency, 250e6);
  EXPECT_EQ(log.options, 7);

  // Variable LO: the LO range and one PD frequency.
  ClickMode(3);
  Type(Rules::kPDMin, "100M");
  ASSERT_EQ(page->CanLeave(), 1);
  common(4, "mode 4");
  EXPECT_EQ(Config().loUserRange.low, 4e9);
  EXPECT_EQ(Config().loUserRange.high, 6.6e9);
  EXPECT_EQ(Config().pdFrequency, 100e6);
  EXPECT_EQ(Config().pdRange.low, 100e6);
  EXPECT_EQ(Config().pdRange.high, 1.1e9);
  EXPECT_EQ(design.minOutputFrequency, 100e6);
  EXPECT_EQ(log.options, 5);
  EXPECT_EQ(log.runs, 4);
}

// The option bits of each chip, and the reference-divider bit in the reference-divider mode.
TEST_F(LoopPage, TheDialogsOptionsAreTheChipsBitsPlusTheReferenceDividerInModeThree) {
  Open();
  ClickMode(2);
  struct Row {
    const char* chip;
    int options;
  };
  for (const Row& row : {Row{"KTZ1032", 6}, Row{"KTZ517", 2}, Row{"KTZ556", 3}, Row{"KTZ274", 7},
                         Row{"KTZ277", 7}, Row{"KTZ5627", 7}}) {
    ChoosePFD(row.chip);
    ASSERT_EQ(page->CanLeave(), 1) << row.chip;
    EXPECT_EQ(log.options, row.options) << row.chip;
    EXPECT_EQ(log.chip, row.chip);
  }
}

// Without an invert function the PFD cannot mix from above: 8 GHz needs a VCO above the LO range plus IF.
TEST_F(LoopPage, AFixedFrequencyTheChipCannotReachWarnsWithTheFirstLineAndKeepsThePage) {
  Open();
  ChoosePFD("KTZ517");
  ASSERT_EQ(Value(Rules::kOutputMax), 8e9);
  EXPECT_EQ(page->CanLeave(), 0);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text,
            " 8GHz needs Fvco =  8GHz which needs mixing from above, choose PFD that has invert function");
  EXPECT_EQ(boxes.Shown()[0].caption, "Warning");
  EXPECT_EQ(log.runs, 0);
  // Within the LO range plus the IF range it goes on.
  Type(Rules::kOutputMax, "5G");
  EXPECT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(log.runs, 1);
  // Beyond the VCO (4 .. 8 GHz) for every output divider the plan gives no line of its own.
  Config().outputLimits = Interval(1e6, 20e9);
  page->OnSetActive();
  ChoosePFD("KTZ274");
  Type(Rules::kOutputMax, "9G");
  boxes.Clear();
  EXPECT_EQ(page->CanLeave(), 0);
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"9GHz cannot be reached with the VCO and its output dividers"});
  EXPECT_EQ(log.runs, 1);
}

// A configuration the design gets only on Next still takes the chip's N range and PD limits.
TEST_F(LoopPage, AConfigurationMadeOnNextTakesTheChipsLimits) {
  design.SetTranslationLoopMode(0);
  Open();
  ChoosePFD("KTZ5627");
  ASSERT_EQ(page->CanLeave(), 1);
  ASSERT_NE(design.GetTranslationLoopConfig(), nullptr);
  EXPECT_EQ(Config().nRange.low, 2);
  EXPECT_EQ(Config().nRange.high, 32);
  EXPECT_EQ(Config().pfdPDRange.low, 500e3);
  EXPECT_EQ(Config().pfdPDRange.high, 1.3e9);
}

TEST_F(LoopPage, CancellingTheConfigurationKeepsThePageAndItsValues) {
  Open();
  ClickMode(1);
  Type(Rules::kLO2, "5.5G");
  Type(Rules::kOutputMin, "300M");
  log.accepts = false;
  EXPECT_EQ(page->CanLeave(), 0);
  EXPECT_EQ(log.runs, 1);
  EXPECT_EQ(Value(Rules::kLO2), 5.5e9);
  EXPECT_EQ(Value(Rules::kOutputMin), 300e6);
  EXPECT_EQ(page->Edit(Rules::kLO2)->text(), QStringLiteral("5.50GHz"));
  EXPECT_TRUE(Item<QRadioButton>(3261)->isChecked());
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(LoopPage, WithoutAnInstalledConfigurationThePageStaysWithAMessage) {
  SetTranslationLoopConfigurationRunner(nullptr);
  Open();
  ChoosePFD("KTZ274");
  EXPECT_EQ(page->CanLeave(), 0);
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"The translation loop of KTZ274 cannot be configured in this version."});
}

// The coverage buttons check the values typed, which the configuration takes first; its limits here reach
// past what the VCO with its output dividers covers.
TEST_F(LoopPage, TheCoverageButtonsCheckTheValuesOnThePage) {
  Config().outputLimits = Interval(1e6, 20e9);
  Open();
  ChoosePFD("KTZ274");
  ClickMode(1);
  ASSERT_EQ(page->CanLeave(), 1) << "the configuration now holds the defaults";
  Type(Rules::kOutputMin, "1G");
  Type(Rules::kOutputMax, "9G");
  Type(Rules::kLO1, "4.2G");
  Type(Rules::kLOCount, "2");
  Type(Rules::kPDMin, "20M");
  QTest::mouseClick(Item<QPushButton>(3662), Qt::LeftButton);
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_GE(reports[0].size(), 2u);
  EXPECT_EQ(reports[0][reports[0].size() - 2], "");
  EXPECT_EQ(reports[0].back(), "** Full output frequency range cannot be achieved **");
  EXPECT_EQ(Config().outputRange.high, 9e9);
  ASSERT_EQ(Config().loFrequencies.n, 2);
  EXPECT_EQ(Config().loFrequencies[0], 4.2e9);
  EXPECT_EQ(Config().pdRange.low, 20e6);
  QTest::mouseClick(Item<QPushButton>(3663), Qt::LeftButton);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Output Frequency Range cannot be achieved");
  EXPECT_EQ(boxes.Shown()[0].caption, "Error");

  // Within the dividers' reach both are satisfied.
  Type(Rules::kOutputMax, "7G");
  QTest::mouseClick(Item<QPushButton>(3662), Qt::LeftButton);
  ASSERT_EQ(reports.size(), 2u);
  for (const std::string& line : reports[1]) EXPECT_EQ(line.find("cannot be achieved"), std::string::npos);
  QTest::mouseClick(Item<QPushButton>(3663), Qt::LeftButton);
  EXPECT_EQ(boxes.Shown().size(), 1u);

  // The variable-LO mode stores its LO range.
  ClickMode(3);
  Type(Rules::kLO2, "5G");
  QTest::mouseClick(Item<QPushButton>(3663), Qt::LeftButton);
  EXPECT_EQ(Config().loUserRange.high, 5e9);
  EXPECT_EQ(Config().pdFrequency, 500e6);
}

// The hidden "Test " button lists the sub-bands of the plan typed on the page. KTZ274 divides the IF by
// its lowest N, 12: PD 20 to 80 MHz is an IF of 240 to 960 MHz, so one 5 GHz LO (too high for the doubler)
// locks the VCO over 4.04 to 4.76 GHz mixing from above and 5.24 to 5.96 GHz from below.
TEST_F(LoopPage, TheHiddenTestButtonReportsTheSubBandsOfThePlanOnThePage) {
  Open();
  ChoosePFD("KTZ274");
  ClickMode(1);
  QTest::mouseClick(Item<QRadioButton>(3657), Qt::LeftButton);
  Type(Rules::kOutputMin, "1G");
  Type(Rules::kOutputMax, "1.4G");
  Type(Rules::kLOCount, "1");
  Type(Rules::kLO1, "5G");
  Type(Rules::kPDMin, "20M");
  Type(Rules::kPDMax, "80M");
  auto* test = Item<QPushButton>(Rules::kTestButtonId);
  EXPECT_FALSE(test->isVisible());
  test->click();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(Config().mode, 2);
  EXPECT_EQ(Config().loChoice, 0) << "the test always asks for the highest PD frequency";
  EXPECT_EQ(Config().pfdFlags, 5u);
  ASSERT_EQ(Config().loFrequencies.n, 1);
  EXPECT_EQ(Config().loFrequencies[0], 5e9);
  const std::string lo = ValueWithUnits(5e9).Text();
  const std::string below =
      "VCO range: " + Interval(4.04e9, 4.76e9).Format(1) + "   LO: " + lo + ",  PD sign: -1  LO mult:  1";
  const std::string above =
      "VCO range: " + Interval(5.24e9, 5.96e9).Format(1) + "   LO: " + lo + ",  PD sign:  1  LO mult:  1";
  int bands = 0;
  for (const std::string& line : reports[0]) {
    EXPECT_EQ(line.find('\r'), std::string::npos);
    if (line.rfind("VCO range:", 0) == 0) ++bands;
  }
  EXPECT_EQ(bands, 2);
  EXPECT_NE(std::find(reports[0].begin(), reports[0].end(), below), reports[0].end()) << below;
  EXPECT_NE(std::find(reports[0].begin(), reports[0].end(), above), reports[0].end()) << above;
  EXPECT_NE(std::find(reports[0].begin(), reports[0].end(),
                      "VCO Frequencies that will lock with this configuration"),
            reports[0].end());

  // The variable-LO plan takes the PD frequency and reports by LO range; the fixed mode has nothing.
  ClickMode(3);
  Type(Rules::kPDMin, "400M");
  test->click();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(Config().mode, 4);
  EXPECT_EQ(Config().pdFrequency, 400e6);
  EXPECT_NE(std::find(reports[1].begin(), reports[1].end(),
                      "VCO Frequencies that will lock with this configuraiton"),
            reports[1].end());
  ClickMode(0);
  test->click();
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(LoopPage, ATypedValueOutsideTheLimitsIsRefusedWithAMessageAndKept) {
  design.SetTranslationLoopMode(2);
  Open();
  Type(Rules::kLO1, "3G");
  EXPECT_EQ(Value(Rules::kLO1), 4.05e9);
  EXPECT_NE(page->Edit(Rules::kLO1)->TipText().toStdString().find("must be >="), std::string::npos);
  EXPECT_EQ(page->CanLeave(), 0) << "Next hands the refused text to its value once more";
  EXPECT_EQ(log.runs, 0);
  EXPECT_EQ(Value(Rules::kLO1), 4.05e9);
}

// Next with the program's own configuration: its dialog opens on the page's plan, Next there commits the
// fixed loop and routes through the loop filter, reference, LO and setup pages.
TEST_F(LoopPage, NextRunsTheLoopsConfigurationWhichCommitsAndSetsTheRoute) {
  LoadSchematicLibs(kDataDir);
  ASSERT_NE(GetSchematicLib(1), nullptr);
  SetTranslationLoopConfigurationRunner(RunTxLoopConfigDialog);
  Open();
  ChoosePFD("KTZ274");
  Type(Rules::kOutputMax, "1.5G");
  std::string title = "not shown";
  QTimer::singleShot(0, [&title] {
    auto* shown = dynamic_cast<CConfigDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    title = shown->windowTitle().toStdString();
    QTest::mouseClick(shown->OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(page->OnWizardNext(), 229);
  EXPECT_EQ(title, "");
  EXPECT_EQ(state.pageRoute, (std::vector<int>{352, 229, 228, 224, 299}));
  // 1.5 GHz is a 6 GHz VCO over 4; the inverting PFD mixes it with a 5 GHz LO down to the 1 GHz IF, which
  // the KTZ274's lowest N, 12, divides to the PD frequency.
  const TranslationLoopConfig& loop = Config();
  EXPECT_EQ(loop.fixedOutputFrequency, 1.5e9);
  EXPECT_EQ(loop.fixedVCODivider, 4);
  EXPECT_EQ(loop.fixedLOFrequency, 5e9);
  EXPECT_EQ(loop.n, 12);
  EXPECT_DOUBLE_EQ(design.pdFrequency, 1e9 / 12);
  EXPECT_EQ(design.vcoModelName, "KSX5563A");
  EXPECT_EQ(design.chipName, "KTZ274");
  SetSchematicLib(1, nullptr);
  SetSchematicLib(2, nullptr);
}

// "PLL Configuration" on a working fixed loop: the KTZ274 divides the 1 GHz IF between a 6 GHz VCO (1.5 GHz
// over 4) and a 7 GHz LO by 56. Pressing Next through opens the configuration on that loop, not on the
// chip's lowest N of 12 (which would move the LO to 6 GHz + 12 x 1 GHz / 56), and commits it unchanged.
TEST_F(LoopPage, ReconfiguringAFixedLoopOpensTheConfigurationOnItsCommittedN) {
  design.GetTranslationLoopConfig()->SetFixedDesign(1.5e9, 1e9 / 56, 7e9, 4, 1, 56, 1, -1);
  design.minOutputFrequency = design.maxOutputFrequency = 1.5e9;
  design.chipName = "KTZ274";
  design.SetReconfiguring(1);
  design.SetNewDesign(0);
  struct Opened {
    double n = 0, lo = 0, ref = 0;
    std::string invert;
  } opened;
  SetTranslationLoopConfigurationRunner(
      [&opened](PLLContext& d, WizardPage* caller, const std::string& chip, int options) {
        ConfigTxLoopKSX5563 configuration(d, chip, options);
        configuration.callerPage = caller;
        configuration.Initialise();
        opened = {configuration.n.Value(), configuration.lo.Value(), configuration.ref.Value(),
                  configuration.pdInvert.GetCurrentText()};
        configuration.Commit();
        return true;
      });
  Open();
  ASSERT_EQ(Item<QComboBox>(3551)->currentText().toStdString(), "KTZ274");
  Type(Rules::kOutputMax, "1.5G");
  EXPECT_EQ(page->OnWizardNext(), 229);
  EXPECT_EQ(opened.n, 56);
  EXPECT_DOUBLE_EQ(opened.lo, 7e9);
  EXPECT_DOUBLE_EQ(opened.ref, 1e9 / 56);
  EXPECT_EQ(opened.invert, "Inverted");
  EXPECT_EQ(Config().n, 56);
  EXPECT_DOUBLE_EQ(Config().fixedLOFrequency, 7e9);
  EXPECT_DOUBLE_EQ(design.pdFrequency, 1e9 / 56);
  // The chip's range still bounds the tunable modes: their N is its lowest.
  EXPECT_EQ(Config().nRange.low, 12);
  EXPECT_EQ(Config().nRange.high, 259);
}

class ModeRender : public LoopPage, public ::testing::WithParamInterface<int> {};

TEST_P(ModeRender, Render) {
  design.SetTranslationLoopMode(PLLWizTranslationLoopRules::ModeOfIndex(GetParam()));
  design.chipName = "KTZ5627";
  Open();
  page->resize(page->minimumSize());
  QApplication::processEvents();
  EXPECT_TRUE(
      guitest::SaveRenders(page.get(), "wizard-translation-loop-mode" + std::to_string(GetParam() + 1)));
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeRender, ::testing::Values(0, 1, 2, 3));

}  // namespace

namespace {

// A library that cannot give even the first chip leaves no chip before to keep: Next is refused rather
// than configuring a loop whose PFD chip, N range and PD limits were never read, over the design's
// earlier chip.
TEST_F(LoopPage, NextIsRefusedWhileNoPFDChipCouldBeRead) {
  design.chipName = "KSX5331";
  std::filesystem::resize_file(host.GetAppPath(kChipLibraryFolder) + "Veltronic.lib", 12);
  Open();
  ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"The chip KTZ1032 cannot be read from its library."});
  for (int mode : {0, 1}) {
    ClickMode(mode);
    boxes.Clear();
    EXPECT_EQ(page->CanLeave(), 0) << mode;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The chip KTZ1032 cannot be read from its library."});
    EXPECT_EQ(log.runs, 0);
    EXPECT_EQ(design.chipName, "KSX5331");
  }
}

}  // namespace
