// The prescaler page: no library installed, custom ratios refused, the divide-by-8 plan, library models with
// one ratio or a table, and the arithmetic checks of Next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "dataflow/YAShell.h"
#include "design/PLLContext.h"
#include "design/PrescalerData.h"
#include "platform/core/RecordingSinks.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/PLLWizPrescalerPage.h"
#include "wizard/WizardPlaceholderPage.h"

namespace {

using wizardtest::ActiveId;
using wizardtest::Click;

constexpr const char* kNoLibraries = "Error 105: Unable to locate Prescaler libraries.";
constexpr const char* kInvalidSelection = "Invalid Prescaler selection";

struct PrescalerFixture : ::testing::Test {
  wizardtest::LibraryFixtureHost host;
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
  PLLContext design;
  WizardState state;
  WizardPropSheet sheet;
  PLLWizPrescalerPage* page = nullptr;

  // The integer-N plan of the divide-by-8 example: 900 to 930 MHz in 200 kHz channels.
  PrescalerFixture() {
    design.flags &= ~PLLContext::kPDFrequencyEntry;
    design.minOutputFrequency = 900e6;
    design.maxOutputFrequency = 930e6;
    design.channelSpacing = design.enteredSpacing = design.pdFrequency = 200e3;
    design.SetExternalPrescaler(1);
  }
  void InstallLibrary() { host.Install("libraries/Prescaler/Tessaly_Prescalers.lib", "Libs/Prescaler"); }
  void Open() {
    page = new PLLWizPrescalerPage(design, &state);
    sheet.AddPage(page);
    sheet.AddPage(new WizardPlaceholderPage(226, "PLL Chip Selection", "Chip.", &state));
    sheet.show();
    QApplication::processEvents();
  }
  void Type(ELDblEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    edit->Commit();
  }
  void Choose(int id) {
    QRadioButton* radio = page->Radio(id);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
  }
  int Count(const std::string& text) {
    int n = 0;
    for (const std::string& t : boxes.Texts()) n += t == text ? 1 : 0;
    return n;
  }
};

TEST_F(PrescalerFixture, WithoutALibraryTheCustomRatioIsForced) {
  design.prescalerKind = 0;
  Open();
  EXPECT_EQ(Count(kNoLibraries), 1);
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown()[0].helpId, 1105 + kMessageHelpOffset);
  EXPECT_TRUE(page->Radio(3359)->isChecked());
  EXPECT_TRUE(page->CustomEdit()->isVisible());
  Choose(3358);
  EXPECT_TRUE(page->Radio(3359)->isChecked());
  EXPECT_FALSE(page->LibraryList()->isEnabled());
  EXPECT_EQ(Count(kNoLibraries), 1) << "once per activation";
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 226);
  EXPECT_EQ(design.prescalerKind, 1);
  Click(sheet.BackButton());
  EXPECT_EQ(Count(kNoLibraries), 2);
}

// A typed ratio out of 2..65536 is refused and the one before stays.
struct RatioCase {
  const char* typed;
  const char* message;  // null: taken
  double kept;
};

TEST_F(PrescalerFixture, CustomRatiosOutsideTheirRangeAreRefused) {
  Open();
  Type(page->CustomEdit(), "8");
  // clang-format off
  const RatioCase cases[] = {
      {"1",     "Prescaler divide ratio must be >= 2",    8},
      {"70000", "Prescaler divide ratio must be <= 65536", 8},
      {"65536", nullptr,                                  65536},
      {"2",     nullptr,                                  2},
  };
  // clang-format on
  for (const RatioCase& c : cases) {
    boxes.Clear();
    Type(page->CustomEdit(), c.typed);
    EXPECT_EQ(page->Rules().CustomRatio().Value(), c.kept) << c.typed;
    if (c.message) {
      ASSERT_EQ(boxes.Texts().size(), 1u) << c.typed;
      EXPECT_EQ(boxes.Texts()[0], c.message);
    } else {
      EXPECT_TRUE(boxes.Shown().empty()) << c.typed;
    }
  }
  // The spin steps up, and never below 2.
  page->Arrow(3384, false)->click();
  EXPECT_EQ(page->Rules().CustomRatio().Value(), 2);
  EXPECT_TRUE(boxes.Shown().empty());
  page->Arrow(3384, true)->click();
  EXPECT_EQ(page->Rules().CustomRatio().Value(), 3);
}

TEST_F(PrescalerFixture, TheDivideByEightExample) {
  Open();
  Type(page->CustomEdit(), "8");
  // 900 MHz / 8 = 112.5 MHz, 930 MHz / 8 = 116.25 MHz (three digits), 200 kHz / 8 = 25 kHz.
  EXPECT_EQ(
      page->Plan()->text().toStdString(),
      "Frequency to PLL chip will be from  112MHz to  116MHz\nPD Frequency will be 25.0kHz (=  200kHz / 8)");
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 226);
  EXPECT_EQ(design.prescalerKind, 1);
  EXPECT_EQ(design.prescalerRatio, 8);
  EXPECT_EQ(design.pdFrequency, 25e3);
}

