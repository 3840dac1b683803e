// The designer of the passive third-order filter with inductor: every branch of the component solution
// against the design it was asked for, the adjusting search, the response roots, impedance and the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "foundation/Vector.h"
#include "loopfilter/LF_CPP_P3CLDesigner.h"
#include "models/IntegrationContext.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/NodalSolver.h"
#include "tests/loopfilter/TransientSolver.h"

namespace {

using namespace LF_CPP_P3CL;

constexpr double kF = 1000, kK = 0.05;  // the loop without the filter: -j·K/f, G0 = 5e-5 at 1 kHz

struct Fixture {
  Fixture() { host.k = kK; }
  // The designer given one set of components and four state entries from 0.
  void Components() {
    designer.SetComponents(1e-9, 1e-7, 2e-9, 2000, 500, 0.01);
    int next = 0;
    designer.AllocateState(&next);
  }
  DesignRecord Record(double fz, double fp, double fp2, double q, double r2, int adjust = 0,
                      double pm = 45) const {
    DesignRecord r;
    r.inverseGain = kF / kK;
    r.bandwidth = kF;
    r.phaseMargin = pm;
    r.zero = fz;
    r.pole = fp;
    r.pole2 = fp2;
    r.q = q;
    r.r2 = r2;
    r.adjust = adjust;
    return r;
  }
  FakeHost host;
  Designer designer{&host};
};

// The designer's network solved node by node at f, with 1 A into node P; the tuning node's voltage.
std::complex<double> NodalImpedance(const Designer& d, double cvco, double cpd, double f) {
  Circuit c;
  const int p = c.Node(), m = c.Node(), v = c.Node(), k = c.Node();
  c.Inject(p, 1.0);
  c.C(p, 0, d.C3 + cpd);
  c.R(p, m, d.R2 > 0 ? d.R2 : 1e-9);
  c.L(m, v, d.L1);
  c.C(v, 0, d.C1 + cvco);
  c.R(v, k, d.R1);
  c.C(k, 0, d.C2);
  return c.Solve(f)[v];
}

// The pole and the pole pair of D·s³ + A·s² + B·s + 1 from the roots' product and sum: with the real
// pole p = 2π·Pole, the other two roots multiply to 1/(D·p) and add to -A/D + p.
void ExpectPolesOf(const Designer& d) {
  const double p = kTwoPi * d.pole;
  const double s = -p;
  EXPECT_NEAR(0.0, d.D * s * s * s + d.A * s * s + d.B * s + 1.0, 1e-9);
  const double w = std::sqrt(1.0 / (d.D * p));
  EXPECT_NEAR(w / kTwoPi, d.pole2, 1e-9 * d.pole2);
  EXPECT_NEAR(w / std::fabs(-d.A / d.D + p), d.q, 1e-9 * d.q);
}

struct BranchCase {
  double r2;  // wanted series resistance
  const char* branch;
  friend void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.branch; }
};

class DesignBranch : public ::testing::TestWithParam<BranchCase> {};

// Fz = 333.3, Fp = 3 kHz, Fp2 = 10 kHz and Q = 1 prepare with the low bound near 19 ohms and the split
// bounds near 20.03 and 20.29 kilohms.
TEST_P(DesignBranch, ComponentsHaveTheDesignedZeroPolesQAndGain) {
  Fixture fx;
  // At its cap the PD-side capacitor is the smallest of all: there without the parasitics.
  const bool capped = GetParam().r2 >= 1e6;
  const double cvco = capped ? 0 : 2e-10, cpd = capped ? 0 : 1e-10;
  fx.host.vcoCapacitance = cvco;
  fx.host.pdCapacitance = cpd;
  Designer& d = fx.designer;
  const double fz = kF / 3, fp = kF * 3, fp2 = 1e4, q = 1.0;
  ASSERT_TRUE(d.Design(fx.Record(fz, fp, fp2, q, GetParam().r2)));
  const double r = GetParam().r2;
  if (r == 0) {
    EXPECT_EQ(0.0, d.R2);
  } else if (r == 20100) {
    // Between the bounds the split sits at the upper one, whose resistance lies between them.
    EXPECT_GT(d.R2, d.solver.rlow);
    EXPECT_LT(d.R2, d.solver.rh0);
  } else {
    EXPECT_NEAR(std::min(r, d.solver.rh0), d.R2, 1e-5 * d.R2);
  }
  EXPECT_NEAR(fz, d.zero, 1e-9 * fz);
  EXPECT_NEAR(fp, d.pole, 1e-6 * fp);
  EXPECT_NEAR(fp2, d.pole2, 1e-6 * fp2);
  EXPECT_NEAR(q, d.q, 1e-6);
  ExpectPolesOf(d);
  // The loop gain is 0 dB at the bandwidth.
  const std::complex<double> z = NodalImpedance(d, cvco, cpd, kF);
  EXPECT_NEAR(1.0, std::abs(z) * kK / kF, 1e-9);
  EXPECT_NEAR(0.0, std::abs(d.Impedance(kF) - z) / std::abs(z), 1e-9);
  EXPECT_EQ(0, d.flags);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Branches, DesignBranch, ::testing::Values(
  BranchCase{0, "ClosedFormWithoutSeriesResistor"},
  BranchCase{5000, "LowBranch"},
  BranchCase{20100, "BetweenTheSplitBounds"},
  BranchCase{1e5, "HighBranch"},
  BranchCase{1e9, "HighBranchCappedAtItsBound"}));
