// Tests of template members: kind names, option and selector choices, option texts and selection tests.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/SymbolParser.h"
#include "library/ELTemplate.h"

namespace {

// An options member with (identifier, value name) options; texts are "T" + name.
void AddOptions(ELTemplate& m, const std::vector<std::pair<int, const char*>>& options) {
  // The kind is set here, so a test that wants options on a member of another kind must change the
  // kind after this call.
  m.kind = ELTemplate::kOptions;
  for (const auto& [id, valueName] : options) {
    auto* o = m.options.Append(new ELOption);
    o->identifier = id;
    o->valueName = valueName;
    o->text = std::string("T") + valueName;
    // Identifiers are bits: options 0, 1 and 2 give the mask 3. Identifier 0 adds no bit.
    m.optionMask |= id;
  }
}

TEST(TemplateMember, ConstructedEmpty) {
  ELTemplate m;
  // -1 is none of the five kinds; KindNames below lists it among the unknown ones.
  EXPECT_EQ(m.kind, -1);
  EXPECT_EQ(m.flags, 0);
  EXPECT_EQ(m.icon, -1);
  EXPECT_EQ(m.helpId, 0);
  EXPECT_EQ(m.cases, nullptr);
  EXPECT_EQ(ELOption().index, -1);
  EXPECT_EQ(ELSelection().valueIdentifier, -1);
  EXPECT_EQ(ELSelection().searchOrder, 0);
}

TEST(TemplateMember, KindNames) {
  // clang-format off
  const std::vector<std::pair<int, std::string>> rows = {
      {1, "double"}, {2, "string"}, {3, "options"}, {4, "selector"}, {5, "switch"},
      {0, "UNKNOWN - ERROR"}, {6, "UNKNOWN - ERROR"}, {-1, "UNKNOWN - ERROR"},
  };
  // clang-format on
  for (const auto& [kind, text] : rows) {
    ELTemplate m;
    m.kind = kind;
    EXPECT_EQ(m.KindName(), text) << kind;
  }
}

TEST(TemplateMember, OptionChoicesLeaveOutIdentifierZeroOnlyWithoutAMask) {
  ELTemplate m;
  AddOptions(m, {{0, "OFF"}, {1, "A"}, {2, "B"}});
  Vector<CStringWithID> choices;
  // The mask is passed by pointer. Zero drops the option with identifier 0 but not the options 1
  // and 2, so the mask does not filter the options by their bits.
  const unsigned zero = 0;
  m.GetOptionChoices(choices, &zero);
  ASSERT_EQ(choices.n, 2);
  EXPECT_EQ(choices[0].text, "TA");
  EXPECT_EQ(choices[0].id, 1);
  EXPECT_EQ(choices[1].text, "TB");
  EXPECT_EQ(choices[1].id, 2);

  const unsigned mask = 3;
  m.GetOptionChoices(choices, &mask);
  // Three and not five: each call replaces what the vector held instead of adding to it.
  ASSERT_EQ(choices.n, 3);
  EXPECT_EQ(choices[0].text, "TOFF");
  EXPECT_EQ(choices[0].id, 0);
  EXPECT_EQ(choices[2].id, 2);
}

TEST(TemplateMember, ChoicesOfTheWrongKindLeaveTheVectorAlone) {
  ELTemplate m;
  AddOptions(m, {{1, "A"}});
  // The member now has both an option and a selection, so its kind alone decides which choice list
  // it can give.
  auto* s = m.selections.Append(new ELSelection);
  s->text = "S";
  // Four entries, a count neither list could produce, so any refill by the wrong method would be
  // noticed.
  Vector<CStringWithID> choices(4);
  m.GetSelectorChoices(choices);
  EXPECT_EQ(choices.n, 4);
  m.kind = ELTemplate::kSelector;
  const unsigned mask = 1;
  m.GetOptionChoices(choices, &mask);
  EXPECT_EQ(choices.n, 4);
}

TEST(TemplateMember, SelectorChoicesCarryTheValueIdentifiers) {
  ELTemplate m;
  m.kind = ELTemplate::kSelector;
  for (int i = 0; i < 3; ++i) {
    auto* s = m.selections.Append(new ELSelection);
    s->text = "S" + std::to_string(i);
    s->valueIdentifier = 10 + i;
    // Runs against the list order: S0 gets 3 and S2 gets 1. FindSelection(1) must therefore return
    // the tail and FindSelection(3) the head, which shows that it goes by this number and not by
    // position.
    s->searchOrder = 3 - i;
  }
  Vector<CStringWithID> choices;
  m.GetSelectorChoices(choices);
  ASSERT_EQ(choices.n, 3);
  EXPECT_EQ(choices[1].text, "S1");
  EXPECT_EQ(choices[1].id, 11);
  EXPECT_EQ(m.FindSelection(1), m.selections.tail);
  EXPECT_EQ(m.FindSelection(3), m.selections.head);
  // A number that no selection carries gives null.
  EXPECT_EQ(m.FindSelection(4), nullptr);
}

struct OptionsTextCase {
  bool withZeroOption;
  // Cut to a whole number before its bits are tested, so 2.9 counts as 2.
  double value;
  const char* text;
  // 1 if every set bit belongs to an option. The text is filled either way: 5 is 4 + 1, and with
  // options 1 and 2 it gives "FRAC" and 0.
  int result;
};

class OptionsText : public testing::TestWithParam<OptionsTextCase> {};

TEST_P(OptionsText, JoinsTheValueNamesOfTheBits) {
  ELTemplate m;
  // The option with identifier 0 is named only when the value is 0; with value 1 the text is
  // "FRAC" alone.
  if (GetParam().withZeroOption)
    AddOptions(m, {{0, "NONE"}, {1, "FRAC"}, {2, "INT"}});
  else
    AddOptions(m, {{1, "FRAC"}, {2, "INT"}});
  // Starts with other text, so the rows that expect an empty string show that the old content is
  // cleared.
  std::string text = "old";
  EXPECT_EQ(m.OptionsText(text, GetParam().value), GetParam().result);
  EXPECT_EQ(text, GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, OptionsText, testing::Values(
    OptionsTextCase{false, 3, "FRAC + INT", 1},
    OptionsTextCase{false, 2, "INT", 1},
    OptionsTextCase{false, 2.9, "INT", 1},          // truncated to 2
    OptionsTextCase{false, 4, "", 0},
    OptionsTextCase{false, 5, "FRAC", 0},           // bit 4 belongs to no option
    OptionsTextCase{true, 0, "NONE", 1},
    OptionsTextCase{false, 0, "", 1},
    OptionsTextCase{true, 1, "FRAC", 1}));
// clang-format on

TEST(TemplateMember, OptionsTextOfAnotherKindReturnsZeroAndLeavesTheText) {
  ELTemplate m;
  AddOptions(m, {{1, "FRAC"}});
  // The options stay in place, so only the changed kind can cause the refusal.
  m.kind = ELTemplate::kDouble;
  std::string text = "old";
  EXPECT_EQ(m.OptionsText(text, 1), 0);
  EXPECT_EQ(text, "old");
}

struct ConditionCase {
  const char* model;
  // Names separated by semicolons, all of which must be defined. An empty piece ends the list, so
  // in "X;;Y" only X is tested.
  const char* required;
  // The same form of list, but a single defined name from it is enough to make the condition fail.
  const char* excluded;
  int holds;
};

class SelectionConditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(SelectionConditions, TestDefinitionByName) {
  SymbolParser parser(GetParam().model, true);
  // The conditions are looked up among the parsed symbols, so the text has to be parsed before
  // ConditionsHold is called.
  parser.ParseStatements();
  ELSelection s;
  s.requiredNames = GetParam().required;
  s.excludedNames = GetParam().excluded;
  EXPECT_EQ(s.ConditionsHold(parser), GetParam().holds);
  for (Symbol* sym = parser.symbols.First(); sym; sym = parser.symbols.Next(sym))
    EXPECT_EQ(sym->flags & Symbol::Used, 0) << "testing a name does not use it";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, SelectionConditions, testing::Values(
    ConditionCase{"X = 1\nY = 2\n", "X;Y", "", 1},
    ConditionCase{"X = 1\n", "X;Y", "", 0},
    ConditionCase{"Y = 1\n", "X;Y", "", 0},
    ConditionCase{"X = 1\nY = 2\nZ = 0\n", "X;Y", "Z", 0},   // defined, whatever its value
    ConditionCase{"X = 1\nY = \"t\"\n", "X;Y", "Z", 1},
    ConditionCase{"Z = {1, 2}\n", "", "W;Z", 0},
    ConditionCase{"", ";X", "", 1},                          // an empty first piece ends the list
    ConditionCase{"X = 1\n", "X;;Y", "", 1},                 // Y comes after an empty piece
    ConditionCase{"Z = 1\n", "", ";Z", 1},
    ConditionCase{"", "", "", 1},
    ConditionCase{"x = 1\n", "X", "", 0}));                  // names match with case
// clang-format on

}  // namespace
