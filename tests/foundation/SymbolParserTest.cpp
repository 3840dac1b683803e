// Tests of the model-definition language: expressions, numbers, comments, vectors, arrays, blocks and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"

namespace {

// Parses the whole text and returns the value of x.
double ValueOfX(const std::string& text, bool suffixes = true) {
  // The constructor already scans the first token, so ParseStatements starts on a current token. A
  // text whose first token is bad throws here and not one line later.
  SymbolParser p(text.c_str(), suffixes);
  p.ParseStatements();
  // GetNumber also answers 0 for a block or a string vector without a default, as tests below
  // show. A case that expected 0 here would therefore prove little.
  return p.GetNumber("x");
}

// GetVector returns the number of elements, not a success flag. An empty vector gives an empty
// list, so the test of {} also asks IsVector.
std::vector<double> VectorOf(SymbolParser& p, const char* name) {
  Vector<double> v;
  const int count = p.GetVector(name, v);
  std::vector<double> out;
  for (int i = 0; i < count; ++i) out.push_back(v[i]);
  return out;
}

// The text must assign x, because ValueOfX reads that name; other names only carry intermediate
// values. Statements need no separator: "x = 7 y = x * 2 x = y + 1" runs as 7, then 14, then 15.
struct ValueCase {
  const char* text;
  // Passed on as the parser's second argument. With true, 10k is one number, 10000; with false the
  // number ends at 10 and k becomes a separate name.
  bool suffixes;
  double x;
};

class SymbolParserValues : public testing::TestWithParam<ValueCase> {};

// An "e" without digits after it is no exponent. In "e = 3\nx = 2e" the number ends at 2 and e is
// then read as an expression of its own, which is why the text has to define e first.
TEST_P(SymbolParserValues, EvaluatesX) {
  const ValueCase& c = GetParam();
  // The comparison allows a few units in the last place, because a scaled value such as 2.2 * 1e-9
  // need not be the same double as the literal 2.2e-9.
  EXPECT_DOUBLE_EQ(ValueOfX(c.text, c.suffixes), c.x) << c.text;
}

// Expected values worked by hand from the grammar: + - left to right over * / over
// ^ (left to right), unary signs bind to the primary, the end of input reads as 1.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Expressions, SymbolParserValues, testing::Values(
    ValueCase{"x = 1 + 2 * 3", true, 7},
    ValueCase{"x = (1 + 2) * 3", true, 9},
    ValueCase{"x = 2^3^2", true, 64},
    ValueCase{"x = 2^(3^2)", true, 512},
    ValueCase{"x = 8 / 2 / 2", true, 2},
    ValueCase{"x = 10 - 4 - 3", true, 3},
    ValueCase{"x = 2 * 3^2", true, 18},
    ValueCase{"x = -2 * 3", true, -6},
    ValueCase{"x = 2 * -3", true, -6},
    ValueCase{"x = -(2^2)", true, -4},
    ValueCase{"x = 2^-1", true, 0.5},
    ValueCase{"x = --3", true, 3},
    ValueCase{"x = +5", true, 5},
    ValueCase{"x = 2 *", true, 2},
    ValueCase{"x =", true, 1},
    ValueCase{"y = 3\nx = y * y", true, 9},
    ValueCase{"x = 7 y = x * 2 x = y + 1", true, 15},
    ValueCase{"x = y = 4", true, 4},
    ValueCase{"x = 1\nx = x + 1", true, 2}));

// Numbers: a point, an exponent or an SI letter makes a floating value; case matters.
INSTANTIATE_TEST_SUITE_P(Numbers, SymbolParserValues, testing::Values(
    ValueCase{"x = 25M", true, 25e6},
    ValueCase{"x = 2.4G", true, 2.4e9},
    ValueCase{"x = 3T", true, 3e12},
    ValueCase{"x = 10k", true, 10e3},
    ValueCase{"x = 10m", true, 0.01},
    ValueCase{"x = 5u", true, 5e-6},
    ValueCase{"x = 2.2n", true, 2.2e-9},
    ValueCase{"x = 6p", true, 6e-12},
    ValueCase{"x = 4f", true, 4e-15},
    ValueCase{"x = 1e3k", true, 1e6},
    ValueCase{"x = 1.5E-3M", true, 1500},
    ValueCase{"x = 1.5", true, 1.5},
    ValueCase{"x = .5", true, 0.5},
    ValueCase{"x = 1.", true, 1},
    ValueCase{"x = 1e3", false, 1000},
    ValueCase{"x = 007", true, 7},
    ValueCase{"x = 3000000000", true, 3e9},
    ValueCase{"e = 3\nx = 2e", true, 2}));

