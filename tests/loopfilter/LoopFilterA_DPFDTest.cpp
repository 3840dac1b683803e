// Tests of the differential active filter: subtypes, checks, synthesis, transimpedance, noise and archive.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "foundation/Exceptions.h"
#include "loopfilter/LoopFilterA_DPFD.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/Archive.h"
#include "tests/loopfilter/DpfdFixtures.h"
#include "tests/loopfilter/NodalSolver.h"
#include "tests/loopfilter/RowTexts.h"

namespace {

using D = LoopFilterA_DPFD;
using Complex = std::complex<double>;
const double kTwoPiHere = 2 * 3.14159265358979323846;

// Googletest constructs a new fixture for each test, so a test can change the load, gain or series
// settings in world.dpfd without putting them back.
class Dpfd : public ::testing::Test {
 protected:
  DpfdWorld world;
};

// The nine subtypes repeat three filter structures under three kinds of drive: voltage for 1 to 3,
// current for 4 to 6, and current with a series resistor for 7 to 9. Rx gets a parameter row in
// subtypes 7 to 9 but is absent from ListComponents, hence the separate rows and listed vectors.
struct SubtypeCase {
  int subtype;
  int flags;  // output flags without a fixed chip load
  int poleCount;
  const char* poleName;
  const char* pole2Name;
  std::vector<std::string> rows;
  std::vector<std::string> listed;
  friend void PrintTo(const SubtypeCase& c, std::ostream* os) { *os << "subtype " << c.subtype; }
};

class Subtype : public Dpfd, public ::testing::WithParamInterface<SubtypeCase> {};

TEST_P(Subtype, HasItsPolesRowsAndComponentList) {
  const SubtypeCase& c = GetParam();
  std::unique_ptr<D> f = world.Make(c.subtype);
  EXPECT_EQ(c.flags, f->GetOutputFlags());
  EXPECT_EQ(c.poleCount, f->GetPoleCount());
  EXPECT_EQ(c.poleName, f->pole.GetName());
  EXPECT_EQ(c.pole2Name, f->pole2.GetName());
  EXPECT_EQ(static_cast<int>(c.rows.size()), f->GetComponentRowCount());
  LoopFilterContext out;
  f->FillLoopFilterContext(out);
  EXPECT_EQ(c.poleCount == 2 ? 1 : 0, out.pole2Present);

  EdListRows list;
  // The list is local, so the rows are taken out again before it goes out of scope; the count of
  // zero then shows that the op-amp's rows went too.
  f->AddParameterRows(&list, 0);
  EXPECT_EQ(c.rows, RowTextsAfterOpAmp(list, 0));
  f->RemoveParameterRows();
  EXPECT_EQ(0, list.CountRows());

  Vector<ELDouble*> listed;
  const int n = f->ListComponents(listed);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(listed[i]->GetName());
  EXPECT_EQ(c.listed, names);
  // The help id follows the subtype: subtype 7 gives 20237.
  EXPECT_EQ(20230 + c.subtype, f->Part(D::C2).GetHelpId());
}

const char* const Pre = "PreFilter Pole";
const char* const Post = "PostFilter Pole";
const char* const P = "Pole Loc.";
const char* const P2 = "Pole 2 Loc.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(All, Subtype, ::testing::Values(
  SubtypeCase{1, 0, 1, Pre, P2, {"R1", "C1", "R2", "C2"}, {"R1", "C1", "R2", "C2"}},
  SubtypeCase{2, 0, 2, Post, Pre, {"R1", "C1", "R2", "C2", "R3", "C3"}, {"R1", "C1", "R2", "C2", "R3", "C3"}},
  SubtypeCase{3, 0, 2, P, Pre, {"R1", "C1", "R2", "C2", "C3"}, {"R1", "C1", "R2", "C2", "C3"}},
  SubtypeCase{4, 1, 1, Pre, P2, {"R1", "C1", "R2", "C2"}, {"R1", "C1", "R2", "C2"}},
  SubtypeCase{5, 1, 2, Post, Pre, {"R1", "C1", "R2", "C2", "R3", "C3"}, {"R1", "C1", "R2", "C2", "R3", "C3"}},
  SubtypeCase{6, 1, 2, P, Pre, {"R1", "C1", "R2", "C2", "C3"}, {"R1", "C1", "R2", "C2", "C3"}},
  SubtypeCase{7, 3, 1, Pre, P2, {"R1", "Rx", "C1", "R2", "C2"}, {"R1", "C1", "R2", "C2"}},
  SubtypeCase{8, 3, 2, Post, Pre, {"R1", "Rx", "C1", "R2", "C2", "R3", "C3"},
              {"R1", "C1", "R2", "C2", "R3", "C3"}},
  SubtypeCase{9, 3, 2, P, Pre, {"R1", "Rx", "C1", "R2", "C2", "C3"}, {"R1", "C1", "R2", "C2", "C3"}}
));
// clang-format on

