// The passive two-capacitor filter: synthesis and analysis, Z(f) and noise against a nodal solution,
// switched resistors, parasitic and series-resistance failures, stepping, schematic, board and archive.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <ostream>

#include "design/PLLContext.h"
#include "design/PLLCustomContext.h"
#include "foundation/Vector.h"
#include "loopfilter/LoopFilterP2C.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"
#include "tests/loopfilter/NodalSolver.h"
#include "tests/loopfilter/PassiveFixtures.h"

namespace {

using P2C = LoopFilterP2C;
using passive::ErrorOf;
using passive::kFourKT;
using passive::kTwoPi;

// Filters go on reading the world's host after construction, for example its fastlock state, so
// each test declares the world before the filter and it outlives it.
std::unique_ptr<P2C> Make(FilterWorld& w, int subtype) { return passive::Make<P2C>(w, 1, subtype); }

// Design targets, a design, then the same components analysed.
struct RoundTripCase {
  int subtype;
  // Passed to SetDesignMode for the synthesis half. The series-resistance rows use mode 0 alone,
  // because that form refuses the "Pole / Zero" choice.
  int mode;
  double cv, cp;  // VCO input and phase-detector output capacitance
  double fastlockFactor;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << "subtype " << c.subtype << " mode " << c.mode << " cv " << c.cv << " cp " << c.cp;
  }
};

class P2CRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Runs the filter both ways: targets to components, then components back to targets. Agreement
// shows that the two directions are inverse to each other, and the check of |K·Z| between them
// ties the components to the loop gain, which a pair of matching errors would otherwise escape.
TEST_P(P2CRoundTrip, ComponentsAnalysedGiveBackTheTargets) {
  const RoundTripCase& c = GetParam();
  FilterWorld world;
  world.host.vcoCapacitance = c.cv;
  world.host.pdCapacitance = c.cp;
  world.host.fastlockFactor = c.fastlockFactor;
  world.host.k = 1e3;  // |K| = 0.05 at the bandwidth: room for a series resistance below sin(50 deg)/|K|
  auto f = Make(world, c.subtype);
  // With |K| = 1e3/20e3 = 0.05 the limit is sin(50 deg)/0.05, about 15.3 ohms, so 5 ohms can be
  // synthesised while the default of 499 could not.
  if (c.subtype == P2C::kSeriesResistance) f->SetRx(5);
  f->SetDesignMode(c.mode);
  // All four targets are set whatever the mode, so that one body serves every row.
  f->loopBandwidth.SetValue(20e3, 0);
  f->phaseMargin.SetValue(50, 0);
  f->zero.SetValue(6e3, 0);
  f->pole.SetValue(70e3, 0);
  f->Design(nullptr);
  f->Synthesize(nullptr);
  // Kept before the mode changes, because the second Synthesize writes its analysed results into
  // these same parameters.
  const double zero = f->zero.Value(), pole = f->pole.Value(), pm = f->phaseMargin.Value();
  // |K·Z| = 1 at the bandwidth: the gain of the fake loop is k/f.
  EXPECT_NEAR(1.0, std::abs(f->Impedance(20e3)) * 1e3 / 20e3, 1e-9);
  // In component mode Synthesize runs the other way: it takes C1, R1 and C2 as given and works out
  // zero, pole, bandwidth and phase margin.
  f->SetDesignMode(LoopFilter::kComponents);
  f->Synthesize(nullptr);
  EXPECT_NEAR(1.0, f->zero.Value() / zero, 1e-9);
  EXPECT_NEAR(1.0, f->pole.Value() / pole, 1e-9);
  EXPECT_NEAR(1.0, f->loopBandwidth.Value() / 20e3, 0.01);
  EXPECT_NEAR(pm, f->phaseMargin.Value(), 0.5);
  // Both parasitic capacitances lie across C1, so synthesis has to subtract them from the part it
  // chooses and the effective value has to add them again.
  EXPECT_NEAR(f->C1.Value() + c.cv + c.cp, f->GetC1Effective(), 1e-22);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySubtype, P2CRoundTrip, ::testing::Values(
  RoundTripCase{0, 0, 0, 0, 1},        RoundTripCase{0, 1, 0, 0, 1},
  RoundTripCase{0, 0, 1e-10, 5e-11, 1}, RoundTripCase{1, 0, 0, 0, 4},
  RoundTripCase{1, 1, 1e-10, 0, 4},    RoundTripCase{2, 0, 0, 0, 4},
  RoundTripCase{2, 1, 0, 5e-11, 4},    RoundTripCase{2, 0, 0, 0, 1},
  RoundTripCase{4, 0, 0, 0, 1},
  RoundTripCase{4, 0, 1e-10, 5e-11, 1}
));
// clang-format on