// Line ends, continuations and comments. A "+" at the start of a line joins it to the
// previous one; after an operand it is the addition, after an operator, "=" or an
// opening bracket it only marks the continuation.
INSTANTIATE_TEST_SUITE_P(Lines, SymbolParserValues, testing::Values(
    ValueCase{"x = 2 *\n+ 3", true, 6},
    ValueCase{"x = 2 *\n+ 3 -\n+ 1", true, 5},
    ValueCase{"x = 2 *\r\n+ 3\r\n", true, 6},
    ValueCase{"x = 1\n+ 2", true, 3},
    ValueCase{"x = 1\n+ 2\n+ 4", true, 7},
    ValueCase{"x = 1\n+ -2", true, -1},
    ValueCase{"x = 1\n+ 2 * 3", true, 7},
    ValueCase{"x = (1 + 2)\n+ 3", true, 6},
    ValueCase{"y = 2\nx = y\n+ 1", true, 3},
    ValueCase{"x =\n+ 4", true, 4},
    ValueCase{"x = (\n+ 4)", true, 4},
    ValueCase{"x = -\n+ 4", true, -4},
    ValueCase{"x = 1 // note\n+ 4", true, 5},
    ValueCase{"x = 1 * // note\n+ 4", true, 4},
    ValueCase{"; a comment line\nx = 4", true, 4},
    ValueCase{"x = 4 // x = 5\n", true, 4},
    ValueCase{"x = 1 ; x = x + 1 ; x = x * 5", true, 10},
    ValueCase{"x = 1\n; x = 2\n", true, 1},
    ValueCase{"x = 8\n\n\n   \n", true, 8}));
// clang-format on

TEST(SymbolParser, TrailingNameAfterNumberWithoutSuffixes) {
  // Without engineering suffixes 10k is 10 followed by the name k.
  SymbolParser p("x = 10k", false);
  // A plain EXPECT_THROW would not give access to the exception, and the test needs its two parts:
  // the fixed message and, apart from it, the offending name in detail.
  try {
    p.ParseStatements();
    FAIL() << "no error";
  } catch (const BadSyntax& e) {
    EXPECT_EQ(e.message, "Undefined Symbol - ");
    EXPECT_EQ(e.detail, "k");
  }
  // The assignment to x was finished before k was met, and the exception does not undo it. The
  // parser is declared outside the try block so that it can still be asked.
  EXPECT_EQ(p.GetNumber("x"), 10);
}

TEST(SymbolParser, ContinuationLineAddsToTheStatementItContinues) {
  // b = 2 + (c = 3); the line after the continued one is a statement of its own.
  SymbolParser p("a = 1 b = 2\n+ c = 3\nd = b\n", true);
  p.ParseStatements();
  // The statement for a ended where b began, so the continuation line cannot reach it.
  EXPECT_EQ(p.GetNumber("a"), 1);
  EXPECT_EQ(p.GetNumber("b"), 5);
  EXPECT_EQ(p.GetNumber("c"), 3);
  // The value 5, not 2, shows that b is stored only after the continuation line has been added to
  // its expression.
  EXPECT_EQ(p.GetNumber("d"), 5);
}

