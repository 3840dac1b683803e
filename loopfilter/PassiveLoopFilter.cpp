// PassiveLoopFilter: component table, rows, checks, snapping, schematic texts, switched-resistor rules and
// the end-of-fastlock charge transfer.
#include "loopfilter/PassiveLoopFilter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dataflow/EdListRows.h"
#include "dataflow/YARange.h"
#include "dataflow/YARecalcManager.h"
#include "foundation/Exceptions.h"
#include "foundation/PreferredNumbers.h"
#include "loopfilter/LoopFilterHost.h"
#include "loopfilter/LoopFilterViews.h"
#include "loopfilter/ParamChecks.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"

// Implements what the passive topologies have in common on top of one component table. A topology
// enters its components with AddComponent and names their test order with SetCheckOrder; editing,
// rows, listing, snapping, schematic texts and validation then walk that table and skip absent
// components. Frequency responses go through the topology's own grid functions. The switch rules
// split a designed resistance between a fixed and a switched resistor, and TransferCharge adjusts
// the capacitor voltages when fastlock ends. The system pointer may be null, in which case neutral
// values are used.
PassiveLoopFilter::PassiveLoopFilter(LoopFilterContext& ctx, YADataSource* source, LoopFilterHost* system,
                                     int subtype, int lastId)
    : LoopFilter(ctx, source, system), subtype(subtype), lastComponentId(lastId) {}

void PassiveLoopFilter::AddComponent(ELDouble& p, const char* name, int id, const char* units, double initial,
                                     std::uint32_t flags, Kind kind, bool present, bool alwaysEditable) {
  // A component beyond kMaxComponents is neither initialised nor entered, so a topology with more
  // than eight needs a larger limit.
  if (slotCount >= kMaxComponents) return;
  p.Init(name, this, id, units, initial, flags, 0);
  Slot& s = slots[slotCount++];
  s.param = &p;
  s.kind = kind;
  s.present = present;
  // Switched resistors stay editable in every design mode, whatever the caller passed.
  s.alwaysEditable = alwaysEditable || kind == kSwitchedResistor;
}

void PassiveLoopFilter::SetCheckOrder(std::initializer_list<int> ids, int zeroAllowed) {
  checkCount = 0;
  for (int id : ids)
    if (checkCount < kMaxComponents) checkOrder[checkCount++] = id;
  zeroAllowedId = zeroAllowed;
}

void PassiveLoopFilter::SetHelpIdForComponents(int helpId) {
  for (int i = 0; i < slotCount; ++i) slots[i].param->SetHelpId(helpId);
}

ELDouble* PassiveLoopFilter::FindComponent(int id) {
  // Absent components are not found, which lets the check order and the netlist list name ids that
  // a subtype does not have.
  for (int i = 0; i < slotCount; ++i)
    if (slots[i].present && slots[i].param->GetId() == id) return slots[i].param;
  return nullptr;
}

int PassiveLoopFilter::CheckUpdate(int id) {
  if (id < 10) return LoopFilter::CheckUpdate(id);
  if (id > lastComponentId) return 0;
  // A refused value returns before Changed, so no component change is signalled for it.
  if (!ValidateParameters(id)) return 0;
  Changed(kChangedComponent);
  return 1;
}

int PassiveLoopFilter::Notify(int, int, int) { return 0; }

void PassiveLoopFilter::SetEditableForMode() {
  if (!view) return;
  LoopFilter::SetEditableForMode();
  for (int i = 0; i < slotCount; ++i) {
    const Slot& s = slots[i];
    if (s.present) s.param->SetEditable(designMode == kComponents || s.alwaysEditable ? 1 : 0);
  }
  view->RecalcLayout();
}

void PassiveLoopFilter::AddParameterRows(EdListRows* list, int parent) {
  if (!list) return;
  LoopFilter::AddParameterRows(list, parent);
  for (int i = 0; i < slotCount; ++i) {
    Slot& s = slots[i];
    // The row is made for absent components too and only hidden, while cells are created for
    // present ones alone.
    s.row = view->AddRow("", parent, -1, -2);
    if (s.present) {
      s.param->CreateCells(s.row);
      if (s.kind == kSwitchedResistor) s.param->SetEditable(1);
    }
    s.row->SetVisible(s.present ? 1 : 0);
  }
  SetEditableForMode();
}

void PassiveLoopFilter::RemoveParameterRows() {
  LoopFilter::RemoveParameterRows();
  if (!view) return;
  for (int i = 0; i < slotCount; ++i) {
    Slot& s = slots[i];
    // Cells are released before their row is removed, and the row pointer is cleared so that a
    // second call does not remove it again.
    s.param->ReleaseCells();
    if (s.row) view->RemoveRow(s.row);
    s.row = nullptr;
  }
}

