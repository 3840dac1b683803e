// Output noise density of the active charge-pump filter: its sources summed through a nodal solution, and
// noise off.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>

#include "tests/loopfilter/TopologyCircuits.h"

namespace {

using namespace topology_circuits;
const double kFourKT = 1.656e-20;

// Op-amp noise of the tests: white voltage and current noise, a 1/f corner on the voltage noise.
constexpr double kIn = 2e-12, kCorner = 100;
constexpr double kVn = 3e-9;

std::unique_ptr<A> NoisyFilter(FilterWorld& world, int type, const Values& v, double vn = kVn,
                               double in = kIn) {
  std::unique_ptr<A> f = MakeFilter(world, type, v, 1);
  if (f->opAmp.GetKind() != YAOpAmp::kDiffAmp) f->opAmp.choice.SelectByText("custom", 1);
  f->opAmp.voltageNoise.SetValue(vn, 0);
  f->opAmp.currentNoise.SetValue(in, 0);
  f->opAmp.voltageCorner.SetValue(kCorner, 0);
  f->BuildResponseCoefficients(1);
  return f;
}

// The output noise of the circuit: every resistor's thermal current 4kT/R
// across it, the op amp's current noise into its inverting input and its
// voltage noise at its non-inverting input, each through its own solution.
double NodalNoise(int type, const Values& v, double f, double vn, double in) {
  auto solve = [&](auto addSource) {
    Circuit c;
    OpAmpNodes amp;
    amp.plus = c.Node();
    const int out = Build(c, type, v, false, &amp, 0.0);
    // The non-inverting input follows a drive node that only the voltage noise feeds.
    const int drive = c.Node();
    c.R(drive, 0, 1.0);
    c.Gain(drive, amp.plus, 1.0);
    addSource(c, amp, drive);
    return std::norm(c.Solve(f)[out]);
  };
  double total = 0;
  Circuit probe;
  OpAmpNodes probeAmp;
  probeAmp.plus = probe.Node();
  Build(probe, type, v, false, &probeAmp, 0.0);
  const std::vector<Circuit::Resistor> rs = probe.Resistors();
  for (std::size_t i = 0; i < rs.size(); ++i) {
    total += kFourKT / rs[i].ohms * solve([&](Circuit& c, OpAmpNodes&, int) {
               c.Inject(rs[i].a, 1.0);
               c.Inject(rs[i].b, -1.0);
             });
  }
  total += in * in * solve([&](Circuit& c, OpAmpNodes& a, int) { c.Inject(a.minus, 1.0); });
  total +=
      vn * vn * (1 + kCorner / f) * solve([&](Circuit& c, OpAmpNodes&, int drive) { c.Inject(drive, 1.0); });
  return total;
}

struct NoiseCase {
  int type;
  double vn, in;
  friend void PrintTo(const NoiseCase& c, std::ostream* os) {
    *os << "type " << c.type << " vn " << c.vn << " in " << c.in;
  }
};

class NoiseOfTopology : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(NoiseOfTopology, IsTheSumOfItsSourcesAtTheOutput) {
  FilterWorld world;
  Values v;
  const int type = GetParam().type;
  const double vn = GetParam().vn, in = GetParam().in;
  std::unique_ptr<A> filter = NoisyFilter(world, type, v, vn, in);
  const double fs[] = {10, 300, 5000, 80e3, 2e6};
  double grid[5];
  filter->NoiseDensityGrid(fs, 5, grid);
  for (int i = 0; i < 5; ++i) {
    const double expected = NodalNoise(type, v, fs[i], vn, in);
    const double s = filter->OutputNoiseDensity(fs[i]);
    EXPECT_NEAR(1.0, s / expected, 1e-9) << "f = " << fs[i] << " S " << s << " nodal " << expected;
    EXPECT_EQ(s, grid[i]);
  }
}

// Types 13 and 15 take the op amp's voltage noise through unity gain (below), so
// their resistor and current noise are checked here without it. The amplifier
// types are checked for their resistor noise alone: their op-amp terms treat one
// current source at both inputs, which has no circuit of its own here.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Physical, NoiseOfTopology, ::testing::Values(
  NoiseCase{1, 3e-9, 2e-12}, NoiseCase{2, 3e-9, 2e-12}, NoiseCase{3, 3e-9, 2e-12}, NoiseCase{4, 3e-9, 2e-12},
  NoiseCase{5, 3e-9, 2e-12}, NoiseCase{12, 3e-9, 2e-12}, NoiseCase{13, 0, 2e-12}, NoiseCase{14, 3e-9, 2e-12},
  NoiseCase{15, 0, 2e-12}, NoiseCase{19, 3e-9, 2e-12}, NoiseCase{20, 3e-9, 2e-12},
  NoiseCase{9, 0, 0}, NoiseCase{16, 0, 0}, NoiseCase{17, 0, 0}, NoiseCase{18, 0, 0}
));
// clang-format on

