// Lock-detect circuit: types, rows, edits, checks, automatic sizing, time step, design record and archive.
#include "models/LockDetectCircuit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/ChipType.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/RecordVersion.h"
#include "foundation/PreferredNumbers.h"
#include "models/IntegrationContext.h"
#include "models/LoadOrKeep.h"
#include "models/PLLSynthChipI.h"
#include "models/SchematicValueViews.h"
#include "platform/core/Archive.h"

namespace {

// Models the RC network on the chip's lock-detect output as one node voltage, together with its
// part values, edit rows, sizing and stored record. The current type_ decides which rows show,
// which parts have schematic views, whether Size may overwrite values and which equation Step
// uses, so it changes only through SetType. For a run, AssignStateIndex comes first, then
// SetInitialState writes the starting voltage and Step works out each next one from the previous
// vector. Both tables here are indexed by type_ and must keep the order of the Type enum.
constexpr const char* kTypeTexts[5] = {"None", "Analogue", "Analogue OD", "Dig. Filter", "OD PType"};
// Help ids of the rows of each type.
constexpr int kHelpIds[5] = {20240, 20241, 20242, 20243, 21001};

}  // namespace

LockDetectCircuit::LockDetectCircuit(YAWorkbookDocObject* parent, LockDetectHost* host)
    : YADataSource(parent), host_(host) {
  typeChoice.Init("Lock Detect", this, kTypeId, nullptr, ELModelFlags::TextList, kHelpIds[0]);
  RebuildTypeOptions();
  specify.Init("Specify", this, kSpecifyId, nullptr, 0, 0);
  // Later code compares GetOptionIndex() with these ids and archives it for SelectById to take
  // back, so a changed id would alter the meaning of stored records.
  const CStringWithID ways[] = {{kAuto, "auto"}, {kComponents, "Components"}};
  specify.SetChoices(ways, 2, kAuto);
  filter.Init("Filter", this, kFilterId, nullptr, 0, 0);
  const CStringWithID filters[] = {{kFilterType1, "Type 1"}, {kFilterType2, "Type 2"}};
  filter.SetChoices(filters, 2, kFilterType1);
  r20.Init("R20", this, kR20Id, "", 1000, 0x30, 0);
  r21.Init("R21", this, kR21Id, "", 10000, 0x30, 0);
  c20.Init("C20", this, kC20Id, "F", 1e-8, 0x30, 0);
  vDiode.Init("V diode", this, kVDiodeId, "V", 0.6, 0x30, 0);
  vcc.Init("Vcc", this, kVccId, "V", 5, 0x30, 0);
  typeChoice.SetSelectionText(kTypeTexts[kNone], 0);
}

LockDetectCircuit::~LockDetectCircuit() = default;

void LockDetectCircuit::RebuildTypeOptions() {
  // "OD PType" comes only from the design record, so it is never offered.
  const std::vector<std::string> options(kTypeTexts, kTypeTexts + 4);
  const std::string shown = typeChoice.GetText();
  typeChoice.RebuildOptions(&options, 0);
  // The rebuilt list lacks this text, so the copy taken before the rebuild is written back to keep
  // the type on display.
  if (shown == kTypeTexts[kODPType]) typeChoice.SetText(shown.c_str());
}

void LockDetectCircuit::ConnectDataSources() {
  if (!host_) return;
  // Every change of either wakes the circuit; the value leaves the top bit clear, which would
  // read as an input that failed and stop every edit at the circuit.
  constexpr std::uint32_t kAnyChange = 0x1;
  if (PLLSynthChipI* chip = host_->GetChip()) chip->AddUser(this, 0xFFFFFFFFu, kAnyChange);
  if (YADataSource* filters = host_->GetLoopFilterSource()) filters->AddUser(this, 0xFFFFFFFFu, kAnyChange);
}

void LockDetectCircuit::CreateRows(EdListRows* list, int parentRowId) {
  list_ = list;
  if (!list) return;
  EdListRow* row = list->AddRow("", parentRowId);
  if (!row) return;
  rowId_ = row->id;
  typeChoice.CreateCells(row);
  typeChoice.SetEditable(0);
  for (int& id : childRows_) {
    EdListRow* child = list->AddRow("", rowId_);
    id = child ? child->id : 0;
  }
  UpdateRows();
}