// After a comma, "=" or an opening brace the leading "+" is only a continuation mark, so v gets 2
// and 3 as elements and no sum. The list s shows that inside braces a line may also end without
// any "+" on the next one.
TEST(SymbolParser, ContinuedVectorsReadTheirElements) {
  SymbolParser p("v = {1,\n+ 2,\n+ 3}\ns = {\"a\",\n \"b\"}\nw =\n+ {4, 5}\n", true);
  p.ParseStatements();
  EXPECT_EQ(VectorOf(p, "v"), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(VectorOf(p, "w"), (std::vector<double>{4, 5}));
  Vector<std::string> s;
  // The assertion ends the test on a wrong count, so s[1] is not read from a shorter vector.
  ASSERT_EQ(p.GetStringVector("s", s), 2);
  EXPECT_EQ(s[1], "b");
}

TEST(SymbolParser, ModelBlockBetweenControlLines) {
  SymbolParser p(".model VCO_1\n; tuning\nF0 = 1.2G Kv = 25M\n.ENDMODEL\nignored = 1\n", true);
  p.SkipNewlines();
  // The word is given without its point. Upper and lower case match, since .ENDMODEL answers to
  // "endmodel" further down; symbol names and block names do not have this freedom.
  ASSERT_TRUE(p.IsControl("model"));
  p.NextToken(false);
  // ExpectName returns the name and moves past it. If VCO_1 stayed the current token,
  // ParseStatements would take it for an undefined symbol.
  EXPECT_EQ(p.ExpectName(), "VCO_1");
  p.SkipNewlines();
  p.ParseStatements();
  // ParseStatements stops at a control word and leaves it as the current token, so the caller
  // decides what the word means. The line after .ENDMODEL is not reached, and "ignored" stays
  // undefined.
  EXPECT_TRUE(p.IsControl("endmodel"));
  EXPECT_FALSE(p.IsControl("model"));
  EXPECT_DOUBLE_EQ(p.GetNumber("F0"), 1.2e9);
  EXPECT_DOUBLE_EQ(p.GetNumber("Kv"), 25e6);
  EXPECT_FALSE(p.IsDefined("ignored"));
}

TEST(SymbolParser, ModelNameAsStringAndControlWordsOnlyInFirstColumn) {
  SymbolParser p(".model \"Wide band\"\n x = 1\n", true);
  p.NextToken(false);
  EXPECT_EQ(p.ExpectString(), "Wide band");
  p.ParseStatements();
  // Reaching the end shows that the line end after the model name and the indented statement were
  // both consumed.
  EXPECT_EQ(p.CurrentToken(), SymbolParser::End);

  // Indented, the point is a token of its own and what follows is a name.
  SymbolParser indented(" .model", true);
  // A single-character token has its own character code as its type, so it can be compared with a
  // character literal.
  EXPECT_EQ(indented.CurrentToken(), '.');
  EXPECT_EQ(indented.NextToken(false), SymbolParser::Name);
}

// The stream belongs to the caller and must live as long as the parser reads from it. Here it is
// declared first and is therefore destroyed after the parser.
TEST(SymbolParser, ReadsFromACallersStream) {
  std::istringstream in("x = 2\ny = x^2\n");
  SymbolParser p(&in, true);
  p.ParseStatements();
  EXPECT_EQ(p.GetNumber("y"), 4);
}

// Evaluate stores nothing under a name and stops at the first token that cannot continue the
// expression. Here 2 * 7 gives 14 and the comma stays current, so a caller can read a list item by
// item.
TEST(SymbolParser, EvaluateReadsOneExpression) {
  SymbolParser p("2 * (3 + 4), 5", true);
  double v = 0;
  ASSERT_TRUE(p.Evaluate(&v));
  EXPECT_EQ(v, 14);
  EXPECT_EQ(p.CurrentToken(), ',');
  EXPECT_EQ(p.NextToken(false), SymbolParser::Integer);
  EXPECT_EQ(p.IntegerValue(), 5);
}

// These words become part of the message that ExpectName builds, so changing one changes error
// texts too. A type that is a character code is named by the character itself.
TEST(SymbolParser, TokenTypeNames) {
  EXPECT_EQ(SymbolParser::TokenTypeName(SymbolParser::Name), "name");
  EXPECT_EQ(SymbolParser::TokenTypeName(SymbolParser::Number), "number");
  EXPECT_EQ(SymbolParser::TokenTypeName(SymbolParser::End), "end");
  EXPECT_EQ(SymbolParser::TokenTypeName(SymbolParser::Control), "control");
  EXPECT_EQ(SymbolParser::TokenTypeName(SymbolParser::String), "string");
  EXPECT_EQ(SymbolParser::TokenTypeName(SymbolParser::CR), "CR");
  EXPECT_EQ(SymbolParser::TokenTypeName(SymbolParser::Integer), "integer");
  EXPECT_EQ(SymbolParser::TokenTypeName('{'), "{");
}

// The part after ";" is the default, which GetNumber returns for the vector. A range may count
// down: {2 : -1 : 0} has floor((0 - 2) / -1 + 1.5) = 3 entries, and {0 : 0.5 : 2} has floor(5.5) =
// 5.
TEST(SymbolParser, NumericVectorsAndRanges) {
  SymbolParser p(
      "a = {1, 2, 3; 0}\n"
      "b = {0 : 0.5 : 2}\n"
      "c = {}\n"
      "d = {2 : -1 : 0; 9}\n"
      "e = {1,\n 2 // second\n , 1 + 2\n}\n"
      "f = {0 : 1 : 199}\n",
      true);
  p.ParseStatements();
  EXPECT_EQ(VectorOf(p, "a"), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(p.GetNumber("a"), 0);
  EXPECT_EQ(VectorOf(p, "b"), (std::vector<double>{0, 0.5, 1, 1.5, 2}));
  EXPECT_TRUE(p.IsVector("c"));
  EXPECT_EQ(VectorOf(p, "c"), std::vector<double>{});
  EXPECT_EQ(VectorOf(p, "d"), (std::vector<double>{2, 1, 0}));
  // This is the stronger check of a default, because the 0 of vector a is also what GetNumber
  // gives where no default exists.
  EXPECT_EQ(p.GetNumber("d"), 9);
  EXPECT_EQ(VectorOf(p, "e"), (std::vector<double>{1, 2, 3}));
  // floor((199 - 0) / 1 + 1.5) = 200 entries: the largest range allowed.
  EXPECT_EQ(VectorOf(p, "f").size(), 200u);
}

TEST(SymbolParser, RangeElementsAreStartPlusIndexTimesInc) {
  // floor((1 - 0) / 0.1 + 1.5) = 11 entries, element i = 0 + i * 0.1 (not a running sum).
  SymbolParser p("r = {0 : 0.1 : 1}", true);
  p.ParseStatements();
  const std::vector<double> r = VectorOf(p, "r");
  // The extra half in the count absorbs rounding: a quotient slightly below 10 still gives 11
  // after adding 1.5, so the stop value is not lost.
  ASSERT_EQ(r.size(), 11u);
  // Exact equality is intended. Adding 0.1 ten times gives 0.9999999999999999, while 10 * 0.1
  // gives 1, so a running sum would fail at the last element.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(r[static_cast<std::size_t>(i)], i * 0.1) << i;
}

TEST(SymbolParser, LongNumericListGrowsPastItsScratchSpace) {
  std::string text = "v = {";
  for (int i = 0; i < 150; ++i) text += (i ? "," : "") + std::to_string(i);
  text += "}";
  SymbolParser p(text.c_str(), true);
  p.ParseStatements();
  const std::vector<double> v = VectorOf(p, "v");
  ASSERT_EQ(v.size(), 150u);
  // Each value is compared, not just the count, so that entries lost or moved while the storage
  // grows are noticed.
  for (int i = 0; i < 150; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)], i);
}

