// The value record's defaults and its two format settings.
#include <gtest/gtest.h>

#include "foundation/ValueWithUnits.h"

namespace {

TEST(ValueWithUnits, DefaultsToHertzWithPrefixAndAutomaticDigits) {
  ValueWithUnits v(1.5e6);
  EXPECT_EQ(v.units, "Hz");
  EXPECT_EQ(v.flags, 9u);
  EXPECT_EQ(v.digits, 1);
  const char* shown = v.Text();
  EXPECT_STREQ(shown, "1.5MHz");
  EXPECT_EQ(shown, v.text.c_str());

  v.units = "s";
  v.value = 2.5e-6;
  EXPECT_STREQ(v.Text(), "2.5us");
}

TEST(ValueWithUnits, AutoDigitsPacksMinimumAndMaximum) {
  ValueWithUnits v(1.5e6);
  v.SetAutoDigits(3, 4);
  EXPECT_EQ(v.flags, 9u);
  EXPECT_EQ(v.digits, 0x43);
  EXPECT_STREQ(v.Text(), "1.50MHz");  // at least 3 digits
  v.value = 1.23456e6;
  EXPECT_STREQ(v.Text(), "1.235MHz");  // at most 4

  v.SetAutoDigits(2, -1);  // a negative maximum means the default of 8
  EXPECT_EQ(v.digits, 2);
  EXPECT_STREQ(v.Text(), "1.23456MHz");
}

TEST(ValueWithUnits, FixedDecimalsPrintsTheNumberUnscaled) {
  ValueWithUnits v(-45.26);
  v.units = "dBc";
  v.SetFixedDecimals(1);
  EXPECT_EQ(v.flags, 0x21u);
  EXPECT_EQ(v.digits, 1);
  EXPECT_STREQ(v.Text(), "-45.3dBc");
  // Outside 1..1000 the level stays as it is: no letter would mean a wrong number.
  v.value = -0.5;
  EXPECT_STREQ(v.Text(), "-0.5dBc");
  v.value = -2500;
  EXPECT_STREQ(v.Text(), "-2500.0dBc");
}

}  // namespace
