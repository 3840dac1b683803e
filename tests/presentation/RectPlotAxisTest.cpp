// Axis scaling, mapping, tic walks and captions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "presentation/AxisSettings.h"
#include "presentation/RectPlotAxis.h"
#include "tests/platform/core/CommaLocale.h"

namespace {

std::vector<double> MajorTics(const RectPlotAxis& a) {
  std::vector<double> tics;
  double x = a.GetMin();
  do tics.push_back(x);
  while (a.NextMajorTic(x));
  return tics;
}

std::vector<double> MinorTics(RectPlotAxis& a) {
  std::vector<double> tics;
  double x;
  a.ResetMinorTics();
  while (a.NextMinorTic(x)) tics.push_back(x);
  return tics;
}

}  // namespace

struct LinearAutoCase {
  double low, high, minTic;
  double step, xMin, xMax;
  int divisions;
};

class LinearAutoScale : public ::testing::TestWithParam<LinearAutoCase> {};

TEST_P(LinearAutoScale, PicksOneTwoFiveStepAndLimits) {
  const LinearAutoCase& c = GetParam();
  RectPlotAxis a;
  a.autoScale = 0;
  ASSERT_TRUE(a.AutoScale(c.low, c.high, c.minTic));
  EXPECT_DOUBLE_EQ(a.xMajorTic, c.step);
  EXPECT_DOUBLE_EQ(a.xMin, c.xMin);
  EXPECT_DOUBLE_EQ(a.xMax, c.xMax);
  EXPECT_EQ(a.numDivs, c.divisions);
  EXPECT_EQ(a.autoScale, 1);
  EXPECT_EQ(a.centreSpan, 0);
}

// Steps worked by hand from d = (high - low) / 10 and the 1-2-5 thresholds.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LinearAutoScale, ::testing::Values(
  LinearAutoCase{0.3, 7.2, 0, 1.0, 0.0, 8.0, 8},       // d 0.69: f 0.84 takes 10 x 0.1
  LinearAutoCase{7.2, 0.3, 0, 1.0, 0.0, 8.0, 8},       // the same limits from high to low
  LinearAutoCase{5, 5, 0, 0.5, 2.5, 7.5, 10},          // equal limits widened by 5 d, d = 0.5
  LinearAutoCase{0, 0, 0, 1.0, -5.0, 5.0, 10},         // zero: d = 1
  LinearAutoCase{-40, 160, 0, 20.0, -40.0, 160.0, 10}, // d 20: f 0.301 takes 2
  LinearAutoCase{0, 1, 0.5, 0.5, -0.5, 1.5, 4}         // the smallest step wins: 0.5 +- 2 x 0.5 around 0.5
));
// clang-format on

TEST(RectPlotAxis, LogAutoScaleCases) {
  RectPlotAxis a;
  a.logScale = 1;
  a.AutoScale(2, 8, 0);
  EXPECT_DOUBLE_EQ(a.xMin, 1);
  EXPECT_DOUBLE_EQ(a.xMax, 10);
  EXPECT_EQ(a.numDivs, 1);
  EXPECT_EQ(MinorTics(a), (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9}));

  a.AutoScale(10, 10, 0);
  EXPECT_DOUBLE_EQ(a.xMin, 1);
  EXPECT_DOUBLE_EQ(a.xMax, 100);
  EXPECT_EQ(a.numDivs, 2);
  EXPECT_EQ(MinorTics(a), (std::vector<double>{2, 5, 20, 50}));
  EXPECT_EQ(MajorTics(a), (std::vector<double>{1, 10, 100}));

  a.AutoScale(-3, -1, 0);
  EXPECT_DOUBLE_EQ(a.xMin, 1);
  EXPECT_DOUBLE_EQ(a.xMax, 10);
  a.AutoScale(0, 50, 0);
  EXPECT_DOUBLE_EQ(a.xMin, 1);
  EXPECT_DOUBLE_EQ(a.xMax, 100);

  // Limits from high to low: the three decades 1 kHz .. 1 MHz, minor tics at 2 and 5.
  ASSERT_TRUE(a.AutoScale(1e6, 1e3, 0));
  EXPECT_DOUBLE_EQ(a.xMin, 1e3);
  EXPECT_DOUBLE_EQ(a.xMax, 1e6);
  EXPECT_EQ(a.numDivs, 3);
  EXPECT_EQ(MinorTics(a), (std::vector<double>{2e3, 5e3, 2e4, 5e4, 2e5, 5e5}));
  EXPECT_EQ(MajorTics(a), (std::vector<double>{1e3, 1e4, 1e5, 1e6}));
}