// clang-format on

TEST(P3CLDesigner, ClosedFormAtTheLowestResistance) {
  Fixture fx;
  Designer& d = fx.designer;
  ASSERT_TRUE(d.Prepare(kF, kF / 3, kF * 3, 1e4, 1.0, kF / kK));
  d.SolveComponents(0.0);
  const Designer::Solver& s = d.solver;
  // Written out from the solver's coefficients.
  const double c = s.D0 * s.u0 / (s.tauz * s.A0 - s.D0);
  EXPECT_DOUBLE_EQ(s.ctot * s.u0, s.C2);
  EXPECT_DOUBLE_EQ(s.ctot * c, s.CV);
  EXPECT_DOUBLE_EQ(s.ctot * (1 - c - s.u0), s.CP);
  EXPECT_DOUBLE_EQ(s.tauz / s.C2, s.R1);
  EXPECT_EQ(0.0, s.R2);
  EXPECT_DOUBLE_EQ(s.D0 / (s.tauz * c) / s.CP, s.L1);
  // The total capacitance closes the loop at the bandwidth.
  const double x2 = 0.01, y2 = 9.0, z2 = 1.0 / 9;
  EXPECT_NEAR(std::sqrt((y2 + 1) / ((x2 + (1 - x2) * (1 - x2)) * (z2 + 1))) * kK / kF / (kTwoPi * kF), s.ctot,
              1e-12 * s.ctot);
}

TEST(P3CLDesigner, ParasiticsLargerThanTheirCapacitorsAreFlagged) {
  struct Case {
    double cvco, cpd;
    int flags;
  };
  const Case cases[] = {{1.0, 0, Designer::kVCOSideNotPositive},
                        {0, 1.0, Designer::kPDSideNotPositive},
                        {1.0, 1.0, Designer::kVCOSideNotPositive | Designer::kPDSideNotPositive}};
  for (const Case& c : cases) {
    Fixture fx;
    fx.host.vcoCapacitance = c.cvco;
    fx.host.pdCapacitance = c.cpd;
    EXPECT_FALSE(fx.designer.Design(fx.Record(kF / 3, kF * 3, 1e4, 1.0, 1000)));
    EXPECT_EQ(c.flags, fx.designer.flags);
    if (c.flags & Designer::kVCOSideNotPositive) {
      EXPECT_EQ(1e-15, fx.designer.C1);
    }
    if (c.flags & Designer::kPDSideNotPositive) {
      EXPECT_EQ(1e-15, fx.designer.C3);
    }
  }
}

// --- The adjusting search ---

TEST(P3CLDesigner, WithoutAdjustingAnUnpreparableDesignFails) {
  Fixture fx;
  double fz = 0, fp = 0;
  ASSERT_TRUE(fx.designer.PlaceZeroAndPole(kF, 45, 3000, 0.7, &fz, &fp));
  ASSERT_FALSE(fx.designer.Prepare(kF, fz, fp, 3000, 0.7, kF / kK));
  try {
    fx.designer.Design(fx.Record(fz, fp, 3000, 0.7, 1000, 0));
    FAIL() << "no 1616";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1616, e.code);
  }
}

