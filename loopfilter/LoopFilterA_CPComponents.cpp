// LoopFilterA_CP: component list, preferred values, schematic value texts and parameter-list rows.
#include "dataflow/EdListRows.h"
#include "foundation/PreferredNumbers.h"
#include "loopfilter/ActiveFilterRows.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterA_CPTopologies.h"
#include "loopfilter/LoopFilterHost.h"
#include "loopfilter/LoopFilterViews.h"

// Serves the component list, preferred-value rounding, schematic texts and parameter rows from the
// topology record, so the methods need no switch on the type. Pointers handed out and views
// attached refer to the filter's own components array, so they must not outlive the filter.
// Binding and unbinding, like adding and removing rows, are pairs that must see the same topology.
int LoopFilterA_CP::ListComponents(Vector<ELDouble*>& out) {
  const ACPTopology* t = FindACPTopology(type);
  const int n = t ? static_cast<int>(t->listed.size()) : 0;
  out.dimension(n);
  for (int i = 0; i < n; ++i) out[i] = &Part(t->listed[static_cast<std::size_t>(i)]);
  return n;
}

int LoopFilterA_CP::SnapToPreferredValues(int code, int arg) {
  // Comes before the lookup, so the op amp gets the code even when the type is unknown.
  opAmp.Broadcast(code, arg);
  const ACPTopology* t = FindACPTopology(type);
  if (!t) return 0;
  for (Component c : t->resistors) Part(c).Broadcast(code, arg);
  for (Component c : t->capacitors) Part(c).Broadcast(code, arg);
  // Other codes are only passed on above; this one also changes the values.
  if (code == kSnapToPreferred) {
    const int resistorSeries = system ? system->GetResistorSeries() : 3;
    const int capacitorSeries = system ? system->GetCapacitorSeries() : 2;
    for (Component c : t->resistors) Part(c).SetValue(RoundToPreferredValue(Value(c), resistorSeries), 1);
    for (Component c : t->capacitors) Part(c).SetValue(RoundToPreferredValue(Value(c), capacitorSeries), 1);
  }
  return 1;
}

int LoopFilterA_CP::BindSchematicText(LoopFilterValueViews* schematic) {
  const ACPTopology* t = FindACPTopology(type);
  if (!schematic || !t) return 0;
  for (const auto& [label, c] : t->labels)
    Part(c).AttachView(schematic->GetLoopFilterValueView(label.c_str(), 1));
  return 1;
}

int LoopFilterA_CP::UnbindSchematicText(LoopFilterValueViews* schematic) {
  const ACPTopology* t = FindACPTopology(type);
  if (!schematic || !t) return 0;
  // Looks up the same labels as BindSchematicText, so it needs the same schematic to find the
  // views attached there.
  for (const auto& [label, c] : t->labels)
    Part(c).RemoveView(schematic->GetLoopFilterValueView(label.c_str(), 1));
  return 1;
}

void LoopFilterA_CP::AddParameterRows(EdListRows* list, int parent) {
  if (!list) return;
  LoopFilter::AddParameterRows(list, parent);
  ELDouble* parts[kComponentCount];
  // Restarting at 0 keeps a second call from appending to the earlier parts.
  componentRowCount = 0;
  for (Component c : ShownComponents()) parts[componentRowCount++] = &Part(c);
  AddOpAmpAndComponentRows(view, parent, opAmp, parts, componentRowCount, opAmpRow, componentRows);
  // Comes last because it sets visibility and editability on the rows just added.
  SetEditableForMode();
}

void LoopFilterA_CP::RemoveParameterRows() {
  opAmp.DetachRows();
  LoopFilter::RemoveParameterRows();
  if (!view) return;
  for (ELDouble& c : components) c.ReleaseCells();
  RemoveOpAmpAndComponentRows(view, opAmpRow, componentRows, componentRowCount);
  // Cleared only now, because the removal above needs the count left by AddParameterRows.
  componentRowCount = 0;
}
