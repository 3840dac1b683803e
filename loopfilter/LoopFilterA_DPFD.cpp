// LoopFilterA_DPFD: construction of a subtype, edits, checks, editability, rows, preferred values, schematic
// texts, design record and archive.
#include "loopfilter/LoopFilterA_DPFD.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "dataflow/EdListRows.h"
#include "dataflow/YADataSource.h"
#include "design/RecordVersion.h"
#include "foundation/PreferredNumbers.h"
#include "loopfilter/ActiveFilterRows.h"
#include "loopfilter/LoopFilterHost.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "loopfilter/LoopFilterViews.h"
#include "loopfilter/ParamChecks.h"
#include "platform/core/Archive.h"

namespace {

using F = LoopFilterA_DPFD;

// The ids are the parameter numbers that CheckUpdate accepts and ValidateParameters tests, 10 to
// 16. They do not follow the enum order (C2 is 11, R1 is 13), so an id cannot be computed from a
// Component.
struct ComponentDefinition {
  const char* name;
  int id;
  const char* units;
  double value;
};

// In the order of LoopFilterA_DPFD::Component.
const ComponentDefinition kDefinitions[F::kComponentCount] = {
    {"C1", 10, "F", 1e-8}, {"R1", 13, "", 1000}, {"C2", 11, "F", 1e-7}, {"R2", 14, "", 1000},
    {"C3", 12, "F", 1e-7}, {"R3", 15, "", 1000}, {"Rx", 16, "", 0},
};

// The two mirrored halves share one component, so several labels can name the same one.
struct Label {
  const char* text;
  F::Component c;
};

// The schematic's value texts of a subtype, in binding order.
std::vector<Label> LabelsOf(int subtype, F::Structure s) {
  std::vector<Label> out;
  // The longest lists have 14 entries, for example 2 + 6 + 1 + 4 + 1 for subtype 5, so the vector
  // does not grow while it is filled.
  out.reserve(16);
  // One label at a time: g++ 12 at -O2 misreads a range insert into a small vector as an overflow.
  const auto add = [&out](std::initializer_list<Label> labels) {
    for (const Label& label : labels) out.push_back(label);
  };
  // R1a and R1c are bound for subtypes 1 to 6 only, whereas Rxa and Rxb below are bound for all
  // subtypes, including those without a series resistor.
  if (subtype <= 6) add({{"R1a", F::R1}, {"R1c", F::R1}});
  add({{"R1b", F::R1}, {"R1d", F::R1}, {"Rxa", F::Rx}, {"Rxb", F::Rx}, {"R2a", F::R2}, {"R2b", F::R2}});
  if (s == F::kPostFilter) add({{"R3", F::R3}});
  add({{"C1a", F::C1}, {"C1b", F::C1}, {"C2a", F::C2}, {"C2b", F::C2}});
  if (s == F::kPostFilter) add({{"C3", F::C3}});
  if (s == F::kFeedbackPole) add({{"C3a", F::C3}, {"C3b", F::C3}});
  return out;
}

}  // namespace

LoopFilterA_DPFD::LoopFilterA_DPFD(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                                   LoopFilterHost* system)
    : LoopFilter(ctx, source, system), opAmp(system), subtype(entry.subtype) {
  // This has to come before the first GetStructure, which computes (subtype - 1) % 3 and expects 1
  // to 9. Subtype 5 gives 4 % 3 = 1, the post-filter; subtype 9 gives 8 % 3 = 2, the feedback
  // pole.
  if (subtype < 1 || subtype > 9) subtype = 1;
  opAmp.SetSource(source, static_cast<int>(kChangedComponent));
  // All seven components are set up whatever the subtype, because validation and the archive go
  // through all of them. The defaults of the unused ones pass the checks.
  for (int i = 0; i < kComponentCount; ++i) {
    const ComponentDefinition& d = kDefinitions[i];
    components[i].Init(d.name, this, d.id, d.units, d.value, i == C1 || i == C2 || i == C3 ? 0x30 : 0x4030,
                       entry.helpId);
  }
  const Structure s = GetStructure();
  poleCount = s == kPreFilter ? 1 : 2;
  // Must agree with the number RowComponents returns. Subtype 8 has the most: 6 + 1 = 7, which is
  // also the size of the arrays callers hand to RowComponents.
  componentRowCount = (s == kPreFilter ? 4 : s == kPostFilter ? 6 : 5) + (HasSeriesResistor() ? 1 : 0);
  if (HasCurrentOutputs()) outputFlags |= kCurrentOutputs;
  // Subtypes 7 to 9 get the flag in every case, 4 to 6 only if a host is present and reports a
  // nonzero parameter 101, and 1 to 3 not at all. The flag makes R1 read-only and keeps it out of
  // the rounding to preferred values.
  if (HasSeriesResistor() || (HasCurrentOutputs() && system && system->GetPDLoadParameter(101) != 0))
    outputFlags |= kLoadResistor;
  // With a single pole the pre-filter pole is pole; with two poles it moves to pole2, and pole is
  // then the post-filter pole or keeps its inherited name.
  switch (s) {
    case kPreFilter:
      pole.Rename("PreFilter Pole");
      pole.SetHelpId(20203);
      break;
    case kPostFilter:
      pole2Present = 1;
      pole.Rename("PostFilter Pole");
      pole2.Rename("PreFilter Pole");
      pole.SetHelpId(20205);
      pole2.SetHelpId(20205);
      break;
    case kFeedbackPole:
      pole2Present = 1;
      pole2.Rename("PreFilter Pole");
      pole2.SetHelpId(20208);
      break;
  }
}

