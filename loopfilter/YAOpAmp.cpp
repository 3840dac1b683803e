// YAOpAmp: construction, model choice, op-amp records, design record, checks, edits, broadcasts and archive.
#include "loopfilter/YAOpAmp.h"

#include <vector>

#include "dataflow/YADataSource.h"
#include "dataflow/YARecalcManager.h"
#include "design/OpAmpData.h"
#include "design/PLLContext.h"
#include "design/ParamValueBinding.h"
#include "design/RecordVersion.h"
#include "loopfilter/LoopFilterHost.h"
#include "loopfilter/ParamChecks.h"
#include "platform/core/Archive.h"

namespace {

// Keeps an op amp's parameters in step with the chosen model, the design record and the archive.
// Every source of values, whether ideal, custom, library or design context, is brought into an
// OpAmpData and goes through ApplyRecord; FillRecord is the way back. The member kind tells which
// of these is in force and has to be set before ApplyRecord, which reads it. The supply rails are
// not part of the record: they travel separately, and the four thresholds derived from them must
// be recomputed after a change.
EditableValueState StateOf(const ELDouble& p) {
  EditableValueState s;
  s.value = p.Value();
  s.notUsed = (p.GetStateFlags() & ELDoubleFlags::NotUsed) != 0;
  return s;
}

}  // namespace

YAOpAmp::YAOpAmp(LoopFilterHost* system) : system(system) {
  choice.Init("Op Amp", this, kIdChoice, nullptr, 23, 20609);
  const std::vector<std::string> names = system ? system->GetOpAmpModelNames() : std::vector<std::string>();
  choice.RebuildOptions(&names, 1);
  choice.SetSelectionText("ideal", 0);
  voltageNoise.Init("Voltage Noise", this, kIdVoltageNoise, "V/Hz", 1e-9, 0x10030, 20609);
  currentNoise.Init("Current Noise", this, kIdCurrentNoise, "A/Hz", 1e-11, 0x10030, 20609);
  voltageCorner.Init("1/f Corner", this, kIdVoltageCorner, "Hz", 0, 0x200030, 20609);
  currentCorner.Init("1/f Corner", this, kIdCurrentCorner, "Hz", 0, 0x200030, 20609);
  offsetVoltage.Init("Offset Voltage", this, kIdOffsetVoltage, "V", 0.001, 0x20030, 20609);
  offsetCurrent.Init("Offset Current", this, kIdOffsetCurrent, "A", 1e-9, 0x20030, 20609);
  biasCurrent.Init("Bias Current", this, kIdBiasCurrent, "A", 1e-9, 0x20030, 20609);
  vMax.Init("V Max", this, kIdVMax, "V", 15, 0x200030, 20609);
  vMin.Init("V Min", this, kIdVMin, "V", -15, 0x200030, 20609);
  gain.Init("Av", this, kIdGain, "", 1, 0, 0);
  voltageCorner.SetMinLimit(0);
  currentCorner.SetMinLimit(0);
  // Has to follow the Init calls, because applying the model writes into those parameters.
  LoadModel();
  // LoadModel can return 0 before it reaches ApplyRecord, so the thresholds are set here whatever
  // it returned.
  UpdateThresholds();
}

YAOpAmp::~YAOpAmp() = default;

// The bits are what CheckUpdate signals through the source after an accepted edit; with a null
// source edits are accepted without a signal.
void YAOpAmp::SetSource(YADataSource* dataSource, int bits) {
  source = dataSource;
  changeBits = bits;
}

void YAOpAmp::SetDiffAmpPreset() {
  // Set first because ApplyRecord leaves the selection text alone for this kind, which keeps the
  // label "Diff Amp" when a record is applied.
  kind = kDiffAmp;
  choice.Init("Op Amp", this, kIdChoice, nullptr, 16, 20609);
  choice.SetSelectionText("Diff Amp", 1);
  choice.SetEditable(0);
  if (list) ShowRows();
}

// Created on first request and reused afterwards, so the custom values are still there when the
// user returns from an ideal or library model.
OpAmpData& YAOpAmp::CustomRecord() {
  if (!custom) custom = std::make_unique<OpAmpData>();
  return *custom;
}

int YAOpAmp::LoadModel() {
  // Saves the live values before another model overwrites them. By now the choice already shows
  // the new name, so the saved record gets that one; the custom branch writes the name again when
  // it is next applied.
  if (kind == kCustom) FillRecord(CustomRecord());
  if (choice.IsCustom()) {
    kind = kCustom;
    OpAmpData& record = CustomRecord();
    record.modelName = choice.GetText();
    ApplyRecord(record);
    return 1;
  }
  if (choice.IsIdeal()) {
    kind = kIdeal;
    OpAmpData cleared;
    cleared.Clear();
    cleared.modelName = "ideal";
    ApplyRecord(cleared);
    return 1;
  }
  OpAmpData record;
  // Leaves kind and parameters as they were when the model cannot be loaded; CheckUpdate then
  // refuses the edit.
  if (!system || !system->LoadOpAmpModel(choice.GetText(), record)) return 0;
  kind = kLibrary;
  record.modelName = choice.GetText();
  ApplyRecord(record);
  return 1;
}

