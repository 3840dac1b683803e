// Z(f) of every active charge-pump topology against a nodal solution of its circuit, and the response edge
// cases.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <ostream>

#include "dataflow/YARange.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/NodalSolver.h"
#include "tests/loopfilter/TopologyCircuits.h"

namespace {

using Complex = std::complex<double>;
using A = LoopFilterA_CP;
using namespace topology_circuits;

// One topology number with the fastlock state to solve it in. PrintTo makes a failing case print
// as, for example, "type 10 fastlock".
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
  // The last argument is 0 so that the filter asks the host for its fastlock state; with 1 it
  // would not ask, and the fastlock cases would be compared with the wrong circuit.
  std::unique_ptr<A> filter = MakeFilter(world, c.type, v, 0);
  Circuit circuit;
  // The circuit is built from the same component values as the filter, and the returned node
  // number picks the output voltage out of the solution vector.
  const int out = Build(circuit, c.type, v, c.fastlock);
  const double fs[] = {3, 100, 2000, 50e3, 1e6, 2e7};
  std::vector<Complex> grid(6);
  filter->ImpedanceGrid(fs, 6, grid.data());
  for (int i = 0; i < 6; ++i) {
    const Complex expected = circuit.Solve(fs[i])[out];
    const Complex z = filter->Impedance(fs[i]);
    // The error is taken relative to the nodal value, so one tolerance serves from 3 Hz to 20 MHz
    // however much the magnitude of Z changes.
    EXPECT_NEAR(0.0, std::abs(z - expected) / std::abs(expected), 1e-9)
        << "f = " << fs[i] << " Z " << z << " nodal " << expected;
    // Exact equality: the grid call must give the same bits as the single-point call, not merely a
    // close value.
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
  // The query counter accumulates over both filters, so the final 1 belongs to this call alone.
  MakeFilter(world, 10, v, 0);
  EXPECT_EQ(1, world.host.fastlockQueries);
}

TEST(Response, PoleOrderEdgeCases) {
  FilterWorld world;
  Values v;
  v.r2 = 0;  // type 1 with Kn = 0: Z = j Ki/f / (1 + j f T1)
  std::unique_ptr<A> one = MakeFilter(world, 1, v, 1);
  const double f = 1234;
  // With R2 at zero the feedback is C2 alone, and the inverting integrator gives -1/(j 2 pi f C2)
  // = j Ki/f.
  const double ki = 1 / (2 * 3.14159265358979323846 * v.c2), t1 = 2 * 3.14159265358979323846 * v.r1 * v.c1;
  const Complex expected = Complex(0, ki / f) / Complex(1, f * t1);
  EXPECT_NEAR(0, std::abs(one->Impedance(f) - expected) / std::abs(expected), 1e-12);

  Values w;
  std::unique_ptr<A> two = MakeFilter(world, 3, w, 1);
  // Where 1 + f^2 A2 = 0: f = 1/(2 pi sqrt(R1 C1 R3 C3)), and Z = N / (j f T1).
  const double pi2 = 2 * 3.14159265358979323846;
  // The denominator (1 + j f a)(1 + j f b) has real part 1 - f^2 a b, with a = 2 pi R1 C1 and b =
  // 2 pi R3 C3. It vanishes at this frequency, leaving j f (a + b).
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
  // If C3 were a quarter of C2, k would be 1.25: C2 becomes 0.8 and C3 0.2 of the old C2, which
  // together make up the old C2, and R2 grows by 1.5625.
  fourteen.c2 = twelve.c2 / k;
  fourteen.c3 = twelve.c3 / k;
  fourteen.r2 = twelve.r2 * k * k;
  // The response is copied, because the temporary filter is destroyed at the end of this
  // statement.
  const A::Response a = MakeFilter(world, 12, twelve, 1)->GetResponse();
  const A::Response b = MakeFilter(world, 14, fourteen, 1)->GetResponse();
  EXPECT_NEAR(a.Kn, b.Kn, 1e-9 * std::fabs(a.Kn));
  EXPECT_NEAR(a.Ki, b.Ki, 1e-9 * std::fabs(a.Ki));
  EXPECT_NEAR(a.T1, b.T1, 1e-9 * std::fabs(a.T1));
  EXPECT_NEAR(a.A2, b.A2, 1e-9 * std::fabs(a.A2));
}

TEST(Response, ARangeIsEvaluatedPointByPoint) {
  FilterWorld world;
  Values v;
  for (int type : {13, 21}) {
    std::unique_ptr<A> f = MakeFilter(world, type, v, 1);
    YALogarithmicRange range(10, 1e7, 61, 0);
    Vector<Complex> out(range.GetCount());
    f->ImpedanceRange(range, out);
    for (int i = 0; i < range.GetCount(); ++i)
      EXPECT_EQ(f->Impedance(range.ValueAt(i)), out[i]) << type << " " << i;
  }
  // An unregistered topology number has pole order 0 and no coefficients: Z is 0.
  std::unique_ptr<A> none = MakeFilter(world, 7, v, 1);
  YALogarithmicRange range(10, 1e3, 3, 0);
  Vector<Complex> out(3);
  // A nonzero fill shows that the range call really writes the zero, rather than leaving the
  // output untouched.
  out.Fill(Complex(5, 5));
  none->ImpedanceRange(range, out);
  EXPECT_EQ(Complex(0, 0), out[1]);
  EXPECT_EQ(0.0, none->OutputNoiseDensity(100));
}

}  // namespace
