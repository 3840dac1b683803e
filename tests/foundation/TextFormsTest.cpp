// Tests of the point and rectangle texts and of name quoting.
#include <gtest/gtest.h>

#include "foundation/TextForms.h"

namespace {

// Checks the exact text made from a point and a rectangle held in plain int arrays, then runs name
// quoting over a table of names and expected texts.
TEST(TextForms, PointAndRect) {
  const int xy[] = {-3, 40};
  const int ltrb[] = {1, 2, -30, 400};
  EXPECT_EQ(FormatPoint(xy), "(-3, 40)");
  EXPECT_EQ(FormatRect(ltrb), "(1, 2, -30, 400)");
}

// For an identifier text equals name; otherwise it is name between double quotes, and the empty
// name becomes two quotes.
struct QuoteCase {
  const char* name;
  const char* text;
};

class QuoteIfNotIdentifierCase : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteIfNotIdentifierCase, QuotesOnlyNonIdentifiers) {
  EXPECT_EQ(QuoteIfNotIdentifier(GetParam().name), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, QuoteIfNotIdentifierCase, ::testing::Values(
    QuoteCase{"VCO_1", "VCO_1"},
    QuoteCase{"_x9", "_x9"},
    QuoteCase{"1VCO", "\"1VCO\""},
    QuoteCase{"VCO-1", "\"VCO-1\""},
    QuoteCase{"VCO 1", "\"VCO 1\""},
    QuoteCase{"caf\xe9", "\"caf\xe9\""},
    QuoteCase{"", "\"\""}));
// clang-format on

}  // namespace
