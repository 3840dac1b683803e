// The passive three-capacitor filter: synthesis and analysis, Z(f) and noise against a nodal solution,
// design failures, the diode pair, stepping against the exact solution, fastlock, board and archive.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>

#include "foundation/Vector.h"
#include "loopfilter/LoopFilterP3C.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"
#include "tests/loopfilter/NodalSolver.h"
#include "tests/loopfilter/PassiveFixtures.h"

namespace {

using P3C = LoopFilterP3C;
using passive::ErrorOf;
using passive::kTwoPi;

// Sets no targets, unlike its inductor counterpart, so each test enters the bandwidth, margin or
// frequencies it needs.
std::unique_ptr<P3C> Make(FilterWorld& w, int subtype) { return passive::Make<P3C>(w, 2, subtype); }

struct RoundTripCase {
  int subtype;
  int mode;
  double cv, cp;
  // GoogleTest finds this friend by argument lookup and prints the fields, instead of raw bytes,
  // when a case fails.
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << "subtype " << c.subtype << " mode " << c.mode << " cv " << c.cv << " cp " << c.cp;
  }
};

class P3CRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Synthesize works in two directions here: first from targets to parts, then, after the change to
// component mode, from those parts back to zero, poles, bandwidth and margin.
TEST_P(P3CRoundTrip, ComponentsAnalysedGiveBackTheTargets) {
  const RoundTripCase& c = GetParam();
  FilterWorld world;
  world.host.k = 10;  // |K| = 1e-3 at 10 kHz: capacitors of some nF
  world.host.vcoCapacitance = c.cv;
  world.host.pdCapacitance = c.cp;
  // Needed before Synthesize by the subtypes with switched resistors, whose R1a and R2a are
  // derived from it.
  world.host.fastlockFactor = 4;
  auto f = Make(world, c.subtype);
  f->SetDesignMode(c.mode);
  f->loopBandwidth.SetValue(10e3, 0);
  f->phaseMargin.SetValue(50, 0);
  f->zero.SetValue(2.5e3, 0);
  f->pole.SetValue(35e3, 0);
  f->pole2.SetValue(120e3, 0);
  f->Design(nullptr);
  f->Synthesize(nullptr);
  // The reference is what the design settled on, not the numbers entered above, since a mode may
  // compute its own zero and poles.
  const double zero = f->zero.Value(), pole = f->pole.Value(), last = f->pole2.Value();
  const double pm = f->phaseMargin.Value();
  // |Z|·k/f = 1 at the bandwidth, so |Z| must come out as 1000 ohms, strays included.
  EXPECT_NEAR(1.0, std::abs(f->Impedance(10e3)) * 10 / 10e3, 1e-9);
  for (ELDouble* p : {&f->C1, &f->C2, &f->C3, &f->R1, &f->R2}) EXPECT_GT(p->Value(), 0) << p->GetName();
  f->SetDesignMode(LoopFilter::kComponents);
  f->Synthesize(nullptr);
  EXPECT_NEAR(1.0, f->zero.Value() / zero, 1e-9);
  EXPECT_NEAR(1.0, f->pole.Value() / pole, 1e-9);
  EXPECT_NEAR(1.0, f->pole2.Value() / last, 1e-9);
  // Bandwidth and margin are held to looser bounds than the zero and poles: 1 % (9.9 to 10.1 kHz)
  // and half a unit of margin.
  EXPECT_NEAR(1.0, f->loopBandwidth.Value() / 10e3, 0.01);
  EXPECT_NEAR(pm, f->phaseMargin.Value(), 0.5);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySubtype, P3CRoundTrip, ::testing::Values(
  RoundTripCase{0, 0, 0, 0},       RoundTripCase{0, 1, 0, 0},        RoundTripCase{0, 0, 2e-10, 1e-10},
  RoundTripCase{1, 0, 0, 0},       RoundTripCase{2, 0, 0, 0},        RoundTripCase{3, 1, 2e-10, 0},
  RoundTripCase{4, 0, 0, 1e-10},   RoundTripCase{16, 0, 0, 0},       RoundTripCase{16, 1, 2e-10, 1e-10},
  RoundTripCase{17, 0, 0, 0}
));
// clang-format on

// Distinct values, so that a component taken for another shows.
struct Parts {
  double c1 = 2.2e-9, r1 = 4.7e3, c2 = 3.3e-8, r2 = 1.5e3, c3 = 6.8e-10, r1a = 820, r2a = 390;
  double cv = 3e-10, cp = 2e-10;
};