TEST(SymbolParser, StringVectors) {
  SymbolParser p("s = {\"lo\", \"mid\",\n \"hi\"; \"mid\"}\nt = {\"only\"}\n", true);
  p.ParseStatements();
  Vector<std::string> s;
  // The default after ";" is not counted as an element, even though its text equals one of them.
  ASSERT_EQ(p.GetStringVector("s", s), 3);
  EXPECT_EQ(s[0], "lo");
  EXPECT_EQ(s[1], "mid");
  EXPECT_EQ(s[2], "hi");
  // The cast is unchecked and is valid only for a string vector. The asserted count of 3 has
  // already ended the test if s is something else.
  EXPECT_EQ(static_cast<const VectorOfStringsSymbol*>(p.symbols.Find("s"))->defaultText, "mid");
  EXPECT_TRUE(p.IsStringVector("t"));
  EXPECT_EQ(p.GetNumber("t"), 0);
}

TEST(SymbolParser, ArrayDimensionAndSubscripts) {
  SymbolParser p(
      "B.dim = 3\n"
      "B[0] = 5\n"
      "x = B[0] + B.dim\n"
      "B[5] = 9\n"
      "B[1] = {1, 2; 4}\n"
      "B[2] = \"text\"\n"
      "B[0] = B[0] * 2\n"
      "B.dim = 7\n",
      true);
  p.ParseStatements();
  // The sum is 5 + 3, taken before B[0] is doubled. Later changes to an element do not reach
  // values computed from it.
  EXPECT_EQ(p.GetNumber("x"), 8);
  EXPECT_EQ(p.GetArrayDimension("B"), 3);  // a second .dim keeps the array as it was
  EXPECT_EQ(p.GetArrayNumber("B", 0, true), 10);
  EXPECT_TRUE(p.IsVectorAt("B", 1, true));
  Vector<double> v;
  EXPECT_EQ(p.GetArrayVector("B", 1, v, true), 2);
  // For an element that is a vector, the number is its default, here the 4 after ";".
  EXPECT_EQ(p.GetArrayNumber("B", 1, true), 4);
  const Symbol* text = p.GetArrayElement("B", 2);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Kind(), 3);
  EXPECT_STREQ(text->name, "B");  // elements carry the array's name
  // With dimension 3 the valid indices are 0 to 2. The assignment to B[5] was dropped without an
  // error, whereas reading such an element in an expression raises one.
  EXPECT_EQ(p.GetArrayElement("B", 5), nullptr);
}

// Reading .dim of something that is no array is an error, so the successful parse shows that A
// exists although it has no slots.
TEST(SymbolParser, ZeroDimensionArrayHoldsNothing) {
  SymbolParser p("A.dim = 0\nA[0] = 1\nn = A.dim\n", true);
  p.ParseStatements();
  EXPECT_EQ(p.GetNumber("n"), 0);
  EXPECT_EQ(p.GetArrayElement("A", 0), nullptr);
}

