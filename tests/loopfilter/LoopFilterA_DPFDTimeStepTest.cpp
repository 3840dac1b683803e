// Tests of the differential active filter in the time simulation: layout, start, equivalent voltage outputs,
// the step against the circuit's own behaviour, the post-filter and the op amp held at a rail.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "foundation/Exceptions.h"
#include "loopfilter/LoopFilterA_DPFD.h"
#include "models/IntegrationContext.h"
#include "tests/loopfilter/DpfdFixtures.h"

namespace {

using D = LoopFilterA_DPFD;

// A filter with round components, its state laid out from 0 and started at v
// with both outputs at the high level q.
struct Started {
  Started(DpfdWorld& w, int subtype, double v, double q = 5.0) : f(w.Make(subtype)) {
    f->Part(D::R1).SetValue(1000, 0);
    f->Part(D::Rx).SetValue(subtype >= 7 ? 100 : 0, 0);
    f->Part(D::C1).SetValue(1e-9, 0);
    f->Part(D::R2).SetValue(1500, 0);
    f->Part(D::C2).SetValue(1e-7, 0);
    f->Part(D::R3).SetValue(200, 0);
    f->Part(D::C3).SetValue(2e-9, 0);
    f->ComputeCoefficients();
    int n = 0;
    f->AllocateState(&n);
    old.dimension(n);
    next.dimension(n);
    c.outputOneHigh = q;
    c.outputOneLevel = q;
    c.outputTwoLevel = q;
    c.stepLength = 1e-7;
    f->InitState(c, old, v);
  }
  // One step; accepted steps move on, rejected ones count like the loop counts them.
  int Step() {
    const int ok = f->TimeStep(c, next, old);
    if (ok) {
      for (int i = 0; i < old.n; ++i) old[i] = next[i];
      c.consecutiveRejections = 0;
    } else {
      ++c.consecutiveRejections;
    }
    return ok;
  }
  double Output() { return f->GetOutputVoltage(old); }
  int Entry(D::Entry e) const { return f->GetStateIndexes()[e]; }

  std::unique_ptr<D> f;
  IntegrationContext c;
  Vector<double> old, next;
};

struct LayoutCase {
  int subtype;
  std::vector<int> entries;  // s0 .. s7
  int counter;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "subtype " << c.subtype; }
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ClaimsConsecutiveEntries) {
  const LayoutCase& c = GetParam();
  DpfdWorld w;
  std::unique_ptr<D> f = w.Make(c.subtype);
  int counter = 10;
  f->AllocateState(&counter);
  EXPECT_EQ(c.counter, counter);
  std::vector<int> got(f->GetStateIndexes(), f->GetStateIndexes() + 8);
  EXPECT_EQ(c.entries, got);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Layout, ::testing::Values(
  LayoutCase{1, {10, 11, 12, 13, -1, -1, 14, 15}, 16},
  LayoutCase{5, {10, 11, 12, 13, 14, -1, -1, 15}, 16},
  LayoutCase{3, {10, 11, 12, 13, 14, 15, 16, 17}, 18},
  LayoutCase{9, {10, 11, 12, 13, 14, 15, 16, 17}, 18}
));
// clang-format on

TEST(DpfdStart, IsTheEquilibriumAtTheStartVoltage) {
  DpfdWorld w;
  Started r(w, 1, 2.0, 5.0);
  EXPECT_EQ(3.0, r.old[r.Entry(D::S3)]);
  EXPECT_EQ(2.0, r.Output());
  // (1 + R2/R1)·V+ − (R2/R1)·node − C2 voltage of the start entries.
  const double ratio = 1.5;
  EXPECT_EQ(2.0, (1 + ratio) * r.old[r.Entry(D::S7)] - ratio * r.old[r.Entry(D::S2)] - r.old[r.Entry(D::S3)]);
  r.c.tuningVoltage = 0;
  r.f->WriteOutputVoltage(r.c, r.old);
  EXPECT_EQ(2.0, r.c.tuningVoltage);

  Started three(w, 6, 2.0, 5.0);
  const std::vector<double> expected = {5, 5, 0, 5, 3, 0, 2, 5};
  EXPECT_EQ(expected, std::vector<double>(three.old.data, three.old.data + 8));
}

struct LevelCase {
  int subtype;
  double r1;
  double low;
  friend void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "subtype " << c.subtype << " R1 " << c.r1;
  }
};

class EquivalentLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(EquivalentLevels, OfCurrentOutputsDropByTheCurrentTimesR1) {
  const LevelCase& c = GetParam();
  DpfdWorld w;
  std::unique_ptr<D> f = w.Make(c.subtype);
  f->Part(D::R1).SetValue(c.r1, 0);
  IntegrationContext ctx;
  ctx.outputOneHigh = 5;
  ctx.outputTwoHigh = 3;
  ctx.outputOneLow = ctx.outputTwoLow = -1;
  ctx.pdGain = -1e-3;
  ctx.outputIsCurrent = 1;
  ctx.leakageCurrent = 2e-9;
  f->AddDCError(ctx);
  const bool current = c.subtype >= 4;
  EXPECT_EQ(current ? 5.0 : 3.0, ctx.outputTwoHigh);
  EXPECT_EQ(c.low, ctx.outputOneLow);
  EXPECT_EQ(c.low, ctx.outputTwoLow);
  EXPECT_EQ(current ? 0 : 1, ctx.outputIsCurrent);
  EXPECT_EQ(2e-9, ctx.leakageCurrent);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EquivalentLevels, ::testing::Values(
  LevelCase{5, 1000, 4.0},
  LevelCase{5, 10000, 0.0},   // 5 − 10 V is below ground
  LevelCase{8, 1000, 4.0},
  LevelCase{2, 1000, -1.0}    // voltage outputs: nothing changes
));
// clang-format on

class Settled : public ::testing::TestWithParam<int> {};

TEST_P(Settled, StaysAtItsStartVoltage) {
  DpfdWorld w;
  Started r(w, GetParam(), 2.0);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(1, r.Step());
    ASSERT_NEAR(2.0, r.c.tuningVoltage, 1e-12) << "step " << i;
  }
  EXPECT_EQ(YAOpAmp::kLinear, r.f->opAmp.GetClampState());
}

INSTANTIATE_TEST_SUITE_P(All, Settled, ::testing::Range(1, 10));

class Integrator : public ::testing::TestWithParam<int> {};

// A steady difference δ between the outputs drives the current δ/Rs through
// the integrating capacitor C2: once the pre-filter and the post-filter have
// settled, the tuning voltage ramps at δ/(Rs·C2), behind the ideal ramp by the
// lags of the pre-filter (Rp·C1) and the post-filter (R3·C3), ahead by the
// zero R2·C2 (the feedback pole's lag R2·C3 is made up by its own zero):
// v(t) = δ/(Rs·C2)·(t + R2·C2 − Rp·C1 − R3·C3). Backward Euler keeps the lag
// of a ramp exact.
TEST_P(Integrator, RampsAtTheDifferenceCurrentOverC2) {
  const int subtype = GetParam();
  DpfdWorld w;
  Started r(w, subtype, 0.0);
  const double delta = 0.01;
  r.c.outputTwoLevel = 5.0 + delta;
  const double rs = 2 * 1000 + (subtype >= 7 ? 100 : 0);
  const int settle = 2000, span = 1000;  // 200 us against time constants of a few us
  for (int i = 0; i < settle; ++i) ASSERT_EQ(1, r.Step());
  const double v0 = r.Output();
  for (int i = 0; i < span; ++i) ASSERT_EQ(1, r.Step());
  const double slope = (r.Output() - v0) / (span * r.c.stepLength);
  EXPECT_NEAR(1.0, slope / (delta / (rs * 1e-7)), 1e-6);
  const double rx = subtype >= 7 ? 100 : 0, rp = 1000 * (1000 + rx) / rs;
  const double t = (settle + span) * r.c.stepLength;
  const double lagPost = (subtype - 1) % 3 == 1 ? 200 * 2e-9 : 0.0;
  EXPECT_NEAR(delta / (rs * 1e-7) * (t + 1500 * 1e-7 - rp * 1e-9 - lagPost), r.Output(), 1e-10);
}

INSTANTIATE_TEST_SUITE_P(All, Integrator, ::testing::Range(1, 10));

TEST(DpfdPostFilter, MovesTheTuningVoltageThroughR3AndC3Only) {
  DpfdWorld w;
  for (int subtype : {2, 5, 8}) {
    Started r(w, subtype, 2.0);
    // The C2 voltage of a settled state lowered by 0.5 V: the op-amp output jumps by 0.5 V.
    r.old[r.Entry(D::S3)] -= 0.5;
    ASSERT_EQ(1, r.Step());
    const double k = r.c.stepLength / (200 * 2e-9);
    EXPECT_NEAR(2.0 + 0.5 * k / (1 + k), r.c.tuningVoltage, 1e-12) << subtype;
    EXPECT_EQ(r.c.tuningVoltage, r.Output());
  }
}

