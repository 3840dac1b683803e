// PLLChipShortform: the chip short-form cache record, written at the newest schema and read at every older
// one.
#include <cstdint>
#include <string>

#include "library/PLLChipShortform.h"
#include "library/VCOShortform.h"

namespace {

// Bytes of one prescaler option image: six 32-bit integers and a double.
constexpr std::size_t kPrescalerConfigBytes = 32;

// The order of these fields is the file format: nothing marks one value from the next, and
// ReadPrescalerConfig takes them back by position. Six integers of 4 bytes and a double of 8 give
// the 32 bytes that the count check assumes, so a new field also changes that constant.
void WritePrescalerConfig(platform::Archive& ar, const PrescalerConfig& c) {
  ar.WriteInt32(c.PrescalerN);
  ar.WriteInt32(c.MinCtgsDivideRatio);
  ar.WriteInt32(c.NMin);
  ar.WriteInt32(c.NMax);
  ar.WriteInt32(c.NMinFrac);
  ar.WriteInt32(c.NMaxFrac);
  ar.WriteDouble(c.FMax_PrescalerOut);
}

void ReadPrescalerConfig(platform::Archive& ar, PrescalerConfig& c) {
  c.PrescalerN = ar.ReadInt32();
  c.MinCtgsDivideRatio = ar.ReadInt32();
  c.NMin = ar.ReadInt32();
  c.NMax = ar.ReadInt32();
  c.NMinFrac = ar.ReadInt32();
  c.NMaxFrac = ar.ReadInt32();
  c.FMax_PrescalerOut = ar.ReadDouble();
}

// A 32-bit element count, checked against the bytes left before anything is allocated.
int ReadCount32(platform::Archive& ar, std::size_t bytesEach) {
  return static_cast<int>(ar.CheckCount(ar.ReadInt32(), bytesEach));
}

void Store(platform::Archive& ar, const PLLChipShortform& s) {
  ar.WriteInt16(PLLChipShortform::kSchema);
  ar.WriteUInt32(s.presenceMask);
  ar.WriteUInt32(s.options);
  ar.WriteString(s.manufacturer);
  ar.WriteString(s.partName);
  ar.WriteString(s.manufacturerWeb);
  ar.WriteString(s.datasheetAddress);
  ar.WriteInt32(s.modelVersion);
  ar.WriteString(s.configuration);
  // Only the flag goes out here. The VCO part itself follows the prescaler options, so Load has to
  // hold the flag in a local until it gets there.
  ar.WriteInt32(s.integratedVCO ? 1 : 0);
  ar.WriteDouble(s.fMinVCO);
  ar.WriteDouble(s.fMaxVCO);
  ar.WriteDouble(s.fMaxVCOMultiband);
  ar.WriteDouble(s.pdNoiseFloor);
  ar.WriteDouble(s.pdFlickerFom);
  ar.WriteDouble(s.fMaxRef);
  ar.WriteDouble(s.fMaxPrescalerOut);
  ar.WriteDouble(s.fMaxPD);
  ar.WriteDouble(s.fMaxPDFrac);
  ar.WriteInt32(s.nBits);
  ar.WriteInt32(s.rMin);
  ar.WriteInt32(s.rMax);
  ar.WriteInt32(s.minFractionality);
  ar.WriteInt32(s.maxFractionality);
  ar.WriteInt32(s.fixedPrescaler);
  ar.WriteDouble(s.fMinPD);
  ar.WriteDouble(s.vccMin);
  ar.WriteDouble(s.vccMax);
  ar.WriteDouble(s.vp);
  ar.WriteDouble(s.icc);
  ar.WriteInt32(s.prescalerConfigs.n);
  for (int i = 0; i < s.prescalerConfigs.n; ++i) WritePrescalerConfig(ar, s.prescalerConfigs[i]);
  if (s.integratedVCO) s.integratedVCO->Serialize(ar);
  ar.WriteInt32(s.nValues.n);
  for (int i = 0; i < s.nValues.n; ++i) ar.WriteInt32(s.nValues[i]);
  ar.WriteInt32(s.rValues.n);
  for (int i = 0; i < s.rValues.n; ++i) ar.WriteDouble(s.rValues[i]);
}

// Fields of later schemas sit in the middle of the record, so each is tested where it stands. In a
// schema 9 record, for example, fMaxVCOMultiband is absent, and reading it anyway would take the
// eight bytes of pdNoiseFloor and shift everything after them.
void Load(platform::Archive& ar, PLLChipShortform& s) {
  const int schema = ar.ReadInt16();
  if (schema > PLLChipShortform::kSchema)
    ar.Fail("chip short form of schema " + std::to_string(schema) + " is newer than this program reads");
  s.presenceMask = ar.ReadUInt32();
  s.options = ar.ReadUInt32();
  s.manufacturer = ar.ReadString();
  s.partName = ar.ReadString();
  s.manufacturerWeb = ar.ReadString();
  s.datasheetAddress = ar.ReadString();
  s.modelVersion = schema >= 8 ? ar.ReadInt32() : 1;
  s.configuration = ar.ReadString();
  const bool hasVCO = ar.ReadInt32() != 0;
  s.fMinVCO = ar.ReadDouble();
  s.fMaxVCO = ar.ReadDouble();
  s.fMaxVCOMultiband = schema >= 10 ? ar.ReadDouble() : 0;
  s.pdNoiseFloor = ar.ReadDouble();
  s.pdFlickerFom = schema >= 11 ? ar.ReadDouble() : 0;
  s.fMaxRef = ar.ReadDouble();
  s.fMaxPrescalerOut = ar.ReadDouble();
  s.fMaxPD = ar.ReadDouble();
  // Before schema 9 one limit served both modes, so the fractional limit copies fMaxPD, which must
  // already have been read: a schema 8 record with fMaxPD 55e6 yields 55e6 for both.
  s.fMaxPDFrac = schema >= 9 ? ar.ReadDouble() : s.fMaxPD;
  s.nBits = ar.ReadInt32();
  s.rMin = ar.ReadInt32();
  // A record older than schema 3 goes straight from rMin to the supply figures and leaves these
  // three fields as they were in the object.
  if (schema >= 3) {
    s.rMax = ar.ReadInt32();
    s.minFractionality = ar.ReadInt32();
    s.maxFractionality = ar.ReadInt32();
  }
  s.fixedPrescaler = schema >= 6 ? ar.ReadInt32() : 1;
  s.fMinPD = schema >= 7 ? ar.ReadDouble() : 0;
  s.vccMin = ar.ReadDouble();
  s.vccMax = ar.ReadDouble();
  s.vp = ar.ReadDouble();
  s.icc = ar.ReadDouble();
  // Each option needs 32 bytes, so a count of 10 passes only with at least 320 bytes left, and
  // dimension is not reached with a count the file cannot back.
  const int configs = ReadCount32(ar, kPrescalerConfigBytes);
  s.prescalerConfigs.dimension(configs);
  for (int i = 0; i < configs; ++i) ReadPrescalerConfig(ar, s.prescalerConfigs[i]);
  // Schema 1 set the flag but wrote no VCO part.
  if (hasVCO && schema >= 2) {
    // A VCO part the row already owns is loaded over instead of being replaced, which keeps the
    // old one from leaking.
    if (!s.integratedVCO) s.integratedVCO = new VCOShortform();
    s.integratedVCO->Serialize(ar);
  }
  // The N values came with schema 4 and the R values with schema 5, both at the end. An older
  // record stops before them, and reading on would consume whatever follows it.
  if (schema >= 4) {
    const int n = ReadCount32(ar, 4);
    s.nValues.dimension(n);
    for (int i = 0; i < n; ++i) s.nValues[i] = ar.ReadInt32();
  }
  if (schema >= 5) {
    const int n = ReadCount32(ar, 8);
    s.rValues.dimension(n);
    for (int i = 0; i < n; ++i) s.rValues[i] = ar.ReadDouble();
  }
}

}  // namespace

void PLLChipShortform::Serialize(platform::Archive& ar) {
  if (ar.IsStoring())
    Store(ar, *this);
  else
    Load(ar, *this);
}
