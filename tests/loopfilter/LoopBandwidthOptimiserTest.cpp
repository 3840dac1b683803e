// Tests of the loop-bandwidth optimiser: pole placement, modulator noise and the search.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "dataflow/YARange.h"
#include "design/LoopFilterType.h"
#include "design/PhaseNoiseData.h"
#include "loopfilter/LoopBandwidthOptimiser.h"
#include "models/OscPhaseNoise.h"

namespace {

constexpr double kPi = std::numbers::pi;
using C = std::complex<double>;

// Bit 2 of the flag word: the second pole is a complex pair.
constexpr int kPairFlag = 0x4;

LoopFilterType Type(int poles, int flags) {
  LoopFilterType t;
  t.family = 0;
  t.poles = poles;
  t.flags = flags;
  return t;
}

PhaseNoiseData CornerFloor(double floor, double corner) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kCornerFloor;
  d.floor.value = floor;
  d.corner.value = corner;
  d.flickerCorner.value = 0;
  return d;
}

// The wizard's set-up, with a VCO of the given floor and corner.
struct Loop {
  double fvco = 2e9, fpd = 20e6, floor = -160, corner = 10e6;
  int poles = 2, flags = 0;
  double start = 50e3;
};

void Prepare(LoopBandwidthOptimiser& o, const Loop& l) {
  o.ConfigureFromType(Type(l.poles, l.flags), l.fvco, l.fpd);
  o.SetVCONoise(CornerFloor(l.floor, l.corner));
  o.InitSDMNoise(4, 2);
  o.SetDesign(l.start, 50);
}

// The loop model written out again from its definition: real poles, an optional pole
// pair at 10 F with Q = 1, the zero and first pole at F/t and F t, |G(F)| = 1.
struct ReferenceLoop {
  double F, pm;
  std::vector<double> realPoles;  // multiples of F
  bool pair;

  C Shape(double f, double fz, double fp) const {
    const C j(0, 1);
    C den = 4 * kPi * kPi * f * f * (1.0 + j * f / fp);
    for (double m : realPoles) den *= 1.0 + j * f / (m * F);
    if (pair) den *= 1 - f * f / (100 * F * F) + j * f / (10 * F);
    return -(1.0 + j * f / fz) / den;
  }
  C Gain(double f) const {
    double lag = 0;
    for (double m : realPoles) lag += std::atan(1 / m);
    if (pair) lag += std::atan(0.1 / 0.99);
    const double t = std::tan((pm / 2 + lag * 90 / kPi + 45) * kPi / 180);
    return Shape(f, F / t, F * t) / std::abs(Shape(F, F / t, F * t));
  }
};

double Db(double x) { return 10 * std::log10(x); }

// Modulator noise of a fourth-order, shaped modulator, from its closed form.
double Sdm(double f, double fpd) {
  if (f >= fpd) return -300;
  const C z = std::polar(1.0, -2 * kPi * f / fpd);
  const double w = 1 / std::norm(1.0 - z + z * z / 2.0);
  return Db(std::pow(2 * std::sin(kPi * f / fpd), 6) * 4 * kPi * kPi / (12 * fpd) * w + 1e-30);
}

double LargestExcess(const ReferenceLoop& loop, const Loop& l) {
  const YALogarithmicRange range(l.start, l.fpd, 10, 1);
  double worst = -1e9;
  for (int i = 0; i < range.GetCount(); ++i) {
    const double f = range.ValueAt(i);
    const C G = loop.Gain(f);
    const double c = std::norm(1.0 + G);
    const double vco = Db(std::pow(10.0, l.floor / 10) * (1 + l.corner * l.corner / (f * f)));
    worst = std::max(worst, (Db(std::norm(G) / c) + Sdm(f, l.fpd)) - (Db(1 / c) + vco));
  }
  return worst;
}

// clang-format off
struct OrderCase { int poles, flags, order; double fp2, fp3, q; };
const OrderCase kOrders[] = {
  {2, 0, 1, 0, 0, 0},
  {3, 0, 2, 10, 0, 0},
  {4, 0, 3, 10, 30, 0},
  {4, kPairFlag, 4, 10, 0, 1},
  {5, kPairFlag, 5, 10, 30, 1},
  {1, 0, 2, 10, 0, 0},
  {7, 0, 2, 10, 0, 0},
};
// clang-format on

class OptimiserOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(OptimiserOrder, PoleCountGivesTheModelAndItsFurtherPoles) {
  const OrderCase c = GetParam();
  Loop l;
  l.poles = c.poles;
  l.flags = c.flags;
  LoopBandwidthOptimiser o;
  Prepare(o, l);
  EXPECT_EQ(c.order, o.order);
  EXPECT_DOUBLE_EQ(c.fp2 * l.start, o.Fp2);
  EXPECT_DOUBLE_EQ(c.fp3 * l.start, o.Fp3);
  EXPECT_DOUBLE_EQ(c.q, o.Q);
  EXPECT_NEAR(1.0, std::abs(o.OpenLoopGain(l.start)), 1e-12);
  // The zero and first pole make up for the further poles' lag: the margin at the
  // bandwidth is the one asked for, whatever the order.
  EXPECT_NEAR(50, 180 + std::arg(o.OpenLoopGain(l.start)) * 180 / kPi, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, OptimiserOrder, testing::ValuesIn(kOrders));

TEST(LoopBandwidthOptimiser, FirstOrderAtFiftyDegreesPlacesZeroAndPoleByTanSeventy) {
  LoopBandwidthOptimiser o;
  o.ConfigureFromType(Type(2, 0), 2e9, 20e6);
  o.SetDesign(40e3, 50);
  // tan(70 degrees) = 2.7475 to four places.
  EXPECT_NEAR(2.7475, 40e3 / o.Fz, 5e-5);
  EXPECT_NEAR(2.7475, o.Fp / 40e3, 5e-5);
  EXPECT_NEAR(1.0, std::abs(o.OpenLoopGain(40e3)), 1e-12);
  // The phase margin at the bandwidth is the one asked for.
  EXPECT_NEAR(50, 180 + std::arg(o.OpenLoopGain(40e3)) * 180 / kPi, 1e-9);
}

TEST(LoopBandwidthOptimiser, OrderOutsideTheTableChangesNothing) {
  LoopBandwidthOptimiser o;
  Prepare(o, Loop{});
  const double fz = o.Fz, k = o.K;
  o.order = 6;
  o.Redesign(1e6);
  EXPECT_EQ(fz, o.Fz);
  EXPECT_EQ(k, o.K);
  EXPECT_EQ(C(0, 0), o.OpenLoopGain(1e3));
}

// Every field set by hand, the pair's Q away from 1, so that each term of each model shows.
struct GainCase {
  int order;
  bool pole2, pole3, pair;
};

class OptimiserGain : public testing::TestWithParam<GainCase> {};

TEST_P(OptimiserGain, OpenLoopGainIsTheModelOfItsOrder) {
  const GainCase c = GetParam();
  LoopBandwidthOptimiser o;
  o.order = c.order;
  o.K = 3e9;
  o.Fz = 1e4;
  o.Fp = 2e5;
  o.Fp2 = 5e5;
  o.Q = 0.7;
  o.Fp3 = 1.5e6;
  const C j(0, 1);
  for (double f : {3e4, 4.2e5, 7e5, 2e6}) {
    C den = 4 * kPi * kPi * f * f * (1.0 + j * f / 2e5);
    if (c.pole2) den *= 1.0 + j * f / 5e5;
    if (c.pair) den *= 1 - (f / 5e5) * (f / 5e5) + j * f / (5e5 * 0.7);
    if (c.pole3) den *= 1.0 + j * f / 1.5e6;
    const C expected = -3e9 * (1.0 + j * f / 1e4) / den;
    const C g = o.OpenLoopGain(f);
    EXPECT_NEAR(0, std::abs(g - expected) / std::abs(expected), 1e-12) << f;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OptimiserGain, testing::Values(
  GainCase{1, false, false, false},
  GainCase{2, true, false, false},
  GainCase{3, true, true, false},
  GainCase{4, false, false, true},
  GainCase{5, false, true, true}));
// clang-format on

// A VCO described by tables at several carriers is read at the loop's VCO frequency, not at the
// middle of the tables.
TEST(LoopBandwidthOptimiser, VCONoiseTablesAreReadAtTheVCOFrequency) {
  PhaseNoiseData d;
  d.kind = PhaseNoiseData::kTable;
  d.floor.value = -300;
  const double carriers[] = {1e9, 2e9};
  d.carrierFrequencies.Assign(2, carriers);
  // Rows of offset, level at 1 GHz, level at 2 GHz.
  const double rows[] = {1e3, -80, -72, 1e6, -140, -132};
  d.pointTable.Assign(6, rows);
  LoopBandwidthOptimiser o;
  o.ConfigureFromType(Type(3, 0), 1.75e9, 20e6);
  o.SetVCONoise(d);
  YAVectorRange range(2);
  range[0] = 1e3;
  range[1] = 1e6;
  Vector<double> v;
  o.VCONoise().Evaluate(range, v);
  ASSERT_EQ(2, v.n);
  // Three quarters of the way from 1 GHz to 2 GHz.
  EXPECT_NEAR(-74, v[0], 1e-9);
  EXPECT_NEAR(-134, v[1], 1e-9);
}

TEST(SDMNoiseModel, ClosedFormBelowTheComparisonFrequencyAndNoNoiseFromItOn) {
  const double fpd = 20e6;
  YAVectorRange range(5);
  const double f[] = {1e5, 3e6, 19.99e6, 20e6, 25e6};
  for (int i = 0; i < 5; ++i) range[i] = f[i];
  SDMNoiseModel shaped, plain;
  shaped.Init(4, fpd, 100, SDMNoiseModel::kShaped);
  plain.Init(3, fpd, 100, SDMNoiseModel::kPlain);
  Vector<double> s, p;
  shaped.Evaluate(range, s);
  plain.Evaluate(range, p);
  ASSERT_EQ(5, s.n);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Sdm(f[i], fpd), s[i], 1e-9) << f[i];
    EXPECT_NEAR(Db(std::pow(2 * std::sin(kPi * f[i] / fpd), 4) * 4 * kPi * kPi / (12 * fpd) + 1e-30), p[i],
                1e-9);
  }
  for (int i = 3; i < 5; ++i) {
    EXPECT_EQ(-300, s[i]);
    EXPECT_EQ(-300, p[i]);
  }
  // Near 100 kHz the shaped noise of a fourth-order modulator is about -152 dBc/Hz.
  EXPECT_NEAR(-152, s[0], 0.5);