void YAOpAmp::ApplyRecord(const OpAmpData& record) {
  if (kind != kDiffAmp) choice.SetSelectionText(record.modelName.c_str(), 1);
  notes = record.Notes;
  SetFromParamValue(voltageNoise, record.VNoise, 1);
  SetFromParamValue(currentNoise, record.INoise, 1);
  SetFromParamValue(offsetVoltage, record.VOffset, 1);
  SetFromParamValue(offsetCurrent, record.IOffset, 1);
  SetFromParamValue(biasCurrent, record.IBias, 1);
  SetFromParamValue(voltageCorner, record.VnCornerFreq, 1);
  SetFromParamValue(currentCorner, record.InCornerFreq, 1);
  SetFromParamValue(gain, record.Av, 1);
  // The rails are not changed here; callers that also set them must call this once more.
  UpdateThresholds();
  if (list) ShowRows();
}

void YAOpAmp::FillRecord(OpAmpData& record) const {
  record.modelName = choice.GetText();
  record.Notes = notes;
  record.kind = kind;
  record.VNoise.SetFromELDouble(StateOf(voltageNoise));
  record.INoise.SetFromELDouble(StateOf(currentNoise));
  record.VOffset.SetFromELDouble(StateOf(offsetVoltage));
  record.IOffset.SetFromELDouble(StateOf(offsetCurrent));
  record.IBias.SetFromELDouble(StateOf(biasCurrent));
  record.VnCornerFreq.SetFromELDouble(StateOf(voltageCorner));
  record.InCornerFreq.SetFromELDouble(StateOf(currentCorner));
  record.Av.SetFromELDouble(StateOf(gain));
}

void YAOpAmp::ApplyContext(PLLContext& context) {
  OpAmpData cleared;
  cleared.Clear();
  cleared.modelName = "ideal";
  // Starts at the ideal record, which serves the default case; the other cases redirect the
  // pointer to a record held by the context.
  const OpAmpData* record = &cleared;
  switch (context.opAmpKind) {
    case kCustom:
    case kDiffAmp:
      kind = context.opAmpKind;
      record = context.GetOrCreateCustomOpAmpData();
      break;
    case kLibrary: {
      kind = kLibrary;
      // The values come from the design's own record, not from a LoadOpAmpModel call, so a design
      // keeps the figures it was stored with.
      OpAmpData* library = context.GetOrCreateLibraryOpAmpData();
      library->modelName = context.opAmpModelName;
      record = library;
      break;
    }
    default:
      // A kind this program does not know is taken as the ideal op amp.
      kind = kIdeal;
      break;
  }
  ApplyRecord(*record);
  // Set after ApplyRecord, whose thresholds still rest on the former rails; hence the second
  // update below.
  vMax.SetValue(context.opAmpPositiveRail, 1);
  vMin.SetValue(context.opAmpNegativeRail, 1);
  UpdateThresholds();
}

void YAOpAmp::WriteContext(PLLContext& context) const {
  context.opAmpKind = kind;
  context.opAmpModelName = choice.GetText();
  // An ideal op amp writes no record, only its kind, name and rails.
  if (kind == kCustom || kind == kDiffAmp) FillRecord(*context.GetOrCreateCustomOpAmpData());
  if (kind == kLibrary) FillRecord(*context.GetOrCreateLibraryOpAmpData());
  context.opAmpPositiveRail = vMax.Value();
  context.opAmpNegativeRail = vMin.Value();
}

int YAOpAmp::Validate(int id) {
  ParamChecks checks(source, id, kRecalcCode);
  auto check = [&](bool failed, int paramId, const char* text) { checks.Check(failed, paramId, text); };
  check(gain.Value() <= 0, kIdGain, "Diff Amp Voltage gain Av be > 0");
  check(voltageNoise.Value() < 0, kIdVoltageNoise, "Voltage Noise must be >= 0");
  check(currentNoise.Value() < 0, kIdCurrentNoise, "Current Noise must be >= 0");
  check(voltageCorner.Value() < 0, kIdVoltageCorner, "Voltage Noise Corner Frequency must be >= 0");
  check(currentCorner.Value() < 0, kIdCurrentCorner, "Current Noise Corner Frequency must be >= 0");
  // An edit of either rail that crosses them is refused; elsewhere the pair is
  // only reported, so that no other edit is held up by it.
  const int railId = (id == kIdVMax || id == kIdVMin) ? id : 0;
  // Skipped altogether while V Max carries state flag 0x400000. Otherwise an edit of V Min with
  // crossed rails fails under its own id and is refused, while an edit of Voltage Noise meets id 0
  // and goes through.
  if (!(vMax.GetStateFlags() & 0x400000)) check(!RailsInOrder(), railId, kRailOrderText);
  return checks.Result();
}