int PassiveLoopFilter::ListComponents(Vector<ELDouble*>& out) {
  int n = 0;
  // The array is sized from this count, so the filling loop below must use exactly the same test.
  // Switched resistors are left out of both.
  for (int i = 0; i < slotCount; ++i)
    if (slots[i].present && slots[i].kind != kSwitchedResistor) ++n;
  out.dimension(n);
  int k = 0;
  for (int i = 0; i < slotCount; ++i)
    if (slots[i].present && slots[i].kind != kSwitchedResistor) out[k++] = slots[i].param;
  return n;
}

double PassiveLoopFilter::GetLargestCapacitor() {
  // Stays 0 when no capacitor is present.
  double largest = 0.0;
  for (int i = 0; i < slotCount; ++i)
    if (slots[i].present && slots[i].kind == kCapacitor) largest = std::max(largest, slots[i].param->Value());
  return largest;
}

int PassiveLoopFilter::SnapToPreferredValues(int code, int arg) {
  // The code is passed to the parameters first; rounding follows only for kSnapToPreferred.
  for (int i = 0; i < slotCount; ++i)
    if (slots[i].present) slots[i].param->Broadcast(code, arg);
  if (code == kSnapToPreferred) {
    const int resistorSeries = system ? system->GetResistorSeries() : 3;
    const int capacitorSeries = system ? system->GetCapacitorSeries() : 2;
    for (int i = 0; i < slotCount; ++i) {
      const Slot& s = slots[i];
      if (!s.present) continue;
      // Anything that is not a resistor, an inductor included, rounds on the capacitor series.
      const bool resistor = s.kind == kResistor || s.kind == kSwitchedResistor;
      s.param->SetValue(RoundToPreferredValue(s.param->Value(), resistor ? resistorSeries : capacitorSeries),
                        1);
    }
  }
  return 1;
}

int PassiveLoopFilter::BindSchematicText(LoopFilterValueViews* schematic) {
  if (!schematic) return 0;
  // The component name doubles as the schematic label, so renaming a component also changes which
  // text it is bound to.
  for (int i = 0; i < slotCount; ++i)
    if (slots[i].present)
      slots[i].param->AttachView(schematic->GetLoopFilterValueView(slots[i].param->GetName().c_str(), 1));
  return 1;
}

int PassiveLoopFilter::UnbindSchematicText(LoopFilterValueViews* schematic) {
  if (!schematic) return 0;
  for (int i = 0; i < slotCount; ++i)
    if (slots[i].present)
      slots[i].param->RemoveView(schematic->GetLoopFilterValueView(slots[i].param->GetName().c_str(), 1));
  return 1;
}

int PassiveLoopFilter::ValidateParameters(int id) {
  // The base parameters are tested only in a full pass, id -1; the edit of one component leaves
  // them out.
  const int base = id == -1 ? LoopFilter::ValidateParameters(-1) : 1;
  ParamChecks checks(source, id, kRecalcCode);
  for (int k = 0; k < checkCount; ++k) {
    const ELDouble* p = FindComponent(checkOrder[k]);
    if (!p) continue;
    const bool zeroAllowed = p->GetId() == zeroAllowedId;
    const std::string text = p->GetName() + (zeroAllowed ? " must be >= 0" : " must be > 0");
    // NaN fails both forms.
    checks.Check(zeroAllowed ? !(p->Value() >= 0) : !(p->Value() > 0), p->GetId(), text.c_str());
  }
  return base && checks.Result() ? 1 : 0;
}

std::complex<double> PassiveLoopFilter::Impedance(double f) {
  std::complex<double> z;
  ImpedanceGrid(&f, 1, &z);
  return z;
}

double PassiveLoopFilter::OutputNoiseDensity(double f) {
  double d = 0;
  NoiseDensityGrid(&f, 1, &d);
  return d;
}

void PassiveLoopFilter::ImpedanceRange(const YARange& range, Vector<std::complex<double>>& out) {
  // The shorter of range and output decides, so a small output vector is not overrun.
  const int n = std::min(range.GetCount(), out.n);
  // The scratch vector only grows, which spares an allocation on repeated calls.
  if (rangePoints.n < n) rangePoints.dimension(n);
  for (int i = 0; i < n; ++i) rangePoints[i] = range.ValueAt(i);
  ImpedanceGrid(rangePoints.data, n, out.data);
}

bool PassiveLoopFilter::FastlockActive() { return system && system->IsFastlockActive(); }

