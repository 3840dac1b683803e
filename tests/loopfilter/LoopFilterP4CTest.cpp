// The passive four-capacitor filter: synthesis and analysis, Z(f) and noise against a nodal solution, the
// design failures, stepping against the exact solution, fastlock and archive.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>

#include "foundation/Vector.h"
#include "loopfilter/LoopFilterP4C.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"
#include "tests/loopfilter/NodalSolver.h"
#include "tests/loopfilter/PassiveFixtures.h"

namespace {

using P4C = LoopFilterP4C;
using passive::ErrorOf;

std::unique_ptr<P4C> Make(FilterWorld& w, int subtype) { return passive::Make<P4C>(w, 5, subtype); }

// Mode 0 designs from the phase margin and mode 1 from the poles and the zero; cv is the VCO input
// capacitance in farads, which acts in parallel with C4.
struct RoundTripCase {
  int subtype;
  int mode;
  double cv;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << "subtype " << c.subtype << " mode " << c.mode << " cv " << c.cv;
  }
};

class P4CRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Design and Synthesize first turn the targets into parts. The same parts are then analysed in
// Components mode, and the zero, poles and bandwidth found there must agree with what the filter
// held after the synthesis.
TEST_P(P4CRoundTrip, ComponentsAnalysedGiveBackTheTargets) {
  const RoundTripCase& c = GetParam();
  FilterWorld world;
  world.host.k = 10;
  world.host.vcoCapacitance = c.cv;
  world.host.pdCapacitance = 1e-9;  // not modelled at node A
  auto f = Make(world, c.subtype);
  f->SetDesignMode(c.mode);
  f->loopBandwidth.SetValue(10e3, 0);
  f->phaseMargin.SetValue(50, 0);
  f->zero.SetValue(2e3, 0);
  f->pole.SetValue(40e3, 0);
  f->pole2.SetValue(90e3, 0);
  f->pole3.SetValue(250e3, 0);
  f->Design(nullptr);
  f->Synthesize(nullptr);
  // Read back after the synthesis instead of reusing the literals above, since the mode decides
  // which of these the filter computes for itself.
  const double zero = f->zero.Value(), p1 = f->pole.Value(), p2 = f->pole2.Value(), p3 = f->pole3.Value();
  const double pm = f->phaseMargin.Value();
  // The loop gain |Z| k / f is 1 at the bandwidth: with k = 10 and f = 10 kHz, |Z| must come out
  // as 1000 ohm.
  EXPECT_NEAR(1.0, std::abs(f->Impedance(10e3)) * 10 / 10e3, 1e-9);
  for (ELDouble* p : {&f->C1, &f->C2, &f->C3, &f->C4, &f->R1, &f->R2, &f->R3}) EXPECT_GT(p->Value(), 0);
  if (c.subtype == P4C::kParallelSwitch) {
    EXPECT_EQ(f->R1.Value(), f->R1a.Value());
  }
  f->SetDesignMode(LoopFilter::kComponents);
  f->Synthesize(nullptr);
  // The zero depends on the single product R1 C2, while the three poles are the roots of a cubic
  // in the parts, which costs more digits.
  EXPECT_NEAR(1.0, f->zero.Value() / zero, 1e-9);
  EXPECT_NEAR(1.0, f->pole.Value() / p1, 1e-6);
  EXPECT_NEAR(1.0, f->pole2.Value() / p2, 1e-6);
  EXPECT_NEAR(1.0, f->pole3.Value() / p3, 1e-6);
  EXPECT_NEAR(1.0, f->loopBandwidth.Value() / 10e3, 0.01);
  // Pole / Zero mode states the margin without pole 3; the analysis counts it.
  if (c.mode == LoopFilter::kPhaseMargin) {
    EXPECT_NEAR(pm, f->phaseMargin.Value(), 0.5);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySubtype, P4CRoundTrip, ::testing::Values(
  RoundTripCase{0, 0, 0}, RoundTripCase{0, 1, 0}, RoundTripCase{0, 1, 2e-11}, RoundTripCase{1, 0, 2e-11}
));
// clang-format on

struct Parts {
  double c1 = 2.2e-9, r1 = 4.7e3, c2 = 3.3e-8, r2 = 1.5e3, c3 = 6.8e-10, r3 = 2.2e3, c4 = 3.9e-10, r1a = 820;
  double cv = 3e-10;
};

std::unique_ptr<P4C> WithParts(FilterWorld& world, int subtype, const Parts& v, bool fastlock) {
  world.host.vcoCapacitance = v.cv;
  // The model leaves this capacitance out. If it were counted, C1 would act as 2.7e-9 F instead of
  // 2.2e-9 F and the comparisons with Draw would fail.
  world.host.pdCapacitance = 5e-10;
  auto f = Make(world, subtype);
  f->SetDesignMode(LoopFilter::kComponents);
  f->C1.SetValue(v.c1, 0);
  f->R1.SetValue(v.r1, 0);
  f->C2.SetValue(v.c2, 0);
  f->R2.SetValue(v.r2, 0);
  f->C3.SetValue(v.c3, 0);
  f->R3.SetValue(v.r3, 0);
  f->C4.SetValue(v.c4, 0);
  f->R1a.SetValue(v.r1a, 0);
  f->Synthesize(nullptr);
  // The fastlock state goes in before the coefficients are computed, because the effective R1
  // depends on it when the subtype has a switched R1a.
  world.host.fastlock = fastlock;
  f->ComputeCoefficients(false);
  return f;
}

using passive::Network;

// Builds the same ladder from its nodes, with no formula taken from the filter: R1 and C2 in
// series hang on the detector node a, R2 leads to C3 at cn and R3 to C4 at the VCO node d. Node 0
// is ground.
Network Draw(const Parts& v, bool r1aIn) {
  Network n;
  Circuit& c = n.circuit;
  const int a = c.Node(), b = c.Node(), cn = c.Node(), d = c.Node();
  n.pd = a;
  n.vco = d;
  // With 1 A injected, the voltage solved at the VCO node is numerically the impedance from
  // detector current to tuning voltage.
  c.Inject(a, 1.0);
  c.C(a, 0, v.c1);
  c.C(b, 0, v.c2);
  c.C(cn, 0, v.c3);
  c.C(d, 0, v.c4 + v.cv);
  auto r = [&](int p, int q, double ohms) {
    c.R(p, q, ohms);
    n.resistors.push_back({p, q, ohms});
  };
  r(a, b, v.r1);
  if (r1aIn) r(a, b, v.r1a);
  r(a, cn, v.r2);
  r(cn, d, v.r3);
  return n;
}

TEST(P4CImpedance, MatchesTheNodalSolutionOfItsCircuit) {
  for (int subtype : {0, 1}) {
    FilterWorld world;
    Parts v;
    auto f = WithParts(world, subtype, v, false);
    Network n = Draw(v, false);
    const double fs[] = {10, 1e3, 3e4, 1e6};
    std::complex<double> grid[4];
    f->ImpedanceGrid(fs, 4, grid);
    for (int i = 0; i < 4; ++i) {
      const std::complex<double> expected = n.circuit.Solve(fs[i])[n.vco];
      EXPECT_NEAR(0.0, std::abs(f->Impedance(fs[i]) - expected) / std::abs(expected), 1e-9) << fs[i];
      EXPECT_EQ(grid[i], f->Impedance(fs[i]));
    }
  }
}

struct NoiseCase {
  int subtype;
  bool fastlock;
};

class P4CNoise : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(P4CNoise, IsTheSumOfItsResistorsAtTheVCONode) {
  const NoiseCase& c = GetParam();
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, c.subtype, v, c.fastlock);
  // R1a conducts in one of the four cases, subtype 1 with fastlock on; the plain form ignores
  // fastlock and keeps its three resistors.
  Network n = Draw(v, c.subtype == 1 && c.fastlock);
  for (double fr : {10.0, 1e3, 3e4, 1e6}) {
    EXPECT_NEAR(1.0, f->OutputNoiseDensity(fr) / passive::NodalNoise(n, fr), 1e-9) << fr;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, P4CNoise, ::testing::Values(
  NoiseCase{0, false}, NoiseCase{0, true}, NoiseCase{1, false}, NoiseCase{1, true}
));
// clang-format on

TEST(P4CNoise, SwitchedOffResistorsAddNothing) {
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, P4C::kPlain, v, false);
  EXPECT_GT(f->OutputNoiseDensity(1e3), 0.0);
  for (ELDouble* r : {&f->R1, &f->R2, &f->R3}) ASSERT_EQ(1, r->Notify(2, 2, 0));
  f->ComputeCoefficients(false);
  EXPECT_EQ(0.0, f->OutputNoiseDensity(1e3));
}