int YAOpAmp::CheckUpdate(int id) {
  // Accepts ids 101 to 111.
  if (id <= 100 || id >= 112) return 0;
  if (id == kIdChoice) {
    if (!LoadModel()) return 0;
    ShowRows();
  } else if (id == kIdVMax || id == kIdVMin) {
    if (!Validate(id)) return 0;
    // The thresholds follow only a rail that passed validation.
    UpdateThresholds();
  } else if (!Validate(id)) {
    return 0;
  }
  if (source) source->Changed(static_cast<std::uint32_t>(changeBits));
  return 1;
}

// Turns automatic recalculation off while f makes several edits, then restores the flag and starts
// at most one pass. In a nested call the inner one finds the flag already 0 and leaves the pass to
// the outer one.
template <class F>
void YAOpAmp::WithRecalcSuspended(F f) {
  YARecalcManager* manager = source ? source->GetManager() : nullptr;
  const int wasOn = manager ? manager->autoRecalc : 0;
  if (manager) manager->autoRecalc = 0;
  f();
  if (manager) {
    manager->autoRecalc = wasOn;
    // Only what the held-off edits queued: an empty pass would still clear the messages.
    if (wasOn && source && manager->IsQueued(source)) manager->SourceChanged(nullptr);
  }
}

int YAOpAmp::Notify(int id, int code, int) {
  // Only two codes of the choice matter: 1 switches both noise parameters on and 2 switches them
  // off.
  if (id != kIdChoice || (code != 1 && code != 2)) return 0;
  const int on = code == 1 ? 1 : 0;
  WithRecalcSuspended([&] {
    voltageNoise.Broadcast(ELBroadcast::SwitchesEnable, on);
    currentNoise.Broadcast(ELBroadcast::SwitchesEnable, on);
  });
  return 0;
}

void YAOpAmp::Broadcast(int code, int arg) {
  WithRecalcSuspended([&] {
    choice.Broadcast(code, arg);
    // V Max and V Min are not in this list, so a broadcast does not reach the rails.
    for (ELDouble* p : {&voltageNoise, &currentNoise, &offsetVoltage, &offsetCurrent, &biasCurrent,
                        &voltageCorner, &currentCorner, &gain})
      p->Broadcast(code, arg);
  });
}

// Puts a band of railTolerance around each rail, ordered from high to low: with rails of 15 and
// -15 and a tolerance t these are 15 + t, 15 - t, -15 + t and -15 - t.
void YAOpAmp::UpdateThresholds() {
  thresholds[0] = vMax.Value() + railTolerance;
  thresholds[1] = vMax.Value() - railTolerance;
  thresholds[2] = vMin.Value() + railTolerance;
  thresholds[3] = vMin.Value() - railTolerance;
}

void YAOpAmp::Serialize(platform::Archive& ar) {
  // One list serves writing and reading, so its order is part of the archive format.
  ELDouble* const stored[] = {&voltageNoise, &currentNoise, &offsetVoltage, &offsetCurrent,
                              &biasCurrent,  &vMax,         &vMin};
  if (ar.IsStoring()) {
    // What follows must match the reading branch for version 3 and up: kind, notes, choice, the
    // seven listed values, both corners, gain.
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(kind);
    ar.WriteString(notes);
    choice.Serialize(ar);
    for (ELDouble* p : stored) p->Serialize(ar);
    voltageCorner.Serialize(ar);
    currentCorner.Serialize(ar);
    gain.Serialize(ar);
    return;
  }
  // Snapshot of the present state, taken because the parameters are read straight into the members
  // and a failure could leave them half replaced. The nested call takes the storing branch and
  // returns, so it does not recurse further.
  platform::Archive backup = platform::Archive::ForStoring();
  Serialize(backup);
  try {
    const int version = ReadRecordVersion(ar, "op-amp model", kArchiveVersion);
    const int storedKind = ar.ReadInt32();
    std::string storedNotes = notes;
    // Version 1 records have no notes; the present ones are kept.
    if (version >= 2) storedNotes = ar.ReadString();
    choice.Serialize(ar);
    for (ELDouble* p : stored) p->Serialize(ar);
    // With an older record the corners and the gain keep their present values.
    if (version >= 3) {
      voltageCorner.Serialize(ar);
      currentCorner.Serialize(ar);
      gain.Serialize(ar);
    }
    // Assigned only after all reads succeeded.
    kind = storedKind;
    notes = storedNotes;
  } catch (...) {
    platform::Archive restore = platform::Archive::FromBytes(backup.Bytes());
    // Reads the snapshot back through this same function, then passes the original exception on to
    // the caller.
    Serialize(restore);
    throw;
  }
  UpdateThresholds();
  if (list) ShowRows();
}
