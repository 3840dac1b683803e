// The property sheet on the offscreen platform: pages filled from a parameter, range checks, the increment
// check, OK.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "controls/ELDblEdit.h"
#include "controls/ELDoublePropertySheet.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using namespace ELDoubleFlags;

// Tests the property sheet of a numeric parameter, from filling its pages to writing the choices
// back. The fixture copies parameter `p` into `data` with Fill and builds the sheet on `data`. OK
// checks the fields, and Apply then carries `data` back into `p`, so a refused field can be seen
// as unchanged data. The last test goes the whole way through an installed runner, starting from
// the parameter's context command.
class Sheet : public ::testing::Test {
 protected:
  void SetUp() override {
    p.Init("Fstep", nullptr, 1, "Hz", 2e5, Initial | Editable, 0);
    p.SetStepIncrement(25e3);
    // Fill takes the parameter as it stands, so Init and the step increment come before it, and
    // the sheet is built after it.
    data.Fill(p);
    sheet = std::make_unique<ELDoublePropertySheet>(data);
    sheet->show();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
  }
  ELDoubleEditPPage* Edit() const { return sheet->EditPage(); }
  ELDoubleFormatPPage* Format() const { return sheet->FormatPage(); }

  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  ELDouble p;
  // Declared before the sheet that is built on it, so it outlives the sheet; the tests read it
  // after edits to see what was taken over.
  ELDoublePropertiesData data;
  std::unique_ptr<ELDoublePropertySheet> sheet;
};

TEST_F(Sheet, PagesShowTheParameterAndRenders) {
  EXPECT_EQ(sheet->Tabs()->tabText(0), "Edit");
  EXPECT_EQ(sheet->Tabs()->tabText(1), "Format");
  EXPECT_EQ(sheet->Buttons()->buttons().size(), 2);  // OK and Cancel, no Apply
  EXPECT_EQ(Edit()->StepModes()->checkedId(), ELStepMode::Increment);
  EXPECT_EQ(Edit()->Increment()->text(), "25.0kHz");
  EXPECT_EQ(Edit()->Ratio()->text(), "1.1");
  EXPECT_TRUE(Edit()->SmartExponents()->isChecked());
  // The ids of the style buttons as used in these tests: 0 is Integer, 1 is scientific and 2 is
  // the engineering multipliers.
  EXPECT_EQ(Format()->Styles()->checkedId(), 2);
  EXPECT_EQ(Format()->Digits()->text(), "3");
  EXPECT_EQ(Format()->Units()->text(), "Hz");
  EXPECT_EQ(Edit()->StepModes()->buttons().size(), 8);
  EXPECT_EQ(Edit()->StepModes()->button(ELStepMode::Series125)->text(), "1, 2, 5 ..");
  EXPECT_EQ(Format()->Styles()->button(2)->text(), "Engineering Multipliers (k, M, G  etc)");
  // Saved before the tab changes, because a tab widget shows one page at a time and each page
  // needs its own render.
  EXPECT_TRUE(guitest::SaveRenders(sheet.get(), "property-sheet-edit"));
  sheet->Tabs()->setCurrentIndex(1);
  EXPECT_TRUE(guitest::SaveRenders(sheet.get(), "property-sheet-format"));
}

// One pair of texts for the two fields. A refused row has just one bad field, so a single message
// is expected and `page` tells which tab holds that field.
struct RangeCase {
  const char* name;
  const char* ratio;
  const char* digits;
  const char* message;  // null: accepted
  int page;             // shown after a refusal
};

class SheetRanges : public Sheet, public ::testing::WithParamInterface<RangeCase> {};

