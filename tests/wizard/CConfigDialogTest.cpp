// The configuration dialog: the shipped converter drawings bound field by field, OK outside and inside
// the wizard, growing to the drawing within the screen, Enter and Escape kept from closing it, and a
// refused OK; renders of each converter's dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/YADrawingWindow.h"
#include "design/PLLContext_KDV764x.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "schematic/DrawTextBox.h"
#include "schematic/YASchematicLib.h"
#include "tests/wizard/ConfigDialogTestSupport.h"
#include "tests/wizard/ConverterTestSupport.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/CConfigDialog.h"
#include "wizard/ConfigDialogSize.h"
#include "wizard/ConfigKDV764x.h"
#include "wizard/ConverterClockDialog.h"

namespace {

class RecordingMessages : public platform::MessageSink {
 public:
  RecordingMessages() { previous_ = platform::SetMessageSink(this); }
  ~RecordingMessages() override { platform::SetMessageSink(previous_); }
  platform::MessageAnswer Show(const platform::MessageBox& box) override {
    boxes.push_back(box);
    return platform::MessageAnswer::Ok;
  }
  std::vector<platform::MessageBox> boxes;

 private:
  platform::MessageSink* previous_ = nullptr;
};

class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wizardtest::LoadShippedSchematics();
    if (HasFatalFailure()) return;
    host.Install("KDV7308config.lib", "Program/rsr");
  }
  void TearDown() override { wizardtest::DropSchematics(); }
  // The dialog over a configuration of the named converter, initialised and shown.
  void Open(const char* chip, bool wizard, bool prescalerChoice = false) {
    convertertest::MakeConverterChip(design, chip, prescalerChoice);
    config = std::make_unique<ConfigKDV764x>(design);
    dialog = std::make_unique<CConfigDialog>();
    wizardtest::ShowConfigDialog(*dialog, *config, wizard);
  }
  DrawTextBox* Field(const char* name) { return wizardtest::Field(*dialog, name); }

  wizardtest::LibraryFixtureHost host;
  PLLContext design;
  std::unique_ptr<ConfigKDV764x> config;
  std::unique_ptr<CConfigDialog> dialog;
};

// clang-format off
struct Drawing { const char* chip; const char* title; bool prescalerChoice; };
const Drawing kDrawings[] = {
    {"KDV7308", "Configure PLL for KDV7308", false},
    {"KDV7303", "Configure PLL for KDV7303", false},
    {"KDV7643", "Configure PLL for KDV7643", true},
};
// clang-format on

}  // namespace

// Every one of the fifteen names is a field of the drawing, the four choices are check boxes, and the
// fields show their values.
TEST_F(ConfigDialogTest, EachShippedDrawingBindsEveryField) {
  for (const Drawing& d : kDrawings) {
    Open(d.chip, false, d.prescalerChoice);
    EXPECT_EQ(dialog->windowTitle().toStdString(), d.title);
    EXPECT_EQ(config->BindFields(), 1) << d.chip;
    for (const char* name : {"MODE_AUTO", "MODE_MANUAL", "SPEC_CLK_IN", "SPEC_DAC_CLK"}) {
      DrawTextBox* box = Field(name);
      ASSERT_NE(box, nullptr) << d.chip << " " << name;
      EXPECT_TRUE(box->boxFlags & DrawTextBox::kCheckBox) << name;
    }
    ASSERT_NE(Field("FREQ_OUT"), nullptr);
    EXPECT_EQ(Field("FREQ_OUT")->text, config->dacClk.GetText());
    EXPECT_EQ(Field("FREQ_REF")->text, config->clkIn.GetText());
    EXPECT_TRUE(Field("MODE_AUTO")->IsChecked());
    // The prescaler's field is "M" on the prescaler-choice structure, "P" on the fixed one.
    EXPECT_EQ(Field("M") != nullptr, d.prescalerChoice) << d.chip;
    EXPECT_EQ(Field("P") != nullptr, !d.prescalerChoice) << d.chip;
    EXPECT_TRUE(dialog->ChooseButton()->isHidden());
    // The dialog grew to show the drawing it holds.
    EXPECT_GE(dialog->DrawingWindow()->width(),
              std::min(dialog->DrawingExtent().width() + 40,
                       dialog->screen()->availableGeometry().width() * 9 / 10));
  }
}