LoopFilterA_DPFD::~LoopFilterA_DPFD() = default;

void LoopFilterA_DPFD::RegisterTypes() { RegisterDifferentialActiveTypes(); }

int LoopFilterA_DPFD::CheckUpdate(int id) {
  // Ids below 10, including -1, belong to the base class. A component value that fails validation
  // returns 0 before Changed is called, so no change is announced for it.
  if (id < 10) return LoopFilter::CheckUpdate(id);
  if (id > 16) return 0;
  if (!ValidateParameters(id)) return 0;
  Changed(kChangedComponent);
  return 1;
}

int LoopFilterA_DPFD::Notify(int, int, int) { return 0; }

int LoopFilterA_DPFD::ValidateParameters(int id) {
  // The id -1 asks for a full check, which also takes in the base class and the op-amp.
  if (id == -1) {
    LoopFilter::ValidateParameters(-1);
    opAmp.Validate(-1);
  }
  ParamChecks checks(source, id, kRecalcCode);
  checks.Check(Value(C1) <= 0, 10, "C1 must be > 0");
  checks.Check(Value(C2) <= 0, 11, "C2 must be > 0");
  checks.Check(Value(C3) <= 0, 12, "C3 must be > 0");
  checks.Check(Value(R1) <= 0, 13, "R1 must be > 0");
  // Rx alone may be zero, which is its default and the value given to records older than version
  // 5.
  checks.Check(Value(Rx) < 0, 16, "Rx must be >= 0");
  checks.Check(Value(R2) <= 0, 14, "R2 must be > 0");
  checks.Check(Value(R3) <= 0, 15, "R3 must be > 0");
  return checks.Result();
}

// The caller's array must hold kComponentCount entries. Subtype 8 fills all of it: R1 Rx C1 R2 C2
// R3 C3. Unlike ListComponents, this includes Rx.
int LoopFilterA_DPFD::RowComponents(Component* out) const {
  int n = 0;
  out[n++] = R1;
  if (HasSeriesResistor()) out[n++] = Rx;
  for (Component c : {C1, R2, C2}) out[n++] = c;
  if (GetStructure() == kPostFilter) out[n++] = R3;
  if (GetStructure() != kPreFilter) out[n++] = C3;
  return n;
}

void LoopFilterA_DPFD::SetEditableForMode() {
  if (!view) return;
  LoopFilter::SetEditableForMode();
  Component shown[kComponentCount];
  const int n = RowComponents(shown);
  for (int i = 0; i < n; ++i) {
    const Component c = shown[i];
    int editable;
    // R1 depends on the load resistor flag alone, not on the design mode. For the others,
    // kComponents opens them all and the remaining modes open only R3. Subtype 8 outside
    // kComponents thus has R3 editable and R1, Rx, C1, R2, C2 and C3 read-only.
    if (c == R1)
      editable = (outputFlags & kLoadResistor) ? 0 : 1;
    else if (designMode == kComponents)
      editable = 1;
    else
      editable = c == R3 ? 1 : 0;
    Part(c).SetEditable(editable);
  }
  view->RecalcLayout();
}

int LoopFilterA_DPFD::ListComponents(Vector<ELDouble*>& out) {
  const Structure s = GetStructure();
  // Rx is not counted or listed, so for subtypes 7 to 9 this is one less than componentRowCount.
  const int n = s == kPreFilter ? 4 : s == kPostFilter ? 6 : 5;
  out.dimension(n);
  out[0] = &Part(R1);
  out[1] = &Part(C1);
  out[2] = &Part(R2);
  out[3] = &Part(C2);
  if (s == kPostFilter) {
    out[4] = &Part(R3);
    out[5] = &Part(C3);
  } else if (s == kFeedbackPole) {
    out[4] = &Part(C3);
  }
  return n;
}

