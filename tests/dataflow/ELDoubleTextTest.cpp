// Tests of the numeric parameter's text face: reading committed texts, limit messages, steps, keys and units
// texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TextViewFakes.h"
#include "dataflow/ELDouble.h"

namespace {

using namespace ELDoubleFlags;

constexpr int kId = 5;
// NaN compares unequal to everything, itself included, so the step test has to recognise this
// marker with isnan and not with ==.
constexpr double kNothing = std::numeric_limits<double>::quiet_NaN();

struct CommitCase {
  const char* name;
  std::uint32_t flags;
  const char* units;
  double value;
  const char* typed;
  int result;
  double valueAfter;
  // Stays 0 whenever the text is unchanged, cannot be read, or means Not Used. In these cases the
  // owner is asked only about a new number.
  int ownerChecks;
  const char* message;  // text of the message shown, null for none
};

class ELDoubleCommit : public ::testing::TestWithParam<CommitCase> {};

TEST_P(ELDoubleCommit, ReadsTheTextOfTheActiveView) {
  const CommitCase& c = GetParam();
  RecordingOwner owner;
  ELDouble p;
  p.Init("Fcomp", &owner, kId, c.units, c.value, c.flags, 0);
  // Two views show the same parameter, but only one is being edited. Text must be read from that
  // one and messages sent to it, and the idle view proves that the other gets none.
  RecordingView idle, editing;
  p.AttachView(&idle);
  p.AttachView(&editing);
  editing.texts.clear();

  // A result of 0 means the text was not accepted, and the value must then be the old one. Commit
  // both types the text and has the parameter read it, so the whole path from view to value is
  // covered.
  EXPECT_EQ(editing.Commit(c.typed), c.result);
  EXPECT_EQ(p.Value(), c.valueAfter);
  EXPECT_EQ(owner.Count("CheckUpdate"), c.ownerChecks);
  if (c.message) {
    ASSERT_EQ(editing.messages.size(), 1u);
    EXPECT_EQ(editing.messages[0].kind, ViewMessage::kFilled);
    EXPECT_EQ(editing.messages[0].title, "Syntax Error");
    EXPECT_EQ(editing.messages[0].text, c.message);
  } else {
    EXPECT_TRUE(editing.messages.empty());
  }
  EXPECT_TRUE(idle.messages.empty());
}

constexpr std::uint32_t kSmart = Initial | Editable;                    // EngMultipliers and PrefixInUnits
constexpr std::uint32_t kPlainEng = Valid | EngMultipliers | Editable;  // no smart exponent

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ELDoubleCommit, ::testing::Values(
    CommitCase{"Unchanged", kSmart, "Hz", 1500, "1.50kHz", 1, 1500, 0, nullptr},
    CommitCase{"SmartExponent", kSmart, "Hz", 1500, "20", 1, 20000, 1, nullptr},       // shown in k: a bare 20 is 20 kHz
    CommitCase{"NoSmartExponent", kPlainEng, "Hz", 1500, "20", 1, 20, 1, nullptr},
    CommitCase{"ExplicitPrefix", kSmart, "Hz", 1500, "3 MHz", 1, 3e6, 1, nullptr},
    CommitCase{"EmptyNotUsed", kSmart | OmitAllowed, "Hz", 1500, "", 1, 1500, 0, nullptr},
    CommitCase{"TypedNotUsed", kSmart | OmitAllowed, "Hz", 1500, "Not Used", 1, 1500, 0, nullptr},
    CommitCase{"EmptyRefused", kSmart, "Hz", 1500, "", 0, 1500, 0, nullptr},
    CommitCase{"NotUsedRefused", kSmart, "Hz", 1500, "Not Used", 0, 1500, 0, nullptr},
    CommitCase{"Syntax", kPlainEng, "Hz", 1500, "12x", 0, 1500, 0, "Unexpected symbols: x\n"},
    CommitCase{"SyntaxAfterUnit", kPlainEng, "Hz", 1500, "20 kHz x", 0, 1500, 0, "Unexpected symbols: x\n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELDoubleCommitExtras, NotUsedIsShownAndOtherTagsAreAcceptedUnread) {
  RecordingOwner owner;
  ELDouble p;
  p.Init("Rdc", &owner, kId, "Ohm", 50, kSmart | OmitAllowed, 0);
  RecordingView v;
  p.AttachView(&v);
  // With OmitAllowed set, an empty text is a valid entry that means Not Used. Without the flag the
  // same text is refused, as in the EmptyRefused case above.
  v.Commit("");
  EXPECT_EQ(v.LastText(), "Not Used");
  EXPECT_TRUE(p.IsOmitted());
  EXPECT_EQ(v.Commit("Not Used"), 1);  // the text now shown: unchanged
  EXPECT_EQ(v.Commit("60"), 1);        // a number leaves Not Used
  EXPECT_FALSE(p.IsOmitted());
  EXPECT_EQ(p.Value(), 60);

  v.typed = "garbage";
  // Tag 2 is accepted without looking at the text, so "garbage" neither fails nor changes the 60.
  EXPECT_EQ(p.CheckUpdate(2), 1);
  EXPECT_EQ(p.Value(), 60);
  v.typed = "";
  EXPECT_EQ(p.CheckUpdate(1), 0);  // no view is being edited: nothing to read, no Not Used
  EXPECT_FALSE(p.IsOmitted());

  // With the error prompt on, the prompt follows the syntax message.
  v.SetFlags(v.GetFlags() | ELStringView::kErrorPrompt);
  EXPECT_EQ(v.Commit("6q"), 0);
  ASSERT_FALSE(v.messages.empty());
  EXPECT_EQ(v.messages.back().text, "Unexpected symbols: q\nEnter valid data or press ESC");
}

struct LimitCase {
  const char* name;
  std::uint32_t flags;
  const char* units;
  double minimum;
  double maximum;
  double x;
  int result;
  // Validate writes its outcome back through the pointer: the rounded value when it passes, the
  // limit that failed when it does not. For example 0.4 is rounded to 0, fails the minimum of 1,
  // and comes back as 1.
  double xAfter;
  const char* message;  // null when the value passes
};

class ELDoubleLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ELDoubleLimits, ChecksInOrderAndNamesTheFirstFailingLimit) {
  const LimitCase& c = GetParam();
  ELDouble p;
  p.SetMinExclusive(c.minimum);  // the limit values; Init sets the flags exactly
  p.SetMaxLimit(c.maximum);
  // Init takes the 7 without checking it against the limits, even in the case whose minimum is
  // 1000. The limits are applied to the x given to Validate.
  p.Init("N", nullptr, kId, c.units, 7, c.flags, 0);
  RecordingView v;
  p.AttachView(&v);
  // Marks the view as the one being edited, so that Validate has somewhere to put its message.
  v.SetFlags(v.GetFlags() | ELStringView::kActiveEdit);

