// Time stepping of the active charge-pump topologies: state layout, start, the backward-Euler step of every
// network against a nodal time-domain solution in each clamp case, rejection, fastlock and the output.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/Vector.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/TopologyCircuits.h"
#include "tests/loopfilter/TransientSolver.h"

namespace {

using A = LoopFilterA_CP;
using namespace topology_circuits;

const int kEveryType[] = {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// A context whose phase-detector rails are symmetric, so that the op amp's reference is 0 V.
IntegrationContext Context(double rail, double h) {
  IntegrationContext c;
  c.upperRail = rail;
  c.lowerRail = -rail;
  c.stepLength = h;
  c.lastOutputVoltage = 0;
  return c;
}

struct Stepped {
  FilterWorld world;
  std::unique_ptr<A> filter;
  Vector<double> a, b;
  int count = 0;

  Stepped(int type, bool fastlock = false) {
    world.host.fastlock = fastlock ? 1 : 0;
    filter = MakeFilter(world, type, Values{}, 0);
    filter->opAmp.vMax.SetValue(100, 0);
    filter->opAmp.vMin.SetValue(-100, 0);
    filter->AllocateState(&count);
    a.dimension(count);
    b.dimension(count);
  }
  int Index(int role) const { return filter->GetStepState().index[role]; }
  // One attempt as the simulation makes it: an accepted step moves on with step h, a rejected one is
  // tried again with the shorter step the context asks for.
  bool Attempt(IntegrationContext& c, double h) {
    const bool accepted = filter->TimeStep(c, b, a) != 0;
    if (accepted) {
      std::swap(a, b);
      c.stepLength = h;
    } else {
      c.stepLength = c.retryStep;
    }
    c.EndStep();
    return accepted;
  }
};

// --- State layout and start ---

struct LayoutCase {
  int type;
  std::vector<int> roles;  // the roles in the order they take consecutive entries
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "type " << c.type; }
};

class StateLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StateLayout, TakesConsecutiveEntriesInTheTypesOrder) {
  const LayoutCase& c = GetParam();
  Stepped s(c.type);
  int next = 5;
  s.filter->AllocateState(&next);
  EXPECT_EQ(5 + static_cast<int>(c.roles.size()), next);
  int expected[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  for (std::size_t i = 0; i < c.roles.size(); ++i) expected[c.roles[i]] = 5 + static_cast<int>(i);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(expected[r], s.Index(r)) << "role i" << r;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryTopology, StateLayout, ::testing::Values(
  LayoutCase{1, {0, 1, 7}}, LayoutCase{2, {1, 2}}, LayoutCase{3, {0, 1, 2}}, LayoutCase{4, {1, 2, 7}},
  LayoutCase{5, {0, 1, 2, 7}}, LayoutCase{9, {0, 1, 2}}, LayoutCase{10, {0, 1, 2, 4}},
  LayoutCase{11, {0, 1, 2, 4}}, LayoutCase{12, {1, 2, 3, 7}}, LayoutCase{13, {0, 1, 2, 3, 7}},
  LayoutCase{14, {1, 2, 3, 7}}, LayoutCase{15, {0, 1, 2, 3, 7}}, LayoutCase{16, {0, 1, 2}},
  LayoutCase{17, {0, 1, 2}}, LayoutCase{18, {0, 1, 2, 4}}, LayoutCase{19, {1, 2, 3, 7, 4}},
  LayoutCase{20, {0, 1, 2, 4}}, LayoutCase{21, {0, 1, 2, 4, 3, 5, 6}}, LayoutCase{22, {0, 1, 2, 4, 3, 5, 6}},
  LayoutCase{6, {}}));
// clang-format on

class EveryType : public ::testing::TestWithParam<int> {};

TEST_P(EveryType, StartStateGivesTheTuningVoltageExactly) {
  Stepped s(GetParam());
  IntegrationContext c = Context(2.5, 1e-7);
  c.upperRail = 5.0;
  c.lowerRail = 0.0;
  const double v = 3.3;
  const double pd = s.filter->InitState(c, s.a, v);
  EXPECT_EQ(v, s.filter->GetOutputVoltage(s.a));
  s.filter->WriteOutputVoltage(c, s.a);
  EXPECT_EQ(v, c.tuningVoltage);
  // Inverting topologies hold their input at the reference, the middle of the rails; the others start
  // the phase-detector node at the voltage their amplifier lifts to v.
  const int type = GetParam();
  if (s.filter->GetSign() < 0) {
    EXPECT_EQ(2.5, pd);
  } else {
    const double k = (type == 10 || type == 11 || type == 21 || type == 22) ? 2 * 2.5 : 1 + 3.9e3 / 2.2e3;
    EXPECT_DOUBLE_EQ(v / k, pd);
  }
}

TEST_P(EveryType, StandsStillWithoutCurrentAtItsStartState) {
  Stepped s(GetParam());
  IntegrationContext c = Context(5.0, 1e-7);
  s.filter->InitState(c, s.a, 1.7);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(1, s.filter->TimeStep(c, s.b, s.a));
    std::swap(s.a, s.b);
  }
  EXPECT_NEAR(1.7, s.filter->GetOutputVoltage(s.a), 1e-12);
}