// A block ends only at "</", its own name and ">" directly after it. That is why W keeps both
// "</X>" and "</W c". U starts with a copy of the text of T, and inside Multi the line ends,
// quotes and semicolon are plain text.
TEST(SymbolParser, BlocksKeepRawTextAndInherit) {
  SymbolParser p(
      "<T>abc</T>\n"
      "<U:T>def</U> x = 1\n"
      "<W>a</X>b</W c</W>\n"
      "<Multi>\n  line one; \"q\"\n</Multi>\n"
      "y = 2\n",
      true);
  p.ParseStatements();
  EXPECT_STREQ(p.GetBlockText("T"), "abc");
  EXPECT_STREQ(p.GetBlockText("U"), "abcdef");
  EXPECT_STREQ(p.GetBlockText("W"), "a</X>b</W c");
  EXPECT_STREQ(p.GetBlockText("Multi"), "\n  line one; \"q\"\n");
  EXPECT_EQ(p.GetNumber("x"), 1);
  EXPECT_EQ(p.GetNumber("y"), 2);
  EXPECT_EQ(p.GetNumber("T"), 0);
}

TEST(SymbolParser, StringsOfAnyLength) {
  const std::string longText(5000, 'q');
  // The joined text is a temporary that is gone once the constructor returns, so this works only
  // if the parser does not read through that pointer later.
  SymbolParser p(("s = \"" + longText + "\"\nx = 1").c_str(), true);
  p.ParseStatements();
  EXPECT_EQ(p.GetString("s"), longText);
  EXPECT_EQ(p.GetNumber("x"), 1);
}

TEST(SymbolParser, StringReassignmentReplacesAnyKind) {
  SymbolParser p("v = {1, 2}\nv = 5\ns = 1\ns = \"t\"\n", true);
  p.ParseStatements();
  // A number assigned to a vector sets its numeric field and keeps the vector.
  EXPECT_TRUE(p.IsVector("v"));
  EXPECT_EQ(p.GetNumber("v"), 5);
  // Unlike a number, a string replaces the symbol and changes its kind. A second braced list for
  // an existing vector is refused instead, as the error cases show.
  EXPECT_TRUE(p.IsString("s"));
  EXPECT_EQ(p.GetString("s"), "t");
}

// Both readers leave out the outer pair and keep inner pairs and line ends. ReadBracedText skips
// leading line ends and then needs "{"; ReadBalancedText takes the kind of bracket from the one it
// starts on. After success the token behind the closing bracket is current.
TEST(SymbolParser, ReadBalancedText) {
  SymbolParser braces("\n\n{a (b) {c}\n d} x", true);
  std::string text;
  ASSERT_TRUE(braces.ReadBracedText(text));
  EXPECT_EQ(text, "a (b) {c}\n d");
  EXPECT_EQ(braces.CurrentToken(), SymbolParser::Name);

  SymbolParser round("(x(y)z) w", true);
  ASSERT_TRUE(round.ReadBalancedText(text));
  EXPECT_EQ(text, "x(y)z");

  SymbolParser empty("{} w", true);
  text = "kept";
  // Empty braces count as nothing read: the result is false, the caller's text is untouched, and
  // the current token becomes End although a name follows.
  EXPECT_FALSE(empty.ReadBracedText(text));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(empty.CurrentToken(), SymbolParser::End);

  SymbolParser open("[never closed", true);
  EXPECT_FALSE(open.ReadBalancedText(text));
  EXPECT_EQ(open.CurrentToken(), SymbolParser::End);

  SymbolParser none("x {a}", true);
  // The reader does not search ahead: a brace further along the line does not help when the
  // current token is a name.
  EXPECT_FALSE(none.ReadBracedText(text));
}

struct LengthCase {
  const char* what;
  // Held as a string, not a pointer, because the long texts are built at run time and must outlive
  // the table expression.
  std::string text;
  const char* error;  // null when accepted
  // Compared only when an error is expected; accepted cases carry 0 as a filler.
  int position;
};

class SymbolParserLengths : public testing::TestWithParam<LengthCase> {};

// Names and control words may have 510 characters. Digits are counted after the first one, so 512
// in a row pass and 513 fail. The long names are followed by "= 1" because reading them without a
// value would fail as undefined.
TEST_P(SymbolParserLengths, AcceptsUpToTheLimit) {
  const LengthCase& c = GetParam();
  try {
    SymbolParser p(c.text.c_str(), true);
    p.ParseStatements();
    // Reached only when nothing was thrown, so a row that names an error fails here.
    EXPECT_EQ(c.error, nullptr) << c.what << " accepted";
  } catch (const BadSyntax& e) {
    // Stops before the null pointer of an accepted case would be compared with a string, which is
    // undefined behaviour.
    ASSERT_NE(c.error, nullptr) << c.what << ": " << e.message;
    EXPECT_EQ(e.message, c.error) << c.what;
    EXPECT_EQ(e.position, c.position) << c.what;
  }
}

