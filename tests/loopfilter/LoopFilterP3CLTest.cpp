// The passive filter with an inductor: the shell around its designer: synthesis and analysis, the automatic
// inductor pole, the series resistance, Z(f) against a nodal solution, rows, board and archive.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "dataflow/EdListRows.h"
#include "design/LoopFilterType.h"
#include "foundation/Vector.h"
#include "loopfilter/LoopFilterP3CL.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "loopfilter/PassiveLoopFilters.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"
#include "tests/loopfilter/NodalSolver.h"
#include "tests/loopfilter/PassiveFixtures.h"

namespace {

using P3CL = LoopFilterP3CL;
using passive::ErrorOf;

// The third argument is the subtype, the same 2 that the archive test expects in its stored
// header. The bandwidth and margin set here are the targets of every designing test below.
std::unique_ptr<P3CL> Make(FilterWorld& w) {
  auto f = passive::Make<P3CL>(w, 8, 2);
  f->loopBandwidth.SetValue(10e3, 0);
  f->phaseMargin.SetValue(50, 0);
  return f;
}

TEST(P3CL, IsMadeFromItsCatalogueEntry) {
  RegisterLoopFilterTypes();
  FilterWorld world;
  LoopFilterContext ctx;
  auto f = CreatePassiveLoopFilter(ctx, FindLoopFilterType("CPP_3CLR"), &world.source, &world.host);
  // An assertion that ends the test, since the static_cast below would be undefined on an object
  // of another type.
  ASSERT_NE(nullptr, dynamic_cast<P3CL*>(f.get()));
  auto& p = static_cast<P3CL&>(*f);
  EXPECT_EQ(2, p.GetSubtype());
  EXPECT_EQ(20188, p.L1.GetHelpId());
  EXPECT_EQ("L1 Pole", p.pole2.GetName());
  // A second, fresh context, so that the flags read from it were filled in by the filter and not
  // left from the one passed at creation.
  LoopFilterContext out;
  f->FillLoopFilterContext(out);
  EXPECT_EQ(1, out.pole2Present);
  EXPECT_EQ(1, out.qPresent);
  double q = 0;
  EXPECT_EQ(10.0, f->GetPoleRatios(&q));
  EXPECT_EQ(1.0, q);
}

struct RoundTripCase {
  int mode;
  double cv, cp;
};

class P3CLRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// One filter goes both ways: Design and Synthesize turn targets into parts, then component mode
// analyses those same parts back into targets.
TEST_P(P3CLRoundTrip, ComponentsAnalysedGiveBackTheTargets) {
  const RoundTripCase& c = GetParam();
  FilterWorld world;
  world.host.k = 10;
  world.host.vcoCapacitance = c.cv;
  world.host.pdCapacitance = c.cp;
  auto f = Make(world);
  f->SetDesignMode(c.mode);
  f->zero.SetValue(2.5e3, 0);
  f->pole.SetValue(40e3, 0);
  f->pole2.SetValue(100e3, 0);
  f->q.SetValue(1.0, 0);
  f->Design(nullptr);
  f->Synthesize(nullptr);
  EXPECT_NEAR(51, f->R2.Value(), 1e-3) << "no user R2: 51 ohms, to the designer's root search";
  // Taken after Synthesize, not from the values set above, because the design may place the zero
  // and the poles anew.
  const double zero = f->zero.Value(), pole = f->pole.Value(), pole2 = f->pole2.Value(), q = f->q.Value();
  // At the bandwidth |Z|·k/f must be 1; with k = 10 and f = 10 kHz that asks for |Z| = 1000 ohms.
  EXPECT_NEAR(1.0, std::abs(f->Impedance(10e3)) * 10 / 10e3, 1e-6);
  f->SetDesignMode(LoopFilter::kComponents);
  f->Synthesize(nullptr);
  EXPECT_NEAR(1.0, f->zero.Value() / zero, 1e-6);
  EXPECT_NEAR(1.0, f->pole.Value() / pole, 1e-6);
  EXPECT_NEAR(1.0, f->pole2.Value() / pole2, 1e-6);
  EXPECT_NEAR(q, f->q.Value(), 1e-6);
  EXPECT_NEAR(1.0, f->loopBandwidth.Value() / 10e3, 0.01);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, P3CLRoundTrip, ::testing::Values(
  RoundTripCase{0, 0, 0}, RoundTripCase{1, 0, 0}, RoundTripCase{0, 1e-10, 5e-11}
));
// clang-format on

TEST(P3CL, ImpedanceMatchesTheNodalSolutionOfItsCircuit) {
  // Unequal stray capacitances on the two ends: the detector node totals 0.68 + 0.2 = 0.88 nF and
  // the VCO node 2.2 + 0.3 = 2.5 nF, so strays left out or swapped would show.
  FilterWorld world;
  world.host.vcoCapacitance = 3e-10;
  world.host.pdCapacitance = 2e-10;
  auto f = Make(world);
  f->SetDesignMode(LoopFilter::kComponents);
  const double c1 = 2.2e-9, r1 = 4.7e3, c2 = 3.3e-8, r2 = 150, c3 = 6.8e-10, l1 = 4.7e-3;
  f->C1.SetValue(c1, 0);
  f->R1.SetValue(r1, 0);
  f->C2.SetValue(c2, 0);
  f->R2.SetValue(r2, 0);
  f->C3.SetValue(c3, 0);
  f->L1.SetValue(l1, 0);
  f->Synthesize(nullptr);
  // The charge pump drives C3; R2 and L1 in series lead to the VCO node with C1 and the R1-C2 branch.
  Circuit net;
  // Node 0 is ground; m lies between R2 and L1, b between R1 and C2.
  const int p = net.Node(), m = net.Node(), v = net.Node(), b = net.Node();
  net.Inject(p, 1.0);
  net.C(p, 0, c3 + 2e-10);
  net.R(p, m, r2);
  net.L(m, v, l1);
  net.C(v, 0, c1 + 3e-10);
  net.R(v, b, r1);
  net.C(b, 0, c2);
  for (double fr : {10.0, 1e3, 3e4, 1e6}) {
    // With 1 A injected at the detector node, the voltage at v is numerically the transfer
    // impedance. The difference is taken as a complex number, so a phase error counts as much as
    // one in magnitude.
    const std::complex<double> expected = net.Solve(fr)[v];
    EXPECT_NEAR(0.0, std::abs(f->Impedance(fr) - expected) / std::abs(expected), 1e-9) << fr;
  }
}

TEST(P3CL, InductorPoleMovesUpWhenAutomaticAndFailsWhenFixed) {
  // A pole pair too close to the bandwidth for the given margin: the design must move it.
  auto designed = [](bool fixed) {
    FilterWorld world;
    world.host.k = 10;
    // The two runs enter 25 kHz differently. The checked setter before Design marks it as the
    // user's own value, which must stay; the plain setter after Design leaves the pole automatic,
    // so Synthesize may move it.
    auto f = Make(world);
    if (fixed) {
      EXPECT_EQ(1, f->pole2.SetValueChecked(25e3, 0, 0));
    }
    f->Design(nullptr);
    if (!fixed) f->pole2.SetValue(25e3, 0);
    // Read between Design and Synthesize, so that a later difference can only come from
    // Synthesize.
    const double zero = f->zero.Value();
    const XRecalc e = ErrorOf([&] { f->Synthesize(nullptr); });
    return std::make_tuple(e.code, f->pole2.Value(), zero, f->zero.Value());
  };
  const auto [autoCode, autoPole2, zeroBefore, zeroAfter] = designed(false);
  EXPECT_EQ(-1, autoCode);
  EXPECT_GT(autoPole2, 25e3);
  // The automatic pole may rise to five times its start, here 125 kHz, with 1 % of room for the
  // last step.
  EXPECT_LE(autoPole2, 5 * 25e3 * 1.01);
  EXPECT_NE(zeroBefore, zeroAfter) << "zero and pole placed anew for the moved pole pair";
  EXPECT_EQ(1616, std::get<0>(designed(true)));
}

TEST(P3CL, AUserSeriesResistanceIncludingZeroIsTheDesignsOwn) {
  for (double r2 : {0.0, 120.0}) {
    FilterWorld world;
    world.host.k = 10;
    auto f = Make(world);
    EXPECT_EQ(1, f->R2.SetValueChecked(r2, 0, 1)) << "R2 may be 0";
    f->Design(nullptr);
    f->Synthesize(nullptr);
    // The tolerance is absolute because a relative one would divide by zero for the 0 ohm case.
    EXPECT_NEAR(r2, f->R2.Value(), 1e-3) << "the designer finds it by a root search";
    for (ELDouble* p : {&f->C1, &f->C2, &f->C3, &f->R1, &f->L1}) EXPECT_GT(p->Value(), 0) << p->GetName();
  }
  FilterWorld world;
  auto f = Make(world);
  EXPECT_EQ(0, f->R2.SetValueChecked(-1, 0, 1));
  EXPECT_NE(std::string::npos, world.Log().find("R2 must be >= 0"));
}

struct ParasiticCase {
  double cv, cp;
  int code;
};

class P3CLParasitics : public ::testing::TestWithParam<ParasiticCase> {};

TEST_P(P3CLParasitics, TooLargeFailWithTheirCodeAfterWritingTheComponents) {
  // Stray capacitance at a node is part of the capacitance the design needs there. C1 sits at the
  // VCO node and C3 at the detector node, so 1 uF at either leaves nothing for its capacitor,
  // which is then set to 1 fF. When both are too large, the detector's code 1612 is the one
  // reported.
  const ParasiticCase& c = GetParam();
  FilterWorld world;
  world.host.k = 10;
  world.host.vcoCapacitance = c.cv;
  world.host.pdCapacitance = c.cp;
  auto f = Make(world);
  f->Design(nullptr);
  EXPECT_EQ(c.code, ErrorOf([&] { f->Synthesize(nullptr); }).code);
  EXPECT_EQ(1e-15, (c.code == 1608 ? f->C1 : f->C3).Value());
  EXPECT_NE(1000, f->R1.Value()) << "written before the failure";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, P3CLParasitics, ::testing::Values(
  ParasiticCase{1e-6, 0, 1608}, ParasiticCase{0, 1e-6, 1612}, ParasiticCase{1e-6, 1e-6, 1612}
));
// clang-format on

TEST(P3CL, NoFastlockSwitchingAndTheDesignerSteps) {
  FilterWorld world;
  world.host.fastlock = 1;
  auto f = Make(world);
  f->SetDesignMode(LoopFilter::kComponents);
  f->Synthesize(nullptr);
  // Slots 0 and 1 are taken as belonging to others. The filter claims 2 to 5: three node voltages,
  // then the inductor current.
  int next = 2;
  f->AllocateState(&next);
  EXPECT_EQ(6, next);
  Vector<double> s(6), t(6);
  // Filled with -1 so that the zero inductor current must have been written by InitState.
  s.Fill(-1);
  IntegrationContext c;
  EXPECT_EQ(2.5, f->InitState(c, s, 2.5));
  EXPECT_EQ(2.5, s[2]);
  EXPECT_EQ(0.0, s[5]) << "inductor current";
  FastlockContext fl;
  fl.SetChargeTransfer(1e-9);
  world.host.fastlock = 0;
  // Fastlock has just ended with 1 nC on offer; a filter without switched resistors must leave its
  // voltages alone.
  f->ApplyFastlock(fl, s);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(2.5, s[i]) << "no charge moved";
  c.stepLength = 1e-7;
  c.outputCurrent = 1e-3;
  // The new state goes into the second argument and the old one is read from the third.
  EXPECT_EQ(1, f->TimeStep(c, t, s));
  f->WriteOutputVoltage(c, t);
  EXPECT_EQ(f->GetOutputVoltage(t), c.tuningVoltage);
}

TEST(P3CL, NetlistButNoBoard) {
  FilterWorld world;
  auto f = Make(world);
  std::string text;
  EXPECT_EQ(1, f->GetEvalBoardNetlist(text));
  // The heading is CPP_3CL although the catalogue entry is CPP_3CLR.
  EXPECT_EQ("CPP_3CL\nC1 = " + f->C1.GetText() + "\nR1 = " + f->R1.GetText() + "\nC2 = " + f->C2.GetText() +
                "\nR2 = " + f->R2.GetText() + "\nC3 = " + f->C3.GetText() + "\nL1 = " + f->L1.GetText() +
                "\n",
            text);
  passive::FakeBoard board;
  EXPECT_EQ(0, f->ExportEvalBoard(board)) << "the board takes no inductor: nothing passed is no success";
  EXPECT_EQ("error Eval boards not available for this filter;", board.calls);
}

using passive::BytesOf;

TEST(P3CL, ArchiveWritesVersionSubtypeThenC1C2C3R1R2L1) {
  FilterWorld world;
  auto f = Make(world);
  f->L1.SetValue(2.2e-4, 0);
  // The qualified call writes the base class part alone, which precedes the filter's own data.
  std::vector<std::uint8_t> expected = BytesOf([&](platform::Archive& ar) { f->LoopFilter::Serialize(ar); });
  // Low byte first: version 1 in two bytes, then subtype 2 in four.
  for (std::uint8_t b : {1, 0, 2, 0, 0, 0}) expected.push_back(b);
  for (ELDouble* p : {&f->C1, &f->C2, &f->C3, &f->R1, &f->R2, &f->L1}) {
    const auto part = BytesOf([&](platform::Archive& ar) { p->Serialize(ar); });
    expected.insert(expected.end(), part.begin(), part.end());
  }
  const auto written = BytesOf([&](platform::Archive& ar) { f->Serialize(ar); });
  EXPECT_EQ(expected, written);
  auto reader = Make(world);
  platform::Archive in = platform::Archive::FromBytes(written);
  reader->Serialize(in);
  EXPECT_EQ(2.2e-4, reader->L1.Value());
  std::vector<std::uint8_t> newer = written;
  // The size of the base part is the index of the version's low byte; 2 is one above the version
  // written.
  newer[BytesOf([&](platform::Archive& ar) { f->LoopFilter::Serialize(ar); }).size()] = 2;
  platform::Archive refused = platform::Archive::FromBytes(newer);
  // A marker value: it survives only if the version is refused before any component is read.
  reader->L1.SetValue(1, 0);
  EXPECT_THROW(reader->Serialize(refused), platform::ArchiveError);
  EXPECT_EQ(1, reader->L1.Value());
}

}  // namespace