TEST(P4CComponents, OneRealRootFails) {
  FilterWorld world;
  Parts v;
  v.c3 = -1e-9;  // values no circuit has: a passive ladder's poles are real
  v.r3 = -1e3;
  v.c1 = 1e-8;
  v.r1 = v.r2 = 1e3;
  v.c2 = 1e-7;
  v.c4 = 1e-9;
  v.cv = 0;
  const XRecalc e = ErrorOf([&] { WithParts(world, P4C::kPlain, v, false); });
  EXPECT_EQ(1600, e.code);
  EXPECT_EQ("P4C < 3 real roots", e.message);
}

TEST(P4CDesign, TooLargeVCOCapacitanceLeavesC4AtOneFemtofarad) {
  FilterWorld world;
  world.host.k = 10;
  world.host.vcoCapacitance = 1e-6;
  auto f = Make(world, P4C::kPlain);
  f->loopBandwidth.SetValue(10e3, 0);
  f->Design(nullptr);
  // The failure is raised late, after R3 and C4 have been written, unlike the pole order check in
  // the next test.
  EXPECT_EQ(1608, ErrorOf([&] { f->Synthesize(nullptr); }).code);
  EXPECT_EQ(1e-15, f->C4.Value());
  // Exactly the VCO capacitance: 1e-6 + 1e-15 is a different double, so the femtofarad written to
  // C4 is not in this value.
  EXPECT_EQ(1e-6, f->GetC4Effective());
  EXPECT_NE(1000, f->R3.Value()) << "the ladder before C4 is written";
}

