// LoopFilterA_CP: construction of a topology, edits, checks, editability, help and the forced Components
// mode.
#include "loopfilter/LoopFilterA_CP.h"

#include <cmath>

#include "dataflow/EdListRows.h"
#include "dataflow/YADataSource.h"
#include "loopfilter/LoopFilterA_CPTopologies.h"
#include "loopfilter/ParamChecks.h"
#include "models/IntegrationContext.h"
#include "platform/core/HelpSink.h"

namespace {

// Turns a numeric topology type into a configured filter and answers the edits, checks and mode
// questions that depend on it. The constructor first takes the pole layout and post-filter kind
// from the type, then initialises the components from the table below, and only then seeds the
// derived totals and applies the display names. Later a component edit enters through CheckUpdate,
// which asks ValidateParameters before it signals a change. Table rows match components by
// position alone, so the table and the Component enumeration must change together.
struct ComponentDefinition {
  const char* name;
  // The id that CheckUpdate and ValidateParameters work with. It does not follow the array order:
  // C2 sits at index 3 but has id 11.
  int id;
  const char* units;
  double value;
  std::uint32_t flags;
};

// In the order of LoopFilterA_CP::Component.
const ComponentDefinition kDefinitions[LoopFilterA_CP::kComponentCount] = {
    {"C1", 10, "F", 1e-8, 0x30},  {"R1", 14, "", 1000, 0x4030}, {"R1a", 18, "", 1000, 0x4030},
    {"C2", 11, "F", 1e-7, 0x30},  {"R2", 15, "", 1000, 0x4030}, {"C3", 12, "F", 1e-7, 0x30},
    {"R3", 16, "", 1000, 0x4030}, {"R4", 17, "", 1000, 0x4030}, {"L1", 19, "H", 0.001, 0x30},
    {"C4", 13, "F", 1e-7, 0x30},  {"C5", 21, "F", 1e-7, 0x30},  {"C6", 22, "F", 1e-7, 0x30},
    {"R5", 23, "", 1000, 0x4030}, {"R6", 24, "", 1000, 0x4030},
};

bool IsDifferential(int type) { return type == 10 || type == 11 || type == 21 || type == 22; }

}  // namespace

LoopFilterA_CP::LoopFilterA_CP(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                               LoopFilterHost* system)
    : LoopFilter(ctx, source, system), opAmp(system), type(entry.subtype) {
  SetTopology();
  SetPostFilterKind();
  DefineComponents();
  // Until synthesis runs, the totals are the bare component values, so DefineComponents must come
  // first.
  derived.c3Total = Value(C3);
  derived.c1Total = Value(C1);
  // The post-filter types read it in their response and step, before any synthesis too.
  derived.c4Total = Value(C4);
  ApplyTopologySettings();
  opAmp.SetSource(source, static_cast<int>(kChangedComponent));
}

LoopFilterA_CP::~LoopFilterA_CP() = default;