// A name's scan begins after "x =" (offset 3); a control word's at the first column of its line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, SymbolParserLengths, testing::Values(
    LengthCase{"name of 510", "x = " + std::string(510, 'n') + " = 1", nullptr, 0},
    LengthCase{"name of 511", "x = " + std::string(511, 'n') + " = 1", "Syntax error - Name too long", 3},
    LengthCase{"control of 510", "x = 1\n." + std::string(510, 'c'), nullptr, 0},
    LengthCase{"control of 511", "x = 1\n." + std::string(511, 'c'), "Syntax error - Name too long", 6},
    LengthCase{"digits 1 + 511", "x = " + std::string(512, '0'), nullptr, 0},
    LengthCase{"digits 1 + 512", "x = " + std::string(513, '0'), "Syntax error - Number has too many digits", 3}));
// clang-format on

TEST(SymbolParser, DeepNestingIsRefusedNotOverflowed) {
  const std::string deep = "x = " + std::string(200000, '(') + "1";
  SymbolParser p(deep.c_str(), true);
  EXPECT_THROW(p.ParseStatements(), BadSyntax);
  // A sign before a sign is valid, as --3 gives 3, so this text has no syntax fault. Only a limit
  // on depth can refuse it before the recursion uses up the stack.
  const std::string signs = "x = " + std::string(200000, '-') + "1";
  SymbolParser q(signs.c_str(), true);
  EXPECT_THROW(q.ParseStatements(), BadSyntax);
  // Two hundred levels are ordinary.
  EXPECT_EQ(ValueOfX("x = " + std::string(200, '(') + "2" + std::string(200, ')')), 2);
}

TEST(SymbolParser, BadFirstTokenFailsInTheConstructor) {
  try {
    // An underscore may stand inside a name, as in VCO_1, but cannot begin one. No parser exists
    // after this throw, so the place has to come from the exception alone.
    SymbolParser p("_x = 1", true);
    FAIL();
  } catch (const BadSyntax& e) {
    EXPECT_EQ(e.message, "Syntax error - bad token");
    EXPECT_EQ(e.position, 0);
  }
}

TEST(SymbolParser, ExpectNamesBothTokenTypes) {
  SymbolParser p("x = 1\n  = y", true);
  // The constructor left x current; the three steps go to "=", to 1 and to the line end.
  p.NextToken(false);
  p.NextToken(false);
  p.NextToken(false);
  ASSERT_EQ(p.CurrentToken(), SymbolParser::CR);
  p.NextToken(false);
  try {
    p.ExpectName();
    FAIL();
  } catch (const BadSyntax& e) {
    // The message gives the column within the line, 0, since the scan includes the blanks before
    // "=". The position field counts from the start of the text, where the second line begins at
    // offset 6.
    EXPECT_EQ(e.message,
              "unexpected token: \"name\" expected \"=\" received at position 0 in line \"  = y\"");
    EXPECT_EQ(e.position, 6);
  }
}

struct ErrorCase {
  const char* text;
  // Compared exactly, including leading and trailing blanks.
  const char* message;
  const char* detail;
  int position;       // offset in the text of the scan for the token where the error was found
  const char* where;  // PositionText(): that scan's column and its line
};

class SymbolParserErrors : public testing::TestWithParam<ErrorCase> {};

// A sign belongs to the primary, so -2^2 is a negative base and is refused, while -(2^2) in the
// value table is -4. The zero in "1 / 0" is tested after it is read, hence position 9, the end of
// the text.
TEST_P(SymbolParserErrors, ReportsMessageAndPlace) {
  const ErrorCase& c = GetParam();
  // Created outside the try block because PositionText is asked in the handler, after the
  // exception has left ParseStatements.
  SymbolParser p(c.text, true);
  try {
    p.ParseStatements();
    FAIL() << "no error for " << c.text;
  } catch (const BadSyntax& e) {
    EXPECT_EQ(e.message, c.message) << c.text;
    EXPECT_EQ(e.detail, c.detail) << c.text;
    EXPECT_EQ(e.position, c.position) << c.text;
    EXPECT_EQ(e.messageId, 0);
    // A continued line does not start a new line for this text: in "x = 1\n+ y" the column runs on
    // to 9 and the first line is shown. A new statement does: offset 21 minus the 6 characters of
    // the line before gives column 15.
    EXPECT_EQ(p.PositionText(), c.where) << c.text;
  }
}

