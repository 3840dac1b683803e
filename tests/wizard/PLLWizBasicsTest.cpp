// The starting options: where the choices come from, what a chosen chip allows, the tutorial's basics, the
// route, and the wizard defaults library with its damaged forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "library/LibraryObject.h"
#include "platform/core/RecordingSinks.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/FreqReqtsPlan.h"
#include "wizard/PLLWizBasics.h"
#include "wizard/WizardPlaceholderPage.h"

namespace {

using wizardtest::ActiveId;
using wizardtest::Click;

struct BasicsFixture : ::testing::Test {
  wizardtest::LibraryFixtureHost host;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  PLLContext design;

  BasicsFixture() { host.Install("wizdefaults.lib", "Program/rsr"); }
  void WriteDefaults(const std::string& text) { host.Write("Program/rsr/wizdefaults.lib", text); }
  // A chip chosen on the start page with its option word and, when given, a table of allowed N values.
  PLLChipData& PreselectChip(std::uint32_t options, bool nValuesTable = false) {
    design.SetChipPreselected(1);
    PLLChipData& chip = *design.GetOrCreateChipData();
    chip.Options = options;
    if (nValuesTable) {
      Vector<double> table(3);
      table[0] = 100;
      table[1] = 200;
      table[2] = 300;
      chip.NValues.SetTable(table);
    }
    return chip;
  }
  static double Key(const LibraryObject& object, const char* key) {
    double x = -1;
    EXPECT_EQ(object.GetDouble(key, x), 1) << key;
    return x;
  }
};

// Every key the wizard reads, in the two models of the shipped library.
TEST_F(BasicsFixture, TheShippedDefaultsGiveEveryKeyForBothKindsOfDesign) {
  for (int fractional : {0, 1}) {
    design.SetChipWizardDefaults(nullptr);
    PLLWizBasicsRules rules(design);
    rules.Load(true);
    EXPECT_EQ(rules.LibraryOpen(), 1);
    rules.pllType = fractional;
    rules.Store();
    ASSERT_NE(design.wizardDefaults, nullptr) << (host.messages.empty() ? "" : host.messages[0]);
    const LibraryObject& d = *design.wizardDefaults;
    for (const char* flag : {"bFixedFreq", "bAllowMissingChannels", "bFixedRef", "bExtPrescaler"})
      EXPECT_EQ(Key(d, flag), 0) << flag;
    // The model chosen is the one of the design's kind: only the fractional one has a modulus.
    EXPECT_EQ(Key(d, "modulus") > 0, fractional == 1);
    EXPECT_LT(Key(d, "Fmin"), Key(d, "Fmax"));
    EXPECT_GT(Key(d, "Fref"), 0);
    // A fractional-N spacing is the phase-detector frequency over the modulus; integer-N's are equal.
    EXPECT_DOUBLE_EQ(Key(d, "Fchspc"), fractional ? Key(d, "Fpdf") / Key(d, "modulus") : Key(d, "Fpdf"));
    EXPECT_TRUE(host.messages.empty());
  }
  // The frequency page of a new design takes them.
  FreqReqtsPlan plan;
  plan.Load(design, true);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMinimum), 100e6);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kSpacing), 10e6);
}

TEST_F(BasicsFixture, ARecordWithChipDefaultsKeepsThem) {
  auto own = std::make_shared<LibraryObject>("WizardDefaults");
  design.SetChipWizardDefaults(own);
  PLLWizBasicsRules rules(design);
  rules.Load(true);
  rules.Store();
  EXPECT_EQ(design.wizardDefaults, own);
}

// Missing, broken or incomplete: a clear message naming the file, and the record keeps no defaults.
struct DamagedCase {
  const char* name;
  const char* text;  // null: no file
  const char* message;
};

// clang-format off
const DamagedCase kDamaged[] = {
    {"Missing", nullptr, "Unable to open file "},
    {"NoEndOfModel", ".model \"IntegerN\"\nFmin = 100M\n", "is damaged"},
    {"BadValue", ".model \"IntegerN\"\nFmin = (100M\n.endmodel\n", "The model \"IntegerN\" of the wizard defaults library "},
    {"NoSuchModel", ".model \"FractionalN\"\nmodulus = 100\n.endmodel\n", "has no model \"IntegerN\""},
};
// clang-format on

