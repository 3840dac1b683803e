// Reference oscillator: exchange with the design record, the chip-programming section and the archive form.
#include <string>

#include "design/OscillatorData.h"
#include "design/PLLContext.h"
#include "design/ParamValueBinding.h"
#include "design/RecordVersion.h"
#include "foundation/SimpleIniFile.h"
#include "models/LoadOrKeep.h"
#include "models/ModelHost.h"
#include "models/ReferenceOscillator.h"
#include "platform/core/Archive.h"

namespace {

// Carries one oscillator, the reference or the local oscillator of the translation loop as `kind`
// says, between its live parameters and the design context, the chip-programming settings and the
// archive. Custom data leaves through FillData, while a library model goes back to the context by
// name alone. `inUse`, set from the context or the archive, decides whether a local oscillator
// exports anything. A library model takes the design's frequency only if its record has both range
// ends set and not marked unused, which HasRange tests.
bool HasRange(const OscillatorData& record) {
  auto set = [](const ParamValue& p) { return p.IsSet() && !p.IsNotUsed(); };
  return set(record.Fmin) && set(record.Fmax);
}

}  // namespace

void ReferenceOscillator::ApplyContext(PLLContext& ctx, std::string&) {
  if (kind == kReference) {
    libraryName = ctx.referenceLibraryFile;
    model.SetLabel("Reference");
    const double f = ctx.referenceFrequency;
    if (ctx.referenceKind == 0) {
      SelectModel(ctx.referenceModelName.c_str(), nullptr);
      // A library model without a frequency range keeps the library's frequency.
      if (HasRange(*ctx.GetOrCreateLibraryReferenceData())) {
        frequency.SetValue(f, 1);
        phaseNoise.SelectCarrierFrequency(f);
      }
    } else if (ctx.referenceKind == 1) {
      SelectModel("custom", ctx.GetOrCreateCustomReferenceData());
      frequency.SetValue(f, 1);
    }
    return;
  }
  // Without a translation loop only `inUse` changes. The other fields keep their values, and
  // FillContext and WriteProgramSettings then skip this oscillator.
  if (ctx.GetTranslationLoopMode() == 0) {
    inUse = 0;
    UpdateRows();
    return;
  }
  inUse = 1;
  libraryName = ctx.loLibraryFile;
  model.SetLabel("Local Osc");
  custom = ctx.loKind;
  const double f = ctx.loFrequency;
  // The design's frequency stands over the record's, as for the reference.
  if (custom == 0) {
    const OscillatorData& record = *ctx.GetOrCreateLibraryLOData();
    model.SetSelectionText(ctx.loModelName.c_str(), 1);
    ApplyData(record);
    // ApplyData does not take the stamp over, so each branch sets the checksum itself; a custom
    // model has 0.
    modelChecksum = record.libraryStamp;
    if (HasRange(record)) {
      frequency.SetValue(f, 1);
      phaseNoise.SelectCarrierFrequency(f);
    }
  } else if (custom == 1) {
    model.SetSelectionText("custom", 1);
    modelChecksum = 0;
    ApplyData(*ctx.GetOrCreateCustomLOData());
    frequency.SetValue(f, 1);
  }
  // ApplyData refreshed the rows before the design's frequency was set, and a kind other than 0 or
  // 1 never reached it, so they are refreshed again here.
  UpdateRows();
}

// A library reference leaves the context's frequency alone, whereas the local oscillator writes
// its frequency for either kind. An unused local oscillator leaves its context entries untouched.
void ReferenceOscillator::FillContext(PLLContext& ctx) const {
  if (kind == kReference) {
    ctx.referenceLibraryFile = libraryName;
    ctx.referenceModelName = model.GetText();
    ctx.referenceKind = custom;
    if (custom == 1) {
      FillData(*ctx.GetOrCreateCustomReferenceData());
      ctx.referenceFrequency = frequency.Value();
    }
    return;
  }
  if (!inUse) return;
  ctx.loLibraryFile = libraryName;
  ctx.loModelName = model.GetText();
  ctx.loKind = custom;
  ctx.loFrequency = frequency.Value();
  if (custom == 1) FillData(*ctx.GetOrCreateCustomLOData());
}