TEST_P(EveryType, RefusesAStartVoltageItsOpAmpCannotReach) {
  Stepped s(GetParam());
  s.filter->opAmp.vMax.SetValue(15, 0);
  s.filter->opAmp.vMin.SetValue(-15, 0);
  IntegrationContext c = Context(2.5, 1e-7);
  struct Start {
    double v;
    const char* detail;  // null: the run starts
  };
  const Start starts[] = {{20, "   20.000000 Volts is out of OpAmp Range"},
                          {-15.25, "  -15.250000 Volts is out of OpAmp Range"},
                          {std::nan(""), "         nan Volts is out of OpAmp Range"},
                          {15, nullptr},
                          {-15, nullptr}};
  for (const Start& start : starts) {
    try {
      s.filter->InitState(c, s.a, start.v);
      EXPECT_EQ(nullptr, start.detail) << start.v;
    } catch (const XRecalc& e) {
      EXPECT_EQ(2001, e.code) << start.v;
      EXPECT_STREQ(start.detail, e.message.c_str()) << start.v;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Topologies, EveryType, ::testing::ValuesIn(kEveryType));

// --- The step against a nodal backward-Euler solution of the same circuit ---

enum Clamp { kBothLinear, kOpAmpHeld, kNodeHeld, kBothHeld };

struct StepCase {
  int type;
  Clamp clamp;
  bool fastlock;
  // The stored capacitors at the charge-pump node and the VCO input are the circuit's totals less a
  // parasitic capacitance.
  bool parasitic = false;
  friend void PrintTo(const StepCase& c, std::ostream* os) {
    const char* names[] = {"linear", "op amp held", "PD node held", "both held"};
    *os << "type " << c.type << " " << names[c.clamp] << (c.fastlock ? " fastlock" : "")
        << (c.parasitic ? " parasitic" : "");
  }
};

class StepAgainstCircuit : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepAgainstCircuit, FollowsTheBackwardEulerSolution) {
  const StepCase& k = GetParam();
  Stepped s(k.type, k.fastlock);
  if (k.parasitic) {
    const bool postFilter = k.type >= 12 && k.type <= 15;
    for (A::Component c : {A::C1, A::C3, A::C4})
      if ((c == A::C4) == postFilter) s.filter->Part(c).SetValue(s.filter->Value(c) - 2e-10, 0);
    s.filter->BuildResponseCoefficients(0);
  }
  const bool nodeHeld = k.clamp == kNodeHeld || k.clamp == kBothHeld;
  const bool ampHeld = k.clamp == kOpAmpHeld || k.clamp == kBothHeld;
  const double h = 2e-7, G = 1e-5;
  const double current = nodeHeld ? -1e-3 : (s.filter->GetSign() < 0 ? -2e-5 : 2e-5);
  IntegrationContext c = Context(nodeHeld ? 0.1 : 50.0, h);
  s.filter->InitState(c, s.a, 0.0);
  // A held op amp saturates at its upper rail of -1 V, where a run that drove it there leaves it, and
  // the network keeps asking for more; a held node sits at its lower rail of -0.1 V while the current
  // keeps pulling it there.
  if (ampHeld) {
    s.filter->opAmp.vMax.SetValue(-1.0, 0);
    s.filter->opAmp.vMin.SetValue(-2.0, 0);
    s.filter->opAmp.InitOutput(0.0);
  }
  ASSERT_EQ(ampHeld ? YAOpAmp::kAtUpperRail : YAOpAmp::kLinear, s.filter->opAmp.GetClampState());
  c.outputCurrent = current;
  c.outputConductance = G;
  if (nodeHeld) {
    c.clampState = IntegrationContext::kAtLowerRail;
    c.clampedVoltage = -0.1;
  }

  TransientCircuit circuit;
  const int out = Build(circuit, k.type, Values{}, k.fastlock, nullptr, current);
  circuit.R(1, 0, 1 / G);
  if (ampHeld) circuit.HoldAmplifiers(true, -1.0);
  if (nodeHeld) circuit.HoldNode(1, -0.1);

  const int pdIndex = s.Index(0);
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(1, s.filter->TimeStep(c, s.b, s.a)) << "step " << i;
    std::swap(s.a, s.b);
    const std::vector<double> v = circuit.Step(h);
    const double vout = s.filter->GetOutputVoltage(s.a);
    EXPECT_NEAR(v[out], vout, 1e-9 * (1 + std::fabs(v[out]))) << "output, step " << i;
    EXPECT_EQ(vout, c.tuningVoltage);
    if (pdIndex >= 0) {
      EXPECT_NEAR(v[1], s.a[pdIndex], 1e-9 * (1 + std::fabs(v[1]))) << "PD node, step " << i;
    }
  }
  EXPECT_EQ(nodeHeld ? IntegrationContext::kAtLowerRail : IntegrationContext::kLinear, c.clampState);
  EXPECT_EQ(ampHeld ? YAOpAmp::kAtUpperRail : YAOpAmp::kLinear, s.filter->opAmp.GetClampState());
}

