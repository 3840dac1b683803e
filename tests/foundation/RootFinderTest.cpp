// Tests of Brent's bracketing root finder and the false-position root finder.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "foundation/RootFinder.h"

namespace {

// Stands in for a loop-filter designer: member functions of one variable, and a count of how
// often the search evaluated them.
struct Designer {
  int evaluations = 0;
  double Square(double x) {
    ++evaluations;
    return x * x;
  }
  double Identity(double x) {
    ++evaluations;
    return x;
  }
  double CosMinusX(double x) {
    ++evaluations;
    return std::cos(x) - x;
  }
  double StepAt03(double x) {
    ++evaluations;
    return x < 0.3 ? -1.0 : 1.0;
  }
  double StepAt0(double x) {
    ++evaluations;
    return x < 0.0 ? -1.0 : 1.0;
  }
  double Sqrt(double x) {
    ++evaluations;
    return std::sqrt(x);
  }
  // Signs at 0 and 1 bracket a change, but the first bisection point 0.5 has no value.
  double NaNBetween(double x) {
    ++evaluations;
    if (x < 0.25) return -1.0;
    return x < 0.75 ? std::nan("") : 1.0;
  }
};

struct BrentCase {
  const char* name;
  double (Designer::*function)(double);
  double target;
  double x1, x2, tol;
  bool found;
  double root;       // expected zero
  double error;      // allowed distance from it
  int evaluations;   // including the two at the ends
  const char* line;  // what goes to standard output
};

// Roots are closed forms (sqrt 2, 0, 1, the step) or, for cos x = x, the fixed point 0.7390851332151607.
// Evaluation counts, the early stop at tol 0.5 and the printed counts come from an independent
// python3 transcription of the iteration (tolerance 2 eps |b| + tol / 2, 100-step limit).
// clang-format off
const BrentCase kBrentCases[] = {
  {"SqrtTwo",          &Designer::Square,    2.0, 0.0, 2.0, 1e-8, true, 1.4142135623730951, 1e-8, 9, "Brent returning 1.41421 after 7 iterations\n"},
  {"SqrtTwoReversed",  &Designer::Square,    2.0, 2.0, 0.0, 1e-8, true, 1.4142135623730951, 1e-8, 9, "Brent returning 1.41421 after 7 iterations\n"},
  {"LooseTolStopsEarly", &Designer::Square,  2.0, 0.0, 2.0, 0.5,  true, 1.3333333333333333, 1e-15, 5, "Brent returning 1.33333 after 3 iterations\n"},
  {"CosFixedPoint",    &Designer::CosMinusX, 0.0, 0.0, 1.0, 1e-8, true, 0.7390851332151607, 1e-8, 7, "Brent returning 0.739085 after 5 iterations\n"},
  {"ZeroAtFirstEnd",   &Designer::Identity,  0.0, 0.0, 1.0, 1e-8, true, 0.0, 0.0, 2, "Brent returning 0 after 0 iterations\n"},
  {"ZeroAtSecondEnd",  &Designer::Identity,  1.0, 0.0, 1.0, 1e-8, true, 1.0, 0.0, 2, "Brent returning 1 after 0 iterations\n"},
  {"StepWithinTol1",   &Designer::StepAt03,  0.0, 0.0, 1.0, 1e-6, true, 0.3, 5e-7, 22, "Brent returning 0.3 after 20 iterations\n"},
  {"SameSignAtEnds",   &Designer::Square,    2.0, 2.0, 3.0, 1e-8, false, 0.0, 0.0, 2, ""},
  {"IterationLimit",   &Designer::StepAt0,   0.0, -1.0, 2.0, 0.0, false, 0.0, 0.0, 102, ""},
  {"NaNAtSecondEnd",   &Designer::Sqrt,      1.0, 0.5, -1.0, 1e-8, false, 0.0, 0.0, 2, ""},
  {"NaNAtFirstEnd",    &Designer::Sqrt,      1.0, -1.0, 4.0, 1e-8, false, 0.0, 0.0, 2, ""},
  {"NaNDuringSearch",  &Designer::NaNBetween, 0.0, 0.0, 1.0, 1e-8, false, 0.0, 0.0, 3, ""},
};
// clang-format on

void PrintTo(const BrentCase& c, std::ostream* os) { *os << c.name; }

class BrentTest : public testing::TestWithParam<BrentCase> {};

TEST_P(BrentTest, FindsRootAndReportsOnce) {
  const BrentCase& c = GetParam();
  Designer designer;
  dFunc<Designer> f(&designer, c.function, c.target);
  constexpr double kUntouched = -12345.0;
  double root = kUntouched;

  testing::internal::CaptureStdout();
  const bool found = FindRootBrent(f, &root, c.x1, c.x2, c.tol);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(found, c.found);
  EXPECT_EQ(out, c.line);
  EXPECT_EQ(designer.evaluations, c.evaluations);
  if (c.found) {
    EXPECT_NEAR(root, c.root, c.error);
  } else {
    EXPECT_EQ(root, kUntouched);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrentTest, testing::ValuesIn(kBrentCases),
                         [](const testing::TestParamInfo<BrentCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(dFuncTest, EvaluatesMemberMinusTarget) {
  Designer designer;
  dFunc<Designer> f(&designer, &Designer::Square, 10.0);
  dFuncBase& base = f;
  EXPECT_DOUBLE_EQ(base(3.0), -1.0);
  EXPECT_DOUBLE_EQ(base(4.0), 6.0);
}

TEST(RootFinderTest, StartWithEqualValuesReturnsFirstEnd) {
  RootFinder r;
  EXPECT_EQ(r.Start(2.0, 5.0, 7.0, 5.0), 2.0);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.started, 1);
}

TEST(RootFinderTest, FalsePositionKeepsTheBracket) {
  // f(x) = x^2 - 2 on [1, 2]. Estimates by hand: 1 + (-1)/(-1 - 2) * 1 = 4/3; f(4/3) = -2/9 has
  // the sign of f(1), so x1 moves: 4/3 + (-2/9)/(-2/9 - 2) * (2/3) = 7/5.
  RootFinder r;
  const double e0 = r.Start(1.0, -1.0, 2.0, 2.0);
  EXPECT_DOUBLE_EQ(e0, 4.0 / 3.0);
  const double e1 = r.Next(e0, e0 * e0 - 2.0);
  EXPECT_DOUBLE_EQ(e1, 1.4);
  EXPECT_DOUBLE_EQ(r.x1, 4.0 / 3.0);
  EXPECT_EQ(r.x2, 2.0);
  EXPECT_EQ(r.count, 1);

  // A value of the other sign replaces the second end: f(1.5) = 0.25 > 0.
  const double e2 = r.Next(1.5, 0.25);
  EXPECT_EQ(r.x2, 1.5);
  EXPECT_DOUBLE_EQ(r.x1, 4.0 / 3.0);
  // 4/3 + (-2/9)/(-2/9 - 1/4) * (1.5 - 4/3) = 4/3 + (8/17) * (1/6) = 24/17.
  EXPECT_DOUBLE_EQ(e2, 24.0 / 17.0);
  EXPECT_EQ(r.count, 2);

  // Repeating the iteration converges on sqrt 2.
  double x = e2;
  for (int i = 0; i < 40; ++i) x = r.Next(x, x * x - 2.0);
  EXPECT_NEAR(x, std::sqrt(2.0), 1e-12);
  EXPECT_FALSE(r.Failed());
}

TEST(RootFinderTest, NaNValueFailsTheSearchUntilTheNextStart) {
  RootFinder r;
  EXPECT_TRUE(std::isnan(r.Start(1.0, std::nan(""), 2.0, 2.0)));
  EXPECT_TRUE(r.Failed());

  // A NaN during the search: later finite values must not revive a bracket that lost an end.
  const double e0 = r.Start(1.0, -1.0, 2.0, 2.0);
  EXPECT_FALSE(r.Failed());
  EXPECT_TRUE(std::isnan(r.Next(e0, std::nan(""))));
  EXPECT_TRUE(r.Failed());
  EXPECT_TRUE(std::isnan(r.Next(1.4, 1.4 * 1.4 - 2.0)));
  EXPECT_TRUE(std::isnan(r.Next(1.5, 0.25)));
  EXPECT_TRUE(r.Failed());

  EXPECT_DOUBLE_EQ(r.Start(1.0, -1.0, 2.0, 2.0), 4.0 / 3.0);
  EXPECT_FALSE(r.Failed());
}

}  // namespace