TEST(DpfdClamp, AnOvershootOfTheRailIsRetriedShorterUntilTheOutputMeetsIt) {
  DpfdWorld w;
  for (int subtype : {1, 3}) {
    Started r(w, subtype, 0.0);
    r.f->opAmp.vMax.SetValue(1.0, 0);
    r.f->opAmp.vMin.SetValue(-1.0, 0);
    r.f->InitState(r.c, r.old, 0.0);
    r.c.outputTwoLevel = 5.1;  // ramps up at 0.1/(2000 · 1e-7) = 500 V/s, 8.5 mV a step
    r.c.stepLength = 1.7e-5;
    int rejected = 0, guard = 0;
    while (r.f->opAmp.GetClampState() == YAOpAmp::kLinear && guard++ < 10000) {
      if (r.Step()) {
        r.c.stepLength = 1.7e-5;
      } else {
        ++rejected;
        ASSERT_EQ(1, r.c.stepRejected);
        ASSERT_LT(r.c.retryStep, r.c.stepLength);
        r.c.stepLength = r.c.retryStep;
        r.c.stepRejected = 0;
      }
    }
    ASSERT_EQ(YAOpAmp::kAtUpperRail, r.f->opAmp.GetClampState()) << subtype;
    EXPECT_GT(rejected, 0);
    EXPECT_NEAR(1.0, r.f->opAmp.GetClampedOutput(), 0.001);
    EXPECT_EQ(r.f->opAmp.GetClampedOutput(), r.Output());
  }
}

class Clamp : public ::testing::TestWithParam<int> {};

// Held at the upper rail where a run drove it (the network still at 4 V), the op amp
// holds it while the drive pushes further, and lets go once the drive turns
// round; the releasing step still gives the clamp voltage.
TEST_P(Clamp, HoldsTheRailThroughTheStepsAndReleasesOnTheWayBack) {
  const int subtype = GetParam();
  DpfdWorld w;
  Started r(w, subtype, 0.0);
  r.f->InitState(r.c, r.old, 4.0);
  r.f->opAmp.vMax.SetValue(3.0, 0);
  r.f->opAmp.InitOutput(4.0);
  ASSERT_EQ(YAOpAmp::kAtUpperRail, r.f->opAmp.GetClampState());
  const bool post = (subtype - 1) % 3 == 1;
  r.c.outputTwoLevel = 5.01;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(1, r.Step()) << i;
    if (!post) {
      ASSERT_EQ(3.0, r.c.tuningVoltage) << i;
    }
  }
  EXPECT_EQ(YAOpAmp::kAtUpperRail, r.f->opAmp.GetClampState());
  // The post-filter has settled onto the rail.
  EXPECT_NEAR(3.0, r.Output(), 1e-9);

  r.c.outputTwoLevel = 4.9;
  int guard = 0, releases = 0;
  while (r.f->opAmp.GetClampState() != YAOpAmp::kLinear && guard++ < 100000) {
    const double before = r.Output();
    if (r.Step()) {
      r.c.stepLength = 1e-7;
      if (r.f->opAmp.GetClampState() == YAOpAmp::kLinear) {
        ++releases;
        EXPECT_NEAR(3.0, r.c.tuningVoltage, post ? 1e-9 : 0.0);
      }
    } else {
      EXPECT_EQ(before, r.Output());
      r.c.stepLength = r.c.retryStep;
      r.c.stepRejected = 0;
    }
  }
  ASSERT_EQ(1, releases);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(1, r.Step());
  EXPECT_LT(r.c.tuningVoltage, 3.0);
}

INSTANTIATE_TEST_SUITE_P(All, Clamp, ::testing::Range(1, 10));

TEST(DpfdClamp, CrossedRailsAreARecalculationErrorAtTheStart) {
  DpfdWorld w;
  Started r(w, 1, 0.0);
  r.f->opAmp.vMax.SetValue(-2.0, 0);
  r.f->opAmp.vMin.SetValue(2.0, 0);
  try {
    r.f->InitState(r.c, r.old, 0.0);
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1501, e.code);
    EXPECT_EQ("V Max must be > V Min", e.message);
  }
}

// The op amp cannot produce a start voltage beyond its rails (±15 V): the run stops before it starts.
TEST(DpfdClamp, AStartVoltageBeyondTheRailsIsARecalculationError) {
  DpfdWorld w;
  for (int subtype = 1; subtype <= 9; ++subtype) {
    Started r(w, subtype, 0.0);
    for (double v : {15.5, -20.0}) {
      try {
        r.f->InitState(r.c, r.old, v);
        ADD_FAILURE() << "no error, subtype " << subtype << " at " << v;
      } catch (const XRecalc& e) {
        EXPECT_EQ(2001, e.code);
        EXPECT_EQ(
            v > 0 ? "   15.500000 Volts is out of OpAmp Range" : "  -20.000000 Volts is out of OpAmp Range",
            e.message);
      }
    }
    EXPECT_NO_THROW(r.f->InitState(r.c, r.old, 15.0)) << subtype;
  }
}

TEST(DpfdStep, RefusesAStateVectorTooShortAndATrapezoidalStep) {
  DpfdWorld w;
  Started r(w, 3, 0.0);
  Vector<double> shortVector;
  shortVector.dimension(4);
  EXPECT_THROW(r.f->TimeStep(r.c, shortVector, r.old), XError);
  r.c.integrationMethod = 1;
  EXPECT_THROW(r.f->TimeStep(r.c, r.next, r.old), XRecalc);
}

}  // namespace
