// Tests of the active charge-pump filter's topologies: rows, names, signs, checks, presets, snapping,
// archive.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

#include "dataflow/ELStringView.h"
#include "dataflow/EdListRows.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterViews.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"
#include "platform/core/HelpSink.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/RowTexts.h"

namespace {

using A = LoopFilterA_CP;

int ComponentText(A::Component c) { return static_cast<int>(c); }

// The filters get the addresses of this fixture's source, host and context, so a filter must not
// outlive the test that made it. Gtest builds a new fixture for each test, so a changed host
// setting or a logged error does not reach the next one.
class ActiveFilter : public ::testing::Test {
 protected:
  // The family stays at 3 and the type number goes into the subtype. Filters made in one test
  // share one world: what one of them logs or sets in the input mask is still there when the next
  // is made.
  std::unique_ptr<A> Make(int type) {
    LoopFilterType entry;
    entry.family = 3;
    entry.subtype = type;
    return std::make_unique<A>(ctx, entry, &world.source, &world.host);
  }
  FilterWorld world;
  LoopFilterContext ctx;
};

struct TopologyCase {
  int type;
  // The pole2, pole3 and q fields are presence flags as the filter reports them to the context,
  // not values. The name in pole2Name is compared even where pole2 is 0.
  int sign, order, pole2, pole3, q;
  const char* poleName;
  const char* pole2Name;
  std::vector<std::string> rows;  // component rows, in order
  // Gtest finds this by argument-dependent lookup and prints the type number for a failing case
  // instead of the struct's raw bytes.
  friend void PrintTo(const TopologyCase& c, std::ostream* os) { *os << "type " << c.type; }
};

class Topology : public ActiveFilter, public ::testing::WithParamInterface<TopologyCase> {};

TEST_P(Topology, HasItsPolesNamesSignAndRows) {
  const TopologyCase& c = GetParam();
  std::unique_ptr<A> f = Make(c.type);
  EXPECT_EQ(c.sign, f->GetSign());
  EXPECT_EQ(c.order, f->GetResponse().order);
  LoopFilterContext out;
  // The presence flags are read from a context the filter fills, separate from the fixture's ctx
  // it was built with.
  f->FillLoopFilterContext(out);
  EXPECT_EQ(c.pole2, out.pole2Present);
  EXPECT_EQ(c.pole3, out.pole3Present);
  EXPECT_EQ(c.q, out.qPresent);
  EXPECT_EQ(c.poleName, f->pole.GetName());
  EXPECT_EQ(c.pole2Name, f->pole2.GetName());
  EdListRows list;
  f->AddParameterRows(&list, 0);
  EXPECT_EQ(c.rows, RowTextsAfterOpAmp(list, 0));
  // The rows must go while the list still exists: it is declared after the filter and so is
  // destroyed before it.
  f->RemoveParameterRows();
  EXPECT_EQ(0, list.CountRows());
}

// The names a pole shows where the topology gives it no component pair, as for both poles of type
// 4 and of type 7, which has no component rows either.
const char* const P = "Pole Loc.";
const char* const P2 = "Pole 2 Loc.";
const char* const PF = "PostFilter Pole";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Registered, Topology, ::testing::Values(
  TopologyCase{1, -1, 1, 0, 0, 0, "Pole (R1C1)", P2, {"R1", "C1", "R2", "C2"}},
  TopologyCase{2, -1, 1, 0, 0, 0, "Pole (R3C3)", P2, {"R2", "C2", "R3", "C3"}},
  TopologyCase{3, -1, 2, 1, 0, 0, "Pole (R3C3)", "Pole (R1C1)", {"R1", "C1", "R2", "C2", "R3", "C3"}},
  TopologyCase{4, -1, 1, 0, 0, 0, P, P2, {"R2", "C2", "C3"}},
  TopologyCase{5, -1, 2, 1, 0, 0, "Pole (R2C3)", "Pole (R1C1)", {"R1", "C1", "R2", "C2", "C3"}},
  TopologyCase{9, 1, 2, 1, 0, 0, "Pole (R2C3)", "Pole (R1C1)", {"R1", "C1", "C2", "R2", "C3", "R3", "R4"}},
  TopologyCase{10, 1, 3, 1, 0, 1, P, PF, {"C1", "C2", "R1_2", "R1_3", "R2", "L1", "C3", "R3"}},
  TopologyCase{11, 1, 3, 1, 0, 1, P, PF, {"C1", "C2", "R1_1", "R1_2", "R2", "L1", "C3", "R3"}},
  TopologyCase{12, -1, 2, 1, 0, 0, "Pole (R3C4)", "Pole (R2C3)", {"R2", "C2", "C3", "R3", "C4"}},
  TopologyCase{13, -1, 3, 1, 1, 0, "Pole (R3C4)", "Pole (R2C3)", {"R1", "C1", "R2", "C2", "C3", "R3", "C4"}},
  TopologyCase{14, -1, 2, 1, 0, 0, "Pole (R3C4)", "Pole (R2C3)", {"R2", "C2", "C3", "R3", "C4"}},
  TopologyCase{15, -1, 3, 1, 1, 0, "Pole (R3C4)", "Pole (R2C3)", {"R1", "C1", "R2", "C2", "C3", "R3", "C4"}},
  TopologyCase{16, 1, 2, 1, 0, 0, "Pole (R2C3)", "Pole (R1C1)", {"R1", "R1a", "C1", "C2", "R2", "C3", "R3", "R4"}},
  TopologyCase{17, 1, 2, 1, 0, 0, "Pole (R2C3)", "Pole (R1C1)", {"R1", "R1a", "C1", "C2", "R2", "C3", "R3", "R4"}},
  TopologyCase{18, 1, 3, 1, 0, 1, P, PF, {"R1", "C1", "C2", "R2", "L1", "C3", "R3", "R4"}},
  TopologyCase{19, -1, 3, 1, 0, 1, P, PF, {"R2", "C2", "C3", "R3", "L1", "C4"}},
  TopologyCase{20, -1, 3, 1, 0, 1, "Pole (R1C1)", PF, {"R1", "C1", "R2", "C2", "R3", "L1", "C3"}},
  TopologyCase{21, 1, 99, 1, 0, 1, P, PF,
               {"C1", "C2", "R1_2", "R1_3", "R2", "L1", "C3", "R3", "C4", "C5", "R5", "C6", "R4"}},
  TopologyCase{22, 1, 99, 1, 0, 1, P, PF,
               {"C1", "C2", "R1_2", "R1_3", "R2", "L1", "C3", "R3", "C4", "C5", "R5", "C6", "R4"}},
  TopologyCase{7, 1, 0, 0, 0, 0, P, P2, {}}
));
// clang-format on

