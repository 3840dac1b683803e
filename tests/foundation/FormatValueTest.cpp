// Golden texts of FormatValue, the prefix-letter helpers and ordinals.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "foundation/FormatValue.h"

namespace {

using namespace FormatValueFlags;

// Checks number formatting against tables of exact texts, blanks included. One parameterised test
// serves the prefix, denominator, plain and integer tables, comparing both the text and the
// returned group, the power of 1000 taken out by the prefix. Further tests cover the helpers on
// their own: counting significant digits, mapping between groups, letters and exponents, and
// writing ordinals.
struct FormatCase {
  double value;
  // With AutoDigits the low hex digit is the least number of digits and the next one the most,
  // where zero sets no limit: 0x31 cuts 1.23456 to 1.23, and 0x13 pads 1.5 to 1.50.
  int digitWord;
  const char* units;
  unsigned flags;
  const char* expected;
  int group;
};

// Null units are replaced by a word, because streaming a null char pointer is undefined.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.value << " digits " << c.digitWord << " units \"" << (c.units ? c.units : "(null)") << "\" flags "
      << c.flags;
}

class FormatValueGolden : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValueGolden, PrintsExpectedTextAndGroup) {
  const FormatCase& c = GetParam();
  // The old content must vanish, which shows that FormatValue replaces the text and does not
  // append to it.
  std::string out = "old";
  // The group is chosen after allowing for rounding. With 3 digits t is 0.9995: 999.6e3 / t is
  // just above 1e6, so the group is 2 and the text 1.00MHz, while 999.4e3 / t stays below 1e6 and
  // keeps group 1.
  const int group = FormatValue(out, c.value, c.digitWord, c.units, c.flags);
  EXPECT_EQ(out, c.expected);
  EXPECT_EQ(group, c.group);
}

// Expected texts are the documented examples and hand-worked values:
// threshold t = 1 - 5e-(d+1), group = floor((log10|v| - log10 t) / 3),
// width d + 1 and decimals d - (integer digits) after scaling.
// clang-format off
INSTANTIATE_TEST_SUITE_P(SIPrefix, FormatValueGolden, ::testing::Values(
    FormatCase{1500, 3, "Hz", SIPrefix, "1.50kHz", 1},
    FormatCase{100e6, 3, "Hz", SIPrefix, " 100MHz", 2},
    FormatCase{5, 3, "Hz", SIPrefix, "5.00 Hz", 0},
    FormatCase{500, 3, "Hz", SIPrefix, " 500 Hz", 0},
    FormatCase{0, 3, "Hz", SIPrefix, "0Hz", 0},
    FormatCase{0.5, 3, "Hz", SIPrefix, " 500mHz", -1},
    FormatCase{-2.2e-9, 3, "Hz", SIPrefix, "-2.20nHz", -3},
    FormatCase{-1500, 3, "Hz", SIPrefix, "-1.50kHz", 1},
    FormatCase{999.6e3, 3, "Hz", SIPrefix, "1.00MHz", 2},     // rounds up into the next group
    FormatCase{999.4e3, 3, "Hz", SIPrefix, " 999kHz", 1},
    FormatCase{0.9996e-3, 3, "Hz", SIPrefix, "1.00mHz", -1},
    FormatCase{0.9994e-3, 3, "Hz", SIPrefix, " 999uHz", -2},
    FormatCase{0.9997, 3, "Hz", SIPrefix, "1.00 Hz", 0},
    FormatCase{999.7, 3, "Hz", SIPrefix, "1000 Hz", 0},       // 1 to below 1000 never takes a prefix
    FormatCase{1.5e-15, 3, "Hz", SIPrefix, "1.50fHz", -5},
    FormatCase{5e-16, 3, "Hz", SIPrefix, "5e-16Hz", 0},       // below f: general format, plain units
    FormatCase{1e-16, 3, "Hz", SIPrefix, "1e-16Hz", 0},
    FormatCase{450e12, 3, "Hz", SIPrefix, " 450THz", 4},
    FormatCase{999.7e12, 3, "Hz", SIPrefix, "1e+15Hz", 0},    // rounds past T
    FormatCase{2e15, 3, "Hz", SIPrefix, "2e+15Hz", 0},
    FormatCase{-3e16, 3, "Hz", SIPrefix, "-3e+16Hz", 0},
    FormatCase{15e3, 3, "Hz", SIPrefix, "15.0kHz", 1},
    FormatCase{15e3, 2, "Hz", SIPrefix | FixedDecimals, "15.00kHz", 1},
    FormatCase{1500, 3, nullptr, SIPrefix, "1.50k", 1},
    FormatCase{5, 3, nullptr, SIPrefix, "5.00 ", 0},
    FormatCase{1.5e6, 1, "Hz", SIPrefix | AutoDigits, "1.5MHz", 2},
    FormatCase{1.234e6, 1, "Hz", SIPrefix | AutoDigits, "1.234MHz", 2},
    FormatCase{1.23456e6, 0x31, "Hz", SIPrefix | AutoDigits, "1.23MHz", 2},   // at most 3 digits
    FormatCase{1.5e6, 0x13, "Hz", SIPrefix | AutoDigits, "1.50MHz", 2}));     // at least 3 digits

