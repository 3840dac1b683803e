// Z(f) of every active charge-pump topology against a nodal solution of its circuit, and the response edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <ostream>

#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/NodalSolver.h"

namespace {

using Complex = std::complex<double>;
using A = LoopFilterA_CP;

// Distinct values, so that a component taken for another shows.
struct Values {
  double c1 = 2.2e-9, r1 = 4.7e3, r1a = 820, c2 = 3.3e-8, r2 = 1.5e3, c3 = 6.8e-10, r3 = 2.2e3, r4 = 3.9e3,
         l1 = 2.7e-3, c4 = 1.2e-9, c5 = 5.6e-10, c6 = 8.2e-10, r5 = 1.8e3, r6 = 680, av = 2.5;
  double sw1 = 50, sw3 = 30;  // fastlock switch resistances
};

// The circuit of a topology as its networks are described, with the
// charge-pump current of 1 A into the phase-detector node; returns the output node.
int Build(Circuit& c, int type, const Values& v, bool fastlock) {
  const int pd = c.Node();
  c.Inject(pd, 1.0);
  auto inverting = [&](bool inputRC) {
    int inv = pd;
    if (inputRC) {
      inv = c.Node();
      c.C(pd, 0, v.c1);
      c.R(pd, inv, v.r1);
    }
    return inv;
  };
  auto opAmp = [&](int inv) {
    const int out = c.Node();
    c.OpAmp(0, inv, out);
    return out;
  };
  auto seriesFeedback = [&](int inv, int out) {  // R2 in series with C2
    const int m = c.Node();
    c.R(inv, m, v.r2);
    c.C(m, out, v.c2);
  };
  auto splitFeedback = [&](int inv, int out) {  // C2 in series with (R2 || C3)
    const int m = c.Node();
    c.C(inv, m, v.c2);
    c.R(m, out, v.r2);
    c.C(m, out, v.c3);
  };
  auto parallelFeedback = [&](int inv, int out) {  // C3 in parallel with (R2 + C2)
    const int m = c.Node();
    c.C(inv, out, v.c3);
    c.R(inv, m, v.r2);
    c.C(m, out, v.c2);
  };
  auto rc = [&](int in, double r, double cap) {
    const int o = c.Node();
    c.R(in, o, r);
    c.C(o, 0, cap);
    return o;
  };
  auto rlc = [&](int in, double r, double l, double cap) {
    const int m = c.Node(), o = c.Node();
    c.R(in, m, r);
    c.L(m, o, l);
    c.C(o, 0, cap);
    return o;
  };
  // The passive charge-pump network: C1 to ground, the R1 branch in series with C2 to ground.
  auto chargePump = [&](int branchType) {
    c.C(pd, 0, v.c1);
    const int m = c.Node();
    switch (branchType) {
      case 16:
        c.R(pd, m, v.r1);
        if (fastlock) c.R(pd, m, v.r1a);
        break;
      case 17:
        if (fastlock) {
          c.R(pd, m, v.r1);
        } else {
          const int x = c.Node();
          c.R(pd, x, v.r1);
          c.R(x, m, v.r1a);
        }
        break;
      case 10:
        c.R(pd, m, v.r1);
        if (fastlock) c.R(pd, m, v.r4 + v.sw1);
        break;
      case 11: {
        const int x = c.Node();
        c.R(pd, x, v.r1);
        c.R(x, m, v.r4);
        if (fastlock) c.R(x, m, v.sw1);
        break;
      }
      default:
        c.R(pd, m, v.r1);
        break;
    }
    c.C(m, 0, v.c2);
  };
  auto nonInverting = [&] {
    const int inv = c.Node(), out = c.Node();
    c.OpAmp(pd, inv, out);
    c.R(inv, 0, v.r3);
    c.R(out, inv, v.r4);
    return out;
  };
  switch (type) {
    case 1: {
      const int inv = inverting(true), out = opAmp(inv);
      seriesFeedback(inv, out);
      return out;
    }
    case 2: {
      const int inv = inverting(false), out = opAmp(inv);
      seriesFeedback(inv, out);
      return rc(out, v.r3, v.c3);
    }
    case 3: {
      const int inv = inverting(true), out = opAmp(inv);
      seriesFeedback(inv, out);
      return rc(out, v.r3, v.c3);
    }
    case 4:
    case 5: {
      const int inv = inverting(type == 5), out = opAmp(inv);
      splitFeedback(inv, out);
      return out;
    }
    case 12:
    case 13:
    case 14:
    case 15: {
      const int inv = inverting(type == 13 || type == 15), out = opAmp(inv);
      if (type == 12 || type == 13)
        splitFeedback(inv, out);
      else
        parallelFeedback(inv, out);
      return rc(out, v.r3, v.c4);
    }
    case 19: {
      const int inv = inverting(false), out = opAmp(inv);
      splitFeedback(inv, out);
      return rlc(out, v.r3, v.l1, v.c4);
    }
    case 20: {
      const int inv = inverting(true), out = opAmp(inv);
      seriesFeedback(inv, out);
      return rlc(out, v.r3, v.l1, v.c3);
    }
    case 9:
    case 16:
    case 17:
    case 18: {
      chargePump(type);
      const int amp = nonInverting();
      return type == 18 ? rlc(amp, v.r2, v.l1, v.c3) : rc(amp, v.r2, v.c3);
    }
    case 10:
    case 11: {
      chargePump(type);
      const int amp = c.Node();
      c.Gain(pd, amp, 2 * v.av);
      const int out = rlc(amp, v.r2, v.l1, v.c3);
      if (fastlock) c.R(amp, out, v.r3 + v.sw3);
      return out;
    }
    case 21:
    case 22: {
      chargePump(type == 21 ? 10 : 11);
      const int amp = c.Node(), n1 = c.Node(), n2 = c.Node(), m = c.Node(), out = c.Node();
      c.Gain(pd, amp, 2 * v.av);
      c.R(amp, n1, v.r2);
      c.C(n1, 0, v.c4);
      c.L(n1, n2, v.l1);
      c.R(n1, m, v.r5);
      c.C(m, n2, v.c5);
      c.C(n2, 0, v.c3);
      c.R(n2, out, v.r6);
      c.C(out, 0, v.c6);
      if (fastlock) c.R(amp, out, v.r3 + v.sw3);
      return out;
    }
    default:
      return 0;
  }
}

// A filter of the type with the values, its totals those of a loop without
// parasitic capacitances, and its response built.
std::unique_ptr<A> MakeFilter(FilterWorld& world, int type, const Values& v, int flag) {
  LoopFilterContext ctx;
  LoopFilterType entry;
  entry.family = 3;
  entry.subtype = type;
  auto f = std::make_unique<A>(ctx, entry, &world.source, &world.host);
  const std::pair<A::Component, double> set[] = {
      {A::C1, v.c1}, {A::R1, v.r1}, {A::R1a, v.r1a}, {A::C2, v.c2}, {A::R2, v.r2}, {A::C3, v.c3}, {A::R3, v.r3},
      {A::R4, v.r4}, {A::L1, v.l1}, {A::C4, v.c4}, {A::C5, v.c5}, {A::C6, v.c6}, {A::R5, v.r5}, {A::R6, v.r6}};
  for (const auto& [c, x] : set) f->Part(c).SetValue(x, 0);
  f->opAmp.gain.SetValue(v.av, 0);
  f->derived.c1Total = v.c1;
  f->derived.c3Total = v.c3;
  f->derived.c4Total = v.c4;
  f->derived.c6Total = v.c6;
  f->BuildResponseCoefficients(flag);
  return f;
}

struct ZCase {
  int type;
  bool fastlock;
  friend void PrintTo(const ZCase& c, std::ostream* os) {
    *os << "type " << c.type << (c.fastlock ? " fastlock" : "");
  }
};

class Transimpedance : public ::testing::TestWithParam<ZCase> {};

TEST_P(Transimpedance, MatchesTheNodalSolutionOfItsCircuit) {
  const ZCase& c = GetParam();
  FilterWorld world;
  world.host.fastlock = c.fastlock ? 1 : 0;
  Values v;
  std::unique_ptr<A> filter = MakeFilter(world, c.type, v, 0);
  Circuit circuit;
  const int out = Build(circuit, c.type, v, c.fastlock);
  const double fs[] = {3, 100, 2000, 50e3, 1e6, 2e7};
  std::vector<Complex> grid(6);
  filter->ImpedanceGrid(fs, 6, grid.data());
  for (int i = 0; i < 6; ++i) {
    const Complex expected = circuit.Solve(fs[i])[out];
    const Complex z = filter->Impedance(fs[i]);
    EXPECT_NEAR(0.0, std::abs(z - expected) / std::abs(expected), 1e-9) << "f = " << fs[i] << " Z " << z
                                                                        << " nodal " << expected;
    EXPECT_EQ(z, grid[i]) << "grid at f = " << fs[i];
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryTopology, Transimpedance, ::testing::Values(
  ZCase{1, false}, ZCase{2, false}, ZCase{3, false}, ZCase{4, false}, ZCase{5, false}, ZCase{9, false},
  ZCase{10, false}, ZCase{11, false}, ZCase{12, false}, ZCase{13, false}, ZCase{14, false}, ZCase{15, false},
  ZCase{16, false}, ZCase{17, false}, ZCase{18, false}, ZCase{19, false}, ZCase{20, false}, ZCase{21, false},
  ZCase{22, false},
  ZCase{10, true}, ZCase{11, true}, ZCase{16, true}, ZCase{17, true}, ZCase{21, true}, ZCase{22, true}
));
// clang-format on

TEST(Response, FastlockIsAskedOnlyAfterSynthesis) {
  FilterWorld world;
  world.host.fastlock = 1;
  Values v;
  MakeFilter(world, 10, v, 1);
  EXPECT_EQ(0, world.host.fastlockQueries);
  MakeFilter(world, 10, v, 0);
  EXPECT_EQ(1, world.host.fastlockQueries);
}

TEST(Response, PoleOrderEdgeCases) {
  FilterWorld world;
  Values v;
  v.r2 = 0;  // type 1 with Kn = 0: Z = j Ki/f / (1 + j f T1)
  std::unique_ptr<A> one = MakeFilter(world, 1, v, 1);
  const double f = 1234;
  const double ki = 1 / (2 * 3.14159265358979323846 * v.c2), t1 = 2 * 3.14159265358979323846 * v.r1 * v.c1;
  const Complex expected = Complex(0, ki / f) / Complex(1, f * t1);
  EXPECT_NEAR(0, std::abs(one->Impedance(f) - expected) / std::abs(expected), 1e-12);

  Values w;
  std::unique_ptr<A> two = MakeFilter(world, 3, w, 1);
  // Where 1 + f^2 A2 = 0: f = 1/(2 pi sqrt(R1 C1 R3 C3)), and Z = N / (j f T1).
  const double pi2 = 2 * 3.14159265358979323846;
  const double fr = 1 / (pi2 * std::sqrt(w.r1 * w.c1 * w.r3 * w.c3));
  const Complex n(-w.r2, 1 / (pi2 * w.c2 * fr));
  const Complex atResonance = n / Complex(0, fr * pi2 * (w.r1 * w.c1 + w.r3 * w.c3));
  EXPECT_NEAR(0, std::abs(two->Impedance(fr) - atResonance) / std::abs(atResonance), 1e-9);
}

TEST(Response, Type14AndType12WithTheSameDesignRespondAlike) {
  FilterWorld world;
  Values twelve;
  Values fourteen = twelve;
  // Type 14's feedback for the same Zero, feedback pole and total capacitance.
  const double k = 1 + twelve.c3 / twelve.c2;
  fourteen.c2 = twelve.c2 / k;
  fourteen.c3 = twelve.c3 / k;
  fourteen.r2 = twelve.r2 * k * k;
  const A::Response a = MakeFilter(world, 12, twelve, 1)->GetResponse();
  const A::Response b = MakeFilter(world, 14, fourteen, 1)->GetResponse();
  EXPECT_NEAR(a.Kn, b.Kn, 1e-9 * std::fabs(a.Kn));
  EXPECT_NEAR(a.Ki, b.Ki, 1e-9 * std::fabs(a.Ki));
  EXPECT_NEAR(a.T1, b.T1, 1e-9 * std::fabs(a.T1));
  EXPECT_NEAR(a.A2, b.A2, 1e-9 * std::fabs(a.A2));
}

}  // namespace