  double x = c.x;
  EXPECT_EQ(p.Validate(&x), c.result);
  EXPECT_EQ(x, c.xAfter);
  // Validate judges the number it is given and leaves the parameter's own value alone.
  EXPECT_EQ(p.Value(), 7);
  if (c.message) {
    ASSERT_EQ(v.messages.size(), 1u);
    EXPECT_EQ(v.messages[0].title, "");  // the view has no prompt: the message is the text
    EXPECT_EQ(v.messages[0].text, c.message);
    EXPECT_EQ(v.clears, 0);
  } else {
    EXPECT_TRUE(v.messages.empty());
    // A value that passes clears the view's message once, so an earlier complaint does not stay on
    // the screen. A failing value must not clear, or its own message could be lost.
    EXPECT_EQ(v.clears, 1);
  }
}

// With Integer set, the limits in the messages read as whole numbers, "1" rather than "1.00".
constexpr std::uint32_t kInt = Valid | Integer;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, ELDoubleLimits, ::testing::Values(
    LimitCase{"IntegerRoundsDownAndFails", kInt | MinInclusive, "", 1, 0, 0.4, 0, 1, "\"N\" must be >= 1"},
    LimitCase{"IntegerRoundsUpAndPasses", kInt | MinInclusive, "", 1, 0, 0.5, 1, 1, nullptr},
    LimitCase{"OnlyTheFirstFailingCheck", kInt | MinInclusive | MinExclusive, "", 1, 0, 0, 0, 1, "\"N\" must be >= 1"},
    LimitCase{"MinExclusive", kInt | MinExclusive, "", 0, 0, 0, 0, 0, "\"N\" must be > 0"},
    LimitCase{"MaxInclusive", kInt | MaxInclusive, "", 0, 10, 11, 0, 10, "\"N\" must be <= 10"},
    LimitCase{"MaxExclusive", kInt | MaxExclusive, "", 0, 10, 10, 0, 10, "\"N\" must be < 10"},
    LimitCase{"BelowMaxExclusive", kInt | MaxExclusive, "", 0, 10, 9, 1, 9, nullptr},
    LimitCase{"LimitInValueForm", Valid | EngMultipliers | MinInclusive, "Hz", 1000, 0, 500, 0, 1000, "\"N\" must be >= 1.00kHz"},
    LimitCase{"NoLimits", Valid, "Hz", 1000, 0, -1e9, 1, -1e9, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELDoubleLimitMessages, PromptLabelAndMissingNameShapeTheMessage) {
  ELDouble p;
  p.SetMinLimit(1);
  p.Init("Kphi", nullptr, kId, "", 7, kInt | MinInclusive, 0);
  p.SetLabel("Charge pump gain");
  RecordingView v;
  p.AttachView(&v);
  // With the error prompt on, the limit moves to the title and the prompt takes its place as the
  // text. The label also takes precedence over the name "Kphi" in the message.
  v.SetFlags(ELStringView::kActiveEdit | ELStringView::kErrorPrompt);
  double x = 0;
  EXPECT_EQ(p.Validate(&x), 0);
  ASSERT_EQ(v.messages.size(), 1u);
  EXPECT_EQ(v.messages[0].title, "\"Charge pump gain\" must be >= 1");
  EXPECT_EQ(v.messages[0].text, "Enter valid data or press ESC");

  ELDouble unnamed;
  unnamed.SetMinLimit(1);
  unnamed.Init("", nullptr, kId, "", 7, kInt | MinInclusive, 0);
  RecordingView w;
  unnamed.AttachView(&w);
  w.SetFlags(ELStringView::kActiveEdit);
  // The failed check above wrote the limit 1 into x. Without this reset the next check would be
  // given 1, which passes, and no message would appear.
  x = 0;
  unnamed.Validate(&x);
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_EQ(w.messages[0].text, "\"Value\" must be >= 1");

  // The name is text, not a pattern: a "%s" in it stays as it is (as with printf).
  p.SetLabel("must%s");
  x = 0;
  EXPECT_EQ(p.Validate(&x), 0);
  EXPECT_EQ(v.messages.back().title, "\"must%s\" must be >= 1");

  // Without an active view the check still fails and reports the limit.
  ELDouble quiet;
  quiet.SetMinLimit(1);
  quiet.Init("Q", nullptr, kId, "", 7, kInt | MinInclusive, 0);
  // There is no view at all here, so the return value and the corrected x are the only ways the
  // caller learns of the failure.
  x = -3;
  EXPECT_EQ(quiet.Validate(&x), 0);
  EXPECT_EQ(x, 1);
}

struct StepCase {
  const char* name;
  int mode;
  // Used by the increment and ratio modes only. The ratio is held as a float, which is why the
  // expected results are built from 1.1f and not from 1.1.
  double param;  // increment or ratio
  std::uint32_t flags;
  double minimum;
  double maximum;
  std::vector<double> list;
  double value;
  int up;
  double expected;  // kNothing: the value stays and the owner is not asked
};

class ELDoubleStep : public ::testing::TestWithParam<StepCase> {};

// In multiples mode with a step of 5, 7 goes up to 10 and down to 5, while 10 itself goes on to 15
// or 5. With a list, the step goes to the next larger or smaller entry by value, not by position:
// from 2, {5, 3, 4} gives 3.
TEST_P(ELDoubleStep, PageKeysStepByTheRule) {
  const StepCase& c = GetParam();
  RecordingOwner owner;
  ELDouble p;
  // A limit counts only when its flag is among those given to Init. Cases with 0 for both limits
  // and no limit flag are unlimited, so -10 can step freely.
  p.SetMinLimit(c.minimum);
  p.SetMaxLimit(c.maximum);
  p.Init("S", &owner, kId, "", c.value, Valid | Editable | c.flags, 0);
  // The increment and ratio setters also choose the step mode, so the mode is set directly only
  // for those that take no parameter.
  if (c.mode == ELStepMode::Increment)
    p.SetStepIncrement(c.param);
  else if (c.mode == ELStepMode::Ratio)
    p.SetStepRatio(c.param);
  else
    p.SetStepMode(c.mode);
  if (!c.list.empty()) {
    Vector<double> list;
    list.Assign(static_cast<int>(c.list.size()), c.list.data());
    p.SetAllowedValues(list);
  }

  // The key is consumed whether or not the step can be made, so the result is 1 even at the top of
  // the list or with an unknown mode.
  EXPECT_EQ(p.Notify(1, 1, c.up ? ELKey::PageUp : ELKey::PageDown), 1);
  if (std::isnan(c.expected)) {
    // Inclusive limits stop a step: 9.5 + 1 lands on the maximum of 10. An exclusive limit refuses
    // it: 10 + 1 exceeds 10.5, so the value stays at 10 and the owner hears nothing.
    EXPECT_EQ(p.Value(), c.value);
    EXPECT_EQ(owner.Count("CheckUpdate"), 0);
  } else {
    // The tolerance is relative to the expected value. When 0 is expected it is 0 as well, so
    // those cases must match exactly.
    EXPECT_NEAR(p.Value(), c.expected, 1e-9 * std::fabs(c.expected));
    EXPECT_EQ(owner.Count("CheckUpdate"), 1);
  }
}

// Expected values: ratio steps by hand with the ratio held as a float
// (10 / 1.1f = 9.0909089, 10 * 1.1f = 11.0000002); the 1-2-5 sequence and the
// E12, E24, E48 and E96 series of IEC 60063 (1.0 -> 1.2 / 0.82, 1.1, 1.05, 1.02).
constexpr std::uint32_t kMin = MinInclusive, kMax = MaxInclusive, kMul = StepToMultiples;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, ELDoubleStep, ::testing::Values(
    StepCase{"RatioNegativeUp", 2, 1.1, 0, 0, 0, {}, -10, 1, -10 / double(1.1f)},
    StepCase{"RatioNegativeDown", 2, 1.1, 0, 0, 0, {}, -10, 0, -10 * double(1.1f)},
    StepCase{"RatioUpToMax", 2, 1.1, kMax, 0, 10, {}, 9.5, 1, 10},
    StepCase{"RatioDownToMin", 2, 2, kMin, 3, 0, {}, 5, 0, 3},
    StepCase{"RatioZeroStaysZero", 2, 1.1, 0, 0, 0, {}, 0, 1, 0},
    StepCase{"IncrementUpToMax", 1, 1, kMax, 0, 10, {}, 9.5, 1, 10},
    StepCase{"IncrementAtMaxStillAsks", 1, 1, kMax, 0, 10, {}, 10, 1, 10},
    StepCase{"IncrementDownToMin", 1, 1, kMin, 0, 0, {}, 0.5, 0, 0},
    StepCase{"IncrementPlain", 1, 0.25, 0, 0, 0, {}, 1, 1, 1.25},
    StepCase{"MultiplesUpFromBetween", 1, 5, kMul, 0, 0, {}, 7, 1, 10},
    StepCase{"MultiplesUpFromMultiple", 1, 5, kMul, 0, 0, {}, 10, 1, 15},
    StepCase{"MultiplesDownFromMultiple", 1, 5, kMul, 0, 0, {}, 10, 0, 5},
    StepCase{"MultiplesDownFromBetween", 1, 5, kMul, 0, 0, {}, 7, 0, 5},
    StepCase{"Series125Up", 3, 0, 0, 0, 0, {}, 2, 1, 5},
    StepCase{"Series125Down", 3, 0, 0, 0, 0, {}, 5, 0, 2},
    StepCase{"E12Up", 4, 0, 0, 0, 0, {}, 1, 1, 1.2},
    StepCase{"E12Down", 4, 0, 0, 0, 0, {}, 1, 0, 0.82},
    StepCase{"E24Up", 5, 0, 0, 0, 0, {}, 1, 1, 1.1},
    StepCase{"E48Up", 6, 0, 0, 0, 0, {}, 1, 1, 1.05},
    StepCase{"E96Up", 7, 0, 0, 0, 0, {}, 1, 1, 1.02},
    StepCase{"ModeNone", 0, 0, 0, 0, 0, {}, 3, 1, kNothing},
    StepCase{"UnknownMode", 9, 0, 0, 0, 0, {}, 3, 1, kNothing},
    StepCase{"StepOutsideLimitRefused", 1, 1, MaxExclusive, 0, 10.5, {}, 10, 1, kNothing},
    StepCase{"ListUp", 0, 0, 0, 0, 0, {1, 2, 5}, 2, 1, 5},
    StepCase{"ListDown", 0, 0, 0, 0, 0, {1, 2, 5}, 2, 0, 1},
    StepCase{"ListAtTop", 0, 0, 0, 0, 0, {1, 2, 5}, 5, 1, kNothing},
    StepCase{"ListUnordered", 0, 0, 0, 0, 0, {5, 3, 4}, 2, 1, 3},
    StepCase{"ListIgnoresLimits", 0, 0, kMax, 0, 10, {1, 20}, 1, 1, 20}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class ELDoubleKeys : public ::testing::Test {
 protected:
  // The step is set up for each test, so when a page key does nothing, the flags or the owner are
  // the reason and not a missing increment. The log is cleared last to hold only what the keys
  // cause.
  void Define(std::uint32_t flags) {
    p.Init("K", &owner, kId, "", 4, Valid | flags, 0);
    p.SetStepIncrement(1);
    p.AttachView(&view);
    owner.log.clear();
  }
  RecordingOwner owner;
  RecordingView view;
  ELDouble p;
};

TEST_F(ELDoubleKeys, TheOwnerSeesEveryKeyFirstAndCanSuppressIt) {
  Define(Editable);
  // An owner that returns 1 has dealt with the key itself: the parameter reports it as consumed,
  // makes no step and asks no CheckUpdate. With 0 below, the same key steps from 4 to 5.
  owner.handleNotify = 1;
  EXPECT_EQ(p.Notify(1, 1, ELKey::PageUp), 1);
  EXPECT_EQ(p.Value(), 4);
  EXPECT_EQ(owner.log, std::vector<std::string>{"Notify 5 1 33"});

  owner.handleNotify = 0;
  owner.log.clear();
  EXPECT_EQ(p.Notify(1, 1, ELKey::PageUp), 1);
  EXPECT_EQ(p.Value(), 5);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"Notify 5 1 33", "CheckUpdate 5"}));
}