int LoopFilterA_DPFD::SnapToPreferredValues(int code, int arg) {
  // Each code is passed on to the op-amp and to the components the subtype uses; only
  // kSnapToPreferred goes on to the rounding below.
  opAmp.Broadcast(code, arg);
  const Structure s = GetStructure();
  if (HasSeriesResistor()) Part(Rx).Broadcast(code, arg);
  for (Component c : {R1, C1, R2, C2}) Part(c).Broadcast(code, arg);
  if (s == kPostFilter) Part(R3).Broadcast(code, arg);
  if (s != kPreFilter) Part(C3).Broadcast(code, arg);
  if (code != kSnapToPreferred) return 1;
  // Without a host, fixed series numbers stand in for the host's choice.
  const int resistors = system ? system->GetResistorSeries() : 3;
  const int capacitors = system ? system->GetCapacitorSeries() : 2;
  auto round = [&](Component c, int series) { Part(c).SetValue(RoundToPreferredValue(Value(c), series), 1); };
  // R1 keeps its exact value when it is the load resistor. Rx is never rounded, although it
  // receives the broadcast above.
  if (!(outputFlags & kLoadResistor)) round(R1, resistors);
  round(R2, resistors);
  if (s == kPostFilter) round(R3, resistors);
  round(C1, capacitors);
  round(C2, capacitors);
  if (s != kPreFilter) round(C3, capacitors);
  return 1;
}

int LoopFilterA_DPFD::BindSchematicText(LoopFilterValueViews* schematic) {
  if (!schematic) return 0;
  for (const Label& l : LabelsOf(subtype, GetStructure()))
    Part(l.c).AttachView(schematic->GetLoopFilterValueView(l.text, 1));
  return 1;
}

int LoopFilterA_DPFD::UnbindSchematicText(LoopFilterValueViews* schematic) {
  if (!schematic) return 0;
  // Goes through the same LabelsOf list as BindSchematicText, so each component is detached from
  // the views it was attached to. A label added there is covered by both.
  for (const Label& l : LabelsOf(subtype, GetStructure()))
    Part(l.c).RemoveView(schematic->GetLoopFilterValueView(l.text, 1));
  return 1;
}

void LoopFilterA_DPFD::AddParameterRows(EdListRows* list, int parent) {
  if (!list) return;
  LoopFilter::AddParameterRows(list, parent);
  Component shown[kComponentCount];
  ELDouble* parts[kComponentCount];
  const int n = RowComponents(shown);
  for (int i = 0; i < n; ++i) parts[i] = &Part(shown[i]);
  // opAmpRow and componentRows are handed over here and again in RemoveParameterRows, which uses
  // them to take the rows out.
  AddOpAmpAndComponentRows(view, parent, opAmp, parts, n, opAmpRow, componentRows);
  SetEditableForMode();
}

void LoopFilterA_DPFD::RemoveParameterRows() {
  opAmp.DetachRows();
  LoopFilter::RemoveParameterRows();
  if (!view) return;
  // Covers all seven components, shown or not, so no row list has to be worked out again.
  for (ELDouble& c : components) c.ReleaseCells();
  RemoveOpAmpAndComponentRows(view, opAmpRow, componentRows, kComponentCount);
}

void LoopFilterA_DPFD::ApplyPLLContext(PLLContext& context, int) { opAmp.ApplyContext(context); }

void LoopFilterA_DPFD::FillOpAmpData(PLLContext& context) { opAmp.WriteContext(context); }

void LoopFilterA_DPFD::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    LoopFilter::Serialize(ar);
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(outputFlags);
    // The order of the writes is the file format, and it is not the enum order. Rx comes last,
    // after the op-amp, because it joined the record only in version 5. A new field belongs at the
    // end, with a higher kArchiveVersion and a version test in the load branch.
    for (Component c : {C1, C2, C3, R1, R2, R3}) Part(c).Serialize(ar);
    opAmp.Serialize(ar);
    Part(Rx).Serialize(ar);
    return;
  }
  LoadKeepingOnFailure([&] {
    LoopFilter::Serialize(ar);
    const int version = ReadRecordVersion(ar, "differential active filter", kArchiveVersion);
    // A version 3 record holds the six components and the op-amp but no flags and no Rx, so both
    // end up as 0. The flags then replace those the constructor worked out.
    int flags = 0;
    if (version >= 4) flags = ar.ReadInt32();
    for (Component c : {C1, C2, C3, R1, R2, R3}) Part(c).Serialize(ar);
    if (version >= 2) opAmp.Serialize(ar);
    if (version >= 5)
      Part(Rx).Serialize(ar);
    else
      Part(Rx).SetValue(0, 1);
    // Assigned after the last read, so a read that throws leaves the present flags as they were.
    outputFlags = flags;
  });
}
