// The transmit translation-loop configuration in its dialog: the shipped drawings bound field by field,
// the options page's run with Next and Back, the refused OK at PD 0, and renders of each drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/YADrawingWindow.h"
#include "design/PLLContext.h"
#include "design/TranslationLoopConfig.h"
#include "platform/core/MessageSink.h"
#include "platform/core/RecordingSinks.h"
#include "schematic/DrawTextBox.h"
#include "schematic/YASchematicLib.h"
#include "tests/wizard/ConfigDialogTestSupport.h"
#include "tests/wizard/TxLoopPlans.h"
#include "tests/wizard/WizardLibrarySupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/CConfigDialog.h"
#include "wizard/ConfigTxLoopKSX5563.h"
#include "wizard/TxLoopConfigDialog.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardState.h"

namespace {

using Config = ConfigTxLoopKSX5563;

class TxLoopDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wizardtest::LoadShippedSchematics();
    if (HasFatalFailure()) return;
    host.Install("libraries/VCO/Veltronic.lib", "Libs/VCO");
  }
  void TearDown() override {
    dialog.reset();
    config.reset();
    wizardtest::DropSchematics();
  }
  void FixedLoop(int options) { txlooptest::FixedLoop(design, options); }
  void TunedLoop(int mode, int options) { txlooptest::TunedLoop(design, mode, options); }
  // The loop of that mode, fixed (1) or tuned, in the dialog.
  void OpenDrawing(int mode, int options, const char* chip) {
    if (mode == 1) {
      FixedLoop(options);
    } else {
      TunedLoop(mode, options);
    }
    Open(options, chip);
  }
  void Open(int options, const char* chip, bool wizard = true) {
    config = std::make_unique<Config>(design, chip, options);
    dialog = std::make_unique<CConfigDialog>();
    wizardtest::ShowConfigDialog(*dialog, *config, wizard);
  }
  DrawTextBox* Field(const char* name) { return wizardtest::Field(*dialog, name); }
  void Click(const char* name) {
    DrawTextBox* box = Field(name);
    ASSERT_NE(box, nullptr) << name;
    const DrawRect r = box->fieldRect.Normalised();
    const QPoint at = dialog->DrawingWindow()->ToDevice({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    QTest::mouseClick(dialog->DrawingWindow(), Qt::LeftButton, {}, at);
  }
  static bool Hidden(const DrawTextBox* box) { return box && (box->boxFlags & DrawTextBox::kBoxHidden); }

  wizardtest::LibraryFixtureHost host;
  PLLContext design;
  std::unique_ptr<Config> config;
  std::unique_ptr<CConfigDialog> dialog;
};

}  // namespace

// From the options page: Back leaves the record and the route; Next commits and routes through loop
// filter, reference, LO and setup.
TEST_F(TxLoopDialogTest, TheOptionsPagesRunCommitsOnNextAndSetsTheRoute) {
  FixedLoop(5);
  WizardState state;
  WizardPage caller(352, &state);
  for (bool next : {false, true}) {
    QTimer::singleShot(0, [next] {
      auto* shown = dynamic_cast<CConfigDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->OkButton()->text(), "Next >");
      EXPECT_EQ(shown->CancelButton()->text(), "< Back");
      EXPECT_EQ(shown->windowTitle(), "");
      EXPECT_FALSE(shown->ChooseButton()->isHidden());
      QTest::mouseClick(next ? shown->OkButton() : shown->CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(RunTxLoopConfigDialog(design, &caller, "KTZ274", 5), next);
    EXPECT_EQ(design.vcoModelName, next ? "KSX5563A" : "") << next;
    EXPECT_EQ(design.GetTranslationLoopConfig()->fixedLOFrequency, next ? 5e9 : 0) << next;
    EXPECT_EQ(state.pageRoute, next ? std::vector<int>({352, 229, 228, 224, 299}) : std::vector<int>());
  }
}

// LO given equal to the VCO leaves PD 0: OK shows why in the error box and the dialog stays, the record
// untouched.
TEST_F(TxLoopDialogTest, OKAtPDZeroIsRefusedInTheErrorBox) {
  FixedLoop(5);
  Open(5, "KTZ274", false);
  config->loBox.Notify(1, 3, 1);
  ASSERT_EQ(config->lo.SetValueChecked(6e9, 1, 1), 1);
  ASSERT_EQ(config->pd.Value(), 0);
  const double pd = design.pdFrequency;
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped(messages);
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].caption, "Configuration Error");
  EXPECT_EQ(messages.Shown()[0].text, "Ref Freq and PD Freq must be > 0");
  EXPECT_EQ(messages.Shown()[0].icon, platform::MessageIcon::Error);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(design.pdFrequency, pd);
  EXPECT_TRUE(design.vcoModelName.empty());
}