// The tilde marks where an inverted prefix goes: 2e7 V/s is 20 V per microsecond, so M turns into
// u below the slash, though the returned group remains 2. Below 1 the prefix goes in front
// instead, as in 5.00mV/s, and the tilde disappears.
INSTANTIATE_TEST_SUITE_P(PrefixInDenominator, FormatValueGolden, ::testing::Values(
    FormatCase{2e7, 3, "V/~s", SIPrefix | PrefixInDenominator, "20.0V/us", 2},
    FormatCase{2e4, 3, "V/~s", SIPrefix | PrefixInDenominator, "20.0V/ms", 1},
    FormatCase{500, 3, "V/~s", SIPrefix | PrefixInDenominator, " 500 V/s", 0},
    FormatCase{0.005, 3, "V/~s", SIPrefix | PrefixInDenominator, "5.00mV/s", -1}));

// Four digits cannot hold the five integer digits of 12346, so it switches to an exponent, whereas
// 1234.6 rounds to 1235. Zero prints as a bare 0 whatever the digit count.
INSTANTIATE_TEST_SUITE_P(PlainNotation, FormatValueGolden, ::testing::Values(
    FormatCase{1234.6, 4, "", 0, "1235", 0},
    FormatCase{12.346, 4, "dB", 0, "12.35dB", 0},
    FormatCase{0.012346, 4, nullptr, 0, "0.01235", 0},
    FormatCase{12346, 4, "", 0, "1.235e+04", 0},
    FormatCase{5, 3, "", 0, "5.00", 0},
    FormatCase{0.5, 3, "", 0, "0.500", 0},
    FormatCase{0.0005, 3, "", 0, "0.0005", 0},
    FormatCase{0, 3, "V", 0, "0V", 0},
    FormatCase{1234.6, 2, "", FixedDecimals, "1234.60", 0},
    FormatCase{0.012346, 2, "", FixedDecimals, "0.012", 0}));   // below 1 keeps d significant digits

// Fractions are cut toward zero, so -2.7 gives -2. 5e9 still prints as an integer, but 3e10 gets
// six decimals. The power form needs empty or null units and a large enough value: 65536 becomes
// 2^16, while 32768 and 65536B stay plain.
INSTANTIATE_TEST_SUITE_P(Integer, FormatValueGolden, ::testing::Values(
    FormatCase{2.7, 3, "", Integer, "2", 0},
    FormatCase{-2.7, 3, "", Integer, "-2", 0},
    FormatCase{5e9, 3, "", Integer, "5000000000", 0},
    FormatCase{3e10, 3, "", Integer, "30000000000.000000", 0},
    FormatCase{65536, 3, "", Integer | PowerOfTwo, "2^16", 0},
    FormatCase{1099511627776.0, 3, nullptr, Integer | PowerOfTwo, "2^40", 0},
    FormatCase{32768, 3, "", Integer | PowerOfTwo, "32768", 0},
    FormatCase{65536, 3, "B", Integer | PowerOfTwo, "65536B", 0}));
// clang-format on

struct SignificantCase {
  double value;
  int maxDigits;
  int expected;
};

void PrintTo(const SignificantCase& c, std::ostream* os) { *os << c.value << " max " << c.maxDigits; }

class CountSignificantDigitsTable : public ::testing::TestWithParam<SignificantCase> {};

