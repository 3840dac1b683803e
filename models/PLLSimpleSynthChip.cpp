// The simple chip model: rows, design record, integration set-up and workbook record.
#include "models/PLLSimpleSynthChip.h"

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLContext_KDV764x.h"
#include "design/PLLCustomContext.h"
#include "design/ParamValueBinding.h"
#include "design/RecordVersion.h"
#include "foundation/MathConstants.h"
#include "models/ArchiveTrial.h"
#include "models/ChipModelHost.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"

namespace {

// Describes a chip by five dividers, a charge-pump current and two noise values, and supplies the
// phase-detector gain and noise levels derived from them. ApplyContext fills these from the
// design's chip record, FillContext writes the choice and the custom context back, and
// SetupIntegrationContext passes the current on for integration. The kNoiseOff flag is shared: the
// row's switch and broadcasts change it, and the noise getters read it. Serialize tries a record
// on a scratch chip before it touches this one. This helper tells whether a parameter is limited
// to a non-empty list of values.
bool HasList(const ELDouble& p) {
  return (p.GetStateFlags() & ELDoubleFlags::HasChoices) && p.GetAllowedValueCount() > 0;
}

}  // namespace

PLLSimpleSynthChip::PLLSimpleSynthChip(const char* name, ChipModelHost* host, YAWorkbookDocObject* workbook)
    : PLLSynthChipI(name, workbook), owner(host) {
  chipChoice.Init("Chip", this, 1, nullptr, ELModelFlags::NoiseSwitch, 20100);
  const char* names[] = {"Divider R", "Divider N", "Divider M", "Divider D", "Divider L"};
  // The dividers take ids 3 to 7, directly below the current's id 8, which CheckUpdate tests for.
  for (int i = 0; i < 5; ++i) Divider(i)->Init(names[i], this, 3 + i, "", 1, 0x1, 20115);
  icp.Init("CP Current", this, 8, "A", 0.001, 0x30, 20117);
  pnFloor.Init("PN Floor", this, 9, "dBc/Hz", -200, 0x230, 20117);
  flicker.Init("1/f PN@10kHz", this, 10, "dBc/Hz", -200, 0x200230, 20117);
}

PLLSimpleSynthChip::~PLLSimpleSynthChip() = default;

ELDouble* PLLSimpleSynthChip::Divider(int i) {
  // The order R, N, M, D, L is shared by the names in the constructor, the rows, the values in
  // ApplyContext and the archive, so it has to stay as it is. i must be 0 to 4.
  ELDouble* d[] = {&dividerR, &dividerN, &dividerM, &dividerD, &dividerL};
  return d[i];
}

void PLLSimpleSynthChip::SetActive(bool active) {
  flags = active ? (flags | kActive) : (flags & ~kActive);
  UpdateRowVisibility();
}

void PLLSimpleSynthChip::UpdateRowVisibility() {
  if (!row_) return;
  row_->SetVisible(IsActive() ? 1 : 0);
  if (!IsActive() && list_) list_->RecalcLayout();
}

void PLLSimpleSynthChip::SetNoiseEnabled(bool on) {
  if (IsNoiseEnabled() == on) return;
  // The flag changes before the switch does. Should the switch report back through Notify, the
  // flag already agrees and Changed is not called a second time.
  flags = on ? (flags & ~kNoiseOff) : (flags | kNoiseOff);
  chipChoice.SetNoiseSwitch(on ? 1 : 0, 1);
  Changed(1);
}

// Amperes per radian: a current of 1 mA gives about 0.000159.
double PLLSimpleSynthChip::GetPhaseDetectorGain() { return icp.Value() / kTwoPi; }

double PLLSimpleSynthChip::GetPNFloor() { return IsNoiseEnabled() ? pnFloor.Value() : kNoNoise; }

double PLLSimpleSynthChip::GetFlickerNoise(const DividerSettings&) {
  if (!IsNoiseEnabled() || (flicker.GetStateFlags() & ELDoubleFlags::NotUsed)) return 0;
  return flicker.Value();
}