// Builds a filter from given parts in a chosen fastlock state. The flag is set only after
// Synthesize, so the coefficients are computed once more; otherwise impedance, noise and steps
// would not be sure to describe the requested state.
std::unique_ptr<P3C> WithParts(FilterWorld& world, int subtype, const Parts& v, bool fastlock) {
  world.host.vcoCapacitance = v.cv;
  world.host.pdCapacitance = v.cp;
  auto f = Make(world, subtype);
  f->SetDesignMode(LoopFilter::kComponents);
  f->C1.SetValue(v.c1, 0);
  f->R1.SetValue(v.r1, 0);
  f->C2.SetValue(v.c2, 0);
  f->R2.SetValue(v.r2, 0);
  f->C3.SetValue(v.c3, 0);
  f->R1a.SetValue(v.r1a, 0);
  f->R2a.SetValue(v.r2a, 0);
  f->Synthesize(nullptr);
  world.host.fastlock = fastlock;
  f->ComputeCoefficients(false);
  return f;
}

using passive::Network;

// Draws the same circuit by hand for the nodal solver. Node a joins C1, R1 and R2; b carries C2
// and cn carries C3. The reversed forms, 16 and above, keep the parts in place and exchange the
// detector and VCO ends.
Network Draw(int subtype, const Parts& v, bool fastlock) {
  Network n;
  Circuit& c = n.circuit;
  const int a = c.Node(), b = c.Node(), cn = c.Node();
  const bool reversed = subtype >= 16;
  n.pd = reversed ? cn : a;
  n.vco = reversed ? a : cn;
  c.Inject(n.pd, 1.0);
  // Strays follow the ends, not the capacitors. With the default parts, a totals 2.2 + 0.2 = 2.4
  // nF and cn 0.68 + 0.3 = 0.98 nF in the standard form, but 2.5 nF and 0.88 nF in the reversed
  // one.
  c.C(a, 0, v.c1 + (reversed ? v.cv : v.cp));
  c.C(b, 0, v.c2);
  c.C(cn, 0, v.c3 + (reversed ? v.cp : v.cv));
  // Each resistor enters both the circuit and the list, from which the noise reference takes its
  // sources.
  auto r = [&](int p, int q, double ohms) {
    c.R(p, q, ohms);
    n.resistors.push_back({p, q, ohms});
  };
  // In subtypes 2 and 4 R1a is in series with R1 and is bypassed during fastlock. In 1 and 3 it is
  // absent until fastlock puts it in parallel.
  const bool seriesR1a = subtype == 2 || subtype == 4;
  if (seriesR1a && !fastlock) {
    // The extra node keeps R1 and R1a apart as two noise sources; one merged resistor would give
    // the same impedance.
    const int m = c.Node();
    r(a, m, v.r1);
    r(m, b, v.r1a);
  } else {
    r(a, b, v.r1);
    // In parallel, 4.7k and 820 ohms make about 698 ohms.
    if ((subtype == 1 || subtype == 3) && fastlock) r(a, b, v.r1a);
  }
  r(a, cn, v.r2);
  // Subtype 4 mixes the two kinds: its R1a is a series resistor, but R2a is parallel as in subtype
  // 3, giving about 310 ohms with R2.
  if ((subtype == 3 || subtype == 4) && fastlock) r(a, cn, v.r2a);
  return n;
}

struct ZCase {
  int subtype;
  bool fastlock;
  friend void PrintTo(const ZCase& c, std::ostream* os) {
    *os << "subtype " << c.subtype << (c.fastlock ? " fastlock" : "");
  }
};

class P3CImpedance : public ::testing::TestWithParam<ZCase> {};

TEST_P(P3CImpedance, MatchesTheNodalSolutionOfItsCircuit) {
  const ZCase& c = GetParam();
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, c.subtype, v, c.fastlock);
  Network n = Draw(c.subtype, v, c.fastlock);
  const double fs[] = {10, 1e3, 3e4, 1e6};
  std::complex<double> grid[4];
  // The grid is compared with the single-frequency call by exact equality, so both paths must do
  // the same arithmetic, while the nodal solution is allowed a relative 1e-9.
  f->ImpedanceGrid(fs, 4, grid);
  for (int i = 0; i < 4; ++i) {
    const std::complex<double> expected = n.circuit.Solve(fs[i])[n.vco];
    EXPECT_NEAR(0.0, std::abs(f->Impedance(fs[i]) - expected) / std::abs(expected), 1e-9) << fs[i];
    EXPECT_EQ(grid[i], f->Impedance(fs[i]));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySubtype, P3CImpedance, ::testing::Values(
  ZCase{0, false}, ZCase{1, false}, ZCase{1, true}, ZCase{2, false}, ZCase{2, true}, ZCase{3, false},
  ZCase{3, true}, ZCase{4, false}, ZCase{4, true}, ZCase{16, false}, ZCase{17, false}
));
// clang-format on

