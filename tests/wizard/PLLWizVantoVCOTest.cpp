// The maker's module page: the shipped modules' dividers, the frequency the chip sees, what a chosen module
// stores, and going back to a design that uses one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/VCOShortformCatalogue.h"
#include "library/VCOShortformSelList.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/ListCtrlEx.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/PLLWiz_VantoVCOPage.h"
#include "wizard/WizardPlaceholderPage.h"

namespace {

using wizardtest::ActiveId;
using wizardtest::Click;

struct ModuleFixture : ::testing::Test {
  wizardtest::LibraryFixtureHost host;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  VCOShortformSource* previous = VCOShortformSource::SetCurrent(&VCOShortformCatalogue::Instance());
  PLLContext design;

  ModuleFixture() { host.Install("libraries/VCO/Vanto_VCO.ldr", "Libs/VCO"); }
  ~ModuleFixture() override { VCOShortformSource::SetCurrent(previous); }

  // The record's list for an output range, as the frequency page leaves it.
  void Plan(double low, double high) {
    design.minOutputFrequency = low;
    design.maxOutputFrequency = high;
    ASSERT_EQ(design.BuildVantoVCOList(), 1) << low;
  }
  // The rows of several plans in one list, the last plan's range kept.
  void PlanRows(std::initializer_list<std::pair<double, double>> ranges) {
    auto all = std::make_shared<VCOShortformSelList>();
    for (const auto& [low, high] : ranges) {
      Plan(low, high);
      for (VCOShortform* s = design.vcoShortformCache->head; s; s = s->next)
        all->Append(new VCOShortform(*s));
    }
    design.vcoShortformCache = all;
  }
  void PreselectChip(const char* name, double fmaxV) {
    design.SetChipPreselected(1);
    design.chipName = name;
    design.GetOrCreateChipData()->FMax_V.SetValue(fmaxV);
  }
};

// The three shipped modules, as their library describes them.
TEST_F(ModuleFixture, TheShippedModulesOfferTheirDividers) {
  const struct {
    double low, high;
    std::vector<int> dividers;
    int fixed;
  } cases[] = {{2.3e9, 2.5e9, {1, 2, 4, 8}, 0}, {870e6, 940e6, {}, 0}, {3.5e9, 3.7e9, {}, 2}};
  for (const auto& c : cases) {
    Plan(c.low, c.high);
    const PLLWizVantoVCORules::Module m = PLLWizVantoVCORules::ModuleOf(*design.vcoShortformCache->head);
    EXPECT_EQ(m.dividers, c.dividers) << c.low;
    EXPECT_EQ(m.fixedDivider, c.fixed) << c.low;
  }
}

// Selecting a module restricts the divider: several outputs, a single one, a fixed one.
TEST_F(ModuleFixture, SelectingAModuleRestrictsTheDivider) {
  PLLWizVantoVCORules rules(design);
  EXPECT_EQ(rules.Divider().GetAllowedValueCount(), 2);
  VCOShortform row;
  rules.feedbackFromDivided = 1;
  rules.Select(&row, {{1, 2, 4, 8}, 0});
  EXPECT_EQ(rules.hasDividers, 1);
  EXPECT_EQ(rules.moduleDivider, 0);
  EXPECT_EQ(rules.DividerValue(), 2);
  EXPECT_EQ(rules.Divider().GetAllowedValueCount(), 3);
  EXPECT_EQ(rules.Divider().GetAllowedValue(2), 8);
  rules.Divider().Step(1);
  EXPECT_EQ(rules.DividerValue(), 4);

  rules.Select(&row, {{}, 0});
  EXPECT_EQ(rules.hasDividers, 0);
  EXPECT_EQ(rules.feedbackFromDivided, 0);
  EXPECT_EQ(rules.DividerValue(), 1);
  EXPECT_EQ(rules.Divider().GetAllowedValueCount(), 0);

  rules.Select(&row, {{}, 2});
  EXPECT_EQ(rules.moduleDivider, 1);
  EXPECT_EQ(rules.DividerValue(), 2);
}

// f = maximum output x the module's divider (when it divides itself) / the divider (divided feedback).
struct ChipFrequencyCase {
  int feedbackFromDivided, moduleDivider, divider;
  double expected;
};

TEST_F(ModuleFixture, TheFrequencyToTheChipFollowsTheArrangement) {
  design.maxOutputFrequency = 1.2e9;
  PLLWizVantoVCORules rules(design);
  // clang-format off
  const ChipFrequencyCase cases[] = {
      {0, 0, 4, 1.2e9},   // fundamental, no divider in the loop
      {1, 0, 4, 0.3e9},   // the divided output feeds the chip
      {0, 1, 2, 2.4e9},   // a fixed divider: the oscillator runs at twice the output
      {1, 1, 2, 1.2e9},   // ... and its divided output feeds the chip
  };
  // clang-format on
  for (const ChipFrequencyCase& c : cases) {
    rules.feedbackFromDivided = c.feedbackFromDivided;
    rules.moduleDivider = c.moduleDivider;
    rules.Divider().SetAllowedValueCount(0);
    rules.Divider().SetValue(c.divider, 0);
    EXPECT_DOUBLE_EQ(rules.ChipFrequency(), c.expected) << c.feedbackFromDivided << c.moduleDivider;
  }
}

TEST_F(ModuleFixture, AFrequencyAboveTheChipsLimitIsRefusedWithAdvice) {
  Plan(3.5e9, 3.7e9);
  PreselectChip("KSX5331", 6e9);
  PLLWizVantoVCORules rules(design);
  rules.Load(true);
  rules.Select(rules.RowToSelect());
  ASSERT_EQ(rules.moduleDivider, 1);
  EXPECT_EQ(rules.ChipFrequencyText(), "Max Freq to KSX5331 = 7.4GHz, exceeds specification");
  EXPECT_EQ(rules.Validate(), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0],
            "7.4GHz exceeds maximum frequency of KSX5331\nUse divider feedback path, increase divider "
            "value\nor change chip");
  EXPECT_EQ(design.IsVantoVCO(), 0);
  // Within the limit the text gives the frequency alone.
  design.GetOrCreateChipData()->FMax_V.SetValue(8e9);
  rules.Load(true);
  EXPECT_EQ(rules.ChipFrequencyText(), "Max Frequency to Chip: 7.4GHz");
  EXPECT_EQ(rules.Validate(), 1);
}