// Manual with D 3 puts the VCO out of range: inside the wizard Next goes off, outside OK stays on.
TEST_F(ConfigDialogTest, OKStaysEnabledOutsideTheWizard) {
  for (bool wizard : {false, true}) {
    Open("KDV7308", wizard);
    EXPECT_EQ(dialog->OkButton()->text(), wizard ? "Next >" : "OK");
    EXPECT_EQ(dialog->CancelButton()->text(), wizard ? "< Back" : "Cancel");
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    config->manualBox.SetChecked(1);
    config->Notify(ConfigKDV764x::kManual, 3, 1);
    config->d.SetValue(3, 0);
    config->CheckUpdate(ConfigKDV764x::kD);
    EXPECT_EQ(dialog->OkButton()->isEnabled(), !wizard) << wizard;
    // PD 18 GHz / 48 = 375 MHz and VCO 18 GHz, one line each, joined as the static holds them.
    EXPECT_EQ(dialog->MessageText(), "Max PD Freq is 310MHz\r\nMax VCO Freq is 12.5GHz");
    EXPECT_EQ(dialog->MessageLabel()->text(), "Max PD Freq is 310MHz\nMax VCO Freq is 12.5GHz");
  }
}

// Reconfiguring a Manual design whose VCO is out of range: the dialog opens with the range messages
// under the drawing and Next off, before anything is typed. D 3 on a 6 GHz clock is VCO 18 GHz and PD
// 18 GHz / (8 x 6) = 375 MHz, both above the chip's 12.5 GHz and 310 MHz.
TEST_F(ConfigDialogTest, TheMessagesOfTheFirstRecomputeShowWhenItOpens) {
  auto* committed = new PLLContext_KDV764x();
  committed->dividerN = 6;
  committed->dividerR = 2;
  committed->dividerM = 8;
  committed->dividerD = 3;
  committed->dividerL = 4;
  committed->clockInputFrequency = 750e6;
  committed->outputFrequency = 6e9;
  committed->choice1 = KDV764xSearch::kConverterClockGiven;
  committed->choice2 = ConfigKDV764x::kManualMode;
  design.SetCustomContext(committed);
  design.SetReconfiguring(1);
  Open("KDV7308", true);
  ASSERT_EQ(config->mode, ConfigKDV764x::kManualMode);
  EXPECT_EQ(dialog->MessageText(), "Max PD Freq is 310MHz\r\nMax VCO Freq is 12.5GHz");
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
}

TEST_F(ConfigDialogTest, EnterAndEscapeDoNotCloseIt) {
  Open("KDV7308", true);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(dialog->DrawingWindow(), key);
    QTest::keyClick(dialog.get(), key);
    EXPECT_TRUE(dialog->isVisible()) << key;
    EXPECT_EQ(dialog->result(), 0) << key;
  }
  EXPECT_EQ(design.GetCustomContext(), nullptr);
  // Next commits and closes.
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_NE(dynamic_cast<PLLContext_KDV764x*>(design.GetCustomContext()), nullptr);
}

TEST_F(ConfigDialogTest, WithoutASettingOKShowsTheErrorAndKeepsTheRecord) {
  host.Write("Program/rsr/KDV7308config.lib", ".design \"__KDV7303\"\nFout = 1000k\n.enddesign\n");
  Open("KDV7303", false);
  const double pd = design.pdFrequency;
  RecordingMessages messages;
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].caption, "Configuration Error");
  EXPECT_EQ(messages.boxes[0].text, "No divider setting reaches these frequencies");
  EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Error);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(design.GetCustomContext(), nullptr);
  EXPECT_DOUBLE_EQ(design.pdFrequency, pd);
}

// clang-format off
struct Growth { int extentW, extentH, expectW, expectH; };
// A 600 x 400 dialog around a 500 x 300 placeholder on a 1000 x 800 screen: a small drawing keeps the
// size, a large one grows to 900 (nine tenths) + 100 across and 720 + 100 down.
const Growth kGrowth[] = {
    {100, 100, 600, 400},
    {460, 290, 600, 400},
    {560, 390, 700, 500},
    {5000, 5000, 1000, 820},
};
// clang-format on

TEST(ConfigDialogSize, TheDialogOnlyGrowsAndAtMostToNineTenthsOfTheScreen) {
  for (const Growth& g : kGrowth) {
    const ConfigDialogSize s = GrowToFit(600, 400, 500, 300, g.extentW, g.extentH, 1000, 800);
    EXPECT_EQ(s.width, g.expectW) << g.extentW;
    EXPECT_EQ(s.height, g.expectH) << g.extentH;
  }
}