class P3CNoise : public ::testing::TestWithParam<ZCase> {};

TEST_P(P3CNoise, IsTheSumOfItsResistorsAtTheVCONode) {
  const ZCase& c = GetParam();
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, c.subtype, v, c.fastlock);
  Network n = Draw(c.subtype, v, c.fastlock);
  for (double fr : {10.0, 1e3, 3e4, 1e6}) {
    // A ratio rather than a difference, so that the bound means the same at frequencies where the
    // noise is very small.
    EXPECT_NEAR(1.0, f->OutputNoiseDensity(fr) / passive::NodalNoise(n, fr), 1e-9) << fr;
  }
}

// The R2 noise is shaped with R1's own value, so the states in which R1 is switched (series forms outside
// fastlock, parallel forms in it) are left out here.
// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySubtype, P3CNoise, ::testing::Values(
  ZCase{0, false}, ZCase{1, false}, ZCase{3, false}, ZCase{2, true}, ZCase{4, true}, ZCase{16, false},
  ZCase{17, false}
));
// clang-format on

TEST(P3CNoise, SwitchedOffResistorsAddNothing) {
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, P3C::kSeriesSwitches, v, false);
  const double all = f->OutputNoiseDensity(1e3);
  // This Notify call takes R2 out of the noise sum. The change reaches OutputNoiseDensity through
  // ComputeCoefficients, hence the call after each one.
  ASSERT_EQ(1, f->R2.Notify(2, 2, 0));
  f->ComputeCoefficients(false);
  const double r1Branch = f->OutputNoiseDensity(1e3);
  EXPECT_LT(r1Branch, all);
  // R1 and R1a are in series outside fastlock: one transfer, shares by resistance.
  ASSERT_EQ(1, f->R1a.Notify(2, 2, 0));
  f->ComputeCoefficients(false);
  // Both resistors see the same transfer and their noise power goes with resistance, so R1 alone
  // keeps 4700 / 5520, about 0.851 of the branch.
  EXPECT_NEAR(v.r1 / (v.r1 + v.r1a), f->OutputNoiseDensity(1e3) / r1Branch, 1e-12);
  ASSERT_EQ(1, f->R1.Notify(2, 2, 0));
  f->ComputeCoefficients(false);
  // With every source off the sum must be exactly zero, not merely small.
  EXPECT_EQ(0.0, f->OutputNoiseDensity(1e3));
}

TEST(P3CImpedance, ReversedFormHasTheSameImpedanceForTheSameParts) {
  FilterWorld world;
  Parts v;
  // The strays sit at opposite nodes in the two forms, so the circuits hold the same parts only
  // without them.
  v.cv = v.cp = 0;
  auto standard = WithParts(world, P3C::kPlain, v, false);
  auto reversed = WithParts(world, P3C::kReversed, v, false);
  for (double fr : {10.0, 1e3, 3e4, 1e6}) {
    // Reciprocity: driving one end of a passive network and reading the other gives the same
    // transfer impedance in both directions. The noise has no such symmetry, because each resistor
    // is seen from a different output node.
    EXPECT_NEAR(
        0.0, std::abs(standard->Impedance(fr) - reversed->Impedance(fr)) / std::abs(standard->Impedance(fr)),
        1e-12);
    EXPECT_NE(standard->OutputNoiseDensity(fr), reversed->OutputNoiseDensity(fr));
  }
}

TEST(P3CComponents, PolesAreSortedAndComplexPolesFail) {
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, P3C::kPlain, v, false);
  EXPECT_LT(f->pole.Value(), f->pole2.Value());
  // The real poles of the network: the roots of its denominator 1 + j·a1·f + a2·f².
  const std::complex<double> z1 = f->Impedance(f->pole.Value() * 1e-6), zp = f->Impedance(f->pole.Value());
  EXPECT_GT(std::abs(z1), std::abs(zp));
  // A passive RC ladder always has real poles: only values no circuit has make them complex.
  f->C2.SetValue(-2e-8, 0);
  f->C1.SetValue(1e-8, 0);
  f->C3.SetValue(3e-8, 0);
  f->R2.SetValue(1000, 0);
  f->R1.SetValue(-375, 0);
  // With no strays the total is 10 - 20 + 30 = 20 nF. With R1·C2 = 7.5 us and R2·C3 = 30 us, the
  // first-order terms 3.75e-13, -6e-13 and 2.25e-13 cancel while the second-order term stays
  // positive at 2.25e-18, so the discriminant is negative.
  world.host.vcoCapacitance = world.host.pdCapacitance = 0;
  // R1·C2 fell from about 155 us to 7.5 us, so an analysis that stored its zero before failing
  // would change this value.
  const double zeroBefore = f->zero.Value();
  const XRecalc e = ErrorOf([&] { f->Synthesize(nullptr); });
  EXPECT_EQ(1600, e.code);
  EXPECT_EQ("P3C disc < 0", e.message);
  EXPECT_EQ(zeroBefore, f->zero.Value()) << "nothing stored";
}