void LoopFilterA_CP::SetTopology() {
  // An unknown type returns here with the order still 0, no pole records applied and no op amp
  // preset.
  const ACPTopology* t = FindACPTopology(type);
  if (!t) return;
  response.order = t->order;
  pole2Present = t->pole2;
  pole3Present = t->pole3;
  qPresent = t->q;
  // The count restarts at 0, so a list replaces the previous one. Capacity is not checked here: a
  // list must fit poleAssignments.
  auto assign = [this](std::initializer_list<PoleAssignment> records) {
    poleAssignmentCount = 0;
    for (const PoleAssignment& a : records) poleAssignments[poleAssignmentCount++] = a;
  };
  switch (type) {
    case 1:
      pole.Rename("Pole (R1C1)");
      break;
    case 2:
      pole.Rename("Pole (R3C3)");
      break;
    case 3:
      assign({{"Pole (R3C3)", "Post Filter", 1}, {"Pole (R1C1)", "Pre Filter", 2}});
      break;
    case 5:
      assign({{"Pole (R2C3)", "Feedback Pole", 1}, {"Pole (R1C1)", "Pre Filter", 2}});
      break;
    case 9:
      assign({{"Pole (R2C3)", "Post Filter", 1}, {"Pole (R1C1)", "Input Pole", 2}});
      break;
    case 12:
    case 14:
      assign({{"Pole (R3C4)", "Post Filter", 1}, {"Pole (R2C3)", "Feedback Pole", 2}});
      break;
    case 13:
    case 15:
      zero.Rename("Zero (~R2C2)");
      assign({{"Pole (R3C4)", "Post Filter", 1},
              {"Pole (R2C3)", "Feedback Pole", 2},
              {"Pole (R1C1)", "Pre Filter", 3}});
      break;
    // The same pairing as type 9, post filter with 1 and input pole with 2, but listed in the
    // opposite order.
    case 16:
    case 17:
      assign({{"Pole (R1C1)", "Input Pole", 2}, {"Pole (R2C3)", "Post Filter", 1}});
      break;
    case 20:
      pole.Rename("Pole (R1C1)");
      pole2.Rename("PostFilter Pole");
      break;
    case 10:
    case 11:
    case 18:
    case 19:
    case 21:
    case 22:
      pole2.Rename("PostFilter Pole");
      break;
    default:
      break;
  }
  ApplyPoleAssignments();
  if (IsDifferential(type)) opAmp.SetDiffAmpPreset();
}

// Depends on type alone, so Serialize recomputes it rather than storing it. Type 17 still gives 1,
// type 18 gives 2, and types 10, 11, 21 and 22 give 0.
void LoopFilterA_CP::SetPostFilterKind() {
  if (type == 3 || type == 9 || (type >= 12 && type <= 17))
    postFilterKind = 1;
  else if (type >= 18 && type <= 20)
    postFilterKind = 2;
  else
    postFilterKind = 0;
}

void LoopFilterA_CP::DefineComponents() {
  for (int i = 0; i < kComponentCount; ++i) {
    const ComponentDefinition& d = kDefinitions[i];
    components[i].Init(d.name, this, d.id, d.units, d.value, d.flags, 0);
  }
}

void LoopFilterA_CP::ApplyTopologySettings() {
  const ACPTopology* t = FindACPTopology(type);
  if (!t) return;
  for (Component c : t->helpComponents) Part(c).SetHelpId(t->helpId);
  if (t->helpPole) pole.SetHelpId(t->helpId);
  if (t->helpPole2) pole2.SetHelpId(t->helpId);
  for (Component c : t->computedSet) Part(c).SetComputedMark(1);
  // Runs after the loop that sets marks, so a component in both lists ends up cleared.
  for (Component c : t->computedCleared) Part(c).SetComputedMark(0);
  switch (type) {
    case 10:
      Part(R1).Rename("R1_2");
      Part(R4).Rename("R1_3");
      break;
    case 11:
      Part(R1).Rename("R1_1");
      Part(R4).Rename("R1_2");
      break;
    case 21:
    case 22:
      Part(R1).Rename("R1_2");
      Part(R4).Rename("R1_3");
      // Only the displayed name changes. The text R4 now belongs to Component R6, while Component
      // R4 shows as R1_3, so code must go by the enumeration and not by the name.
      Part(R6).Rename("R4");
      break;
    default:
      break;
  }
}

const std::vector<LoopFilterA_CP::Component>& LoopFilterA_CP::ShownComponents() const {
  // Gives an unknown type an empty list to refer to, since the method returns a reference.
  static const std::vector<Component> none;
  const ACPTopology* t = FindACPTopology(type);
  return t ? t->shown : none;
}

int LoopFilterA_CP::CheckUpdate(int id) {
  if (id < 10) return LoopFilter::CheckUpdate(id);
  // Id 18 is R1a, which takes no edit here, and no component in the table has id 20.
  if (id == 18 || id == 20) return 0;
  if ((id >= 10 && id <= 17) || id == 19 || (id >= 21 && id <= 24)) {
    // A zero result stops before Changed, so a refused value sets off no change signal.
    if (!ValidateParameters(id)) return 0;
    Changed(kChangedComponent);
    return 1;
  }
  return 0;
}

