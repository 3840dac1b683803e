// Tests of C-locale number text under a locale whose decimal point is a comma.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/core/NumberText.h"
#include "platform/core/NumericLocale.h"
#include "tests/platform/core/CommaLocale.h"

class NumberTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs.
    if (!testing_locale::UseCommaDecimalLocale()) GTEST_SKIP() << "no locale tools to build a comma locale";
    // The locale really is in force: plain printf now writes a comma.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    ASSERT_EQ(std::string(text), "1,5");
  }
  // The locale belongs to the whole process, so a comma left in force would leak into later tests
  // of the same program.
  void TearDown() override { platform::UseCNumericLocale(); }
};

TEST_F(NumberTextTest, FormatWritesADecimalPoint) {
  EXPECT_EQ(platform::FormatC("%.3f|%g|%e|%d", 1.5, 0.25, 1e-9, 12345), "1.500|0.25|1.000000e-09|12345");
  // The width of 300 checks that long output is not cut: 296 blanks, then the four characters of
  // "2.50".
  const std::string longText = platform::FormatC("%300.2f", 2.5);
  EXPECT_EQ(longText.size(), 300u);
  EXPECT_EQ(longText.substr(296), "2.50");
}

struct ParseCase {
  const char* text;
  double value;
  int consumed;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class NumberTextParse : public NumberTextTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(NumberTextParse, ReadsCLocaleNumbers) {
  const ParseCase& c = GetParam();
  const char* end = nullptr;
  // The end pointer tells how far the parse went. "  -1e3 V" consumes two blanks and four
  // characters, 6 in all, "1,5" stops at the comma with 1.0, and text without a number leaves the
  // end at its start.
  EXPECT_EQ(platform::ParseDoubleC(c.text, &end), c.value) << c.text;
  EXPECT_EQ(end - c.text, c.consumed) << c.text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, NumberTextParse, testing::Values(
    ParseCase{"2.5",      2.5,    3},
    ParseCase{"  -1e3 V", -1000., 6},
    ParseCase{"1,5",      1.0,    1},
    ParseCase{"4.7k",     4.7,    3},
    ParseCase{"kHz",      0.0,    0},
    ParseCase{"",         0.0,    0}));
// clang-format on