TEST_F(PrescalerFixture, LibraryModelsWithOneRatioOrATable) {
  InstallLibrary();
  design.prescalerKind = 0;
  design.prescalerLibraryFile = "Tessaly_Prescalers";
  design.prescalerModelName = "TSP-804";
  Open();
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_TRUE(page->Radio(3358)->isChecked());
  EXPECT_EQ(page->LibraryList()->currentText(), QStringLiteral("Tessaly_Prescalers"));
  EXPECT_EQ(page->ModelList()->count(), 3);
  EXPECT_EQ(page->ModelList()->currentText(), QStringLiteral("TSP-804"));
  // A dual-modulus part: "Div N" offers its table, from the smallest; the model names no web page.
  EXPECT_TRUE(page->DivNEdit()->isVisible());
  EXPECT_EQ(page->Rules().DivN().Value(), 4);
  EXPECT_FALSE(page->CustomEdit()->isVisible());
  EXPECT_FALSE(page->DatasheetButton()->isVisible());
  const std::string head = "Divide-by-4 or 8, noise specified at the output\nDivide by 4 - 8 prescaler\n";
  EXPECT_EQ(page->Description()->text().toStdString().substr(0, head.size()), head);
  page->Arrow(3585, true)->click();
  EXPECT_EQ(page->Rules().DivN().Value(), 8);
  Click(sheet.NextButton());
  EXPECT_EQ(design.prescalerKind, 0);
  EXPECT_EQ(design.prescalerRatio, 8);
  EXPECT_EQ(design.pdFrequency, 25e3);
  EXPECT_EQ(design.GetOrCreateLibraryPrescalerData()->divN.selected, 8);

  // A fixed ratio: no "Div N", a data sheet to open.
  Click(sheet.BackButton());
  page->ModelList()->setCurrentIndex(0);
  page->SelectModel(page->ModelList()->currentText());
  EXPECT_FALSE(page->DivNEdit()->isVisible());
  EXPECT_TRUE(page->DatasheetButton()->isVisible());
  EXPECT_EQ(page->Rules().Ratio(), 2);
  EXPECT_EQ(page->Description()->text().toStdString(),
            "Divide-by-2 to 6 GHz\nDivide by 2 prescaler\n   can operate with input from  100MHz to 6.00GHz");
}

// A library whose models cannot even be listed loads no prescaler: Next is refused and the record keeps
// its kind and ratio, whether it is the only library or was chosen after another library's model had
// loaded; that model is not offered as this library's.
TEST_F(PrescalerFixture, ALibraryThatCannotBeReadIsRefusedOnLeaving) {
  host.Write("Libs/Prescaler/Unfinished.lib", ".model \"Half\"\nDivN = 4\n");
  design.prescalerKind = 0;
  design.prescalerRatio = 5;
  Open();
  EXPECT_TRUE(page->Radio(3358)->isChecked());
  EXPECT_EQ(page->LibraryList()->currentText(), QStringLiteral("Unfinished"));
  EXPECT_EQ(page->ModelList()->count(), 0);
  EXPECT_EQ(page->Description()->text().toStdString(), "");
  boxes.Clear();
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), PLLWizPrescalerPage::kPageId);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kInvalidSelection}));
  EXPECT_EQ(design.prescalerRatio, 5);
  EXPECT_EQ(design.pdFrequency, 200e3);
}

TEST_F(PrescalerFixture, ALibraryThatCannotBeReadAfterALoadedModelIsRefusedOnLeaving) {
  InstallLibrary();
  host.Write("Libs/Prescaler/Unfinished.lib", ".model \"Half\"\nDivN = 4\n");
  design.prescalerKind = 0;
  design.prescalerRatio = 8;
  design.prescalerLibraryFile = "Tessaly_Prescalers";
  design.prescalerModelName = "TSP-804";
  Open();
  ASSERT_EQ(page->ModelList()->count(), 3);
  ASSERT_TRUE(page->DivNEdit()->isVisible());
  QComboBox* libraries = page->LibraryList();
  const int at = libraries->findText(QStringLiteral("Unfinished"));
  ASSERT_GE(at, 0);
  libraries->setCurrentIndex(at);
  libraries->activated(at);
  EXPECT_EQ(design.prescalerLibraryFile, "Unfinished");
  EXPECT_EQ(page->ModelList()->count(), 0);
  EXPECT_EQ(page->Description()->text().toStdString(), "");
  EXPECT_FALSE(page->DivNEdit()->isVisible());
  boxes.Clear();
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), PLLWizPrescalerPage::kPageId);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kInvalidSelection}));
  // The page shows "Div N" from the model's smallest ratio, 4; nothing of it reached the record.
  EXPECT_EQ(design.prescalerRatio, 8);
  EXPECT_EQ(design.prescalerModelName, "TSP-804");
  EXPECT_EQ(design.pdFrequency, 200e3);

  // Back on a library that reads, the page is left with its model.
  const int good = libraries->findText(QStringLiteral("Tessaly_Prescalers"));
  libraries->setCurrentIndex(good);
  libraries->activated(good);
  EXPECT_EQ(page->ModelList()->currentText(), QStringLiteral("TSP-804"));
  Click(sheet.NextButton());
  EXPECT_EQ(ActiveId(sheet), 226);
  EXPECT_EQ(design.prescalerLibraryFile, "Tessaly_Prescalers");
  EXPECT_EQ(design.prescalerRatio, 4);
}