// With parasitic capacitances the stored capacitors at the charge-pump node (C1 of the amplifier types) and
// at the VCO input (their C3, the C4 of the post-filter types) are the designed totals less them, while the
// nodes of the circuit hold the totals: impedance and noise must follow the totals.
class ParasiticsOfTopology : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(ParasiticsOfTopology, ImpedanceAndNoiseFollowTheTotalsAtTheNodes) {
  FilterWorld world;
  Values v;
  const int type = GetParam().type;
  const double vn = GetParam().vn, in = GetParam().in;
  std::unique_ptr<A> filter = NoisyFilter(world, type, v, vn, in);
  const double parasitic = 2e-10;
  const bool postFilter = type >= 12 && type <= 15;
  for (A::Component c : {A::C1, A::C3, A::C4})
    if ((c == A::C4) == postFilter) filter->Part(c).SetValue(filter->Value(c) - parasitic, 0);
  filter->BuildResponseCoefficients(1);
  Circuit circuit;
  const int out = Build(circuit, type, v, false);
  for (double f : {10.0, 300.0, 5000.0, 80e3, 2e6}) {
    const std::complex<double> expected = circuit.Solve(f)[out];
    EXPECT_NEAR(0.0, std::abs(filter->Impedance(f) - expected) / std::abs(expected), 1e-9) << "f = " << f;
    EXPECT_NEAR(1.0, filter->OutputNoiseDensity(f) / NodalNoise(type, v, f, vn, in), 1e-9) << "f = " << f;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PostAndInputTotals, ParasiticsOfTopology, ::testing::Values(
  NoiseCase{12, 3e-9, 2e-12}, NoiseCase{13, 0, 2e-12}, NoiseCase{14, 3e-9, 2e-12}, NoiseCase{15, 0, 2e-12},
  NoiseCase{9, 0, 0}, NoiseCase{16, 0, 0}, NoiseCase{17, 0, 0}, NoiseCase{18, 0, 0}
));
// clang-format on

TEST(NoiseOfTopology, Types13And15PassTheVoltageNoiseThroughThePostFilterOnly) {
  for (int type : {13, 15}) {
    FilterWorld world;
    Values v;
    const double f = 5000;
    const double with = NoisyFilter(world, type, v, 3e-9)->OutputNoiseDensity(f);
    const double without = NoisyFilter(world, type, v, 0)->OutputNoiseDensity(f);
    const double post = 2 * 3.14159265358979323846 * f * v.r3 * v.c4;
    EXPECT_NEAR(1.0, (with - without) / (9e-18 * (1 + kCorner / f) / (1 + post * post)), 1e-9) << type;
  }
}

class NoiseOff : public ::testing::TestWithParam<int> {};

TEST_P(NoiseOff, ResistorsAndOpAmpSilencedGiveExactlyZero) {
  FilterWorld world;
  Values v;
  std::unique_ptr<A> filter = NoisyFilter(world, GetParam(), v);
  EXPECT_GT(filter->OutputNoiseDensity(1000), 0.0);
  for (A::Component r : {A::R1, A::R2, A::R3, A::R4, A::R5, A::R6}) {
    ASSERT_EQ(1, filter->Part(r).Notify(2, 2, 0));  // the noise icon clicked
    ASSERT_NE(0u, filter->Part(r).GetStateFlags() & ELDoubleFlags::NoiseOff);
  }
  filter->opAmp.voltageNoise.SetValue(0, 0);
  filter->opAmp.currentNoise.SetValue(0, 0);
  filter->BuildResponseCoefficients(1);
  for (double nr : filter->GetResponse().NR) EXPECT_EQ(0.0, nr);
  for (double f : {1.0, 1000.0, 1e6}) EXPECT_EQ(0.0, filter->OutputNoiseDensity(f)) << f;
}

INSTANTIATE_TEST_SUITE_P(EveryTopology, NoiseOff,
                         ::testing::Values(1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                           22));

TEST(ResistorNoise, DensitiesOfTheirBranches) {
  FilterWorld world;
  Values v;
  const A::Response one = MakeFilter(world, 1, v, 1)->GetResponse();
  EXPECT_DOUBLE_EQ((v.c1 / v.c2) * (v.c1 / v.c2) * kFourKT * v.r1, one.NR[0]);
  EXPECT_DOUBLE_EQ(kFourKT * v.r2, one.NR[1]);
  EXPECT_EQ(0.0, one.NR[2]);  // type 1 has no R3
  EXPECT_DOUBLE_EQ(kFourKT / v.r1, MakeFilter(world, 13, v, 1)->GetResponse().NR[0]);
  world.host.fastlock = 1;
  const A::Response ten = MakeFilter(world, 10, v, 0)->GetResponse();
  EXPECT_DOUBLE_EQ(kFourKT * (v.r3 + v.sw3), ten.NR[2]);
  const A::Response plus = MakeFilter(world, 22, v, 0)->GetResponse();
  EXPECT_DOUBLE_EQ(kFourKT * v.r6, plus.NR[3]);
  EXPECT_DOUBLE_EQ(kFourKT * v.r5, plus.NR[4]);
}

TEST(ResistorNoise, SwitchedPlusNetworkIgnoresTheInductorBranch) {
  FilterWorld world;
  world.host.fastlock = 1;
  Values v;
  std::unique_ptr<A> a = NoisyFilter(world, 21, v);
  a->BuildResponseCoefficients(0);
  Values w = v;
  w.r5 *= 3;
  w.l1 *= 5;
  w.c5 *= 7;
  std::unique_ptr<A> b = NoisyFilter(world, 21, w);
  b->BuildResponseCoefficients(0);
  // S = (NR3 + d)/(1 + (w C6 / G)^2): R5, L1 and C5 do not enter.
  for (double f : {100.0, 1e4, 1e6})
    EXPECT_DOUBLE_EQ(a->OutputNoiseDensity(f), b->OutputNoiseDensity(f)) << f;
  const double g = 1 / (v.r3 + v.sw3), x = 2 * 3.14159265358979323846 * 1e4 * v.c6 / g;
  const double f = 1e4, F = f * f;
  const A::Response& r = a->GetResponse();
  const double e = kVn * kVn * (1 + kCorner / f), i = kIn * kIn;
  const double d = (r.Ki * r.Ki / F + r.Kn * r.Kn) * i + (e + r.diffNR1) * v.av * v.av;
  EXPECT_NEAR(1.0, a->OutputNoiseDensity(f) / ((r.NR[2] + d) / (1 + x * x)), 1e-12);
  // Without fastlock the network's own form applies, and R5 does matter.
  world.host.fastlock = 0;
  a->BuildResponseCoefficients(0);
  b->BuildResponseCoefficients(0);
  EXPECT_NE(a->OutputNoiseDensity(1e4), b->OutputNoiseDensity(1e4));
}

}  // namespace