TEST_F(Dpfd, AChipWithAFixedLoadMakesR1ReadOnly) {
  world.dpfd.fixedLoad = 1;
  // The fixed load adds bit 2 to the current-output bit 1, giving 3. Subtype 1 has a voltage drive
  // and no load resistor, so its flags stay 0.
  EXPECT_EQ(3, world.Make(4)->GetOutputFlags());
  EXPECT_EQ(0, world.Make(1)->GetOutputFlags());
  std::unique_ptr<D> f = world.Make(5);
  EdListRows list;
  f->AddParameterRows(&list, 0);
  // Reads the flag at the moment of the call, so the same lambda serves before and after the
  // change of design mode.
  auto editable = [&](D::Component c) { return (f->Part(c).GetStateFlags() & ELDoubleFlags::Editable) != 0; };
  EXPECT_FALSE(editable(D::R1));
  // R3 stays open to the user in this mode, while the capacitors and R2 are results of the
  // synthesis.
  EXPECT_TRUE(editable(D::R3));
  for (D::Component c : {D::C1, D::R2, D::C2, D::C3}) EXPECT_FALSE(editable(c)) << c;
  // The rows are still in the list here: the mode change has to update the state flags of parts
  // already on display. R1 stays read-only even in component mode, since its value belongs to the
  // chip.
  f->SetDesignMode(D::kComponents);
  EXPECT_FALSE(editable(D::R1));
  for (D::Component c : {D::C1, D::R2, D::C2, D::C3, D::R3}) EXPECT_TRUE(editable(c)) << c;
  f->RemoveParameterRows();

  world.dpfd.fixedLoad = 0;
  std::unique_ptr<D> free = world.Make(4);
  EdListRows list2;
  free->AddParameterRows(&list2, 0);
  EXPECT_TRUE(free->Part(D::R1).GetStateFlags() & ELDoubleFlags::Editable);
  free->RemoveParameterRows();
}

// Edit ids run from 10 for C1 to 16 for Rx, capacitors first. Rx may be zero because that means no
// series resistor, so its refused value is -1 where C1 and others are refused at 0.
struct ValueCheck {
  D::Component c;
  int id;
  double value;
  const char* text;
  friend void PrintTo(const ValueCheck& v, std::ostream* os) { *os << "id " << v.id << " = " << v.value; }
};

class ComponentCheck : public Dpfd, public ::testing::WithParamInterface<ValueCheck> {};