TEST_F(ActiveFilter, Type13NamesItsZeroAndBindsThreePoles) {
  std::unique_ptr<A> f = Make(13);
  EXPECT_EQ("Zero (~R2C2)", f->zero.GetName());
  EXPECT_EQ("Pole (R1C1)", f->pole3.GetName());
  // The second pole of type 13 is R2C3, yet its help id is the one C4 carries.
  EXPECT_EQ(20221, f->Part(A::C4).GetHelpId());
  EXPECT_EQ(20221, f->pole2.GetHelpId());
}

// In the mode a new type 9 starts in, the user enters R2, R3 and R4 while R1 and the three
// capacitors are closed to editing. Components mode opens all seven.
TEST_F(ActiveFilter, DesignModesDecideWhichComponentsAreEditable) {
  std::unique_ptr<A> f = Make(9);
  EdListRows list;
  f->AddParameterRows(&list, 0);
  auto editable = [&](A::Component c) { return (f->Part(c).GetStateFlags() & ELDoubleFlags::Editable) != 0; };
  for (A::Component c : {A::R2, A::R3, A::R4}) EXPECT_TRUE(editable(c)) << c;
  for (A::Component c : {A::R1, A::C1, A::C2, A::C3}) EXPECT_FALSE(editable(c)) << c;
  f->SetDesignMode(A::kComponents);
  for (A::Component c : {A::R1, A::C1, A::C2, A::R2, A::C3, A::R3, A::R4}) EXPECT_TRUE(editable(c)) << c;
  f->RemoveParameterRows();

  std::unique_ptr<A> plus = Make(21);
  EdListRows list2;
  plus->AddParameterRows(&list2, 0);
  // Type 21 reports pole2 and q as present in its context but hides both rows, so presence and
  // visibility are separate properties.
  EXPECT_FALSE(plus->pole2.IsVisible());
  EXPECT_FALSE(plus->q.IsVisible());
  for (A::Component c : {A::C1, A::R2, A::L1, A::C6, A::R6})
    EXPECT_FALSE(plus->Part(c).GetStateFlags() & ELDoubleFlags::Editable) << ComponentText(c);
  plus->RemoveParameterRows();
}