TEST(P4CDesign, PolesOutOfOrderAreRefusedBeforeAnythingIsWritten) {
  FilterWorld world;
  world.host.k = 10;
  auto f = Make(world, P4C::kPlain);
  f->SetDesignMode(LoopFilter::kPoleZero);
  f->loopBandwidth.SetValue(10e3, 0);
  f->zero.SetValue(5e3, 0);
  f->pole.SetValue(30e3, 0);
  f->pole2.SetValue(60e3, 0);
  // Pole 3 at 20 kHz lies below the first pole at 30 kHz, which is the disorder the synthesis must
  // refuse.
  f->pole3.SetValue(20e3, 0);
  f->Design(nullptr);
  const XRecalc e = ErrorOf([&] { f->Synthesize(nullptr); });
  EXPECT_EQ(1503, e.code);
  EXPECT_EQ("Poles too close to realise circuit", e.message);
  EXPECT_EQ(1000, f->R1.Value());
  EXPECT_EQ(1e-7, f->C2.Value());
}

// Node A charged to 1 V, the others at 0, left to settle without drive.
double StepError(int steps) {
  FilterWorld world;
  Parts v;
  v.cv = 0;
  auto f = WithParts(world, P4C::kPlain, v, false);
  int next = 0;
  f->AllocateState(&next);
  EXPECT_EQ(4, next);
  Vector<double> x(4), y(4);
  IntegrationContext c;
  f->InitState(c, x, 0.0);
  // The start vector is (1, 0, 0, 0), which makes the exact solution the first column of the
  // matrix exponential.
  x[0] = 1.0;
  const double t = 2e-5;
  // The total time stays at 20 us whatever the step count, e.g. 200 steps of 0.1 us, so the errors
  // can be compared.
  c.stepLength = t / steps;
  c.upperRail = 10;
  c.lowerRail = -10;
  for (int i = 0; i < steps; ++i) {
    EXPECT_EQ(1, f->TimeStep(c, y, x));
    std::swap(x, y);
  }
  EXPECT_EQ(x[3], c.tuningVoltage);
  const double g1 = 1 / v.r1, g2 = 1 / v.r2, g3 = 1 / v.r3;
  // Kirchhoff's current law at each node, divided by that node's capacitance. Each row sums to
  // zero because the resistors join nodes and none goes to ground.
  const passive::Matrix m = {{-(g1 + g2) / v.c1, g1 / v.c1, g2 / v.c1, 0},
                             {g1 / v.c2, -g1 / v.c2, 0, 0},
                             {g2 / v.c3, 0, -(g2 + g3) / v.c3, g3 / v.c3},
                             {0, 0, g3 / v.c4, -g3 / v.c4}};
  const passive::Matrix e = passive::Exponential(m, t);
  double worst = 0;
  for (int i = 0; i < 4; ++i) worst = std::max(worst, std::fabs(x[i] - e[i][0]));
  return worst;
}

TEST(P4CTimeStep, BackwardEulerErrorFallsAsOneOverN) {
  // A first-order method halves its error when the step is halved; the bound on e1 keeps the
  // ratios from being met by large, meaningless errors.
  const double e1 = StepError(200), e2 = StepError(400), e3 = StepError(800);
  EXPECT_LT(e1, 0.01);
  EXPECT_NEAR(2.0, e1 / e2, 0.1);
  EXPECT_NEAR(2.0, e2 / e3, 0.1);
}

