// What every passive topology shares, for each catalogue entry: creation from the catalogue, rows,
// editability by mode, checks and their order, edits, preferred values, schematic texts and components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dataflow/EdListRows.h"
#include "dataflow/YARecalcManager.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "loopfilter/PassiveLoopFilter.h"
#include "loopfilter/PassiveLoopFilters.h"
#include "tests/loopfilter/PassiveFixtures.h"

namespace {

using Names = std::vector<std::string>;

// Runs one set of behaviour checks over a table of passive catalogue entries, then a second set
// over three series-switch entries with a fastlock factor of 1. Both fixtures register the
// catalogue, look an entry up by name and pass it to the factory, so a wrong entry fails before
// any behaviour is examined. Expected rows, messages and editability come from the table, while
// the tests reach the real parameters by component name. Each test has its own world and filter,
// so edits and log lines don't carry over. In the second set Design must run before Synthesize,
// and the expected resistance is computed from the results.
struct TopologyCase {
  const char* name;
  int family, subtype, helpId;
  Names rows;            // component rows shown, in order
  Names alwaysEditable;  // editable outside Components mode
  Names checks;          // the messages of every component at 0, in order
  friend void PrintTo(const TopologyCase& c, std::ostream* os) { *os << c.name; }
};

class PassiveTopology : public ::testing::TestWithParam<TopologyCase> {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests use filter and passive
  // without null checks.
  void SetUp() override {
    RegisterLoopFilterTypes();
    const LoopFilterType type = FindLoopFilterType(GetParam().name);
    ASSERT_EQ(GetParam().family, type.family);
    filter = CreatePassiveLoopFilter(ctx, type, &world.source, &world.host);
    ASSERT_NE(nullptr, filter);
    passive = dynamic_cast<PassiveLoopFilter*>(filter.get());
    ASSERT_NE(nullptr, passive);
  }
  // Matches on the parameter's own name, so a test need not know which id a topology gives a
  // component. Null means that the filter has no such part, which the L1 check in the
  // largest-capacitor test relies on.
  ELDouble* Part(const std::string& name) {
    for (int id = 10; id <= 17; ++id)
      if (ELDouble* p = passive->FindComponent(id); p && p->GetName() == name) return p;
    return nullptr;
  }