TEST_P(ComponentCheck, RefusesTheEditAndReportsUnderTheLoopFilterCode) {
  const ValueCheck& v = GetParam();
  std::unique_ptr<D> f = world.Make(8);
  // SetValue stores the bad value unchecked; the judgement comes in CheckUpdate, which is told by
  // id which component was edited.
  f->Part(v.c).SetValue(v.value, 0);
  // Starting from an empty mask, a refused edit must leave it at 0, while the accepted edit below
  // sets it to 8.
  world.source.ClearMask();
  EXPECT_EQ(0, f->CheckUpdate(v.id));
  EXPECT_EQ(0u, world.source.GetInputMask());
  EXPECT_NE(std::string::npos, world.Log().find(std::string("Error 503: Loop Filter - ") + v.text))
      << world.Log();
  // Another component's edit is not refused for it.
  const int other = v.id == 10 ? 11 : 10;
  // The bad value is still in its part at this point, so CheckUpdate has to judge the edited
  // component alone rather than the whole filter.
  EXPECT_EQ(1, f->CheckUpdate(other));
  EXPECT_EQ(8u, world.source.GetInputMask());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(All, ComponentCheck, ::testing::Values(
  ValueCheck{D::C1, 10, 0, "C1 must be > 0"},
  ValueCheck{D::C2, 11, -1e-9, "C2 must be > 0"},
  ValueCheck{D::C3, 12, 0, "C3 must be > 0"},
  ValueCheck{D::R1, 13, 0, "R1 must be > 0"},
  ValueCheck{D::R2, 14, -5, "R2 must be > 0"},
  ValueCheck{D::R3, 15, 0, "R3 must be > 0"},
  ValueCheck{D::Rx, 16, -1, "Rx must be >= 0"}
));
// clang-format on

TEST_F(Dpfd, RxOfZeroAndIdsOutsideItsOwn) {
  std::unique_ptr<D> f = world.Make(7);
  f->Part(D::Rx).SetValue(0, 0);
  EXPECT_EQ(1, f->CheckUpdate(16));
  // Id 17 is one past Rx, the last component id, and is refused.
  EXPECT_EQ(0, f->CheckUpdate(17));
  EXPECT_EQ(1, f->CheckUpdate(2));  // a design value goes to the base
  EXPECT_EQ(0.0, f->GetDCErrorVoltage());
}

// The loop gain |G·Z| at f.
double LoopGainMagnitude(DpfdWorld& w, D& f, double fc) {
  return std::abs(w.dpfd.GetOpenLoopGainFactor(fc) * f.Impedance(fc));
}

class RoundTrip : public Dpfd, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTrip, SynthesisThenAnalysisGivesTheTargetsBack) {
  const int subtype = GetParam();
  world.ctx.designMode = LoopFilterContext::kPoleZero;
  std::unique_ptr<D> f = world.Make(subtype);
  // The zero lies below the bandwidth and both poles above it, which gives a positive phase
  // margin. The order fz < fp is also a precondition of the feedback-pole structures, whose
  // synthesis throws otherwise.
  const double fc = 2000, fz = 400, fp = 9000, fp2 = 25000;
  f->loopBandwidth.SetValue(fc, 0);
  f->zero.SetValue(fz, 0);
  f->pole.SetValue(fp, 0);
  // Set for the single-pole subtypes too, where it takes no part in the design and is not checked
  // afterwards.
  f->pole2.SetValue(fp2, 0);
  f->Part(D::R1).SetValue(1500, 0);
  // Impedance is read straight after this call, so synthesis must leave the coefficients matching
  // the new component values.
  f->Synthesize(nullptr);
  // Unit loop gain at the bandwidth: the integrator constant is right.
  EXPECT_NEAR(1.0, LoopGainMagnitude(world, *f, fc), 1e-9);

  // In component mode Synthesize runs the other way, from parts to zero and poles. Overwriting the
  // targets with 1 first proves that the values checked below were recomputed and not just left
  // over.
  f->SetDesignMode(D::kComponents);
  f->zero.SetValue(1, 0);
  f->pole.SetValue(1, 0);
  f->pole2.SetValue(1, 0);
  f->Synthesize(nullptr);
  EXPECT_NEAR(fz, f->zero.Value(), fz * 1e-9);
  EXPECT_NEAR(fp, f->pole.Value(), fp * 1e-9);
  if (f->GetPoleCount() == 2) {
    EXPECT_NEAR(fp2, f->pole2.Value(), fp2 * 1e-9);
  }
  EXPECT_NEAR(fc, f->loopBandwidth.Value(), fc * 0.01);
  // The margin of a pole-zero pair and (two poles) a further pole.
  auto deg = [](double x) { return std::atan(x) * 180 / 3.14159265358979323846; };
  // With these numbers the zero gives 78.7 degrees and the pole takes 12.5, leaving 66.2; a second
  // pole takes another 4.6, leaving 61.6.
  double pm = deg(fc / fz) - deg(fc / fp);
  if (f->GetPoleCount() == 2) pm -= deg(fc / fp2);
  EXPECT_NEAR(pm, f->phaseMargin.Value(), 0.5);
}

// The end of Range is exclusive, so this runs subtypes 1 to 9.
INSTANTIATE_TEST_SUITE_P(All, RoundTrip, ::testing::Range(1, 10));

struct RxCase {
  double rLoad;
  double rx;
  friend void PrintTo(const RxCase& c, std::ostream* os) { *os << "R Load " << c.rLoad; }
};

class SeriesResistor : public Dpfd, public ::testing::WithParamInterface<RxCase> {};