TEST(RectPlotAxis, LogAutoScaleKeepsMinorChoiceWhenNotAutoScaling) {
  RectPlotAxis a;
  a.logScale = 1;
  a.autoScale = 0;
  a.numMinorTics = 0;
  a.AutoScale(2, 8, 0);
  EXPECT_EQ(a.numMinorTics, 0);
  EXPECT_TRUE(MinorTics(a).empty());
}

TEST(RectPlotAxis, LinearCaptionTakesCommonPrefix) {
  RectPlotAxis a;
  a.SetTitle("Frequency");
  a.units = "Hz";
  ASSERT_EQ(a.SetLinearRange(0, 1e6, 0, 10, 0), 0);
  EXPECT_EQ(a.label, "Frequency (kHz)");
  EXPECT_DOUBLE_EQ(a.dTicScale, 1000);
  EXPECT_EQ(a.tickDigits, 0);
  EXPECT_EQ(a.FormatTicValue(5e5), "500");

  ASSERT_EQ(a.SetLinearRange(0, 500, 0, 10, 0), 0);
  EXPECT_EQ(a.label, "Frequency (Hz)");
  EXPECT_DOUBLE_EQ(a.dTicScale, 1);
  EXPECT_TRUE(a.tickFormat & 1);  // own SI letters on the tic labels
}

struct DecimalsCase {
  double span;  // over 10 divisions from 0
  int digits;
};

class LinearTicDecimals : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P(LinearTicDecimals, FromTheStep) {
  RectPlotAxis a;
  ASSERT_EQ(a.SetLinearRange(0, GetParam().span, 0, 10, 0), 0);
  EXPECT_EQ(a.tickDigits, GetParam().digits);
  EXPECT_TRUE(a.tickFormat & 4);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, LinearTicDecimals, ::testing::Values(
  DecimalsCase{2.5, 2},    // step 0.25
  DecimalsCase{25, 1},     // 2.5
  DecimalsCase{10.5, 1},   // 1.05
  DecimalsCase{125, 0},    // 12.5
  DecimalsCase{500, 0}     // 50
));
// clang-format on

TEST(RectPlotAxis, StepThroughZeroGivesExactZero) {
  RectPlotAxis a;
  ASSERT_EQ(a.SetLinearRange(-1, 1, 0, 20, 0), 0);
  std::vector<double> tics = MajorTics(a);
  ASSERT_GE(tics.size(), 11u);
  EXPECT_EQ(tics[10], 0.0);
  EXPECT_EQ(a.FormatTicValue(tics[10]), "0");
  EXPECT_EQ(tics.size(), 21u);
}

TEST(RectPlotAxis, SetLogRangeRoundsNearPowers) {
  RectPlotAxis a;
  ASSERT_EQ(a.SetLogRange(1, 1.02e6, 9), 0);
  EXPECT_DOUBLE_EQ(a.xMin, 1);
  EXPECT_DOUBLE_EQ(a.xMax, 1e6);
  EXPECT_EQ(a.numDivs, 6);
  EXPECT_EQ(a.autoScale, 0);
  EXPECT_EQ(MinorTics(a).size(), 48u);
}

// Both limits round to 10^0: the range is widened to a decade each way
// instead of leaving the mapping without a span.
TEST(RectPlotAxis, LogRangeOfOnePowerIsWidened) {
  RectPlotAxis a;
  a.SetPixelRange(0, 1000);
  ASSERT_EQ(a.SetLogRange(1, 1.02, 0), 0);
  EXPECT_DOUBLE_EQ(a.xMin, 0.1);
  EXPECT_DOUBLE_EQ(a.xMax, 10);
  EXPECT_TRUE(std::isfinite(a.scale));
  EXPECT_NEAR(a.ValueToPixel(1), 500, 1);

  RectPlotAxis b;
  b.SetLinearRange(10, 10.000001, 0, 10, 0);
  ASSERT_TRUE(b.SetLogMode(false));
  EXPECT_LT(b.xMin, b.xMax);
  EXPECT_TRUE(std::isfinite(b.scale));
}

struct CodeCase {
  bool log;
  double a, b;
  int centreSpan, divisions, minor;
  int code;
};

class RangeCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(RangeCodes, RefusedRangesLeaveTheAxis) {
  const CodeCase& c = GetParam();
  RectPlotAxis a;
  a.SetLinearRange(0, 100, 0, 10, 0);
  const int code = c.log ? a.SetLogRange(c.a, c.b, c.minor)
                         : a.SetLinearRange(c.a, c.b, c.centreSpan, c.divisions, c.minor);
  EXPECT_EQ(code, c.code);
  if (code != 0) {
    EXPECT_EQ(a.logScale, 0);
    EXPECT_DOUBLE_EQ(a.xMin, 0);
    EXPECT_DOUBLE_EQ(a.xMax, 100);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, RangeCodes, ::testing::Values(
  CodeCase{false, 5, 0, 1, 10, 0, 5},
  CodeCase{false, 5, 5, 0, 10, 0, 6},
  CodeCase{false, 0, 1, 0, 51, 0, 7},
  CodeCase{false, 0, 1, 0, 0, 0, 7},
  CodeCase{false, 0, 1, 0, 10, 11, 8},
  CodeCase{true, 0, 10, 0, 0, 3, 1},
  CodeCase{true, 1, 0, 0, 0, 3, 2},
  CodeCase{true, 10, 1, 0, 0, 3, 3},
  CodeCase{true, 1, 10, 0, 0, 4, 4},
  CodeCase{false, 5, 2, 1, 4, 0, 0},
  // Limits that are not finite numbers, or too far apart for a double, span nothing.
  CodeCase{false, std::nan(""), 1, 0, 10, 0, 6},
  CodeCase{false, -1e308, 1e308, 0, 10, 0, 6},
  CodeCase{false, 5, std::numeric_limits<double>::infinity(), 1, 10, 0, 5},
  CodeCase{false, 1.5e308, 1e308, 1, 10, 0, 5},  // the stop, centre + span / 2, is beyond a double
  CodeCase{true, 1, std::numeric_limits<double>::infinity(), 0, 0, 0, 2},
  CodeCase{true, std::nan(""), 10, 0, 0, 0, 1}
));
// clang-format on

// Data limits that no step divides leave the axis as it was.
TEST(RectPlotAxis, AutoScaleRefusesLimitsItCannotDivide) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int log;
    double low, high;
  };
  for (const Case& c : {Case{0, -inf, 5}, Case{0, 0, std::nan("")}, Case{0, -1e308, 1e308},
                        Case{0, 0, 5e-323}, Case{1, 1, inf}, Case{1, std::nan(""), 10}}) {
    RectPlotAxis a;
    a.logScale = c.log;
    a.autoScale = 0;
    EXPECT_FALSE(a.AutoScale(c.low, c.high, 0)) << c.low << " .. " << c.high;
    EXPECT_DOUBLE_EQ(a.xMin, 1);
    EXPECT_DOUBLE_EQ(a.xMax, 10);
    EXPECT_EQ(a.autoScale, 0);
  }
}

// A range given from high to low: the digits follow the size of the step,
// here floor(log10(1e6 / 1e5) + 0.5) + 1.
TEST(RectPlotAxis, RangeFromHighToLowCountsTicDigits) {
  RectPlotAxis a;
  ASSERT_EQ(a.SetLinearRange(1e6, 0, 0, 10, 0), 0);
  EXPECT_EQ(a.tickDigits, 2);
}

TEST(RectPlotAxis, MappingBothWays) {
  RectPlotAxis a;
  a.SetLinearRange(0, 10, 0, 10, 0);
  a.SetPixelRange(100, 1100);
  EXPECT_EQ(a.ValueToPixel(2.5), 350);
  EXPECT_DOUBLE_EQ(a.PixelToValue(350), 2.5);
  EXPECT_DOUBLE_EQ(a.GetCentre(), 5);
  EXPECT_EQ(a.ClampPixel(5000), 1100);
  // Values far off the plot, or not numbers, map to a bounded pixel.
  EXPECT_EQ(a.ValueToPixel(1e300), 1000000000);
  EXPECT_EQ(a.ValueToPixel(std::nan("")), -1000000000);

  ASSERT_EQ(a.SetLogRange(1, 1000, 0), 0);
  EXPECT_EQ(a.ValueToPixel(10), 433);  // 1000 / ln 1000 x ln 10 + 100 = 433.3
  EXPECT_NEAR(a.PixelToValue(1100), 1000, 1e-9);
  EXPECT_NEAR(a.GetCentre(), std::sqrt(1000.0), 1e-12);
}

TEST(RectPlotAxis, LogCaptionPrefixOnlyWithinOneGroup) {
  RectPlotAxis a;
  a.SetTitle("Offset");
  a.units = "Hz";
  a.SetLogRange(1e3, 1e5, 0);  // groups 1 and 1
  EXPECT_EQ(a.label, "Offset (kHz)");
  EXPECT_EQ(a.FormatTicValue(1e4), "10");
  a.SetLogRange(10, 1e6, 0);  // groups 0 and 2
  EXPECT_EQ(a.label, "Offset (Hz)");
  EXPECT_EQ(a.FormatTicValue(1e4), "10k");
}