  SDMNoiseModel unknown;
  unknown.Init(4, fpd, 100, 3);
  Vector<double> u(5);
  u.Fill(7);
  unknown.Evaluate(range, u);
  EXPECT_EQ(7, u[0]);
}

TEST(LoopBandwidthOptimiser, ReturnsTheStartAfterOneScanWhenTheModulatorIsAlreadyQuiet) {
  Loop l;
  l.floor = -120;  // a noisy VCO: the modulator stays far below it everywhere
  LoopBandwidthOptimiser o;
  Prepare(o, l);
  const double k = o.K, fz = o.Fz;
  EXPECT_LT(LargestExcess(ReferenceLoop{l.start, 50, {}, false}, l), -6);
  EXPECT_EQ(l.start, o.Optimise(6));
  EXPECT_EQ(k, o.K);
  EXPECT_EQ(fz, o.Fz);
}

struct ConvergeCase {
  int poles, flags;
  std::vector<double> realPoles;
  bool pair;
  double margin;
};

class OptimiserConverges : public testing::TestWithParam<ConvergeCase> {};

TEST_P(OptimiserConverges, WorstExcessEndsWithinTheToleranceOfTheMargin) {
  const ConvergeCase c = GetParam();
  Loop l;
  l.poles = c.poles;
  l.flags = c.flags;
  LoopBandwidthOptimiser o;
  Prepare(o, l);
  const double r = o.Optimise(c.margin);
  ASSERT_NE(l.start, r);
  EXPECT_NEAR(-c.margin, LargestExcess(ReferenceLoop{r, 50, c.realPoles, c.pair}, l), 0.05);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OptimiserConverges, testing::Values(
  ConvergeCase{2, 0, {}, false, 6},
  ConvergeCase{3, 0, {10}, false, 6},
  ConvergeCase{4, 0, {10, 30}, false, 6},
  ConvergeCase{4, kPairFlag, {}, true, 6},
  ConvergeCase{5, kPairFlag, {30}, true, 6},
  ConvergeCase{2, 0, {}, false, 50},
  ConvergeCase{5, kPairFlag, {30}, true, 50}));
// clang-format on

TEST(LoopBandwidthOptimiser, WithoutConvergenceTheStartComesBackUnlessTheMarginIsTenThousand) {
  Loop l;
  l.poles = 3;
  // Nine thousand dB cannot be reached in ten adjustments.
  LoopBandwidthOptimiser a;
  Prepare(a, l);
  EXPECT_EQ(l.start, a.Optimise(9000));

  LoopBandwidthOptimiser b;
  Prepare(b, l);
  const double r = b.Optimise(10000);
  EXPECT_LT(r, l.start);
  EXPECT_GT(r, 0);
  // The last adjusted bandwidth is the one the design now stands at.
  EXPECT_DOUBLE_EQ(10 * r, b.Fp2);
}

// Without a filter model the gain is flat zero and gives no slope to steer by: even the
// pass-through margin gets the start back, never a zero or a NaN.
TEST(LoopBandwidthOptimiser, AFlatGainCurveStopsTheSearchAtTheStart) {
  LoopBandwidthOptimiser o;
  o.Fvco = 2e9;
  o.Fpd = 20e6;
  o.SetVCONoise(CornerFloor(-160, 10e6));
  o.InitSDMNoise(4, 2);
  o.SetDesign(50e3, 50);
  ASSERT_EQ(C(0, 0), o.OpenLoopGain(50e3));
  // The modulator is set up for the loop's comparison frequency and division ratio.
  EXPECT_EQ(4, o.SDMNoise().order);
  EXPECT_EQ(20e6, o.SDMNoise().Fpd);
  EXPECT_EQ(100, o.SDMNoise().N);
  EXPECT_EQ(2, o.SDMNoise().kind);
  EXPECT_EQ(50e3, o.Optimise(10000));
  EXPECT_EQ(50e3, o.Optimise(6));
}

TEST(LoopBandwidthOptimiser, ABandwidthAtOrAboveTheComparisonFrequencyIsReturnedUnchanged) {
  for (double start : {20e6, 30e6}) {
    Loop l;
    l.start = start;
    LoopBandwidthOptimiser o;
    Prepare(o, l);
    EXPECT_EQ(start, o.Optimise(6));
  }
}

}  // namespace