TEST_P(SeriesResistor, FollowsTheLoadAndThePreFilterPole) {
  const RxCase& c = GetParam();
  world.dpfd.rLoad = c.rLoad;
  std::unique_ptr<D> f = world.Make(7);
  f->pole.SetValue(1e4, 0);  // the pre-filter pole of subtype 7
  // The override is marked to show that it does not protect R1 in this subtype: the chip's load
  // replaces it all the same.
  f->Part(D::R1).MarkUserOverride();
  f->Synthesize(nullptr);
  EXPECT_EQ(c.rLoad, f->Value(D::R1));
  EXPECT_EQ(c.rx, f->Value(D::Rx));
  // C1 sees R1 + Rx on the chip side and a second R1 on the op-amp side, so Rp is the two in
  // parallel and Rs their sum. For a load of 100 and Rx of 10, Rs = 210, Rp = 52.4 and C1 = 304 nF
  // for a pole at 10 kHz.
  const double rs = 2 * c.rLoad + c.rx, rp = c.rLoad * (c.rLoad + c.rx) / rs;
  EXPECT_NEAR(1 / (kTwoPiHere * 1e4 * rp), f->Value(D::C1), 1e-21);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SeriesResistor, ::testing::Values(
  RxCase{100, 10},   // 1/(pi·1e4·100) = 3.2e-7 >= 1e-7
  RxCase{1000, 0}    // 3.2e-8
));
// clang-format on

struct LoadCase {
  int subtype;
  double rLoad;
  bool override;
  double r1;
  friend void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << "subtype " << c.subtype << " R Load " << c.rLoad << (c.override ? " override" : "");
  }
};

class LoadResistor : public Dpfd, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadResistor, TakesTheChipsLoadWhereTheSubtypeWantsIt) {
  const LoadCase& c = GetParam();
  world.dpfd.rLoad = c.rLoad;
  std::unique_ptr<D> f = world.Make(c.subtype);
  // 2200 differs from the 510 ohm load in the table, so the result tells which of the two was
  // kept.
  f->Part(D::R1).SetValue(2200, 0);
  if (c.override) f->Part(D::R1).MarkUserOverride();
  f->Synthesize(nullptr);
  EXPECT_EQ(c.r1, f->Value(D::R1));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, LoadResistor, ::testing::Values(
  LoadCase{4, 0, false, 2200},    // no load resistor on the chip
  LoadCase{9, 0, false, 2200},
  LoadCase{5, 510, false, 510},
  LoadCase{6, 510, true, 2200},   // the user's R1 stands
  LoadCase{8, 510, true, 510},    // with a series resistor the chip's load always wins
  LoadCase{2, 510, false, 2200}   // voltage outputs have no load
));
// clang-format on

TEST_F(Dpfd, PostFilterResistorFromTheNoiseLimitOrTheVCOCapacitance) {
  // R = (sqrt2 · 10^(-90/20) · 1000 / 10e6)² / 1.656e-20 = 1207.7 ohms; /20 = 60.4 -> E24 62.
  std::unique_ptr<D> f = world.Make(2);
  f->loopBandwidth.SetValue(1000, 0);
  f->pole.SetValue(5000, 0);
  f->Synthesize(nullptr);
  EXPECT_DOUBLE_EQ(62, f->Value(D::R3));
  // C3 is worked out from the rounded 62 ohms, not from 60.4, so the pole stays exactly at 5000
  // Hz: C3 = 513 nF.
  EXPECT_NEAR(1 / (kTwoPiHere * 5000 * 62), f->Value(D::C3), 1e-18);

  // 1/(8·pi·5000·1 uF) = 7.96 ohms -> 8.2.
  world.dpfd.vcoCapacitance = 1e-6;
  // The limit is a quarter of the resistance that would form the 5 kHz pole with the VCO's own 1
  // uF (31.8 / 4 = 7.96), which keeps the pole made by R3 and that capacitance well above the
  // post-filter pole.
  f->Synthesize(nullptr);
  EXPECT_DOUBLE_EQ(8.2, f->Value(D::R3));

  // A user's R3 stands, and C3 follows it.
  f->Part(D::R3).SetValue(4700, 0);
  // Without the mark the next synthesis would replace 4700, just as the previous one replaced 62.
  f->Part(D::R3).MarkUserOverride();
  f->Synthesize(nullptr);
  EXPECT_EQ(4700, f->Value(D::R3));
  EXPECT_NEAR(1 / (kTwoPiHere * 5000 * 4700), f->Value(D::C3), 1e-20);
}