// The value is rounded to maxDigits first and trailing zeros are not counted: 0.999999999 at 8
// digits becomes 10000000, which counts as 1. A digit limit of 0 or 32, or a NaN, gives 3.
TEST_P(CountSignificantDigitsTable, CountsDigitsAfterRounding) {
  const SignificantCase& c = GetParam();
  EXPECT_EQ(CountSignificantDigits(c.value, c.maxDigits), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, CountSignificantDigitsTable, ::testing::Values(
    SignificantCase{1.5e6, 8, 2},
    SignificantCase{0, 8, 1},
    SignificantCase{100, 8, 1},
    SignificantCase{-0.00125, 8, 3},
    SignificantCase{1.23456789, 4, 4},        // 1235
    SignificantCase{1.0 / 3, 8, 8},
    SignificantCase{0.999999999, 8, 1},       // rounds to 10000000
    SignificantCase{1.5, 31, 2},
    SignificantCase{1.5, 32, 3},              // more digits than the conversion holds
    SignificantCase{1.5, 0, 3},
    SignificantCase{std::nan(""), 8, 3}));
// clang-format on

TEST(SIPrefixLetters, GroupTableRunsFromFemtoToTera) {
  // Index is group + 6, so the null at index 6 is group 0, which has no letter, and those at both
  // ends are groups outside the table.
  const char expected[] = {'\0', 'f', 'p', 'n', 'u', 'm', '\0', 'k', 'M', 'G', 'T', '\0'};
  for (int group = -6; group <= 5; ++group)
    EXPECT_EQ(SIPrefixLetterOfGroup(group), expected[group + 6]) << "group " << group;
}

// The inverse letter mirrors the group of the value itself. 2e6 is in group 2 (M), which mirrors
// to -2 (u), although its reciprocal 5e-7 would be written as 500n.
TEST(SIPrefixLetters, LetterOfValueAndItsReciprocal) {
  EXPECT_EQ(SIPrefixLetter(1500), 'k');
  EXPECT_EQ(SIPrefixLetter(0.5), 'm');
  EXPECT_EQ(SIPrefixLetter(999), '\0');
  EXPECT_EQ(SIPrefixLetter(2e12), 'T');
  EXPECT_EQ(SIPrefixLetter(2e15), '\0');
  EXPECT_EQ(SIPrefixLetter(2e-15), 'f');
  EXPECT_EQ(SIPrefixLetter(0), '\0');
  EXPECT_EQ(SIPrefixLetter(-5), '\0');
  EXPECT_EQ(SIPrefixLetterInverse(2e6), 'u');
  EXPECT_EQ(SIPrefixLetterInverse(2e-3), 'k');
  EXPECT_EQ(SIPrefixLetterInverse(0), '\0');
}

// Zero also stands for a letter that is not a prefix, so a caller cannot tell 'K' or 'x' from no
// prefix by the result.
TEST(SIPrefixLetters, ExponentIsCaseSensitive) {
  const struct {
    char letter;
    int exponent;
  } table[] = {{'T', 12},  {'G', 9},   {'M', 6}, {'k', 3}, {'m', -3}, {'u', -6}, {'n', -9},
               {'p', -12}, {'f', -15}, {'K', 0}, {'g', 0}, {'x', 0},  {'\0', 0}};
  for (const auto& row : table) EXPECT_EQ(SIPrefixExponent(row.letter), row.exponent) << row.letter;
}

// 11, 12 and 13 take "th" in every hundred, as 111 does, so the last digit alone decides only
// outside that range: 21 gives "21st".
TEST(FormatOrdinal, SuffixFollowsTheLastTwoDigits) {
  const struct {
    int n;
    const char* expected;
  } table[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},      {11, "11th"},
               {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},    {101, "101st"},
               {111, "111th"}, {112, "112th"}, {113, "113th"}, {1000, "1000th"}};
  for (const auto& row : table) {
    std::string out;
    FormatOrdinal(out, row.n);
    EXPECT_EQ(out, row.expected);
  }
}

// Nothing is written for n below 1, so the caller keeps whatever the string held before.
TEST(FormatOrdinal, ZeroAndNegativeLeaveTheTextAlone) {
  for (int n : {0, -3}) {
    std::string out = "keep";
    FormatOrdinal(out, n);
    EXPECT_EQ(out, "keep");
  }
}

}  // namespace