TEST_F(PrescalerFixture, AGuideChoiceSwitchesToTheLibrary) {
  InstallLibrary();
  Open();
  EXPECT_TRUE(page->Radio(3359)->isChecked());
  page->TakeGuideSelection("Tessaly_Prescalers", "TSP-1600");
  EXPECT_TRUE(page->Radio(3358)->isChecked());
  EXPECT_EQ(page->ModelList()->currentText(), QStringLiteral("TSP-1600"));
  EXPECT_EQ(page->Rules().Ratio(), 16);
}

// The arithmetic of Next by design type, with a custom ratio of 8.
struct CheckCase {
  const char* name;
  int designType;
  double minimum, maximum, pd, reference;
  bool referenceGiven;
  int passes;
  const char* message;  // prefix of the box shown; null: none
  double minimumAfter, referenceAfter;
};

// clang-format off
const CheckCase kChecks[] = {
    // 10 MHz on 25 kHz: 800 PD periods.
    {"ReferenceFits",        0, 900e6,   930e6,   200e3, 10e6,    true,  1, nullptr, 900e6, 10e6},
    // 10.01 MHz on 25 kHz: the nearest multiple of 12.5 kHz is 10.0125 MHz; OK takes it.
    {"ReferenceAdjusted",    0, 900e6,   930e6,   200e3, 10.01e6, true,  1, "Reference frequency must be a multiple of the the phase detector frequency (25.000kHz). Press OK", 900e6, 10.0125e6},
    // 8 x 25 kHz = 200 kHz spacing in a 100 kHz range.
    {"RangeTooNarrow",       4, 900e6,   900.1e6, 25e3,  10e6,    false, 0, "Fmax - Fmin must be >= channel spacing (200.00kHz)", 900e6, 10e6},
    // 100.1 MHz on 8 x 25 kHz steps: 500.5 steps, adjusted to 501 x 200 kHz.
    {"OutputAdjusted",       5, 100.1e6, 100.1e6, 25e3,  10e6,    false, 1, "Output frequency must be a multiple of the the phase detector frequency times the prescaler ratio. Press OK", 100.2e6, 10e6},
    {"OutputFits",           5, 100.2e6, 100.2e6, 25e3,  10e6,    false, 1, nullptr, 100.2e6, 10e6},
    // 5 kHz is nearer 0 than 12.5 kHz, but no multiple below one half PD period is a reference.
    {"ReferenceBelowAQuarterOfThePD", 0, 900e6, 930e6, 200e3, 5e3, true, 1, "Reference frequency must be a multiple of the the phase detector frequency (25.000kHz). Press OK", 900e6, 12.5e3},
    // 90 MHz on 8 x 25 MHz steps is 0.45 steps: the nearest output there is is one step, 200 MHz.
    {"OutputBelowHalfAStep", 5, 90e6,    90e6,    25e6,  10e6,    false, 1, "Output frequency must be a multiple of the the phase detector frequency times the prescaler ratio. Press OK to adjust frequency to nearest valid value of200.00000MHz", 200e6, 10e6},
};
// clang-format on

class PrescalerChecks : public PrescalerFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PrescalerChecks, Apply) {
  const CheckCase& c = GetParam();
  design.SetFixedFrequency(c.designType & 1);
  if (c.designType & 4) design.flags |= PLLContext::kPDFrequencyEntry;
  design.minOutputFrequency = c.minimum;
  design.maxOutputFrequency = c.maximum;
  design.pdFrequency = c.pd;
  design.channelSpacing = design.enteredSpacing = c.designType & 4 ? c.pd : 200e3;
  design.referenceFrequency = c.reference;
  design.SetReferenceFixed(c.referenceGiven);
  design.prescalerKind = 1;
  design.prescalerRatio = 8;
  PLLWizPrescalerRules rules(design);
  rules.CustomRatio().SetValue(8, 0);
  boxes.QueueAnswer(platform::MessageAnswer::Ok);
  EXPECT_EQ(rules.Validate(nullptr), c.passes);
  if (c.message) {
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].substr(0, std::string(c.message).size()), c.message);
  } else {
    EXPECT_TRUE(boxes.Shown().empty());
  }
  EXPECT_DOUBLE_EQ(design.minOutputFrequency, c.minimumAfter);
  EXPECT_DOUBLE_EQ(design.referenceFrequency, c.referenceAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrescalerChecks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrescalerFixture, CustomPrescalerPageRender) {
  Open();
  Type(page->CustomEdit(), "8");
  sheet.adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-prescaler-custom"));
}

TEST_F(PrescalerFixture, LibraryPrescalerPageRender) {
  InstallLibrary();
  design.prescalerKind = 0;
  design.prescalerLibraryFile = "Tessaly_Prescalers";
  design.prescalerModelName = "TSP-804";
  Open();
  sheet.adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(&sheet, "wizard-prescaler-library"));
}

}  // namespace