TEST_F(ActiveFilter, DifferentialTypesUseTheDifferenceAmplifier) {
  EXPECT_EQ(YAOpAmp::kDiffAmp, Make(10)->opAmp.GetKind());
  EXPECT_EQ(YAOpAmp::kDiffAmp, Make(22)->opAmp.GetKind());
  EXPECT_EQ(YAOpAmp::kIdeal, Make(9)->opAmp.GetKind());
  // The enumerator R1 is a fixed slot; its displayed name depends on the topology. Tests therefore
  // address parts by enumerator and compare names separately.
  EXPECT_EQ("R1_2", Make(10)->Part(A::R1).GetName());
}

// Messages use the slot's fixed name, not the displayed one, so the bad R1_2 is reported as R1.
// Slots the topology does not use are checked as well, here C5.
TEST_F(ActiveFilter, EveryComponentIsCheckedByItsFixedName) {
  std::unique_ptr<A> f = Make(10);
  f->Part(A::C5).SetValue(0, 0);   // not used by type 10
  f->Part(A::R1).SetValue(-1, 0);  // shown as "R1_2"
  f->Part(A::L1).SetValue(-1e-9, 0);
  // The result is 1 even with three bad components, so the findings have to be read from the log.
  EXPECT_EQ(1, f->ValidateParameters(-1));
  const std::string log = world.Log();
  EXPECT_NE(std::string::npos, log.find("Error 503: Loop Filter - C5 must be > 0"));
  EXPECT_NE(std::string::npos, log.find("Error 503: Loop Filter - R1 must be > 0"));
  EXPECT_NE(std::string::npos, log.find("Error 503: Loop Filter - L1 must be >= 0"));
  EXPECT_EQ(0, f->CheckUpdate(21));
  EXPECT_EQ(0, f->CheckUpdate(14));
  // An inductor may be zero, while resistors and capacitors must be above zero. C5 and R1 are
  // still bad here, so accepting id 19 shows that an edit is not judged by the whole filter.
  f->Part(A::L1).SetValue(0, 0);
  EXPECT_EQ(1, f->CheckUpdate(19));
  EXPECT_EQ(8u, world.source.GetInputMask());
}

// The value 2000 would be valid for a resistor, but the checked setter refuses it and R1a keeps
// its initial 1000. The filter is otherwise untouched, so 20 and 25 are refused for their ids,
// while 15 passes.
TEST_F(ActiveFilter, R1aAndId20AreNeverTakenFromTheUser) {
  std::unique_ptr<A> f = Make(16);
  EXPECT_EQ(0, f->Part(A::R1a).SetValueChecked(2000, 0, 1));
  EXPECT_EQ(1000, f->Value(A::R1a));
  EXPECT_EQ(0, f->CheckUpdate(20));
  EXPECT_EQ(0, f->CheckUpdate(25));
  EXPECT_EQ(1, f->CheckUpdate(15));
}

TEST_F(ActiveFilter, DesignEditsStillGetTheBaseChecks) {
  std::unique_ptr<A> f = Make(3);
  // The components keep their initial values, so the refusal below comes from the phase margin of
  // 95 alone.
  f->phaseMargin.SetValue(95, 0);
  EXPECT_EQ(0, f->CheckUpdate(3));
}

