// Tests of the natural cubic spline: fit, evaluation, end behaviour and reloading.
#include <gtest/gtest.h>

#include <ostream>

#include "foundation/CubicSpline.h"
#include "foundation/Exceptions.h"
#include "foundation/Vector.h"

namespace {

TEST(CubicSplineTest, ThreePointExample) {
  // Closed form by hand: the middle second derivative is -3, so S(0.5) = 0.5 + 1.125 / 6 and the
  // end slopes are +-1.5.
  const double pairs[] = {0, 0, 1, 1, 2, 0};
  CubicSpline s;
  ASSERT_TRUE(s.LoadPairs(pairs, 6));
  EXPECT_DOUBLE_EQ(s.Evaluate(1.0), 1.0);
  EXPECT_DOUBLE_EQ(s.Evaluate(0.5), 0.6875);
  EXPECT_DOUBLE_EQ(s.Evaluate(1.5), 0.6875);
  EXPECT_DOUBLE_EQ(s.slopeAtStart, 1.5);
  EXPECT_DOUBLE_EQ(s.slopeAtEnd, -1.5);
  EXPECT_EQ(s.Evaluate(3.0), 0.0);  // held
  EXPECT_EQ(s.Evaluate(-1.0), 0.0);
  s.extrapolate = true;
  EXPECT_DOUBLE_EQ(s.Evaluate(3.0), -1.5);
  EXPECT_DOUBLE_EQ(s.Evaluate(-1.0), -1.5);
}

TEST(CubicSplineTest, TwoPointsAreAStraightLine) {
  const double pairs[] = {0, 0, 10, 5};
  CubicSpline s;
  ASSERT_TRUE(s.LoadPairs(pairs, 4));
  EXPECT_DOUBLE_EQ(s.Evaluate(4.0), 2.0);
  EXPECT_EQ(s.Evaluate(12.0), 5.0);
  s.extrapolate = true;
  EXPECT_DOUBLE_EQ(s.Evaluate(12.0), 6.0);
  EXPECT_DOUBLE_EQ(s.Evaluate(-2.0), -1.0);
}

struct SplinePoint {
  double x;
  bool extrapolate;
  double expected;
};

void PrintTo(const SplinePoint& p, std::ostream* os) {
  *os << "x=" << p.x << (p.extrapolate ? " extrapolated" : "");
}

// Uneven table (1, 3), (2, -1), (4, 2), (7, 2.5), (8, 0). Expected values: an independent python3
// solution in exact fractions of the natural-spline moment equations
// h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (dy[i] / h[i] - dy[i-1] / h[i-1]), M at
// both ends 0, evaluated in the moment form; end slopes -5.0046531302876485 and -2.734348561759729.
// clang-format off
const SplinePoint kUnevenPoints[] = {
  {1.5,  false, 0.6232550761421319},
  {2.0,  false, -1.0},
  {3.0,  false, -0.6110406091370558},
  {5.5,  false, 3.9317893401015227},
  {7.25, false, 1.9518956218274113},
  {7.9,  false, 0.2732005076142122},
  {1.0,  false, 3.0},
  {8.0,  false, 0.0},
  {0.0,  false, 3.0},
  {10.0, false, 0.0},
  {0.0,  true,  8.0046531302876485},   // 3 + (0 - 1) * slope at start
  {10.0, true,  -5.468697123519458},   // 0 + (10 - 8) * slope at end
};
// clang-format on

class CubicSplineUnevenTest : public testing::TestWithParam<SplinePoint> {};

TEST_P(CubicSplineUnevenTest, MatchesIndependentSolution) {
  // Rows of x and two y columns; the spline takes the second one.
  Vector<double> table(15);
  const double rows[] = {1, 0, 3, 2, 0, -1, 4, 0, 2, 7, 0, 2.5, 8, 0, 0};
  for (int i = 0; i < 15; ++i) table[i] = rows[i];
  CubicSpline s;
  ASSERT_TRUE(s.Load(table, 5, 2, 1));
  s.extrapolate = GetParam().extrapolate;
  EXPECT_NEAR(s.Evaluate(GetParam().x), GetParam().expected, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(Points, CubicSplineUnevenTest, testing::ValuesIn(kUnevenPoints));

TEST(CubicSplineTest, NaturalEndsHaveZeroCurvature) {
  const double pairs[] = {1, 3, 2, -1, 4, 2, 7, 2.5, 8, 0};
  CubicSpline s;
  s.LoadPairs(pairs, 10);
  // Second differences just inside each end vanish with the step, as they would not for a
  // clamped or not-a-knot end.
  const double h = 1e-4;
  const double start = (s.Evaluate(1 + 2 * h) - 2 * s.Evaluate(1 + h) + s.Evaluate(1)) / (h * h);
  const double end = (s.Evaluate(8) - 2 * s.Evaluate(8 - h) + s.Evaluate(8 - 2 * h)) / (h * h);
  EXPECT_NEAR(start, 0.0, 1e-2);
  EXPECT_NEAR(end, 0.0, 1e-2);
}

TEST(CubicSplineTest, ReloadKeepsStorageForTheSameCount) {
  CubicSpline s;
  const double first[] = {0, 0, 1, 1, 2, 0};
  s.LoadPairs(first, 6);
  const double* block = s.x;
  const double second[] = {0, 0, 1, 2, 2, 4};  // a straight line, y = 2x
  s.LoadPairs(second, 6);
  EXPECT_EQ(s.x, block);
  EXPECT_DOUBLE_EQ(s.Evaluate(0.5), 1.0);
  EXPECT_DOUBLE_EQ(s.Evaluate(1.75), 3.5);

  const double longer[] = {0, 0, 1, 1, 2, 0, 3, 1};
  s.LoadPairs(longer, 8);
  EXPECT_EQ(s.count, 4);
  EXPECT_DOUBLE_EQ(s.Evaluate(3.0), 1.0);
}

TEST(CubicSplineTest, FewerThanTwoPointsGiveAnEmptySpline) {
  CubicSpline s;
  const double pairs[] = {0, 0, 1, 1, 2, 0};
  s.LoadPairs(pairs, 6);
  EXPECT_TRUE(s.LoadPairs(pairs, 2));
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.Evaluate(0.5), 0.0);
  CubicSpline fresh;
  EXPECT_EQ(fresh.Evaluate(1.0), 0.0);
}

TEST(CubicSplineTest, ShortTableThrowsAndKeepsTheSpline) {
  CubicSpline s;
  const double pairs[] = {0, 0, 1, 1, 2, 0};
  s.LoadPairs(pairs, 6);
  Vector<double> table(5);  // three rows of two need six values
  for (int i = 0; i < 5; ++i) table[i] = i;
  try {
    s.Load(table, 3, 1, 0);
    FAIL() << "no exception";
  } catch (const XError& e) {
    EXPECT_STREQ(e.message, "Vector subscript out of range");
  }
  EXPECT_EQ(s.count, 3);
  EXPECT_DOUBLE_EQ(s.Evaluate(0.5), 0.6875);
}

}  // namespace
