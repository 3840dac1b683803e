// Reading typed values: prefix letters, units, the carried-over group and error positions.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "foundation/ParseValueText.h"

namespace {

struct ParseCase {
  const char* text;
  const char* unit;
  int defaultGroup;
  bool ok;
  double value;  // checked only when ok
  int errorPosition;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" unit " << (c.unit ? c.unit : "(null)") << " group " << c.defaultGroup;
}

class ParseValueTextTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValueTextTable, ReadsValueOrReportsPosition) {
  const ParseCase& c = GetParam();
  std::string text = c.text;
  double value = -42;
  int position = 99;
  EXPECT_EQ(ParseValueText(text, &value, c.unit, &position, c.defaultGroup), c.ok);
  EXPECT_EQ(position, c.errorPosition);
  if (c.ok) {
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

// Expected values worked by hand from the reading rules; the group is the one
// the value was shown in (1 = k), dropped by a blank, an exponent or a letter.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Hertz, ParseValueTextTable, ::testing::Values(
    ParseCase{"20", "Hz", 1, true, 20000, -1},
    ParseCase{"20 ", "Hz", 1, true, 20000, -1},        // trailing blanks go first
    ParseCase{" 20", "Hz", 1, true, 20, -1},           // a leading blank cancels the group
    ParseCase{"20 Hz", "Hz", 1, true, 20, -1},
    ParseCase{"20Hz", "Hz", 1, true, 20, -1},          // a unit cancels it too
    ParseCase{"20k", "Hz", 1, true, 20000, -1},
    ParseCase{"20kHz", "Hz", 1, true, 20000, -1},
    ParseCase{"20 kHz", "Hz", 1, true, 20000, -1},
    ParseCase{"2 M", "Hz", 1, true, 2e6, -1},
    ParseCase{"3m", "Hz", 1, true, 0.003, -1},
    ParseCase{"1e3", "Hz", 1, true, 1000, -1},         // an exponent cancels the group
    ParseCase{"1E3", "Hz", 2, true, 1000, -1},
    ParseCase{"-3", "Hz", 1, true, -3000, -1},
    ParseCase{"+2.5", "Hz", 1, true, 2500, -1},
    ParseCase{".5", "Hz", 1, true, 500, -1},
    ParseCase{"20", "Hz", 0, true, 20, -1},
    ParseCase{"20", "Hz", 2, true, 2e7, -1},
    ParseCase{"20", "Hz", -1, true, 0.02, -1},
    ParseCase{"1e-999", "Hz", 1, true, 0, -1},         // underflow reads as zero
    ParseCase{"1e3k", "Hz", 1, false, 0, 4},           // exponent and letter together
    ParseCase{"abc", "Hz", 1, false, 0, 0},
    ParseCase{"", "Hz", 1, false, 0, 0},
    ParseCase{"   ", "Hz", 1, false, 0, 0},
    ParseCase{"Hz", "Hz", 1, false, 0, 0},
    ParseCase{"k20", "Hz", 1, false, 0, 0},
    ParseCase{"inf", "Hz", 1, false, 0, 0},
    ParseCase{"1e999", "Hz", 1, false, 0, 0},          // infinite
    ParseCase{"0x10", "Hz", 0, false, 0, 1},           // no hexadecimal
    ParseCase{"20 kHz x", "Hz", 1, false, 0, 7},
    ParseCase{"20 kHzz", "Hz", 1, false, 0, 6},
    ParseCase{"20 kH", "Hz", 1, false, 0, 4},          // fewer characters than the unit
    ParseCase{"20 kHx", "Hz", 1, false, 0, 4},
    ParseCase{"20 x", "Hz", 1, false, 0, 3},
    ParseCase{"20 k k", "Hz", 1, false, 0, 4}));

INSTANTIATE_TEST_SUITE_P(DenominatorUnit, ParseValueTextTable, ::testing::Values(
    ParseCase{"20 V/us", "V/~s", 1, true, 2e7, -1},
    ParseCase{"500 V/s", "V/~s", 1, true, 500, -1},
    ParseCase{"5.00mV/s", "V/~s", 1, true, 0.005, -1},
    ParseCase{"2 V/ns", "V/~s", 0, true, 2e9, -1},
    ParseCase{"3 kV/us", "V/~s", 0, true, 3e9, -1},
    ParseCase{"20", "V/~s", 1, true, 20000, -1},
    ParseCase{"1e3 V/us", "V/~s", 0, false, 0, 4},     // the denominator counts as a letter
    ParseCase{"20 V/s x", "V/~s", 0, false, 0, 3}));   // the plain form decides, not at the end

INSTANTIATE_TEST_SUITE_P(NoUnit, ParseValueTextTable, ::testing::Values(
    ParseCase{"20", nullptr, 1, true, 20000, -1},
    ParseCase{"20k", "", 1, true, 20000, -1},
    ParseCase{"20x", nullptr, 0, false, 0, 2}));
// clang-format on

TEST(ParseValueText, RemovesTrailingBlanksAndTheUnitFromTheText) {
  std::string text = "5 Hz  ";
  double value = 0;
  int position = 0;
  ASSERT_TRUE(ParseValueText(text, &value, "Hz", &position, 1));
  EXPECT_EQ(text, "5 ");
  EXPECT_DOUBLE_EQ(value, 5);
}

TEST(ParseValueText, ErrorPositionPointsIntoTheTrimmedText) {
  // The caller shows "Unexpected symbols: " followed by the text from the position.
  std::string text = "20 kHz x  ";
  double value = 0;
  int position = 0;
  ASSERT_FALSE(ParseValueText(text, &value, "Hz", &position, 1));
  EXPECT_EQ(text.substr(static_cast<std::size_t>(position)), "x");
}

TEST(ParseValueText, UnreadableTextLeavesTheValueAlone) {
  std::string text = "abc";
  double value = 7.5;
  int position = 0;
  ASSERT_FALSE(ParseValueText(text, &value, "Hz", &position, 1));
  EXPECT_EQ(value, 7.5);
}

}  // namespace