// Type 12 has no R1 or C1. They get the same off-series values as R2 and C2 to show that Build
// leaves foreign slots alone.
TEST_F(ActiveFilter, BuildSnapsTheTopologysOwnComponents) {
  std::unique_ptr<A> f = Make(12);
  f->Part(A::R2).SetValue(1234, 0);
  f->Part(A::R3).SetValue(4321, 0);
  f->Part(A::C2).SetValue(3.4e-8, 0);
  f->Part(A::C3).SetValue(5.0e-10, 0);
  f->Part(A::C4).SetValue(1.3e-9, 0);
  f->Part(A::R1).SetValue(1234, 0);
  f->Part(A::C1).SetValue(3.4e-8, 0);
  // This call leaves R2 at 1234; the rounding happens in Build, which also switches to components
  // mode.
  f->SnapToPreferredValues(102, 0);
  EXPECT_EQ(1234, f->Value(A::R2));
  f->Build();
  EXPECT_EQ(A::kComponents, f->GetDesignMode());
  // The nearest series value wins: 1234 lies between 1200 and 1300, and 4321 between 4300 and
  // 4700.
  EXPECT_DOUBLE_EQ(1200, f->Value(A::R2));  // E24
  EXPECT_DOUBLE_EQ(4300, f->Value(A::R3));
  EXPECT_DOUBLE_EQ(3.3e-8, f->Value(A::C2));  // E12
  // E12 has 4.7 and 5.6 around 5.0, and 1.2 and 1.5 around 1.3, so both capacitors round down.
  EXPECT_DOUBLE_EQ(4.7e-10, f->Value(A::C3));
  EXPECT_DOUBLE_EQ(1.2e-9, f->Value(A::C4));
  EXPECT_EQ(1234, f->Value(A::R1));
  EXPECT_EQ(3.4e-8, f->Value(A::C1));

  // The coarser series has no 4300. Its neighbours of 4321 are 3900 and 4700, 421 and 379 away, so
  // the same resistor now rounds up.
  world.host.resistorSeries = 2;  // E12 resistors
  std::unique_ptr<A> g = Make(12);
  g->Part(A::R3).SetValue(4321, 0);
  g->Build();
  EXPECT_DOUBLE_EQ(4700, g->Value(A::R3));
}

