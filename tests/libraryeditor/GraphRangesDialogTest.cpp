// The graph-control and phase-noise table dialogs: their checks, spin steps and renders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "controls/ELDblEdit.h"
#include "libraryeditor/DialogPNoiseTableProps.h"
#include "libraryeditor/KestraneVCOProperties.h"
#include "platform/core/RecordingSinks.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

// The tests check the limits for the graph ranges, first in the plain function GraphRangeProblems
// and then through the dialog that edits them, and also the row count of the phase-noise table
// dialog. RangeCase pairs one set of inputs with the exact text expected. The dialog fixture sends
// messages to a recording sink, so a refused entry shows up as a recorded text or as a value that
// did not change. The render tests only check that SaveRenders succeeds.
struct RangeCase {
  double startV, stopV, points, pnStart, pnStop;
  const char* problems;
};

class GraphRangeProblemsTest : public ::testing::TestWithParam<RangeCase> {};

// The texts are compared whole, so their order and the line breaks between them count. An empty
// text means that no problem was found.
TEST_P(GraphRangeProblemsTest, CollectedInOrder) {
  const RangeCase& c = GetParam();
  EXPECT_EQ(GraphRangeProblems(c.startV, c.stopV, c.points, c.pnStart, c.pnStop), c.problems);
}

// The limits themselves are allowed: 10 and 201 points pass while 9 and 202 fail, and 0.01 and
// 1e10 pass while 0.009 and 1.1e10 fail. Equal voltages are refused. NaN compares false with every
// number, so the voltage check has to refuse whatever is not less, rather than look for start >=
// stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphRangeProblemsTest,
    ::testing::Values(RangeCase{0, 5, 50, 100, 1e8, ""}, RangeCase{0, 5, 201, 0.01, 1e10, ""},
                      RangeCase{0, 5, 10, 100, 1e8, ""},
                      RangeCase{0, 5, 202, 100, 1e8, "Maximum number of points is 201"},
                      RangeCase{0, 5, 9, 100, 1e8, "Maximum number of points is 201"},
                      RangeCase{5, 5, 50, 100, 1e8, "Start volts must be < Stop volts\n"},
                      RangeCase{0, 5, 50, 0.009, 1e8, "Phase Noise limits must be between 0.01Hz and 10GHz"},
                      RangeCase{0, 5, 50, 100, 1.1e10, "Phase Noise limits must be between 0.01Hz and 10GHz"},
                      // Only the first text ends with a line break.
                      RangeCase{6, 5, 300, 1e9, 1e8,
                                "Start volts must be < Stop volts\nMaximum number of points is 201"
                                "Phase Noise Stop must be greater than Phase Noise Start"},
                      RangeCase{std::nan(""), 5, 50, 100, 1e8, "Start volts must be < Stop volts\n"}));

class GraphControlDialogTest : public ::testing::Test {
 protected:
  GraphControlDialogTest() { platform::SetMessageSink(&messages_); }
  // The sink is a member of this fixture, so the global pointer must be cleared before the member
  // goes away.
  ~GraphControlDialogTest() override { platform::SetMessageSink(nullptr); }
  platform::RecordingMessageSink messages_;
};

TEST_F(GraphControlDialogTest, AStartEqualToTheStopIsRefusedAtOnce) {
  KestraneVCOProperties dialog(VCOGraphRanges{});
  ELDouble& start = dialog.Param(KestraneVCOProperties::kStartVolts);
  // The stop is 5 by default, so a start of 5 breaks the strict order. The result 0 means refused,
  // and the old value 0 stays.
  EXPECT_EQ(start.SetValueChecked(5, 1, 1), 0);
  EXPECT_DOUBLE_EQ(start.Value(), 0);
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0], "Start volts must be < Stop volts\n");
  EXPECT_NE(dialog.Param(KestraneVCOProperties::kPoints).SetValueChecked(201, 1, 1), 0);
  EXPECT_EQ(dialog.Param(KestraneVCOProperties::kPoints).SetValueChecked(202, 1, 1), 0);
  // 201 was accepted just before, so the refused 202 leaves 201 and not the initial number.
  EXPECT_DOUBLE_EQ(dialog.Param(KestraneVCOProperties::kPoints).Value(), 201);
}