TEST_F(ELDoubleKeys, KeysTheParameterConsumesWithoutActing) {
  Define(0);  // neither Editable nor SpaceNegates
  for (int key : {ELKey::Return, ELKey::Space, ELKey::PageUp, ELKey::PageDown, ELKey::Home})
    EXPECT_EQ(p.Notify(1, 1, key), 1) << key;
  EXPECT_EQ(p.Value(), 4);
  EXPECT_EQ(owner.Count("CheckUpdate"), 0);
  // A result of 0 tells the view to handle the key itself. If letters were consumed like the keys
  // above, nothing could be typed.
  EXPECT_EQ(p.Notify(1, 1, 'A'), 0);  // left to the view
  EXPECT_EQ(p.Notify(1, 3, 0), 0);
  EXPECT_EQ(p.Notify(2, 2, 0), 0);  // no icon
}

TEST_F(ELDoubleKeys, SpaceNegatesAndHomeDropsTheUsersValue) {
  Define(SpaceNegates | Editable);
  EXPECT_EQ(p.Notify(1, 1, ELKey::Space), 1);
  EXPECT_EQ(p.Value(), -4);

  p.SetComputedValue(8, 1);
  p.SetValueChecked(9, 1, 1);
  p.ApplyUserOverride(1);
  // Makes sure a user value is really in force before Home is pressed; otherwise the check that
  // both flags are gone would pass without showing anything.
  ASSERT_EQ(p.GetStateFlags() & (UserOverride | OverrideActive), UserOverride | OverrideActive);
  EXPECT_EQ(p.Notify(1, 1, ELKey::Home), 1);
  EXPECT_EQ(p.GetStateFlags() & (UserOverride | OverrideActive), 0u);
  EXPECT_EQ(view.colours.back(), ELColours::WindowText);
}

