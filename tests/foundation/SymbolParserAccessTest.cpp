// Tests of typed access to parsed model symbols: definitions, kind tests, getters and the unused-symbol list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/SymbolParser.h"

namespace {

// Checks how symbols are read back once SymbolParser has parsed a text. The fixture parses one
// shared model in its constructor, and each test then queries the parser p by name. Getters and
// kind tests differ in how they treat a missing or wrongly typed symbol: some throw BadSyntax,
// others return a default, zero, false or null. Error turns a thrown BadSyntax into a string, so
// both parts of it can be compared at once. The last tests build their own parsers, because they
// depend on what is defined before, during and after parsing.
class ParsedModel : public testing::Test {
 protected:
  // The text has a number x, a string s, a vector v whose default 7 follows the semicolon, a
  // vector w without a default, a string vector t and a block K. Array A declares dimension 3 but
  // fills only elements 0 and 1, which leaves index 2 as the gap inside the range.
  ParsedModel()
      : p("x = 5\n"
          "s = \"abc\"\n"
          "v = {1, 2, 3; 7}\n"
          "w = {4, 5}\n"
          "t = {\"a\", \"b\"}\n"
          "A.dim = 3\n"
          "A[0] = {8, 9}\n"
          "A[1] = 6\n"
          "<K>raw</K>\n",
          true) {
    p.ParseStatements();
  }

  // Runs f and returns the BadSyntax it throws as "message|detail".
  template <class F>
  static std::string Error(F f) {
    // Only BadSyntax is turned into text; an exception of another type leaves this function and
    // fails the test.
    try {
      f();
    } catch (const BadSyntax& e) {
      return e.message + "|" + e.detail;
    }
    return "no error";
  }