void LockDetectCircuit::UpdateRows() {
  if (!list_ || rowId_ < 0) return;
  ELVariable* all[] = {&specify, &filter, &r20, &r21, &c20, &vDiode, &vcc};
  // Every cell is released before any is placed, because a parameter changes row with the type:
  // R20 sits in the first row for Analogue, the third for Analogue OD and the second for OD PType.
  for (ELVariable* p : all) p->ReleaseCells();
  std::vector<ELVariable*> placed;
  switch (type_) {
    case kAnalogue:
      placed = {&r20, &r21, &c20, &vcc, &vDiode};
      break;
    case kAnalogueOD:
      placed = {&specify, &filter, &r20, &r21, &c20, &vcc};
      break;
    case kODPType:
      placed = {&specify, &r20, &r21, &c20, &vcc};
      break;
    default:
      break;
  }
  const int help = type_ >= 0 && type_ <= 4 ? kHelpIds[type_] : kHelpIds[0];
  typeChoice.SetHelpId(help);
  for (std::size_t i = 0; i < 7; ++i) {
    EdListRow* row = list_->FindRow(childRows_[i]);
    if (!row) continue;
    if (i >= placed.size()) {
      row->SetVisible(0);
      continue;
    }
    ELVariable* p = placed[i];
    p->CreateCells(row);
    if (auto* d = dynamic_cast<ELDouble*>(p)) d->SetHelpId(help);
    if (auto* m = dynamic_cast<ELModel*>(p)) m->SetHelpId(help);
    // Analogue has no Specify row, so its values are open to edits at once; the other two RC types
    // leave that to UpdateEditability.
    if (type_ == kAnalogue) p->SetEditable(1);
    row->SetVisible(1);
  }
  if (type_ == kAnalogueOD || type_ == kODPType) {
    specify.SetEditable(1);
    filter.SetEditable(1);
    UpdateEditability();
  }
  list_->RecalcLayout();
}

void LockDetectCircuit::UpdateEditability() {
  const int components = specify.GetOptionIndex() == kComponents ? 1 : 0;
  r20.SetEditable(components);
  r21.SetEditable(components);
  c20.SetEditable(components);
  vcc.SetEditable(1);
}

void LockDetectCircuit::SetRowExpanded(int expand) {
  if (EdListRow* row = list_ ? list_->FindRow(rowId_) : nullptr) row->SetExpanded(expand);
}

int LockDetectCircuit::SetType(int t) {
  if (t == -1) {
    for (int i = 4; i >= 0; --i)
      if (typeChoice.IsSelection(kTypeTexts[i])) t = i;
    if (t == -1) return type_;
  }
  if (t != type_) {
    type_ = t;
    UpdateRows();
  }
  if (t >= 0 && t <= 4 && !typeChoice.IsSelection(kTypeTexts[t])) {
    // When the selection does not take the text, it is written directly; "OD PType" is the one
    // text the option list leaves out.
    if (!typeChoice.SetSelectionText(kTypeTexts[t], 1)) {
      typeChoice.SetText(kTypeTexts[t]);
      typeChoice.UpdateViews();
    }
  }
  return type_;
}

void LockDetectCircuit::BindSchematicViews(SchematicValueViews* schematic) {
  if (schematic && (type_ == kAnalogue || type_ == kAnalogueOD || type_ == kODPType)) {
    r20.AttachView(schematic->GetLockDetectValueView("R20"));
    r21.AttachView(schematic->GetLockDetectValueView("R21"));
    c20.AttachView(schematic->GetLockDetectValueView("C20"));
  }
  schematicBound_ = 1;
}

void LockDetectCircuit::UnbindSchematicViews(SchematicValueViews* schematic) {
  if (schematic && (type_ == kAnalogue || type_ == kAnalogueOD || type_ == kODPType)) {
    r20.RemoveView(schematic->GetLockDetectValueView("R20"));
    r21.RemoveView(schematic->GetLockDetectValueView("R21"));
    c20.RemoveView(schematic->GetLockDetectValueView("C20"));
  }
  schematicBound_ = 0;
}

void LockDetectCircuit::OnFilterChanged() {
  if (type_ != kAnalogueOD) return;
  SchematicValueViews* schematic = host_ ? host_->GetSchematic() : nullptr;
  if (!schematic) return;
  // The drawing changes with the filter, and its texts with it.
  const bool bound = schematicBound_ != 0;
  // Unbinding comes before the variant switch so that the views are looked up in the drawing they
  // were attached to; the flag was copied because unbinding clears it.
  if (bound) UnbindSchematicViews(schematic);
  schematic->SetLockDetectFilterVariant(filter.GetOptionIndex());
  if (bound) BindSchematicViews(schematic);
}

int LockDetectCircuit::CheckUpdate(int id) {
  switch (id) {
    case kTypeId:
      return 1;
    case kSpecifyId:
      UpdateEditability();
      [[fallthrough]];
    case kR20Id:
    case kR21Id:
    case kC20Id:
    case kVDiodeId:
    case kVccId:
      if (!ValidateInputs(id)) return 0;
      Changed(1);
      return 1;
    case kFilterId:
      OnFilterChanged();
      Changed(1);
      return 1;
    default:
      return 0;
  }
}