  // The filter holds on to objects in world, so world is declared first and destroyed last.
  FilterWorld world;
  LoopFilterContext ctx;
  std::unique_ptr<LoopFilter> filter;
  PassiveLoopFilter* passive = nullptr;
};

TEST_P(PassiveTopology, IsCreatedFromItsCatalogueEntryWithItsHelpId) {
  const TopologyCase& c = GetParam();
  EXPECT_EQ(c.subtype, passive->GetSubtype());
  for (const std::string& name : c.rows) {
    ASSERT_NE(nullptr, Part(name)) << name;
    EXPECT_EQ(c.helpId, Part(name)->GetHelpId()) << name;
  }
  EXPECT_EQ(nullptr, filter->GetOpAmp());
}

TEST_P(PassiveTopology, ShowsItsRowsAndFreesThemAgain) {
  const TopologyCase& c = GetParam();
  EdListRows list;
  filter->AddParameterRows(&list, 0);
  // The filter lists other rows besides its components. This set picks the components out, and a
  // component missing from it would go unnoticed in the comparison.
  const std::set<std::string> components = {"C1", "C2", "C3", "C4", "R1", "R2", "R3", "R1a", "R2a", "L1"};
  Names shown;
  for (EdListRow* r : list.GetChildren(0))
    if (r->IsListed() && components.count(r->GetText())) shown.push_back(r->GetText());
  EXPECT_EQ(c.rows, shown);
  filter->RemoveParameterRows();
  // The count covers the whole list, so a leftover row that is not a component fails as well.
  EXPECT_EQ(0, list.CountRows());
}

TEST_P(PassiveTopology, ComponentsAreEditableOnlyInComponentsModeButTheDesignInputs) {
  const TopologyCase& c = GetParam();
  EdListRows list;
  filter->AddParameterRows(&list, 0);
  auto editable = [&](const std::string& n) {
    return (Part(n)->GetStateFlags() & ELDoubleFlags::Editable) != 0;
  };
  for (const std::string& n : c.rows) {
    // For CPP_3C only R2 is expected to be editable at this point, while C1, R1, C2 and C3 must be
    // locked.
    const bool always =
        std::find(c.alwaysEditable.begin(), c.alwaysEditable.end(), n) != c.alwaysEditable.end();
    EXPECT_EQ(always, editable(n)) << n << " in Phase Margin mode";
  }
  filter->SetDesignMode(LoopFilter::kComponents);
  for (const std::string& n : c.rows) EXPECT_TRUE(editable(n)) << n << " in Components mode";
  filter->RemoveParameterRows();
}

TEST_P(PassiveTopology, ChecksEveryComponentInItsOrderAndRefusesTheEditedOne) {
  const TopologyCase& c = GetParam();
  // The value is -1 because a part with a ">= 0" rule, such as R1a of CPP_2C_SWR1a, would pass at
  // 0 and log nothing.
  for (const std::string& n : c.rows) Part(n)->SetValue(-1, 0);
  // The check of everything reports each failure and refuses no edit.
  EXPECT_EQ(1, filter->ValidateParameters(-1));
  const std::string log = world.Log();
  // The search for each message starts where the last match ended, so a message that is logged too
  // early counts as missing. A message not found leaves the position alone, and the later ones are
  // still checked. Extra messages in between are not detected.
  std::size_t at = 0;
  for (const std::string& message : c.checks) {
    const std::size_t found = log.find(message, at);
    EXPECT_NE(std::string::npos, found) << message << " in order, in\n" << log;
    if (found != std::string::npos) at = found + message.size();
  }
  // One bad component refuses only its own edit.
  for (const std::string& n : c.rows) Part(n)->SetValue(1e-9, 0);
  // The first row is C1 in every case. With C1 at 0 and the others at 1e-9, validating C1 must
  // fail, yet validating the last row must pass although C1 is still bad.
  ELDouble* first = Part(c.rows.front());
  first->SetValue(0, 0);
  EXPECT_EQ(0, filter->ValidateParameters(first->GetId()));
  EXPECT_EQ(1, filter->ValidateParameters(Part(c.rows.back())->GetId()));
}

TEST_P(PassiveTopology, EditsAreCheckedAndSignalAComponentChange) {
  const TopologyCase& c = GetParam();
  for (const std::string& n : c.rows) {
    ELDouble* p = Part(n);
    const double before = p->Value();
    // Cleared for each component, so the mask read below can come only from this component's
    // edits.
    world.source.ClearMask();
    // The table's message tells which bound applies. A part that must be > 0 is tried with 0, but
    // one that may be 0, such as R2 of CPP_3CLR, needs -1 to be refused.
    const bool zeroAllowed =
        std::find(c.checks.begin(), c.checks.end(), n + " must be >= 0") != c.checks.end();
    EXPECT_EQ(0, p->SetValueChecked(zeroAllowed ? -1.0 : 0.0, 0, 1)) << n;
    EXPECT_EQ(before, p->Value()) << n << " keeps its value";
    EXPECT_EQ(0u, world.source.GetInputMask());
    EXPECT_EQ(1, p->SetValueChecked(before * 2, 0, 1)) << n;
    EXPECT_EQ(LoopFilter::kChangedComponent, world.source.GetInputMask()) << n;
  }
  // 18 is just past the ids 10 to 17 that Part searches, so no component answers to it.
  EXPECT_EQ(0, filter->CheckUpdate(18));
}

TEST_P(PassiveTopology, SnapsResistorsAndCapacitorsToTheirSeries) {
  const TopologyCase& c = GetParam();
  world.host.resistorSeries = 3;   // E24
  world.host.capacitorSeries = 1;  // E6, for the inductor too
  auto resistor = [](const std::string& n) { return n[0] == 'R'; };
  // Neither value is in its series. 1234 lies between 1200 and 1300 and must go to 1200; 2.6e-9
  // lies between 2.2e-9 and 3.3e-9 and must go to 2.2e-9. The tolerances below differ because ohms
  // and farads are so many decades apart.
  for (const std::string& n : c.rows) Part(n)->SetValue(resistor(n) ? 1234 : 2.6e-9, 0);
  filter->Build();
  EXPECT_EQ(LoopFilter::kComponents, filter->GetDesignMode());
  // E24 has 1.2 and 1.3; E6 has 2.2 and 3.3.
  for (const std::string& n : c.rows)
    EXPECT_NEAR(resistor(n) ? 1200 : 2.2e-9, Part(n)->Value(), resistor(n) ? 1e-9 : 1e-21) << n;
  world.host.capacitorSeries = 9;  // no such series: unchanged
  // The resistors get this value too but are not compared, since their series is still valid and
  // may move them.
  for (const std::string& n : c.rows) Part(n)->SetValue(2.6e-9, 0);
  filter->SnapToPreferredValues(LoopFilter::kSnapToPreferred, 0);
  for (const std::string& n : c.rows) {
    if (!resistor(n)) {
      EXPECT_EQ(2.6e-9, Part(n)->Value()) << n;
    }
  }
}

TEST_P(PassiveTopology, BindsEveryComponentToItsSchematicText) {
  const TopologyCase& c = GetParam();
  passive::FakeViews views;
  EXPECT_EQ(1, filter->BindSchematicText(&views));
  for (const std::string& n : c.rows) EXPECT_EQ(Part(n), views.Shows(n)) << n;
  // The series-resistance form also shows its Rx, a plain number of the filter with no row of its own.
  const bool seriesResistance = std::string(c.name) == "CPP_2C_RX";
  // The count catches a label that the filter asks for but the table does not list.
  EXPECT_EQ(c.rows.size() + (seriesResistance ? 1 : 0), views.views.size());
  EXPECT_EQ(seriesResistance, views.Shows("Rx") != nullptr);
  EXPECT_EQ(1, filter->UnbindSchematicText(&views));
  // The fake keeps its views after the unbinding, so null here means that the view's source was
  // cleared, not that the view is gone.
  for (const std::string& n : c.rows) EXPECT_EQ(nullptr, views.Shows(n)) << n;
  EXPECT_EQ(nullptr, views.Shows("Rx"));
}

TEST_P(PassiveTopology, ListsItsMainComponentsAndItsLargestCapacitor) {
  const TopologyCase& c = GetParam();
  Vector<ELDouble*> listed;
  Names expected;
  // The switched resistors R1a and R2a have rows but are left out of the component list.
  for (const std::string& n : c.rows)
    if (n != "R1a" && n != "R2a") expected.push_back(n);
  EXPECT_EQ(static_cast<int>(expected.size()), filter->ListComponents(listed));
  Names names;
  for (int i = 0; i < listed.n; ++i) names.push_back(listed[i]->GetName());
  EXPECT_EQ(expected, names);
  // The capacitors get 2e-9, 4e-9, 8e-9 and so on in row order, then C1 is raised above them all.
  // A filter that simply returned its last capacitor would fail, and so would one that counted the
  // 1.0 of L1.
  double value = 1e-9;
  for (const std::string& n : c.rows)
    if (n[0] == 'C') Part(n)->SetValue(value *= 2, 0);
  if (Part("L1")) Part("L1")->SetValue(1.0, 0);  // an inductor is no capacitor
  Part("C1")->SetValue(1e-3, 0);
  EXPECT_EQ(1e-3, filter->GetLargestCapacitor());
}

const Names k2C = {"C1", "R1", "C2"};
// Rows follow the circuit, but checks take the capacitors first, so the two orders are kept as
// separate lists.
const Names k2CChecks = {"C1 must be > 0", "C2 must be > 0", "R1 must be > 0"};
const Names k3C = {"C1", "R1", "C2", "R2", "C3"};
const Names k3CChecks = {"C1 must be > 0", "C2 must be > 0", "C3 must be > 0", "R1 must be > 0",
                         "R2 must be > 0"};
const Names k4C = {"C1", "R1", "C2", "R2", "C3", "R3", "C4"};
// R3 is checked before R2 here, unlike in the row order.
const Names k4CChecks = {"C1 must be > 0", "C2 must be > 0", "C3 must be > 0", "C4 must be > 0",
                         "R1 must be > 0", "R3 must be > 0", "R2 must be > 0"};

const Names k3CL = {"C1", "R1", "C2", "R2", "C3", "L1"};
const Names k3CLChecks = {"C1 must be > 0", "C2 must be > 0", "C3 must be > 0",
                          "L1 must be > 0", "R1 must be > 0", "R2 must be >= 0"};

// The first list is taken by value, so the shared constants stay unchanged.
Names Plus(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Catalogue, PassiveTopology, ::testing::Values(
  TopologyCase{"CPP_2C",         1, 0,  20189, k2C,                        {},                   k2CChecks},
  TopologyCase{"CPP_2C_RX",      1, 4,  20211, k2C,                        {},                   k2CChecks},
  TopologyCase{"CPP_2C_SWR1",    1, 1,  20201, Plus(k2C, {"R1a"}),        {"R1a"},              Plus(k2CChecks, {"R1a must be > 0"})},
  TopologyCase{"CPP_2C_SWR1a",   1, 2,  20215, Plus(k2C, {"R1a"}),        {"R1a"},              Plus(k2CChecks, {"R1a must be >= 0"})},
  TopologyCase{"CPP_3C",         2, 0,  20190, k3C,                        {"R2"},               k3CChecks},
  TopologyCase{"CPP_3C_SWR1",    2, 1,  20202, Plus(k3C, {"R1a"}),        {"R2", "R1a"},        Plus(k3CChecks, {"R1a must be > 0"})},
  TopologyCase{"CPP_3C_SWR1a",   2, 2,  20216, Plus(k3C, {"R1a"}),        {"R2", "R1a"},        Plus(k3CChecks, {"R1a must be >= 0"})},
  TopologyCase{"CPP_3C_SWR1R2",  2, 3,  20230, Plus(k3C, {"R1a", "R2a"}), {"R2", "R1a", "R2a"}, Plus(k3CChecks, {"R1a must be > 0", "R2a must be > 0"})},
  TopologyCase{"CPP_3C_SWR1R2a", 2, 4,  20231, Plus(k3C, {"R1a", "R2a"}), {"R2", "R1a", "R2a"}, Plus(k3CChecks, {"R1a must be >= 0", "R2a must be > 0"})},
  TopologyCase{"CPP_3CR",        2, 16, 20187, k3C,                        {"R2"},               k3CChecks},
  TopologyCase{"CPP_4C",         5, 0,  20213, k4C,                        {},                   k4CChecks},
  TopologyCase{"CPP_4C_SWR1",    5, 1,  20214, Plus(k4C, {"R1a"}),        {"R1a"},              Plus(k4CChecks, {"R1a must be > 0"})},
  TopologyCase{"CPP_3CLR",       8, 2,  20188, k3CL,                       {"R2"},               k3CLChecks}
));
// clang-format on

// A series R1a with a fastlock factor of 1 is never shorted, so the loop always sees R1 + R1a: together
// they must be the designed zero resistance Rz = 1/(2π·zero·C2).
class SeriesSwitchWithoutFastlock : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    RegisterLoopFilterTypes();
    world.host.fastlockFactor = 1;
    filter = CreatePassiveLoopFilter(ctx, FindLoopFilterType(GetParam()), &world.source, &world.host);
    ASSERT_NE(nullptr, filter);
    passive = dynamic_cast<PassiveLoopFilter*>(filter.get());
    r1 = passive->FindComponent(12);
    // The id of R1a is not the same in all forms, so it is found by name.
    for (int id = 13; id <= 15; ++id)
      if (ELDouble* p = passive->FindComponent(id); p && p->GetName() == "R1a") r1a = p;
    ASSERT_NE(nullptr, r1a);
    // A value of 1 shows later whether Synthesize wrote R1 or left it alone.
    r1->SetValue(1, 0);  // stale
  }
  void Synthesize() {
    filter->Design(run());
    filter->Synthesize(run());
  }
  // Uses the filter's present zero and C2, so it is meaningful only after a synthesis. A zero at
  // 10 kHz with C2 = 1 nF gives about 15.9 kΩ.
  double Rz() const {
    const ELDouble* c2 = passive->FindComponent(11);
    return 1 / (passive::kTwoPi * filter->zero.Value() * c2->Value());
  }
  YARecalcManager* run() { return world.doc.GetRecalcManager(); }

  FilterWorld world;
  LoopFilterContext ctx;
  std::unique_ptr<LoopFilter> filter;
  PassiveLoopFilter* passive = nullptr;
  ELDouble *r1 = nullptr, *r1a = nullptr;
};

