// LoopFilterContext: its stored form.
#include "design/LoopFilterContext.h"

#include "design/RecordVersion.h"

// Writes or reads the loop-filter inputs in one fixed order, which both branches must share
// because values are matched by position alone. Later versions only append: version 1 ends after
// the zero, version 2 adds the third pole and wizardWord, version 3 adds q. A new field belongs at
// the end, behind a higher version.
void LoopFilterContext::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(pole2Present);
    ar.WriteInt32(designMode);
    ar.WriteDouble(pole2);
    ar.WriteDouble(phaseMargin);
    ar.WriteDouble(loopBandwidth);
    ar.WriteDouble(pole);
    ar.WriteDouble(zero);
    ar.WriteDouble(pole3);
    ar.WriteInt32(pole3Present);
    ar.WriteInt32(wizardWord);
    ar.WriteDouble(q);
    ar.WriteInt32(qPresent);
    return;
  }
  int version = ReadRecordVersion(ar, "loop-filter design", kVersion);
  pole2Present = ar.ReadInt32();
  designMode = ar.ReadInt32();
  pole2 = ar.ReadDouble();
  phaseMargin = ar.ReadDouble();
  loopBandwidth = ar.ReadDouble();
  pole = ar.ReadDouble();
  zero = ar.ReadDouble();
  if (version > 1) {
    pole3 = ar.ReadDouble();
    pole3Present = ar.ReadInt32();
    wizardWord = ar.ReadInt32();
  }
  if (version > 2) {
    q = ar.ReadDouble();
    qPresent = ar.ReadInt32();
  }
}
