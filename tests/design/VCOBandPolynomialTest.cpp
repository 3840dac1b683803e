// Tests of VCOBandPolynomial: the three band forms, their clamps, the inverse and Kv.
#include <gtest/gtest.h>

#include "design/VCOBandPolynomial.h"

namespace {

Vector<double> Numbers(std::initializer_list<double> values) {
  Vector<double> v(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v[i++] = x;
  return v;
}

// Restores the program-wide tuning-voltage limit after a test changes it.
class BandPolynomial : public ::testing::Test {
 protected:
  void TearDown() override { VCOBandPolynomial::SetMaxTuningVoltage(3.3); }
};

TEST_F(BandPolynomial, ThreePointsOnALineGiveTheLine) {
  VCOBandPolynomial band;
  band.SetFromTable(Numbers({0, 1.0e9, 1.5, 1.5e9, 3, 2.0e9}), 0, 1);
  EXPECT_EQ(band.a2, 0);
  EXPECT_DOUBLE_EQ(band.a1, 1e9 / 3);
  EXPECT_EQ(band.a0, 2.0e9);
  EXPECT_EQ(band.V0, 3);
  EXPECT_FALSE(band.lowClampOn);
  EXPECT_FALSE(band.highClampOn);
}

struct MiddlePointCase {
  double middle;
  bool curved;
};

class MiddlePoint : public ::testing::TestWithParam<MiddlePointCase> {};

// The curvature stays only for a middle point more than 0.1 % above the line.
TEST_P(MiddlePoint, KeepsCurvatureOnlyAboveTheLine) {
  VCOBandPolynomial band;
  band.SetFromTable(Numbers({0, 1.0e9, 1.5, GetParam().middle, 3, 2.0e9}), 0, 1);
  EXPECT_EQ(band.a2 != 0, GetParam().curved);
  EXPECT_NEAR(band.Evaluate(0), 1.0e9, 1e-3);
  EXPECT_NEAR(band.Evaluate(3), 2.0e9, 1e-3);
  EXPECT_NEAR(band.Evaluate(1.5), GetParam().curved ? GetParam().middle : 1.5e9, 1e-3);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, MiddlePoint, ::testing::Values(
    MiddlePointCase{1.6e9, true},      // 100 MHz above the line
    MiddlePointCase{1.5012e9, false},  // 1.2 MHz above: less than 0.1 % of 1.5012 GHz
    MiddlePointCase{1.4e9, false}));   // below the line
// clang-format on

TEST_F(BandPolynomial, ScaleAppliesToFrequenciesOfEveryForm) {
  // Band 1 of the list, cubic form in MHz: V0 1.5 V, a0 1 GHz, a1 300 MHz/V, a3 -100 MHz/V^3.
  Vector<double> numbers = Numbers({0, 0, 7, 8, 9, 1, 1.5, 0, 1000, 300, 0, -100});
  VCOBandPolynomial band;
  band.SetFromTable(numbers, 1, 1e6);
  EXPECT_EQ(band.V0, 1.5);
  EXPECT_EQ(band.a0, 1e9);
  EXPECT_EQ(band.a1, 3e8);
  EXPECT_EQ(band.a3, -1e8);
  // Band 0 is the line form: a1 8 MHz/V, a0 9 MHz at V0 1 V.
  band.SetFromTable(numbers, 0, 1e6);
  EXPECT_EQ(band.a1, 8e6);
  EXPECT_EQ(band.a0, 9e6);
  EXPECT_EQ(band.V0, 1);
  EXPECT_THROW(band.SetFromTable(numbers, 2, 1), XError);
}

TEST_F(BandPolynomial, LineThatReachesZeroIsHeldAtATenth) {
  VCOBandPolynomial band;
  band.SetLinear(1e9, 1, 2e9);  // 0 Hz at 0.5 V
  ASSERT_TRUE(band.lowClampOn);
  EXPECT_DOUBLE_EQ(band.Vlo, 0.55);
  EXPECT_DOUBLE_EQ(band.flo, 1e8);
  EXPECT_DOUBLE_EQ(band.Evaluate(0.2), 1e8);
  EXPECT_DOUBLE_EQ(band.GetLowClampVoltage(), 0.55);
  band.SetLinear(1e9, 1, 1e8);  // stays above 0 Hz
  EXPECT_FALSE(band.lowClampOn);
  EXPECT_EQ(band.GetLowClampVoltage(), 1e-6);
}

TEST_F(BandPolynomial, ParabolaClampsAtItsVertex) {
  VCOBandPolynomial low;  // vertex at 1.5 V, below V0: f = 1e8 x^2 + 1e8 x + 1e9 around 2 V
  low.a2 = 1e8;
  low.a1 = 1e8;
  low.a0 = 1e9;
  low.V0 = 2;
  low.ComputeClamps();
  ASSERT_TRUE(low.lowClampOn);
  EXPECT_DOUBLE_EQ(low.Vlo, 1.5);
  EXPECT_DOUBLE_EQ(low.flo, 0.975e9);
  EXPECT_DOUBLE_EQ(low.Evaluate(0.5), 0.975e9);
  double v = -1;
  EXPECT_FALSE(low.InverseLookup(0.9e9, &v));  // below the vertex: no real voltage
  EXPECT_EQ(v, -1);

  VCOBandPolynomial high;  // vertex at 4 V: clamped only once the limit is 5 V
  high.a2 = -1e8 / 6;
  high.a1 = 1e8;
  high.a0 = 1e9;
  high.V0 = 1;
  high.ComputeClamps();
  EXPECT_FALSE(high.highClampOn);
  VCOBandPolynomial::SetMaxTuningVoltage(5.0);
  high.ComputeClamps();
  ASSERT_TRUE(high.highClampOn);
  EXPECT_DOUBLE_EQ(high.Vhi, 4);
  EXPECT_DOUBLE_EQ(high.fhi, 1.15e9);
  EXPECT_FALSE(high.InverseLookup(1.2e9, &v));
}

TEST_F(BandPolynomial, CubicClampsAtBothTurningPoints) {
  // p(x) = -1e8 x^3 + 3e8 x + 1e9 around 1.5 V turns at x = -1 and x = +1.
  VCOBandPolynomial band;
  band.SetFromTable(Numbers({1.5, 0, 1e9, 3e8, 0, -1e8}), 0, 1);
  ASSERT_TRUE(band.lowClampOn);
  ASSERT_TRUE(band.highClampOn);
  EXPECT_DOUBLE_EQ(band.Vlo, 0.5);
  EXPECT_DOUBLE_EQ(band.flo, 0.8e9);
  EXPECT_DOUBLE_EQ(band.Vhi, 2.5);
  EXPECT_DOUBLE_EQ(band.fhi, 1.2e9);
  EXPECT_EQ(band.Evaluate(0), 0.8e9);
  EXPECT_EQ(band.Evaluate(3), 1.2e9);

  // Root of -x^3 + 3x - 1 in (-1, 1) by bisection in python3: 0.34729635533386
  double v = 0;
  ASSERT_TRUE(band.InverseLookup(1.1e9, &v));
  EXPECT_NEAR(v, 1.5 + 0.34729635533386, 1e-9);
  v = -1;
  EXPECT_FALSE(band.InverseLookup(0.7e9, &v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(band.InverseLookup(1.3e9, &v));
}

TEST_F(BandPolynomial, InverseMatchesEvaluateOnEveryForm) {
  VCOBandPolynomial quadratic;
  quadratic.SetFromTable(Numbers({0, 1.0e9, 1.5, 1.6e9, 3, 2.0e9}), 0, 1);
  VCOBandPolynomial line;
  line.SetLinear(1e9, 1, 2e8);
  VCOBandPolynomial cubic;
  cubic.SetFromTable(Numbers({1.5, 0, 1e9, 3e8, 0, -1e8}), 0, 1);
  for (const VCOBandPolynomial* band : {&quadratic, &line, &cubic}) {
    for (double v : {0.6, 1.0, 1.7, 2.4}) {
      double f = band->Evaluate(v);
      double back = 0;
      ASSERT_TRUE(band->InverseLookup(f, &back));
      EXPECT_NEAR(back, v, 1e-7) << "at " << v;
    }
  }
}

TEST_F(BandPolynomial, KvIsTheSlopeAtTheFrequency) {
  VCOBandPolynomial cubic;
  cubic.SetFromTable(Numbers({1.5, 0, 1e9, 3e8, 0, -1e8}), 0, 1);
  // Slope at V0: a1; p(0) = a0.
  EXPECT_NEAR(cubic.GetKvAtFrequency(1e9), 3e8, 1e-3);
  EXPECT_EQ(cubic.GetKvAtFrequency(2e9), 1e6);  // above the band
  VCOBandPolynomial flat;
  flat.SetLinear(1e9, 1, 0);
  EXPECT_EQ(flat.GetKvAtFrequency(1e9), 1e6);
}

}  // namespace