class DamagedDefaults : public BasicsFixture, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDefaults, AreReportedAndChangeNothing) {
  const DamagedCase& c = GetParam();
  std::filesystem::remove(host.Folder("Program/rsr") + "wizdefaults.lib");
  if (c.text) WriteDefaults(c.text);
  const std::uint32_t flags = design.flags;
  PLLWizBasicsRules rules(design);
  rules.Load(true);
  rules.Exchange();
  rules.Store();
  EXPECT_EQ(design.wizardDefaults, nullptr);
  EXPECT_EQ(design.flags, flags);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find(c.message), std::string::npos) << host.messages[0];
  EXPECT_NE(host.messages[0].find(host.Folder("Program/rsr") + "wizdefaults.lib"), std::string::npos)
      << host.messages[0];
  // The frequency page then keeps its own values.
  FreqReqtsPlan plan;
  plan.Load(design, true);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kMaximum), 130e6);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDefaults, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BasicsFixture, TheChoicesComeFreshFromTheChipOrFromTheRecord) {
  PLLWizBasicsRules rules(design);
  // A fresh design going forward.
  design.SetFixedFrequency(1);
  rules.Load(true);
  EXPECT_EQ((std::vector<int>{rules.outputKind, rules.pllType, rules.channelCheck, rules.loopType}),
            (std::vector<int>{0, 0, 0, 0}));
  // Back to the page: the record's own choices.
  design.SetChecksAllChannels(0);
  design.SetFractionalN(1);
  design.SetTranslationLoopMode(2);
  rules.Load(false);
  EXPECT_EQ((std::vector<int>{rules.outputKind, rules.pllType, rules.channelCheck, rules.loopType}),
            (std::vector<int>{1, 1, 1, 1}));
  // A fractional-capable chip from the start page, without defaults of its own.
  design.SetTranslationLoopMode(0);
  PreselectChip(PLLChipData::INTEGER_N | PLLChipData::FRACTIONAL_N);
  rules.Load(true);
  EXPECT_EQ((std::vector<int>{rules.outputKind, rules.pllType, rules.channelCheck, rules.loopType}),
            (std::vector<int>{0, 1, 0, 0}));
  // With its defaults: a single frequency, channels not checked, and a modulus makes it fractional-N.
  design.GetOrCreateChipData()->Options = PLLChipData::INTEGER_N;
  auto defaults = std::make_shared<LibraryObject>("WizardDefaults");
  defaults->SetTemplate(nullptr);
  std::string errors;
  ASSERT_EQ(defaults->ParseModel("bFixedFreq = 1\nbAllowMissingChannels = 1\nmodulus = 0\n", "", errors, 0),
            1)
      << errors;
  design.SetChipWizardDefaults(defaults);
  rules.Load(true);
  EXPECT_EQ((std::vector<int>{rules.outputKind, rules.pllType, rules.channelCheck, rules.loopType}),
            (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(BasicsFixture, WhatTheChoicesWriteIntoTheRecord) {
  PLLWizBasicsRules rules(design);
  rules.outputKind = 1;
  rules.pllType = 1;
  rules.channelCheck = 1;
  rules.loopType = 1;
  rules.Exchange();
  EXPECT_EQ(design.IsFixedFrequency(), 1);
  EXPECT_EQ(design.ChecksAllChannels(), 0);
  EXPECT_TRUE(design.IsFractionalN());
  EXPECT_EQ(design.GetTranslationLoopMode(), 1);
  EXPECT_EQ(rules.NextPageId(), 352);
  // An existing loop keeps its mode; a conventional loop removes it.
  design.SetTranslationLoopMode(3);
  rules.Exchange();
  EXPECT_EQ(design.GetTranslationLoopMode(), 3);
  rules.loopType = 0;
  rules.Exchange();
  EXPECT_FALSE(design.IsTranslationLoop());
  EXPECT_EQ(rules.NextPageId(), 225);
}

// What a chip chosen on the start page allows: its option bits and a table of allowed N values.
struct ChipCase {
  const char* name;
  bool preselected;
  std::uint32_t options;
  bool nValuesTable;
  bool range, integerN, fractionalN;
};

// clang-format off
const ChipCase kChips[] = {
    {"NoChip",          false, 0,                                             false, true,  true,  true},
    {"IntegerOnly",     true,  PLLChipData::INTEGER_N,                        false, true,  true,  false},
    {"FractionalOnly",  true,  PLLChipData::FRACTIONAL_N,                     false, true,  false, true},
    {"Both",            true,  PLLChipData::INTEGER_N | PLLChipData::FRACTIONAL_N, false, true, true, true},
    {"NValuesTable",    true,  PLLChipData::INTEGER_N,                        true,  false, true,  false},
};
// clang-format on

class ChipOptions : public BasicsFixture, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(ChipOptions, EnableTheRadios) {
  const ChipCase& c = GetParam();
  if (c.preselected) PreselectChip(c.options, c.nValuesTable);
  WizardState state;
  WizardPropSheet sheet;
  auto* page = new PLLWizBasics(design, &state);
  sheet.AddPage(page);
  sheet.show();
  QApplication::processEvents();
  EXPECT_EQ(page->Radio(3242)->isEnabled(), c.range);
  EXPECT_TRUE(page->Radio(3250)->isEnabled());
  EXPECT_EQ(page->Radio(3244)->isEnabled(), c.integerN);
  EXPECT_EQ(page->Radio(3252)->isEnabled(), c.fractionalN);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChipOptions, ::testing::ValuesIn(kChips),
                         [](const auto& info) { return std::string(info.param.name); });

struct BasicsPageFixture : BasicsFixture {
  WizardState state;
  WizardPropSheet sheet;
  PLLWizBasics* page = nullptr;

  void Open() {
    page = new PLLWizBasics(design, &state);
    sheet.AddPage(page);
    sheet.AddPage(new WizardPlaceholderPage(352, "Configure Translation Loop Options", "Loop.", &state));
    sheet.AddPage(new WizardPlaceholderPage(225, "Output Frequency Requirements", "Plan.", &state));
    sheet.show();
    QApplication::processEvents();
  }
  void Choose(int id) {
    QRadioButton* radio = page->Radio(id);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
  }
};

TEST_F(BasicsPageFixture, ASingleFrequencyGreysTheChannelChecks) {
  Open();
  EXPECT_TRUE(page->Radio(3242)->isChecked());
  EXPECT_TRUE(page->Radio(3243)->isEnabled());
  Choose(3250);
  EXPECT_EQ(page->Rules().outputKind, 1);
  for (int id : {3255, 3243, 3251}) EXPECT_FALSE(GetDialogItem(page, id)->isEnabled()) << id;
  Choose(3242);
  for (int id : {3255, 3243, 3251}) EXPECT_TRUE(GetDialogItem(page, id)->isEnabled()) << id;
  // The loop type is never chosen here.
  for (int id : {3254, 3245, 3246}) EXPECT_FALSE(GetDialogItem(page, id)->isVisible()) << id;
}

TEST_F(BasicsPageFixture, NextStoresTheChoicesAndTheDefaults) {
  Open();
  Choose(3250);
  Choose(3252);
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 225);
  EXPECT_EQ(design.GetDesignType(), 1 + 2 + 4);
  ASSERT_NE(design.wizardDefaults, nullptr);
  double modulus = 0;
  EXPECT_EQ(design.wizardDefaults->GetDouble("modulus", modulus), 1);
  EXPECT_GT(modulus, 0);
}

// Back from the frequency page to make the design fractional-N: the generic set this page gave is read
// again for the new kind, while a chip's own defaults stay whatever the kind.
TEST_F(BasicsPageFixture, ChangingTheKindOfDesignTakesTheGenericSetOfThatKind) {
  Open();
  Click(sheet.NextButton());
  ASSERT_EQ(ActiveId(sheet), 225);
  ASSERT_NE(design.wizardDefaults, nullptr);
  EXPECT_EQ(Key(*design.wizardDefaults, "modulus"), 0);
  Click(sheet.BackButton());
  ASSERT_EQ(ActiveId(sheet), PLLWizBasics::kPageId);
  Choose(3252);
  Click(sheet.NextButton());
  ASSERT_EQ(ActiveId(sheet), 225);
  ASSERT_NE(design.wizardDefaults, nullptr);
  // wizdefaults.lib: the fractional-N model has modulus 1000 and a 10 MHz phase-detector frequency.
  EXPECT_EQ(Key(*design.wizardDefaults, "modulus"), 1000);
  FreqReqtsPlan plan;
  plan.Load(design, true);
  EXPECT_EQ(plan.Get(FreqReqtsPlan::kSpacing), 10e6);

  auto own = std::make_shared<LibraryObject>("WizardDefaults");
  design.SetChipWizardDefaults(own);
  Click(sheet.BackButton());
  Choose(3244);
  Click(sheet.NextButton());
  EXPECT_EQ(design.wizardDefaults, own);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(BasicsPageFixture, TheTutorialRepostsItsBasics) {
  design.SetTutorialDesign();
  Open();
  Choose(3252);
  boxes.Clear();
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), PLLWizBasics::kPageId);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], "Modified data invalid.  Tutorial data reposted.");
  EXPECT_TRUE(page->Radio(3244)->isChecked());
  EXPECT_FALSE(design.IsFractionalN());
  // The tutorial's own choices go on.
  boxes.Clear();
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 225);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(BasicsPageFixture, ADesignWithATranslationLoopGoesOnToItsOptions) {
  design.SetReconfiguring(1);
  design.SetTranslationLoopMode(1);
  Open();
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 352);
  EXPECT_EQ(design.GetTranslationLoopMode(), 1);
}

TEST_F(BasicsPageFixture, StartingOptionsPageRender) {
  PreselectChip(PLLChipData::INTEGER_N);
  Open();
  Choose(3250);
  sheet.adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-starting-options"));
}

}  // namespace