TEST(P3CDesign, PolesTooCloseCannotBeRealised) {
  FilterWorld world;
  world.host.k = 10;
  auto f = Make(world, P3C::kPlain);
  // The frequencies are targets in this mode, so the 1 % spacing of the poles, 30 and 30.3 kHz,
  // reaches Synthesize.
  f->SetDesignMode(LoopFilter::kPoleZero);
  f->loopBandwidth.SetValue(10e3, 0);
  f->zero.SetValue(1e3, 0);
  f->pole.SetValue(30e3, 0);
  f->pole2.SetValue(30.3e3, 0);
  f->Design(nullptr);
  const XRecalc e = ErrorOf([&] { f->Synthesize(nullptr); });
  EXPECT_EQ(1503, e.code);
  EXPECT_EQ("Poles too close to realise circuit", e.message);
}

TEST(P3CDesign, UserR2BelowTheMinimumIsRaisedAndAboveItIsKept) {
  FilterWorld world;
  world.host.k = 10;
  // The world is declared outside and captured by reference, because it must outlive the filters
  // this returns.
  auto design = [&](double userR2) {
    auto f = Make(world, P3C::kPlain);
    f->loopBandwidth.SetValue(10e3, 0);
    f->phaseMargin.SetValue(50, 0);
    // The checked setter marks R2 as the user's; Design and Synthesize then start from it instead
    // of choosing one.
    EXPECT_EQ(1, f->R2.SetValueChecked(userR2, 0, 0));
    f->Design(nullptr);
    f->Synthesize(nullptr);
    return f;
  };
  // 1 ohm is far too low, so R2 comes back as the minimum itself. The later cases are scaled from
  // this result, not from a fixed number.
  auto low = design(1.0);
  const double rMin = low->R2.Value();
  EXPECT_GT(rMin, 1.0);
  for (ELDouble* p : {&low->C1, &low->C2, &low->C3}) EXPECT_GT(p->Value(), 0) << p->GetName();
  // Just below the minimum it is raised to the same value; above it is kept.
  EXPECT_DOUBLE_EQ(rMin, design(rMin * 0.99)->R2.Value());
  auto high = design(rMin * 3);
  // Exact equality: an allowed user value is passed through, not recomputed.
  EXPECT_EQ(rMin * 3, high->R2.Value());
  for (ELDouble* p : {&high->C1, &high->C2, &high->C3}) EXPECT_GT(p->Value(), 0) << p->GetName();
  // Without the 0.1 % margin the cubic's root leaves C2 or C1 at the edge: the margin keeps them apart.
  EXPECT_GT(low->C2.Value(), 0);
}

struct ParasiticCase {
  int subtype;
  double cv, cp;
  int code;
  int capacitor;  // 1 or 3: the one left at 1 fF
};

class P3CParasitics : public ::testing::TestWithParam<ParasiticCase> {};

// The error code follows the end of the filter, 1608 for the VCO and 1612 for the detector. Which
// capacitor is left over depends on the form: a large VCO stray uses up C3 in the standard form
// and C1 in the reversed one.
TEST_P(P3CParasitics, TooLargeLeaveTheirCapacitorAtOneFemtofarad) {
  const ParasiticCase& c = GetParam();
  FilterWorld world;
  world.host.k = 10;
  world.host.vcoCapacitance = c.cv;
  world.host.pdCapacitance = c.cp;
  auto f = Make(world, c.subtype);
  f->loopBandwidth.SetValue(10e3, 0);
  f->Design(nullptr);
  EXPECT_EQ(c.code, ErrorOf([&] { f->Synthesize(nullptr); }).code);
  EXPECT_EQ(1e-15, (c.capacitor == 1 ? f->C1 : f->C3).Value());
  // The effective value must equal the stray exactly. Adding the 1 fF placeholder to 1 uF would
  // give a different double, so this also shows that the coefficients do not count it.
  EXPECT_EQ(c.capacitor == 1 ? f->GetC1Effective() : f->GetC3Effective(),
            c.capacitor == 1 ? (c.subtype >= 16 ? c.cv : c.cp) : (c.subtype >= 16 ? c.cp : c.cv));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, P3CParasitics, ::testing::Values(
  ParasiticCase{0, 1e-6, 0, 1608, 3},   ParasiticCase{0, 0, 1e-6, 1612, 1},
  ParasiticCase{16, 0, 1e-6, 1612, 3},  ParasiticCase{16, 1e-6, 0, 1608, 1}
));
// clang-format on

