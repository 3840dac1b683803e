// Tests of reading dialog fields: whole numbers only, C-locale, ranges inclusive, the messages.
#include <gtest/gtest.h>

#include "platform/core/DialogData.h"

namespace {

// Feeds text to the two field readers and checks both of their results: the returned message,
// which is empty on success, and the number written through the out pointer. One row type serves
// both suites, so the expected value is a double that each test casts to its own type. Rows that
// must be refused carry a 0 that is never read.
struct FieldCase {
  const char* text;
  bool ok;
  double value;
};

class FloatField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FloatField, ReadsANumberBetweenTheLimits) {
  const FieldCase& c = GetParam();
  // The start value lies outside the limits, so the check after a refusal can tell an untouched
  // output from one that was written.
  float out = -7;
  const std::string message = platform::ReadFloatField(c.text, 1, 2, &out);
  if (c.ok) {
    EXPECT_EQ(message, "");
    EXPECT_FLOAT_EQ(out, static_cast<float>(c.value));
  } else {
    EXPECT_EQ(message, "Please enter a number between 1 and 2.");
    EXPECT_EQ(out, -7);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ratio, FloatField, ::testing::Values(
    FieldCase{"1", true, 1}, FieldCase{"2", true, 2}, FieldCase{" 1.5 ", true, 1.5},
    FieldCase{"1e0", true, 1}, FieldCase{"0.999", false, 0}, FieldCase{"2.0001", false, 0},
    FieldCase{"", false, 0}, FieldCase{"1,5", false, 0}, FieldCase{"1.5x", false, 0},
    FieldCase{"nan", false, 0}, FieldCase{"inf", false, 0}));
// clang-format on

class IntField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(IntField, ReadsAnIntegerBetweenTheLimits) {
  const FieldCase& c = GetParam();
  int out = -7;
  // The text must have the form of an integer as well as its value: "1e1" is 10 and within the
  // limits, yet it is refused.
  const std::string message = platform::ReadIntField(c.text, 1, 10, &out);
  if (c.ok) {
    EXPECT_EQ(message, "");
    EXPECT_EQ(out, static_cast<int>(c.value));
  } else {
    EXPECT_EQ(message, "Please enter an integer between 1 and 10.");
    EXPECT_EQ(out, -7);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Digits, IntField, ::testing::Values(
    FieldCase{"1", true, 1}, FieldCase{"10", true, 10}, FieldCase{" +4 ", true, 4},
    FieldCase{"0", false, 0}, FieldCase{"11", false, 0}, FieldCase{"2.5", false, 0},
    FieldCase{"1e1", false, 0}, FieldCase{"", false, 0}, FieldCase{"-", false, 0},
    FieldCase{"99999999999999999999", false, 0}));
// clang-format on

}  // namespace