TEST_F(ActiveFilter, ListsItsComponents) {
  Vector<ELDouble*> out;
  std::unique_ptr<A> f = Make(18);
  // The list has its own order and extent: L1 comes last although its row precedes C3, and R3 and
  // R4, which have rows, are left out.
  ASSERT_EQ(6, f->ListComponents(out));
  const char* names[] = {"R1", "C1", "R2", "C2", "C3", "L1"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(names[i], out[i]->GetName());
  // The vector still holds the six pointers of type 18, so a count of 0 afterwards shows that the
  // call empties it.
  EXPECT_EQ(0, Make(21)->ListComponents(out));
  EXPECT_EQ(0, out.n);
}

// Stands in for the schematic and makes a view the first time a label is asked for. The number of
// entries is thus the number of distinct labels the filter requested.
class ValueViews : public LoopFilterValueViews {
 public:
  struct View : ELStringView {
    void SetText(const std::string& t) override { text = t; }
    void GetText(std::string* out) override { *out = text; }
    // The map owns the views through unique_ptr, so the answer is that they are not released with
    // the cells.
    int IsReleasedWithCells() override { return 0; }
    std::string text;
  };
  ELStringView* GetLoopFilterValueView(const char* label, int) override {
    // Indexing the map inserts a null pointer for a new label, which the next line fills. The
    // caller gets a plain pointer that stays valid as long as this object lives.
    auto& v = views[label];
    if (!v) v = std::make_unique<View>();
    return v.get();
  }
  std::map<std::string, std::unique_ptr<View>> views;
};

TEST_F(ActiveFilter, SchematicShowsBothHalvesOfADifferentialComponent) {
  std::unique_ptr<A> f = Make(10);
  ValueViews schematic;
  f->BindSchematicText(&schematic);
  // Eight components fill twelve views because one component can feed several. The views R1A2 and
  // R1B3 come from separate slots, R1 and R4.
  EXPECT_EQ(12u, schematic.views.size());
  EXPECT_EQ(f->Part(A::R1).GetText(), schematic.views["R1A2"]->text);
  EXPECT_EQ(f->Part(A::R4).GetText(), schematic.views["R1B3"]->text);
  EXPECT_EQ(&f->Part(A::C2), schematic.views["C2B"]->GetSource());
  f->UnbindSchematicText(&schematic);
  // After unbinding, no view may still point at an ELDouble inside the filter.
  for (auto& [label, view] : schematic.views) EXPECT_EQ(nullptr, view->GetSource()) << label;
  std::unique_ptr<A> plus = Make(22);
  ValueViews second;
  plus->BindSchematicText(&second);
  EXPECT_EQ(17u, second.views.size());
  // The slot R4 already serves as the second half of R1, so the resistor labelled R4 on the
  // schematic is the slot R6.
  EXPECT_EQ(&plus->Part(A::R6), second.views["R4"]->GetSource());
  plus->UnbindSchematicText(&second);
}

TEST_F(ActiveFilter, OpAmpInputCurrentsAddToTheLeakage) {
  std::unique_ptr<A> f = Make(3);
  f->opAmp.offsetCurrent.SetValue(-2e-9, 0);
  f->opAmp.biasCurrent.SetValue(5e-9, 0);
  // A negative offset current does not reduce the sum: -2 nA and 5 nA give 7 nA.
  EXPECT_NEAR(7e-9, f->GetDCErrorVoltage(), 1e-24);
  IntegrationContext context;
  context.leakageCurrent = -1e-9;
  f->AddDCError(context);
  // The leakage's sign does not cancel anything either: -1 nA and the amplifier's 7 nA give 8 nA,
  // not 6.
  EXPECT_NEAR(8e-9, context.leakageCurrent, 1e-24);
}

TEST_F(ActiveFilter, ANewDesignPresetsTheAmplifierAndThePrefilter) {
  PLLContext design;
  // With this flag set, applying the design presets the filter's values; the end of the test
  // clears it to show the difference.
  design.SetResetLoopFilter(1);
  design.vcoKind = 1;
  VCOContext* vco = design.GetOrCreateCustomVCOData();
  vco->tuningLaw = VCOContext::kIdealKv;
  vco->Kv.SetValue(1e7);
  vco->F0.SetValue(design.maxOutputFrequency);
  vco->V0.SetValue(11.2);
  design.chargePumpSupply = 5;
  std::unique_ptr<A> nine = Make(9);
  nine->ApplyPLLContext(design, 0);
  EXPECT_EQ(1000, nine->Value(A::R3));
  // The amplifier's gain is 1 + R4/R3, so R4 = (3.2 - 1) * 1000 = 2200, already an E12 value.
  EXPECT_DOUBLE_EQ(2200, nine->Value(A::R4));  // g = 11.2 / 3.5 = 3.2
  vco->V0.SetValue(3.5);
  nine->ApplyPLLContext(design, 0);
  // A gain of 1 would need R4 = 0, hence the minimum of 1.2. The resulting 200 is 20 from both 180
  // and 220, but nearer to 220 as a ratio.
  EXPECT_DOUBLE_EQ(220, nine->Value(A::R4));  // g = 1 raised to 1.2: E12 nearest to 200

  design.loopFilter.pole2 = 200e3;
  std::unique_ptr<A> three = Make(3);
  three->ApplyPLLContext(design, 0);
  // The requested 200e3 is not taken as it stands: the pole ends at 500e3. Without the reset flag,
  // the 900e3 requested below leaves it there.
  EXPECT_EQ(500e3, three->pole2.Value());
  design.SetResetLoopFilter(0);
  design.loopFilter.pole2 = 900e3;
  three->ApplyPLLContext(design, 0);
  EXPECT_EQ(500e3, three->pole2.Value());
}

TEST_F(ActiveFilter, OnlyTheSpecialTopologiesForceComponentsMode) {
  std::unique_ptr<A> f = Make(21);
  f->ForceComponentsMode();
  EXPECT_EQ(A::kComponents, f->GetDesignMode());
  // The mask belongs to the shared source, so it is read before the second filter is made.
  EXPECT_EQ(4u, world.source.GetInputMask());
  std::unique_ptr<A> g = Make(10);
  g->ForceComponentsMode();
  EXPECT_EQ(A::kPhaseMargin, g->GetDesignMode());
}

class KeywordSink : public platform::HelpSink {
 public:
  void ShowHelp(int) override {}
  void ShowHelpKeyword(const std::string& keyword) override { keywords.push_back(keyword); }
  std::vector<std::string> keywords;
};

TEST_F(ActiveFilter, OnlyTheSpecialTopologiesOpenTheirHelp) {
  KeywordSink sink;
  // The sink is global and this one lives on the stack. The previous sink goes back before the
  // assertion, so nothing can call a destroyed object.
  platform::HelpSink* previous = platform::SetHelpSink(&sink);
  Make(10)->ShowSpecialHelp();
  Make(22)->ShowSpecialHelp();
  platform::SetHelpSink(previous);
  EXPECT_EQ(std::vector<std::string>{"KSX5371_Special_Filters"}, sink.keywords);
}

// --- Archive ---

// An archive of the filter's own part at an older version: the base part as
// the filter writes it, then the fields the version had.
std::vector<std::uint8_t> OlderRecord(A& from, int version) {
  platform::Archive ar = platform::Archive::ForStoring();
  // The qualified call bypasses the override and writes the base part alone; the plain call would
  // write the current version's record.
  from.LoopFilter::Serialize(ar);
  ar.WriteInt16(static_cast<std::int16_t>(version));
  // The fields carry no tags here, so this order has to match the order in which the filter reads
  // them.
  for (A::Component c : {A::C1, A::C2, A::C3, A::R1, A::R2, A::R3}) from.Part(c).Serialize(ar);
  // Each version keeps the earlier fields and appends its own. Version 4 ends after L1, and
  // version 6 writes the same fields as version 5.
  if (version >= 2) from.opAmp.Serialize(ar);
  if (version >= 3) from.Part(A::R4).Serialize(ar);
  if (version >= 4) from.Part(A::L1).Serialize(ar);
  if (version >= 5) {
    from.Part(A::C4).Serialize(ar);
    from.Part(A::R1a).Serialize(ar);
  }
  return ar.Bytes();
}

TEST_F(ActiveFilter, Version4OfType3LoadsIntoComponentsMode) {
  std::unique_ptr<A> written = Make(3);
  written->Part(A::C1).SetValue(1.5e-9, 0);
  written->Part(A::R4).SetValue(3300, 0);
  written->Part(A::L1).SetValue(4.7e-3, 0);
  std::unique_ptr<A> f = Make(3);
  platform::Archive in = platform::Archive::FromBytes(OlderRecord(*written, 4));
  f->Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  // Loading this old record moves the filter to components mode, so the stored values stand as
  // entered.
  EXPECT_EQ(A::kComponents, f->GetDesignMode());
  EXPECT_EQ(1.5e-9, f->Value(A::C1));
  EXPECT_EQ(3300, f->Value(A::R4));
  EXPECT_EQ(4.7e-3, f->Value(A::L1));
  // C4 joined the record in version 5, so it keeps its initial value here.
  EXPECT_EQ(1e-7, f->Value(A::C4));
}

TEST_F(ActiveFilter, Version6OfType21KeepsTheInitialPlusNetwork) {
  std::unique_ptr<A> written = Make(21);
  // Version 6 has no place for C5, so this value must not show up in the filter loaded below,
  // whereas that of C4 must.
  written->Part(A::C5).SetValue(1e-12, 0);
  written->Part(A::C4).SetValue(2.2e-10, 0);
  std::unique_ptr<A> f = Make(21);
  platform::Archive in = platform::Archive::FromBytes(OlderRecord(*written, 6));
  f->Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(A::kPhaseMargin, f->GetDesignMode());
  EXPECT_EQ(2.2e-10, f->Value(A::C4));
  EXPECT_EQ(1e-7, f->Value(A::C5));
  EXPECT_EQ(1e-7, f->Value(A::C6));
  EXPECT_EQ(1000, f->Value(A::R5));
  EXPECT_EQ(1000, f->Value(A::R6));

  // Version 7 carries them.
  platform::Archive ar = platform::Archive::ForStoring();
  // The same object, still holding C5 = 1e-12, is now written in full and loaded over the filter
  // that kept the initial value.
  written->Serialize(ar);
  platform::Archive whole = platform::Archive::FromBytes(ar.Bytes());
  f->Serialize(whole);
  EXPECT_TRUE(whole.AtEnd());
  EXPECT_EQ(1e-12, f->Value(A::C5));
}

TEST_F(ActiveFilter, ItsOwnPartComesInItsOrder) {
  std::unique_ptr<A> f = Make(22);
  const A::Component order[] = {A::C1, A::C2, A::C3, A::R1, A::R2, A::R3};
  // The values 1 to 6 mark the positions, so a swapped pair in the record would show at its index.
  for (int i = 0; i < 6; ++i) f->Part(order[i]).SetValue(i + 1, 0);
  platform::Archive ar = platform::Archive::ForStoring();
  f->Serialize(ar);
  platform::Archive in = platform::Archive::FromBytes(ar.Bytes());
  // A second filter reads the base part just to move the archive to the filter's own version
  // number.
  std::unique_ptr<A> skip = Make(22);
  skip->LoopFilter::Serialize(in);
  EXPECT_EQ(7, in.ReadInt16());
  for (int i = 0; i < 6; ++i) {
    ELDouble p;
    p.Serialize(in);
    EXPECT_EQ(i + 1, p.Value()) << i;
  }
  YAOpAmp amp(&world.host);
  amp.Serialize(in);
  EXPECT_EQ("Diff Amp", amp.GetModelName());
  // Going by slots, R1_3 is R4 and the final R4 is R6. The names are stored with the values, which
  // lets the order be checked by name.
  const char* rest[] = {"R1_3", "L1", "C4", "R1a", "C5", "C6", "R5", "R4"};  // R4 and R6 renamed
  for (const char* name : rest) {
    ELDouble p;
    p.Serialize(in);
    EXPECT_EQ(name, p.GetName());
  }
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(ActiveFilter, NewerOrTruncatedRecordsChangeNothing) {
  std::unique_ptr<A> written = Make(9);
  // This differs from the 1000 of a new filter, so a partly applied load would be noticed.
  written->Part(A::R2).SetValue(5555, 0);
  written->opAmp.choice.SelectByText("LIB1", 1);
  platform::Archive ar = platform::Archive::ForStoring();
  written->Serialize(ar);
  const std::vector<std::uint8_t> bytes = ar.Bytes();

  std::unique_ptr<A> f = Make(9);
  // The filter's own version follows the base part.
  platform::Archive probe = platform::Archive::FromBytes(bytes);
  // Reading the base part leaves the probe's position at the first byte of the version number.
  Make(9)->LoopFilter::Serialize(probe);
  std::vector<std::uint8_t> newer = bytes;
  // The record now claims a version above 7, the newest one the filter knows, with all other bytes
  // intact.
  newer[probe.Position()] = 8;
  platform::Archive in = platform::Archive::FromBytes(newer);
  try {
    f->Serialize(in);
    FAIL();
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(std::string::npos, e.Message().find("written by a newer version"));
  }
  // One cut falls early in the record. The other lacks just two bytes, so nearly everything has
  // been read when the archive runs out; the filter may take over nothing until the whole record
  // has been read.
  for (std::size_t cut : {bytes.size() / 3, bytes.size() - 2}) {
    platform::Archive truncated = platform::Archive::FromBytes(
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_THROW(f->Serialize(truncated), platform::ArchiveError);
    EXPECT_EQ(1000, f->Value(A::R2)) << cut;
    EXPECT_EQ(YAOpAmp::kIdeal, f->opAmp.GetKind()) << cut;
  }
}

}  // namespace