TEST_P(SeriesSwitchWithoutFastlock, DesignsNoSwitchedResistorAndTheLoopCrossesWhereDesigned) {
  Synthesize();
  EXPECT_EQ(0.0, r1a->Value());
  EXPECT_NEAR(Rz(), r1->Value(), 1e-9 * Rz());
  // The loop of the fake system is k/f: |K·Z| is 1 at the designed bandwidth.
  const double bandwidth = filter->loopBandwidth.Value();
  EXPECT_NEAR(1.0, std::abs(filter->Impedance(bandwidth)) * world.host.k / bandwidth, 1e-9);
  // Zero is a sound R1a of the series form, for the checks too.
  EXPECT_EQ(1, filter->ValidateParameters(r1a->GetId()));
}

// The first synthesis only supplies Rz to choose a value from. If Rz is 1000 Ω, the user's R1a is
// 250 Ω and R1 must become 750 Ω.
TEST_P(SeriesSwitchWithoutFastlock, AUserR1aKeepsItsValueAndR1TakesTheRest) {
  Synthesize();
  const double user = Rz() / 4;
  ASSERT_EQ(1, r1a->SetValueChecked(user, 0, 0));
  Synthesize();
  EXPECT_EQ(user, r1a->Value());
  EXPECT_NEAR(Rz() - user, r1->Value(), 1e-9 * Rz());
}