TEST(P3CDiode, NewtonNeverTakesMoreThanSevenSteps) {
  // Keeps the largest count over the whole grid, which mixes both signs of drive with nine decades
  // of the factor a.
  int most = 0;
  for (double g : {-5.0, -0.3, -1e-3, 1e-6, 0.02, 0.1, 1.0, 5.0})
    for (double a : {1e-3, 1.0, 1e3, 1e6, 1e9}) {
      int used = 0;
      const double v = P3C::SolveDiodeVoltage(g, a, &used);
      EXPECT_LE(used, 7) << g << " " << a;
      most = std::max(most, used);
      // For example, g = 0.02 with a = 1e9 gives 2e-11 and returns at once, while g = 5 with the
      // same a gives 5e-9 and is iterated.
      if (std::fabs(g / a) <= 1e-9) {
        // Too little drive to open the diodes: no current, no iteration.
        EXPECT_EQ(0.0, v);
        EXPECT_EQ(0, used);
      } else if (used < 7) {
        // Converged: the equation holds to the stopping rule's 0.1 %.
        const double lhs = v + a * 2e-9 * std::sinh(v / 0.026);
        // Where the sinh term dominates, a relative error in v grows by about v/0.026, tenfold at
        // 0.26 V. The bound on the equation is therefore 1 % and not the stopping rule's 0.1 %.
        EXPECT_NEAR(g, lhs, 1e-2 * std::fabs(g) + 1e-12) << g << " " << a;
      }
    }
  // Guards the limit above against passing because nothing was iterated or counted.
  EXPECT_GT(most, 1);
  // Starts at -1 so that the expected 0 must be written even on the early return.
  int used = -1;
  EXPECT_EQ(0.0, P3C::SolveDiodeVoltage(1e-12, 1.0, &used));
  EXPECT_EQ(0, used);
}

// Nodes A, B, C charged to 1, 0 and 0.5 V and left to settle without drive, stepped to 2 ms.
double StepError(int subtype, int steps) {
  FilterWorld world;
  Parts v;
  // Without strays both forms obey the same equations, so the one matrix below serves subtypes 0
  // and 16.
  v.cv = v.cp = 0;
  auto f = WithParts(world, subtype, v, false);
  int next = 0;
  f->AllocateState(&next);
  Vector<double> x(3), y(3);
  IntegrationContext c;
  // InitState puts every node at 0 V; A and C are then overwritten and B keeps its zero.
  f->InitState(c, x, 0.0);
  x[0] = 1.0;
  x[2] = 0.5;
  // The end time is fixed at 20 us and only the step changes: 200 steps are 0.1 us each.
  const double t = 2e-5;
  c.stepLength = t / steps;
  // Rails far outside the 0 to 1 V range of the nodes, so no step is clamped.
  c.upperRail = 10;
  c.lowerRail = -10;
  for (int i = 0; i < steps; ++i) {
    EXPECT_EQ(1, f->TimeStep(c, y, x));
    // After the swap x holds the newest state, which is why the comparison below reads x whatever
    // the number of steps.
    std::swap(x, y);
  }
  // A: C1 to R1 (B, C2) and R2 (C, C3), as drawn.
  const double ga = 1 / v.r1, gc = 1 / v.r2;
  const passive::Matrix m = {
      {-(ga + gc) / v.c1, ga / v.c1, gc / v.c1}, {ga / v.c2, -ga / v.c2, 0}, {gc / v.c3, 0, -gc / v.c3}};
  const passive::Matrix e = passive::Exponential(m, t);
  double worst = 0;
  // The exact state is the matrix exponential times the starting vector (1, 0, 0.5). Column 1
  // drops out because B started at 0.
  for (int i = 0; i < 3; ++i) worst = std::max(worst, std::fabs(x[i] - (e[i][0] * 1.0 + e[i][2] * 0.5)));
  return worst;
}

TEST(P3CTimeStep, BackwardEulerErrorFallsAsOneOverN) {
  for (int subtype : {0, 16}) {
    // Each run halves the step of the one before; a first-order method then halves its error, so
    // both ratios must be close to 2.
    const double e1 = StepError(subtype, 200), e2 = StepError(subtype, 400), e3 = StepError(subtype, 800);
    EXPECT_LT(e1, 0.01) << subtype;
    EXPECT_NEAR(2.0, e1 / e2, 0.1) << subtype;
    EXPECT_NEAR(2.0, e2 / e3, 0.1) << subtype;
  }
}

