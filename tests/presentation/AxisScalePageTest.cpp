// The axis-scale page's plain half: opening, linked values, modes, spin steps and the checks on leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RecordingSinks.h"
#include "presentation/AxisScalePage.h"

namespace {

using Texts = std::vector<std::string>;

// Each test fills the axis record first, then calls Open(), which loads it into the page. The
// tests drive the page's parameters and handlers directly, with no window, and KillActive() writes
// the record back.
class ScalePageTest : public ::testing::Test {
 protected:
  AxisScalePage& Open() {
    page.settings = &axis;
    page.Open();
    return page;
  }
  // A value typed by the user: checked by the page, restored on refusal.
  int Type(int id, double v) { return page.Param(id).SetValueChecked(v, 1, 1); }

  // Declared before the scoped sink that refers to it: members are destroyed in reverse order, so
  // the redirection ends while the recorder still exists.
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped{messages};
  AxisSettings axis;
  AxisScalePage page;
};

// The record holds only the range 0 to 10 and a division size of 2. The rest is derived: centre (0
// + 10) / 2 = 5, span 10 - 0 = 10, divisions 10 / 2 = 5.
TEST_F(ScalePageTest, StartStopRecordFillsAllSevenValues) {
  axis.low = 0;
  axis.high = 10;
  axis.divisionSize = 2;
  axis.units = "Hz";
  Open();
  EXPECT_EQ(page.Get(AxisScalePage::kStart), 0);
  EXPECT_EQ(page.Get(AxisScalePage::kStop), 10);
  EXPECT_EQ(page.Get(AxisScalePage::kCentre), 5);
  EXPECT_EQ(page.Get(AxisScalePage::kSpan), 10);
  EXPECT_EQ(page.Get(AxisScalePage::kScale), 2);
  EXPECT_EQ(page.Get(AxisScalePage::kDivisions), 5);  // repaired from the scale
  EXPECT_EQ(page.spinStep, 2);
  EXPECT_EQ(page.Param(AxisScalePage::kStart).GetUnitsText(), "Hz");
  // Start and Stop are typed, Centre and Span follow.
  EXPECT_FALSE(page.Enabled(AxisScalePage::kCentreSpin));
  EXPECT_TRUE(page.Enabled(AxisScalePage::kStartSpin));
  EXPECT_TRUE(messages.Shown().empty());
}

// With centreSpan set, the record's low field carries the centre and high carries the span, so 100
// and 20 give 100 - 10 = 90 and 100 + 10 = 110.
TEST_F(ScalePageTest, CentreSpanRecordGivesStartAndStopAroundTheCentre) {
  axis.centreSpan = 1;
  axis.low = 100;
  axis.high = 20;
  axis.divisionSize = 2;
  Open();
  EXPECT_EQ(page.centreSpanChoice, 1);
  EXPECT_EQ(page.Get(AxisScalePage::kStart), 90);
  EXPECT_EQ(page.Get(AxisScalePage::kStop), 110);
  EXPECT_FALSE(page.Enabled(AxisScalePage::kStartSpin));
  EXPECT_TRUE(page.Enabled(AxisScalePage::kSpanSpin));
}

// Centre/Span does not suit a log axis: centre 100 with span 1e6 would put Start far below zero.
// The page falls back to Start/Stop without a message and disables the Centre/Span radio button
// and the scale edit.
TEST_F(ScalePageTest, LogAxisStoredInCentreSpanOpensInStartStop) {
  axis.logScale = 1;
  axis.centreSpan = 1;
  axis.low = 100;
  axis.high = 1e6;
  Open();
  EXPECT_EQ(page.centreSpanChoice, 0);
  EXPECT_EQ(page.logChoice, 1);
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_TRUE(page.Enabled(AxisScalePage::kMinorSpin));
  EXPECT_FALSE(page.Enabled(AxisScalePage::kCentreSpanRadio));
  EXPECT_FALSE(page.Enabled(AxisScalePage::kScaleEdit));
}

// clang-format off
struct RefusalCase { int id; double value; bool log; const char* message; };
// clang-format on

class ScalePageRefusal : public ScalePageTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused value makes the checked setter return 0, puts the earlier value back and shows one
// message. The range 10 to 1000 is valid in both modes, so the typed value alone causes the
// refusal.
TEST_P(ScalePageRefusal, RefusedValueIsRestoredWithItsMessage) {
  axis.logScale = GetParam().log;
  axis.low = 10;
  axis.high = 1000;
  axis.divisionSize = 100;
  Open();
  // Read from the page because each case looks at a different parameter, some of them derived on
  // opening.
  const double before = page.Get(GetParam().id);
  EXPECT_EQ(Type(GetParam().id, GetParam().value), 0);
  EXPECT_EQ(page.Get(GetParam().id), before);
  // Compares the whole list, so a second message, for instance from a linked value, would fail the
  // test.
  EXPECT_EQ(messages.Texts(), Texts{GetParam().message});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ScalePageRefusal, ::testing::Values(
    RefusalCase{AxisScalePage::kStart, 0, true, "Start must be > 0 in Log mode"},
    RefusalCase{AxisScalePage::kStop, -1, true, "Stop must be > 0 in Log mode"},
    RefusalCase{AxisScalePage::kSpan, 0, false, "Span must be > 0"},
    RefusalCase{AxisScalePage::kScale, 0, false, "Scale / Division must be > 0"},
    RefusalCase{AxisScalePage::kDivisions, 51, false, "Number of divisions must be between 1 and 50"},
    RefusalCase{AxisScalePage::kDivisions, 0, false, "Number of divisions must be between 1 and 50"},
    RefusalCase{AxisScalePage::kMinorTics, 4, true, "Minor tics per decade must be 0, 3 or 9"}));
// clang-format on

TEST_F(ScalePageTest, DivisionsFollowTheScaleAndTheScaleTheDivisions) {
  axis.low = 0;
  axis.high = 10;
  axis.divisionSize = 1;
  Open();
  // While the scale is the typed value, the divisions follow from it: 10 / 2 = 5.
  ASSERT_EQ(Type(AxisScalePage::kScale, 2), 1);
  EXPECT_EQ(page.Get(AxisScalePage::kDivisions), 5);
  // Swaps the roles: the divisions are now typed and the scale follows, 10 / 4 = 2.5.
  page.OnDivisionsChoice();
  ASSERT_EQ(Type(AxisScalePage::kDivisions, 4), 1);
  EXPECT_EQ(page.Get(AxisScalePage::kScale), 2.5);
  // Typing Stop moves Centre and Span along.
  ASSERT_EQ(Type(AxisScalePage::kStop, 20), 1);
  EXPECT_EQ(page.Get(AxisScalePage::kCentre), 10);
  EXPECT_EQ(page.Get(AxisScalePage::kSpan), 20);
  // The 4 divisions are kept when the span grows, so the scale becomes 20 / 4 = 5.
  EXPECT_EQ(page.Get(AxisScalePage::kScale), 5);
}

// A scale of 30 on a span of 10 is accepted, not refused, but is lowered to 10, which leaves
// exactly one division.
TEST_F(ScalePageTest, ScaleAboveTheSpanIsCutToTheSpan) {
  axis.low = 0;
  axis.high = 10;
  axis.divisionSize = 1;
  Open();
  ASSERT_EQ(Type(AxisScalePage::kScale, 30), 1);
  EXPECT_EQ(page.Get(AxisScalePage::kScale), 10);
  EXPECT_EQ(page.Get(AxisScalePage::kDivisions), 1);
}

// Start at 0 blocks the switch, and the page must then stay fully linear, with the choice back at
// 0 and the scale still editable. Raising Start to 1 gives 10 > 1 > 0, and the same call succeeds.
TEST_F(ScalePageTest, LogModeNeedsStartStopAndAPositiveRange) {
  axis.low = 0;
  axis.high = 10;
  Open();
  EXPECT_FALSE(page.OnLog());
  EXPECT_EQ(messages.Texts(), Texts{"Must select Start/Stop and have Stop > Start > 0 to enter Log mode"});
  EXPECT_EQ(page.logChoice, 0);
  EXPECT_TRUE(page.Enabled(AxisScalePage::kScaleEdit));
  ASSERT_EQ(Type(AxisScalePage::kStart, 1), 1);
  EXPECT_TRUE(page.OnLog());
  EXPECT_EQ(page.logChoice, 1);
}

TEST_F(ScalePageTest, EveryEditAndSpinEndsAutoscaling) {
  axis.low = 0;
  axis.high = 10;
  axis.autoScale = 1;
  Open();
  EXPECT_EQ(page.autoScaleCheck, 1);
  ASSERT_EQ(Type(AxisScalePage::kStop, 12), 1);
  EXPECT_EQ(page.autoScaleCheck, 0);
  // Set again by hand, since the typed Stop has already cleared it and the spin has to be seen
  // clearing it by itself.
  page.autoScaleCheck = 1;
  page.Spin(AxisScalePage::kStopSpin, true);
  EXPECT_EQ(page.autoScaleCheck, 0);
}

// clang-format off
struct SpinCase { const char* name; bool log; int spin; int id; double from; bool up; double to; };
// clang-format on

class ScalePageSpin : public ScalePageTest, public ::testing::WithParamInterface<SpinCase> {};

// An arrow goes to the next value of a series and does not add a fixed amount. With a linear step
// of 2, 5 goes up to 6, not 7, and down to 4. On a log axis 300 goes to 1000 or 100, and 1000,
// already a power of ten, moves on to 10000. The scale steps from 2 to 5 or 1, and the minor tics
// walk 0, 3, 9 and stop at 9.
TEST_P(ScalePageSpin, StepsToTheNextValue) {
  const SpinCase& c = GetParam();
  axis.logScale = c.log;
  // A log axis needs a positive Start, and its wide range keeps the stepped Start of 10000 below
  // Stop.
  axis.low = c.log ? 1 : 0;
  axis.high = c.log ? 100000 : 20;
  axis.divisionSize = 2;  // the linear step
  axis.numDivs = 10;
  Open();
  // Plants the starting value through the plain setter, not the checked one that typing uses, so
  // the arrow is the only action under test.
  page.Param(c.id).SetValue(c.from, 1);
  page.Spin(c.spin, c.up);
  EXPECT_DOUBLE_EQ(page.Get(c.id), c.to);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Arrows, ScalePageSpin, ::testing::Values(
    SpinCase{"LogStartUp",     true,  AxisScalePage::kStartSpin, AxisScalePage::kStart, 300, true, 1000},
    SpinCase{"LogStartDown",   true,  AxisScalePage::kStartSpin, AxisScalePage::kStart, 300, false, 100},
    SpinCase{"LogStartAtTen",  true,  AxisScalePage::kStartSpin, AxisScalePage::kStart, 1000, true, 10000},
    SpinCase{"LinStartUp",     false, AxisScalePage::kStartSpin, AxisScalePage::kStart, 5, true, 6},
    SpinCase{"LinStartDown",   false, AxisScalePage::kStartSpin, AxisScalePage::kStart, 5, false, 4},
    SpinCase{"LinStopOnStep",  false, AxisScalePage::kStopSpin,  AxisScalePage::kStop, 8, true, 10},
    SpinCase{"ScaleUp125",     false, AxisScalePage::kScaleSpin, AxisScalePage::kScale, 2, true, 5},
    SpinCase{"ScaleDown125",   false, AxisScalePage::kScaleSpin, AxisScalePage::kScale, 2, false, 1},
    SpinCase{"MinorUpFrom0",   true,  AxisScalePage::kMinorSpin, AxisScalePage::kMinorTics, 0, true, 3},
    SpinCase{"MinorUpFrom3",   true,  AxisScalePage::kMinorSpin, AxisScalePage::kMinorTics, 3, true, 9},
    SpinCase{"MinorUpAt9",     true,  AxisScalePage::kMinorSpin, AxisScalePage::kMinorTics, 9, true, 9},
    SpinCase{"MinorDownFrom9", true,  AxisScalePage::kMinorSpin, AxisScalePage::kMinorTics, 9, false, 3},
    SpinCase{"MinorDownFrom3", true,  AxisScalePage::kMinorSpin, AxisScalePage::kMinorTics, 3, false, 0}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ScalePageTest, DivisionSpinStaysWithinOneToFifty) {
  // Opens at the upper limit with the divisions as the given value: a span of 50 over 50 divisions
  // makes the scale 1. The up arrow must leave both as they are.
  axis.low = 0;
  axis.high = 50;
  axis.byDivisions = 1;
  axis.numDivs = 50;
  Open();
  page.Spin(AxisScalePage::kDivisionsSpin, true);
  EXPECT_EQ(page.Get(AxisScalePage::kDivisions), 50);
  EXPECT_EQ(page.Get(AxisScalePage::kScale), 1);
  // Jumps to the lower limit, where the down arrow must not reach 0.
  page.Param(AxisScalePage::kDivisions).SetValue(1, 1);
  page.Spin(AxisScalePage::kDivisionsSpin, false);
  EXPECT_EQ(page.Get(AxisScalePage::kDivisions), 1);
}

// clang-format off
struct LeaveCase { const char* name; bool log; int centreSpan; double a; double b; const char* message; };
// clang-format on

class ScalePageLeave : public ScalePageTest, public ::testing::WithParamInterface<LeaveCase> {};

// KillActive() is the last check before the record is written, so it has to catch pairs that are
// wrong together although each value may be fine alone. In the first case the two ends differ by
// 1e-6 at 1e9, only a few steps of a double, so Stop is above Start yet too near to it.
TEST_P(ScalePageLeave, InconsistentPageIsNotLeft) {
  const LeaveCase& c = GetParam();
  axis.logScale = c.log;
  axis.low = 1;
  axis.high = 100;
  axis.divisionSize = 10;
  Open();
  // The mode is switched before the values are set, so that nothing the switch recalculates can
  // replace them.
  if (c.centreSpan) page.OnCentreSpan();
  // Set straight, as a value left behind by the other mode would be.
  page.Param(c.centreSpan ? AxisScalePage::kCentre : AxisScalePage::kStart).SetValue(c.a, 1);
  page.Param(c.centreSpan ? AxisScalePage::kSpan : AxisScalePage::kStop).SetValue(c.b, 1);
  EXPECT_FALSE(page.KillActive());
  EXPECT_EQ(messages.Texts(), Texts{c.message});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Checks, ScalePageLeave, ::testing::Values(
    LeaveCase{"TooClose",   false, 0, 1e9, 1e9 + 1e-6, "Stop and Start are too close"},
    LeaveCase{"Reversed",   false, 0, 10, 5, "Must have Stop > Start"},
    LeaveCase{"TinySpan",   false, 1, 1e9, 1e-6, "Span too low for this centre value"},
    LeaveCase{"LogAtZero",  true,  0, 0, 100, "Must have Stop > Start > 0 in Log mode"}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ScalePageTest, LeavingWritesTheRecordKeepingUnitsAndLabel) {
  // Follows one record through opening, editing and leaving. Stop becomes 20, so the range 0 to 20
  // is stored as centre 10 and span 20, and a scale of 1 gives 20 divisions.
  axis.low = 0;
  axis.high = 10;
  axis.divisionSize = 1;
  axis.units = "dB";
  axis.showLabel = 1;
  axis.ticScale = 1e3;
  axis.minorTics = 4;
  Open();
  // Typed before the switch to Centre/Span, while Stop is still an input and Centre and Span
  // follow it.
  ASSERT_EQ(Type(AxisScalePage::kStop, 20), 1);
  page.OnCentreSpan();
  page.OnEngineering(false);
  ASSERT_TRUE(page.KillActive());
  EXPECT_EQ(axis.centreSpan, 1);
  EXPECT_EQ(axis.low, 10);   // centre
  EXPECT_EQ(axis.high, 20);  // span
  EXPECT_EQ(axis.numDivs, 20);
  EXPECT_EQ(axis.divisionSize, 1);
  // The 4 minor tics given in the record do not survive on this linear axis; leaving the page
  // stores 0.
  EXPECT_EQ(axis.minorTics, 0);
  EXPECT_EQ(axis.autoScale, 0);
  EXPECT_EQ(axis.engMultipliers, 0);
  // The units, the label flag and the tic scale were not edited here and must come through the
  // write unchanged.
  EXPECT_EQ(axis.units, "dB");
  EXPECT_EQ(axis.showLabel, 1);
  EXPECT_EQ(axis.ticScale, 1e3);
}

}  // namespace