  SymbolParser p;
};

TEST_F(ParsedModel, NumbersAndTheirKindTests) {
  EXPECT_EQ(p.GetNumber("x"), 5);
  EXPECT_TRUE(p.IsNumber("x"));
  EXPECT_FALSE(p.IsString("x"));
  EXPECT_EQ(Error([&] { p.GetString("x"); }), "x| should be string");
  // IsNumber and IsString throw for an undefined name, whereas IsDefined and IsVector answer
  // false.
  EXPECT_EQ(Error([&] { p.IsNumber("nope"); }), "Undefined Symbol: |nope");
  EXPECT_EQ(Error([&] { p.IsString("nope"); }), "Undefined Symbol: |nope");
  EXPECT_EQ(p.GetNumberOr("nope", 2.5), 2.5);
  EXPECT_EQ(p.GetNumberOr("x", 2.5), 5);
  EXPECT_FALSE(p.IsDefined("nope"));
}

TEST_F(ParsedModel, StringsReadAsZeroNumbers) {
  EXPECT_EQ(p.GetNumber("s"), 0);
  EXPECT_EQ(p.GetString("s"), "abc");
  EXPECT_TRUE(p.IsString("s"));
  EXPECT_EQ(Error([&] { p.GetString("nope"); }), "Undefined Symbol: |nope");
  std::string out;
  p.GetStringOr(out, "s", "dflt");
  EXPECT_EQ(out, "abc");
  // x is defined but is not a string, so the default is used and replaces the "abc" left from the
  // call before.
  p.GetStringOr(out, "x", "dflt");
  EXPECT_EQ(out, "dflt");
}

TEST_F(ParsedModel, VectorsCarryTheirDefaultAsTheirNumber) {
  Vector<double> out;
  ASSERT_EQ(p.GetVector("v", out), 3);
  ASSERT_EQ(out.n, 3);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(p.GetNumber("v"), 7);
  EXPECT_EQ(p.GetNumber("w"), 0);
  EXPECT_TRUE(p.IsVector("v"));
  EXPECT_FALSE(p.IsVector("x"));
  EXPECT_FALSE(p.IsVector("nope"));
  EXPECT_EQ(Error([&] { p.GetVector("x", out); }), "x| should be vector");
  EXPECT_EQ(Error([&] { p.GetVector("nope", out); }), "Undefined Symbol: |nope");
}

TEST_F(ParsedModel, StringVectors) {
  Vector<std::string> out(1);
  // A marker that shows whether a lookup returning 0 leaves the caller's vector alone; v exists
  // but holds numbers, not strings.
  out[0] = "untouched";
  EXPECT_EQ(p.GetStringVector("v", out), 0);
  EXPECT_EQ(p.GetStringVector("nope", out), 0);
  ASSERT_EQ(out.n, 1);
  EXPECT_EQ(out[0], "untouched");
  ASSERT_EQ(p.GetStringVector("t", out), 2);
  EXPECT_EQ(out[1], "b");
  EXPECT_TRUE(p.IsStringVector("t"));
  EXPECT_FALSE(p.IsStringVector("s"));
}

// One lookup by name and index, with the results expected from IsVectorAt, GetArrayVector and
// GetArrayNumber. requireArray decides about symbols that are no array: v at index 0 throws when
// it is true, but gives its own 3 values and its default 7 when it is false. An undefined name
// does not throw even with requireArray set.
struct ArrayCase {
  const char* name;
  int index;
  bool requireArray;
  bool isVectorAt;
  int vectorCount;  // GetArrayVector, -1 when it throws " should be array"
  double number;    // GetArrayNumber when it does not throw
};

class ArrayAccess : public ParsedModel, public testing::WithParamInterface<ArrayCase> {};

TEST_P(ArrayAccess, ByIndex) {
  const ArrayCase& c = GetParam();
  EXPECT_EQ(p.IsVectorAt(c.name, c.index, c.requireArray), c.isVectorAt);
  Vector<double> out;
  if (c.vectorCount < 0) {
    // Both getters have to refuse the symbol with the same message, so one negative count in the
    // table covers the two.
    EXPECT_EQ(Error([&] { p.GetArrayVector(c.name, c.index, out, c.requireArray); }),
              std::string(c.name) + "| should be array");
    EXPECT_EQ(Error([&] { p.GetArrayNumber(c.name, c.index, c.requireArray); }),
              std::string(c.name) + "| should be array");
  } else {
    EXPECT_EQ(p.GetArrayVector(c.name, c.index, out, c.requireArray), c.vectorCount);
    EXPECT_EQ(p.GetArrayNumber(c.name, c.index, c.requireArray), c.number);
  }
}

// A has a vector at 0, the number 6 at 1 and nothing at 2; v is a plain vector (default 7).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Elements, ArrayAccess, testing::Values(
    ArrayCase{"A", 0, true, true, 2, 0},
    ArrayCase{"A", 1, true, false, 0, 6},
    ArrayCase{"A", 2, true, false, 0, 0},
    ArrayCase{"A", 9, false, false, 0, 0},
    ArrayCase{"v", 0, true, false, -1, 0},
    ArrayCase{"v", 0, false, true, 3, 7},
    ArrayCase{"x", 0, false, false, 0, 5},
    ArrayCase{"nope", 0, true, false, 0, 0}));
// clang-format on

TEST_F(ParsedModel, ArrayDimensionElementsAndBlocks) {
  // The dimension comes from the line "A.dim = 3", not from the two elements that were assigned.
  EXPECT_EQ(p.GetArrayDimension("A"), 3);
  EXPECT_EQ(p.GetArrayDimension("x"), 0);
  ASSERT_NE(p.GetArrayElement("A", 1), nullptr);
  EXPECT_EQ(p.GetArrayElement("A", 1)->value, 6);
  // Index 2 lies within the dimension but was never assigned, so it gives null just as the
  // negative index does.
  EXPECT_EQ(p.GetArrayElement("A", 2), nullptr);
  EXPECT_EQ(p.GetArrayElement("A", -1), nullptr);
  EXPECT_EQ(p.GetArrayElement("x", 0), nullptr);
  EXPECT_STREQ(p.GetBlockText("K"), "raw");
  EXPECT_EQ(p.GetBlockText("s"), nullptr);
}

