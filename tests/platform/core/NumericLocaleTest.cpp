/*
 * Puts the process into other numeric locales, calls the reset, and checks through both the query
 * function and plain snprintf that the decimal point is back.
 */
#include "platform/core/NumericLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "tests/platform/core/CommaLocale.h"

TEST(NumericLocale, DecimalPointStaysAPointAfterToolkitLocale) {
  // Whatever locale the environment offers, the reset must bring back '.'.
  std::setlocale(LC_ALL, "");
  // setlocale leaves the locale alone when a name is not installed, so the last available name
  // wins.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) std::setlocale(LC_NUMERIC, name);
  platform::UseCNumericLocale();
  EXPECT_TRUE(platform::NumericLocaleIsC());
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 1.5);
  EXPECT_EQ(std::string(text), "1.50");
}

TEST(NumericLocale, ResetUndoesACommaLocale) {
  if (!testing_locale::UseCommaDecimalLocale()) GTEST_SKIP() << "no locale tools to build a comma locale";
  // Without this check the reset could pass by having nothing to undo.
  EXPECT_FALSE(platform::NumericLocaleIsC());
  platform::UseCNumericLocale();
  EXPECT_TRUE(platform::NumericLocaleIsC());
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 1.5);
  EXPECT_EQ(std::string(text), "1.50");
}