TEST_F(Dpfd, FeedbackPoleBelowTheZeroFailsAfterC1AndC2) {
  std::unique_ptr<D> f = world.Make(3);
  f->zero.SetValue(6000, 0);
  // C2 in series with R2 parallel to C3 has its pole at (C2 + C3) / C3 times its zero. That ratio
  // always exceeds 1 for positive capacitors, so a pole of 5000 under a zero of 6000 has no
  // solution.
  f->pole.SetValue(5000, 0);
  const double r2 = f->Value(D::R2), c3 = f->Value(D::C3), c2 = f->Value(D::C2), c1 = f->Value(D::C1);
  try {
    f->Synthesize(nullptr);
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1600, e.code);
    EXPECT_EQ(" LF_DPFD 001", e.message);
  }
  // The failure comes partway: C1 and C2 already hold new values while R2 and C3 keep the old
  // ones. Code that catches XRecalc must therefore not take the components for a consistent set.
  EXPECT_EQ(r2, f->Value(D::R2));
  EXPECT_EQ(c3, f->Value(D::C3));
  EXPECT_NE(c2, f->Value(D::C2));
  EXPECT_NE(c1, f->Value(D::C1));
}

TEST_F(Dpfd, ZeroLoopGainAtTheBandwidthIsError505) {
  // Synthesis scales the integrator to make |G·Z| equal 1 at the bandwidth; with G = 0 no
  // component values can do that.
  world.dpfd.gain = [](double) { return Complex(0, 0); };
  std::unique_ptr<D> f = world.Make(1);
  try {
    f->Synthesize(nullptr);
    FAIL() << "no error";
  } catch (const XRecalc& e) {
    EXPECT_EQ(1505, e.code);
    EXPECT_EQ("", e.message);
  }
}

// Values for the circuit tests, distinct so that a component taken for another shows.
struct Parts {
  // C3 has two roles: in the post-filter subtypes it loads the VCO node behind R3, in the
  // feedback-pole subtypes it sits across R2.
  double r1 = 1200, rx = 33, c1 = 4.7e-9, r2 = 2700, c2 = 6.8e-8, r3 = 470, c3 = 1.5e-9;
};

std::unique_ptr<D> WithParts(DpfdWorld& w, int subtype, const Parts& p) {
  std::unique_ptr<D> f = w.Make(subtype);
  f->Part(D::R1).SetValue(p.r1, 0);
  f->Part(D::Rx).SetValue(p.rx, 0);
  f->Part(D::C1).SetValue(p.c1, 0);
  f->Part(D::R2).SetValue(p.r2, 0);
  f->Part(D::C2).SetValue(p.c2, 0);
  f->Part(D::R3).SetValue(p.r3, 0);
  f->Part(D::C3).SetValue(p.c3, 0);
  // Coefficients are computed directly, without Synthesize, which could replace the given parts. A
  // test that changes a part or its noise flag afterwards has to call this again before reading
  // impedance or noise.
  f->ComputeCoefficients();
  return f;
}

// Both halves with their drives (a difference of 1 V or 1 A); returns the VCO node.
int BuildCircuit(Circuit& c, int subtype, const Parts& p) {
  // Structure 0 is the plain integrator, 1 adds the R3-C3 post-filter and 2 puts C3 across R2.
  // Subtype 8, for example, gives structure 1 with a current drive and a series resistor.
  const int structure = (subtype - 1) % 3;
  const bool current = subtype >= 4, series = subtype >= 7;
  auto half = [&](double drive) {
    const int node = c.Node();
    if (!current) {  // a source of `drive` volts behind R1, as its Norton equivalent
      c.Inject(node, drive / p.r1);
      c.R(node, 0, p.r1);
    } else if (!series) {  // a current source into its load R1
      c.Inject(node, drive);
      c.R(node, 0, p.r1);
    } else {
      // The chip's output needs a node of its own here: the load R1 sits before Rx, while C1 sits
      // behind it.
      const int pd = c.Node();
      c.Inject(pd, drive);
      c.R(pd, 0, p.r1);
      c.R(pd, node, p.rx);
    }
    c.C(node, 0, p.c1);
    const int input = c.Node();
    // The second R1 of the half, from the C1 node to the op-amp input. It is why Rs contains R1
    // twice.
    c.R(node, input, p.r1);
    return input;
  };
  // The same network serves both halves: from the plus input to ground and from the minus input to
  // the output as feedback. This symmetry makes the output depend on the difference of the drives.
  auto network = [&](int from, int to) {
    const int m = c.Node();
    if (structure == 2) {
      c.C(from, m, p.c2);
      c.R(m, to, p.r2);
      c.C(m, to, p.c3);
    } else {
      c.R(from, m, p.r2);
      c.C(m, to, p.c2);
    }
  };
  // Drives of +0.5 and -0.5 differ by exactly 1, so the solved output voltage is itself the
  // transfer value, with no scaling.
  const int plus = half(0.5), minus = half(-0.5);
  const int out = c.Node();
  network(plus, 0);
  network(minus, out);
  c.OpAmp(plus, minus, out);
  // R3 and C3 come after the feedback tap, outside the op-amp's loop, so in structure 1 the VCO
  // node is not the op-amp output.
  if (structure != 1) return out;
  const int vco = c.Node();
  c.R(out, vco, p.r3);
  c.C(vco, 0, p.c3);
  return vco;
}