// Positions worked by hand: a token's scan begins where the previous token
// ended, so it includes the blanks before the token; errors found after a
// primary is read stand at the token that follows it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Expressions, SymbolParserErrors, testing::Values(
    ErrorCase{"a = 1 / 0", "Divide by zero", "", 9, "position 9 in line \"a = 1 / 0\""},
    ErrorCase{"x = 1\ny = 4 / (2 - 2)\n", "Divide by zero", "", 21, "position 15 in line \"y = 4 / (2 - 2)\""},
    ErrorCase{"a = 0^2", "power of negative or zero", "", 7, "position 7 in line \"a = 0^2\""},
    ErrorCase{"a = -2^2", "power of negative or zero", "", 8, "position 8 in line \"a = -2^2\""},
    ErrorCase{"x = (1 + 2", " ) expected", "", 10, "position 10 in line \"x = (1 + 2\""},
    ErrorCase{"x = y", "Undefined Symbol - ", "y", 5, "position 5 in line \"x = y\""},
    ErrorCase{"x = 100Hz", "Undefined Symbol - ", "Hz", 9, "position 9 in line \"x = 100Hz\""},
    ErrorCase{"x = 1\n+ y", "Undefined Symbol - ", "y", 9, "position 9 in line \"x = 1\""},
    ErrorCase{"x = 2 *\n+ y", "Undefined Symbol - ", "y", 11, "position 11 in line \"x = 2 *\""},
    ErrorCase{"x = sqrt(2)", "Undefined Function - ", "sqrt", 8, "position 8 in line \"x = sqrt(2)\""},
    ErrorCase{"x = )", "Bad syntax - primary expected", "", 3, "position 3 in line \"x = )\""},
    ErrorCase{"x = (1\n+ 2\n)", " ) expected", "", 10, "position 10 in line \"x = (1\""},
    ErrorCase{"x = (1 +\n2)", "Bad syntax - primary expected", "", 8, "position 8 in line \"x = (1 +\""},
    ErrorCase{"x = y\nz = 1", "Undefined Symbol - ", "y", 5, "position 5 in line \"x = y\""},
    ErrorCase{"x = 1 % 2", "Syntax error - bad token", "", 5, "position 5 in line \"x = 1 % 2\""},
    ErrorCase{"x = a:b", "Syntax error - bad token", "", 5, "position 5 in line \"x = a:b\""}));

// A dimension or index must be a plain integer token, so 2.0, x and -1 are refused at the value
// itself. A failed read such as B[7] is reported later, at the token after "]".
INSTANTIATE_TEST_SUITE_P(Arrays, SymbolParserErrors, testing::Values(
    ErrorCase{"B.size", "Undefined property of - ", "B", 2, "position 2 in line \"B.size\""},
    ErrorCase{"B.dim", "Undefined property of - ", "B", 5, "position 5 in line \"B.dim\""},
    ErrorCase{"B = 1\nx = B.dim", "Undefined property of - ", "B", 15, "position 9 in line \"x = B.dim\""},
    ErrorCase{"B.dim = 101", "bad .dim for ", "B", 7, "position 7 in line \"B.dim = 101\""},
    ErrorCase{"B.dim = x", "bad .dim for ", "B", 7, "position 7 in line \"B.dim = x\""},
    ErrorCase{"B.dim = 2.0", "bad .dim for ", "B", 7, "position 7 in line \"B.dim = 2.0\""},
    ErrorCase{"B[x]", "Bad index for - ", "B", 2, "position 2 in line \"B[x]\""},
    ErrorCase{"B[-1]", "Bad index for - ", "B", 2, "position 2 in line \"B[-1]\""},
    ErrorCase{"B[0]", "Dimension array before using subscripts - ", "B", 2, "position 2 in line \"B[0]\""},
    ErrorCase{"B.dim = 2\nB[0 = 1", "missing ']' for - ", "B", 13, "position 3 in line \"B[0 = 1\""},
    ErrorCase{"B.dim = 2\nx = B[1]", "Undefined array element of - ", "B", 18, "position 8 in line \"x = B[1]\""},
    ErrorCase{"B.dim = 2\nx = B[7]", "Undefined array element of - ", "B", 18, "position 8 in line \"x = B[7]\""},
    ErrorCase{"B.dim = 1\nB[0] = {1}\nB[0] = {2}", "Vector Name already used: ", "B", 27, "position 6 in line \"B[0] = {2}\""}));

