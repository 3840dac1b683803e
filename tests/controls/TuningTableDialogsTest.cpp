// The tuning-table paste and properties dialogs driven by clicks and keys on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/DialogTuningTablePaste.h"
#include "controls/DialogTuningTableProps.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// On the indicator: a button stretched by its layout takes no click beyond its text.
void Click(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
}

// Key presses and the focus checks need an active window. A failed ASSERT here leaves only this
// helper: from SetUp it also skips the test body, but a test that calls it directly carries on.
void ShowAndWait(QDialog& dlg) {
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
}

// Three pairs as typed: voltages, then frequencies in the unit still to be chosen.
class PasteDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Eight values make four pairs. The preview shows the first three, so 3 V with 2100 must not
    // appear in it.
    const double pasted[] = {0.5, 1200, 1.25, 1500, 2, 1800, 3, 2100};
    dlg.Choices().pastedValues.Assign(8, pasted);
    ShowAndWait(dlg);
  }
  std::string Preview() const { return dlg.PreviewText()->text().toStdString(); }

  DialogTuningTablePaste dlg;
};

// Builds the whole expected text, heading included, so an extra or missing row fails the
// comparison. The voltages are fixed to the first three pairs that SetUp pastes.
std::string PreviewOf(const char* f1, const char* f2, const char* f3) {
  return std::string("Table starts:\n\n  Volts     Frequency\n") + "  0.500     " + f1 + "\n" +
         "  1.250     " + f2 + "\n" + "  2.000     " + f3 + "\n";
}

TEST_F(PasteDialog, OpensInMegahertzWithThePreviewInHertzAndRenders) {
  EXPECT_EQ(dlg.windowTitle(), "Paste to Tuning Table");
  EXPECT_TRUE(dlg.UnitButton(TuningTableUnits::kMHz)->isChecked());
  // No unit was set, so megahertz is the dialog's own default: 1200 x 1e6 = 1.2e9 Hz, shown as
  // 1.20000GHz.
  EXPECT_EQ(Preview(), PreviewOf("1.20000GHz", "1.50000GHz", "1.80000GHz"));
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "tuning-table-paste"));
}

// One unit with the preview it must give: for kHz, 1200 x 1e3 = 1.2e6 Hz, shown as 1.20000MHz. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct UnitCase {
  const char* name;
  int unit;
  double multiplier;
  const char* f1;
  const char* f2;
  const char* f3;
};

// Takes SetUp from PasteDialog, so a case starts from a freshly shown dialog in megahertz.
class PasteUnits : public PasteDialog, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(PasteUnits, ClickingAUnitRewritesThePreviewAndOkKeepsItsMultiplier) {
  const UnitCase& c = GetParam();
  Click(dlg.UnitButton(c.unit));
  // Compared before OK is pressed: the click on the unit alone must rewrite the preview.
  EXPECT_EQ(Preview(), PreviewOf(c.f1, c.f2, c.f3));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Choices().unitIndex, c.unit);
  EXPECT_EQ(dlg.Choices().multiplier, c.multiplier);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Units, PasteUnits, ::testing::Values(
    UnitCase{"Hz",  0, 1,   "1.20000kHz", "1.50000kHz", "1.80000kHz"},
    UnitCase{"kHz", 1, 1e3, "1.20000MHz", "1.50000MHz", "1.80000MHz"},
    UnitCase{"MHz", 2, 1e6, "1.20000GHz", "1.50000GHz", "1.80000GHz"},
    UnitCase{"GHz", 3, 1e9, "1.20000THz", "1.50000THz", "1.80000THz"}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PasteDialog, TheLastUnitClickedWinsAndCancelStillLeavesTheChoice) {
  Click(dlg.UnitButton(TuningTableUnits::kHz));
  // kKHz is the kilohertz button, as the preview below proves with 1200 x 1e3; kHz is a different
  // one, despite its spelling.
  Click(dlg.UnitButton(TuningTableUnits::kKHz));
  EXPECT_FALSE(dlg.UnitButton(TuningTableUnits::kHz)->isChecked());
  EXPECT_EQ(Preview(), PreviewOf("1.20000MHz", "1.50000MHz", "1.80000MHz"));
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(PasteDialogShortTable, ShowsNoPreviewForFewerThanThreePairs) {
  DialogTuningTablePaste dlg;
  // Five values are two pairs and a lone voltage, one short of the three pairs a preview needs.
  const double pasted[] = {0.5, 1200, 1.25, 1500, 2};
  dlg.Choices().pastedValues.Assign(5, pasted);
  ShowAndWait(dlg);
  EXPECT_EQ(dlg.PreviewText()->text(), "");
  Click(dlg.UnitButton(TuningTableUnits::kGHz));
  EXPECT_EQ(dlg.PreviewText()->text(), "");
  // The multiplier follows the click at once, without OK and even while there is no preview.
  EXPECT_EQ(dlg.Choices().multiplier, 1e9);
}

// The sink members come before the dialog, so messages are being recorded when it is built and
// until it is destroyed. SetUp fills in the choices before showing the dialog, and the tests rely
// on its opening with megahertz and 10 rows.
class PropsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg.Choices().unitIndex = TuningTableUnits::kMHz;
    dlg.Choices().numberOfRows = 10;
    ShowAndWait(dlg);
  }
  // isVisible() is also false while the dialog itself is hidden, so this tells something only
  // while the dialog is open.
  bool ResizeShown(int mode) const { return dlg.ResizeButton(mode)->isVisible(); }

  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  DialogTuningTableProps dlg;
};

