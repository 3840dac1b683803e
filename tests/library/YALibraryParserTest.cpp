// Tests of the file-level tokenizer of library files.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/Exceptions.h"
#include "library/YALibraryParser.h"

namespace {

// Every token until END, as the trace writes them.
std::string Trace(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream trace;
  YALibraryParser p(&in, &trace);
  // The constructor already reads the first token, so the kind is tested before advancing; empty
  // input therefore traces a single END. The guard ends the loop after 1000 tokens if a fault
  // keeps END from coming.
  for (int guard = 0; p.GetTokenKind() != YALibraryParser::END && guard < 1000; ++guard) p.NextToken();
  return trace.str();
}

// The default of -2 is neither a file offset nor the -1 that stands for "no error", so a position
// left unset shows up in a comparison.
struct Failure {
  std::string message;
  int position = -2;
};

// Reads to END (skipping blocks) and returns the error raised on the way.
Failure FailureOf(const std::string& text) {
  std::istringstream in(text);
  try {
    // Built inside the try block because the constructor reads the first token, and an error there
    // has to be caught too. SkipToContent stays on the token it finds, so the loop advances with
    // NextToken.
    YALibraryParser p(&in, nullptr);
    while (p.SkipToContent() != YALibraryParser::END) p.NextToken();
  } catch (const BadSyntax& e) {
    EXPECT_EQ(e.detail, "");
    return {e.message, e.position};
  }
  return {"no error", -1};
}

// The trace shows what the tokenizer passes over: comments and free text leave just the CR of
// their line. A dot starts a control word only in the first column, so " .model A" counts as free
// text.
struct TokenRow {
  const char* what;
  std::string text;
  const char* trace;
};

class YALibraryParserTokens : public ::testing::TestWithParam<TokenRow> {};

TEST_P(YALibraryParserTokens, Yields) {
  EXPECT_EQ(Trace(GetParam().text), GetParam().trace) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, YALibraryParserTokens, ::testing::Values(
    TokenRow{"comments only",        "// note\nKv = 1\n\n",                "CR\nCR\nCR\nEND\n"},
    TokenRow{"indented control line"," .model A\n\t.model B\n",            "CR\nCR\nEND\n"},
    TokenRow{"quoted name, comment", ".model \"My VCO\" // text\n",       "CONTROL: model\nNAME: My VCO\nCR\nEND\n"},
    TokenRow{"carriage returns",     ".model A\r\n\r\n.endmodel\r\n",      "CONTROL: model\nNAME: A\nCR\nCR\nCONTROL: endmodel\nCR\nEND\n"},
    TokenRow{"names and underscore", ".mask M_1 x2\n",                     "CONTROL: mask\nNAME: M_1\nNAME: x2\nCR\nEND\n"},
    TokenRow{"unclosed quote",       ".model \"abc def",                   "CONTROL: model\nNAME: abc def\nEND\n"},
    TokenRow{"no final line feed",   ".endmodel",                          "CONTROL: endmodel\nEND\n"},
    TokenRow{"empty input",          "",                                   "END\n"}));
// clang-format on

struct FailureRow {
  const char* what;
  std::string text;
  const char* message;
  int position;
};

class YALibraryParserFailures : public ::testing::TestWithParam<FailureRow> {};

// In "\n\n.model A $\n" the '$' is at offset 11, but the expected position is 10, because the scan
// began at the space before it.
TEST_P(YALibraryParserFailures, Report) {
  Failure f = FailureOf(GetParam().text);
  EXPECT_EQ(f.message, GetParam().message) << GetParam().what;
  EXPECT_EQ(f.position, GetParam().position) << GetParam().what;
}

// The longest names accepted, 126 characters bare and 125 in quotes. AppendModel refuses longer
// ones with the same limits, so the two must change together.
const std::string k126(126, 'a');
const std::string k125(125, 'b');

// Positions are where the scan for the failing token began (white space
// before it included); "Line" is the line being read.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, YALibraryParserFailures, ::testing::Values(
    FailureRow{"dot and digit",       "\n.1x\n",                          "Line 2: non-alpha character following '.'", 1},
    FailureRow{"single slash",        ".model A / x\n",                   "Line 1: unexpected '/'", 8},
    FailureRow{"stray character",     "\n\n.model A $\n",                 "Line 3: unexpected character '$'", 10},
    FailureRow{"digit starts a name", ".model 9\n",                       "Line 1: unexpected character '9'", 6},
    FailureRow{"126 unquoted ok",     ".model " + k126 + "\n",            "no error", -1},
    FailureRow{"127 unquoted",        ".model " + k126 + "a\n",           "Line 1: identifier too long - aaaaaaaaaaaaaaa...", 6},
    FailureRow{"125 quoted ok",       ".model \"" + k125 + "\"\n",        "no error", -1},
    FailureRow{"126 quoted",          ".model \"" + k125 + "b\"\n",       "Line 1: identifier too long - bbbbbbbbbbbbbbb...", 6},
    FailureRow{"line feed in quotes", "\n.model \"My\nVCO\"\n.endmodel\n",    "Line 2: line break inside a quoted name", 7},
    FailureRow{"CR LF in quotes",     ".model \"My\r\nVCO\"\r\n",             "Line 1: line break inside a quoted name", 6},
    FailureRow{"NUL in quotes",       std::string(".model \"a\0b\"\n", 13), "Line 1: NUL character inside a quoted name", 6},
    FailureRow{"no block name",       "<\n",                              " Block name expected", 1},
    FailureRow{"no parent name",      "<B :\n",                           " Parent Block name expected after :", 4},
    FailureRow{"no '>'",              "<B Parent>\n</B>\n",               " Missing '>' after Block name", 1},
    FailureRow{"no name after </",    "<B>\n</\n",                        " Block name expected after '</'", 6},
    FailureRow{"no '>' after close",  "<B>\n</B x\n",                     " Missing '>' after Block name", 6},
    FailureRow{"unclosed block",      "\n\n<Info>\nabc\n</Inf>\n",        " Missing end of block for <Info> ", 2},
    FailureRow{"line count in block", "<B>\n1\n2\n3\n</B>\n.1\n",         "Line 6: non-alpha character following '.'", 15}));
