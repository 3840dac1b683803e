// OpAmpData: reset, the chip preset, clearing and the archive form.
#include "design/OpAmpData.h"

#include "design/PLLDefaults.h"
#include "design/RecordVersion.h"

// Fills a set of op-amp parameters from defaults, from a fixed chip preset or with zeros, and
// stores or loads them. The kind field tells which of these states was set last. None of the three
// touches the model name, description or notes, so a caller that reuses an object must replace
// those texts itself.
OpAmpData::OpAmpData(const PLLDefaults* defaults) { Reset(defaults); }

void OpAmpData::Reset(const PLLDefaults* defaults) {
  const PLLDefaults& d = PLLDefaults::Resolve(defaults);
  kind = kCustom;
  VNoise.SetDefault(d.dOpAmp_VNoise, false);
  INoise.SetDefault(d.dOpAmp_INoise, false);
  VOffset.SetDefault(d.dOpAmp_VOffset, false);
  IOffset.SetDefault(d.dOpAmp_IOffset, false);
  IBias.SetDefault(d.dOpAmp_IBias, false);
  VMax.SetDefault(d.dOpAmp_VMax, false);
  VMin.SetDefault(d.dOpAmp_VMin, false);
  VnCornerFreq.SetDefault(0, false);
  InCornerFreq.SetDefault(0, false);
  Av.SetDefault(1, false);
  libraryStamp = 0;
}

void OpAmpData::SetChipPreset() {
  kind = kChipPreset;
  VNoise.SetValue(7e-9);
  INoise.SetValue(0);
  VOffset.SetValue(0);
  IOffset.SetValue(0);
  IBias.SetValue(0);
  VnCornerFreq.SetValue(20000);
  InCornerFreq.SetValue(0);
  Av.SetValue(1);
  VMax.SetValue(5.4);
  VMin.SetValue(1.2);
}

// VMax and VMin keep their values, and Av returns to 1, not 0.
void OpAmpData::Clear() {
  kind = kCleared;
  for (ParamValue* v : {&VNoise, &INoise, &VOffset, &IOffset, &IBias, &VnCornerFreq, &InCornerFreq})
    v->SetValue(0);
  Av.SetDefault(1, false);
}

void OpAmpData::Serialize(platform::Archive& ar) {
  // One array serves both directions, so the stored order can't drift apart. Reordering it would
  // break existing records.
  ParamValue* values[] = {&VNoise, &INoise, &VOffset, &IOffset, &IBias, &VMax, &VMin};
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteString(modelName);
    ar.WriteString(Description);
    ar.WriteInt32(kind);
    ar.WriteString(Notes);
    ar.WriteUInt32(libraryStamp);
    for (ParamValue* v : values) v->Serialize(ar);
    VnCornerFreq.Serialize(ar);
    InCornerFreq.Serialize(ar);
    Av.Serialize(ar);
    return;
  }
  int version = ReadRecordVersion(ar, "op-amp", kVersion);
  modelName = ar.ReadString();
  Description = ar.ReadString();
  kind = ar.ReadInt32();
  // An older record leaves the current Notes in place, whereas a missing stamp becomes 0.
  if (version >= 2) Notes = ar.ReadString();
  libraryStamp = version >= 4 ? ar.ReadUInt32() : 0;
  for (ParamValue* v : values) v->Serialize(ar);
  // Records before version 3 leave these three as they were, so reset the object before loading.
  if (version >= 3) {
    VnCornerFreq.Serialize(ar);
    InCornerFreq.Serialize(ar);
    Av.Serialize(ar);
  }
}
