// TranslationLoopConfig: its archive entry and creation from an archive.
#include <string>

#include "design/TranslationLoopConfig.h"

namespace {

void WriteRange(platform::Archive& ar, const Interval& r) {
  ar.WriteDouble(r.low);
  ar.WriteDouble(r.high);
}

void ReadRange(platform::Archive& ar, Interval& r) {
  r.low = ar.ReadDouble();
  r.high = ar.ReadDouble();
}

// Type and version (2 + 4), six doubles and three ranges.
constexpr std::size_t kSubBandBytes = 2 + 4 + 6 * 8 + 3 * 16;

}  // namespace

void TranslationLoopConfig::Store(platform::Archive& ar) const {
  ar.WriteInt32(kTranslationLoopType);
  ar.WriteInt32(mode);
  ar.WriteUInt32(pfdFlags);
  ar.WriteInt32(loChoice);
  ar.WriteUInt8(preferDirectLO ? 1 : 0);
  WriteRange(ar, outputRange);
  WriteRange(ar, vcoRange1);
  ar.WriteUInt8(twoVCORanges ? 1 : 0);
  for (const Interval* r :
       {&vcoRange2, &vcoRange, &loRange, &loDoublerRange, &pfdPDRange, &ifRange, &nRange, &pdRange})
    WriteRange(ar, *r);
  ar.WriteInt32(loFrequencies.n);
  for (int i = 0; i < loFrequencies.n; ++i) ar.WriteDouble(loFrequencies[i]);
  WriteRange(ar, loUserRange);
  VCOplusDivider plan = dividerPlan;  // its archive operation serves both directions
  plan.Serialize(ar);
  ar.WriteInt32(subBands.count);
  for (const SubBand* b = subBands.head; b; b = b->next) {
    ar.WriteInt16(kSubBandVersion);
    ar.WriteInt32(b->kind);
    for (double v : {b->pdSign, b->loMultiplier, b->n, b->loFrequency, b->pdFrequency, b->spare})
      ar.WriteDouble(v);
    WriteRange(ar, b->vcoRange);
    WriteRange(ar, b->loRangeUsed);
    WriteRange(ar, b->pdRangeUsed);
  }
  // The one N of the record is the N the loop divides by, so a tunable loop's record still holds the
  // chip's smallest N there as well as in the N range; on reading it is the fixed settings' N.
  for (double v : {fixedOutputFrequency, fixedVCODivider, fixedVCOFrequency, pdFrequency, referenceFrequency,
                   fixedLOFrequency, GetLoopN()})
    ar.WriteDouble(v);
  ar.WriteUInt8(fixedLODoubled ? 1 : 0);
  ar.WriteUInt8(fixedPDSignNegative ? 1 : 0);
}

void TranslationLoopConfig::Load(platform::Archive& ar) {
  mode = ar.ReadInt32();
  pfdFlags = ar.ReadUInt32();
  loChoice = ar.ReadInt32();
  preferDirectLO = ar.ReadUInt8() != 0;
  ReadRange(ar, outputRange);
  ReadRange(ar, vcoRange1);
  twoVCORanges = ar.ReadUInt8() != 0;
  for (Interval* r :
       {&vcoRange2, &vcoRange, &loRange, &loDoublerRange, &pfdPDRange, &ifRange, &nRange, &pdRange})
    ReadRange(ar, *r);
  loFrequencies.Serialize(ar);
  ReadRange(ar, loUserRange);
  dividerPlan.Serialize(ar);
  std::int32_t count = ar.ReadInt32();
  if (count < 0 || count > kMaxStoredSubBands)
    ar.Fail("translation-loop record holds " + std::to_string(count) + " sub-bands (at most " +
            std::to_string(kMaxStoredSubBands) + " are allowed)");
  ar.CheckCount(count, kSubBandBytes);
  subBands.DeleteAll();
  for (int i = 0; i < count; ++i) {
    SubBand b;
    ar.ReadInt16();  // every version reads alike
    b.kind = ar.ReadInt32();
    for (double* v : {&b.pdSign, &b.loMultiplier, &b.n, &b.loFrequency, &b.pdFrequency, &b.spare})
      *v = ar.ReadDouble();
    ReadRange(ar, b.vcoRange);
    ReadRange(ar, b.loRangeUsed);
    ReadRange(ar, b.pdRangeUsed);
    AppendSubBand(b);
  }
  for (double* v : {&fixedOutputFrequency, &fixedVCODivider, &fixedVCOFrequency, &pdFrequency,
                    &referenceFrequency, &fixedLOFrequency, &n})
    *v = ar.ReadDouble();
  fixedLODoubled = ar.ReadUInt8() != 0;
  fixedPDSignNegative = ar.ReadUInt8() != 0;
}

void TranslationLoopConfig::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  ar.ReadInt32();  // the type code; the caller has chosen the class already
  Load(ar);
}

TranslationLoopConfig* TranslationLoopConfig::CreateFromArchive(platform::Archive& ar) {
  int type = ar.ReadInt32();
  if (type != kTranslationLoopType) return nullptr;
  auto* config = new TranslationLoopConfig;
  try {
    config->Load(ar);
  } catch (...) {
    delete config;
    throw;
  }
  return config;
}