int LoopFilterA_CP::Notify(int, int, int) { return 0; }

int LoopFilterA_CP::ValidateParameters(int id) {
  if (id == -1) {
    LoopFilter::ValidateParameters(-1);
    opAmp.Validate(-1);
  }
  ParamChecks checks(source, id, kRecalcCode);
  auto check = [&](bool failed, int paramId, const char* text) { checks.Check(failed, paramId, text); };
  // Fixed names: a component shown as "R1_2" is still reported as R1.
  struct Check {
    Component c;
    int id;
    const char* text;
  };
  static const Check kChecks[] = {
      {C1, 10, "C1 must be > 0"}, {C2, 11, "C2 must be > 0"}, {C3, 12, "C3 must be > 0"},
      {C4, 13, "C4 must be > 0"}, {C5, 21, "C5 must be > 0"}, {C6, 22, "C6 must be > 0"},
      {R1, 14, "R1 must be > 0"}, {R2, 15, "R2 must be > 0"}, {R3, 16, "R3 must be > 0"},
      {R4, 17, "R4 must be > 0"}, {R5, 23, "R5 must be > 0"}, {R6, 24, "R6 must be > 0"},
  };
  // Tests all twelve parts whatever the topology, including those it does not show. Zero fails as
  // well as negative values.
  for (const Check& k : kChecks) check(Value(k.c) <= 0, k.id, k.text);
  // Unlike the other parts, the inductor may be exactly 0.
  check(Value(L1) < 0, 19, "L1 must be >= 0");
  return checks.Result();
}

void LoopFilterA_CP::SetEditableForMode() {
  if (!view) return;
  LoopFilter::SetEditableForMode();
  const ACPTopology* t = FindACPTopology(type);
  if (t) {
    for (Component c : t->shown) {
      // In Components mode each shown part is editable. In other modes a part stays locked unless
      // the topology also lists it as editable.
      int editable = designMode == kComponents ? 1 : 0;
      if (designMode != kComponents)
        for (Component e : t->editable)
          if (e == c) editable = 1;
      Part(c).SetEditable(editable);
    }
  }
  if (type == 21 || type == 22) {
    if (rows[5]) rows[5]->SetVisible(0);
    if (qRow) qRow->SetVisible(0);
  }
  view->RecalcLayout();
}

void LoopFilterA_CP::ShowSpecialHelp() {
  if (type == 21 || type == 22) platform::CurrentHelpSink().ShowHelpKeyword("KSX5371_Special_Filters");
}

void LoopFilterA_CP::ForceComponentsMode() {
  if (type != 21 && type != 22) return;
  SetDesignMode(kComponents);
  Changed(kChangedMode);
}

// The types that give 1 by default are those whose noise NoiseAt scales with amplifierGain: 9 to
// 11, 16 to 18, 21 and 22. An unknown type gives 1 too.
int LoopFilterA_CP::GetSign() {
  switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 12:
    case 13:
    case 14:
    case 15:
    case 19:
    case 20:
      return -1;
    default:
      return 1;
  }
}

double LoopFilterA_CP::GetDCErrorVoltage() {
  // Magnitudes are added so that opposite signs cannot cancel: 2 nA and -3 nA give 5 nA, not 1 nA.
  return std::abs(opAmp.offsetCurrent.Value()) + std::abs(opAmp.biasCurrent.Value());
}

void LoopFilterA_CP::AddDCError(IntegrationContext& context) {
  // The sign of the old leakage is dropped: -1 nA with an error of 5 nA becomes 6 nA. Each call
  // adds the error again, so call it once per context setup.
  context.leakageCurrent = std::abs(context.leakageCurrent) + GetDCErrorVoltage();
}