// The first element decides whether a list holds strings or numbers. Range counts follow the same
// formula as above: {0:1:300} gives 301, over the limit, and {0:1:0.4} gives floor(1.9) = 1, too
// few. A list cut off by the end of input lacks "}", while one with another token next lacks ",".
INSTANTIATE_TEST_SUITE_P(Vectors, SymbolParserErrors, testing::Values(
    ErrorCase{"v = {1, 2}\nv = {3}", "Vector Name already used: ", "v", 14, "position 3 in line \"v = {3}\""},
    ErrorCase{"s = {\"a\", 2}", "all elements must be strings ", "", 9, "position 9 in line \"s = {\"a\", 2}\""},
    ErrorCase{"s = {\"a\"; 2}", "default element must be string ", "", 9, "position 9 in line \"s = {\"a\"; 2}\""},
    ErrorCase{"s = {\"a\"; \"b\" 3}", "Missing '}' after default value ", "", 13, "position 13 in line \"s = {\"a\"; \"b\" 3}\""},
    ErrorCase{"s = {\"a\"", "Missing '}' ", "", 8, "position 8 in line \"s = {\"a\"\""},
    ErrorCase{"s = {\"a\" \"b\"}", "Missing ',' ", "", 8, "position 8 in line \"s = {\"a\" \"b\"}\""},
    ErrorCase{"v = {1; 2 3}", "Missing '}' after default value ", "", 9, "position 9 in line \"v = {1; 2 3}\""},
    ErrorCase{"v = {1, 2", "Missing '}' ", "", 9, "position 9 in line \"v = {1, 2\""},
    ErrorCase{"v = {1 2}", "Missing ',' ", "", 6, "position 6 in line \"v = {1 2}\""},
    ErrorCase{"v = {1,\n2 3}", "Missing ',' ", "", 9, "position 9 in line \"v = {1,\""},
    ErrorCase{"v = {1,\n}", "Bad syntax - primary expected", "", 7, "position 7 in line \"v = {1,\""},
    ErrorCase{"v = {\"a\",\n 2}", "all elements must be strings ", "", 9, "position 9 in line \"v = {\"a\",\""},
    ErrorCase{"v = {1,\n2\n", "Missing '}' ", "", 9, "position 9 in line \"v = {1,\""},
    ErrorCase{"v = {0:0:2}", "Zero 'inc' value in array syntax {start:inc:stop[;default]} ", "", 8, "position 8 in line \"v = {0:0:2}\""},
    ErrorCase{"v = {0:1}", "Bad array syntax {start:inc:stop[;default]} ", "", 8, "position 8 in line \"v = {0:1}\""},
    ErrorCase{"v = {0:1:300}", "> 200 entries in array syntax {start:inc:stop[;default]} ", "", 12, "position 12 in line \"v = {0:1:300}\""},
    ErrorCase{"v = {0:1:0.4}", "< 2 entries in array syntax {start:inc:stop[;default]} ", "", 12, "position 12 in line \"v = {0:1:0.4}\""},
    ErrorCase{"v = {0:1:2 3}", "Missing '}' after array definition", "", 10, "position 10 in line \"v = {0:1:2 3}\""}));

// Block text is read raw, not as tokens, so a missing end is reported at the ">" after the name,
// position 2, however long the text is. Block names are case-sensitive, only another block can be
// inherited, and a block is a statement that cannot stand inside an expression.
INSTANTIATE_TEST_SUITE_P(Blocks, SymbolParserErrors, testing::Values(
    ErrorCase{"<T>abc", " Missing end of block for <T> ", "", 2, "position 2 in line \"<T>abc\""},
    ErrorCase{"<T>\nabc</t>", " Missing end of block for <T> ", "", 2, "position 2 in line \"<T>\""},
    ErrorCase{"<1>", " Block name expected", "", 1, "position 1 in line \"<1>\""},
    ErrorCase{"<T:>x</T>", " Inherited Block name expected", "", 3, "position 3 in line \"<T:>x</T>\""},
    ErrorCase{"<T:U>x</T>", " Missing Inherited Block definition", "U", 3, "position 3 in line \"<T:U>x</T>\""},
    ErrorCase{"U = 1\n<T:U>x</T>", " Missing Inherited Block definition", "U", 9, "position 3 in line \"<T:U>x</T>\""},
    ErrorCase{"<T x>", " Missing '>' after Block name", "T", 2, "position 2 in line \"<T x>\""},
    ErrorCase{"<T>a</ b</T>", " Block name expected after '</'", "", 2, "position 2 in line \"<T>a</ b</T>\""},
    ErrorCase{"<T>a</T>\nx = 1 + <U>b</U>", "Bad syntax - primary expected", "", 16, "position 7 in line \"x = 1 + <U>b</U>\""}));
// clang-format on

}  // namespace