TEST_F(ELDoubleKeys, ANoiseIconClickTogglesAndAsksTheOwner) {
  Define(NoiseSwitch);
  EXPECT_EQ(p.Notify(2, 2, 0), 1);
  EXPECT_TRUE(p.GetStateFlags() & NoiseOff);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"Notify 5 2 0", "CheckUpdate 5"}));
  // The second click switches the noise back on and is then refused. The switch is not turned
  // back; the refusal shows only in the missing Valid flag.
  owner.accept = 0;
  EXPECT_EQ(p.Notify(2, 2, 0), 1);
  EXPECT_FALSE(p.GetStateFlags() & NoiseOff);  // the noise switch changes no value
  EXPECT_FALSE(p.GetStateFlags() & Valid);     // the refusal marks it invalid
}

struct UnitsCase {
  std::uint32_t flags;
  const char* units;
  double value;
  const char* expected;
  int hasUnits;
};

class ELDoubleUnitsText : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(ELDoubleUnitsText, CarriesThePrefixOnlyWithSmartExponents) {
  const UnitsCase& c = GetParam();
  ELDouble p;
  p.Init("U", nullptr, kId, c.units, c.value, c.flags, 0);
  // With ReciprocalPrefix, the prefix goes where the "~" stands, below the fraction line, and is
  // inverted: 1500 V/s is 1.5 V/ms, so k turns into m. At 5 no prefix is needed and the "~" just
  // disappears.
  EXPECT_EQ(p.GetUnitsText(), c.expected);
  // With PrefixInUnits the answer is 1 even for empty units, since a prefix alone may still have
  // to be shown there.
  EXPECT_EQ(p.HasUnits(), c.hasUnits);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Units, ELDoubleUnitsText, ::testing::Values(
    UnitsCase{PrefixInUnits, "Hz", 1500, "kHz", 1},
    UnitsCase{PrefixInUnits, "Hz", 5, "Hz", 1},
    UnitsCase{PrefixInUnits | ReciprocalPrefix, "V/~s", 1500, "V/ms", 1},
    UnitsCase{PrefixInUnits | ReciprocalPrefix, "V/~s", 5, "V/s", 1},
    UnitsCase{PrefixInUnits, "", 5, "", 1},
    UnitsCase{0, "Hz", 1500, "Hz", 1},
    UnitsCase{0, "", 1500, "", 0}));
