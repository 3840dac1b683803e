// PrescalerData: reset values and the archive form.
#include "design/PrescalerData.h"

#include "design/RecordVersion.h"

// Gives the record its starting values and moves it to and from the archive. The constructor
// relies on Reset to initialise the plain numeric members, so a new one has to be set there too.
// Serialize uses one field order for both directions and fills in what older versions lack;
// manufacturer texts, Vcc, Icc and datasheetItems are not stored and stay as they are on loading.
void PrescalerData::Reset() {
  datasheetItems = 0;
  modelName.clear();
  spareText1.clear();
  spareText2.clear();
  Notes.clear();
  kind = 1;
  divN.SetDefault(2, false);
  FMax.SetDefault(1e11, false);
  FMin.SetDefault(0, false);
  noiseKind = 0;
  PNFloor.SetDefault(-160, false);
  PNCorner.SetDefault(1000, false);
  PNFlickerCorner.SetDefault(0, false);
  PNFlickerAlpha.SetDefault(1, false);
  PNLevel.SetDefault(-140, false);
  PNOffsetFreq.SetDefault(100, false);
  PN_MeasFreq.SetDefault(1e9, false);
  PN_MeasN.SetUnset(true);
  measuredAtInput = 1;
  Manuf.clear();
  ManufWWW.clear();
  Webpage.clear();
  Vcc = 0;
  Icc = 0;
  libraryStamp = 0;
}

void PrescalerData::Serialize(platform::Archive& ar) {
  // The order of this list is the file layout. PNFlickerAlpha and PN_MeasN stay out because
  // records below version 3 do not hold them.
  ParamValue* values[] = {&divN,    &FMax,         &FMin,       &PNFloor, &PNCorner, &PNFlickerCorner,
                          &PNLevel, &PNOffsetFreq, &PN_MeasFreq};
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteString(modelName);
    ar.WriteString(spareText1);
    ar.WriteString(spareText2);
    ar.WriteString(Notes);
    ar.WriteInt32(kind);
    ar.WriteInt32(noiseKind);
    ar.WriteInt32(measuredAtInput);
    ar.WriteUInt32(libraryStamp);
    for (ParamValue* v : values) v->Serialize(ar);
    PNFlickerAlpha.Serialize(ar);
    PN_MeasN.Serialize(ar);
    return;
  }
  int version = ReadRecordVersion(ar, "prescaler", kVersion);
  modelName = ar.ReadString();
  spareText1 = ar.ReadString();
  spareText2 = ar.ReadString();
  Notes = ar.ReadString();
  kind = ar.ReadInt32();
  noiseKind = ar.ReadInt32();
  measuredAtInput = ar.ReadInt32();
  libraryStamp = version >= 2 ? ar.ReadUInt32() : 0;
  for (ParamValue* v : values) v->Serialize(ar);
  if (version >= 3) {
    PNFlickerAlpha.Serialize(ar);
    PN_MeasN.Serialize(ar);
  } else {
    // Same values as Reset, replacing whatever the object held before.
    PNFlickerAlpha.SetDefault(1, false);
    PN_MeasN.SetUnset(true);
  }
}