TEST_F(GraphControlDialogTest, SpinArrowsStepTheOffsetsByTen) {
  VCOGraphRanges initial;
  initial.phaseNoiseStart = 1000;
  KestraneVCOProperties dialog(initial);
  // True is the up arrow: 1000 becomes 1e4.
  dialog.Arrow(KestraneVCOProperties::kStartSpin, true)->click();
  EXPECT_DOUBLE_EQ(dialog.Param(KestraneVCOProperties::kPhaseNoiseStart).Value(), 1e4);
  // False is the down arrow: the default stop of 1e8 becomes 1e7, which is the limit for the
  // clicks that follow.
  dialog.Arrow(KestraneVCOProperties::kStopSpin, false)->click();
  EXPECT_DOUBLE_EQ(dialog.Param(KestraneVCOProperties::kPhaseNoiseStop).Value(), 1e7);
  // Up from 1e8 would stop at or below the start: refused, the value stays.
  dialog.Arrow(KestraneVCOProperties::kStartSpin, true)->click();
  dialog.Arrow(KestraneVCOProperties::kStartSpin, true)->click();
  dialog.Arrow(KestraneVCOProperties::kStartSpin, true)->click();
  // Starting at 1e4, the first two clicks give 1e5 and 1e6. The third would give 1e7, equal to the
  // stop, so it is refused.
  EXPECT_DOUBLE_EQ(dialog.Param(KestraneVCOProperties::kPhaseNoiseStart).Value(), 1e6);
  dialog.KeepBox()->setChecked(true);
  const VCOGraphRanges r = dialog.Ranges();
  EXPECT_EQ(r.fixedRanges, 1);
  EXPECT_DOUBLE_EQ(r.phaseNoiseStop, 1e7);
}

TEST_F(GraphControlDialogTest, RenderGraphControl) {
  KestraneVCOProperties dialog(VCOGraphRanges{});
  dialog.show();
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "kestrane-graph-control"));
}

TEST_F(GraphControlDialogTest, PhaseNoiseTableRowsAreCheckedEvenWhenUnchanged) {
  DialogPNoiseTableProps dialog;
  dialog.rowCount = 2;
  // Qt reports a child widget as visible only while its window is shown, so the visibility checks
  // need this call.
  dialog.show();
  EXPECT_FALSE(dialog.RowEdit()->isEnabled());
  EXPECT_FALSE(dialog.OptionButton(0)->isVisible());
  dialog.accept();
  // Rejected is also the initial result of a QDialog, so this shows that accept did not go
  // through. The row count of 2 is checked although its field is disabled.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(messages_.Texts().size(), 1u);
  dialog.ChangeRowsBox()->setChecked(true);
  EXPECT_TRUE(dialog.RowEdit()->isEnabled());
  EXPECT_TRUE(dialog.OptionButton(2)->isVisible());
  // 20 rows are accepted, so the second accept closes the dialog and the chosen values can be read
  // from its fields.
  dialog.RowEdit()->setText("20");
  dialog.OptionButton(DialogPNoiseTableProps::kZeroAllCells)->setChecked(true);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.rowCount, 20);
  EXPECT_EQ(dialog.changeRows, 1);
  EXPECT_EQ(dialog.dataOption, DialogPNoiseTableProps::kZeroAllCells);
}

TEST_F(GraphControlDialogTest, RenderPhaseNoiseTableProperties) {
  DialogPNoiseTableProps dialog;
  dialog.rowCount = 10;
  dialog.changeRows = 1;
  dialog.show();
  EXPECT_TRUE(guitest::SaveRenders(&dialog, "kestrane-pn-table-props"));
}

}  // namespace