void PLLSimpleSynthChip::AddParameterRows(EdListRows* list, int parentRow) {
  list_ = list;
  if (!list) return;
  row_ = list->AddRow(GetName().c_str(), parentRow);
  if (!row_) return;
  rowId_ = row_->id;
  // The choice's noise switch is the row's icon (image 3 on, 2 off).
  chipChoice.CreateCells(row_);
  chipChoice.SetEditable(1);
  for (int i = 0; i < 5; ++i) {
    dividerRows_[i] = list->AddRow("", rowId_);
    // A row the list does not supply costs only that divider its cells; the others are still
    // created.
    if (!dividerRows_[i]) continue;
    Divider(i)->CreateCells(dividerRows_[i]);
    dividerRows_[i]->SetVisible(1);
  }
  pdRow_ = list->AddRow("Phase Detector", rowId_);
  ELDouble* pd[] = {&icp, &pnFloor, &flicker};
  for (int i = 0; i < 3; ++i) {
    pdRows_[i] = pdRow_ ? list->AddRow("", pdRow_->id) : nullptr;
    if (!pdRows_[i]) continue;
    pd[i]->CreateCells(pdRows_[i]);
    pdRows_[i]->SetVisible(1);
  }
  // Comes last so that an inactive chip hides its row as soon as it has been built.
  UpdateRowVisibility();
}

void PLLSimpleSynthChip::SetRowExpanded(int expanded) {
  if (row_) row_->SetExpanded(expanded);
}

void PLLSimpleSynthChip::ConnectDataSources() {
  // The owner may be null, and then there are no settings to listen to.
  if (YADataSource* settings = owner ? owner->GetAnalysisSettingsSource() : nullptr)
    settings->AddUser(this, 0xFFFFFFFF, 1);
}

void PLLSimpleSynthChip::NameDividers() {
  const int code = chipType.GetCode();
  if (code < 500 || code > 512) return;
  // Codes 500 and 503 to 507 show R as "Divider M" and M as "Fixed Divider"; 501, 502 and 508 to
  // 512 show the plain names. Codes outside 500 to 512 leave the labels alone.
  const bool mFirst = code == 500 || (code >= 503 && code <= 507);
  // The rows' texts change; the parameters keep their names.
  dividerR.SetLabel(mFirst ? "Divider M" : "Divider R");
  dividerM.SetLabel(mFirst ? "Fixed Divider" : "Divider M");
}

void PLLSimpleSynthChip::ApplyContext(const PLLContext& design, std::string&) {
  // Stands in when the design has no library record, so that the same steps run on default values.
  PLLChipData empty;
  const PLLChipData& record = design.libraryChipData ? *design.libraryChipData : empty;
  chipType.SetFromChipData(record);
  chipChoice.SetSelectionText(design.chipName.c_str(), 1);
  SetFromParamValue(pnFloor, record.StatedNoiseFloor(), 1);
  SetFromParamValue(flicker, record.PD_PN10kHz, 1);
  // Saved now because the next line overwrites it with the record's current.
  const double userIcp = icp.Value();
  SetFromParamValue(icp, record.Icp, 1);
  if (design.ResetsOtherParameters()) {
    const double wanted = owner ? owner->GetWizardDefault(design, "Icp") : 0;
    if (wanted > 0)
      icp.SetValue(HasList(icp) ? icp.NearestAllowedValue(wanted) : icp.Value(), 1);
    else
      icp.SetValue(HasList(icp) ? icp.GetMaxAllowedValue() : icp.Value(), 1);
  } else {
    // An existing design keeps the current the user chose over the record's.
    icp.SetValue(userIcp, 1);
  }
  // Needs the chip type set at the top of this method, since the labels depend on its code.
  NameDividers();
  if (PLLCustomContext* special = design.GetCustomContext()) {
    // The chip keeps its own copy, so the design's context and this one can change independently.
    context.reset(special->Clone());
    // The type test is what makes the cast below valid. Only this context type carries the five
    // divider values.
    if (special->GetType() == PLLCustomContext::kConverterClockType) {
      const auto& c = static_cast<const PLLContext_KDV764x&>(*special);
      const int values[] = {c.dividerR, c.dividerN, c.dividerM, c.dividerD, c.dividerL};
      for (int i = 0; i < 5; ++i) Divider(i)->SetValue(values[i], 1);
    }
  }
}

void PLLSimpleSynthChip::FillContext(PLLContext& design) {
  design.chipName = design.chipNameAtFill = chipChoice.GetText();
  design.chipKind = 0;
  design.chipType = chipType;
  if (context) design.SetCustomContext(context->Clone());
}

FastlockContext& PLLSimpleSynthChip::SetupFastlock(FastlockContext& fastlock, int) {
  // This model has no fastlock of its own; it switches the caller's object off and hands the same
  // one back.
  fastlock.enabled = 0;
  return fastlock;
}

