// Tests of the tuning-table dialogs' choices: unit multipliers, the paste preview and the row limits.
#include <gtest/gtest.h>

#include "models/TuningTableDialogs.h"
#include "platform/core/NumericLocale.h"
#include "tests/platform/core/CommaLocale.h"

namespace {

// Drives the dialogs' data objects directly, with no window. Pasted numbers and the chosen unit
// are the only inputs to the preview, which is built again at each call; the row dialog's state
// follows from one flag and a range check.
TuningTablePaste Pasted(std::initializer_list<double> v) {
  TuningTablePaste p;
  p.pastedValues.Assign(static_cast<int>(v.size()), v.begin());
  return p;
}

TEST(TuningTablePaste, OpensInMegahertzAndRewritesThePreviewForAnotherUnit) {
  // The numbers alternate volts and frequency. Of the four pairs only three are previewed, and
  // 1200 shows as 1.2 GHz in MHz but as 1.2 MHz once the unit is kHz.
  TuningTablePaste p = Pasted({0.5, 1200, 1.25, 1500, 2, 1800, 3, 2000});
  EXPECT_EQ(2, p.unitIndex);
  EXPECT_EQ(1e6, p.multiplier);
  EXPECT_EQ(
      "Table starts:\n\n  Volts     Frequency\n"
      "  0.500     1.20000GHz\n"
      "  1.250     1.50000GHz\n"
      "  2.000     1.80000GHz\n",
      p.Preview());
  p.SetUnit(1);
  EXPECT_EQ(1e3, p.multiplier);
  EXPECT_EQ(
      "Table starts:\n\n  Volts     Frequency\n"
      "  0.500     1.20000MHz\n"
      "  1.250     1.50000MHz\n"
      "  2.000     1.80000MHz\n",
      p.Preview());
}

TEST(TuningTablePaste, UnitsAndShortTables) {
  TuningTablePaste p;
  // The multiplier is 1000 to the power of the unit index.
  const double expected[] = {1, 1e3, 1e6, 1e9};
  for (int unit = 0; unit < 4; ++unit) {
    p.SetUnit(unit);
    EXPECT_EQ(expected[unit], p.multiplier);
  }
  // Two pairs and a half are not yet three rows.
  EXPECT_EQ("", Pasted({0.5, 1200, 1.25, 1500, 2}).Preview());
  EXPECT_EQ("", Pasted({}).Preview());
}

// The toolkit takes the desktop's locale at start-up; the voltages must still print a decimal point.
TEST(TuningTablePaste, PreviewKeepsTheDecimalPointUnderACommaLocale) {
  if (!testing_locale::UseCommaDecimalLocale()) GTEST_SKIP() << "no locale tools to build a comma locale";
  // The text is built while the comma locale is in force; the C locale is restored before the
  // comparison so that later tests do not inherit the comma.
  const std::string preview = Pasted({0.5, 1200, 1.25, 1500, -2, 1800}).Preview();
  platform::UseCNumericLocale();
  EXPECT_EQ(
      "Table starts:\n\n  Volts     Frequency\n"
      "  0.500     1.20000GHz\n"
      "  1.250     1.50000GHz\n"
      " -2.000     1.80000GHz\n",
      preview);
}

TEST(TuningTableProps, StartsWithNothingChosenAndTheRowEditOff) {
  TuningTableProps p;
  EXPECT_EQ(-1, p.unitIndex);
  EXPECT_EQ(0, p.numberOfRows);
  EXPECT_FALSE(p.RowEditEnabled());
  EXPECT_FALSE(p.ResizeChoicesVisible());
  // One flag governs both the row edit and the resize choices.
  p.changeRows = 1;
  EXPECT_TRUE(p.RowEditEnabled());
  EXPECT_TRUE(p.ResizeChoicesVisible());
}

TEST(TuningTableProps, RowCountFromThreeToFifty) {
  for (int rows : {3, 4, 49, 50}) EXPECT_TRUE(TuningTableProps::RowsInRange(rows)) << rows;
  // Both limits are inclusive, so the nearest refused counts are 2 and 51.
  for (int rows : {-1, 0, 2, 51, 1000}) EXPECT_FALSE(TuningTableProps::RowsInRange(rows)) << rows;
}

}  // namespace