double PassiveLoopFilter::GainMagnitudeAt(double f) {
  // Without a system the gain counts as 0 and ends in the exception below.
  const std::complex<double> k = system ? system->GetOpenLoopGainFactor(f) : std::complex<double>(0.0, 0.0);
  const double m = std::abs(k);
  if (m == 0.0) throw XRecalc(kErrorZeroLoopGain, nullptr);
  return m;
}

double PassiveLoopFilter::VCOCapacitance() { return system ? system->GetVCOInputCapacitance() : 0.0; }
double PassiveLoopFilter::PDCapacitance() { return system ? system->GetPDOutputCapacitance() : 0.0; }

namespace {
double FastlockFactor(LoopFilterHost* system) { return system ? system->GetFastlockFactor() : 1.0; }
bool UserFixed(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::UserOverride) != 0; }
constexpr const char* kNoFastlockSwitchText =
    " Fastlock factor is 1: R1a is not switched, R1 + R1a take the designed zero resistance";
}  // namespace

// While switched in, R1a lies in parallel with R1 and must bring the resistance down to rz / f.
// With rz = 1000 and f = 4, R1 is 1000 and R1a 1000 / 3 = 333.3, together 250. A factor of 1 would
// divide by zero and is skipped.
void PassiveLoopFilter::ApplyParallelSwitchRule(ELDouble& r1, ELDouble& r1a, double rz) {
  r1.SetValue(rz, 1);
  const double f = FastlockFactor(system);
  if (f != 1.0 && !UserFixed(r1a)) r1a.SetValue(r1.Value() / (f - 1.0), 1);
}

void PassiveLoopFilter::ApplySeriesSwitchRule(ELDouble& r1, ELDouble& r1a, double rz, YARecalcManager* run) {
  const double f = FastlockFactor(system);
  if (f == 1.0) {
    // Nothing to switch: the loop sees R1 + R1a, which must be the zero resistance.
    if (UserFixed(r1a))
      r1a.ApplyUserOverride(1);
    else
      r1a.SetComputedValue(0.0, 1);
    const double rest = rz - r1a.Value();
    // Written as a negation so that NaN is refused as well. With rz = 1000 and a fixed R1a of 1200
    // the rest is -200 and the design fails.
    if (!(rest > 0))
      throw XRecalc(kRecalcCode,
                    " R1a must be below the designed zero resistance with a fastlock factor of 1");
    r1.SetValue(rest, 1);
    if (run) run->AddWarning(kRecalcCode, kNoFastlockSwitchText, 1);
    return;
  }
  // R1 alone has to be rz / f, so R1a takes the remainder: rz = 1000 and f = 4 give 750 for R1a
  // and 250 for R1.
  const double u = rz * (f - 1.0) / f;
  // A user-fixed R1a is kept only if its reference value lies below u; from u upwards u itself is
  // set.
  if (UserFixed(r1a) && u > r1a.GetReferenceValue())
    r1a.ApplyUserOverride(1);
  else if (UserFixed(r1a))
    r1a.SetValue(u, 1);
  else
    r1a.SetComputedValue(u, 1);
  // Computed from the value R1a really holds, so that the sum remains rz in each of the three
  // branches.
  r1.SetValue(rz - r1a.Value(), 1);
}

// Same parallel rule as for R1, but R2 is left as designed: R2 = 3000 and f = 4 give R2a = 1000,
// together 750.
void PassiveLoopFilter::ApplySecondSwitchRule(ELDouble& r2, ELDouble& r2a) {
  const double f = FastlockFactor(system);
  if (f != 1.0 && !UserFixed(r2a)) r2a.SetValue(r2.Value() / (f - 1.0), 1);
}

void PassiveLoopFilter::TransferCharge(const FastlockContext& fastlock, Vector<double>& state, int nodeC1,
                                       double c1, int nodeC2, double c2, double share) {
  if (!(fastlock.flagWord & FastlockContext::kChargeTransferValid)) return;
  // The same charge enters C1 and leaves C2, so the total is kept while each voltage moves by q /
  // C: 1 pC raises 1 nF by 1 mV and lowers 10 nF by 0.1 mV.
  const double q = fastlock.chargeTransfer * share;
  state[nodeC1] += q / c1;
  state[nodeC2] -= q / c2;
}

void PassiveLoopFilter::WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) {
  const double v = GetOutputVoltage(state);
  context.tuningVoltage = v;
  context.SetOutputVoltage(v);
}

void PassiveLoopFilter::AppendNetlistLines(std::string& text, std::initializer_list<int> ids) {
  for (int id : ids)
    if (const ELDouble* p = FindComponent(id)) text += p->GetName() + " = " + p->GetText() + "\n";
}