TEST_F(PropsDialog, ChangeRowsEnablesTheEditAndShowsTheResizeChoicesAndRenders) {
  EXPECT_EQ(dlg.windowTitle(), "Tuning Table Properties");
  EXPECT_TRUE(dlg.UnitButton(TuningTableUnits::kMHz)->isChecked());
  EXPECT_FALSE(dlg.ChangeRowsBox()->isChecked());
  EXPECT_EQ(dlg.RowsEdit()->text(), "10");
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "tuning-table-props-unchecked"));
  // The values are the states expected before each click: a pass checks the edit and the three
  // resize buttons, then toggles the box for the next pass.
  for (bool checked : {false, true, false, true}) {
    EXPECT_EQ(dlg.RowsEdit()->isEnabled(), checked);
    for (int mode = 0; mode < 3; ++mode) EXPECT_EQ(ResizeShown(mode), checked) << mode;
    Click(dlg.ChangeRowsBox());
  }
  // Four clicks bring the box back where it started.
  EXPECT_FALSE(dlg.ChangeRowsBox()->isChecked());
  // The resize choice keeps its default through being shown and hidden twice.
  EXPECT_TRUE(dlg.ResizeButton(TuningTableProps::kPreserveData)->isChecked());
}

TEST_F(PropsDialog, TogglingPutsTheRowCountBackIntoTheEdit) {
  Click(dlg.ChangeRowsBox());
  // Selecting first makes the typed digits replace the "10" instead of joining it.
  dlg.RowsEdit()->selectAll();
  QTest::keyClicks(dlg.RowsEdit(), "22");
  Click(dlg.ChangeRowsBox());
  // Unticking drops the typed 22 and shows the 10 that SetUp stored in the choices.
  EXPECT_EQ(dlg.RowsEdit()->text(), "10");
}

struct RowsCase {
  const char* name;
  const char* typed;
  bool accepted;
  // Read for accepted cases only; after a refusal the test expects the 10 from SetUp, so those
  // cases carry 0.
  int rows;
};