TEST_F(ConfigDialogTest, RenderEachConverterDialog) {
  const char* const names[] = {"config-kdv7308", "config-kdv7303", "config-kdv7643"};
  for (int i = 0; i < 3; ++i) {
    Open(kDrawings[i].chip, true, kDrawings[i].prescalerChoice);
    EXPECT_TRUE(guitest::SaveRenders(dialog.get(), names[i]));
  }
  // Manual with the VCO out of range: the messages under the drawing and Next off.
  config->manualBox.SetChecked(1);
  config->Notify(ConfigKDV764x::kManual, 3, 1);
  config->n.SetValue(10, 1);
  config->CheckUpdate(ConfigKDV764x::kN);
  EXPECT_FALSE(config->Messages().empty());
  EXPECT_TRUE(guitest::SaveRenders(dialog.get(), "config-manual-messages"));
}

// From the start page: Next commits and sets the route after the calling page; Back leaves the record.
TEST_F(ConfigDialogTest, TheStartPagesRunCommitsOnNextAndSetsTheRoute) {
  convertertest::MakeConverterChip(design, "KDV7308");
  WizardState state;
  WizardPage caller(3000, &state);
  for (bool next : {false, true}) {
    QTimer::singleShot(0, [next] {
      auto* shown = dynamic_cast<CConfigDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->OkButton()->text(), "Next >");
      QTest::mouseClick(next ? shown->OkButton() : shown->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(RunConverterClockDialog(design, &caller), next);
    EXPECT_EQ(design.GetCustomContext() != nullptr, next);
    EXPECT_EQ(state.pageRoute, next ? std::vector<int>({3000, 228, 299}) : std::vector<int>());
  }
}

namespace {

class RecordingHelp : public platform::HelpSink {
 public:
  RecordingHelp() { previous_ = platform::SetHelpSink(this); }
  ~RecordingHelp() override { platform::SetHelpSink(previous_); }
  void ShowHelp(int id) override { ids.push_back(id); }
  void ShowHelpKeyword(const std::string&) override {}
  std::vector<int> ids;

 private:
  platform::HelpSink* previous_ = nullptr;
};

}  // namespace

// A value typed into a field of the drawing reaches the configuration: L divides the auxiliary clock.
TEST_F(ConfigDialogTest, AValueTypedIntoAFieldRecomputes) {
  Open("KDV7308", true);
  DrawTextBox* box = Field("L");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsEditable());
  const DrawRect r = box->fieldRect.Normalised();
  const QPoint at = dialog->DrawingWindow()->ToDevice({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  QTest::mouseClick(dialog->DrawingWindow(), Qt::LeftButton, {}, at);
  QTest::keyClick(dialog->DrawingWindow(), Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "8");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(config->l.Value(), 8);
  EXPECT_DOUBLE_EQ(config->clkOut.Value(), 12e9 / (8 * 2));
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ConfigDialogTest, HelpShowsTheConfigurationsTopicOnlyWhenItHasOne) {
  Open("KDV7308", false);
  RecordingHelp help;
  QTest::mouseClick(dialog->HelpButton(), Qt::LeftButton);
  config->helpId = 0;
  QTest::mouseClick(dialog->HelpButton(), Qt::LeftButton);
  EXPECT_EQ(help.ids, std::vector<int>{21003});
}

// Clicking a check box of the drawing changes the mode and clears its partner.
TEST_F(ConfigDialogTest, ClickingManualInTheDrawingLeavesAuto) {
  Open("KDV7308", true);
  DrawTextBox* manual = Field("MODE_MANUAL");
  ASSERT_NE(manual, nullptr);
  const DrawRect r = manual->fieldRect.Normalised();
  const QPoint at = dialog->DrawingWindow()->ToDevice({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  QTest::mouseClick(dialog->DrawingWindow(), Qt::LeftButton, {}, at);
  EXPECT_EQ(config->mode, ConfigKDV764x::kManualMode);
  EXPECT_TRUE(config->manualBox.IsChecked());
  EXPECT_FALSE(config->autoBox.IsChecked());
  EXPECT_FALSE(Field("MODE_AUTO")->IsChecked());
  EXPECT_TRUE(config->n.GetStateFlags() & ELDoubleFlags::Editable);
}
