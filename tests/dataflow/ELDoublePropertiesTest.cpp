// Tests of the property sheet's data: filling from a parameter, what OK applies, and the increment check.
#include <gtest/gtest.h>

#include "TextViewFakes.h"
#include "dataflow/ELDoubleProperties.h"
#include "platform/core/RecordingSinks.h"

namespace {

using namespace ELDoubleFlags;

// Copies a parameter's settings into the sheet's data, changes them as a user would, and applies
// them back. Fill comes first because it sets the pages from the parameter, and the parameter
// stays unchanged until Apply. The format style is a number that stands for a combination of
// flags: 0 is integer, 1 scientific and 2 engineering, while -1 means that no style was chosen.
// The increment on the edit page is itself a numeric parameter, so it has its own text, views and
// check of new values.
struct FillCase {
  const char* name;
  std::uint32_t flags;
  int style;
  int smart;
};

class SheetFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(SheetFill, TakesStyleAndSmartExponentsFromTheFlags) {
  const FillCase& c = GetParam();
  ELDouble p;
  // Starts from Valid and not from Initial, which already brings the multipliers and the prefix in
  // the units and would spoil rows such as Scientific.
  p.Init("F", nullptr, 1, "Hz", 1e6, Valid | c.flags, 0);
  ELDoublePropertiesData s;
  s.Fill(p);
  EXPECT_EQ(s.format.style, c.style);
  // The two are read independently: with Integer set the style is 0, yet the smart exponents still
  // show as 1.
  EXPECT_EQ(s.edit.smartExponents, c.smart);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ELDouble, SheetFill, ::testing::Values(
    FillCase{"IntegerWins",     Integer | EngMultipliers | PrefixInUnits, 0, 1},
    FillCase{"Engineering",     EngMultipliers,                          2, 0},
    FillCase{"SmartEngineering", EngMultipliers | PrefixInUnits,         2, 1},
    FillCase{"Scientific",      0,                                       1, 0}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELDoubleProperties, FillCopiesTheStepRuleUnitsAndDigits) {
  ELDouble p;
  p.Init("Fstep", nullptr, 1, "Hz", 2e5, Initial | Editable, 0);
  p.SetStepIncrement(25e3);
  p.SetDisplayFormat(0, 5, 9);
  ELDoublePropertiesData s;
  s.Fill(p);
  // Nobody set the mode directly; giving a step increment selected it. The ratio keeps its default
  // of 1.1.
  EXPECT_EQ(s.edit.stepMode, ELStepMode::Increment);
  EXPECT_FLOAT_EQ(s.edit.ratio, 1.1f);
  EXPECT_EQ(s.edit.increment.Value(), 25e3);
  EXPECT_EQ(s.edit.increment.GetUnits(), "Hz");
  // Three digits, although the parameter itself was set to five: the increment is shown in its own
  // format.
  EXPECT_EQ(s.edit.increment.GetText(), "25.0kHz");
  EXPECT_EQ(s.format.units, "Hz");
  EXPECT_EQ(s.format.digits, 5);  // the low 4 bits only
}

struct ApplyCase {
  const char* name;
  int style;
  int smart;
  // The parameter starts with EngMultipliers alone, so PrefixInUnits in a result can only come
  // from the sheet. This is why the row with style -1 still gains it while its other flags stay.
  std::uint32_t set;  // expected among Integer, EngMultipliers, PrefixInUnits
};

class SheetApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(SheetApply, StyleDecidesWhatSurvivesOfTheSmartExponents) {
  const ApplyCase& c = GetParam();
  ELDouble p;
  p.Init("F", nullptr, 1, "Hz", 1e6, Valid | EngMultipliers | Editable, 0);
  ELDoublePropertiesData s;
  // Has to run before the two changes below, which it would overwrite.
  s.Fill(p);
  s.edit.smartExponents = c.smart;
  s.format.style = c.style;
  s.Apply(p);
  EXPECT_EQ(p.GetStateFlags() & (Integer | EngMultipliers | PrefixInUnits), c.set);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ELDouble, SheetApply, ::testing::Values(
    ApplyCase{"IntegerDropsBoth",         0,  1, Integer},
    ApplyCase{"ScientificDropsSmart",     1,  1, 0u},
    ApplyCase{"EngineeringKeepsSmart",    2,  1, EngMultipliers | PrefixInUnits},
    ApplyCase{"EngineeringWithoutSmart",  2,  0, EngMultipliers},
    ApplyCase{"NoStyleKeepsTheFlags",    -1,  1, EngMultipliers | PrefixInUnits}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELDoubleProperties, OkAppliesStepRuleUnitsAndDigitsThenRefreshes) {
  RecordingView view;
  ELDouble p;
  p.Init("F", nullptr, 1, "Hz", 123456, Initial | Editable, 0);
  p.AttachView(&view);
  ELDoublePropertiesData s;
  s.Fill(p);
  s.edit.stepMode = ELStepMode::E24;
  s.edit.ratio = 1.5f;
  s.edit.increment.SetValue(500, 0);
  s.format.digits = 5;
  s.format.units = "rad/s";
  s.Apply(p);
  EXPECT_EQ(p.GetStepMode(), ELStepMode::E24);
  EXPECT_FLOAT_EQ(p.GetRatio(), 1.5f);
  EXPECT_FLOAT_EQ(p.GetIncrement(), 500.0f);
  EXPECT_EQ(p.GetFormatWord() & 0xF, 5u);
  // All the changes show together: 123456 is 123.456k, five digits round it to 123.46, and the new
  // units follow the prefix.
  EXPECT_EQ(p.GetText(), "123.46krad/s");
  // The view was attached before Apply, so this text shows that Apply refreshes the views by
  // itself.
  EXPECT_EQ(view.LastText(), "123.46krad/s");

  // The sheet still holds "rad/s"; the switch outranks it and leaves the parameter without units.
  s.format.disableUnits = 1;
  s.Apply(p);
  EXPECT_EQ(p.GetUnits(), "");
}

TEST(ELDoubleProperties, IncrementOfZeroOrBelowIsRefusedInAnOkBox) {
  // Catches the message boxes, so the test does not wait for somebody to press OK.
  platform::RecordingMessageSink messages;
  platform::ScopedMessageSink scoped(messages);
  ELDoubleEditPageData page;
  page.increment.SetUnits("Hz", 1);
  // A valid value to fall back on, so a refused entry can be seen to leave it alone.
  page.increment.SetValue(1000, 1);
  RecordingView box;
  page.increment.AttachView(&box);
  EXPECT_NE(box.GetFlags() & ELStringView::kEditable, 0u);  // the page owns it: it is typed into
  // The limit itself and a value below it; "-5k" is read as -5000.
  for (const char* typed : {"0", "-5k"}) {
    EXPECT_EQ(box.Commit(typed), 0) << typed;
    EXPECT_EQ(page.increment.Value(), 1000) << typed;
  }
  // One box for each refused entry. The count is asserted before the first one is read.
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[0].text, "Increment must be > 0");
  EXPECT_EQ(messages.Shown()[0].buttons, platform::MessageButtons::Ok);
  EXPECT_EQ(messages.Shown()[0].helpId, 0);
  // A positive increment goes through the same check after two refusals: 2k becomes 2000.
  EXPECT_EQ(box.Commit("2k"), 1);
  EXPECT_EQ(page.increment.Value(), 2000);
}

}  // namespace