class DpfdTransimpedance : public Dpfd, public ::testing::WithParamInterface<int> {};

TEST_P(DpfdTransimpedance, MatchesTheNodalSolutionOfBothHalves) {
  const int subtype = GetParam();
  Parts p;
  std::unique_ptr<D> f = WithParts(world, subtype, p);
  Circuit circuit;
  const int out = BuildCircuit(circuit, subtype, p);
  // The points lie on both sides of the corners these parts give: a zero near 870 Hz and poles
  // from tens to hundreds of kHz. Comparing complex values catches errors of phase and sign as
  // well as of size.
  for (double fr : {2.0, 150.0, 3000.0, 8e4, 2e6, 5e7}) {
    const Complex expected = circuit.Solve(fr)[out];
    const Complex z = f->Impedance(fr);
    EXPECT_NEAR(0.0, std::abs(z - expected) / std::abs(expected), 1e-9)
        << "f " << fr << " " << z << " " << expected;
  }
}

INSTANTIATE_TEST_SUITE_P(All, DpfdTransimpedance, ::testing::Range(1, 10));

TEST_F(Dpfd, ImpedanceAsymptotesOfThePreFilterIntegrator) {
  Parts p;
  std::unique_ptr<D> f = WithParts(world, 4, p);
  // A current into the load R1 acts like a voltage of I·R1 behind R1, hence the factor g = 1200.
  // Rs is then 2400 and Rp, the two R1 in parallel, 600.
  const double rs = 2 * p.r1, rp = p.r1 / 2, g = p.r1;
  // f -> 0: g·b/f with b = -1/(2 pi Rs C2), an integrator.
  const double lowF = 1e-4;
  const Complex low = f->Impedance(lowF);
  // The expected imaginary part is negative, so a ratio of +1 checks the sign as well as the size.
  EXPECT_NEAR(1.0, low.imag() * lowF / (-g / (kTwoPiHere * rs * p.c2)), 1e-6);
  // f -> inf: |Z| = g·a/(c·f) with a = R2/Rs and c = 2 pi Rp C1.
  const double highF = 1e10;
  EXPECT_NEAR(1.0, std::abs(f->Impedance(highF)) * (kTwoPiHere * rp * p.c1) * highF / (g * p.r2 / rs), 1e-6);
}

TEST_F(Dpfd, ImpedanceRangeGivesEveryPointAndNaNWhereTheDenominatorVanishes) {
  Parts p;
  std::unique_ptr<D> f = WithParts(world, 2, p);
  YALinearRange range(100, 1e6, 7);
  Vector<Complex> out;
  // The caller sizes the vector; ImpedanceRange fills in one value per point of the range.
  out.dimension(range.GetCount());
  f->ImpedanceRange(range, out);
  // Exact equality is intended: the range version must give the same bits as the single-point
  // call.
  for (int i = 0; i < range.GetCount(); ++i) EXPECT_EQ(f->Impedance(range.ValueAt(i)), out[i]);

  std::unique_ptr<D> open = WithParts(world, 1, p);
  open->Part(D::C1).SetValue(HUGE_VAL, 0);
  // WithParts computed the coefficients from the finite C1, so they have to be rebuilt for the
  // infinite one to take effect.
  open->ComputeCoefficients();
  YALinearRange one(1000, 1000, 1);
  Vector<Complex> z;
  z.dimension(1);
  open->ImpedanceRange(one, z);
  EXPECT_TRUE(std::isnan(z[0].real()) && std::isnan(z[0].imag()));
}

class QuietFilter : public Dpfd, public ::testing::WithParamInterface<int> {};

TEST_P(QuietFilter, HasNoNoiseWithEveryResistorSwitchedOffAndAnIdealOpAmp) {
  Parts p;
  std::unique_ptr<D> f = WithParts(world, GetParam(), p);
  // The first argument holds the flags to set and the second those to clear.
  for (D::Component c : {D::R1, D::R2, D::R3, D::Rx}) f->Part(c).ChangeStateFlags(ELDoubleFlags::NoiseOff, 0);
  f->ComputeCoefficients();
  // Compared with exactly 0.0, so a resistor that is switched off must contribute nothing at all,
  // not merely a small amount.
  for (double fr : {10.0, 1e4, 1e7}) EXPECT_EQ(0.0, f->OutputNoiseDensity(fr)) << fr;
}