TEST_F(ParsedModel, DefinitionsNeverOverwrite) {
  EXPECT_FALSE(p.DefineNumber("x", 9, true));
  EXPECT_EQ(p.GetNumber("x"), 5);
  EXPECT_FALSE(p.DefineString("s", "other", false));
  EXPECT_EQ(p.GetString("s"), "abc");
  EXPECT_TRUE(p.DefineString("_model", "VCO1", false));
  EXPECT_EQ(p.GetString("_model"), "VCO1");
  EXPECT_EQ(p.GetNumberOrDefine("fresh", 3), 3);
  EXPECT_TRUE(p.IsDefined("fresh"));
  EXPECT_TRUE(p.IsNumber("fresh"));
  // The first call stored 3 under the name, so the new default 4 is ignored.
  EXPECT_EQ(p.GetNumberOrDefine("fresh", 4), 3);
  EXPECT_EQ(p.GetNumberOrDefine("s", 4), 0);  // the numeric field of a text
}

TEST_F(ParsedModel, GetNumberOfAbsentNameEndsWithThePositionOfTheTextsEnd) {
  // The text's last line is "<K>raw</K>"; the end token's scan began at its line end, column 10.
  EXPECT_EQ(Error([&] { p.GetNumber("Fmax"); }),
            "Undefined symbol \"Fmax\" at position 10 in line \"<K>raw</K>\"|");
}

TEST(SymbolParserDefinitions, PredefinedNamesAreVisibleToTheText) {
  SymbolParser r("x = OPT_A * 2", true);
  // Has to come before ParseStatements, which evaluates the expression: x = 4 * 2 = 8.
  ASSERT_TRUE(r.DefineNumber("OPT_A", 4, true));
  r.ParseStatements();
  EXPECT_EQ(r.GetNumber("x"), 8);
}

TEST(SymbolParserUnused, ListsInTableOrderAndSkipsUsedAndPredefined) {
  SymbolParser p(
      "a = 1\n"
      "b = \"s\"\n"
      "c = 2\n"
      "a = \"t\"\n"  // a new string moves a to the end
      "b = 3\n",     // a number keeps b where it was
      true);
  // The third argument marks the symbol as predefined, which lets ListUnusedSymbols leave it out
  // on request; "_file" below is defined without the mark and stays listed.
  ASSERT_TRUE(p.DefineNumber("pre", 1, true));
  p.ParseStatements();
  ASSERT_TRUE(p.DefineString("_file", "lib.txt", false));

  std::vector<std::string> unused{"stale"};
  p.ClearUsedFlags();
  EXPECT_TRUE(p.ListUnusedSymbols(unused, false));
  // Parsing starts with pre, a, b, c. The string assigned to a moves it behind c, the second value
  // of b leaves b in place, and _file is added last.
  EXPECT_EQ(unused, (std::vector<std::string>{"pre", "b", "c", "a", "_file"}));
  EXPECT_TRUE(p.ListUnusedSymbols(unused, true));
  EXPECT_EQ(unused, (std::vector<std::string>{"b", "c", "a", "_file"}));

  // Sets the flag directly on the table entries, so the result does not depend on which getters
  // mark a symbol as used.
  for (const char* name : {"b", "c", "a", "_file"}) p.symbols.Find(name)->flags |= Symbol::Used;
  // With nothing left to report the result is false, and the names from the previous call are
  // cleared.
  EXPECT_FALSE(p.ListUnusedSymbols(unused, true));
  EXPECT_TRUE(unused.empty());
  p.ClearUsedFlags();
  EXPECT_TRUE(p.ListUnusedSymbols(unused, true));
  EXPECT_EQ(unused.size(), 4u);
}

TEST(SymbolParserUnused, ResetForgetsEverySymbol) {
  SymbolParser p("a = 1 b = 2", true);
  p.ParseStatements();
  p.Reset();
  EXPECT_FALSE(p.IsDefined("a"));
  std::vector<std::string> unused;
  // Predefined symbols would be listed too with false, so this result means that the table is
  // empty.
  EXPECT_FALSE(p.ListUnusedSymbols(unused, false));
}

}  // namespace