// A module whose library or model cannot be read is refused with a message, the record as it was: it is
// not marked as using a module it has no model data of.
TEST_F(ModuleFixture, AModuleWhoseModelCannotBeReadIsRefusedAndTheRecordKept) {
  const struct {
    const char* library;
    const char* part;
  } cases[] = {{"NoSuchLibrary", "VVM-2400D"}, {"Vanto_VCO", "NO-SUCH-MODULE"}};
  for (const auto& c : cases) {
    Plan(2.3e9, 2.5e9);
    design.vcoModelName = "Earlier";
    design.vcoLibraryFile = "EarlierLib";
    design.vcoKind = 1;
    PLLWizVantoVCORules rules(design);
    rules.Load(true);
    rules.useLater = 0;
    rules.Select(rules.RowToSelect());
    ASSERT_NE(rules.selected, nullptr);
    rules.selected->library = c.library;
    rules.selected->partName = c.part;
    rules.feedbackFromDivided = 1;
    rules.Divider().SetValue(4, 1);
    boxes.Clear();
    EXPECT_EQ(rules.Validate(), 0) << c.library << " " << c.part;
    ASSERT_EQ(boxes.Texts().size(), 1u) << c.part;
    EXPECT_EQ(boxes.Texts()[0],
              std::string("Unable to load VCO model ") + c.part + " from library " + c.library);
    EXPECT_EQ(design.IsVantoVCO(), 0);
    EXPECT_EQ(design.vantoVCOChosen, 0);
    EXPECT_EQ(design.feedbackPathDivider, 1);
    EXPECT_EQ(design.vcoModelName, "Earlier");
    EXPECT_EQ(design.vcoLibraryFile, "EarlierLib");
    EXPECT_EQ(design.vcoKind, 1);
  }
}

// What each arrangement stores, and that reading the record gives it back.
struct StoreCase {
  int feedbackFromDivided, moduleDivider;
  int feedbackPathDivider, vcoDivider;
  std::uint32_t mode;
};

TEST_F(ModuleFixture, EachArrangementIsStoredAndReadBack) {
  Plan(2.3e9, 2.5e9);
  // clang-format off
  const StoreCase cases[] = {
      {0, 0, 1, 1, 0},
      {1, 0, 4, 1, 0},
      {1, 1, 1, 4, PLLContext::kDividerInsideLoop},
      {0, 1, 1, 4, PLLContext::kDividerOutsideLoop},
  };
  // clang-format on
  for (const StoreCase& c : cases) {
    PLLWizVantoVCORules rules(design);
    rules.Load(true);
    rules.useLater = 0;
    rules.Select(rules.RowToSelect());
    rules.Divider().SetValue(4, 1);
    rules.feedbackFromDivided = c.feedbackFromDivided;
    rules.moduleDivider = c.moduleDivider;
    ASSERT_EQ(rules.Validate(), 1);
    EXPECT_EQ(design.feedbackPathDivider, c.feedbackPathDivider);
    EXPECT_EQ(design.vcoDivider, c.vcoDivider);
    EXPECT_EQ(design.vcoDividerMode, c.mode);
    EXPECT_EQ(design.IsVantoVCO(), 1);
    EXPECT_EQ(design.vantoVCOChosen, 1);
    EXPECT_EQ(design.vcoModelName, "VVM-2400D");
    EXPECT_EQ(design.vcoLibraryFile, "Vanto_VCO");
    EXPECT_EQ(design.vcoKind, 0);
    EXPECT_EQ(design.GetOrCreateLibraryVCOData()->modelName, "VVM-2400D");
    PLLWizVantoVCORules back(design);
    back.Load(false);
    EXPECT_EQ(back.useLater, 0);
    EXPECT_EQ(back.feedbackFromDivided, c.feedbackFromDivided);
    EXPECT_EQ(back.moduleDivider, c.moduleDivider);
    // The feedback-path divider, else the record's VCO divider.
    EXPECT_EQ(back.DividerValue(), c.feedbackPathDivider > 1 ? c.feedbackPathDivider : c.vcoDivider);
  }
  // Choosing later forgets the module.
  PLLWizVantoVCORules later(design);
  later.useLater = 1;
  ASSERT_EQ(later.Validate(), 1);
  EXPECT_EQ(design.IsVantoVCO(), 0);
  EXPECT_EQ(design.vantoVCOChosen, 0);
  EXPECT_EQ(design.feedbackPathDivider, 1);
}

