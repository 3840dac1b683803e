// Tests of library values: resolving them from a parsed model and writing them back as model text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"
#include "library/ELTemplate.h"
#include "library/LibVariable.h"

namespace {

// Short names for the flag bits keep each table row below on one line; a row combines them with |.
constexpr int D = LibVariable::kDefaulted;
constexpr int L = LibVariable::kList;
constexpr int LD = LibVariable::kListDefault;
constexpr int O = LibVariable::kOmitted;
constexpr int kDef = ELTemplate::kDef;
constexpr int kOmit = ELTemplate::kOmitOk;

// A member named `name` (its library name too) with options FRAC 1 and INT 2
// for the options kind, default value 7.5 and default text "KDV".
std::unique_ptr<ELTemplate> Member(int kind, int flags, const char* name, int precision = 4) {
  auto m = std::make_unique<ELTemplate>();
  m->kind = kind;
  m->flags = flags;
  m->name = m->libraryName = name;
  m->precision = precision;
  m->defaultValue = 7.5;
  m->defaultText = "KDV";
  if (kind == ELTemplate::kOptions) {
    // Option identifiers are single bits, and the mask collects them: 1 | 2 is 3. A value of 3
    // therefore selects both options, while 5 holds bit 4, which belongs to neither.
    for (auto [id, valueName] : {std::pair{1, "FRAC"}, std::pair{2, "INT"}}) {
      auto* o = m->options.Append(new ELOption);
      o->identifier = id;
      o->valueName = valueName;
      m->optionMask |= id;
    }
  }
  return m;
}

bool IsUsed(SymbolParser& parser, const char* name) {
  // A symbol that is missing counts as unused, so false means either absent or present but not
  // taken.
  Symbol* s = parser.symbols.Find(name);
  return s && (s->flags & Symbol::Used) != 0;
}

// One row gives the member's kind and flags, the model text, and the complete state expected after
// Resolve.
struct NumberCase {
  const char* name;
  int kind;
  int memberFlags;
  const char* model;
  double value;  // the value starts at -1
  int flags;
  const char* errors;
  bool used;
  std::vector<double> list;
};

class ResolveNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ResolveNumber, TakesTheSymbolOrTheDefault) {
  const NumberCase& c = GetParam();
  auto member = Member(c.kind, c.memberFlags, "Kv");
  SymbolParser parser(c.model, true);
  parser.ParseStatements();
  LibDouble v("Kv");
  v.value = -1;
  v.SetTemplate(member.get());
  // Text already present shows that Resolve appends its messages and does not clear what earlier
  // values reported.
  std::string errors = "before\n";
  v.Resolve(parser, errors);
  // Unknown option bits are reported, yet the number is still stored: 5 and -3 both stay in the
  // value. An absent options member with a default becomes 0, not the 7.5 that a number member
  // would take.
  EXPECT_EQ(v.value, c.value);
  // A new LibDouble starts as kOmitted, so a row that expects 0 also shows that Resolve clears the
  // old flags, even when it reports an error or the kind takes no value.
  EXPECT_EQ(v.flags, c.flags);
  EXPECT_EQ(errors, std::string("before\n") + c.errors);
  // A symbol of the wrong type stays unmarked, whereas one with unknown options counts as used
  // although it is reported.
  EXPECT_EQ(IsUsed(parser, "Kv"), c.used);
  // Stops the test on a length mismatch, because the loop would otherwise index past the expected
  // list.
  ASSERT_EQ(v.list.n, static_cast<int>(c.list.size()));
  for (int i = 0; i < v.list.n; ++i) EXPECT_EQ(v.list[i], c.list[static_cast<std::size_t>(i)]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Members, ResolveNumber, testing::Values(
    NumberCase{"Number",            1, 0,           "Kv = 50\n",        50, 0,      "", true, {}},
    NumberCase{"ListWithDefault",   1, 0,           "Kv = {1, 2, 3; 5}\n", 5, L | LD, "", true, {1, 2, 3}},
    NumberCase{"ListKeepsValue",    1, 0,           "Kv = {1, 2}\n",    -1, L,      "", true, {1, 2}},
    NumberCase{"AbsentDefault",     1, kDef,        "",                 7.5, D,     "", false, {}},
    NumberCase{"AbsentDefWins",     1, kDef | kOmit, "",                7.5, D,     "", false, {}},
    NumberCase{"AbsentOmitted",     1, kOmit,       "",                 -1, O,      "", false, {}},
    NumberCase{"AbsentRequired",    1, 0,           "x = 1\n",          -1, 0,      "Symbol \"Kv\" must be defined\n", false, {}},
    NumberCase{"TextGiven",         1, kDef,        "Kv = \"fast\"\n",  -1, 0,      "Symbol \"Kv\" must be NUMBER\n", false, {}},
    NumberCase{"CaseMatters",       1, 0,           "kv = 50\n",        -1, 0,      "Symbol \"Kv\" must be defined\n", false, {}},
    NumberCase{"OptionsKnown",      3, 0,           "Kv = 3\n",         3, 0,       "", true, {}},
    NumberCase{"OptionsUnknown",    3, 0,           "Kv = 5\n",         5, 0,       "Symbol \"Kv\" has unknown options selected\n", true, {}},
    NumberCase{"OptionsNegative",   3, 0,           "Kv = -3\n",        -3, 0,      "Symbol \"Kv\" has unknown options selected\n", true, {}},
    NumberCase{"OptionsDefIsZero",  3, kDef,        "",                 0, D,       "", false, {}},
    NumberCase{"OptionsOmitted",    3, kOmit,       "",                 -1, O,      "", false, {}},
    NumberCase{"OptionsRequired",   3, 0,           "",                 -1, 0,      "Symbol \"Kv\" must be defined\n", false, {}},
    NumberCase{"OptionsList",       3, 0,           "Kv = {1, 2}\n",    -1, 0,      "Symbol \"Kv\" must be NUMBER\n", false, {}},
    NumberCase{"SwitchDoesNothing", 5, 0,           "Kv = 3\n",         -1, 0,      "", false, {}}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });
// clang-format on

struct TextCase {
  // The text counterpart of NumberCase. It has no kind column because each row uses a string
  // member.
  const char* name;
  int memberFlags;
  const char* model;
  const char* text;  // the text starts as "old"
  int flags;
  const char* errors;
  bool used;
  std::vector<std::string> list;
};

class ResolveText : public testing::TestWithParam<TextCase> {};

TEST_P(ResolveText, TakesTheSymbolOrTheDefault) {
  const TextCase& c = GetParam();
  auto member = Member(ELTemplate::kString, c.memberFlags, "Chip");
  SymbolParser parser(c.model, true);
  parser.ParseStatements();
  LibString v("Chip");
  // A marker that shows whether Resolve changed the text: a list without a default, an omitted
  // member and an error must leave it as it was.
  v.text = "old";
  v.SetTemplate(member.get());
  std::string errors;
  v.Resolve(parser, errors);
  EXPECT_EQ(v.text, c.text);
  // The default is only for an absent symbol. In the NumberGiven row the member has one, but a
  // symbol of the wrong type is an error and the text does not fall back to "KDV".
  EXPECT_EQ(v.flags, c.flags);
  EXPECT_EQ(errors, c.errors);
  EXPECT_EQ(IsUsed(parser, "Chip"), c.used);
  ASSERT_EQ(v.list.n, static_cast<int>(c.list.size()));
  // Elements before the semicolon land in the list and the one after it in text: {"a", "b"; "c"}
  // gives two elements and the text "c".
  for (int i = 0; i < v.list.n; ++i) EXPECT_EQ(v.list[i], c.list[static_cast<std::size_t>(i)]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Members, ResolveText, testing::Values(
    TextCase{"Text",            0,    "Chip = \"ABC\"\n",               "ABC", 0, "", true, {}},
    TextCase{"ListWithDefault", 0,    "Chip = {\"a\", \"b\"; \"c\"}\n", "c", L | LD, "", true, {"a", "b"}},
    TextCase{"ListKeepsText",   0,    "Chip = {\"a\"}\n",               "old", L, "", true, {"a"}},
    TextCase{"AbsentDefault",   kDef, "",                               "KDV", D, "", false, {}},
    TextCase{"AbsentOmitted",   kOmit, "",                              "old", O, "", false, {}},
    TextCase{"AbsentRequired",  0,    "",                               "old", 0, "Symbol \"Chip\" must be defined\n", false, {}},
    TextCase{"NumberGiven",     kDef, "Chip = 5\n",                     "old", 0, "Symbol \"Chip\" must be type STRING\n", false, {}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(LibraryValue, ConstructedOmittedAndUnbound) {
  // None of these calls may depend on a template, because a value exists before SetTemplate binds
  // it to one.
  LibDouble d("Kv");
  LibString s("Chip");
  EXPECT_EQ(d.flags, LibVariable::kOmitted);
  EXPECT_EQ(d.GetTemplate(), nullptr);
  EXPECT_EQ(d.GetName(), "Kv");
  EXPECT_EQ(d.GetSymbolType(), 10);
  EXPECT_EQ(s.GetSymbolType(), 11);
  EXPECT_EQ(d.GetValueType(), 1);
  EXPECT_EQ(s.GetValueType(), 4);
  EXPECT_EQ(d.IsVariable(), 1);
  double out = 0;
  d.value = 2.5;
  // The number is handed out although the value is still flagged kOmitted, so callers that care
  // have to look at the flags themselves.
  EXPECT_EQ(d.GetValue(&out), 1);
  EXPECT_EQ(out, 2.5);
}

TEST(LibraryValue, EveryResolveReplacesTheFlags) {
  auto member = Member(ELTemplate::kDouble, 0, "Kv");
  LibDouble v("Kv");
  v.SetTemplate(member.get());
  std::string errors;
  SymbolParser list("Kv = {1, 2; 3}\n", true);
  list.ParseStatements();
  // The first pass sets both list bits. If the second only added bits, the value would stay marked
  // as a list and would be written as one.
  v.Resolve(list, errors);
  EXPECT_EQ(v.flags, L | LD);
  SymbolParser number("Kv = 4\n", true);
  number.ParseStatements();
  v.Resolve(number, errors);
  EXPECT_EQ(v.flags, 0);
  EXPECT_EQ(v.value, 4);
  EXPECT_EQ(errors, "");
}

// A selector with selections in source order S0 (order 2, requires nothing),
// S1 (order 1, requires "Fast"), S2 (order 0, requires nothing), standing for
// their positions as loaded templates do.
class SelectorValue : public testing::Test {
 protected:
  // The search orders run against the positions, so a search that simply followed the list would
  // pick another selection and fail the tests.
  SelectorValue() : member(Member(ELTemplate::kSelector, 0, "Band")), value("Band") {
    const std::pair<int, const char*> rows[] = {{2, ""}, {1, "Fast"}, {0, ""}};
    int position = 0;
    for (auto [order, required] : rows) {
      auto* s = member->selections.Append(new ELSelection);
      s->searchOrder = order;
      s->requiredNames = required;
      // The identifier equals the position, so the resolved value tells directly which selection
      // was chosen.
      s->valueIdentifier = position++;
    }
    value.SetTemplate(member.get());
    // Outside the identifiers 0 to 2, so an untouched value can be told from a chosen selection.
    value.value = -1;
  }
  std::string Resolve(const char* model) {
    // Each call parses a fresh model, but the value is carried over, so a second call also shows
    // that an earlier choice is replaced.
    SymbolParser parser(model, true);
    parser.ParseStatements();
    std::string errors;
    value.Resolve(parser, errors);
    // Looking at a required name only tests that it is defined. It must not mark the symbol as
    // used.
    EXPECT_FALSE(IsUsed(parser, "Fast"));
    return errors;
  }
  // Declared before value, which is given a raw pointer to it, so the template is destroyed after
  // the value.
  std::unique_ptr<ELTemplate> member;
  LibDouble value;
};

TEST_F(SelectorValue, TriesTheSelectionsBySearchOrder) {
  EXPECT_EQ(Resolve("x = 1\n"), "");
  EXPECT_EQ(value.value, 0) << "order 1 fails, order 2 holds";
  EXPECT_EQ(Resolve("Fast = 1\n"), "");
  EXPECT_EQ(value.value, 1) << "order 1 holds and is tried first";
  EXPECT_EQ(value.flags, 0);
}

TEST_F(SelectorValue, NoSelectionHoldingLeavesTheValue) {
  // The head is S0, the selection that held without "Fast". Now order 1 lacks "Fast" and order 2
  // lacks "Slow", so both fail. S2 requires nothing and would hold, but its order 0 keeps it out
  // of the search.
  member->selections.head->requiredNames = "Slow";
  EXPECT_EQ(Resolve("x = 1\n"), "Unable to determine value of \"Band\" from defined parameters\n");
  EXPECT_EQ(value.value, -1) << "order 0 is never tried";
}

std::string Written(const LibVariable& v) {
  std::ostringstream out;
  v.Write(out);
  return out.str();
}

TEST(LibraryValueText, NumbersOptionsAndTextsAsModelLines) {
  auto kv = Member(ELTemplate::kDouble, 0, "Kv");
  auto mode = Member(ELTemplate::kOptions, 0, "Mode");
  auto band = Member(ELTemplate::kSelector, 0, "Band");
  auto chip = Member(ELTemplate::kString, 0, "Chip");
  LibDouble d("Kv"), o("Mode"), s("Band");
  LibString t("Chip");
  d.SetTemplate(kv.get());
  o.SetTemplate(mode.get());
  s.SetTemplate(band.get());
  t.SetTemplate(chip.get());
  // The values are built as kOmitted and would write nothing until this is cleared.
  d.flags = o.flags = s.flags = t.flags = 0;
  d.value = 50;
  o.value = 3;
  s.value = 1;
  t.text = "KDV 1234";
  // Four significant digits: the member's precision.
  EXPECT_EQ(Written(d), "Kv = 50.00\n");
  // The number is split back into its option bits: 3 is 1 + 2, so both names are written and
  // joined with a plus sign.
  EXPECT_EQ(Written(o), "Mode = FRAC + INT\n");
  // A selector has no model line of its own, because Resolve works its value out from other
  // symbols.
  EXPECT_EQ(Written(s), "");
  EXPECT_EQ(Written(t), "Chip = \"KDV 1234\"\n");
  o.value = 4;
  EXPECT_EQ(Written(o), "") << "a bit no option stands for";
  // A default or missing value leaves no line, even though a number or text is still stored in it.
  for (LibVariable* v : std::initializer_list<LibVariable*>{&d, &t}) {
    v->flags = LibVariable::kDefaulted;
    EXPECT_EQ(Written(*v), "");
    v->flags = LibVariable::kOmitted;
    EXPECT_EQ(Written(*v), "");
  }
}

TEST(LibraryValueText, TextsHoldingADoubleQuoteAreRefusedBeforeAnythingIsWritten) {
  auto chip = Member(ELTemplate::kString, 0, "Chip");
  LibString t("Chip");
  t.SetTemplate(chip.get());
  struct Case {
    const char* what;
    int flags;
    std::string text;
    std::vector<std::string> list;
  };
  // Written as T = "say "hi"", each would read back as another text, or not at all.
  const Case cases[] = {
      {"plain text", 0, "say \"hi\"", {}},
      {"list element", L, "", {"lo", "a\"b"}},
      {"list default", L | LD, "x\"", {"lo", "hi"}},
  };
  for (const Case& c : cases) {
    t.flags = c.flags;
    t.text = c.text;
    // Sets list.n as well, so the list of the previous case does not leak into this one.
    t.list.dimension(static_cast<int>(c.list.size()));
    for (int i = 0; i < t.list.n; ++i) t.list[i] = c.list[static_cast<std::size_t>(i)];
    std::ostringstream out;
    try {
      t.Write(out);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << " written as " << out.str();
    } catch (const XError& e) {
      EXPECT_STREQ(e.message, "A library text cannot hold a double quote; the value was not written")
          << c.what;
    }
    // In the list case the first element is harmless and the second has the quote. An empty stream
    // proves that the whole value is checked before any output, so no half-written line is left.
    EXPECT_EQ(out.str(), "") << c.what;
  }
  // A list without its default ignores a stale text.
  t.flags = L;
  t.text = "stale \"";
  // The list is still the one from the last case. The quote in text is not refused here because,
  // without kListDefault, that text is not part of the output.
  EXPECT_EQ(Written(t), "Chip = {\"lo\",\"hi\"}\n");
}

// Parses `model`, resolves the value and writes it back.
template <class Value>
std::string RoundTrip(ELTemplate& member, const std::string& model, Value& v) {
  // Both the value and the member come from the caller, so flags, number and list can be examined
  // after the text is returned.
  SymbolParser parser(model.c_str(), true);
  parser.ParseStatements();
  v.SetTemplate(&member);
  std::string errors;
  v.Resolve(parser, errors);
  // Only models that resolve without a message make sense here; otherwise the written text would
  // show an old state.
  EXPECT_EQ(errors, "");
  return Written(v);
}

TEST(LibraryValueText, ListWithDefaultIsWrittenBackAndReadsTheSame) {
  auto kv = Member(ELTemplate::kDouble, 0, "Kv");
  LibDouble first("Kv"), second("Kv");
  const std::string text = RoundTrip(*kv, "Kv = {1, 2, 3; 5}\n", first);
  EXPECT_EQ(text, "Kv = {1.000,2.000,3.000; 5.000}\n");
  // The first pass may change the look of the source, as "1, 2" becomes "1.000,2.000". Writing
  // what was read back must then give the same text again, or a library would change each time it
  // was saved.
  EXPECT_EQ(RoundTrip(*kv, text, second), text);
  EXPECT_EQ(second.flags, L | LD);
  EXPECT_EQ(second.value, 5);
  ASSERT_EQ(second.list.n, 3);
  EXPECT_EQ(second.list[2], 3);

  auto chip = Member(ELTemplate::kString, 0, "Chip");
  LibString a("Chip"), b("Chip");
  const std::string texts = RoundTrip(*chip, "Chip = {\"a b\", \"c\"; \"d\"}\n", a);
  EXPECT_EQ(texts, "Chip = {\"a b\",\"c\"; \"d\"}\n");
  // The space inside "a b" must survive, while the one after the comma in the source is not kept.
  EXPECT_EQ(RoundTrip(*chip, texts, b), texts);
  LibString single("Chip"), again("Chip");
  const std::string one = RoundTrip(*chip, "Chip = \"x y\"\n", single);
  EXPECT_EQ(RoundTrip(*chip, one, again), one);
  EXPECT_EQ(again.flags, 0) << "a single text reads back as a text, not a list";
}

TEST(LibraryValueText, NumberListsBreakBeforeTheElementThatPassesColumn75) {
  auto table = Member(ELTemplate::kDouble, 0, "TuningTable");
  LibDouble v("TuningTable");
  v.SetTemplate(table.get());
  v.flags = L | LD;
  v.value = 5;
  v.list.dimension(30);
  // The opening "TuningTable = {" takes 15 characters and nine elements with commas take 54, so
  // 10.00 ends at column 74 and its comma at 75. 11.00 would pass the limit and moves down. The
  // next line breaks after twelve elements, because 72 + 5 is 77.
  for (int i = 0; i < 30; ++i) v.list[i] = i + 1;
  // Worked out with python3 from the rule "line length so far plus the
  // element's text exceeds 75": the first line holds exactly 75 characters.
  EXPECT_EQ(Written(v),
            "TuningTable = {1.000,2.000,3.000,4.000,5.000,6.000,7.000,8.000,9.000,10.00,\n"
            "11.00,12.00,13.00,14.00,15.00,16.00,17.00,18.00,19.00,20.00,21.00,22.00,\n"
            "23.00,24.00,25.00,26.00,27.00,28.00,29.00,30.00; 5.000}\n");
}

struct WrapCase {
  // The elements go in as a list without a default, and the expected text includes the line breaks
  // and the final newline.
  std::vector<std::string> elements;
  const char* written;
};

class TextListWrap : public testing::TestWithParam<WrapCase> {};

// The element's own quotes are not counted; those written before it are.
TEST_P(TextListWrap, BreaksOnlyBetweenElements) {
  // The one-letter name makes the opening "N = {" five characters long. An element of 70 then
  // reaches exactly 75 and stays on the line, while one of 71 makes 76 and starts a new line.
  auto member = Member(ELTemplate::kString, 0, "N");
  LibString v("N");
  v.SetTemplate(member.get());
  v.flags = L;
  v.list.dimension(static_cast<int>(GetParam().elements.size()));
  for (int i = 0; i < v.list.n; ++i) v.list[i] = GetParam().elements[static_cast<std::size_t>(i)];
  // An element longer than the limit is not split: the 80 letters get a line of their own and the
  // next element moves down. There "bb" with its quotes and comma takes 5 characters, so the 70
  // letters after it still fit.
  EXPECT_EQ(Written(v), GetParam().written);
}

// Expected texts from python3, applying the same rule.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Lengths, TextListWrap, testing::Values(
    WrapCase{{std::string(70, 'x'), "b"}, "N = {\"" "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" "\",\n\"b\"}\n"},
    WrapCase{{std::string(71, 'x'), "b"}, "N = {\n\"" "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" "\",\"b\"}\n"},
    WrapCase{{std::string(80, 'a'), "bb", std::string(70, 'c'), "ddddd"},
             "N = {\n\"" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" "\",\n"
             "\"bb\",\"" "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc" "\",\n\"ddddd\"}\n"},
    WrapCase{{}, "N = {}\n"}));
// clang-format on

TEST(LibraryValue, ScalingSkipsDefaultedAndOmittedValues) {
  LibDouble v("TuningTable");
  // No template is set, so scaling goes by the flags alone.
  v.flags = L;
  v.value = 2;
  v.list.dimension(4);
  const double table[] = {0, 100, 5, 200};
  for (int i = 0; i < 4; ++i) v.list[i] = table[i];
  // The arguments are the factor, the first index and the step, so only elements 1 and 3 change:
  // 100 becomes 1e8 and 200 becomes 2e8. This suits a table of pairs in which one column needs a
  // change of unit.
  v.ScaleEvery(1e6, 1, 2);
  EXPECT_EQ(v.list[0], 0);
  EXPECT_EQ(v.list[1], 1e8);
  EXPECT_EQ(v.list[2], 5);
  EXPECT_EQ(v.list[3], 2e8);
  v.Scale(2);
  // The value went from 2 to 4, so ScaleEvery had left it alone; Scale changes both the value and
  // the list.
  EXPECT_EQ(v.value, 4);
  EXPECT_EQ(v.list[3], 4e8);
  for (int skipped : {LibVariable::kDefaulted, LibVariable::kOmitted}) {
    // The list bit is kept on purpose, to show that a defaulted or omitted value is skipped even
    // when it is also marked as a list.
    v.flags = skipped | L;
    v.Scale(10);
    v.ScaleEvery(10, 0, 1);
    EXPECT_EQ(v.value, 4);
    EXPECT_EQ(v.list[0], 0);
    EXPECT_EQ(v.list[3], 4e8);
  }
}

TEST(LibraryValue, DumpNamesTheValueItsKindFlagsAndElements) {
  LibDouble unbound("Kv");
  std::ostringstream a;
  // Dumping has to work without a template, since the name comes from the value itself.
  unbound.Dump(a);
  EXPECT_NE(a.str().find("\"Kv\""), std::string::npos) << a.str();
  EXPECT_NE(a.str().find("no template member"), std::string::npos) << a.str();

  auto member = Member(ELTemplate::kString, 0, "Chip");
  LibString v("Chip");
  v.SetTemplate(member.get());
  v.flags = L | LD;
  v.text = "dflt";
  v.list.dimension(2);
  v.list[0] = "first";
  v.list[1] = "second";
  std::ostringstream b;
  v.Dump(b);
  // Only fragments are looked for, so the layout of the dump may change. 0x6 is the two list flags
  // combined, and elements are numbered from 0, which makes "second" element 1.
  for (const char* part : {"\"Chip\"", "string", "0x6", "dflt", "[1] \"second\""})
    EXPECT_NE(b.str().find(part), std::string::npos) << part << " in " << b.str();
}

}  // namespace
