// Tests of the closed-form cubic roots and the pole-pair helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "foundation/CubicPolynomial.h"

namespace {

struct CubicCase {
  const char* name;
  double a, b, c, d;
  int realRoots;
  // Three real roots: ascending. One real root: the root, then the pair's real and imaginary part.
  double r0, r1, r2;
};

// Every row is built from known roots: the coefficients are the expanded product (by hand).
// clang-format off
const CubicCase kCubicCases[] = {
  {"Distinct123",       1, -6,  11,  -6, 3, 1, 2, 3},                       // (x-1)(x-2)(x-3)
  {"LeadingTwo",        2, -4, -22,  24, 3, -3, 1, 4},                      // 2(x-4)(x+3)(x-1)
  {"MixedSigns",        1,  4,   1,  -6, 3, -3, -2, 1},                     // (x+3)(x+2)(x-1)
  {"DoubleRootExact",   1,  0,  -3,   2, 3, -2, 1, 1},                      // (x-1)^2 (x+2), disc exactly 0
  {"TripleRoot",        1, -6,  12,  -8, 3, 2, 2, 2},                       // (x-2)^3, p = 0
  {"TripleRootNeg",     1,  6,  12,   8, 3, -2, -2, -2},                    // (x+2)^3
  {"UnstablePair",      1,  0,   0,   1, 1, -1, 0.5, 0.8660254037844386},   // x^3 + 1: 0.5 +- j sqrt(3)/2
  {"StablePair",        1,  3,   4,   2, 1, -1, -1, 1},                     // (x+1)(x^2 + 2x + 2)
  {"CubeRootOfEight",   1,  0,   0,  -8, 1, 2, -1, 1.7320508075688772},     // x^3 - 8: -1 +- j sqrt(3)
  {"ScaledPair",       -2,  2,  -4,  -8, 1, -1, 1, 1.7320508075688772},     // -2(x+1)(x^2 - 2x + 4)
};
// clang-format on

void PrintTo(const CubicCase& c, std::ostream* os) { *os << c.name; }

class CubicRootsTest : public testing::TestWithParam<CubicCase> {};

TEST_P(CubicRootsTest, RootsMatchTheFactors) {
  const CubicCase& k = GetParam();
  CubicPolynomial poly(k.a, k.b, k.c, k.d);
  // Asking for a root first must work as well as asking for the count first.
  const double first = poly.Root(0);
  EXPECT_EQ(poly.NumRealRoots(), k.realRoots);
  if (k.realRoots == 3) {
    EXPECT_EQ(poly.SortRoots(1), 0);
  } else {
    EXPECT_EQ(poly.Root(0), first);
  }
  EXPECT_NEAR(poly.Root(0), k.r0, 1e-9);
  EXPECT_NEAR(poly.Root(1), k.r1, 1e-9);
  EXPECT_NEAR(poly.Root(2), k.r2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, CubicRootsTest, testing::ValuesIn(kCubicCases),
                         [](const testing::TestParamInfo<CubicCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(CubicPolynomialTest, SmallestPositiveRoot) {
  double r = 0;
  CubicPolynomial three(1, -6, 11, -6);
  EXPECT_TRUE(three.SmallestPositiveRoot(&r));
  EXPECT_NEAR(r, 1.0, 1e-12);

  CubicPolynomial mixed(1, 4, 1, -6);  // roots -3, -2, 1
  EXPECT_TRUE(mixed.SmallestPositiveRoot(&r));
  EXPECT_NEAR(r, 1.0, 1e-12);

  CubicPolynomial negative(1, 6, 11, 6);  // roots -1, -2, -3: none positive
  EXPECT_FALSE(negative.SmallestPositiveRoot(&r));
  EXPECT_EQ(r, negative.Root(0));  // the first candidate stays

  CubicPolynomial onePositive(1, 0, 0, -8);
  EXPECT_TRUE(onePositive.SmallestPositiveRoot(&r));
  EXPECT_NEAR(r, 2.0, 1e-12);

  CubicPolynomial oneNegative(1, 0, 0, 1);
  EXPECT_FALSE(oneNegative.SmallestPositiveRoot(&r));
  EXPECT_NEAR(r, -1.0, 1e-12);
}

TEST(CubicPolynomialTest, ComplexPairQ) {
  double w = -1, Q = -1;
  // Pair -1 +- j: w = |(-1, 1)| = sqrt 2, Q = w / 2 = sqrt(2) / 2.
  CubicPolynomial stable(1, 3, 4, 2);
  ASSERT_TRUE(stable.GetComplexPairQ(&w, &Q));
  EXPECT_NEAR(w, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(Q, std::sqrt(2.0) / 2.0, 1e-12);

  // Pair -1 +- j sqrt 3: w = 2, Q = 2 / 2 = 1.
  CubicPolynomial eight(1, 0, 0, -8);
  ASSERT_TRUE(eight.GetComplexPairQ(&w, &Q));
  EXPECT_NEAR(w, 2.0, 1e-12);
  EXPECT_NEAR(Q, 1.0, 1e-12);

  w = Q = -1;
  CubicPolynomial unstable(1, 0, 0, 1);  // pair 0.5 +- j sqrt(3)/2 is in the right half-plane
  EXPECT_FALSE(unstable.GetComplexPairQ(&w, &Q));
  CubicPolynomial real(1, -6, 11, -6);  // no complex pair at all
  EXPECT_FALSE(real.GetComplexPairQ(&w, &Q));
  EXPECT_EQ(w, -1);
  EXPECT_EQ(Q, -1);
}

TEST(CubicPolynomialTest, RealPairQ) {
  double w = -1, Q = -1;
  CubicPolynomial poly(1, 6, 11, 6);  // roots -1, -2, -3
  ASSERT_EQ(poly.SortRoots(1), 0);    // -3, -2, -1
  ASSERT_TRUE(poly.GetRealPairQ(0, 1, &w, &Q));
  EXPECT_NEAR(w, std::sqrt(6.0), 1e-12);
  EXPECT_NEAR(Q, std::sqrt(6.0) / 5.0, 1e-12);

  w = Q = -1;
  CubicPolynomial mixed(1, 4, 1, -6);  // sorted -3, -2, 1
  mixed.SortRoots(1);
  EXPECT_FALSE(mixed.GetRealPairQ(1, 2, &w, &Q));
  CubicPolynomial complexPair(1, 3, 4, 2);
  EXPECT_FALSE(complexPair.GetRealPairQ(0, 1, &w, &Q));
  EXPECT_EQ(w, -1);
  EXPECT_EQ(Q, -1);
}

TEST(CubicPolynomialTest, SortRootsModes) {
  CubicPolynomial byMagnitude(1, 4, 1, -6);  // roots -3, 1, -2
  EXPECT_EQ(byMagnitude.SortRoots(2), 0);
  EXPECT_NEAR(byMagnitude.Root(0), 1.0, 1e-12);
  EXPECT_NEAR(byMagnitude.Root(1), -2.0, 1e-12);
  EXPECT_NEAR(byMagnitude.Root(2), -3.0, 1e-12);

  CubicPolynomial other(1, 4, 1, -6);
  const double before[3] = {other.Root(0), other.Root(1), other.Root(2)};
  EXPECT_EQ(other.SortRoots(5), 3);
  EXPECT_EQ(other.SortRoots(0), -2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(other.Root(i), before[i]);

  CubicPolynomial oneReal(1, 3, 4, 2);
  const double pair[3] = {oneReal.Root(0), oneReal.Root(1), oneReal.Root(2)};
  EXPECT_EQ(oneReal.SortRoots(1), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(oneReal.Root(i), pair[i]);
}

TEST(CubicPolynomialTest, ZeroLeadingCoefficientIsNotFinite) {
  CubicPolynomial poly(0, 1, 2, 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isfinite(poly.Root(i)));
}

}  // namespace