TEST(P2CSeriesResistance, BarsPoleZeroAndStartsWithRx499) {
  FilterWorld world;
  auto f = Make(world, P2C::kSeriesResistance);
  EXPECT_EQ(499, f->GetRx());
  EXPECT_EQ(P2C::kRxForm, f->GetFlags());
  // A return of 0 means that the selection was not taken.
  EXPECT_EQ(0, f->modeChoice.SetSelectionText("Pole / Zero", 1));
  EXPECT_EQ(0, Make(world, P2C::kPlain)->GetRx());
}

// The network as drawn, 1 A into the output node; Rx in series with everything.
struct ZCase {
  int subtype;
  bool fastlock;
};

class P2CImpedance : public ::testing::TestWithParam<ZCase> {};

// Builds the same network a second time as a plain nodal circuit and compares impedance and noise.
// The expected values therefore share no formula with the filter.
TEST_P(P2CImpedance, MatchesTheNodalSolutionAndItsNoiseTheSumOfItsResistors) {
  const ZCase& c = GetParam();
  FilterWorld world;
  world.host.vcoCapacitance = 3e-10;
  world.host.pdCapacitance = 2e-10;
  auto f = Make(world, c.subtype);
  f->SetDesignMode(LoopFilter::kComponents);
  f->C1.SetValue(2.2e-9, 0);
  f->R1.SetValue(4.7e3, 0);
  f->C2.SetValue(3.3e-8, 0);
  f->R1a.SetValue(820, 0);
  f->SetRx(c.subtype == P2C::kSeriesResistance ? 330 : 0);
  f->Synthesize(nullptr);
  // The switch state changes after synthesis, so the coefficients have to be computed again before
  // Impedance and OutputNoiseDensity can reflect it.
  world.host.fastlock = c.fastlock;
  f->ComputeCoefficients(false);

  passive::Network n;
  Circuit& net = n.circuit;
  const bool rx = c.subtype == P2C::kSeriesResistance;
  // Without Rx, nodes a and in are the same node, so C1 sits directly on the output. With Rx it
  // sits behind the resistor.
  const int in = net.Node(), a = rx ? net.Node() : in, b = net.Node();
  n.pd = n.vco = in;
  // With 1 A injected, the voltage solved at this node is numerically the impedance.
  net.Inject(in, 1.0);
  if (rx) net.R(in, a, 330);  // its noise is the filter's own term 4kT·Rx, added below
  // The 5e-10 is the sum of the host's two capacitances, 3e-10 + 2e-10, in parallel with C1.
  net.C(a, 0, 2.2e-9 + 5e-10);
  // Adds a resistor to the circuit and to the noise list in one step, so that the two cannot
  // disagree.
  auto r = [&](int p, int q, double ohms) {
    net.R(p, q, ohms);
    n.resistors.push_back({p, q, ohms});
  };
  // Outside fastlock the series form has both resistors in the path, 4700 + 820 = 5520 ohms.
  // During fastlock R1a is bypassed and 4700 remain. The middle node is needed so that each
  // resistor is a noise source of its own.
  if (c.subtype == P2C::kSeriesSwitch && !c.fastlock) {
    const int m = net.Node();
    r(a, m, 4.7e3);
    r(m, b, 820);
  } else {
    r(a, b, 4.7e3);
    // The parallel form works the other way round: R1a joins only during fastlock, giving 4700 ||
    // 820, about 698 ohms.
    if (c.subtype == P2C::kParallelSwitch && c.fastlock) r(a, b, 820);
  }
  net.C(b, 0, 3.3e-8);
  // For the plain form the zero lies near 1.03 kHz and the pole near 13.6 kHz, so these points
  // cover the slope below the zero, the zero itself and the region beyond the pole.
  for (double fr : {10.0, 1e3, 3e4, 1e6}) {
    const std::complex<double> expected = net.Solve(fr)[in];
    EXPECT_NEAR(0.0, std::abs(f->Impedance(fr) - expected) / std::abs(expected), 1e-6) << fr;
    const double noise = passive::NodalNoise(n, fr) + (rx ? kFourKT * 330 : 0.0);
    EXPECT_NEAR(1.0, f->OutputNoiseDensity(fr) / noise, 1e-6) << fr;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySubtype, P2CImpedance, ::testing::Values(
  ZCase{0, false}, ZCase{1, false}, ZCase{1, true}, ZCase{2, false}, ZCase{2, true}, ZCase{4, false}
));
// clang-format on

TEST(P2CNoise, AResistorSwitchedOffAddsNothing) {
  FilterWorld world;
  world.host.fastlock = 1;
  auto f = Make(world, P2C::kParallelSwitch);  // R1 = R1a = 1000: equal shares
  f->SetDesignMode(LoopFilter::kComponents);
  f->Synthesize(nullptr);
  const double both = f->OutputNoiseDensity(1e3);
  ASSERT_GT(both, 0.0);
  // Only the noise of R1a goes; its resistance stays in the network. That is why exactly half
  // remains. Taking R1a out would raise the resistance from 500 to 1000 ohms and the noise with
  // it.
  ASSERT_EQ(1, f->R1a.Notify(2, 2, 0));
  f->ComputeCoefficients(false);
  EXPECT_NEAR(0.5, f->OutputNoiseDensity(1e3) / both, 1e-12);
  ASSERT_EQ(1, f->R1.Notify(2, 2, 0));
  f->ComputeCoefficients(false);
  EXPECT_EQ(0.0, f->OutputNoiseDensity(1e3));
}

// The switched-resistor rules of synthesis, from the designed zero resistance Rz.
struct SwitchCase {
  int subtype;
  double factor;
  double userR1a;              // 0: no user value
  // Multiples of Rz, chosen so that fastlock divides the resistance by the factor. For a factor of
  // 4 the parallel form gives Rz || Rz/3 = Rz/4, and the series form drops from 0.25 Rz + 0.75 Rz
  // to 0.25 Rz. Zero is a real expectation in the last row, so the marker for "unchanged" has to
  // be negative.
  double r1OverRz, r1aOverRz;  // expected; r1aOverRz < 0: R1a keeps 1000 ohms
  const char* what;
};

class P2CSwitchRules : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(P2CSwitchRules, SetR1AndR1aFromTheFastlockFactor) {
  const SwitchCase& c = GetParam();
  FilterWorld world;
  world.host.fastlockFactor = c.factor;
  auto f = Make(world, c.subtype);
  // One ohm is far from any designed value, so a synthesis that failed to write R1 would show.
  f->R1.SetValue(1, 0);  // stale
  if (c.userR1a > 0) {
    // SetValueChecked stands for a user's entry here, and synthesis treats such a value
    // differently from the default.
    ASSERT_EQ(1, f->R1a.SetValueChecked(c.userR1a, 0, 0));
  }
  f->Design(nullptr);
  f->Synthesize(nullptr);
  // Worked back from the synthesised zero and C2, since the zero lies at 1/(2π·Rz·C2). The table
  // can then state ratios without fixing any value in ohms.
  const double rz = 1 / (kTwoPi * f->zero.Value() * f->C2.Value());
  if (c.r1aOverRz < 0) {
    EXPECT_EQ(c.userR1a > 0 ? c.userR1a : 1000, f->R1a.Value()) << c.what;
  } else {
    EXPECT_NEAR(c.r1aOverRz * rz, f->R1a.Value(), 1e-9 * rz) << c.what;
  }
  EXPECT_NEAR(c.r1OverRz * rz, f->R1.Value(), 1e-9 * rz) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, P2CSwitchRules, ::testing::Values(
  SwitchCase{1, 4, 0,   1,    1.0 / 3, "parallel: R1a = R1/(f - 1)"},
  SwitchCase{1, 4, 500, 1,    -1,      "parallel: a user's R1a is kept"},
  SwitchCase{1, 1, 0,   1,    -1,      "parallel, f = 1: no switching resistor"},
  SwitchCase{2, 4, 0,   0.25, 0.75,    "series: R1a = Rz(f - 1)/f, R1 the rest"},
  SwitchCase{2, 1, 0,   1,    0,       "series, f = 1: no switching resistor, R1 + R1a = Rz"}
));
// clang-format on

TEST(P2CSwitchRules, SeriesUserValueIsKeptOnlyBelowTheDesignedShare) {
  // 1e9 ohms exceeds the whole of Rz and has to give way to 0.75 Rz, leaving R1 = 0.25 Rz. A value
  // below that share stays, and R1 becomes Rz less that value.
  for (double user : {10.0, 1e9}) {
    FilterWorld world;
    world.host.fastlockFactor = 4;
    auto f = Make(world, P2C::kSeriesSwitch);
    ASSERT_EQ(1, f->R1a.SetValueChecked(user, 0, 0));
    f->Design(nullptr);
    f->Synthesize(nullptr);
    const double rz = 1 / (kTwoPi * f->zero.Value() * f->C2.Value());
    const double expected = user < 0.75 * rz ? user : 0.75 * rz;
    EXPECT_NEAR(expected, f->R1a.Value(), 1e-9 * rz) << user;
    EXPECT_NEAR(rz - expected, f->R1.Value(), 1e-9 * rz) << user;
  }
}

struct ParasiticCase {
  double cv, cp;
  // One code for each cause: 1608 when the VCO input capacitance alone is too large, 1612 for the
  // phase-detector output, and 1613 when it takes both together.
  int code;
};

class P2CParasitics : public ::testing::TestWithParam<ParasiticCase> {};

// The failure is thrown after C1 has been set to its floor, so the filter is left in a defined
// state that the test can inspect.
TEST_P(P2CParasitics, TooLargeLeaveC1AtOneFemtofaradAndFailWithTheirCode) {
  const ParasiticCase& c = GetParam();
  for (int subtype : {0, 4}) {
    FilterWorld world;
    world.host.vcoCapacitance = c.cv;
    world.host.pdCapacitance = c.cp;
    world.host.k = 0.06;  // a total capacitance near 10 nF at 1 kHz; 499 ohms within the margin
    auto f = Make(world, subtype);
    f->Design(nullptr);
    EXPECT_EQ(c.code, ErrorOf([&] { f->Synthesize(nullptr); }).code) << subtype;
    EXPECT_EQ(1e-15, f->C1.Value());
    // On this path the effective value holds the VCO capacitance alone, without the phase
    // detector's or the femtofarad. In the second row it is therefore 0, whereas a successful
    // synthesis adds all three.
    EXPECT_EQ(c.cv, f->GetC1Effective());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, P2CParasitics, ::testing::Values(
  ParasiticCase{1e-6, 0, 1608}, ParasiticCase{0, 1e-6, 1612}, ParasiticCase{5e-7, 5e-7, 1613}
));
// clang-format on

TEST(P2CSeriesResistance, RxAtTheMarginLimitSynthesisesAndAboveFails) {
  FilterWorld world;
  auto f = Make(world, P2C::kSeriesResistance);
  const double k = 1e6 / f->loopBandwidth.Value();
  // The fake loop's gain at the bandwidth is 1e6/f, so this is sin(phase margin)/|K|, the largest
  // series resistance that can still be designed for.
  const double limit = std::sin(f->phaseMargin.Value() * 3.14159265358979323846 / 180) / k;
  f->Design(nullptr);
  f->SetRx(limit);
  // ErrorOf gives -1 when nothing was thrown, so the limit itself is still allowed.
  EXPECT_EQ(-1, ErrorOf([&] { f->Synthesize(nullptr); }).code);
  f->SetRx(limit * 1.0001);
  const double c1 = f->C1.Value();
  f->C1.SetValue(c1, 0);
  EXPECT_EQ(1617, ErrorOf([&] { f->Synthesize(nullptr); }).code);
  EXPECT_EQ(c1, f->C1.Value()) << "checked before anything is written";
}

// Without Rx the design has a closed form. With gamma = tan(45 deg + phi/2) the pole lies at gamma
// times the bandwidth, and the total capacitance is gamma·|K|/(2π·f). A phase margin of 50 degrees
// would give gamma = tan(70 deg), about 2.75.
TEST(P2CSeriesResistance, WithoutRxTheTotalIsGammaKOverTwoPiF) {
  FilterWorld world;
  auto f = Make(world, P2C::kSeriesResistance);
  f->SetRx(0);
  f->Design(nullptr);
  f->Synthesize(nullptr);
  const double bw = f->loopBandwidth.Value(), phi = f->phaseMargin.Value() * 3.14159265358979323846 / 180;
  const double gamma = std::tan(3.14159265358979323846 / 4 + phi / 2), k = 1e6 / bw;
  EXPECT_NEAR(1.0, (f->C1.Value() + f->C2.Value()) / (gamma * k / (kTwoPi * bw)), 1e-9);
  EXPECT_NEAR(bw * gamma, f->pole.Value(), 1e-9 * bw);
}

// An RC pair stepped to a fixed time: C1 charged to 1 V shares its charge with C2 through R1.
double StepError(int steps) {
  FilterWorld world;
  auto f = Make(world, P2C::kPlain);
  f->SetDesignMode(LoopFilter::kComponents);
  f->C1.SetValue(1e-8, 0);
  f->C2.SetValue(3e-8, 0);
  f->R1.SetValue(1e3, 0);
  f->Synthesize(nullptr);
  int next = 0;
  // The filter claims two consecutive state entries from the given index: the output node first,
  // then C2.
  f->AllocateState(&next);
  EXPECT_EQ(2, next);
  Vector<double> a(2), b(2);
  IntegrationContext c;
  f->InitState(c, a, 0.0);
  a[0] = 1.0;
  // R1 sees C1 and C2 in series, 7.5 nF, so tau is 7.5 us and the run lasts 15 us.
  const double tau = 1e3 * 1e-8 * 3e-8 / 4e-8, t = 2 * tau;
  c.stepLength = t / steps;
  // The voltage never exceeds 1 V, so rails at 10 V keep the clamp out of the measurement.
  c.upperRail = 10;
  c.lowerRail = -10;
  for (int i = 0; i < steps; ++i) {
    EXPECT_EQ(1, f->TimeStep(c, b, a));
    // TimeStep reads its last argument and writes the one before it. After the swap a holds the
    // newest state, also when the loop ends.
    std::swap(a, b);
  }
  // Charge is conserved: 1 V on 10 nF spread over 40 nF settles at 0.25 V. The exact value after
  // two time constants is 0.25 + 0.75·exp(-2), about 0.3515 V.
  const double vInf = 0.25;
  return std::fabs(a[0] - (vInf + (1 - vInf) * std::exp(-t / tau)));
}

// A first-order method halves its error when the step is halved, hence the expected ratios of 2.
TEST(P2CTimeStep, BackwardEulerErrorFallsAsOneOverN) {
  const double e100 = StepError(100), e200 = StepError(200), e400 = StepError(400);
  EXPECT_LT(e100, 0.01);
  EXPECT_NEAR(2.0, e100 / e200, 0.05);
  EXPECT_NEAR(2.0, e200 / e400, 0.05);
}

TEST(P2CTimeStep, ClampedOutputHoldsTheNodeAndChargesC2) {
  FilterWorld world;
  auto f = Make(world, P2C::kPlain);
  f->SetDesignMode(LoopFilter::kComponents);
  f->Synthesize(nullptr);
  // Starting at 3 shows that the filter uses the index it was given: its entries are 3 and 4, not
  // 0 and 1.
  int next = 3;
  f->AllocateState(&next);
  Vector<double> a(5), b(5);
  IntegrationContext c;
  f->InitState(c, a, 1.0);
  c.clampState = IntegrationContext::kAtUpperRail;
  c.clampedVoltage = 5;
  c.outputCurrent = 1e-2;  // more than the 4 mA that R1 draws from the rail
  c.stepLength = 1e-6;
  EXPECT_EQ(1, f->TimeStep(c, b, a));
  // With the node held at 5 V only C2 moves, by one implicit step with g = h/(R1·C2) = 0.01. From
  // 1 V it reaches (1 + 0.05)/1.01, about 1.0396 V.
  const double g = 1e-6 / (1000 * 1e-7);
  EXPECT_EQ(5, b[3]);
  EXPECT_DOUBLE_EQ((1 + 5 * g) / (1 + g), b[4]);
  EXPECT_EQ(5, c.tuningVoltage);
  EXPECT_EQ(IntegrationContext::kAtUpperRail, c.clampState) << "the drive still pushes up: stays at the rail";
  c.outputCurrent = 1e-3;
  // The vectors change places, so this step continues from the state just written. R1 still draws
  // about 3.9 mA, more than the 1 mA of drive.
  EXPECT_EQ(1, f->TimeStep(c, a, b));
  EXPECT_EQ(IntegrationContext::kLinear, c.clampState) << "R1 draws more than the drive: leaves the rail";
}

// In both switched forms the end of fastlock raises the effective resistance, from 750 to 3000
// ohms in parallel and from 3000 to 4000 in series.
TEST(P2CFastlock, EndOfFastlockRestoresR1AndMovesTheCharge) {
  for (int subtype : {1, 2}) {
    FilterWorld world;
    world.host.fastlock = 1;
    auto f = Make(world, subtype);
    f->SetDesignMode(LoopFilter::kComponents);
    f->R1.SetValue(3000, 0);
    f->R1a.SetValue(1000, 0);
    f->Synthesize(nullptr);
    int next = 0;
    f->AllocateState(&next);
    Vector<double> s(2);
    IntegrationContext c;
    f->InitState(c, s, 1.0);
    EXPECT_DOUBLE_EQ(subtype == 1 ? 750 : 3000, f->GetR1Effective());
    FastlockContext fl;
    fl.SetChargeTransfer(1e-9);
    // Called once while fastlock is still active. The state is checked only at the end, but a
    // charge moved here as well would make those voltages wrong.
    f->ApplyFastlock(fl, s);
    EXPECT_DOUBLE_EQ(subtype == 1 ? 750 : 3000, f->GetR1Effective()) << "still active: nothing changes";
    world.host.fastlock = 0;
    f->ApplyFastlock(fl, s);
    EXPECT_DOUBLE_EQ(subtype == 1 ? 3000 : 4000, f->GetR1Effective());
    // The series form moves only the share R1/(R1 + R1a) of the charge, 0.75 nC of 1 nC. C1 gains
    // what C2 loses: 1.1 V and 0.99 V in parallel, 1.075 V and 0.9925 V in series.
    const double q = subtype == 1 ? 1e-9 : 1e-9 * 3000 / 4000;
    EXPECT_DOUBLE_EQ(1.0 + q / 1e-8, s[0]);
    EXPECT_DOUBLE_EQ(1.0 - q / 1e-7, s[1]);
  }
}

// A minimal chip whose one relevant trait is that it asks for the filter capacitors to be
// exchanged.
class ExchangingChip : public PLLCustomContext {
 public:
  void Store(platform::Archive&) const override {}
  PLLCustomContext* Clone() const override { return new ExchangingChip; }
  std::string GetClassName() const override { return "ExchangingChip"; }
  char SwapsFilterCapacitors() const override { return 1; }
};

TEST(P2CSchematic, ExchangedCapacitorsShowEachOthersValue) {
  for (bool exchanged : {false, true}) {
    FilterWorld world;
    auto f = Make(world, P2C::kParallelSwitch);
    PLLContext context;
    if (exchanged) context.SetCustomContext(new ExchangingChip);
    f->ApplyPLLContext(context, 0);
    // The parameters keep their electrical roles and only their labels change, so C1 is the one
    // shown at the item "C2".
    EXPECT_EQ(exchanged ? "C2" : "C1", f->C1.GetLabel());
    EXPECT_EQ(exchanged ? "C1" : "C2", f->C2.GetLabel());
    passive::FakeViews views;
    f->BindSchematicText(&views);
    EXPECT_EQ(exchanged ? &f->C2 : &f->C1, views.Shows("C1"));
    EXPECT_EQ(exchanged ? &f->C1 : &f->C2, views.Shows("C2"));
    EXPECT_EQ(&f->R1, views.Shows("R1"));
    EXPECT_EQ(&f->R1a, views.Shows("R1a"));
    // The filter remembers in a flag which binding it made, since the chip may be a different one
    // by the time it has to be undone.
    EXPECT_EQ(exchanged ? P2C::kExchangedBinding : 0u, f->GetFlags() & P2C::kExchangedBinding);
    // The chip changes before the schematic lets go: the binding made is the one undone.
    f->ApplyPLLContext(*std::make_unique<PLLContext>(), 0);
    f->UnbindSchematicText(&views);
    for (const char* item : {"C1", "C2", "R1", "R1a"}) EXPECT_EQ(nullptr, views.Shows(item)) << item;
    EXPECT_EQ(0u, f->GetFlags() & P2C::kExchangedBinding);
  }
}

// The series-resistance form draws an "Rx": its label shows the filter's series resistance, a plain
// number, as the resistor parameters show theirs, and follows it; the other forms bind none.
TEST(P2CSchematic, TheSeriesResistanceFormShowsItsRx) {
  FilterWorld world;
  auto f = Make(world, P2C::kSeriesResistance);
  f->SetRx(50);
  passive::FakeViews views;
  f->BindSchematicText(&views);
  ASSERT_NE(nullptr, views.Shows("Rx"));
  ASSERT_FALSE(views.views["Rx"]->texts.empty());
  f->R1.SetValue(50, 1);
  EXPECT_EQ(f->R1.GetText(), views.views["Rx"]->texts.back());
  // No new binding is made here, so the label has to be refreshed by SetRx itself.
  f->SetRx(1500);
  f->R1.SetValue(1500, 1);
  EXPECT_EQ("1.50k", f->R1.GetText());
  EXPECT_EQ(f->R1.GetText(), views.views["Rx"]->texts.back());
  f->UnbindSchematicText(&views);
  EXPECT_EQ(nullptr, views.Shows("Rx"));

  auto plain = Make(world, P2C::kPlain);
  passive::FakeViews plainViews;
  plain->BindSchematicText(&plainViews);
  // Looked up with count, because indexing the map would create the entry being tested for.
  EXPECT_EQ(0u, plainViews.views.count("Rx"));
  plain->UnbindSchematicText(&plainViews);
}

TEST(P2CBoard, NetlistAndBoardValuesBySubtype) {
  FilterWorld world;
  for (int subtype : {0, 1, 2}) {
    auto f = Make(world, subtype);
    std::string text;
    EXPECT_EQ(1, f->GetEvalBoardNetlist(text));
    std::string expected =
        "CPP_2C\nC1 = " + f->C1.GetText() + "\nR1 = " + f->R1.GetText() + "\nC2 = " + f->C2.GetText() + "\n";
    if (subtype == 1) expected += "\nUse Fastlock\nR1a = " + f->R1a.GetText() + "\n";
    if (subtype == 2) expected += "\nUse FastlockA\nR1a = " + f->R1a.GetText() + "\n";
    EXPECT_EQ(expected, text);
    passive::FakeBoard board;
    EXPECT_EQ(1, f->ExportEvalBoard(board));
    // Six decimals turn these capacitances into zero, so the string checks the order of the calls
    // and the resistor values but says nothing about the capacitors.
    EXPECT_EQ(std::string("C1=0.000000;R1=1000.000000;C2=0.000000;") + (subtype ? "R1a=1000.000000;" : ""),
              board.calls);
  }
}

// The filter's own part of a stored record, behind the base's part.
struct Stored {
  std::vector<std::uint8_t> base, c1, c2, r1;
};

// Writes each part into an archive of its own, so that the tests can put records together byte by
// byte. The qualified call to LoopFilter::Serialize bypasses the override and yields the base part
// alone.
Stored PartsOf(P2C& f) {
  auto bytes = [](auto&& write) {
    platform::Archive ar = platform::Archive::ForStoring();
    write(ar);
    return ar.Bytes();
  };
  Stored s;
  s.base = bytes([&](platform::Archive& ar) { f.LoopFilter::Serialize(ar); });
  s.c1 = bytes([&](platform::Archive& ar) { f.C1.Serialize(ar); });
  s.c2 = bytes([&](platform::Archive& ar) { f.C2.Serialize(ar); });
  s.r1 = bytes([&](platform::Archive& ar) { f.R1.Serialize(ar); });
  return s;
}

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// Low byte first, whatever the host's byte order: the value 3 in two bytes becomes 03 00.
void AppendLE(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Pins the stored layout with literal numbers: version 3 in two bytes, subtype and flags in four
// each, Rx as the eight bytes of a double. The whole archive is compared, so an extra or reordered
// field fails too.
TEST(P2CArchive, WritesVersionSubtypeFlagsRxThenC1C2R1) {
  FilterWorld world;
  auto f = Make(world, P2C::kSeriesResistance);
  f->C1.SetValue(1.5e-9, 0);
  const Stored s = PartsOf(*f);
  std::vector<std::uint8_t> expected = s.base;
  AppendLE(expected, 3, 2);
  AppendLE(expected, 4, 4);
  AppendLE(expected, 0x4, 4);
  double rx = 499;
  std::uint64_t bits;
  std::memcpy(&bits, &rx, 8);
  AppendLE(expected, bits, 8);
  Append(expected, s.c1);
  Append(expected, s.c2);
  Append(expected, s.r1);
  platform::Archive ar = platform::Archive::ForStoring();
  f->Serialize(ar);
  EXPECT_EQ(expected, ar.Bytes());
}

TEST(P2CArchive, OlderVersionsLoadWithoutFlagsOrRx) {
  for (int version : {1, 2}) {
    FilterWorld world;
    auto writer = Make(world, P2C::kPlain);
    writer->C1.SetValue(4.7e-9, 0);
    const Stored s = PartsOf(*writer);
    std::vector<std::uint8_t> bytes = s.base;
    AppendLE(bytes, static_cast<std::uint64_t>(version), 2);
    AppendLE(bytes, 0, 4);
    // Version 2 added the flags word. Neither old version has Rx, so C1 follows directly.
    if (version == 2) AppendLE(bytes, P2C::kCapacitorsExchanged, 4);
    Append(bytes, s.c1);
    Append(bytes, s.c2);
    Append(bytes, s.r1);
    // The reader starts in another form with Rx at 499, so a field the old record lacks has to be
    // reset rather than left over.
    auto reader = Make(world, P2C::kSeriesResistance);
    platform::Archive ar = platform::Archive::FromBytes(bytes);
    reader->Serialize(ar);
    EXPECT_EQ(0, reader->GetRx()) << version;
    EXPECT_EQ(version == 2 ? P2C::kCapacitorsExchanged : 0u, reader->GetFlags()) << version;
    EXPECT_EQ(P2C::kPlain, reader->GetSubtype());
    EXPECT_EQ(4.7e-9, reader->C1.Value());
  }
}

TEST(P2CArchive, NewerVersionIsRefusedAndChangesNothing) {
  FilterWorld world;
  auto writer = Make(world, P2C::kPlain);
  std::vector<std::uint8_t> bytes = PartsOf(*writer).base;
  AppendLE(bytes, 4, 2);
  AppendLE(bytes, 0, 4);
  // Differs from the writer in subtype and Rx, so that anything taken over from the refused record
  // would show.
  auto reader = Make(world, P2C::kSeriesResistance);
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  EXPECT_THROW(reader->Serialize(ar), platform::ArchiveError);
  EXPECT_EQ(499, reader->GetRx());
  EXPECT_EQ(P2C::kSeriesResistance, reader->GetSubtype());
}

// A state that does not read back (a computed NaN kept in C1) is restored once, as far as it reads,
// when a damaged record fails: the load's error comes out and nothing recurses.
TEST(P2CArchive, AFailedLoadOverAStateThatDoesNotReadBackRestoresOnceAndReportsTheLoad) {
  FilterWorld world;
  auto writer = Make(world, P2C::kPlain);
  const Stored s = PartsOf(*writer);
  std::vector<std::uint8_t> bytes = s.base;
  AppendLE(bytes, 3, 2);
  AppendLE(bytes, 77, 4);  // no such subtype
  auto reader = Make(world, P2C::kSeriesResistance);
  reader->C1.SetValue(std::nan(""), 0);
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  try {
    reader->Serialize(ar);
    FAIL() << "a damaged record was read";
  } catch (const platform::ArchiveError& e) {
    // The message tells the load's own error from one raised while the old state is being
    // restored.
    EXPECT_NE(std::string::npos, e.Message().find("unknown subtype 77")) << e.Message();
  }
  EXPECT_EQ(P2C::kSeriesResistance, reader->GetSubtype());
  // A sound record still reads after it.
  platform::Archive good = platform::Archive::ForStoring();
  // The same reader is used again, to show that the failed load left nothing behind that blocks a
  // later one.
  writer->Serialize(good);
  platform::Archive in = platform::Archive::FromBytes(good.Bytes());
  reader->Serialize(in);
  EXPECT_EQ(P2C::kPlain, reader->GetSubtype());
}

}  // namespace