// The limits belong to the range: ratio 1 and digits 1 and 10 pass, while 0.9, 2.5, 0 and 11 are
// refused.
TEST_P(SheetRanges, RatioOneToTwoAndDigitsOneToTen) {
  const RangeCase& c = GetParam();
  sheet->Tabs()->setCurrentIndex(c.page == 0 ? 1 : 0);  // the bad page is not the one in front
  Edit()->Ratio()->setText(c.ratio);
  Format()->Digits()->setText(c.digits);
  sheet->Buttons()->button(QDialogButtonBox::Ok)->click();
  // Accepted rows end here; everything below is about a refusal.
  if (!c.message) {
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Shown().empty());
    return;
  }
  EXPECT_TRUE(sheet->isVisible());
  ASSERT_EQ(messages.Texts(), (std::vector<std::string>{c.message}));
  EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::Ok);
  // The refusal has to bring the page of the bad field to the front, since a field on a hidden
  // page could not take the focus checked next.
  EXPECT_EQ(sheet->Tabs()->currentIndex(), c.page);
  QLineEdit* field = c.page == 0 ? Edit()->Ratio() : Format()->Digits();
  EXPECT_TRUE(field->hasFocus());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, SheetRanges, ::testing::Values(
    RangeCase{"Fits",         "1.5", "10", nullptr, 0},
    RangeCase{"Ends",         "1",   "1",  nullptr, 0},
    RangeCase{"RatioHigh",    "2.5", "3",  "Please enter a number between 1 and 2.", 0},
    RangeCase{"RatioLow",     "0.9", "3",  "Please enter a number between 1 and 2.", 0},
    RangeCase{"DigitsHigh",   "1.5", "11", "Please enter an integer between 1 and 10.", 1},
    RangeCase{"DigitsZero",   "1.5", "0",  "Please enter an integer between 1 and 10.", 1}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Sheet, IncrementOfZeroIsRefusedInAnOkBoxAndKeptOpen) {
  ELDblEdit* inc = Edit()->Increment();
  inc->setFocus();
  inc->selectAll();
  QTest::keyClicks(inc, "0");
  // Return in this box commits its text; the refusal must neither close the sheet nor reach
  // `data`, which keeps 25e3.
  QTest::keyClick(inc, Qt::Key_Return);
  EXPECT_TRUE(sheet->isVisible());
  ASSERT_EQ(messages.Texts(), (std::vector<std::string>{"Increment must be > 0"}));
  EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::Ok);
  EXPECT_EQ(data.edit.increment.Value(), 25e3);
  // OK goes through the same check.
  sheet->Buttons()->button(QDialogButtonBox::Ok)->click();
  EXPECT_TRUE(sheet->isVisible());
  // The list was not cleared, so the first refusal and the one from OK add up to two.
  EXPECT_EQ(messages.Shown().size(), 2u);
}

TEST_F(Sheet, ScientificClearsSmartExponentsEvenWhenChecked) {
  Format()->Styles()->button(1)->setChecked(true);
  // Checked after the style is chosen, so a style button that merely cleared the box when picked
  // would not be enough to pass.
  Edit()->SmartExponents()->setChecked(true);
  Edit()->StepModes()->button(ELStepMode::E48)->setChecked(true);
  ELDblEdit* inc = Edit()->Increment();
  inc->setFocus();
  inc->selectAll();
  QTest::keyClicks(inc, "5");  // 5kHz: the units came with the digit
  // click() does not move the focus, and neither Tab nor Return came after the "5", so OK itself
  // has to take in the text still being typed.
  sheet->Buttons()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(sheet->result(), QDialog::Accepted);
  data.Apply(p);
  // The mask covers three flags, and a result of 0 means that all of them are clear.
  EXPECT_EQ(p.GetStateFlags() & (PrefixInUnits | EngMultipliers | Integer), 0u);
  EXPECT_EQ(p.GetStepMode(), ELStepMode::E48);
  // The box held 25.0kHz, so the typed 5 keeps the k and means 5000.
  EXPECT_FLOAT_EQ(p.GetIncrement(), 5e3f);
}

TEST(DesktopPropertiesRunner, PropertiesRunsTheSheetModally) {
  DesktopPropertiesRunner runner;
  // The runner lives on this test's stack, so the previous one is kept here and put back at the
  // end; otherwise the global pointer would outlast the object.
  ELDoublePropertiesRunner* previous = SetPropertiesRunner(&runner);
  ELDouble p;
  p.Init("C1", nullptr, 1, "F", 1e-9, Initial | Editable, 0);
  // Once the sheet runs, pick Integer on its Format page and press OK.
  QTimer::singleShot(0, [] {
    // Runs inside the sheet's own event loop. The timer has to be queued before the command below,
    // which does not return until the sheet is closed.
    auto* sheet = dynamic_cast<ELDoublePropertySheet*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    sheet->FormatPage()->Styles()->button(0)->setChecked(true);
    sheet->Buttons()->button(QDialogButtonBox::Ok)->click();
  });
  // Blocks while the sheet is open; the queued click on OK ends it.
  EXPECT_EQ(p.OnContextCommand(32900, 0, nullptr, nullptr), 1);
  // The number style is a choice of one, so setting Integer goes with dropping the engineering
  // multipliers that the next line checks.
  EXPECT_NE(p.GetStateFlags() & Integer, 0u);
  EXPECT_EQ(p.GetStateFlags() & EngMultipliers, 0u);
  SetPropertiesRunner(previous);
}

}  // namespace