struct ModulePageFixture : ModuleFixture {
  WizardState state;
  WizardPropSheet sheet;
  PLLWiz_VantoVCOPage* page = nullptr;

  void Open() {
    page = new PLLWiz_VantoVCOPage(design, &state);
    sheet.AddPage(page);
    sheet.AddPage(new WizardPlaceholderPage(226, "PLL Chip Selection", "Chip.", &state));
    sheet.show();
    QApplication::processEvents();
  }
  std::string Selected() {
    const int item = page->List()->Table().SelectionMark();
    return item < 0 ? std::string() : page->List()->Table().ItemText(item, 0);
  }
  void Choose(int id) {
    QRadioButton* radio = page->Radio(id);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
  }
};

TEST_F(ModulePageFixture, ASingleOutputModuleLeavesOnlyTheFundamental) {
  Plan(870e6, 940e6);
  Open();
  EXPECT_EQ(Selected(), "VVM-900S");
  EXPECT_TRUE(page->Radio(3560)->isChecked());
  EXPECT_FALSE(page->Radio(3561)->isEnabled());
  EXPECT_EQ(page->Rules().DividerValue(), 1);
  EXPECT_EQ(page->ChipFrequencyText()->text(), QStringLiteral("Max Frequency to Chip: 940MHz"));
}

TEST_F(ModulePageFixture, AFixedDividerIsShownGreyed) {
  Plan(3.5e9, 3.7e9);
  Open();
  EXPECT_EQ(Selected(), "VVM-3600F");
  EXPECT_EQ(page->DividerEdit()->text().trimmed(), QStringLiteral("2"));
  EXPECT_FALSE(page->DividerEdit()->isEnabled());
  EXPECT_FALSE(page->Arrow(true)->isEnabled());
  EXPECT_EQ(page->ChipFrequencyText()->text(), QStringLiteral("Max Frequency to Chip: 7.4GHz"));
}

TEST_F(ModulePageFixture, GoingBackToADesignThatUsesAModuleSelectsItAgain) {
  PlanRows({{870e6, 940e6}, {2.3e9, 2.5e9}});
  Open();
  ASSERT_EQ(page->List()->Table().ItemCount(), 2);
  EXPECT_EQ(Selected(), "VVM-900S");
  page->SelectRow(1);
  Choose(3561);
  page->Arrow(true)->click();
  EXPECT_EQ(page->Rules().DividerValue(), 4);
  // 2.5 GHz / 4; the value as the formatter writes it, with its leading blank.
  EXPECT_EQ(page->ChipFrequencyText()->text(), QStringLiteral("Max Frequency to Chip:  625MHz"));
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 226);
  EXPECT_EQ(design.feedbackPathDivider, 4);
  Click(sheet.BackButton());
  EXPECT_EQ(ActiveId(sheet), PLLWiz_VantoVCOPage::kPageId);
  EXPECT_EQ(Selected(), "VVM-2400D");
  EXPECT_TRUE(page->Radio(3561)->isChecked());
  EXPECT_EQ(page->Rules().DividerValue(), 4);
  // Choosing later greys the list and hides the frequency to the chip.
  Choose(3508);
  EXPECT_FALSE(page->List()->isEnabled());
  EXPECT_FALSE(page->ChipFrequencyText()->isVisible());
  Click(sheet.NextButton());
  EXPECT_EQ(design.IsVantoVCO(), 0);
  EXPECT_EQ(design.feedbackPathDivider, 1);
}

TEST_F(ModulePageFixture, ModulePageRender) {
  PlanRows({{870e6, 940e6}, {2.3e9, 2.5e9}});
  Open();
  page->SelectRow(1);
  sheet.adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-vanto-vco"));
}

}  // namespace