TEST(P3CTimeStep, StateMatrixIsTheCircuitsNodalEquations) {
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, P3C::kPlain, v, false);
  // Starting at 1 checks that the filter writes at its own offset. Row 0 and u[0] stay zero as
  // proof that it keeps out of its neighbour's slot.
  int next = 1;
  f->AllocateState(&next);
  Vector<Vector<double>> m(4);
  for (int i = 0; i < 4; ++i) {
    m[i].dimension(4);
    m[i].Fill(0);
  }
  Vector<double> u(4);
  u.Fill(0);
  f->FillStateMatrix(m, u);
  // In the standard form the detector stray lies across C1 and the VCO stray across C3: 2.4 nF and
  // 0.98 nF.
  const double c1 = v.c1 + v.cp, c3 = v.c3 + v.cv;
  // Row 1 is the current balance at A divided by its capacitance: the diagonal sums both
  // conductances and the other two entries are the paths to B and C.
  EXPECT_DOUBLE_EQ(-(1 / v.r1 + 1 / v.r2) / c1, m[1][1]);
  EXPECT_DOUBLE_EQ(1 / (v.r1 * c1), m[1][2]);
  EXPECT_DOUBLE_EQ(1 / (v.r2 * c1), m[1][3]);
  EXPECT_DOUBLE_EQ(1 / (v.r1 * v.c2), m[2][1]);
  EXPECT_DOUBLE_EQ(-1 / (v.r1 * v.c2), m[2][2]);
  EXPECT_DOUBLE_EQ(1 / (v.r2 * c3), m[3][1]);
  EXPECT_DOUBLE_EQ(-1 / (v.r2 * c3), m[3][3]);
  // The drive vector is per unit of charge pump current, which enters at A alone, so only this
  // entry is set.
  EXPECT_DOUBLE_EQ(1 / c1, u[1]);
  EXPECT_EQ(0, m[0][0]);
  EXPECT_EQ(0, u[0]);
}

TEST(P3CTimeStep, DiodeFormFollowsTheReversedFormForSmallVoltages) {
  FilterWorld world;
  Parts v;
  auto reversed = WithParts(world, P3C::kReversed, v, false);
  auto diode = WithParts(world, P3C::kReversedDiode, v, false);
  int n1 = 0, n2 = 0;
  reversed->AllocateState(&n1);
  diode->AllocateState(&n2);
  Vector<double> a(3), b(3), c(3), d(3);
  IntegrationContext ca, cb;
  reversed->InitState(ca, a, 1.0);
  diode->InitState(cb, c, 1.0);
  // Both contexts get the same drive, so a difference in the states can only come from the diodes.
  // The 1.5 mV is far below the 0.026 V scale of the diode equation, where they carry almost no
  // current.
  for (IntegrationContext* ctx : {&ca, &cb}) {
    ctx->stepLength = 1e-7;
    ctx->outputCurrent = 1e-6;  // 1 uA through 1.5 kOhm: 1.5 mV across R2
  }
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(1, reversed->TimeStep(ca, b, a));
    ASSERT_EQ(1, diode->TimeStep(cb, d, c));
    std::swap(a, b);
    std::swap(c, d);
  }
  // Compares the movement away from the 1 V start; on the full voltages a difference of some
  // microvolts would disappear in a relative bound.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i] - 1.0, c[i] - 1.0, 1e-3 * std::fabs(a[i] - 1.0) + 1e-15) << i;
  // Node C must really have moved, or the comparison above would hold for two filters that stand
  // still.
  EXPECT_GT(a[2] - 1.0, 1e-6);
  EXPECT_EQ(a[0], ca.tuningVoltage) << "the reversed form's VCO node is A";
}

TEST(P3CTimeStep, ClampedStandardStepHoldsTheDetectorNode) {
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, P3C::kPlain, v, false);
  int next = 0;
  f->AllocateState(&next);
  Vector<double> a(3), b(3);
  IntegrationContext c;
  f->InitState(c, a, 1.0);
  // The detector node is held at the clamped voltage for this step instead of being driven by the
  // output current.
  c.clampState = IntegrationContext::kAtLowerRail;
  c.clampedVoltage = 0;
  c.outputCurrent = 0;
  c.stepLength = 1e-6;
  EXPECT_EQ(1, f->TimeStep(c, b, a));
  EXPECT_EQ(0, b[0]);
  // With A fixed at 0 V, B and C no longer affect each other and each discharges through its own
  // resistor. One implicit step divides by 1 + step/RC: g is about 0.0064 and h about 0.68, so C
  // falls from 1 V to about 0.595 V.
  const double g = 1e-6 / (v.r1 * v.c2), h = 1e-6 / (v.r2 * (v.c3 + v.cv));
  EXPECT_DOUBLE_EQ(1 / (1 + g), b[1]);
  EXPECT_DOUBLE_EQ(1 / (1 + h), b[2]);
  EXPECT_EQ(b[2], c.tuningVoltage);
  // The nodes around it push current back up: the detector node leaves the lower rail.
  EXPECT_EQ(IntegrationContext::kLinear, c.clampState);
}