// The edit itself is accepted, as 1e9 is a valid resistance; only Synthesize can see that it
// exceeds Rz. It must throw before writing R1, which therefore still has the 1 from SetUp.
TEST_P(SeriesSwitchWithoutFastlock, AUserR1aThatLeavesNoR1IsRefusedAndR1Kept) {
  ASSERT_EQ(1, r1a->SetValueChecked(1e9, 0, 0));
  filter->Design(run());
  const XRecalc e = passive::ErrorOf([&] { filter->Synthesize(run()); });
  EXPECT_EQ(1503, e.code);
  EXPECT_NE(std::string::npos, e.message.find("R1a must be below the designed zero resistance")) << e.message;
  EXPECT_EQ(1, r1->Value());
  EXPECT_EQ(1e9, r1a->Value());
}

TEST_P(SeriesSwitchWithoutFastlock, TheUserIsToldOnce) {
  Synthesize();
  Synthesize();
  const std::string line =
      "\tError 503: Loop Filter -  Fastlock factor is 1: R1a is not switched, R1 + R1a take the designed "
      "zero "
      "resistance\n";
  // Compares the whole log, so a repeated line or any other message fails.
  EXPECT_EQ(line, world.Log());
}

INSTANTIATE_TEST_SUITE_P(SeriesForms, SeriesSwitchWithoutFastlock,
                         ::testing::Values("CPP_2C_SWR1a", "CPP_3C_SWR1a", "CPP_3C_SWR1R2a"));

TEST(PassiveFilters, OtherFamiliesAreNotPassive) {
  FilterWorld world;
  LoopFilterContext ctx;
  LoopFilterType type;
  type.family = 3;
  EXPECT_EQ(nullptr, CreatePassiveLoopFilter(ctx, type, &world.source, &world.host));
}

// The comparison is exact: a Boltzmann constant with more digits than 1.38e-23 would fail it and
// shift every noise result.
TEST(PassiveFilters, ThermalNoiseConstantIsFourKTAt290Kelvin) {
  EXPECT_EQ(1.6008000000000002e-20, PassiveLoopFilter::kFourKT);
}

}  // namespace