// clang-format on

TEST(ELDoubleTextForms, EditKindsChoiceTextsAndIntegerTexts) {
  ELDouble p;
  p.Init("C", nullptr, kId, "Hz", 1900, Initial, 0);
  EXPECT_EQ(p.GetEditKind(), 1);
  std::vector<std::string> texts;
  EXPECT_EQ(p.GetChoiceTexts(&texts), -1);
  Vector<double> list(2);
  list[0] = 1000;
  list[1] = 2000;
  p.SetAllowedValues(list);
  EXPECT_EQ(p.GetEditKind(), 2);
  // The result is the index of the entry nearest to the value: 1900 is 100 away from 2000 and 900
  // from 1000, hence 1. Without a list it was -1.
  EXPECT_EQ(p.GetChoiceTexts(&texts), 1);
  EXPECT_EQ(texts, (std::vector<std::string>{"1.00kHz", "2.00kHz"}));
  // An override lets the user type freely, so the edit kind goes back from a choice to plain text
  // although the list is still there.
  p.SetOverride(1, 0);
  EXPECT_EQ(p.GetEditKind(), 1);

  ELDouble locked;
  locked.Init("L", nullptr, kId, "", 1, Valid | LibraryLocked, 0);
  EXPECT_EQ(locked.GetEditKind(), 0);

  // An integer that cannot be edited shows powers of two from 2^16 on.
  ELDouble n;
  n.Init("N", nullptr, kId, "", 65536, Valid | Integer, 0);
  EXPECT_EQ(n.GetText(), "2^16");
  // Once the number can be edited, its rebuilt text must be plain digits, so 2^16 becomes 65536.
  n.SetEditable(1);
  n.Refresh();
  EXPECT_EQ(n.GetText(), "65536");
}

}  // namespace