// clang-format on

TEST(YALibraryParser, BlockEndsOnlyAtItsOwnExactName) {
  std::istringstream in("<Info : Base>\nx </Other>\ny </info>\n<Nested>\n</Info>\n.MODEL A\n");
  YALibraryParser p(&in, nullptr);
  EXPECT_EQ(p.SkipToContent(), YALibraryParser::CONTROL);
  EXPECT_TRUE(p.IsControl("model"));  // case does not matter for control words
  // A null word matches any control word.
  EXPECT_TRUE(p.IsControl(nullptr));
  EXPECT_FALSE(p.IsControl("endmodel"));
  EXPECT_EQ(p.GetLine(), 6);
  EXPECT_EQ(p.GetPosition(), 52);
}

// The words after </B> are skipped like free text instead of being read as names, and the line
// count still moves on by one.
TEST(YALibraryParser, TextAfterClosingTagReadsAsANewLine) {
  std::istringstream in("<B>x</B> trailing words\n.model A\n");
  YALibraryParser p(&in, nullptr);
  EXPECT_EQ(p.SkipToContent(), YALibraryParser::CONTROL);
  EXPECT_EQ(p.GetLine(), 2);
}

TEST(YALibraryParser, ExpectNameTakesTheNameAndAdvances) {
  std::istringstream in(".model A B\n.model\n");
  YALibraryParser p(&in, nullptr);
  // The constructor stands on the control word; this step moves to the name, which ExpectName
  // needs as the current token.
  p.NextToken();
  EXPECT_EQ(p.ExpectName(), "A");
  EXPECT_EQ(p.ExpectName(), "B");
  EXPECT_EQ(p.GetTokenKind(), YALibraryParser::CR);
  try {
    p.ExpectName();
    FAIL() << "no error";
  } catch (const BadSyntax& e) {
    // This message has no line number, unlike the tokenizer's own errors, so a caller that wants
    // one has to add it.
    EXPECT_EQ(e.message, "identifier expected");
  }
}

// Free text without a line feed gives no token, so "x" is at END right after construction. Reading
// on from there keeps giving END and raises nothing.
TEST(YALibraryParser, EndIsFinal) {
  std::istringstream in("x");
  YALibraryParser p(&in, nullptr);
  EXPECT_EQ(p.GetTokenKind(), YALibraryParser::END);
  EXPECT_EQ(p.NextToken(), YALibraryParser::END);
  EXPECT_EQ(p.SkipToContent(), YALibraryParser::END);
}

}  // namespace