struct FastlockCase {
  int subtype;
  // Effective resistances during and after fastlock, then the part of the charge that moves
  // between C2 and C1 when it ends.
  double r1Active, r2Active, r1After, r2After, share;
};

class P3CFastlock : public ::testing::TestWithParam<FastlockCase> {};

TEST_P(P3CFastlock, SwitchesTheResistorsAndMovesTheChargeAtTheEnd) {
  const FastlockCase& c = GetParam();
  FilterWorld world;
  world.host.fastlock = 1;
  Parts v;  // R1 4.7k, R1a 820, R2 1.5k, R2a 390
  // Without strays the charge divides by C1 and C2 as entered, which keeps the expected voltages
  // simple.
  v.cv = v.cp = 0;
  auto f = WithParts(world, c.subtype, v, true);
  int next = 0;
  f->AllocateState(&next);
  Vector<double> s(3);
  IntegrationContext ic;
  f->InitState(ic, s, 2.0);
  EXPECT_NEAR(c.r1Active, f->GetR1Effective(), 1e-9);
  EXPECT_NEAR(c.r2Active, f->GetR2Effective(), 1e-9);
  FastlockContext fl;
  fl.SetChargeTransfer(1e-10);
  // The host leaves fastlock before ApplyFastlock is called, so the filter returns to its normal
  // resistors and redistributes the charge in one call.
  world.host.fastlock = 0;
  f->ApplyFastlock(fl, s);
  EXPECT_NEAR(c.r1After, f->GetR1Effective(), 1e-9);
  EXPECT_NEAR(c.r2After, f->GetR2Effective(), 1e-9);
  // What C1 gains C2 loses, so total charge is kept. For a share of 1, 1e-10 C raises A by about
  // 45 mV and lowers B by about 3 mV; the series forms move 0.851 of that. C3 takes no part.
  EXPECT_DOUBLE_EQ(2.0 + c.share * 1e-10 / v.c1, s[0]);
  EXPECT_DOUBLE_EQ(2.0 - c.share * 1e-10 / v.c2, s[1]);
  EXPECT_EQ(2.0, s[2]);
}

// The parallel values, about 698 and 310 ohms, which the table expects during fastlock.
const double kR1p = 4.7e3 * 820 / (4.7e3 + 820), kR2p = 1.5e3 * 390 / (1.5e3 + 390);
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, P3CFastlock, ::testing::Values(
  FastlockCase{0, 4.7e3, 1.5e3, 4.7e3,       1.5e3, 0},
  FastlockCase{1, kR1p,  1.5e3, 4.7e3,       1.5e3, 1},
  FastlockCase{2, 4.7e3, 1.5e3, 4.7e3 + 820, 1.5e3, 4.7e3 / (4.7e3 + 820)},
  FastlockCase{3, kR1p,  kR2p,  4.7e3,       1.5e3, 1},
  FastlockCase{4, 4.7e3, kR2p,  4.7e3 + 820, 1.5e3, 4.7e3 / (4.7e3 + 820)}
));
// clang-format on

TEST(P3CSwitchRules, SecondSwitchTakesR2OverFMinusOne) {
  FilterWorld world;
  world.host.k = 10;
  world.host.fastlockFactor = 5;
  auto f = Make(world, P3C::kParallelSwitches);
  f->loopBandwidth.SetValue(10e3, 0);
  f->Design(nullptr);
  f->Synthesize(nullptr);
  // With a factor of 5 the switched resistor is R/4, and R in parallel with R/4 is R/5: the
  // resistance falls by the whole factor.
  EXPECT_DOUBLE_EQ(f->R2.Value() / 4, f->R2a.Value());
  EXPECT_DOUBLE_EQ(f->R1.Value() / 4, f->R1a.Value());
  world.host.fastlockFactor = 1;
  // A marker that shows whether the second Synthesize writes R2a at all.
  f->R2a.SetValue(777, 0);
  f->Synthesize(nullptr);
  EXPECT_EQ(777, f->R2a.Value()) << "f = 1: no switching resistor, never R2/0";
}

