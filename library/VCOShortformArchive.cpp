// VCOShortform: the stored form of one record of a short-form file, every older version included.
#include "design/RecordVersion.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"

namespace {

// The count goes ahead of the values, which is the layout ReadDoubles expects.
template <typename T>
void WriteDoubles(platform::Archive& ar, const Vector<T>& v) {
  ar.WriteUInt32(static_cast<std::uint32_t>(v.n));
  for (int i = 0; i < v.n; ++i) ar.WriteDouble(v[i]);
}

void ReadDoubles(platform::Archive& ar, Vector<double>& v) {
  // The count passes CheckCount with the 8-byte size of an entry before it sizes the vector.
  const std::size_t count = ar.CheckCount(ar.ReadUInt32(), 8);
  v.dimension(static_cast<int>(count));
  for (int i = 0; i < v.n; ++i) v[i] = ar.ReadDouble();
}

}  // namespace

// The two halves must list the items in the same order, as nothing in the stream names them. A new
// item needs a higher kVersion and a version test on reading. Match results, list positions, link
// columns and `library` are not stored.
void VCOShortform::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteUInt16(kVersion);
    ar.WriteUInt32(presenceFlags);
    ar.WriteString(maker);
    ar.WriteString(partName);
    ar.WriteString(makerWeb);
    ar.WriteString(partWeb);
    for (double x : {minFrequency, maxFrequency, minTuningVoltage, maxTuningVoltage, Kv, Ct, pn10k,
                     outputPower, reserved, vcc, icc, pushing, pulling, secondHarmonic})
      ar.WriteDouble(x);
    ar.WriteString(packageCode);
    ar.WriteUInt32(static_cast<std::uint32_t>(packageNumber));
    ar.WriteUInt32(static_cast<std::uint32_t>(inductorType));
    for (double x : {LextL0, LextNom, LextLmin, LextLmax}) ar.WriteDouble(x);
    // Must precede the VCXO block, because the reader decides from these bits whether that block
    // follows.
    ar.WriteUInt32(options);
    ar.WriteDouble(pn100k);
    if (options & kOptionVCXO) {
      for (double x : {vcxoCentre, vcxoKvAtCentre, vcxoPull, stability, minTemperature, maxTemperature})
        ar.WriteDouble(x);
      ar.WriteUInt32(static_cast<std::uint32_t>(outputType));
      ar.WriteDouble(vcxoExtra1);
      ar.WriteDouble(vcxoExtra2);
    }
    ar.WriteUInt32(static_cast<std::uint32_t>(dividers.n));
    for (int i = 0; i < dividers.n; ++i) ar.WriteUInt32(static_cast<std::uint32_t>(dividers[i]));
    WriteDoubles(ar, inductorTable);
    WriteDoubles(ar, minFrequencyTable);
    WriteDoubles(ar, maxFrequencyTable);
    WriteDoubles(ar, kvTable);
    ar.WriteUInt32(static_cast<std::uint32_t>(tuningRanges.n));
    for (int i = 0; i < tuningRanges.n; ++i) {
      ar.WriteDouble(tuningRanges[i].minFrequency);
      ar.WriteDouble(tuningRanges[i].maxFrequency);
    }
    return;
  }

  const int version = ReadRecordVersion(ar, "VCO short form", kVersion);
  presenceFlags = ar.ReadUInt32();
  maker = ar.ReadString();
  partName = ar.ReadString();
  makerWeb = ar.ReadString();
  partWeb = ar.ReadString();
  // Same order as the list in the storing half; swapping two entries would exchange their figures
  // without an error.
  for (double* x : {&minFrequency, &maxFrequency, &minTuningVoltage, &maxTuningVoltage, &Kv, &Ct, &pn10k,
                    &outputPower, &reserved, &vcc, &icc, &pushing, &pulling, &secondHarmonic})
    *x = ar.ReadDouble();
  packageCode = ar.ReadString();
  packageNumber = static_cast<int>(ar.ReadUInt32());
  // The tests follow the order of the stream, not of the versions: the pn100k of version 6 comes
  // before the VCXO block of version 4.
  if (version >= 2) {
    inductorType = static_cast<int>(ar.ReadUInt32());
    for (double* x : {&LextL0, &LextNom, &LextLmin, &LextLmax}) *x = ar.ReadDouble();
  }
  if (version >= 4) options = ar.ReadUInt32();
  // Older records set it to 0 explicitly, so a reused row does not keep its former figure.
  pn100k = version >= 6 ? ar.ReadDouble() : 0;
  // The version is tested again because an older record leaves `options` untouched; a VCXO bit
  // left in a reused row would otherwise read a block that is not there.
  if (version >= 4 && (options & kOptionVCXO)) {
    for (double* x : {&vcxoCentre, &vcxoKvAtCentre, &vcxoPull, &stability, &minTemperature, &maxTemperature})
      *x = ar.ReadDouble();
    // In a version 4 record the VCXO block ends after the six doubles.
    if (version >= 5) {
      outputType = static_cast<int>(ar.ReadUInt32());
      vcxoExtra1 = ar.ReadDouble();
      vcxoExtra2 = ar.ReadDouble();
    }
  }
  if (version >= 2) {
    const std::size_t count = ar.CheckCount(ar.ReadUInt32(), 4);
    dividers.dimension(static_cast<int>(count));
    for (int i = 0; i < dividers.n; ++i) dividers[i] = static_cast<int>(ar.ReadUInt32());
    // Each table carries its own count, so their lengths may differ; TablesUsable compares them
    // before FindInductor and InterpolateAt use them.
    ReadDoubles(ar, inductorTable);
    ReadDoubles(ar, minFrequencyTable);
    ReadDoubles(ar, maxFrequencyTable);
    ReadDoubles(ar, kvTable);
    // A match belongs to a design, not to the record, so the one held before reading is dropped.
    chosenInductor = -1;
    matchedSetting = -1;
  }
  if (version >= 3) {
    // An entry takes 16 bytes: two doubles.
    const std::size_t count = ar.CheckCount(ar.ReadUInt32(), 16);
    tuningRanges.dimension(static_cast<int>(count));
    for (int i = 0; i < tuningRanges.n; ++i) {
      tuningRanges[i].minFrequency = ar.ReadDouble();
      tuningRanges[i].maxFrequency = ar.ReadDouble();
    }
  }
}
