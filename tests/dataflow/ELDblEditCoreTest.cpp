// Tests of the numeric edit box's logic: units put in by the first digit, prefix letters, keys, commits and
// focus.
#include <gtest/gtest.h>

#include "EditWindowFakes.h"
#include "TextViewFakes.h"
#include "dataflow/ELDouble.h"

namespace {

using namespace ELDoubleFlags;

// Drives the edit box logic with a fake window and a real parameter, so that no screen is needed.
// Keys typed into the box change the text and caret of the window, while Return or a loss of focus
// carries that text into the parameter through its syntax check and its owner. The tests then read
// the outcome from four places: the window's text and tip, the parameter's value, the box's flags
// and the owner's log. Gaining the focus arms the units aid for the next digit, so tests of that
// aid call FocusGained before they type.
constexpr std::uint32_t kSmart = Initial | Editable;                    // prefix shown in the units
constexpr std::uint32_t kPlainEng = Valid | EngMultipliers | Editable;  // units without the prefix

// The order of the members matters: the core is bound to the window when it is built, so the
// window is declared before it. The owner comes first and is therefore destroyed last, which keeps
// the pointer given to the parameter good for the parameter's whole life.
struct Box {
  Box(const char* units, double value, std::uint32_t flags) : core(window) {
    p.Init("Fref", &owner, 4, units, value, flags, 0);
    // Attaching fills the window with the parameter's text and sets its read-only state from the
    // Editable flag, so a test starts with "1.00kHz" already in the box.
    p.AttachView(&core);
  }
  void Type(const std::string& keys) {
    for (char c : keys) core.TypeChar(c);
  }
  RecordingOwner owner;
  ELDouble p;
  FakeEditWindow window;
  ELDblEditCore core;
};

struct TypingCase {
  const char* name;
  const char* units;
  double value;
  std::uint32_t flags;
  // A text given here goes into the window only. The parameter keeps its value, and the prefix
  // offered with the units still comes from that value.
  const char* shown;  // the box's text before typing; null: the parameter's text
  bool selectAll;     // else the caret stands at the end
  const char* typed;
  const char* text;  // after typing
  int caret;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, FirstDigitBringsTheUnitsAndAMultiplierReplacesTheirPrefix) {
  const TypingCase& c = GetParam();
  Box box(c.units, c.value, c.flags);
  // In the row EmptyBox the value 1e6 still makes the units "MHz" although the box is empty: 4
  // gives "4MHz", and k then replaces the M to give "4kHz".
  if (c.shown) box.window.text = c.shown;
  if (c.selectAll)
    box.window.SelectAll();
  else
    box.window.SetSel(-1, -1);
  // Without this call the first digit would be plain typing, because the units are offered once
  // for each gain of the focus.
  box.core.FocusGained();
  box.Type(c.typed);
  EXPECT_EQ(box.window.text, c.text);
  // Equal start and end mean a bare caret with nothing selected. Typing "10mm" over 1.00mm shows
  // the steps: 1 gives "1mm" with the caret at 1, 0 gives "10mm" at 2, the first m takes the place
  // of the prefix at 3, and the second m goes over the shown unit at 4.
  EXPECT_EQ(box.window.start, c.caret);
  EXPECT_EQ(box.window.end, c.caret);
}

// The rows follow the edit box's typing rules: 1.00kHz selected with units Hz
// and the prefix in the units makes the units text "kHz".
// clang-format off
INSTANTIATE_TEST_SUITE_P(EditBox, Typing, ::testing::Values(
    TypingCase{"DigitPutsUnitsBehindIt",     "Hz", 1000, kSmart,    nullptr, true,  "5",  "5kHz",  1},
    TypingCase{"MegaReplacesKilo",           "Hz", 1000, kSmart,    nullptr, true,  "5M", "5MHz",  2},
    TypingCase{"MicroReplacesKilo",          "Hz", 1000, kSmart,    nullptr, true,  "5u", "5uHz",  2},
    TypingCase{"NanoReplacesMicro",          "s",  2e-6, kSmart,    nullptr, true,  "20n", "20ns", 3},
    TypingCase{"MilliReplacesMega",          "Hz", 2e6,  kSmart,    nullptr, true,  "7m", "7mHz",  2},
    TypingCase{"SignThenDigit",              "Hz", 1000, kSmart,    nullptr, true,  "-3", "-3kHz", 2},
    TypingCase{"PointThenDigit",             "Hz", 1000, kSmart,    nullptr, true,  ".5", ".5kHz", 2},
    TypingCase{"ShownSignThenDigit",         "Hz", 1000, kSmart,    "-", false, "3", "-3kHz", 2},
    TypingCase{"EmptyBox",                   "Hz", 1e6,  kSmart,    "", false, "4k", "4kHz",  2},
    TypingCase{"UnitsWithoutPrefixStay",     "Hz", 1000, kPlainEng, nullptr, true,  "5k", "5kHz",  2},
    TypingCase{"CaretAtEndTypesPlainly",     "Hz", 1000, kSmart,    nullptr, false, "5",  "1.00kHz5", 8},
    TypingCase{"LetterFirstStopsTheAids",    "Hz", 1000, kSmart,    nullptr, true,  "x5", "x5",    2},
    TypingCase{"NoUnitsNoAids",              "",   1000, kPlainEng, nullptr, true,  "5k", "5k",    2},
    TypingCase{"SecondPrefixLetterIsTyped",  "Hz", 1000, kSmart,    nullptr, true,  "5MG", "5MGHz", 3},
    TypingCase{"TypedUnitsGoOverTheShown",   "m",  1e-3, kSmart,    nullptr, true,  "10mm", "10mm", 4},
    TypingCase{"TypedUnitsAfterAMultiplier", "Hz", 1000, kSmart,    nullptr, true,  "10kHz", "10kHz", 5},
    TypingCase{"TypedUnitsWithoutPrefix",    "Hz", 1000, kPlainEng, nullptr, true,  "5kHz", "5kHz",  4},
    TypingCase{"OtherLettersStillInserted",  "Hz", 1000, kSmart,    nullptr, true,  "5kHx", "5kHxz", 4}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELDblEditCore, GainingTheFocusStartsTheFirstKeyOver) {
  Box box("Hz", 1000, kSmart);
  box.window.SelectAll();
  box.core.FocusGained();
  box.Type("5");
  ASSERT_EQ(box.window.text, "5kHz");
  // The selection is renewed but the focus is not, so the 6 replaces the whole text, units
  // included.
  box.window.SelectAll();
  box.Type("6");
  EXPECT_EQ(box.window.text, "6");  // the same focus: no units again
  box.window.SelectAll();
  // This call alone makes the difference to the step before: the same selection and the same key
  // now bring the units back.
  box.core.FocusGained();
  box.Type("6");
  EXPECT_EQ(box.window.text, "6kHz");
}

TEST(ELDblEditCore, ReturnCommitsAndARefusalKeepsTheTextAndItsMessage) {
  Box box("Hz", 1000, kSmart);
  box.window.text = "12x";
  // A refused commit swallows the key, so the dialog does not act on Return while the text is
  // still wrong.
  EXPECT_EQ(box.core.PreTranslateKey(ELDblEditCore::kReturn), ELDblEditCore::KeyRoute::Eaten);
  EXPECT_EQ(box.p.Value(), 1000);
  EXPECT_EQ(box.window.text, "12x");
  EXPECT_EQ(box.window.refocused, 1);
  EXPECT_NE(box.core.GetFlags() & ELStringView::kActiveEdit, 0u);  // while the user corrects
  // The tip joins three parts: the title, a blank line, and the parser's complaint followed by the
  // prompt that GetPrompt returns.
  EXPECT_EQ(box.window.tip,
            "Syntax Error\n\nUnexpected symbols: x\nEnter new value or press F2 for previous value");

  // The same box now gets a good text, which shows that a refusal leaves nothing behind that
  // blocks the next commit. 2.5k is read as 2.5 * 1000 = 2500, the key goes on to the dialog, and
  // both the active mark and the tip are gone.
  box.window.text = "2.5k";
  EXPECT_EQ(box.core.PreTranslateKey(ELDblEditCore::kReturn), ELDblEditCore::KeyRoute::Dialog);
  EXPECT_EQ(box.p.Value(), 2500);
  EXPECT_EQ(box.core.GetFlags() & ELStringView::kActiveEdit, 0u);
  EXPECT_TRUE(box.window.tip.empty());
  EXPECT_FALSE(box.core.TipShown());
}

TEST(ELDblEditCore, F2BringsBackTheCommittedTextAndClearsTheMessage) {
  Box box("Hz", 1000, kSmart);
  box.window.text = "oops";
  box.core.Commit();
  // Makes sure that there is a message to clear; otherwise the last check would pass without F2
  // doing anything.
  ASSERT_FALSE(box.window.tip.empty());
  EXPECT_EQ(box.core.PreTranslateKey(ELDblEditCore::kF2), ELDblEditCore::KeyRoute::Eaten);
  // The text comes from the parameter, which the refused "oops" never reached.
  EXPECT_EQ(box.window.text, box.p.GetText());
  EXPECT_EQ(box.window.text, "1.00kHz");
  EXPECT_TRUE(box.window.tip.empty());
}

struct FocusCase {
  const char* name;
  bool escape;
  bool editable;
  // Handed to FocusLost: true when the focus moves to the Cancel button, whose press must not be
  // preceded by a commit.
  bool toCancel;
  bool commits;
};

class FocusLoss : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusLoss, CommitsUnlessEscapedReadOnlyOrGoingToCancel) {
  const FocusCase& c = GetParam();
  Box box("Hz", 1000, kSmart);
  box.core.SetEditable(c.editable);
  if (c.escape) {
    // Escape is passed on to the dialog and also leaves a mark in the box that keeps the next loss
    // of focus from committing.
    EXPECT_EQ(box.core.PreTranslateKey(ELDblEditCore::kEscape), ELDblEditCore::KeyRoute::Dialog);
  }
  // Set after Escape, so that the text differs from the value and a wrong commit would show as
  // 3000 instead of 1000.
  box.window.text = "3k";
  box.core.FocusLost(c.toCancel);
  EXPECT_EQ(box.p.Value(), c.commits ? 3000 : 1000);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EditBox, FocusLoss, ::testing::Values(
    FocusCase{"ToAnotherControl", false, true,  false, true},
    FocusCase{"ToCancel",         false, true,  true,  false},
    FocusCase{"AfterEscape",      true,  true,  false, false},
    FocusCase{"ReadOnly",         false, false, false, false}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ELDblEditCore, AfterEscapeReturnStillCommits) {
  Box box("Hz", 1000, kSmart);
  box.core.PreTranslateKey(ELDblEditCore::kEscape);
  box.window.text = "3k";
  box.core.FocusLost(false);
  // The mark left by Escape outlasts a new gain of the focus: the second loss commits nothing
  // either. Only Return, an explicit request, takes the 3k.
  box.core.FocusGained();
  box.core.FocusLost(false);
  EXPECT_EQ(box.p.Value(), 1000);
  EXPECT_EQ(box.core.PreTranslateKey(ELDblEditCore::kReturn), ELDblEditCore::KeyRoute::Dialog);
  EXPECT_EQ(box.p.Value(), 3000);
}

TEST(ELDblEditCore, FocusLossWhileACommitRunsCommitsNothingMore) {
  Box box("Hz", 1000, kSmart);
  // The owner's refusal box takes the focus in the middle of the commit.
  box.owner.onCheck = [&box] { box.core.FocusLost(false); };
  // The refusal makes the owner's check run in the middle of Commit, and the hook above then
  // reports a loss of focus from inside it. If that loss committed again, the check would call the
  // hook again, and so on without end.
  box.owner.accept = 0;
  box.window.text = "3k";
  EXPECT_EQ(box.core.Commit(), 0);
  // One check means that the inner loss of focus was ignored.
  EXPECT_EQ(box.owner.Count("CheckUpdate"), 1);
  EXPECT_EQ(box.p.Value(), 1000);
}

TEST(ELDblEditCore, AcceptedFocusLossClearsTheMessage) {
  Box box("Hz", 1000, kSmart);
  box.window.text = "bad";
  box.core.FocusLost(false);
  ASSERT_FALSE(box.window.tip.empty());
  box.window.text = "2k";
  box.core.FocusLost(false);
  EXPECT_TRUE(box.window.tip.empty());
  EXPECT_EQ(box.p.Value(), 2000);
}

TEST(ELDblEditCore, KeysGoToTheOwnerFirstAndTheWheelSteps) {
  Box box("Hz", 1000, kSmart);
  box.p.SetStepIncrement(10);
  EXPECT_TRUE(box.core.KeyDown(ELKey::PageUp));
  EXPECT_EQ(box.p.Value(), 1010);
  EXPECT_TRUE(box.core.Wheel(120));
  EXPECT_EQ(box.p.Value(), 1020);
  EXPECT_TRUE(box.core.Wheel(-120));
  EXPECT_EQ(box.p.Value(), 1010);
  // A wheel step reaches the owner as the matching page key: code 33 came once from Page Up and
  // once from the wheel turned up, and code 34 once from the wheel turned down.
  EXPECT_EQ(box.owner.Count("Notify 4 1 33"), 2);
  EXPECT_EQ(box.owner.Count("Notify 4 1 34"), 1);

  box.owner.handleNotify = 1;  // the owner takes Page Up itself
  EXPECT_TRUE(box.core.KeyDown(ELKey::PageUp));
  // The key counts as handled because the owner took it, but the parameter does not step as well.
  EXPECT_EQ(box.p.Value(), 1010);

  box.owner.handleNotify = 0;
  box.core.SetWheelSteps(false);  // the library editor's box
  EXPECT_FALSE(box.core.Wheel(120));
  EXPECT_EQ(box.p.Value(), 1010);
}

TEST(ELDblEditCore, ReadOnlyBoxTakesNoTyping) {
  Box box("Hz", 1000, Initial);  // not Editable: attaching makes the box read-only
  EXPECT_TRUE(box.window.readOnly);
  box.window.SelectAll();
  // False tells the caller that the character was not used, and the text stays as it was.
  EXPECT_FALSE(box.core.TypeChar('5'));
  EXPECT_EQ(box.window.text, "1.00kHz");
  box.core.SetEditable(1);
  EXPECT_FALSE(box.window.readOnly);
  EXPECT_TRUE(box.core.TypeChar('5'));
}

TEST(ELDblEditCore, MessageShowsTitleBlankLineAndTextOrTheTextAlone) {
  FakeEditWindow window;
  // No parameter is attached here, so the tip and the prompt come from the box alone.
  ELDblEditCore core(window);
  ViewMessage m;
  m.Set("Limit", "must be > 0");
  core.ShowMessage(m, 0);
  EXPECT_EQ(window.tip, "Limit\n\nmust be > 0");
  m.Set("", "just this");
  core.ShowMessage(m, 0);
  EXPECT_EQ(window.tip, "just this");
  std::string prompt;
  core.GetPrompt(&prompt);
  EXPECT_EQ(prompt, "Enter new value or press F2 for previous value");
  // Without a parameter a commit is accepted and the click selects everything.
  window.text = "abc";
  EXPECT_EQ(core.Commit(), 1);
  core.ClickWithoutFocus();
  EXPECT_EQ(window.start, 0);
  EXPECT_EQ(window.end, 3);
}

}  // namespace