TEST(P3CLDesigner, AdjustingMovesPole2UpInOnePercentStepsUntilItPrepares) {
  Fixture fx;
  Designer& d = fx.designer;
  double fz = 0, fp = 0;
  ASSERT_TRUE(d.PlaceZeroAndPole(kF, 45, 3000, 0.7, &fz, &fp));
  ASSERT_TRUE(d.Design(fx.Record(fz, fp, 3000, 0.7, 1000, 1)));
  const double steps = std::log(d.adjustedPole2 / 3000) / std::log(1.01);
  const int n = static_cast<int>(std::lround(steps));
  EXPECT_NEAR(n, steps, 1e-9);
  ASSERT_GE(n, 1);
  // The zero and pole that go with that pole 2, from the phase balance at the bandwidth: the loop
  // without the filter turns by -90 degrees, and j times it by 0.
  const double p = kF / d.adjustedPole2;
  const double phiR = std::atan(p / 0.7 / (1 - p * p)) / kRadiansPerDegree;
  const double gamma = std::tan(((45 + phiR) / 2 + 45) * kRadiansPerDegree);
  EXPECT_NEAR(kF / gamma, d.adjustedZero, 1e-9 * kF);
  EXPECT_NEAR(kF * gamma, d.adjustedPole, 1e-9 * kF);
  // The step before did not prepare.
  Designer probe(&fx.host);
  const double before = 3000 * std::pow(1.01, n - 1);
  double z0 = 0, p0 = 0;
  if (n > 1 && probe.PlaceZeroAndPole(kF, 45, before, 0.7, &z0, &p0)) {
    EXPECT_FALSE(probe.Prepare(kF, z0, p0, before, 0.7, kF / kK));
  }
  // The design is that of the adjusted frequencies.
  EXPECT_NEAR(d.adjustedZero, d.zero, 1e-9 * d.zero);
  EXPECT_NEAR(d.adjustedPole2, d.pole2, 1e-6 * d.pole2);
}

TEST(P3CLDesigner, AdjustingGivesUpBeyondFiveTimesPole2) {
  Fixture fx;
  double fz = 0, fp = 0;
  ASSERT_TRUE(fx.designer.PlaceZeroAndPole(kF, 60, 3000, 3.0, &fz, &fp));
  try {
    fx.designer.Design(fx.Record(fz, fp, 3000, 3.0, 1000, 1, 60));
    FAIL() << "no 1616";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1616, e.code);
  }
  EXPECT_EQ(0.0, fx.designer.adjustedPole2);
}

TEST(P3CLDesigner, ASplitWithoutRoomOrWithAZeroShareIsAClearError) {
  Fixture fx;
  Designer& d = fx.designer;
  ASSERT_TRUE(d.Prepare(kF, kF / 3, kF * 3, 1e4, 1.0, kF / kK));
  for (const auto& [a, b] : {std::pair{0.6, 0.4}, std::pair{0.0, 0.5}}) {
    try {
      d.SetSplit(a, b);
      FAIL() << "split " << a << ", " << b << " passed";
    } catch (const XRecalc& e) {
      EXPECT_EQ(1616, e.code);
    }
    EXPECT_TRUE(std::isfinite(d.solver.L1));
  }
}

// --- Response from given components ---

TEST(P3CLDesigner, ResponseRootsOneRealAndThreeReal) {
  struct Case {
    double l1;
    int realRoots;
  };
  // A large inductor rings (one real root and a pair); a small one leaves three real roots.
  const Case cases[] = {{0.5, 1}, {1e-6, 3}};
  for (const Case& c : cases) {
    Fixture fx;
    Designer& d = fx.designer;
    d.SetComponents(1e-9, 1e-7, 2e-9, 2000, 500, c.l1);
    EXPECT_GT(d.pole, 0) << "L1 " << c.l1;
    ExpectPolesOf(d);
    // With three real roots the pair's Q is below one half; a complex pair's above.
    if (c.realRoots == 3) {
      EXPECT_LT(d.q, 0.5);
    } else {
      EXPECT_GT(d.q, 0.5);
    }
    for (double f : {10.0, 1e4, 1e6}) {
      const std::complex<double> z = NodalImpedance(d, 0, 0, f);
      // A microhenry beside nanofarads leaves the nodal solution itself good to a few parts in 1e7.
      EXPECT_NEAR(0.0, std::abs(d.Impedance(f) - z) / std::abs(z), 1e-6) << "f " << f;
    }
  }
}

TEST(P3CLDesigner, ImpedanceRangeMatchesThePointFormAndMarksADeadDenominator) {
  Fixture fx;
  Designer& d = fx.designer;
  d.SetComponents(1e-9, 1e-7, 2e-9, 2000, 500, 0.01);
  const double f[] = {1.0, 1e3, 1e5, 1e7};
  std::complex<double> out[4];
  d.ImpedanceRange(f, 4, out);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(0.0, std::abs(out[i] - d.Impedance(f[i])) / std::abs(out[i]), 1e-12);
  d.A = d.B = d.D = std::numeric_limits<double>::infinity();
  d.ImpedanceRange(f, 1, out);
  EXPECT_TRUE(std::isnan(out[0].real()) && std::isnan(out[0].imag()));
}

