// Synthesis of the active charge-pump topologies: components from the design and the design read back
// from them, fixed resistors, parasitic capacitances, the numbered failures and the fixed networks.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "foundation/PreferredNumbers.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "tests/loopfilter/LoopFilterFakes.h"

namespace {

using A = LoopFilterA_CP;

const int kDesignedTypes[] = {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// A filter of one topology over a loop K/(j·f) with the sign the system manager gives an inverting
// filter; about 20 kilohms at 1 kHz closes the loop.
struct Synth {
  explicit Synth(int type) {
    LoopFilterType entry;
    entry.family = 3;
    entry.subtype = type;
    filter = std::make_unique<A>(ctx, entry, &world.source, &world.host);
    const double sign = filter->GetSign();
    world.host.gain = [this, sign](double f) { return sign * std::complex<double>(0.0, -k / f); };
    world.host.inBand = -70;  // a noise-limited resistance of 6 kilohms over 20
    filter->opAmp.gain.SetValue(2.0, 0);
  }
  double Value(A::Component c) const { return filter->Value(c); }
  void Design() {
    filter->Design(world.doc.GetRecalcManager());
    filter->Synthesize(world.doc.GetRecalcManager());
  }
  void Analyse() {
    filter->SetDesignMode(LoopFilter::kComponents);
    filter->Synthesize(world.doc.GetRecalcManager());
  }
  // The code of the XRecalc that synthesis throws, 0 when none.
  int DesignFailure(std::string* detail = nullptr) {
    try {
      filter->Synthesize(world.doc.GetRecalcManager());
    } catch (const XRecalc& e) {
      if (detail) *detail = e.message;
      return e.code;
    }
    return 0;
  }
  double k = 0.05;
  FilterWorld world;
  LoopFilterContext ctx;
  std::unique_ptr<A> filter;
};

struct DesignValues {
  double bandwidth, margin, zero, pole, pole2, pole3, q;
};

DesignValues Read(const A& f) {
  return {f.loopBandwidth.Value(), f.phaseMargin.Value(), f.zero.Value(), f.pole.Value(),
          f.pole2.Value(),         f.pole3.Value(),       f.q.Value()};
}

// The zero and poles read back from the components against those designed.
void ExpectSamePoles(const DesignValues& d, const DesignValues& a) {
  EXPECT_NEAR(d.zero, a.zero, 1e-9 * d.zero);
  EXPECT_NEAR(d.pole, a.pole, 1e-9 * d.pole);
  EXPECT_NEAR(d.pole2, a.pole2, 1e-9 * d.pole2);
  EXPECT_NEAR(d.pole3, a.pole3, 1e-9 * d.pole3);
}

class EveryDesignedType : public ::testing::TestWithParam<int> {};

TEST_P(EveryDesignedType, ComponentsAnalysedGiveBackTheDesign) {
  Synth s(GetParam());
  s.filter->loopBandwidth.SetValue(2000, 0);
  s.filter->phaseMargin.SetValue(50, 0);
  s.Design();
  const DesignValues d = Read(*s.filter);
  s.Analyse();
  const DesignValues a = Read(*s.filter);
  ExpectSamePoles(d, a);
  EXPECT_NEAR(d.q, a.q, 1e-9 * (1 + d.q));
  // The loop crosses 0 dB where it was designed to, with the margin asked for.
  EXPECT_NEAR(2000, a.bandwidth, 2000 * 5e-3);
  EXPECT_NEAR(50, a.margin, 0.3);
}

TEST_P(EveryDesignedType, ZeroLoopGainStopsBeforeAnythingIsWritten) {
  Synth s(GetParam());
  s.Design();
  std::vector<double> before;
  for (const ELDouble& c : s.filter->components) before.push_back(c.Value());
  const A::Derived d = s.filter->derived;
  s.world.host.gain = [](double) { return std::complex<double>(0.0, 0.0); };
  s.filter->zero.SetValue(100, 0);
  EXPECT_EQ(1505, s.DesignFailure());
  std::vector<double> after;
  for (const ELDouble& c : s.filter->components) after.push_back(c.Value());
  EXPECT_EQ(before, after);
  EXPECT_EQ(d.c1Total, s.filter->derived.c1Total);
  EXPECT_EQ(d.c3Total, s.filter->derived.c3Total);
  EXPECT_EQ(d.c4Total, s.filter->derived.c4Total);
}

INSTANTIATE_TEST_SUITE_P(Topologies, EveryDesignedType, ::testing::ValuesIn(kDesignedTypes));

// The same round trip with the phase-detector and VCO capacitances in the loop: the designed totals
// must be what the response reads, so the loop crosses where it was designed, with its margin.
class EveryDesignedTypeWithParasitics : public ::testing::TestWithParam<std::tuple<int, double>> {};

TEST_P(EveryDesignedTypeWithParasitics, ReadsBackTheDesignedBandwidthAndMargin) {
  const auto [type, parasitic] = GetParam();
  Synth s(type);
  s.k = 0.5;
  s.world.host.pdCapacitance = parasitic;
  s.world.host.vcoCapacitance = parasitic;
  s.filter->loopBandwidth.SetValue(20e3, 0);
  s.filter->phaseMargin.SetValue(50, 0);
  s.Design();
  ASSERT_EQ(0, s.DesignFailure());
  s.Analyse();
  EXPECT_NEAR(20e3, s.filter->loopBandwidth.Value(), 20e3 * 1e-3);
  EXPECT_NEAR(50, s.filter->phaseMargin.Value(), 50 * 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Topologies, EveryDesignedTypeWithParasitics,
                         ::testing::Combine(::testing::ValuesIn(kDesignedTypes),
                                            ::testing::Values(0.0, 20e-12)));

// The integrating capacitance against its closed form for one point of each formula.
TEST(ActiveFilterSynthesis, IntegratingCapacitanceByPoleOrder) {
  auto expectCtot = [](int type, double expected, double (*ctotOf)(const A&)) {
    Synth s(type);
    s.filter->zero.SetValue(300, 0);
    s.filter->pole.SetValue(3000, 0);
    s.filter->pole2.SetValue(30000, 0);
    s.filter->pole3.SetValue(60000, 0);
    s.filter->q.SetValue(0.8, 0);
    ASSERT_EQ(0, s.DesignFailure());
    EXPECT_NEAR(expected, ctotOf(*s.filter), expected * 1e-12) << "type " << type;
  };
  const double F = 1000, G0 = 0.05 / F, w = kTwoPi * F;
  auto sq = [](double x) { return x * x; };
  // Order 1 (type 1: C2 is the whole of it).
  expectCtot(1, (G0 / w) * (3000.0 / 300) * std::sqrt((sq(300) + sq(F)) / (sq(3000) + sq(F))),
             [](const A& f) { return f.Value(A::C2); });
  // Order 2 (type 3).
  expectCtot(3,
             (G0 / w) * (3000.0 * 30000 / 300) *
                 std::sqrt((sq(300) + sq(F)) / ((sq(30000) + sq(F)) * (sq(3000) + sq(F)))),
             [](const A& f) { return f.Value(A::C2); });
  // Order 3 without Q (type 13: C2 + C3 is Ctot).
  expectCtot(
      13,
      (G0 / w) * (3000.0 * 30000 * 60000 / 300) *
          std::sqrt((sq(300) + sq(F)) / ((sq(30000) + sq(F)) * (sq(3000) + sq(F)) * (sq(60000) + sq(F)))),
      [](const A& f) { return f.Value(A::C2); });
  // Order 3 with Q (type 20).
  const double x = F / 30000, y = F / 300, z = F / 3000;
  expectCtot(20, (G0 / w) * std::sqrt((1 + y * y) / ((sq(1 - x * x) + sq(x / 0.8)) * (1 + z * z))),
             [](const A& f) { return f.Value(A::C2); });
}

// --- What the user fixed, and the parasitic capacitances ---

struct FixedCase {
  int type;
  A::Component resistor;
  friend void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << "type " << c.type << " resistor " << c.resistor;
  }
};

class UserFixedResistor : public ::testing::TestWithParam<FixedCase> {};

TEST_P(UserFixedResistor, IsKeptAndTheOthersAreComputedAroundIt) {
  const FixedCase& c = GetParam();
  Synth s(c.type);
  s.filter->Part(c.resistor).SetValueChecked(777.0, 0, 0);
  s.Design();
  EXPECT_EQ(777.0, s.Value(c.resistor));
  const DesignValues d = Read(*s.filter);
  s.Analyse();
  ExpectSamePoles(d, Read(*s.filter));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(DesignModeEditableResistors, UserFixedResistor, ::testing::Values(
  FixedCase{1, A::R1}, FixedCase{2, A::R3}, FixedCase{3, A::R1}, FixedCase{3, A::R3}, FixedCase{5, A::R1},
  FixedCase{9, A::R2}, FixedCase{10, A::R2}, FixedCase{12, A::R3}, FixedCase{13, A::R1},
  FixedCase{18, A::R2}, FixedCase{19, A::R3}, FixedCase{20, A::R1}));
// clang-format on

TEST(ActiveFilterSynthesis, UserFixedCapacitorIsOverwritten) {
  Synth s(2);
  s.filter->Part(A::C3).SetValueChecked(1e-6, 0, 0);
  s.Design();
  EXPECT_DOUBLE_EQ(1.0 / (kTwoPi * s.filter->pole.Value() * s.Value(A::R3)), s.Value(A::C3));
}

TEST(ActiveFilterSynthesis, PostFilterResistorByNoiseLimitAndVCOCapacitance) {
  struct Case {
    double inBand, cvco, expected;
  };
  // The limit is Rn/20 with Rn = (sqrt(2)·10^(PN/20)·F/Kv)²/4kT; the VCO side caps at 1/(2π·Fp·4·Cvco).
  const double rn70 = std::pow(std::sqrt(2.0) * std::pow(10.0, -70 / 20.0) * 1000 / 10e6, 2) / 1.656e-20;
  const double rn80 = std::pow(std::sqrt(2.0) * std::pow(10.0, -80 / 20.0) * 1000 / 10e6, 2) / 1.656e-20;
  const double rn95 = std::pow(std::sqrt(2.0) * std::pow(10.0, -95 / 20.0) * 1000 / 10e6, 2) / 1.656e-20;
  ASSERT_GT(rn70 / 20, 1000);
  ASSERT_LT(rn95 / 20, 30);
  // clang-format off
  const Case cases[] = {
    {-70, 0, 1000},                                   // no VCO capacitance: 1000 ohms below the limit
    {-80, 0, RoundToE24(rn80 / 20)},                  // the noise limit below 1000 ohms
    {-95, 0, 30},                                     // a limit under 30 ohms is raised to 30
    {-70, 1e-7, RoundToE24(1 / (kTwoPi * 3000 * 4 * 1e-7))},  // the VCO's capacitance caps it
  };
  // clang-format on
  for (const Case& c : cases) {
    Synth s(2);
    s.world.host.inBand = c.inBand;
    s.world.host.vcoCapacitance = c.cvco;
    s.filter->pole.SetValue(3000, 0);
    ASSERT_EQ(0, s.DesignFailure());
    EXPECT_EQ(c.expected, s.Value(A::R3)) << "PN " << c.inBand << " Cvco " << c.cvco;
    // The capacitor is what remains of the total beside the VCO's.
    EXPECT_DOUBLE_EQ(1.0 / (kTwoPi * 3000 * c.expected), s.filter->derived.c3Total);
    EXPECT_DOUBLE_EQ(s.filter->derived.c3Total - c.cvco, s.Value(A::C3));
  }
}

TEST(ActiveFilterSynthesis, InputResistorFromTheChargePumpCurrentOfTheChipAsked) {
  struct Case {
    int type;
    double expected;
  };
  // 0.5 V (2.5 V for type 20) over the active chip's 1 mA, or the full chip's 2 mA for types 3 and 20.
  const Case cases[] = {
      {1, RoundToE12(500)}, {3, RoundToE12(250)}, {13, RoundToE12(500)}, {20, RoundToE12(1250)}};
  for (const Case& c : cases) {
    Synth s(c.type);
    s.Design();
    EXPECT_EQ(c.expected, s.Value(A::R1)) << "type " << c.type;
  }
  Synth s(1);
  s.world.host.chargePumpCurrent = 0;
  std::string detail;
  EXPECT_EQ(1503, s.DesignFailure(&detail));
  EXPECT_NE(std::string::npos, detail.find("Charge pump current"));
}

TEST(ActiveFilterSynthesis, AmplifierTypesAbsorbThePDCapacitanceIntoC1) {
  Synth s(9);
  s.world.host.pdCapacitance = 1e-10;
  s.world.host.vcoCapacitance = 2e-11;
  s.Design();
  EXPECT_DOUBLE_EQ(s.Value(A::C1) + 1e-10, s.filter->derived.c1Total);
  EXPECT_DOUBLE_EQ(s.Value(A::C3) + 2e-11, s.filter->derived.c3Total);
  // With them, the Components analysis adds them back and finds the same zero and input pole.
  const DesignValues d = Read(*s.filter);
  s.Analyse();
  EXPECT_NEAR(d.zero, s.filter->zero.Value(), 1e-9 * d.zero);
  EXPECT_NEAR(d.pole2, s.filter->pole2.Value(), 1e-9 * d.pole2);
}

// --- The numbered failures and what they leave ---

struct FailureCase {
  const char* name;
  int type;
  double cvco, cpd, sw1, sw3;
  int code;
  A::Component placeholder;
  double value;
  int total;  // 1 C1Total, 3 C3Total, 4 C4Total, 0 none
  double totalValue;
  A::Component fixed = A::kComponentCount;  // a resistor the user fixed at 1 megohm
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class NumberedFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(NumberedFailure, LeavesItsPlaceholderAndTotal) {
  const FailureCase& c = GetParam();
  Synth s(c.type);
  s.world.host.vcoCapacitance = c.cvco;
  s.world.host.pdCapacitance = c.cpd;
  s.world.host.switch1 = c.sw1;
  s.world.host.switch3 = c.sw3;
  // The post-filter resistor otherwise shrinks with Cvco and always leaves room: fixed, it does not.
  if (c.fixed != A::kComponentCount) s.filter->Part(c.fixed).SetValueChecked(1e6, 0, 0);
  s.filter->Design(nullptr);
  EXPECT_EQ(c.code, s.DesignFailure());
  if (c.total == 0) return;
  EXPECT_EQ(c.value, s.Value(c.placeholder));
  const A::Derived& d = s.filter->derived;
  const double total = c.total == 1 ? d.c1Total : c.total == 3 ? d.c3Total : d.c4Total;
  EXPECT_DOUBLE_EQ(c.totalValue, total);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, NumberedFailure, ::testing::Values(
  FailureCase{"PostFilterAtMostZero", 2, 1e-3, 0, 50, 30, 1608, A::C3, 1e-15, 3, 1e-3 + 1e-15, A::R3},
  FailureCase{"PostFilterC4AtMostZero", 12, 1e-3, 0, 50, 30, 1608, A::C4, 1e-15, 4, 1e-3 + 1e-15, A::R3},
  FailureCase{"AmplifierPostBelowZero", 9, 1e-3, 0, 50, 30, 1608, A::C3, 1e-18, 3, 1e-3, A::R2},
  FailureCase{"ResonantPostBelowZero", 19, 1e-3, 0, 50, 30, 1608, A::C4, 1e-18, 4, 1e-3, A::R3},
  FailureCase{"DifferencePostBelowZero", 10, 1e-3, 0, 50, 30, 1608, A::C3, 1e-18, 3, 1e-3, A::R2},
  FailureCase{"AmplifierPDCapacitance", 16, 0, 1e-3, 50, 30, 1612, A::C1, 1e-18, 1, 1e-3},
  FailureCase{"DifferencePDCapacitance", 11, 0, 1e-3, 50, 30, 1612, A::C1, 1e-18, 1, 1e-3},
  FailureCase{"Switch1ParallelType10", 10, 0, 0, 1e9, 30, 1614, A::C1, 0, 0, 0},
  FailureCase{"Switch1SeriesType11", 11, 0, 0, 1e9, 30, 1614, A::C1, 0, 0, 0},
  FailureCase{"Switch3", 21, 0, 0, 50, 1e9, 1615, A::C1, 0, 0, 0}));
// clang-format on

TEST(ActiveFilterSynthesis, ZeroAtOrAboveTheFeedbackPoleIsAnInternalError) {
  struct Case {
    int type;
    const char* detail;
  };
  const Case cases[] = {{4, " LF_ACP 001"},  {19, " LF_ACP 001"}, {5, " LF_ACP 002"}, {12, " LF_ACP 002"},
                        {13, " LF_ACP 002"}, {14, " LF_ACP 002"}, {15, " LF_ACP 002"}};
  for (const Case& c : cases) {
    Synth s(c.type);
    s.filter->zero.SetValue(5000, 0);
    s.filter->pole.SetValue(5000, 0);
    s.filter->pole2.SetValue(5000, 0);
    std::string detail;
    EXPECT_EQ(1600, s.DesignFailure(&detail)) << "type " << c.type;
    EXPECT_EQ(c.detail, detail) << "type " << c.type;
  }
}

// --- Topology particulars ---

TEST(ActiveFilterSynthesis, TypeFourteenSpreadsTypeTwelvesFeedback) {
  Synth twelve(12), fourteen(14);
  twelve.Design();
  fourteen.Design();
  const double c2 = twelve.Value(A::C2), c3 = twelve.Value(A::C3), r2 = twelve.Value(A::R2);
  const double k = 1 + c3 / c2;
  EXPECT_DOUBLE_EQ(c2 / k, fourteen.Value(A::C2));
  EXPECT_DOUBLE_EQ(c3 / k, fourteen.Value(A::C3));
  EXPECT_DOUBLE_EQ(r2 * k * k, fourteen.Value(A::R2));
  EXPECT_DOUBLE_EQ(c2, fourteen.Value(A::C2) + fourteen.Value(A::C3));
  // Both have the same transimpedance.
  for (double f : {10.0, 1e3, 1e5})
    EXPECT_NEAR(0.0, std::abs(twelve.filter->Impedance(f) - fourteen.filter->Impedance(f)),
                1e-9 * std::abs(twelve.filter->Impedance(f)));
}

TEST(ActiveFilterSynthesis, ResonantTypesWithoutQUseTwoPolesAndNoInductor) {
  for (int type : {18, 19, 20, 10}) {
    Synth s(type);
    s.filter->q.SetValueChecked(0.0, 0, 0);
    s.Design();
    EXPECT_EQ(0.0, s.filter->q.Value());
    EXPECT_EQ(0.0, s.Value(A::L1)) << "type " << type;
    const DesignValues d = Read(*s.filter);
    s.Analyse();
    EXPECT_EQ(0.0, s.filter->q.Value()) << "type " << type;
    EXPECT_NEAR(d.pole2, s.filter->pole2.Value(), 1e-9 * d.pole2);
    EXPECT_NEAR(d.bandwidth, s.filter->loopBandwidth.Value(), d.bandwidth * 5e-3);
  }
}

TEST(ActiveFilterSynthesis, FixedNetworksOfTheSpecialTopologies) {
  for (int type : {21, 22}) {
    Synth s(type);
    s.world.host.vcoCapacitance = 3e-12;
    s.Design();
    const std::pair<A::Component, double> fixed[] = {{A::R2, 560},     {A::R3, 22},      {A::R6, 560},
                                                     {A::R5, 1800},    {A::C3, 4.7e-10}, {A::C4, 4.7e-10},
                                                     {A::C5, 4.7e-11}, {A::C6, 4.7e-10}, {A::L1, 0.001}};
    for (const auto& [c, v] : fixed) EXPECT_EQ(v, s.Value(c)) << "type " << type << " component " << c;
    EXPECT_DOUBLE_EQ(3e-12 + 4.7e-10, s.filter->derived.c6Total);
    // The charge-pump half is designed: its zero comes back in the Components analysis.
    const double zero = s.filter->zero.Value();
    s.Analyse();
    EXPECT_NEAR(zero, s.filter->zero.Value(), 1e-9 * zero);
    EXPECT_NEAR(1 / (kTwoPi * std::sqrt(0.001 * 4.7e-10)), s.filter->pole2.Value(), 1e-6);
    EXPECT_NEAR(std::sqrt(0.001 / 4.7e-10) / 560, s.filter->q.Value(), 1e-12);
  }
}

TEST(ActiveFilterSynthesis, DifferenceTypesSplitTheZeroResistorForFastlock) {
  const double r1 = 50;
  for (int type : {10, 11}) {
    Synth s(type);
    s.world.host.switch1 = r1;
    s.Design();
    const double rz = 1 / (kTwoPi * s.filter->zero.Value() * s.Value(A::C2));
    if (type == 10) {
      EXPECT_NEAR(rz, s.Value(A::R1), 1e-9 * rz);
      // R4 + r1 across R1 gives an eighth.
      const double closed = (s.Value(A::R4) + r1) * s.Value(A::R1) / (s.Value(A::R1) + s.Value(A::R4) + r1);
      EXPECT_NEAR(rz / 8, closed, 1e-9 * rz);
    } else {
      EXPECT_NEAR(rz, s.Value(A::R1) + s.Value(A::R4), 1e-9 * rz);
      const double closed = s.Value(A::R1) + s.Value(A::R4) * r1 / (s.Value(A::R4) + r1);
      EXPECT_NEAR(rz / 8, closed, 1e-9 * rz);
    }
    EXPECT_NEAR(s.Value(A::R2) / 7 - 30, s.Value(A::R3), 1e-9);
  }
}

TEST(ActiveFilterSynthesis, FastlockResistorOfTheAmplifierTypes) {
  struct Case {
    int type;
    double factor;
  };
  const Case cases[] = {{16, 4}, {16, 1}, {17, 4}, {17, 1}};
  for (const Case& c : cases) {
    Synth s(c.type);
    s.world.host.fastlockFactor = c.factor;
    s.Design();
    const double rz = 1 / (kTwoPi * s.filter->zero.Value() * s.Value(A::C2));
    if (c.type == 16) {
      EXPECT_NEAR(rz, s.Value(A::R1), 1e-9 * rz);
      EXPECT_NEAR(c.factor == 1 ? rz : rz / (c.factor - 1), s.Value(A::R1a), 1e-9 * rz);
    } else {
      // Shorting R1a leaves R1 = Rz/f; a factor of 1 leaves nothing to short.
      EXPECT_NEAR(rz / c.factor, s.Value(A::R1), 1e-9 * rz) << "factor " << c.factor;
      EXPECT_NEAR(rz, s.Value(A::R1) + s.Value(A::R1a), 1e-9 * rz);
      const double zero = s.filter->zero.Value();
      s.Analyse();
      EXPECT_NEAR(zero, s.filter->zero.Value(), 1e-9 * zero);
    }
  }
}

TEST(ActiveFilterSynthesis, UnregisteredTypeOnlyRebuildsItsResponse) {
  Synth s(6);
  std::vector<double> before;
  for (const ELDouble& c : s.filter->components) before.push_back(c.Value());
  EXPECT_EQ(0, s.DesignFailure());
  std::vector<double> after;
  for (const ELDouble& c : s.filter->components) after.push_back(c.Value());
  EXPECT_EQ(before, after);
}

}  // namespace