namespace {

// clang-format off
struct DrawingRow { int options; int mode; const char* chip; const char* render; };
// Each drawing once, with and without the invert function, in the fixed and the tuned modes.
const DrawingRow kDrawingRows[] = {
    {4, 1, "KTZ1032", "txloop-nodivs"},
    {1, 1, "KTZ556",  "txloop-ndiv"},
    {6, 3, "KTZ1032", "txloop-rdiv"},
    {7, 3, "KTZ5627", "txloop-nrdivs"},
};
// clang-format on

}  // namespace

// Every field the loop has is in its drawing; "N" only where the PFD chip divides; the PD-sign field
// only with the invert function and the given-frequency boxes only in the fixed-frequency mode.
TEST_F(TxLoopDialogTest, EachShippedDrawingBindsItsFields) {
  for (const DrawingRow& row : kDrawingRows) {
    OpenDrawing(row.mode, row.options, row.chip);
    EXPECT_EQ(config->subSchematicName, Config::SubSchematicFor(row.options));
    EXPECT_EQ(config->BindFields(), 1) << row.render;
    const bool nDivider = row.options & Config::kHasNDivider;
    EXPECT_EQ(Field("N") != nullptr, nDivider) << row.render;
    ASSERT_NE(Field("PD_INVERT"), nullptr);
    EXPECT_EQ(Hidden(Field("PD_INVERT")), !(row.options & Config::kHasInvert)) << row.render;
    for (const char* name : {"SPEC_FREF", "SPEC_FLO"}) {
      ASSERT_NE(Field(name), nullptr);
      EXPECT_TRUE(Field(name)->boxFlags & DrawTextBox::kCheckBox);
      EXPECT_EQ(Hidden(Field(name)), row.mode != 1) << row.render << " " << name;
    }
    EXPECT_EQ(Field("CHIP_NAME")->text, row.chip);
    EXPECT_EQ(Field("FREQ_OUT")->text, config->output.GetText());
    // The tuned loops open at the middle of the range, which falls between the LO's two bands.
    EXPECT_EQ(Hidden(Field("WARNING")), row.mode == 1) << row.render;
    EXPECT_EQ(config->IsUnreachable(), row.mode != 1) << row.render;
    EXPECT_EQ(dialog->windowTitle(), "");
    EXPECT_GE(dialog->DrawingWindow()->width(),
              std::min(dialog->DrawingExtent().width() + 40,
                       dialog->screen()->availableGeometry().width() * 9 / 10));
  }
}

TEST_F(TxLoopDialogTest, RenderEachLoopDrawing) {
  for (const DrawingRow& row : kDrawingRows) {
    OpenDrawing(row.mode, row.options, row.chip);
    if (row.mode == 3) {
      ASSERT_EQ(config->output.SetValueChecked(1.28e9, 1, 1), 1);
    }
    EXPECT_TRUE(guitest::SaveRenders(dialog.get(), row.render));
  }
  // Tuned into the gap between the LO's two bands: the warning beside the output.
  TunedLoop(2, 5);
  Open(5, "KTZ274");
  ASSERT_TRUE(config->IsUnreachable());
  EXPECT_FALSE(Hidden(Field("WARNING")));
  EXPECT_TRUE(guitest::SaveRenders(dialog.get(), "txloop-unreachable"));
  // The LO given and above the VCO with a PFD that cannot invert: the advice under the drawing.
  FixedLoop(1);
  Open(1, "KTZ556");
  Click("SPEC_FLO");
  ASSERT_EQ(config->specification, Config::kLOGiven);
  ASSERT_EQ(config->lo.SetValueChecked(6.5e9, 1, 1), 1);
  EXPECT_FALSE(config->Messages().empty());
  EXPECT_TRUE(guitest::SaveRenders(dialog.get(), "txloop-messages"));
}

// Clicking "LO Freq" in the drawing clears "Ref Freq" and makes the LO the field to type; a value typed
// into it recomputes the loop.
TEST_F(TxLoopDialogTest, ClickingLOFreqInTheDrawingMakesTheLOTyped) {
  FixedLoop(5);
  Open(5, "KTZ274");
  Click("SPEC_FLO");
  EXPECT_EQ(config->specification, Config::kLOGiven);
  EXPECT_TRUE(Field("SPEC_FLO")->IsChecked());
  EXPECT_FALSE(Field("SPEC_FREF")->IsChecked());
  EXPECT_TRUE(Field("FREQ_LO")->IsEditable());
  EXPECT_FALSE(Field("FREQ_REF")->IsEditable());
  // LO 5.4 GHz: IF 600 MHz, PD = Ref = 300 MHz with N 2.
  Click("FREQ_LO");
  QTest::keyClick(dialog->DrawingWindow(), Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "5.4G");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(config->lo.Value(), 5.4e9);
  EXPECT_DOUBLE_EQ(config->ref.Value(), 300e6);
  EXPECT_EQ(Field("FREQ_REF")->text, config->ref.GetText());
  EXPECT_TRUE(dialog->isVisible());
}
