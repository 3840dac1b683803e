// Tests of the streamed straight-line fit and its deviation measure.
#include <gtest/gtest.h>

#include "foundation/LinearFit.h"

TEST(LinearFit, ExactLineHasNoDeviation) {
  LinearFit fit;
  fit.Reset(3, 1.0, true);
  fit.Add(0, 1);
  fit.Add(1, 3);
  fit.Add(2, 5);
  ASSERT_TRUE(fit.Fit());
  EXPECT_DOUBLE_EQ(fit.slope, 2.0);
  EXPECT_DOUBLE_EQ(fit.intercept, 1.0);
  double rms = -1, peak = -1;
  ASSERT_TRUE(fit.Deviation(&rms, &peak));
  EXPECT_NEAR(rms, 0.0, 1e-12);
  EXPECT_NEAR(peak, 0.0, 1e-12);
}

TEST(LinearFit, NoisySamplesMatchIndependentLeastSquares) {
  // Expected values from python3: centred least squares over x = 0..4,
  // y = 1, 2.9, 5.2, 6.8, 9.1 gives slope 2.01, intercept 0.98,
  // rms residual 0.14071247279470298 and peak residual 0.21.
  LinearFit fit;
  fit.Reset(5, 1.0, true);
  const double ys[] = {1, 2.9, 5.2, 6.8, 9.1};
  for (int i = 0; i < 5; ++i) fit.Add(i, ys[i]);
  fit.Fit();
  EXPECT_NEAR(fit.slope, 2.01, 1e-12);
  EXPECT_NEAR(fit.intercept, 0.98, 1e-12);
  double rms = 0, peak = 0;
  ASSERT_TRUE(fit.Deviation(&rms, nullptr));
  ASSERT_TRUE(fit.Deviation(nullptr, &peak));
  EXPECT_NEAR(rms, 0.14071247279470298, 1e-12);
  EXPECT_NEAR(peak, 0.21, 1e-12);
}

TEST(LinearFit, SampleXAreRebuiltFromFirstXAndStep) {
  // y = 3x - 2 sampled at x = 10, 10.5, 11: residuals vanish only if the kept samples are
  // placed at first x + i * step.
  LinearFit fit;
  fit.Reset(3, 0.5, true);
  for (double x : {10.0, 10.5, 11.0}) fit.Add(x, 3 * x - 2);
  fit.Fit();
  double rms = 1, peak = 1;
  ASSERT_TRUE(fit.Deviation(&rms, &peak));
  EXPECT_NEAR(rms, 0.0, 1e-9);
  EXPECT_NEAR(peak, 0.0, 1e-9);
}

TEST(LinearFit, DeviationNeedsKeptSamplesAndAFit) {
  LinearFit fit;
  fit.Reset(3, 1.0, false);
  fit.Add(0, 1);
  fit.Add(1, 2);
  fit.Fit();
  double rms = 7;
  EXPECT_FALSE(fit.Deviation(&rms, nullptr));
  EXPECT_EQ(rms, 7);

  fit.Reset(3, 1.0, true);
  fit.Add(0, 1);
  fit.Add(1, 2);
  EXPECT_FALSE(fit.Deviation(&rms, nullptr));  // not fitted since the reset
  EXPECT_EQ(fit.count, 2);
  EXPECT_EQ(fit.samples.n, 3);
}