std::vector<StepCase> AllStepCases() {
  std::vector<StepCase> cases;
  for (int type : kEveryType) {
    const bool virtualGround = type == 2 || type == 4 || type == 12 || type == 14 || type == 19;
    for (Clamp clamp : {kBothLinear, kOpAmpHeld, kNodeHeld, kBothHeld}) {
      if (virtualGround && clamp == kNodeHeld) continue;  // nothing moves: tested below
      cases.push_back({type, clamp, false});
    }
  }
  for (int type : {10, 11, 16, 17, 21, 22}) cases.push_back({type, kBothLinear, true});
  for (int type : {9, 12, 13, 14, 15, 16, 17, 18}) cases.push_back({type, kBothLinear, false, true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryTopologyAndClamp, StepAgainstCircuit, ::testing::ValuesIn(AllStepCases()));

TEST(ActiveFilterStep, VirtualGroundNodeHeldWithTheOpAmpLinearKeepsItsState) {
  for (int type : {2, 4, 12, 14, 19}) {
    Stepped s(type);
    IntegrationContext c = Context(0.1, 1e-7);
    s.filter->InitState(c, s.a, 0.05);
    c.outputCurrent = 1e-3;
    c.clampState = IntegrationContext::kAtUpperRail;
    c.clampedVoltage = 0.1;
    s.b.Fill(99.0);
    EXPECT_EQ(1, s.filter->TimeStep(c, s.b, s.a)) << "type " << type;
    for (int i = 0; i < s.count; ++i) EXPECT_EQ(s.a[i], s.b[i]) << "type " << type << " entry " << i;
    EXPECT_EQ(0.05, c.tuningVoltage);
  }
}

// --- Accuracy of the integration itself ---

// Type 2's post filter after a step of its input relaxes as exp(-t/RC); backward Euler's error at a fixed
// time halves when the number of steps doubles.
TEST(ActiveFilterStep, ErrorOfAnRCRelaxationFallsAsOneOverTheStepCount) {
  const Values v;
  const double tau = v.r3 * v.c3, T = 2 * tau;
  double errors[3] = {};
  const int counts[3] = {50, 100, 200};
  for (int k = 0; k < 3; ++k) {
    Stepped s(2);
    IntegrationContext c = Context(5.0, T / counts[k]);
    s.filter->InitState(c, s.a, 1.0);
    s.a[s.Index(2)] = 2.0;  // the output one volt above the op amp's
    for (int i = 0; i < counts[k]; ++i) {
      ASSERT_EQ(1, s.filter->TimeStep(c, s.b, s.a));
      std::swap(s.a, s.b);
    }
    errors[k] = std::fabs(s.filter->GetOutputVoltage(s.a) - (1.0 + std::exp(-T / tau)));
  }
  EXPECT_NEAR(2.0, errors[0] / errors[1], 0.05);
  EXPECT_NEAR(2.0, errors[1] / errors[2], 0.03);
  EXPECT_LT(errors[2], 2e-3);
}

TEST(ActiveFilterStep, TrapezoidalStepIsRefusedAndNothingIsWritten) {
  Stepped s(13);
  IntegrationContext c = Context(5.0, 1e-7);
  s.filter->InitState(c, s.a, 1.0);
  c.integrationMethod = 1;
  c.outputCurrent = 1e-3;
  s.b.Fill(7.0);
  try {
    s.filter->TimeStep(c, s.b, s.a);
    FAIL() << "a trapezoidal step passed";
  } catch (const XRecalc& e) {
    EXPECT_EQ(2002, e.code);
    EXPECT_NE(std::string::npos, e.message.find("backward Euler"));
  }
  for (int i = 0; i < s.count; ++i) EXPECT_EQ(7.0, s.b[i]);
}

// --- Clamps: entering, staying, leaving, and a rejected step ---

TEST(ActiveFilterStep, PhaseDetectorNodeReachingARailIsHeldThereAndLeavesWhenTheDriveTurns) {
  Stepped s(9);
  IntegrationContext c = Context(1.0, 1e-6);
  s.filter->InitState(c, s.a, 0.0);
  c.outputCurrent = 1e-3;
  int held = -1;
  for (int i = 0; i < 2000 && held < 0; ++i) {
    if (!s.filter->TimeStep(c, s.b, s.a)) {
      ASSERT_EQ(1, c.stepRejected);
      ASSERT_GT(c.retryStep, 0);
      ASSERT_LT(c.retryStep, c.stepLength);
      c.stepLength = c.retryStep;
      c.EndStep();
      continue;
    }
    std::swap(s.a, s.b);
    c.EndStep();
    c.stepLength = 1e-6;
    if (c.clampState == IntegrationContext::kAtUpperRail) held = i;
  }
  ASSERT_GE(held, 0) << "the node never reached its rail";
  EXPECT_NEAR(1.0, s.a[s.Index(0)], 1.1e-3);
  // Still pushed up: it stays at the rail, and C2 charges through R1 from it.
  const double vc2 = s.a[s.Index(1)];
  ASSERT_EQ(1, s.filter->TimeStep(c, s.b, s.a));
  EXPECT_EQ(IntegrationContext::kAtUpperRail, c.clampState);
  EXPECT_EQ(s.a[s.Index(0)], s.b[s.Index(0)]);
  EXPECT_GT(s.b[s.Index(1)], vc2);
  std::swap(s.a, s.b);
  // The current reversed: the node leaves the rail in the same step.
  c.outputCurrent = -1e-3;
  ASSERT_EQ(1, s.filter->TimeStep(c, s.b, s.a));
  EXPECT_EQ(IntegrationContext::kLinear, c.clampState);
  EXPECT_LT(s.b[s.Index(0)], s.a[s.Index(0)]);
}

TEST(ActiveFilterStep, OpAmpOutputReachingItsRailIsHeldAndReleasedWhenTheNetworkTurnsBack) {
  Stepped s(1);
  s.filter->opAmp.vMax.SetValue(0.5, 0);
  s.filter->opAmp.vMin.SetValue(-0.5, 0);
  IntegrationContext c = Context(50.0, 1e-6);
  s.filter->InitState(c, s.a, 0.0);
  c.outputCurrent = -1e-4;  // inverting: the output rises
  int steps = 0;
  while (s.filter->opAmp.GetClampState() == YAOpAmp::kLinear && steps < 5000) {
    s.Attempt(c, 1e-6);
    ++steps;
  }
  ASSERT_EQ(YAOpAmp::kAtUpperRail, s.filter->opAmp.GetClampState());
  EXPECT_NEAR(0.5, s.filter->GetOutputVoltage(s.a), 1.1e-3);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(1, s.filter->TimeStep(c, s.b, s.a));
    std::swap(s.a, s.b);
    EXPECT_EQ(s.filter->opAmp.GetClampedOutput(), s.filter->GetOutputVoltage(s.a));
  }
  EXPECT_EQ(YAOpAmp::kAtUpperRail, s.filter->opAmp.GetClampState());
  // Reversed, the demanded output comes back down to the rail and the op amp lets go.
  c.outputCurrent = 1e-4;
  for (int i = 0; i < 5000 && s.filter->opAmp.GetClampState() != YAOpAmp::kLinear; ++i) s.Attempt(c, 1e-6);
  EXPECT_EQ(YAOpAmp::kLinear, s.filter->opAmp.GetClampState());
}

TEST(ActiveFilterStep, RejectedStepLeavesNoTrace) {
  Stepped s(3);
  s.filter->opAmp.vMax.SetValue(0.5, 0);
  s.filter->opAmp.vMin.SetValue(-0.5, 0);
  IntegrationContext c = Context(50.0, 1e-3);  // far too long: the output overshoots its rail
  s.filter->InitState(c, s.a, 0.0);
  c.outputCurrent = -1e-3;
  const std::vector<double> before(s.a.data, s.a.data + s.count);
  const int clamp = c.clampState;
  const double last = c.lastOutputVoltage;
  EXPECT_EQ(0, s.filter->TimeStep(c, s.b, s.a));
  EXPECT_EQ(1, c.stepRejected);
  EXPECT_GT(c.retryStep, 0);
  EXPECT_LT(c.retryStep, 1e-3);
  EXPECT_EQ(before, std::vector<double>(s.a.data, s.a.data + s.count));
  EXPECT_EQ(clamp, c.clampState);
  EXPECT_EQ(last, c.lastOutputVoltage);
  EXPECT_EQ(YAOpAmp::kLinear, s.filter->opAmp.GetClampState());
}

// --- Fastlock ---

TEST(ActiveFilterFastlock, SwitchResistancesFollowTheChip) {
  const Values v;
  struct Case {
    int type;
    double open, closed;
  };
  // clang-format off
  const Case cases[] = {
    {10, v.r1, (v.r4 + v.sw1) * v.r1 / (v.r1 + v.r4 + v.sw1)},
    {21, v.r1, (v.r4 + v.sw1) * v.r1 / (v.r1 + v.r4 + v.sw1)},
    {11, v.r1 + v.r4, v.r1 + v.r4 * v.sw1 / (v.r4 + v.sw1)},
    {22, v.r1 + v.r4, v.r1 + v.r4 * v.sw1 / (v.r4 + v.sw1)},
  };
  // clang-format on
  for (const Case& k : cases) {
    Stepped s(k.type);
    IntegrationContext c = Context(5.0, 1e-7);
    s.filter->InitState(c, s.a, 1.0);
    EXPECT_EQ(0, s.filter->GetStepState().switchClosed);
    EXPECT_DOUBLE_EQ(k.open, s.filter->GetStepState().rsw) << "type " << k.type;
    FastlockContext fl;
    s.world.host.fastlock = 1;
    s.filter->ApplyFastlock(fl, s.a);
    EXPECT_EQ(1, s.filter->GetStepState().switchClosed);
    EXPECT_EQ(0, s.filter->GetStepState().switchWasClosed);
    EXPECT_DOUBLE_EQ(k.closed, s.filter->GetStepState().rsw) << "type " << k.type;
    EXPECT_DOUBLE_EQ(v.r3 + v.sw3, s.filter->GetStepState().rs3);
    s.world.host.fastlock = 0;
    s.filter->ApplyFastlock(fl, s.a);
    EXPECT_EQ(0, s.filter->GetStepState().switchClosed);
    EXPECT_EQ(1, s.filter->GetStepState().switchWasClosed);
    EXPECT_DOUBLE_EQ(k.open, s.filter->GetStepState().rsw);
  }
  for (int type : {16, 17}) {
    Stepped s(type);
    IntegrationContext c = Context(5.0, 1e-7);
    s.world.host.fastlock = 1;
    s.filter->InitState(c, s.a, 1.0);
    EXPECT_DOUBLE_EQ(type == 16 ? v.r1 * v.r1a / (v.r1 + v.r1a) : v.r1, s.filter->derived.r1Effective);
    s.world.host.fastlock = 0;
    FastlockContext fl;
    s.filter->ApplyFastlock(fl, s.a);
    EXPECT_DOUBLE_EQ(type == 16 ? v.r1 : v.r1 + v.r1a, s.filter->derived.r1Effective);
  }
}

TEST(ActiveFilterFastlock, ChargeTransferMovesChargeFromC2ToThePDNode) {
  const Values v;
  const double q = 2e-10;
  for (int type : {16, 17, 9}) {
    Stepped s(type);
    IntegrationContext c = Context(5.0, 1e-7);
    s.filter->InitState(c, s.a, 1.0);
    const double v0 = s.a[s.Index(0)], vc2 = s.a[s.Index(1)];
    FastlockContext fl;
    fl.SetChargeTransfer(q);
    s.filter->ApplyFastlock(fl, s.a);
    const double share = type == 16 ? q : type == 17 ? q * v.r1 / (v.r1 + v.r1a) : 0.0;
    EXPECT_DOUBLE_EQ(v0 + share / v.c1, s.a[s.Index(0)]) << "type " << type;
    EXPECT_DOUBLE_EQ(vc2 - share / v.c2, s.a[s.Index(1)]) << "type " << type;
  }
  // Without the charge bit nothing moves.
  Stepped s(16);
  IntegrationContext c = Context(5.0, 1e-7);
  s.filter->InitState(c, s.a, 1.0);
  const std::vector<double> before(s.a.data, s.a.data + s.count);
  FastlockContext fl;
  fl.chargeTransfer = q;
  s.filter->ApplyFastlock(fl, s.a);
  EXPECT_EQ(before, std::vector<double>(s.a.data, s.a.data + s.count));
}

// --- Output voltage ---

TEST(ActiveFilterOutput, TypeTwoPlacesThePDNodeByItsOpAmp) {
  Stepped s(2);
  s.filter->opAmp.vMax.SetValue(4.0, 0);
  s.filter->opAmp.vMin.SetValue(0.5, 0);
  IntegrationContext c = Context(2.5, 1e-7);
  c.upperRail = 5;
  c.lowerRail = 0;
  s.filter->InitState(c, s.a, 2.0);
  c.outputCurrent = 0;
  s.filter->WriteOutputVoltage(c, s.a);
  EXPECT_EQ(IntegrationContext::kLinear, c.clampState);
  EXPECT_EQ(2.5, c.lastOutputVoltage);
  EXPECT_EQ(2.0, c.tuningVoltage);
  // 2 mA through R2 asks the op amp for 2.5 - 3 - 0.5 = -1 V, below its rail of 0.5 V: the node then
  // sits at 0.5 + Vc2 + R2·I = 0.5 + 0.5 + 3 = 4 V.
  c.outputCurrent = 2e-3;
  s.filter->WriteOutputVoltage(c, s.a);
  EXPECT_EQ(YAOpAmp::kAtLowerRail, s.filter->opAmp.GetClampState());
  EXPECT_DOUBLE_EQ(4.0, c.lastOutputVoltage);
}

}  // namespace