TEST(P3CLDesignerNoise, EachResistorsShareAndTheSwitches) {
  Fixture fx;
  Designer& d = fx.designer;
  d.SetComponents(1e-9, 1e-7, 2e-9, 2000, 500, 0.01);
  // Each resistor's thermal noise carried to node V by the nodal solution: R1's as a series source in
  // its branch, R2's likewise.
  auto transfer = [&](int which, double f) {
    Circuit c;
    const int p = c.Node(), m = c.Node(), v = c.Node(), k = c.Node();
    c.C(p, 0, d.C3);
    c.L(m, v, d.L1);
    c.C(v, 0, d.C1);
    c.C(k, 0, d.C2);
    // A Norton source across the resistor gives the same node voltages as its Thevenin source.
    if (which == 1) {
      c.R(p, m, d.R2);
      c.R(v, k, d.R1);
      c.Inject(k, 1.0 / d.R1);
      c.Inject(v, -1.0 / d.R1);
    } else {
      c.R(p, m, d.R2);
      c.R(v, k, d.R1);
      c.Inject(m, 1.0 / d.R2);
      c.Inject(p, -1.0 / d.R2);
    }
    return std::norm(c.Solve(f)[v]);
  };
  for (double f : {30.0, 3e3, 3e5}) {
    const double expected = Designer::kFourKT * (d.R1 * transfer(1, f) + d.R2 * transfer(2, f));
    EXPECT_NEAR(expected, d.OutputNoiseDensity(f), 1e-9 * expected) << "f " << f;
  }
  d.SetNoiseSwitches(false, false);
  EXPECT_EQ(0.0, d.OutputNoiseDensity(3e3));
}

// --- Time step ---

TEST(P3CLDesignerStep, FollowsTheBackwardEulerSolutionLinearAndHeld) {
  for (bool held : {false, true}) {
    Fixture fx;
    Designer& d = fx.designer;
    d.SetComponents(1e-9, 1e-7, 2e-9, 2000, 500, 0.01);
    int next = 3;
    d.AllocateState(&next);
    EXPECT_EQ(7, next);
    Vector<double> a(7), b(7);
    EXPECT_EQ(0.0, d.InitState(a, 0.0));
    IntegrationContext c;
    c.upperRail = 50;
    c.lowerRail = held ? -0.1 : -50;
    c.stepLength = 1e-6;
    c.outputCurrent = held ? -1e-3 : 1e-4;
    c.outputConductance = 1e-5;
    if (held) {
      c.clampState = IntegrationContext::kAtLowerRail;
      c.clampedVoltage = -0.1;
    }
    TransientCircuit t;
    const int p = t.Node(), m = t.Node(), v = t.Node(), k = t.Node();
    t.Inject(p, c.outputCurrent);
    t.R(p, 0, 1e5);
    t.C(p, 0, d.C3);
    t.R(p, m, d.R2);
    t.L(m, v, d.L1);
    t.C(v, 0, d.C1);
    t.R(v, k, d.R1);
    t.C(k, 0, d.C2);
    if (held) t.HoldNode(p, -0.1);
    for (int i = 0; i < 50; ++i) {
      ASSERT_EQ(1, d.TimeStep(c, b, a));
      std::swap(a, b);
      const std::vector<double> x = t.Step(1e-6);
      EXPECT_NEAR(x[v], d.GetOutputVoltage(a), 1e-9 * (1 + std::fabs(x[v])))
          << "held " << held << " step " << i;
      EXPECT_NEAR(x[p], a[5], 1e-9 * (1 + std::fabs(x[p])));
      EXPECT_NEAR(x[k], a[4], 1e-9 * (1 + std::fabs(x[k])));
      EXPECT_EQ(a[3], c.tuningVoltage);
    }
  }
}

TEST(P3CLDesignerStep, StartStateAndRefusedMethod) {
  Fixture fx;
  fx.Components();
  Designer& d = fx.designer;
  Vector<double> a(4), b(4);
  EXPECT_EQ(2.2, d.InitState(a, 2.2));
  EXPECT_EQ(2.2, d.GetOutputVoltage(a));
  EXPECT_EQ(0.0, a[3]);
  IntegrationContext c;
  d.WriteOutputVoltage(c, a);
  EXPECT_EQ(2.2, c.tuningVoltage);
  c.integrationMethod = 1;
  c.stepLength = 1e-6;
  b.Fill(5.0);
  EXPECT_THROW(d.TimeStep(c, b, a), XRecalc);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(5.0, b[i]);
}

TEST(P3CLDesignerStep, OvershootOfARailIsRejectedWithAShorterStep) {
  Fixture fx;
  fx.Components();
  Designer& d = fx.designer;
  Vector<double> a(4), b(4);
  d.InitState(a, 2.5);
  IntegrationContext c;
  c.stepLength = 1e-3;
  c.outputCurrent = 1e-3;
  c.lastOutputVoltage = 2.5;
  EXPECT_EQ(0, d.TimeStep(c, b, a));
  EXPECT_EQ(1, c.stepRejected);
  EXPECT_GT(c.retryStep, 0);
  EXPECT_LT(c.retryStep, 1e-3);
  EXPECT_EQ(IntegrationContext::kLinear, c.clampState);
  EXPECT_EQ(2.5, a[0]);
}

}  // namespace
