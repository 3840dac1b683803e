// Tests of the pole/zero design from bandwidth and phase margin and of the loop-bandwidth finder.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <vector>

#include "design/LoopFilterContext.h"
#include "foundation/Exceptions.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/TestFilter.h"

namespace {

using Complex = std::complex<double>;
const double kDeg = 3.14159265358979323846 / 180.0;

class Design : public ::testing::Test {
 protected:
  FilterWorld world;
  LoopFilterContext ctx;
};

struct PoleZeroCase {
  const char* what;
  int pole2, q;
  double pm;
  double t, pole2Value, qValue;  // t and the further poles from the worked examples
  friend void PrintTo(const PoleZeroCase& c, std::ostream* os) { *os << c.what; }
};

class PhaseMarginMode : public Design, public ::testing::WithParamInterface<PoleZeroCase> {};

// The phase of the whole loop at F, from the circuit: an integrator (the host's
// K/(j f)), an ideal integrating filter with the zero and pole found, and the
// further pole or pole pair.
double LoopPhaseAtBandwidth(const TestFilter& f, int withPole2, int withQ) {
  const double F = f.loopBandwidth.Value();
  Complex p = Complex(0, -1) / F;                                                          // host
  p *= Complex(1, F / f.zero.Value()) / (Complex(0, F) * Complex(1, F / f.pole.Value()));  // filter
  if (withPole2) {
    const double x = F / f.pole2.Value();
    p /= withQ ? Complex(1 - x * x, x / f.q.Value()) : Complex(1, x);
  }
  return std::atan2(p.imag(), p.real()) / kDeg + 180.0;
}

TEST_P(PhaseMarginMode, PlacesZeroAndPoleSymmetricallyAboutTheBandwidth) {
  const PoleZeroCase& c = GetParam();
  ctx.phaseMargin = c.pm;
  TestFilter f(ctx, &world.source, &world.host, c.pole2, 0, c.q);
  f.Design(nullptr);
  EXPECT_NEAR(1000.0 / c.t, f.zero.Value(), 1e-3);
  EXPECT_NEAR(1000.0 * c.t, f.pole.Value(), 1e-2);
  if (c.pole2) {
    EXPECT_NEAR(c.pole2Value, f.pole2.Value(), 1e-9);
  }
  if (c.q) {
    EXPECT_NEAR(c.qValue, f.q.Value(), 1e-12);
  }
  // The design gives the asked phase margin at the bandwidth...
  EXPECT_NEAR(c.pm, LoopPhaseAtBandwidth(f, c.pole2, c.q), 1e-9);
  // ... and the reverse design reads it back.
  f.SetDesignMode(LoopFilter::kPoleZero);
  f.phaseMargin.SetValue(0, 0);
  f.Design(nullptr);
  EXPECT_NEAR(c.pm, f.phaseMargin.Value(), 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(WorkedExamples, PhaseMarginMode, ::testing::Values(
  PoleZeroCase{"no further pole", 0, 0, 45, 2.41421356, 0, 0},
  PoleZeroCase{"real pole 2", 1, 0, 45, 2.80141, 10000, 0},
  PoleZeroCase{"complex pole pair", 1, 1, 45, 3.35228, 3300, 1.6},
  PoleZeroCase{"wider margin", 0, 0, 60, 3.73205081, 0, 0}   // tan 75 deg
));
// clang-format on

TEST_F(Design, PoleZeroModeOfTheDefaultContext) {
  ctx.designMode = 1;
  TestFilter f(ctx, &world.source, &world.host);
  f.Design(nullptr);
  // atan(1000/300) - atan(1000/3000) in degrees.
  EXPECT_NEAR(54.8658, f.phaseMargin.Value(), 1e-4);
}

TEST_F(Design, UserOverrideOfPole2CountsOnlyAboveTheBandwidth) {
  TestFilter f(ctx, &world.source, &world.host, 1);
  ASSERT_EQ(1, f.pole2.SetValueChecked(1000, 0, 0));  // at F: ignored
  f.Design(nullptr);
  EXPECT_EQ(10000, f.pole2.Value());
  ASSERT_EQ(1, f.pole2.SetValueChecked(2000, 0, 0));
  f.Design(nullptr);
  EXPECT_EQ(2000, f.pole2.Value());
}

TEST_F(Design, Pole3IsPlacedAtThirtyTimesTheBandwidth) {
  TestFilter f(ctx, &world.source, &world.host, 1, 1);
  f.Design(nullptr);
  EXPECT_EQ(30000, f.pole3.Value());
  // t = tan((45 + 5.7106 + 1.9092)/2 + 45) with atan(1/10) and atan(1/30).
  const double t = std::tan(((45 + std::atan(0.1) / kDeg + std::atan(1.0 / 30) / kDeg) / 2 + 45) * kDeg);
  EXPECT_NEAR(1000 / t, f.zero.Value(), 1e-9);
}

TEST_F(Design, PhaseOfTheLoopWithoutFilterShiftsTheDesign) {
  // An extra 20 degrees of lag in the loop: the filter must lead by 20 more.
  world.host.gain = [](double f) { return Complex(0, -1e6 / f) * std::polar(1.0, -20 * kDeg); };
  TestFilter f(ctx, &world.source, &world.host);
  f.Design(nullptr);
  EXPECT_NEAR(1000 / std::tan(((45 + 20) / 2.0 + 45) * kDeg), f.zero.Value(), 1e-9);
  // An inverting filter over a loop of opposite sign designs the same.
  world.host.gain = [](double f) { return Complex(0, 1e6 / f); };
  TestFilter inverting(ctx, &world.source, &world.host);
  inverting.sign = -1;
  inverting.Design(nullptr);
  EXPECT_NEAR(1000 / std::tan(67.5 * kDeg), inverting.zero.Value(), 1e-9);
}

struct FailureCase {
  const char* what;
  int mode, pole2;
  double pm, zero, pole;
  int code;
  const char* text;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }
};

class DesignFailure : public Design, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DesignFailure, ThrowsItsCodeAndText) {
  const FailureCase& c = GetParam();
  ctx.designMode = c.mode;
  ctx.phaseMargin = c.pm;
  ctx.zero = c.zero;
  ctx.pole = c.pole;
  TestFilter f(ctx, &world.source, &world.host, c.pole2);
  try {
    f.Design(nullptr);
    FAIL() << "no failure";
  } catch (const XRecalc& e) {
    EXPECT_EQ(c.code, e.code);
    EXPECT_EQ(c.text, e.message);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DesignFailure, ::testing::Values(
  FailureCase{"margin reaches 90 deg of lead", 0, 0, 90, 300, 3000, 1600, " Loop Filter - 001"},
  FailureCase{"margin beyond with pole 2", 0, 1, 85, 300, 3000, 1503,
              " Frequency of 'Pole 2 Loc.' is too low, unable to synthesise loop filter"},
  FailureCase{"pole below zero", 1, 0, 45, 3000, 300, 1503, " Zero Frequency must be less than pole frequencies"},
  FailureCase{"pole at zero", 1, 0, 45, 300, 300, 1503, " Zero Frequency must be less than pole frequencies"}
));
// clang-format on

TEST_F(Design, ComponentsModeDesignsNothing) {
  TestFilter f(ctx, &world.source, &world.host);
  f.SetDesignMode(LoopFilter::kComponents);
  f.Design(nullptr);
  EXPECT_EQ(300, f.zero.Value());
  EXPECT_EQ(0, world.host.gainCalls);
}

// --- The bandwidth finder ---

struct Probe {
  double f, level;
};

class Finder : public Design {
 protected:
  // The loop gain is the host's alone (the filter's Z is 1); every point tried is recorded.
  void Gain(std::function<Complex(double)> g) {
    world.host.gain = [this, g](double f) {
      const Complex p = g(f);
      probes.push_back({f, 10 * std::log10(std::norm(p) + 1e-12)});
      return p;
    };
  }
  std::vector<Probe> probes;
  TestFilter filter{ctx, &world.source, &world.host};
};

TEST_F(Finder, StopsAtHalfADecibelAndInterpolatesTheFinalBracket) {
  // Not a straight line in log f, so interpolation is not exact and the rule shows.
  Gain([](double f) { return Complex(1, f / 300) * 2.5e7 / (Complex(0, f) * Complex(0, f)); });
  double pm = -1;
  const double found = filter.FindLoopBandwidth(world.doc.GetRecalcManager(), &pm);
  ASSERT_GE(probes.size(), 4u);
  probes.pop_back();  // the phase-margin evaluation
  EXPECT_DOUBLE_EQ(100, probes[0].f);
  // The final bracket: the latest point on each side of 0 dB.
  const Probe* lower = nullptr;
  const Probe* upper = nullptr;
  for (const Probe& p : probes) (p.level > 0 ? lower : upper) = &p;
  ASSERT_TRUE(lower && upper);
  EXPECT_LE(lower->level - upper->level, 0.5);
  const double uL = std::log10(lower->f), uH = std::log10(upper->f);
  const double u = (uH * lower->level - uL * upper->level) / (lower->level - upper->level);
  EXPECT_NEAR(std::pow(10, u), found, 1e-9 * found);
  // The bracket before the last step was still wider than 0.5 dB.
  const Probe& last = probes.back();
  const Probe* other = &last == lower ? upper : lower;
  double previous = 0;
  for (std::size_t i = 0; i + 1 < probes.size(); ++i)
    if ((probes[i].level > 0) == (last.level > 0)) previous = probes[i].level;
  EXPECT_GT(std::fabs(previous - other->level), 0.5);
  // The true crossing of |G| = 1 lies close by.
  const double exact = std::abs(Complex(1, found / 300) * 2.5e7 / (found * found));
  EXPECT_NEAR(1.0, exact, 0.06);
  // Phase margin: 180 - 180 + atan(f/300).
  EXPECT_NEAR(std::atan(found / 300) / kDeg, pm, 1e-9);
}

TEST_F(Finder, AStraightLineLoopIsFoundExactly) {
  Gain([](double f) { return std::polar(std::pow(12345.0 / f, 2), -135 * kDeg); });
  double pm = 0;
  EXPECT_NEAR(12345.0, filter.FindLoopBandwidth(nullptr, &pm), 1e-6);
  EXPECT_NEAR(45.0, pm, 1e-9);
}

TEST_F(Finder, AGainAbove0dBAt100HzStartsUpwardAt1kHz) {
  Gain([](double f) { return Complex(0, -5e4 / f); });
  EXPECT_NEAR(5e4, filter.FindLoopBandwidth(nullptr, nullptr), 1e-6);
  EXPECT_DOUBLE_EQ(100, probes[0].f);
  EXPECT_DOUBLE_EQ(1000, probes[1].f);
}

TEST_F(Finder, AboveUnityBeyond1GHzWarnsAndGivesOne) {
  Gain([](double f) { return Complex(0, -1e12 / f); });
  double pm = -7;
  EXPECT_EQ(1.0, filter.FindLoopBandwidth(world.doc.GetRecalcManager(), &pm));
  EXPECT_EQ(-7, pm);
  EXPECT_NE(std::string::npos, world.Log().find("Warning 601- Internal Error - LBW failed to converge"));
  double highest = 0;
  for (const Probe& p : probes) highest = std::max(highest, p.f);
  EXPECT_NEAR(1e9, highest, 1);
}

TEST_F(Finder, ZeroLoopGainIsAnError) {
  Gain([](double) { return Complex(0, 0); });
  try {
    filter.FindLoopBandwidth(nullptr, nullptr);
    FAIL();
  } catch (const XRecalc& e) {
    EXPECT_EQ(1505, e.code);
  }
}

TEST_F(Finder, ALoopWithoutIntegratorEndsWithAnError) {
  Gain([](double) { return Complex(0.5, 0); });
  try {
    filter.FindLoopBandwidth(nullptr, nullptr);
    FAIL();
  } catch (const XRecalc& e) {
    EXPECT_EQ(1503, e.code);
    EXPECT_NE(std::string::npos, e.message.find("no integrator"));
  }
  ASSERT_EQ(9u, probes.size());
  EXPECT_NEAR(1e-6, probes.back().f, 1e-18);
}

}  // namespace
