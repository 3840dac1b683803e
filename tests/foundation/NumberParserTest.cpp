// Tests of the number tokenizer: token sequences, SI letters, line counting and its errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/NumberParser.h"

namespace {

// Tokens as text: numbers as "n:<value to 12 digits>", line ends "CR", the end "END", separators themselves.
std::vector<std::string> Tokens(const char* text, bool suffixes) {
  // The constructor already reads the first token, so the loop looks at tokenType before it calls
  // NextToken.
  NumberParser p(text, suffixes);
  std::vector<std::string> out;
  // The limit keeps a parser that never reports the end from hanging the test; the list returned
  // then lacks "END" and the comparison fails.
  for (int guard = 0; guard < 100; ++guard) {
    switch (p.tokenType) {
      case NumberParser::kNumber: {
        char buf[64];
        // With false, GetNumber leaves the token current, and the NextToken call below the switch
        // moves on. With true it would advance as well, and every number would swallow the token
        // after it.
        std::snprintf(buf, sizeof buf, "n:%.12g", p.GetNumber(false));
        out.push_back(buf);
        break;
      }
      case NumberParser::kLineEnd:
        out.push_back("CR");
        break;
      case NumberParser::kEnd:
        out.push_back("END");
        return out;
      default:
        // A separator's token type is its own character code, so the cast gives back the
        // character.
        out.push_back(std::string(1, static_cast<char>(p.tokenType)));
    }
    p.NextToken();
  }
  return out;
}

TEST(NumberParser, MixedTextWithCarriageReturnLineFeed) {
  NumberParser p("1.5k, 2\r\n-3", true);
  ASSERT_EQ(p.tokenType, NumberParser::kNumber);
  // GetNumber(true) returns the value and then reads the next token, which is why the comma is
  // current on the following check.
  EXPECT_EQ(p.GetNumber(true), 1500);
  EXPECT_EQ(p.tokenType, ',');
  EXPECT_EQ(p.NextToken(), NumberParser::kNumber);
  EXPECT_EQ(p.GetNumber(true), 2);
  EXPECT_EQ(p.tokenType, NumberParser::kLineEnd);
  // The count rises as soon as the carriage return is read as a token, before anything on the
  // second line has been read.
  EXPECT_EQ(p.lineNumber, 2);
  EXPECT_EQ(p.NextToken(), NumberParser::kNumber);  // the line feed is white space
  EXPECT_EQ(p.GetNumber(true), -3);
  EXPECT_EQ(p.tokenType, NumberParser::kEnd);
  EXPECT_EQ(p.lineNumber, 2);
  EXPECT_EQ(p.GetCurrentLine(), "-3");
}

struct TokenCase {
  const char* text;
  bool suffixes;
  std::vector<std::string> tokens;
};

class NumberParserTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(NumberParserTokens, Sequence) {
  const auto& c = GetParam();
  EXPECT_EQ(Tokens(c.text, c.suffixes), c.tokens) << c.text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, NumberParserTokens, testing::Values(
    TokenCase{"   \t ", true, {"END"}},
    TokenCase{"", true, {"END"}},
    TokenCase{"{1;2}", false, {"{", "n:1", ";", "n:2", "}", "END"}},
    TokenCase{"+.5 -2.e1 3E-2 7.", false, {"n:0.5", "n:-20", "n:0.03", "n:7", "END"}},
    TokenCase{"1T 2G 3M 4k 5m 6u 7n 8p 9f", true, {"n:1e+12", "n:2000000000", "n:3000000", "n:4000", "n:0.005",
                                                  "n:6e-06", "n:7e-09", "n:8e-12", "n:9e-15", "END"}},
    TokenCase{"1\r\r2", false, {"n:1", "CR", "CR", "n:2", "END"}},
    TokenCase{"1\n2", false, {"n:1", "n:2", "END"}}));
// clang-format on

struct ErrorCase {
  const char* text;
  bool suffixes;
  // 0 means the second token fails, since the constructor reads the first; -1 means the
  // constructor itself throws. In the three-line case the constructor reads 1, six calls read the
  // comma, line end, 2, comma, line end and 3, and the next call fails on the point.
  int tokensBefore;  // tokens read successfully after the constructor's
  const char* message;
  // Counted from 0 over the whole text, not within the line: in the three-line case the blank
  // before the point is character 9.
  int position;
};

class NumberParserErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(NumberParserErrors, ThrowsWithLineAndPosition) {
  const auto& c = GetParam();
  try {
    // Constructed inside the try block because some cases already fail on the first token.
    NumberParser p(c.text, c.suffixes);
    for (int i = 0; i < c.tokensBefore; ++i) p.NextToken();
    p.NextToken();
    FAIL() << "no error for " << c.text;
  } catch (const NPSyntaxErr& e) {
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.position, c.position);
    EXPECT_EQ(e.detail, "");
  }
}

// The position is where the scan for the failing token began, before its white space.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, NumberParserErrors, testing::Values(
    ErrorCase{"10 x", true, 0, "Syntax Error: Line 1 : Unexpected character \"x\" in line \"10 x\"", 2},
    ErrorCase{"- ,1", true, -1, "Syntax Error: Line 1 : Number expected after \"-\" in line \"- ,1\"", 0},
    ErrorCase{"5k", false, 0, "Syntax Error: Line 1 : Unexpected character \"k\" in line \"5k\"", 1},
    ErrorCase{"1,\r\n2,\r\n3 .", true, 6, "Syntax Error: Line 3 : Number expected after \".\" in line \"3 .\"", 9},
    ErrorCase{"2K", true, 0, "Syntax Error: Line 1 : Unexpected character \"K\" in line \"2K\"", 1},  // no prefix
    ErrorCase{"1e999", true, -1, "Syntax Error: Line 1 : Number expected after \"1\" in line \"1e999\"", 0}));
// clang-format on

TEST(NumberParser, SwitchingSuffixesAndSkippingLineEnds) {
  NumberParser p("\r\r\r4m", false);
  EXPECT_EQ(p.tokenType, NumberParser::kLineEnd);
  // The setting must change before SkipNewlines, which reads on to the first token that is not a
  // line end. That token is 4m, and without suffixes the m would not belong to the number.
  p.SetEngineeringSuffixes(true);
  p.SkipNewlines();
  ASSERT_EQ(p.tokenType, NumberParser::kNumber);
  EXPECT_DOUBLE_EQ(p.GetNumber(false), 4e-3);
  EXPECT_EQ(p.lineNumber, 4);
}

TEST(NumberParser, CurrentLineIsCutAt255Characters) {
  // Only the leading 1 is read as a token, yet the current line runs on to the carriage return,
  // 302 characters in all, of which the first 255 are returned.
  std::string text = "1 " + std::string(300, '9') + "\r2";
  NumberParser p(text.c_str(), false);
  const std::string line = p.GetCurrentLine();
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line, text.substr(0, 255));
}

}  // namespace