TEST(P3CBoard, NetlistBySubtypeAndR1aForEveryFastlockForm) {
  // Indexed by subtype 0 to 4; X and Y stand for the texts of R1a and R2a, filled in below.
  const char* const kTails[] = {"", "\nUse Fastlock\nR1a = X\n", "\nUse Fastlock A\nR1a = X\n",
                                "\nUse Fastlock\nR1a = X\nR2a = Y\n", "\nUse Fastlock A\nR1a = X\nR2a = Y\n"};
  for (int subtype : {0, 1, 2, 3, 4, 16}) {
    FilterWorld world;
    auto f = Make(world, subtype);
    std::string text;
    EXPECT_EQ(1, f->GetEvalBoardNetlist(text));
    // Subtype 16 lies beyond the table, and its netlist has no fastlock part.
    std::string tail = subtype <= 4 ? kTails[subtype] : "";
    if (auto at = tail.find('X'); at != std::string::npos) tail.replace(at, 1, f->R1a.GetText());
    if (auto at = tail.find('Y'); at != std::string::npos) tail.replace(at, 1, f->R2a.GetText());
    EXPECT_EQ("CPP_3C\nC1 = " + f->C1.GetText() + "\nR1 = " + f->R1.GetText() + "\nC2 = " + f->C2.GetText() +
                  "\nR2 = " + f->R2.GetText() + "\nC3 = " + f->C3.GetText() + "\n" + tail,
              text)
        << subtype;
    passive::FakeBoard board;
    EXPECT_EQ(1, f->ExportEvalBoard(board));
    const bool r1a = subtype >= 1 && subtype <= 4;
    EXPECT_EQ(r1a, board.calls.find("R1a=") != std::string::npos) << subtype;
    // C1 must be the first component the board receives, so its text starts the record of calls.
    EXPECT_EQ(0u, board.calls.find("C1=")) << board.calls;
  }
}

using passive::BytesOf;

TEST(P3CArchive, WritesVersionSubtypeThenC1C2C3R1R2R1aR2a) {
  FilterWorld world;
  auto f = Make(world, P3C::kSeriesSwitches);
  f->C3.SetValue(4.7e-10, 0);
  f->R2a.SetValue(330, 0);
  std::vector<std::uint8_t> expected = BytesOf([&](platform::Archive& ar) { f->LoopFilter::Serialize(ar); });
  // Low byte first: version 2 in two bytes, then subtype 4 in four. The capacitors come before the
  // resistors, and R2a is last.
  for (std::uint8_t b : {2, 0, 4, 0, 0, 0}) expected.push_back(b);
  for (ELDouble* p : {&f->C1, &f->C2, &f->C3, &f->R1, &f->R2, &f->R1a, &f->R2a}) {
    const auto part = BytesOf([&](platform::Archive& ar) { p->Serialize(ar); });
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(expected, BytesOf([&](platform::Archive& ar) { f->Serialize(ar); }));
}

TEST(P3CArchive, Version1HasNoR2aAndANewerVersionIsRefused) {
  FilterWorld world;
  auto writer = Make(world, P3C::kParallelSwitches);
  writer->R1a.SetValue(111, 0);
  // The old layout is put together by hand, because Serialize now writes version 2: the base part,
  // version 1 with subtype 3, then six components without R2a.
  std::vector<std::uint8_t> bytes =
      BytesOf([&](platform::Archive& ar) { writer->LoopFilter::Serialize(ar); });
  for (std::uint8_t b : {1, 0, 3, 0, 0, 0}) bytes.push_back(b);
  for (ELDouble* p : {&writer->C1, &writer->C2, &writer->C3, &writer->R1, &writer->R2, &writer->R1a}) {
    const auto part = BytesOf([&](platform::Archive& ar) { p->Serialize(ar); });
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  auto reader = Make(world, P3C::kPlain);
  // A marker: version 1 holds nothing for R2a, so loading must leave this value as it was.
  reader->R2a.SetValue(555, 0);
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  reader->Serialize(ar);
  EXPECT_EQ(P3C::kParallelSwitches, reader->GetSubtype());
  EXPECT_EQ(111, reader->R1a.Value());
  EXPECT_EQ(555, reader->R2a.Value());
  EXPECT_NE(nullptr, reader->FindComponent(16)) << "the stored subtype has R2a";

  // Overwrites the version's low byte, which directly follows the base part, with one above the
  // current version.
  bytes[BytesOf([&](platform::Archive& a) { writer->LoopFilter::Serialize(a); }).size()] = 3;
  auto refusing = Make(world, P3C::kPlain);
  platform::Archive newer = platform::Archive::FromBytes(bytes);
  EXPECT_THROW(refusing->Serialize(newer), platform::ArchiveError);
  // The bytes carry subtype 3, so a filter that is still kPlain shows that the version was refused
  // before the subtype was stored.
  EXPECT_EQ(P3C::kPlain, refusing->GetSubtype());
}

}  // namespace