class PropsRows : public PropsDialog, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(PropsRows, OkChecksTheRowCountFromThreeToFifty) {
  const RowsCase& c = GetParam();
  // Must come first: until the box is ticked the row edit is disabled and the resize buttons are
  // hidden.
  Click(dlg.ChangeRowsBox());
  Click(dlg.UnitButton(TuningTableUnits::kKHz));
  Click(dlg.ResizeButton(TuningTableProps::kZeroAllCells));
  dlg.RowsEdit()->selectAll();
  QTest::keyClicks(dlg.RowsEdit(), c.typed);
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  if (c.accepted) {
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(dlg.Choices().numberOfRows, c.rows);
    EXPECT_EQ(dlg.Choices().changeRows, 1);
    EXPECT_EQ(dlg.Choices().unitIndex, TuningTableUnits::kKHz);
    EXPECT_EQ(dlg.Choices().resizeMode, TuningTableProps::kZeroAllCells);
  } else {
    // A refused count keeps the dialog open with the edit focused and its text selected, so typing
    // again replaces it. Both limits are allowed: 3 and 50 pass, 2 and 51 do not.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please enter an integer between 3 and 50."});
    EXPECT_TRUE(dlg.RowsEdit()->hasFocus());
    // Equal to what was typed even for "1x" and "-4", so the edit took those characters and the
    // refusal came from OK.
    EXPECT_EQ(dlg.RowsEdit()->selectedText(), c.typed);
    EXPECT_EQ(dlg.Choices().numberOfRows, 10);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, PropsRows, ::testing::Values(
    RowsCase{"Three",       "3",   true,  3},
    RowsCase{"Fifty",       "50",  true,  50},
    RowsCase{"Two",         "2",   false, 0},
    RowsCase{"FiftyOne",    "51",  false, 0},
    RowsCase{"Negative",    "-4",  false, 0},
    RowsCase{"NotANumber",  "1x",  false, 0},
    RowsCase{"Fractional",  "4.5", false, 0}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PropsDialog, RendersWithTheResizeChoicesShown) {
  // Brings out the resize buttons, which the unticked render does not show.
  Click(dlg.ChangeRowsBox());
  EXPECT_TRUE(guitest::SaveRenders(&dlg, "tuning-table-props-checked"));
}

// The opener's row count, checked on OK only while "Change Number of Rows" is ticked.
struct OpenerRowsCase {
  const char* name;
  int rows;
  bool ticked;
  bool accepted;
};

// Not built on PropsDialog, whose SetUp shows the dialog with 10 rows before a case could put in
// its own count.
class PropsOpenerRows : public ::testing::TestWithParam<OpenerRowsCase> {};

TEST_P(PropsOpenerRows, OkChecksTheRowCountOnlyWhileItIsToChange) {
  const OpenerRowsCase& c = GetParam();
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  DialogTuningTableProps dlg;
  dlg.Choices().unitIndex = TuningTableUnits::kMHz;
  dlg.Choices().numberOfRows = c.rows;
  ShowAndWait(dlg);
  // The row count is left as the opener gave it, so a refusal here concerns a number the user
  // never typed.
  if (c.ticked) Click(dlg.ChangeRowsBox());
  Click(dlg.UnitButton(TuningTableUnits::kGHz));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  if (c.accepted) {
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(dlg.Choices().unitIndex, TuningTableUnits::kGHz);
    // An unticked 60 or 2 passes through unchanged although it lies outside 3 to 50.
    EXPECT_EQ(dlg.Choices().numberOfRows, c.rows);
    // Zero fits here because both accepted cases leave the box unticked.
    EXPECT_EQ(dlg.Choices().changeRows, 0);
  } else {
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please enter an integer between 3 and 50."});
    EXPECT_TRUE(dlg.RowsEdit()->hasFocus());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, PropsOpenerRows, ::testing::Values(
    OpenerRowsCase{"SixtyUnticked", 60, false, true},
    OpenerRowsCase{"TwoUnticked",   2,  false, true},
    OpenerRowsCase{"SixtyTicked",   60, true,  false},
    OpenerRowsCase{"TwoTicked",     2,  true,  false}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PropsDialog, TheHeadingOnlyBoxIsTheFifthChoice) {
  EXPECT_EQ(dlg.HeadingOnlyBox()->text(), "Change heading only - do not scale table entries");
  EXPECT_FALSE(dlg.HeadingOnlyBox()->isChecked());
  Click(dlg.HeadingOnlyBox());
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Choices().headingOnly, 1);
  // The box is separate from the unit buttons: ticking it leaves the megahertz from SetUp chosen.
  EXPECT_EQ(dlg.Choices().unitIndex, TuningTableUnits::kMHz);
}

TEST(PropsDialogUnset, OpensWithNoUnitChosenAndOkKeepsNone) {
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  DialogTuningTableProps dlg;
  // Only the row count is set; unitIndex keeps its initial value, which the check after OK shows
  // to be -1.
  dlg.Choices().numberOfRows = 5;
  ShowAndWait(dlg);
  for (int unit = 0; unit < 4; ++unit) EXPECT_FALSE(dlg.UnitButton(unit)->isChecked()) << unit;
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // OK does not insist on a unit, so code that uses the choices must expect -1 as well as 0 to 3.
  EXPECT_EQ(dlg.Choices().unitIndex, -1);
  EXPECT_EQ(dlg.Choices().numberOfRows, 5);
  EXPECT_EQ(dlg.Choices().changeRows, 0);
  EXPECT_EQ(dlg.Choices().headingOnly, 0);
}

}  // namespace