// A step kept from a far narrower range ends the major walk at a fixed bound.
TEST(RectPlotAxis, MajorWalkIsBounded) {
  RectPlotAxis a;
  a.SetLinearRange(0, 1e-3, 0, 10, 0);
  a.SetLogMode(true);
  a.SetLogRange(1e-3, 1e9, 0);
  a.SetLinearMode();
  a.xMajorTic = 1e-4;
  EXPECT_LE(MajorTics(a).size(), static_cast<std::size_t>(RectPlotAxis::kMaxMajorTics));
}

TEST(RectPlotAxis, LinearAxisHandsOutNoMinorTics) {
  RectPlotAxis a;
  a.SetLogRange(1, 100, 9);
  ASSERT_FALSE(MinorTics(a).empty());
  a.SetLinearRange(0, 10, 0, 10, 3);
  EXPECT_TRUE(MinorTics(a).empty());
}

TEST(RectPlotAxis, SettingsRoundTrip) {
  RectPlotAxis a;
  a.units = "dB";
  a.SetLinearRange(4, 8, 1, 8, 0);
  AxisSettings s;
  a.GetSettings(s);
  EXPECT_EQ(s.centreSpan, 1);
  EXPECT_DOUBLE_EQ(s.low, 4);
  EXPECT_DOUBLE_EQ(s.high, 8);
  EXPECT_DOUBLE_EQ(s.divisionSize, 1);
  EXPECT_EQ(s.units, "dB");

  RectPlotAxis b;
  s.autoScale = 1;
  b.ApplySettings(s);
  EXPECT_DOUBLE_EQ(b.xMin, 0);
  EXPECT_DOUBLE_EQ(b.xMax, 8);
  EXPECT_EQ(b.autoScale, 1);
  EXPECT_EQ(b.units, "dB");
}

struct ValidateCase {
  AxisSettings in;
  bool ok;
  double low, high;
  int divisions;
  double divisionSize;
};

AxisSettings Settings(int log, int centreSpan, double low, double high, int byDiv, int divs, double size) {
  AxisSettings s;
  s.logScale = log;
  s.centreSpan = centreSpan;
  s.low = low;
  s.high = high;
  s.byDivisions = byDiv;
  s.numDivs = divs;
  s.divisionSize = size;
  return s;
}

class SettingsValidate : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(SettingsValidate, RepairsFaults) {
  ValidateCase c = GetParam();
  AxisSettings s = c.in;
  EXPECT_EQ(s.Validate(false), c.ok);
  EXPECT_EQ(s.Validate(true), c.ok);
  EXPECT_DOUBLE_EQ(s.low, c.low);
  EXPECT_DOUBLE_EQ(s.high, c.high);
  EXPECT_EQ(s.numDivs, c.divisions);
  EXPECT_DOUBLE_EQ(s.divisionSize, c.divisionSize);
  EXPECT_TRUE(s.Validate(false));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SettingsValidate, ::testing::Values(
  ValidateCase{Settings(0, 0, 0, 10, 0, 10, 2), true, 0, 10, 5, 2},      // n from the size
  ValidateCase{Settings(0, 0, 5, 2, 0, 10, 1), false, 5, 12, 7, 1},      // high = 2 + 5 + 5
  ValidateCase{Settings(0, 1, 0, -3, 1, 60, 1), false, 0, 1, 10, 0.1},   // span 1, divisions 10
  ValidateCase{Settings(0, 0, 0, 10, 0, 10, 0), false, 0, 10, 10, 1},
  ValidateCase{Settings(1, 1, -2, -1, 0, 10, 1), false, 2, 20, 10, 1},   // |low|, then 10 x low
  ValidateCase{Settings(1, 0, 1, 100, 0, 2, 1), true, 1, 100, 2, 1}
));
// clang-format on

// The tic decimals do not depend on the process's decimal point.
TEST(RectPlotAxis, TicDecimalsUnderACommaLocale) {
  if (!testing_locale::UseCommaDecimalLocale()) GTEST_SKIP() << "no comma locale";
  RectPlotAxis a;
  a.SetLinearRange(0, 2.5, 0, 10, 0);  // step 0.25
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(a.tickDigits, 2);
  EXPECT_EQ(a.FormatTicValue(0.75), "0.75");
}
