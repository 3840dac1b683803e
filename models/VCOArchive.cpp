// VCO: the stored form in the document, version 15, and the older forms it reads.
#include <cstdint>
#include <string>

#include "dataflow/YAInterpolatingTable.h"
#include "design/RecordVersion.h"
#include "models/LoadOrKeep.h"
#include "models/VCO.h"
#include "platform/core/Archive.h"

namespace {

// The leading 2 is the band's own version number. a3 goes last because LoadBand reads it only for
// band version 2 or more, so an entry of version 1 simply ends one double earlier.
void StoreBand(platform::Archive& ar, const VCO::MBT& band) {
  ar.WriteInt16(2);
  for (double x : {band.a2, band.a1, band.a0, band.V0, band.a3}) ar.WriteDouble(x);
}

VCO::MBT LoadBand(platform::Archive& ar, int vcoVersion) {
  VCO::MBT band;
  // These bands hold three doubles and no version number. The return comes before ComputeClamps,
  // so a2, a3 and the clamps keep the values of a newly made band.
  if (vcoVersion < 7) {
    // Versions 4 to 6: straight bands with no clamps.
    band.a1 = ar.ReadDouble();
    band.a0 = ar.ReadDouble();
    band.V0 = ar.ReadDouble();
    return band;
  }
  // Record version 7 stores four doubles per band with no number in front, so it is treated as
  // band version 1 and a3 becomes 0.
  const int v = vcoVersion >= 8 ? ar.ReadInt16() : 1;
  band.a2 = ar.ReadDouble();
  band.a1 = ar.ReadDouble();
  band.a0 = ar.ReadDouble();
  band.V0 = ar.ReadDouble();
  band.a3 = v >= 2 ? ar.ReadDouble() : 0;
  // Clamps are not in the stream. They are worked out here, once all the coefficients are in
  // place.
  band.ComputeClamps();
  return band;
}

void StoreCore(platform::Archive& ar, const VCO::MBT_VCO& core) {
  ar.WriteInt16(2);
  ar.WriteInt32(core.number);
  ar.WriteInt32(core.firstBand);
  ar.WriteInt32(core.bandCount);
  ar.WriteDouble(core.fmin);
  ar.WriteDouble(core.fmax);
  ar.WriteInt32(core.spacing);
}

VCO::MBT_VCO LoadCore(platform::Archive& ar) {
  VCO::MBT_VCO core;
  const int v = ar.ReadInt16();
  core.number = ar.ReadInt32();
  core.firstBand = ar.ReadInt32();
  core.bandCount = ar.ReadInt32();
  core.fmin = ar.ReadDouble();
  core.fmax = ar.ReadDouble();
  // A core of version 1 has no spacing field, and 2 is VCOCore::kLogarithmic.
  core.spacing = v >= 2 ? ar.ReadInt32() : 2;
  return core;
}

}  // namespace

void VCO::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  LoadOrKeep(
      ar, [this](platform::Archive& a) { Store(a); }, [this](platform::Archive& a) { Load(a); });
}

// The order of the writes is the format: Load has to read the same fields in the same order. A new
// field needs a higher kVersion and a matching version test at the same place in Load, or
// everything after it is read out of step.
void VCO::Store(platform::Archive& ar) {
  ar.WriteInt16(kVersion);
  ar.WriteUInt32(flags);
  ar.WriteInt32(kind);
  ar.WriteInt32(tuningLaw);
  ar.WriteString(libraryFile);
  ar.WriteString(notes);
  ar.WriteInt32(tuningTable ? 1 : 0);
  if (tuningTable) tuningTable->Serialize(ar);
  ar.WriteInt32(lextType);
  ar.WriteInt32(dividerPresent);
  ar.WriteInt32(tuningBandsFlag);
  ar.WriteInt32(matchingShown);
  ar.WriteInt32(matching.GetCurrentIndex());
  ar.WriteUInt32(libraryStamp);
  ar.WriteInt32(designKvFlag);
  ar.WriteDouble(designKv);
  ar.WriteInt32(mbModel);
  ar.WriteInt32(mbArg1);
  ar.WriteDouble(bandClockLimit);
  ar.WriteDouble(secondClockLimit);
  ar.WriteDouble(calibrationVoltage);
  ar.WriteInt32(coreFirstBand);
  ar.WriteInt32(coreBandCount);
  ar.WriteInt32(currentCore);
  ar.WriteDouble(synthBandVoltage);
  ar.WriteUInt32(mbOptions);
  ar.WriteInt32(multiplier);
  ar.WriteInt32(mbArg2);
  vcoChoice.Serialize(ar);
  tuningLawChoice.Serialize(ar);
  for (ELDouble* p : {&f0, &f1, &f2, &kv, &v1, &v2, &inputCap}) p->Serialize(ar);
  phaseNoise.Serialize(ar);
  ar.WriteUInt32(static_cast<std::uint32_t>(bands.n));
  for (int i = 0; i < bands.n; ++i) StoreBand(ar, bands[i]);
  record.Serialize(ar);
  lext.Serialize(ar);
  dividerN.Serialize(ar);
  tuningBand.Serialize(ar);
  v0.Serialize(ar);
  driverCurrent.Serialize(ar);
  designKvTable.Serialize(ar);
  divider.Serialize(ar);
  ar.WriteInt32(cores.n);
  for (int i = 0; i < cores.n; ++i) StoreCore(ar, cores[i]);
  kvTemp.Serialize(ar);
  for (ParamValue* p : {&tempData, &designKvData, &designKvTemp1, &designKvTemp2, &mbModelData})
    p->Serialize(ar);
}