void PLLSimpleSynthChip::SetupIntegrationContext(IntegrationContext& ic) {
  ic.pdType = 0;
  ic.biasStart = 0;
  ic.outputIsCurrent = 1;
  // The full pump current, not the per-radian value that GetPhaseDetectorGain returns.
  ic.pdGain = icp.Value();
  // No compliance limit: the output is never clamped.
  ic.upperRail = 1e6;
  ic.lowerRail = -1e6;
  ic.midSupplyVoltage = 0;
  ic.leakageCurrent = GetLeakageCurrent();
  ic.negativePolarity = 0;
  ic.resistivePathOn = 0;
  ic.cycleLimit = 0;
  ic.ResetPDCycleCount();
  ic.SetCycleSlipReduction(0, 0, 0);
  ic.lockDetectType = 0;
}

int PLLSimpleSynthChip::CheckUpdate(int id) {
  // Of the chip's parameters only CP Current, id 8, signals a change from here.
  if (id != 8) return 0;
  Changed(1);
  return 1;
}

int PLLSimpleSynthChip::Notify(int id, int code, int) {
  if (id == 2 && code == 2) {
    SetNoiseEnabled(!IsNoiseEnabled());
    return 1;
  }
  // The row icon belongs to "Chip", which reports the switch it made.
  if (id == 1 && (code == 1 || code == 2)) {
    const bool on = code == 1;
    if (IsNoiseEnabled() != on) {
      // Sets the flag directly and not through SetNoiseEnabled, which would set the very switch
      // that has just reported its state.
      flags = on ? (flags & ~kNoiseOff) : (flags | kNoiseOff);
      Changed(1);
    }
  }
  return 0;
}

void PLLSimpleSynthChip::Broadcast(int code, int arg) {
  if (code != ELBroadcast::SwitchIcons) return;
  // Noise comes back on when the icons are hidden; otherwise a silenced chip would be left with no
  // icon on its row to undo it.
  if (!arg) SetNoiseEnabled(true);
  if (ELIconSubItem* icon = chipChoice.GetIconCell()) {
    icon->SetShown(arg);
    icon->SetActive(arg);
    icon->Redraw();
  }
}

void PLLSimpleSynthChip::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    StoreRecord(ar);
  } else {
    // A damaged record must leave this chip as it was.
    platform::Archive trial = TrialCopy(ar);
    // If the record is damaged, the exception leaves from this trial, before LoadRecord below has
    // changed any member here. The scratch chip has no host and no workbook.
    PLLSimpleSynthChip scratch(kName, nullptr, nullptr);
    {
      // The inner braces end the quiet period before the real load begins.
      SilentTrial quiet;
      scratch.LoadRecord(trial);
    }
    LoadRecord(ar);
  }
  // Applied after storing and loading alike, so the two noise values end up locked whatever the
  // record held.
  pnFloor.SetLibraryLocked(1);
  flicker.SetLibraryLocked(1);
}

void PLLSimpleSynthChip::StoreRecord(platform::Archive& ar) {
  // LoadRecord reads these fields back one by one, so any change in order or type has to be made
  // in both methods.
  ar.WriteInt16(kArchiveVersion);
  ar.WriteUInt32(flags);
  ar.WriteString(note1);
  // These zeros hold places in the layout; LoadRecord reads past such values and clears its
  // reserved fields.
  for (int i = 0; i < 3; ++i) ar.WriteInt32(0);
  ar.WriteString(note2);
  ar.WriteInt32(chipType.GetCode());
  // Tells the reader whether a context follows, as the context's own data is written only when
  // there is one.
  ar.WriteInt32(context ? 1 : 0);
  if (context) context->Store(ar);
  chipChoice.Serialize(ar);
  for (int i = 0; i < 5; ++i) Divider(i)->Serialize(ar);
  unnamedChoice.Serialize(ar);
  icp.Serialize(ar);
  pnFloor.Serialize(ar);
  flicker.Serialize(ar);
}

void PLLSimpleSynthChip::LoadRecord(platform::Archive& ar) {
  // No field below depends on the version, so the result is dropped, but the call is still needed
  // to move the archive past it.
  ReadRecordVersion(ar, "simple chip model", kArchiveVersion);
  flags = ar.ReadUInt32();
  note1 = ar.ReadString();
  for (int& r : reserved) {
    ar.ReadInt32();
    r = 0;
  }
  note2 = ar.ReadString();
  chipType.code = ar.ReadInt32();
  // A flag of 0 clears the context, so one from before the load does not survive it.
  context.reset(ar.ReadInt32() ? PLLCustomContext::CreateFromArchive(ar) : nullptr);
  chipChoice.Serialize(ar);
  for (int i = 0; i < 5; ++i) Divider(i)->Serialize(ar);
  unnamedChoice.Serialize(ar);
  icp.Serialize(ar);
  pnFloor.Serialize(ar);
  flicker.Serialize(ar);
}
