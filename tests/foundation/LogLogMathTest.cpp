// Tests of log-log interpolation, power-law integration and the noise-level helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/LogLogMath.h"

TEST(LogLogInterpolate, FollowsThePowerLaw) {
  // y = f^-2 through (1, 1) and (10, 0.01): at f = 2 it is 0.25.
  EXPECT_NEAR(LogLogInterpolate(1, 1, 10, 0.01, 2), 0.25, 1e-14);
  // Beyond the second point the same law goes on: y(100) = 1e-4.
  EXPECT_NEAR(LogLogInterpolate(1, 1, 10, 0.01, 100), 1e-4, 1e-18);
  // A zero level is taken as 1e-60: halfway in log f, the level is sqrt(1 * 1e-60).
  EXPECT_NEAR(LogLogInterpolate(1, 1, 100, 0, 10) / 1e-30, 1.0, 1e-9);
  // Unusable end points give y1.
  EXPECT_EQ(LogLogInterpolate(0, 3, 10, 5, 4), 3);
  EXPECT_EQ(LogLogInterpolate(10, 3, 10, 5, 4), 3);
  EXPECT_EQ(LogLogInterpolate(20, 3, 10, 5, 4), 3);
}

TEST(PowerLawIntegral, ClosedForms) {
  // y = 1/f from 1 to 10: ln 10 (the exponent -1 takes the logarithmic form).
  EXPECT_NEAR(PowerLawIntegral(1, 1, 10, 0.1), std::log(10.0), 1e-12);
  // y = f^2 from 1 to 2: 7 / 3.
  EXPECT_NEAR(PowerLawIntegral(1, 1, 2, 4), 7.0 / 3.0, 1e-12);
  // Constant 5 from 2 to 6: 20.
  EXPECT_NEAR(PowerLawIntegral(2, 5, 6, 5), 20.0, 1e-12);
  // y = 3 f^-3 from 1 to 2: 3 * (1 - 1/4) / 2 = 1.125.
  EXPECT_NEAR(PowerLawIntegral(1, 3, 2, 3.0 / 8.0), 1.125, 1e-12);
  EXPECT_EQ(PowerLawIntegral(5, 1, 5, 1), 0);
  EXPECT_EQ(PowerLawIntegral(6, 1, 5, 1), 0);
}

TEST(ScaleNoiseAboveFloor, DividesThePartAboveTheFloor) {
  // -100 dB over a -160 dB floor, ratio 4: ((1e-10 - 1e-16) / 4 + 1e-16) / 4 in power;
  // python3 gives -112.04118679774433 dB.
  EXPECT_NEAR(ScaleNoiseAboveFloor(-100, -160, 4), -112.04118679774433, 1e-9);
  // Ratio 1 leaves the level as it is.
  EXPECT_NEAR(ScaleNoiseAboveFloor(-80, -150, 1), -80, 1e-9);
}

TEST(BandPassWeight, ProductOfTwoFirstOrderResponses) {
  // f = 1 kHz, fHigh = 10 kHz, fLow = 100 Hz: 1 / (1.01 * 1.01).
  EXPECT_NEAR(BandPassWeight(1e3, 1e4, 1e2), 1.0 / (1.01 * 1.01), 1e-15);
  // At either corner of a wide band the weight is one half.
  EXPECT_NEAR(BandPassWeight(1e9, 1e9, 1), 0.5, 1e-9);
  EXPECT_NEAR(BandPassWeight(1, 1e9, 1), 0.5, 1e-9);
}