// Each version test covers fields that older records do not have. The else branches matter as much
// as the reads, because the object may already hold values from earlier use and would otherwise
// mix them with the loaded ones.
void VCO::Load(platform::Archive& ar) {
  const int v = ReadRecordVersion(ar, "VCO", kVersion);
  flags = ar.ReadUInt32();
  kind = ar.ReadInt32();
  tuningLaw = ar.ReadInt32();
  libraryFile = ar.ReadString();
  if (v >= 2) notes = ar.ReadString();
  // An existing table is detached from the children before it is deleted, so no child entry points
  // at freed memory. It goes even when the record holds no table.
  if (tuningTable) {
    RemoveChild(tuningTable);
    delete tuningTable;
    tuningTable = nullptr;
  }
  if (ar.ReadInt32()) {
    tuningTable = new YAInterpolatingTable("TuningTable", this);
    AddChild(tuningTable);
    tuningTable->Serialize(ar);
  }
  lextType = v >= 5 ? ar.ReadInt32() : 0;
  dividerPresent = v >= 5 ? ar.ReadInt32() : 0;
  tuningBandsFlag = v >= 6 ? ar.ReadInt32() : 0;
  if (v >= 7) {
    matchingShown = ar.ReadInt32();
    matching.SelectIndex(ar.ReadInt32(), 1);
    libraryStamp = ar.ReadUInt32();
  } else {
    matchingShown = 0;
    libraryStamp = 0;
  }
  if (v >= 8) {
    designKvFlag = ar.ReadInt32();
    designKv = ar.ReadDouble();
    mbModel = ar.ReadInt32();
    mbArg1 = ar.ReadInt32();
    bandClockLimit = ar.ReadDouble();
  } else {
    designKvFlag = 0;
    designKv = 0;
    // Records before version 8 do not name a multi-band model. Those with the multi-band tuning
    // law become model 1, all others 0.
    mbModel = tuningLaw == kMultiband ? 1 : 0;
    mbArg1 = 5;
    bandClockLimit = 1000000;
  }
  secondClockLimit = v >= 9 ? ar.ReadDouble() : 0;
  calibrationVoltage = v >= 9 ? ar.ReadDouble() : 0;
  if (v >= 10) {
    coreFirstBand = ar.ReadInt32();
    coreBandCount = ar.ReadInt32();
    currentCore = ar.ReadInt32();
  } else {
    coreFirstBand = 0;
    coreBandCount = 0;
    // -1 means that no core is chosen, and the code that indexes cores tests for it.
    currentCore = -1;
  }
  synthBandVoltage = v >= 11 ? ar.ReadDouble() : 0;
  mbOptions = v >= 11 ? ar.ReadUInt32() : 0;
  multiplier = v >= 12 ? ar.ReadInt32() : 1;
  mbArg2 = v >= 13 ? ar.ReadInt32() : 0;
  vcoChoice.Serialize(ar);
  tuningLawChoice.Serialize(ar);
  for (ELDouble* p : {&f0, &f1, &f2, &kv, &v1, &v2}) p->Serialize(ar);
  // inputCap is last in Store's list of parameters, so reading it on its own keeps the order while
  // records of versions 1 and 2 can skip it.
  if (v >= 3) inputCap.Serialize(ar);
  phaseNoise.Serialize(ar);
  bands.dimension(0);
  if (v >= 4) {
    // The second argument of CheckCount matches the bytes of one band: 2 + 5 * 8 = 42 as StoreBand
    // writes it, 4 * 8 = 32 in version 7, and 3 * 8 = 24 before that.
    const std::size_t n =
        v >= 7 ? ar.CheckCount(ar.ReadUInt32(), v >= 8 ? 42 : 32) : ar.CheckCount(ar.ReadInt32(), 24);
    bands.dimension(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) bands[static_cast<int>(i)] = LoadBand(ar, v);
  }
  if (v >= 5) {
    record.Serialize(ar);
    lext.Serialize(ar);
    dividerN.Serialize(ar);
  }
  if (v >= 6) tuningBand.Serialize(ar);
  if (v >= 7) {
    v0.Serialize(ar);
    driverCurrent.Serialize(ar);
  }
  if (v >= 8) {
    designKvTable.Serialize(ar);
    divider.Serialize(ar);
  } else {
    designKvTable.dimension(0);
    divider.ClearNoise();
  }
  cores.dimension(0);
  if (v >= 10) {
    // 30 is the size of a version 1 core: 2 for its version, three 4-byte integers and two
    // doubles. The later spacing field adds 4.
    const std::size_t n = ar.CheckCount(ar.ReadInt32(), 30);
    cores.dimension(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) cores[static_cast<int>(i)] = LoadCore(ar);
  }
  // Without stored cores, all the bands count as one range that starts at coreFirstBand 0. This
  // has to wait until the bands are read.
  if (v >= 4 && v <= 9) coreBandCount = bands.n;
  if (v >= 14) {
    kvTemp.Serialize(ar);
    for (ParamValue* p : {&tempData, &designKvData, &designKvTemp1, &designKvTemp2}) p->Serialize(ar);
  } else {
    for (ParamValue* p : {&tempData, &designKvData, &designKvTemp1, &designKvTemp2}) p->SetUnset(true);
  }
  if (v >= 15)
    mbModelData.Serialize(ar);
  else
    mbModelData.SetUnset(true);
  // The transition segments are not stored. They are derived from cores and designKvTable, so both
  // must be loaded first.
  if (v >= 13 && (mbOptions & MBO_TRANSITION_KV)) BuildTransitionSegments();
  UpdateParameterRows();
}