void ReferenceOscillator::ApplyData(const OscillatorData& record) {
  SetFromParamValue(frequency, record.Frequency, 1);
  notes = record.Notes;
  frequency.SetEditable(0);
  UpdateRows();
  phaseNoise.ApplyData(record.phaseNoise);
}

// Writes two fields that ApplyData does not read back, the model name and the stamp; ApplyContext
// restores those itself.
void ReferenceOscillator::FillData(OscillatorData& record) const {
  record.modelName = model.GetText();
  FillFromParameter(record.Frequency, frequency);
  record.Notes = notes;
  record.libraryStamp = modelChecksum;
  phaseNoise.FillData(record.phaseNoise);
}

void ReferenceOscillator::WriteProgramSettings(SimpleIniFile& settings) const {
  // Each oscillator has its own section: the local oscillator would otherwise overwrite the reference.
  if (kind == kReference) {
    settings.SelectSection("Reference", true);
  } else {
    if (!inUse) return;
    settings.SelectSection("Local Osc", true);
  }
  settings.SetDouble("Frequency", frequency.Value(), true);
  settings.SelectSection(nullptr, false);
}

// Load assigns fields as it reads and can throw midway, for instance on an unknown kind when flags
// and notes are already replaced, so loading goes through LoadOrKeep with both directions at hand.
void ReferenceOscillator::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

// The order here is the order Load reads in. `custom` is not written because Load derives it from
// the model. A new field needs a higher kVersion and a version test in Load.
void ReferenceOscillator::Store(platform::Archive& ar) {
  ar.WriteInt16(kVersion);
  ar.WriteUInt32(flags);
  ar.WriteString(notes);
  ar.WriteString(libraryName);
  ar.WriteUInt32(modelChecksum);
  ar.WriteInt32(inUse);
  ar.WriteInt32(kind);
  ar.WriteInt32(archiveOnly);
  model.Serialize(ar);
  frequency.Serialize(ar);
  phaseNoise.Serialize(ar);
  dds.Serialize(ar);
}

// Each version test fills in what older records lack: notes from 2, library name and checksum from
// 3, use, kind and DDS from 4. A version 3 record thus loads as a reference in use, with its
// stored library name and `dds` not read.
void ReferenceOscillator::Load(platform::Archive& ar) {
  const int version = ReadRecordVersion(ar, "reference oscillator", kVersion);
  flags = ar.ReadUInt32();
  notes = version >= 2 ? ar.ReadString() : std::string();
  if (version >= 3) {
    libraryName = ar.ReadString();
    modelChecksum = ar.ReadUInt32();
  } else {
    libraryName = host_ ? host_->GetReferenceLibraryName() : std::string();
    modelChecksum = 0;
  }
  if (version >= 4) {
    inUse = ar.ReadInt32();
    const int storedKind = ar.ReadInt32();
    // Checked before it is stored, because the other methods compare only with kReference and
    // would treat an unknown value as a local oscillator.
    if (storedKind != kReference && storedKind != kLocalOscillator)
      throw platform::ArchiveError("reference oscillator: unknown kind " + std::to_string(storedKind),
                                   ar.Name());
    kind = storedKind;
    archiveOnly = ar.ReadInt32();
  } else {
    inUse = 1;
    kind = kReference;
    archiveOnly = 0;
  }
  model.Serialize(ar);
  if (version < 4) model.ClearOptions();
  // Valid only once the model itself has been read.
  custom = model.IsCustom() ? 1 : 0;
  frequency.Serialize(ar);
  phaseNoise.Serialize(ar);
  if (version >= 4) dds.Serialize(ar);
  icon_.SetNoiseOff(IsNoiseOff());
  UpdateRows();
}
