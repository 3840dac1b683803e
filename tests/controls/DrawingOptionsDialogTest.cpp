// The drawing options and grid dialogs driven by simulated keys and clicks, with their renders.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/DrawingOptionsDialog.h"
#include "controls/ELDblEdit.h"
#include "controls/EditSnapGridDlg.h"
#include "platform/core/RecordingSinks.h"
#include "platform/gui/ColourBox.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// Runs the drawing options dialog and the grid dialog through simulated input and checks what they
// show and what they give back. A test fills an options struct, builds the dialog from it, and
// calls Show so that the window is active before keys and focus matter. It then types or clicks,
// presses OK through PressOk and reads Result(). Where a value can be refused, a recording message
// sink takes the dialog's messages, so a test can compare their text instead of waiting on a box.
void Show(QDialog& dlg) {
  dlg.show();
  dlg.activateWindow();
  // A fatal assertion in a helper returns from the helper only; the calling test goes on and is
  // still marked failed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
}

// Clicks the real button instead of calling accept(), so the dialog's own check of its fields runs
// and may keep it open.
void PressOk(QDialog& dlg, QDialogButtonBox* buttons) {
  (void)dlg;
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

TEST(DrawingOptionsDialogRender, DefaultOptionsShowSolidBlackAndRadiusThree) {
  DrawingOptionsDialog dlg{YADrawOptions{}};
  Show(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Drawing Options");
  EXPECT_EQ(dlg.Styles()->checkedButton()->text(), "Solid");
  EXPECT_EQ(dlg.LineSwatch()->color, QColor(Qt::black));
  EXPECT_EQ(dlg.TextSwatch()->color, QColor(Qt::black));
  EXPECT_EQ(dlg.RadiusEdit()->text(), "3");
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "drawing-options"));
}

// One run: the dialog opens on `given`, must have `shown` checked, gets a click on `clicked` and
// must return `result`. For {0, "Solid", "Dot", 2}, style 0 opens on Solid, and Dot then gives 2.
struct StyleCase {
  int given;  // the options' pen style
  const char* shown;
  const char* clicked;
  int result;
};

class DrawingOptionsStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(DrawingOptionsStyles, ShowAndGiveBackThePenStyle) {
  YADrawOptions options;
  options.penStyle = GetParam().given;
  DrawingOptionsDialog dlg(options);
  Show(dlg);
  EXPECT_EQ(dlg.Styles()->checkedButton()->text(), GetParam().shown);
  // The button is found by its text, so the ids in the group don't matter here. In the row that
  // starts from style 3 the click lands on Solid, which is already checked, and OK still gives 0,
  // not 3.
  for (QAbstractButton* b : dlg.Styles()->buttons())
    if (b->text() == GetParam().clicked) QTest::mouseClick(b, Qt::LeftButton);
  PressOk(dlg, dlg.Buttons());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Result().penStyle, GetParam().result);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Styles, DrawingOptionsStyles, ::testing::Values(
    StyleCase{0, "Solid", "Dot",   2},
    StyleCase{0, "Solid", "Dash",  1},
    StyleCase{2, "Dot",   "Solid", 0},
    StyleCase{1, "Dash",  "Dash",  1},
    StyleCase{3, "Solid", "Solid", 0}));  // a style without a button shows as Solid
// clang-format on

struct RadiusCase {
  const char* typed;
  bool accepted;
  // Read in accepted rows only; refused rows carry 0 as a filler.
  int radius;
};

class DrawingOptionsRadius : public ::testing::TestWithParam<RadiusCase> {
 protected:
  // The sink is declared before the object built on it, so it is also destroyed after it.
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
};