// Each check runs even after one has failed, with ok handed along. The form !(x > 0) also refuses
// NaN, and zero must not pass because Step divides by C20 * R20 and C20 * R21.
int LockDetectCircuit::ValidateInputs(int id) {
  int ok = 1;
  if (!(r20.Value() > 0)) ok = ReportParamError(id, kR20Id, kReportCode, "R20 must be > 0", ok);
  if (!(r21.Value() > 0)) ok = ReportParamError(id, kR21Id, kReportCode, "R21 must be > 0", ok);
  if (!(c20.Value() > 0)) ok = ReportParamError(id, kC20Id, kReportCode, "C20 must be > 0", ok);
  return ok;
}

void LockDetectCircuit::Calculate(YARecalcManager*, int) {
  if (type_ == kAnalogueOD && specify.GetOptionIndex() == kAuto) Size();
}

void LockDetectCircuit::Size() {
  double bw = 1000;
  double fPD = 0, tAB = 0;
  if (host_) {
    double b = 0;
    if (host_->GetLoopBandwidth(&b) && b > 0) bw = b;
    fPD = host_->GetPDFrequency();
    if (PLLSynthChipI* chip = host_->GetChip())
      if (!chip->GetABPulse(&tAB)) tAB = 0;
  }
  // The fraction of a detector period the pulse fills: 80 ns at 1 MHz gives 0.08. The cap protects
  // the Type 2 form, where d = 0.5 would make k zero and R21 / k a division by zero; 0.4 leaves k
  // at about 0.22.
  const double d = std::min(0.4, tAB * fPD);
  // The dual-detector outputs pull up through 1 kOhm; a charge pump, and any other output (a tristate one
  // included), through 10 kOhm, so that every type gets a circuit sized by the same rule.
  const double R21 = pdType == 1 || pdType == 3 || pdType == 4 ? 1000 : 10000;
  double R20 = 0, C20 = 0;
  if (filter.GetOptionIndex() == kFilterType1) {
    const double k = tAB > 0 ? std::min(std::sqrt(2 / d), 8.0) : 8.0;
    R20 = RoundToE24(R21 / k);
    // C20 is the node's average conductance divided by bw: R21 conducts all the time and R20 for
    // the fraction d, which sums to (1 + k * d) / R21. With d = 0.08, R21 = 10 kOhm and bw = 1000,
    // k is 5, R20 2 kOhm and C20 140 nF before rounding.
    C20 = RoundToE12((1 + k * d) / (bw * R21));
  } else {
    const double k = tAB > 0 ? std::min(std::sqrt(1 / d - 1) - 1, 10.0) : 10.0;
    R20 = RoundToE24(R21 / k);
    // The same average for Type 2, where R20 + R21 = (k + 1) * R20 conducts outside the pulse and
    // R20 alone during it. With d = 0.1, k is 2. The rounded R20 is used, so C20 matches the
    // resistor that is set.
    C20 = RoundToE12((1 + k * d) / (bw * (k + 1) * R20));
  }
  r20.SetValue(R20, 1);
  r21.SetValue(R21, 1);
  c20.SetValue(C20, 1);
}

void LockDetectCircuit::SetInitialState(IntegrationContext& ic, Vector<double>& state) const {
  switch (type_) {
    case kAnalogue:
    case kAnalogueOD:
      state[stateIndex_] = vcc.Value();
      break;
    case kDigitalFilter:
      state[stateIndex_] = ic.StartsLocked() ? ic.lockDetectLockedLevel : ic.lockDetectUnlockedLevel;
      break;
    case kODPType:
      state[stateIndex_] = ic.lockDetectLockedLevel;
      break;
    default:
      break;
  }
}

