// OscillatorData: reset to the reference defaults and the archive form.
#include "design/OscillatorData.h"

#include "design/PLLDefaults.h"
#include "design/RecordVersion.h"

// Puts an oscillator record into its default state and moves it to and from an archive. The
// constructor only runs Reset, so a new record and a reset one agree in every field that Reset
// sets. Serialize stores the current layout but also loads older ones, so its two halves must keep
// the same field order.
OscillatorData::OscillatorData(const PLLDefaults* defaults) { Reset(defaults); }

void OscillatorData::Reset(const PLLDefaults* defaults) {
  const PLLDefaults& d = PLLDefaults::Resolve(defaults);
  libraryStamp = 0;
  kind = 1;
  Frequency.SetDefault(d.dRef_Frequency, false);
  phaseNoise.ResetToReferenceDefaults(&d);
}

void OscillatorData::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteString(spareText1);
    ar.WriteString(modelName);
    ar.WriteString(spareText2);
    ar.WriteInt32(kind);
    ar.WriteString(Notes);
    ar.WriteUInt32(libraryStamp);
    Frequency.Serialize(ar);
    phaseNoise.Serialize(ar);
    Fmin.Serialize(ar);
    Fmax.Serialize(ar);
    return;
  }
  int version = ReadRecordVersion(ar, "oscillator", kVersion);
  spareText1 = ar.ReadString();
  modelName = ar.ReadString();
  spareText2 = ar.ReadString();
  kind = ar.ReadInt32();
  // Loading a version 1 archive leaves Notes as it was, while libraryStamp is forced to 0 below
  // version 3.
  if (version >= 2) Notes = ar.ReadString();
  libraryStamp = version >= 3 ? ar.ReadUInt32() : 0;
  Frequency.Serialize(ar);
  phaseNoise.Serialize(ar);
  if (version >= 4) {
    Fmin.Serialize(ar);
    Fmax.Serialize(ar);
  }
}