INSTANTIATE_TEST_SUITE_P(All, QuietFilter, ::testing::Range(1, 10));

TEST_F(Dpfd, FeedbackResistorNoiseReachesTheOutputThroughThePostFilter) {
  const double fourKT = 1.656e-20;
  Parts p;
  for (int subtype : {1, 2}) {
    std::unique_ptr<D> f = WithParts(world, subtype, p);
    for (D::Component c : {D::R1, D::R3, D::Rx}) f->Part(c).ChangeStateFlags(ELDoubleFlags::NoiseOff, 0);
    f->ComputeCoefficients();
    const double fr = 2e5;
    // Both R2 (one per half) appear at the op-amp output; the post-filter is a first-order low pass.
    const double wrc = kTwoPiHere * fr * p.r3 * p.c3;
    // Each R2 reaches the op-amp output with gain 1: on the plus side the input divider and the
    // amplifier's noise gain cancel. That gives 2 · 1.656e-20 · 2700 = 8.94e-17 V²/Hz; for subtype
    // 2 at 200 kHz wrc is 0.886, which reduces it to 5.01e-17.
    const double expected = 2 * fourKT * p.r2 / (subtype == 2 ? 1 + wrc * wrc : 1.0);
    EXPECT_NEAR(expected, f->OutputNoiseDensity(fr), expected * 1e-12) << subtype;
    if (subtype == 2) {
      // R3 alone: its thermal noise across C3.
      f->Part(D::R2).ChangeStateFlags(ELDoubleFlags::NoiseOff, 0);
      // Clears the flag set at the top of the loop. There is one R3, shared by both halves, so its
      // noise has no factor of 2.
      f->Part(D::R3).ChangeStateFlags(0, ELDoubleFlags::NoiseOff);
      f->ComputeCoefficients();
      EXPECT_NEAR(fourKT * p.r3 / (1 + wrc * wrc), f->OutputNoiseDensity(fr), 1e-30);
    }
  }
}

TEST_F(Dpfd, SnapsToPreferredValuesButLeavesAFixedLoadAndRx) {
  world.dpfd.fixedLoad = 1;
  world.dpfd.resistorSeries = 3;   // E24
  world.dpfd.capacitorSeries = 2;  // E12
  std::unique_ptr<D> f = world.Make(8);
  // The same 1234 as R2: R2 moves to 1200 while the fixed load keeps R1 as it is.
  f->Part(D::R1).SetValue(1234, 0);
  f->Part(D::Rx).SetValue(11.7, 0);
  f->Part(D::R2).SetValue(1234, 0);
  f->Part(D::R3).SetValue(4321, 0);
  f->Part(D::C1).SetValue(1.3e-9, 0);
  f->Part(D::C2).SetValue(3.1e-8, 0);
  f->Part(D::C3).SetValue(5.3e-10, 0);
  EXPECT_EQ(1, f->SnapToPreferredValues(105, 0));
  EXPECT_EQ(1234, f->Value(D::R1));
  EXPECT_EQ(11.7, f->Value(D::Rx));
  EXPECT_DOUBLE_EQ(1200, f->Value(D::R2));
  EXPECT_DOUBLE_EQ(4300, f->Value(D::R3));
  EXPECT_DOUBLE_EQ(1.2e-9, f->Value(D::C1));
  EXPECT_DOUBLE_EQ(3.3e-8, f->Value(D::C2));
  // In E12 the neighbours of 5.3 are 4.7 and 5.6, and the nearer one wins. The E24 resistors go
  // the same way: 4321 lies between 4300 and 4700.
  EXPECT_DOUBLE_EQ(5.6e-10, f->Value(D::C3));
}

// The record as a file of that version holds it, written field by field from writer's parts.
std::vector<std::uint8_t> Record(D& writer, int version, int flags) {
  platform::Archive ar = platform::Archive::ForStoring();
  // The qualified call writes the base part alone; a virtual call would run the derived Serialize
  // and store the whole record.
  writer.LoopFilter::Serialize(ar);
  ar.WriteInt16(static_cast<std::int16_t>(version));
  // Fields joined the record at different versions: the op-amp at 2, the flags at 4 and Rx at 5.
  // The flags stand before the components, so a reader must know the version before it reads on.
  if (version >= 4) ar.WriteInt32(flags);
  for (D::Component c : {D::C1, D::C2, D::C3, D::R1, D::R2, D::R3}) writer.Part(c).Serialize(ar);
  if (version >= 2) writer.opAmp.Serialize(ar);
  if (version >= 5) writer.Part(D::Rx).Serialize(ar);
  return ar.Bytes();
}

