// Prescaler: exchange with the design record, the chip-programming section and the archive form.
#include <string>

#include "design/PLLContext.h"
#include "design/ParamValueBinding.h"
#include "design/PrescalerData.h"
#include "design/RecordVersion.h"
#include "design/TruncateToInt.h"
#include "foundation/SimpleIniFile.h"
#include "models/LoadOrKeep.h"
#include "models/Prescaler.h"
#include "platform/core/Archive.h"

// Moves the prescaler's settings between its parameters and three outside forms: the design
// context with its data records, an ini section and a binary archive. ApplyContext and FillContext
// carry usage, model choice and ratio, and pass the noise parameters through ApplyData and
// FillData. Store and Load work by position, so both must handle the same fields in the same
// order. Paths that bring values in finish with UpdateRows, after the last parameter is set.
void Prescaler::ApplyContext(PLLContext& ctx, std::string&) {
  if (!ctx.HasExternalPrescaler()) {
    inUse = 0;
    UpdateRows();
    return;
  }
  inUse = 1;
  libraryName = ctx.prescalerLibraryFile;
  custom = ctx.prescalerKind;
  if (custom == 0) {
    prescalerChoice.SetSelectionText(ctx.prescalerModelName.c_str(), 1);
    ApplyData(*ctx.GetOrCreateLibraryPrescalerData());
  } else if (custom == 1) {
    prescalerChoice.SetSelectionText("custom", 1);
    ApplyData(*ctx.GetOrCreateCustomPrescalerData());
    // Set after ApplyData, so the context's ratio wins over the divN just taken from the record.
    divideN.SetValue(ctx.prescalerRatio, 1);
  }
  divideN.SetEditable(0);
  UpdateRows();
}

void Prescaler::FillContext(PLLContext& ctx) const {
  ctx.SetExternalPrescaler(inUse);
  ctx.prescalerLibraryFile = libraryName;
  ctx.prescalerModelName = prescalerChoice.GetText();
  ctx.prescalerKind = custom;
  ctx.prescalerRatio = TruncateToInt(divideN.Value());
  // Only a custom prescaler writes its record back; for a library part the context gets just the
  // names, kind and ratio.
  if (custom == 1) FillData(*ctx.GetOrCreateCustomPrescalerData());
}

void Prescaler::ApplyData(const PrescalerData& rec) {
  SetFromParamValue(divideN, rec.divN, 1);
  // The negated test also catches NaN, which fails every comparison; a stored 1 becomes 2 as well.
  if (!(divideN.Value() >= 2)) divideN.SetValue(2, 1);
  notes = rec.Notes;
  noiseModel.SelectIndex(rec.noiseKind, 1);
  SetFromParamValue(corner, rec.PNCorner, 1);
  SetFromParamValue(flickerCorner, rec.PNFlickerCorner, 1);
  SetFromParamValue(exponent, rec.PNFlickerAlpha, 1);
  SetFromParamValue(pnFloor, rec.PNFloor, 1);
  SetFromParamValue(pnLevel, rec.PNLevel, 1);
  SetFromParamValue(offset, rec.PNOffsetFreq, 1);
  SetFromParamValue(measFreq, rec.PN_MeasFreq, 1);
  measN.CopyFrom(rec.PN_MeasN);
  if (rec.measuredAtInput) {
    // measFreq holds an output frequency, so an input frequency is divided by the ratio of the
    // measurement, or by the current ratio when none was recorded: 8 GHz at 4 becomes 2 GHz.
    // divideN must be set before this.
    const double n = measN.IsNotUsed() ? divideN.Value() : measN.value;
    measFreq.SetValue(measFreq.Value() / n, 1);
  }
  UpdateRows();
}

void Prescaler::FillData(PrescalerData& rec) const {
  rec.modelName = prescalerChoice.GetText();
  rec.Notes = notes;
  FillFromParameter(rec.divN, divideN);
  rec.noiseKind = GetNoiseModel();
  FillFromParameter(rec.PNCorner, corner);
  FillFromParameter(rec.PNFlickerCorner, flickerCorner);
  FillFromParameter(rec.PNFlickerAlpha, exponent);
  FillFromParameter(rec.PNFloor, pnFloor);
  FillFromParameter(rec.PNLevel, pnLevel);
  FillFromParameter(rec.PNOffsetFreq, offset);
  FillFromParameter(rec.PN_MeasFreq, measFreq);
  rec.PN_MeasN.CopyFrom(measN);
  // Meas Freq Out already is an output frequency.
  rec.measuredAtInput = 0;
}

void Prescaler::WriteProgramSettings(SimpleIniFile& settings) const {
  if (!inUse) return;
  settings.SelectSection("FixedPrescaler", true);
  settings.SetInt("DivN", TruncateToInt(divideN.Value()), true);
  settings.SelectSection(nullptr, false);
}

void Prescaler::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

// A new field needs its read at the same place in Load, a higher kVersion and a version test
// there, or older records would be read out of step.
void Prescaler::Store(platform::Archive& ar) {
  ar.WriteInt16(kVersion);
  ar.WriteUInt32(flags);
  ar.WriteInt32(inUse);
  ar.WriteInt32(custom);
  ar.WriteInt32(GetNoiseModel());
  ar.WriteString(libraryName);
  ar.WriteString(notes);
  prescalerChoice.Serialize(ar);
  divideN.Serialize(ar);
  corner.Serialize(ar);
  flickerCorner.Serialize(ar);
  ParamValue k;
  FillFromParameter(k, exponent);
  k.Serialize(ar);
  measN.Serialize(ar);
  pnFloor.Serialize(ar);
  pnLevel.Serialize(ar);
  measFreq.Serialize(ar);
  offset.Serialize(ar);
}

void Prescaler::Load(platform::Archive& ar) {
  const int version = ReadRecordVersion(ar, "prescaler", kVersion);
  flags = ar.ReadUInt32();
  inUse = ar.ReadInt32();
  custom = ar.ReadInt32();
  const int model = ar.ReadInt32();
  // Checked before the index reaches noiseModel. By now flags, inUse and custom are already
  // overwritten, so Load alone does not undo a failure; Serialize runs it through LoadOrKeep for
  // that.
  if (model < kNoNoiseModel || model > kTwoCorner)
    throw platform::ArchiveError("prescaler: unknown noise model " + std::to_string(model), ar.Name());
  noiseModel.SelectIndex(model, 1);
  libraryName = ar.ReadString();
  notes = ar.ReadString();
  prescalerChoice.Serialize(ar);
  divideN.Serialize(ar);
  corner.Serialize(ar);
  flickerCorner.Serialize(ar);
  if (version >= 2) {
    ParamValue k;
    k.Serialize(ar);
    SetFromParamValue(exponent, k, 1);
    measN.Serialize(ar);
  } else {
    // Version 1 records hold neither exponent nor measN. Reading them anyway would consume the
    // bytes of pnFloor, so fixed values stand in: exponent 1 and an unset measN.
    exponent.SetValue(1, 1);
    measN = ParamValue();
    measN.SetUnset(true);
  }
  pnFloor.Serialize(ar);
  pnLevel.Serialize(ar);
  measFreq.Serialize(ar);
  offset.Serialize(ar);
  // Load writes flags directly, so the icon has to be told the new state.
  icon_.SetNoiseOff(IsNoiseOff());
  UpdateRows();
}