TEST_P(DrawingOptionsRadius, IsAWholeNumberFromOneToAHundred) {
  YADrawOptions options;
  // None of these three has a control that the test touches. They get values of their own so that
  // a Result() built from fresh options would be noticed.
  options.penWidth = 4;
  options.textAlignment = 0x12;
  options.lineColour = 0x0000FF;
  DrawingOptionsDialog dlg(options);
  Show(dlg);
  // The typed text must replace the "3" already in the box; without the selection the new
  // characters would be added to it.
  dlg.RadiusEdit()->selectAll();
  QTest::keyClicks(dlg.RadiusEdit(), GetParam().typed);
  PressOk(dlg, dlg.Buttons());
  if (GetParam().accepted) {
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(dlg.Result().dotRadius, GetParam().radius);
    // What the dialog does not edit comes back as it was given.
    EXPECT_EQ(dlg.Result().penWidth, 4);
    EXPECT_EQ(dlg.Result().textAlignment, 0x12);
    EXPECT_EQ(dlg.Result().lineColour, 0x0000FFu);
  } else {
    // A refusal leaves four traces: the window stays, exactly one message is recorded, the focus
    // returns from the OK button to the box, and the bad text is selected so that the next key
    // replaces it.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please enter an integer between 1 and 100."});
    EXPECT_TRUE(dlg.RadiusEdit()->hasFocus());
    EXPECT_EQ(dlg.RadiusEdit()->selectedText(), QString::fromLatin1(GetParam().typed));
    // The radius was not set above, so this is the default of 3, untouched by the refused text.
    EXPECT_EQ(dlg.Result().dotRadius, 3);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Radius, DrawingOptionsRadius, ::testing::Values(
    RadiusCase{"0",   false, 0},
    RadiusCase{"101", false, 0},
    RadiusCase{"2.5", false, 0},
    RadiusCase{"x",   false, 0},
    RadiusCase{"1",   true,  1},
    RadiusCase{"100", true,  100}));
// clang-format on

class GridDialog : public ::testing::Test {
 protected:
  // The properties go in through the constructor, so a test has to fill them before it calls this.
  void Open(const GridProperties& given) {
    dlg = std::make_unique<EditSnapGridDlg>(given);
    Show(*dlg);
  }
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  // Last member, so the dialog is destroyed first, while the message sink still exists.
  std::unique_ptr<EditSnapGridDlg> dlg;
};

TEST_F(GridDialog, RenderShowsTheSpacingsWithPrefixesAndTheTwoBoxes) {
  GridProperties given;
  // In metres: 0.0025 is 2.5e-3, which three digits and the milli prefix turn into "2.50mm".
  given.snapSpacing = 0.0025;
  given.visibleSpacing = 0.005;
  given.snapOn = true;
  given.showGrid = false;
  Open(given);
  EXPECT_EQ(dlg->windowTitle(), "Edit Grid Properties");
  EXPECT_EQ(dlg->SnapEdit()->text(), "2.50mm");
  EXPECT_EQ(dlg->VisibleEdit()->text(), "5.00mm");
  EXPECT_TRUE(dlg->SnapBox()->isChecked());
  EXPECT_FALSE(dlg->ShowBox()->isChecked());
  EXPECT_TRUE(guitest::SaveRenders(dlg.get(), "edit-grid"));
}

TEST_F(GridDialog, OkGivesBackTypedSpacingsAndTheChecks) {
  Open(GridProperties{});
  dlg->SnapEdit()->setFocus();
  dlg->SnapEdit()->selectAll();
  QTest::keyClicks(dlg->SnapEdit(), "1m");  // 1 mm: the unit follows the prefix
  // Takes the focus off the box, so the typed text is finished before the mouse moves on to the
  // check boxes.
  QTest::keyClick(dlg->SnapEdit(), Qt::Key_Tab);
  QTest::mouseClick(dlg->SnapBox(), Qt::LeftButton);
  QTest::mouseClick(dlg->ShowBox(), Qt::LeftButton);
  PressOk(*dlg, dlg->Buttons());
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_DOUBLE_EQ(dlg->Result().snapSpacing, 0.001);
  // This box was never touched, so it gives back the default of 0.005.
  EXPECT_DOUBLE_EQ(dlg->Result().visibleSpacing, 0.005);
  // Each box was clicked once from its default, so the expected states are the defaults reversed:
  // snap starts on and the visible grid starts off.
  EXPECT_FALSE(dlg->Result().snapOn);
  EXPECT_TRUE(dlg->Result().showGrid);
}

struct RefusalCase {
  bool snap;  // which spacing is typed
  const char* message;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from GridDialog.
class GridRefusals : public GridDialog, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GridRefusals, ZeroShowsItsMessageAndKeepsThePreviousSpacing) {
  GridProperties given;
  given.snapSpacing = 0.0025;
  given.visibleSpacing = 0.005;
  Open(given);
  ELDblEdit* edit = GetParam().snap ? dlg->SnapEdit() : dlg->VisibleEdit();
  // A reference into the dialog, so the later Value() calls see the parameter as it is then, while
  // `before` keeps a copy of the number.
  ELDouble& value = GetParam().snap ? dlg->SnapSpacing() : dlg->VisibleSpacing();
  const double before = value.Value();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "0");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{GetParam().message});
  // Must hold before Shown()[0] is read.
  ASSERT_FALSE(messages.Shown().empty());
  EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::Ok);
  EXPECT_DOUBLE_EQ(value.Value(), before);
  // OK does not close on the refused text, and what the caller reads keeps the spacing it gave.
  messages.Clear();
  // The box still holds the refused "0", so OK meets the same text that Return did.
  PressOk(*dlg, dlg->Buttons());
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_DOUBLE_EQ(value.Value(), before);
  // Both spacings are compared in each row, so a refusal in one box must not disturb the other
  // either.
  EXPECT_DOUBLE_EQ(dlg->Result().snapSpacing, 0.0025);
  EXPECT_DOUBLE_EQ(dlg->Result().visibleSpacing, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Spacings, GridRefusals,
                         ::testing::Values(RefusalCase{true, "Snap Grid Spacing must be > 0"},
                                           RefusalCase{false, "Visible Grid Spacing must be > 0"}));

}  // namespace