TEST_F(Dpfd, StoresItsFieldsInFileOrder) {
  Parts p;
  std::unique_ptr<D> f = WithParts(world, 9, p);
  platform::Archive ar = platform::Archive::ForStoring();
  f->Serialize(ar);
  // A byte-for-byte comparison, so a change in order, width or version number fails here. Version
  // 5 is the one written now, and 3 is the flag value of subtype 9.
  EXPECT_EQ(ar.Bytes(), Record(*f, 5, 3));
}

// The flags after loading come from the record, not from the subtype: subtype 8 starts with 3 but
// ends with the stored 1, or with 0 when the record is older than version 4. Rx becomes 0 for
// records older than version 5.
struct VersionCase {
  int version;
  int flags;  // stored
  double rx;  // after loading
  int loadedFlags;
  friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << "version " << c.version; }
};

class OlderRecord : public Dpfd, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(OlderRecord, Loads) {
  const VersionCase& c = GetParam();
  Parts p;
  std::unique_ptr<D> writer = WithParts(world, 8, p);
  std::vector<std::uint8_t> bytes = Record(*writer, c.version, c.flags);
  std::unique_ptr<D> f = world.Make(8);
  // 47 is neither the stored 33 nor 0, so an Rx that the load leaves untouched would show.
  f->Part(D::Rx).SetValue(47, 0);
  platform::Archive ar = platform::Archive::FromBytes(bytes);
  f->Serialize(ar);
  EXPECT_EQ(c.rx, f->Value(D::Rx));
  EXPECT_EQ(c.loadedFlags, f->GetOutputFlags());
  EXPECT_EQ(p.c2, f->Value(D::C2));
  EXPECT_EQ(p.r3, f->Value(D::R3));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OlderRecord, ::testing::Values(
  VersionCase{5, 1, 33, 1},
  VersionCase{4, 1, 0, 1},
  VersionCase{3, 0, 0, 0},
  VersionCase{1, 0, 0, 0}
));
// clang-format on

TEST_F(Dpfd, ANewerOrTruncatedRecordChangesNothing) {
  Parts p;
  std::unique_ptr<D> writer = WithParts(world, 2, p);
  // The first pass stores a complete record of the unknown version 6, the second a version 5
  // record with its last five bytes missing.
  for (int cut : {0, 1}) {
    std::vector<std::uint8_t> bytes = Record(*writer, cut ? 5 : 6, 0);
    if (cut) bytes.resize(bytes.size() - 5);
    std::unique_ptr<D> f = world.Make(2);
    f->Part(D::C2).SetValue(1e-6, 0);
    platform::Archive ar = platform::Archive::FromBytes(bytes);
    EXPECT_THROW(f->Serialize(ar), platform::ArchiveError) << cut;
    // C2 stands early in the record, well before the cut, and the writer's value is 68 nF. Finding
    // 1 uF still in place means that loading must not touch the parts until the whole record has
    // been read.
    EXPECT_EQ(1e-6, f->Value(D::C2));
    EXPECT_EQ(0, f->GetOutputFlags());
  }
}

}  // namespace

namespace {

TEST(DpfdCatalogue, TheManagerBuildsEveryDifferentialRecord) {
  // The types have to be registered before FindLoopFilterType and CreateLoopFilter can look them
  // up.
  RegisterLoopFilterTypes();
  // Declared before the filters, so it outlives them; they are given pointers to its source and
  // chip.
  DpfdWorld world;
  EXPECT_TRUE(HasLoopFilterClass(4));
  for (const char* name : {"DPFD_PreFil", "DPFD_PPF_CS", "DPFD_PFFBP_CSR"}) {
    const LoopFilterType type = FindLoopFilterType(name);
    std::unique_ptr<LoopFilter> f = CreateLoopFilter(world.ctx, type, &world.source, &world.dpfd);
    auto* dpfd = dynamic_cast<LoopFilterA_DPFD*>(f.get());
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(nullptr, dpfd) << name;
    EXPECT_EQ(type.subtype, dpfd->GetSubtype());
    EXPECT_EQ(type.helpId, dpfd->Part(D::R1).GetHelpId());
    EXPECT_NE(nullptr, f->GetOpAmp());
  }
}

}  // namespace