// A run sizes its state vectors for the index it assigned: no range test on every step.
void LockDetectCircuit::Step(IntegrationContext& ic, Vector<double>& next,
                             const Vector<double>& previous) const {
  // Each RC branch below is a backward Euler step solved for the new voltage, so its divisor stays
  // above 1 and a long step cannot make the node oscillate.
  const double x = previous.data[stateIndex_];
  const double dt = ic.stepLength;
  const double Vb = ic.lockDetectLevel;
  const bool active = ic.lockDetectPinActive != 0;
  double& out = next.data[stateIndex_];
  // Only the RC filters step a charge; the others want no coefficients.
  if (type_ != kAnalogue && type_ != kAnalogueOD && type_ != kODPType) {
    if (type_ == kDigitalFilter) out = Vb;
    return;
  }
  const double R20 = r20.Value(), R21 = r21.Value(), C20 = c20.Value(), Vcc = vcc.Value();
  // The coefficients are reused until dt or a part value changes; Vcc, Vb and the diode drop do
  // not enter them and are read on every step. This const method writes the cache, so two threads
  // must not step one circuit at once.
  if (stepKey_.Changed(dt, R20, R21, C20)) {
    a20_ = dt / (C20 * R20);
    a21_ = dt / (C20 * R21);
    aSeries_ = dt / ((R20 + R21) * C20);
  }
  const double a20 = a20_, a21 = a21_;
  switch (type_) {
    case kAnalogue: {
      const double Vd = vDiode.Value() + Vb;
      // The diode conducts when the previous voltage exceeds Vb plus its drop, and R20 then pulls
      // towards that sum. Otherwise R21 charges the node alone: from 0 V with Vcc = 5 and a21 =
      // 0.01 the result is 0.05 / 1.01, about 0.0495 V.
      out = x > Vd ? (x + Vcc * a21 + Vd * a20) / (1 + a20 + a21) : (x + Vcc * a21) / (1 + a21);
      break;
    }
    case kAnalogueOD: {
      const int form = filter.GetOptionIndex();
      if (form == kFilterType1) {
        out = active ? (x + Vcc * a21 + Vb * a20) / (1 + a20 + a21) : (x + Vcc * a21) / (1 + a21);
      } else if (form == kFilterType2) {
        const double a = aSeries_;
        // While the pin is active, R20 alone ties C20 to Vb and Vcc has no influence; otherwise
        // C20 charges through R20 and R21 in series.
        out = active ? (x + Vb * a20) / (1 + a20) : (x + Vcc * a) / (1 + a);
      }
      break;
    }
    case kODPType:
      // R21 pulls towards 0 V here and Vcc plays no part. A pin held active settles at Vb * R21 /
      // (R20 + R21): 5 V with 1 kOhm and 10 kOhm gives about 4.55 V.
      out = active ? (x + Vb * a20) / (1 + a20 + a21) : x / (1 + a21);
      break;
    default:
      break;
  }
}

void LockDetectCircuit::ApplyContext(const PLLContext& ctx) {
  const int before = type_;
  pdType = ctx.pdOutputType;
  SetType(ctx.lockDetectType);
  ChipType chipType = ctx.chipType;
  if (const PLLChipData* chip = ctx.GetLibraryChip()) chipType.SetFromChipData(*chip);
  // A new configuration, a requested reset or a changed type goes back to auto with the chip's
  // default filter. Only a reconfiguration that keeps the type takes the filter from the record,
  // and it leaves Specify alone.
  if (!ctx.IsReconfiguring() || ctx.ResetsLockDetect() || type_ != before) {
    specify.SelectById(kAuto);
    if (type_ == kAnalogueOD) {
      filter.SelectById(chipType.IsOrlanePart() ? kFilterType2 : kFilterType1);
      OnFilterChanged();
    }
  } else if (type_ == kAnalogueOD) {
    filter.SelectById(ctx.lockDetectFilter);
    OnFilterChanged();
  }
  // SetType lays out the rows only when the type changes, but Specify may have been reselected
  // since, which affects what can be edited.
  UpdateRows();
  if (const PLLChipData* chip = ctx.GetLibraryChip()) vcc.SetValue(chip->VccMax >= 5 ? 5 : 3, 1);
}

void LockDetectCircuit::FillContext(PLLContext& ctx) const {
  ctx.lockDetectFilter = type_ == kAnalogueOD ? filter.GetOptionIndex() : 0;
}

void LockDetectCircuit::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

void LockDetectCircuit::Store(platform::Archive& ar) {
  ar.WriteInt16(kVersion);
  ar.WriteInt32(type_);
  ar.WriteInt32(specify.GetOptionIndex());
  ar.WriteInt32(filter.GetOptionIndex());
  ar.WriteInt32(pdType);
  for (ELDouble* p : {&r20, &r21, &c20, &vcc, &vDiode}) p->Serialize(ar);
  SetType(type_);
}

void LockDetectCircuit::Load(platform::Archive& ar) {
  const int version = ReadRecordVersion(ar, "lock-detect circuit", kVersion);
  const int type = ar.ReadInt32();
  if (type < kNone || type > kODPType)
    throw platform::ArchiveError("lock-detect circuit: unknown circuit type " + std::to_string(type),
                                 ar.Name());
  // Version 1 records hold no Specify choice; Components keeps their stored part values, where
  // auto would let Calculate resize an Analogue OD circuit.
  const int specifyId = version >= 2 ? ar.ReadInt32() : kComponents;
  int filterId = kFilterType1, pd = 0;
  if (version >= 3) {
    filterId = ar.ReadInt32();
    pd = ar.ReadInt32();
  }
  // These reads go straight into the members, so a failure here leaves some already replaced;
  // LoadOrKeep then restores them from its snapshot. The order must match Store.
  for (ELDouble* p : {&r20, &r21, &c20, &vcc, &vDiode}) p->Serialize(ar);
  pdType = pd;
  specify.SelectById(specifyId);
  filter.SelectById(filterId);
  SetType(type);
}
