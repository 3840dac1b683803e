// Tests of the Cramer's-rule solvers for 2, 3 and 4 unknowns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/LinEquation.h"

namespace {

// No system here has this value as a solution, so finding it in x after Solve shows that nothing
// was written there.
constexpr double kSentinel = -777.0;

// Works for any system type with members a, b and x of matching size. It also resets x, so one
// object can be filled and solved again.
template <int N, class Eq>
void Fill(Eq& eq, const double (&a)[N][N], const double (&b)[N]) {
  for (int i = 0; i < N; ++i) {
    eq.b[i] = b[i];
    eq.x[i] = kSentinel;
    for (int j = 0; j < N; ++j) eq.a[i][j] = a[i][j];
  }
}

TEST(LinEquationTest, TwoByTwoExample) {
  LinEquation2 eq;
  Fill<2>(eq, {{1, 2}, {3, 4}}, {5, 6});
  ASSERT_TRUE(eq.Solve());
  // By hand: det = -2, x1 = (5*4 - 2*6) / -2, x2 = (1*6 - 5*3) / -2.
  EXPECT_DOUBLE_EQ(eq.x[0], -4.0);
  EXPECT_DOUBLE_EQ(eq.x[1], 4.5);
}

TEST(LinEquationTest, ZeroOnTheDiagonalNeedsNoPivot) {
  LinEquation2 eq;
  // The determinant is 0 * 0 - 1 * 1 = -1, so Cramer's rule gives x1 = (2 * 0 - 1 * 3) / -1 = 3
  // although a[0][0] is zero.
  Fill<2>(eq, {{0, 1}, {1, 0}}, {2, 3});
  ASSERT_TRUE(eq.Solve());
  EXPECT_DOUBLE_EQ(eq.x[0], 3.0);
  EXPECT_DOUBLE_EQ(eq.x[1], 2.0);
}

TEST(LinEquationTest, ThreeByThree) {
  LinEquation3 eq;
  // Textbook system with solution (2, 3, -1); b checked with python3: A @ (2, 3, -1).
  Fill<3>(eq, {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3});
  ASSERT_TRUE(eq.Solve());
  EXPECT_NEAR(eq.x[0], 2.0, 1e-12);
  EXPECT_NEAR(eq.x[1], 3.0, 1e-12);
  EXPECT_NEAR(eq.x[2], -1.0, 1e-12);
}

TEST(LinEquationTest, FourByFourWithLeadingZero) {
  LinEquation4 eq;
  // Chosen solution (1, -2, 3, 0.5); b = A @ x by python3 with exact fractions.
  Fill<4>(eq, {{0, 2, -1, 3}, {4, 1, 0, -2}, {1, -3, 2, 1}, {2, 0, 5, -1}}, {-5.5, 1, 13.5, 16.5});
  ASSERT_TRUE(eq.Solve());
  EXPECT_NEAR(eq.x[0], 1.0, 1e-12);
  EXPECT_NEAR(eq.x[1], -2.0, 1e-12);
  EXPECT_NEAR(eq.x[2], 3.0, 1e-12);
  EXPECT_NEAR(eq.x[3], 0.5, 1e-12);
}

TEST(LinEquationTest, SingularSystemsFailAndKeepX) {
  LinEquation2 eq2;
  // 1 * 4 - 2 * 2 is exactly 0 in doubles.
  Fill<2>(eq2, {{1, 2}, {2, 4}}, {1, 1});
  EXPECT_FALSE(eq2.Solve());
  EXPECT_EQ(eq2.x[0], kSentinel);
  EXPECT_EQ(eq2.x[1], kSentinel);

  LinEquation3 eq3;  // two equal rows
  Fill<3>(eq3, {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}, {1, 2, 3});
  EXPECT_FALSE(eq3.Solve());
  for (double v : eq3.x) EXPECT_EQ(v, kSentinel);
  // A failed Solve must leave the inputs as filled, not only x; one coefficient and one right-hand
  // value are sampled.
  EXPECT_EQ(eq3.a[2][2], 3.0);
  EXPECT_EQ(eq3.b[1], 2.0);

  LinEquation4 eq4;  // last column is the sum of the first two
  Fill<4>(eq4, {{1, 2, 0, 3}, {0, 1, 5, 1}, {2, 0, 1, 2}, {1, 1, 1, 2}}, {1, 2, 3, 4});
  EXPECT_FALSE(eq4.Solve());
  for (double v : eq4.x) EXPECT_EQ(v, kSentinel);
}

TEST(LinEquationTest, TinyDeterminantIsStillSolved) {
  LinEquation2 eq;
  // The determinant is 1e-300, small but not zero, so Solve succeeds. x1 = 1e10 / 1e-300 = 1e310
  // exceeds the double range and becomes infinite: a true result does not promise finite values.
  Fill<2>(eq, {{1e-300, 0}, {0, 1}}, {1e10, 1});
  ASSERT_TRUE(eq.Solve());
  EXPECT_TRUE(std::isinf(eq.x[0]));
  EXPECT_DOUBLE_EQ(eq.x[1], 1.0);

  Fill<2>(eq, {{1e-150, 0}, {0, 1e-150}}, {1, 2});
  ASSERT_TRUE(eq.Solve());
  EXPECT_DOUBLE_EQ(eq.x[0], 1e150);
  EXPECT_DOUBLE_EQ(eq.x[1], 2e150);
}

TEST(LinEquationTest, NaNCoefficientIsNotSingular) {
  LinEquation3 eq;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN makes the determinant NaN, which does not compare equal to zero, so the system is not
  // reported as singular. Dividing by it turns every unknown into NaN, which a caller has to check
  // for itself.
  Fill<3>(eq, {{nan, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1});
  ASSERT_TRUE(eq.Solve());
  for (double v : eq.x) EXPECT_TRUE(std::isnan(v));
}

}  // namespace