TEST(P4CTimeStep, ClampedStepHoldsTheDetectorNodeForTheWholeStep) {
  FilterWorld world;
  Parts v;
  auto f = WithParts(world, P4C::kPlain, v, false);
  int next = 0;
  f->AllocateState(&next);
  Vector<double> a(4), b(4);
  IntegrationContext c;
  f->InitState(c, a, 1.0);
  c.clampState = IntegrationContext::kAtUpperRail;
  c.clampedVoltage = 5;
  c.outputCurrent = 0;  // the nodes draw current from the rail: it lets go, but only after this step
  c.stepLength = 1e-6;
  EXPECT_EQ(1, f->TimeStep(c, b, a));
  EXPECT_EQ(IntegrationContext::kLinear, c.clampState);
  EXPECT_EQ(5, b[0]);
  // Backward Euler for C2 with node A held at 5 V: b1 = 1 + g (5 - b1). Here g is 1e-6 / 1.551e-4,
  // about 0.00645, and b1 about 1.0256 V.
  const double g = 1e-6 / (v.r1 * v.c2);
  EXPECT_DOUBLE_EQ((1 + 5 * g) / (1 + g), b[1]);
  EXPECT_EQ(b[3], c.tuningVoltage);
}

TEST(P4CFastlock, PlainFormKeepsR1AndBothMoveTheChargeAtTheEnd) {
  for (int subtype : {0, 1}) {
    FilterWorld world;
    Parts v;
    auto f = WithParts(world, subtype, v, true);
    int next = 0;
    f->AllocateState(&next);
    Vector<double> s(4);
    IntegrationContext c;
    f->InitState(c, s, 1.0);
    // For subtype 1 the parallel pair is 4700 * 820 / 5520, about 698 ohm.
    EXPECT_NEAR(subtype ? v.r1 * v.r1a / (v.r1 + v.r1a) : v.r1, f->GetR1Effective(), 1e-9) << subtype;
    FastlockContext fl;
    fl.SetChargeTransfer(2e-11);
    world.host.fastlock = 0;
    f->ApplyFastlock(fl, s);
    EXPECT_EQ(v.r1, f->GetR1Effective());
    EXPECT_DOUBLE_EQ(1 + 2e-11 / v.c1, s[0]) << "C1's own value: the detector's capacitance is not modelled";
    // The charge leaves C2 and enters C1: 2e-11 C lifts C1 by about 9.1 mV and lowers the larger
    // C2 by about 0.61 mV.
    EXPECT_DOUBLE_EQ(1 - 2e-11 / v.c2, s[1]);
  }
}

TEST(P4CBoard, HasNone) {
  FilterWorld world;
  auto f = Make(world, P4C::kParallelSwitch);
  std::string text;
  EXPECT_EQ(0, f->GetEvalBoardNetlist(text));
  EXPECT_EQ("Eval boards not available for this filter", text);
  passive::FakeBoard board;
  EXPECT_EQ(0, f->ExportEvalBoard(board));
  EXPECT_EQ("error Eval boards not available for this filter;", board.calls);
}

using passive::BytesOf;

TEST(P4CArchive, WritesVersionSubtypeThenC1ToC4R1R2R3R1a) {
  FilterWorld world;
  auto f = Make(world, P4C::kParallelSwitch);
  f->R3.SetValue(3300, 0);
  std::vector<std::uint8_t> expected = BytesOf([&](platform::Archive& ar) { f->LoopFilter::Serialize(ar); });
  for (std::uint8_t b : {1, 0, 1, 0, 0, 0}) expected.push_back(b);
  for (ELDouble* p : {&f->C1, &f->C2, &f->C3, &f->C4, &f->R1, &f->R2, &f->R3, &f->R1a}) {
    const auto part = BytesOf([&](platform::Archive& ar) { p->Serialize(ar); });
    expected.insert(expected.end(), part.begin(), part.end());
  }
  const auto written = BytesOf([&](platform::Archive& ar) { f->Serialize(ar); });
  EXPECT_EQ(expected, written);

  auto reader = Make(world, P4C::kParallelSwitch);
  platform::Archive in = platform::Archive::FromBytes(written);
  reader->Serialize(in);
  EXPECT_EQ(3300, reader->R3.Value());
  std::vector<std::uint8_t> newer = written;
  // The base record's length is the offset of the derived version's low byte; 2 makes the record
  // newer than the reader knows.
  newer[BytesOf([&](platform::Archive& ar) { f->LoopFilter::Serialize(ar); }).size()] = 2;
  platform::Archive refused = platform::Archive::FromBytes(newer);
  // A marker that differs from the stored 3300: it survives because the version is checked before
  // R3 is read.
  reader->R3.SetValue(10, 0);
  EXPECT_THROW(reader->Serialize(refused), platform::ArchiveError);
  EXPECT_EQ(10, reader->R3.Value());
}

}  // namespace
