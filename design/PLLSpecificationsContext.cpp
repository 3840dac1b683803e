// Exchange of the frequency plan with the design record, and its stored form.
#include <algorithm>
#include <cmath>

#include "dataflow/LoadedCount.h"
#include "design/MultibandDesign.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLSpecifications.h"
#include "design/RecordVersion.h"
#include "design/SpecificationsHost.h"
#include "design/TranslationLoopConfig.h"
#include "foundation/CheckedInt.h"
#include "platform/core/Archive.h"

// Loads the plan from the design record. The order matters: changes are detected before the old
// values are overwritten, and the design frequency is settled only after the range, bands,
// prescaler and translation loop are in place.
void PLLSpecifications::ApplyContext(const PLLContext& ctx) {
  // 1-2. Range and PD frequency.
  const bool rangeChanged =
      ctx.maxOutputFrequency != GetMaxFrequency() || ctx.minOutputFrequency != GetMinFrequency();
  maxFreq.SetValue(ctx.maxOutputFrequency, 1);
  minFreq.SetValue(ctx.minOutputFrequency, 1);
  const bool pdChanged = ctx.pdFrequency != GetPDFrequency();
  pdFreq.SetValue(ctx.pdFrequency, 1);
  channelSpacing.SetValue(ctx.channelSpacing, 1);
  modulus.SetValue(ctx.modulus, 1);
  modulus2.SetValue(ctx.modulus2, 1);
  // 3. The brand's own parts never use the second modulus.
  frequencyOptions &= ~kSecondModulus;
  // The second modulus is stored above in either case; this bit alone says whether it is in use.
  // RefreshRows hides its row and FillContext writes 0 when the bit is clear.
  if (ctx.modulus2 > 0 && !ctx.chipType.IsOrlanePart()) frequencyOptions |= kSecondModulus;
  // 4. The start-page chip bit is kept one place lower.
  pllType = ctx.pllType;
  // A re-configuration is a run of the wizard over the design, not a property of it: the design keeps the
  // new-design mark it was made with, and the run's own mark is not kept.
  const std::uint32_t madeNew = flags & PLLContext::kNewDesign;
  // The old new-design mark had to be saved before this line, which overwrites the whole word.
  flags = ctx.flags;
  if (ctx.IsReconfiguring())
    flags = (flags & ~(PLLContext::kNewDesign | PLLContext::kReconfiguring)) | madeNew;
  if (flags & kStartPageChip) flags = (flags & ~kStartPageChip) | kStartPageChipStored;
  // 5.
  refDoublerAvailable = ctx.LibraryChipHasRMinBelowOne() ? 1 : 0;
  enteredSpacing = ctx.enteredSpacing;
  exactFrequencyMode = ctx.exactFrequencyMode;
  exactFrequency = ctx.exactFrequency;
  exactModulus = ctx.exactModulus;
  // 6. Reference division.
  if (!ctx.IsTranslationLoop()) {
    const bool doubled = ctx.UsesReferenceDoubler() != 0;
    refDoubler.SelectIndex(doubled ? 1 : 0, 1);
    // The division is rounded to the nearest whole number, which absorbs floating-point noise. A
    // 10 MHz reference, doubled, with a PD frequency of 200 kHz gives 20e6 / 200e3 = 100. For a
    // translation loop both the doubler and the divider keep their earlier values.
    const double r = (doubled ? 2 : 1) * ctx.GetChipReferenceFrequency() / ctx.pdFrequency;
    refDivider.SetValue(std::floor(r + 0.5), 1);
  }
  // 7.
  feedbackDivision = ctx.GetFeedbackDivider();
  designType = ctx.designType;
  vcoDivider = ctx.vcoDivider;
  feedbackPathDivider = ctx.feedbackPathDivider;
  vcoDividerMode = ctx.vcoDividerMode;
  vcoMultiplier = ctx.vcoMultiplier;
  // Cleared here and set again below only for a multi-band design or a translation loop, so the
  // bit cannot survive from an earlier record.
  frequencyOptions &= ~kDesignIsVCOFrequency;
  // 8.
  if (ctx.multibandDesign) {
    if (!multibandDesign) multibandDesign = std::make_unique<MultibandDesign>();
    // The specifications own a separate object and fill it from the record's, so the record's
    // pointer is never held here.
    multibandDesign->CopyFrom(*ctx.multibandDesign);
    frequencyOptions |= kDesignIsVCOFrequency;
  } else {
    multibandDesign.reset();
  }
  // 9. A VCO prescaler inside the chip.
  const PLLChipData* chip = ctx.GetLibraryChip();
  if (chip && chip->HasOption(PLLChipData::OPT_VCOPRESCALER)) {
    vcoPrescalerRatio = static_cast<int>(chip->PrescalerN.value);
    vcoPrescalerMaxFrequency = chip->FMax_V.value;
    // This must follow the copy above, which would otherwise overwrite the prescaler's effect on
    // the bands.
    if (multibandDesign) multibandDesign->ApplyVCOPrescaler(vcoPrescalerMaxFrequency, vcoPrescalerRatio);
  } else {
    // Zeroed so that the figures of a previously chosen chip do not remain.
    vcoPrescalerRatio = 0;
    vcoPrescalerMaxFrequency = 0;
  }
  // 10.
  translationLoop.reset();
  bool notUsed = false;
  if (ctx.IsTranslationLoop()) {
    if (const TranslationLoopConfig* loop = ctx.GetTranslationLoopConfig()) {
      translationLoop = std::make_unique<TranslationLoopConfig>(*loop);
      frequencyOptions |= kDesignIsVCOFrequency;
      // Only mode 1 leaves the design frequency in use. The mark set from this below also exempts
      // it from the check in ValidateInputs.
      notUsed = translationLoop->mode != 1;
    }
  }
  // 11-13. A design frequency the user typed survives unless the plan moved under it.
  designFreq.SetLabel((frequencyOptions & kDesignIsVCOFrequency) ? "VCO Design Freq" : "Design Freq");
  // The default is taken for a new design, a changed chip, a moved range or PD frequency, or when
  // the user has typed nothing. The comparisons are exact, so even a tiny difference in a limit
  // discards the typed value.
  if (ctx.IsNewDesign() || ctx.IsChipChanged() || rangeChanged || pdChanged ||
      !(designFreq.GetStateFlags() & ELDoubleFlags::UserOverride))
    designFreq.SetValue(GetDefaultDesignFrequency(), 1);
  designFreq.SetOmitAllowed(1);
  designFreq.SetUnused(notUsed ? 1 : 0, 1, 0);
  // 14.
  if (listView) RefreshRows();
}

// Writes the plan back to the design record. The design frequency, the reference division, the
// feedback division, the design type and the prescaler figures are not written, so this is not a
// full mirror of ApplyContext.
void PLLSpecifications::FillContext(PLLContext& ctx) const {
  ctx.maxOutputFrequency = GetMaxFrequency();
  ctx.minOutputFrequency = GetMinFrequency();
  ctx.channelSpacing = GetChannelSpacing();
  ctx.pdFrequency = GetPDFrequency();
  // The modulus is edited as a double but the record holds a whole number, hence the conversion.
  ctx.modulus = CheckedInt(modulus.Value());
  ctx.modulus2 = (frequencyOptions & kSecondModulus) ? CheckedInt(modulus2.Value()) : 0;
  ctx.pllType = pllType;
  ctx.SetFlagWord(flags);
  ctx.enteredSpacing = enteredSpacing;
  ctx.exactFrequencyMode = exactFrequencyMode;
  ctx.exactFrequency = exactFrequency;
  ctx.exactModulus = exactModulus;
  ctx.vcoDivider = vcoDivider;
  ctx.vcoDividerMode = vcoDividerMode;
  ctx.vcoMultiplier = vcoMultiplier;
  if (multibandDesign) {
    // An object already in the record is refilled in place, so anyone else sharing it sees the new
    // bands. A new one is made only when there is none.
    if (!ctx.multibandDesign) ctx.multibandDesign = std::make_shared<MultibandDesign>();
    ctx.multibandDesign->CopyFrom(*multibandDesign);
  } else {
    ctx.multibandDesign.reset();
  }
  ctx.feedbackPathDivider = feedbackPathDivider;
  // Without a translation loop this passes null.
  ctx.CopyTranslationLoopConfig(translationLoop.get());
}

// Stores or loads the plan as a plain sequence without field names, so both halves must keep the
// same order. A new field needs a higher kArchiveVersion and a version test on the reading side,
// or older files would be read out of step.
void PLLSpecifications::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteUInt16(kArchiveVersion);
    ar.WriteInt32(pllType);
    ar.WriteUInt32(flags);
    ar.WriteInt32(refDoublerAvailable);
    ar.WriteInt32(feedbackDivision);
    ar.WriteInt32(designType);
    ar.WriteDouble(enteredSpacing);
    ar.WriteUInt32(vcoDividerMode);
    ar.WriteInt32(vcoDivider);
    ar.WriteInt32(feedbackPathDivider);
    ar.WriteInt32(reservedInt);
    ar.WriteDouble(reservedValue1);
    ar.WriteDouble(reservedValue2);
    ar.WriteUInt32(frequencyOptions);
    ar.WriteInt32(exactFrequencyMode);
    ar.WriteDouble(exactFrequency);
    ar.WriteInt32(exactModulus);
    ar.WriteInt32(vcoMultiplier);
    ar.WriteInt32(vcoPrescalerRatio);
    ar.WriteDouble(vcoPrescalerMaxFrequency);
    // This marker tells the reader whether a translation loop record follows.
    ar.WriteInt32(translationLoop ? 1 : 0);
    if (translationLoop) translationLoop->Serialize(ar);
    pdFreq.Serialize(ar);
    designFreq.Serialize(ar);
    maxFreq.Serialize(ar);
    minFreq.Serialize(ar);
    refDivider.Serialize(ar);
    channelSpacing.Serialize(ar);
    modulus.Serialize(ar);
    refDoubler.Serialize(ar);
    if (vcoDividerMode & kMultiband) {
      // The reader expects a design whenever the bit is set: an empty one rather than none.
      if (!multibandDesign) multibandDesign = std::make_unique<MultibandDesign>();
      multibandDesign->Serialize(ar);
    }
    modulus2.Serialize(ar);
    refDivExt.Serialize(ar);
    return;
  }
  const int v = ReadRecordVersion(ar, "design specifications", kArchiveVersion);
  // Files before version 2 carry no type and load as 0, which the rest of the class treats as
  // integer-N.
  pllType = v >= 2 ? ar.ReadInt32() : 0;
  // The default for old files includes kCheckAllChannels (0x10). Bit 0x8 is then set for every
  // file, whatever was stored.
  flags = v >= 3 ? ar.ReadUInt32() : 0x18;
  flags |= 0x8;
  refDoublerAvailable = 0;
  feedbackDivision = 1;
  designType = 0;
  if (v >= 4) {
    refDoublerAvailable = ar.ReadInt32();
    feedbackDivision = ar.ReadInt32();
    designType = ar.ReadInt32();
  }
  // The 1e6 does not last: every version that takes it is below 5, and those get the channel
  // spacing further down.
  enteredSpacing = v >= 5 ? ar.ReadDouble() : 1e6;
  if (v >= 6) {
    vcoDividerMode = ar.ReadUInt32();
    vcoDivider = ar.ReadInt32();
  } else {
    // Older files lack the VCO divider, so it is taken from the design record being loaded, if the
    // host offers one. The divider is held to at least 1, and without a record the mode is 0.
    const PLLContext* loading = manager ? manager->GetArchiveContext() : nullptr;
    vcoDivider = loading ? std::max(1, loading->vcoDivider) : 1;
    vcoDividerMode = loading ? loading->vcoDividerMode : 0;
  }
  feedbackPathDivider = v >= 7 ? ar.ReadInt32() : 1;
  reservedInt = 0;
  reservedValue1 = 0;
  reservedValue2 = 1.0;
  frequencyOptions = 0;
  if (v >= 8) {
    reservedInt = ar.ReadInt32();
    reservedValue1 = ar.ReadDouble();
    reservedValue2 = ar.ReadDouble();
    frequencyOptions = ar.ReadUInt32();
  }
  exactFrequencyMode = 0;
  exactFrequency = 0;
  exactModulus = 0;
  if (v >= 10) {
    exactFrequencyMode = ar.ReadInt32();
    exactFrequency = ar.ReadDouble();
    exactModulus = ar.ReadInt32();
  }
  vcoMultiplier = v >= 11 ? ar.ReadInt32() : 1;
  vcoPrescalerRatio = 0;
  vcoPrescalerMaxFrequency = 0;
  if (v >= 12) {
    vcoPrescalerRatio = ar.ReadInt32();
    vcoPrescalerMaxFrequency = ar.ReadDouble();
  }
  translationLoop.reset();
  // The version test must come first: in an older file the next bytes belong to the PD frequency,
  // and reading a marker there would shift everything after it.
  if (v >= 13 && ar.ReadInt32() != 0) {
    translationLoop = std::make_unique<TranslationLoopConfig>();
    translationLoop->Serialize(ar);
  }
  pdFreq.Serialize(ar);
  designFreq.Serialize(ar);
  maxFreq.Serialize(ar);
  minFreq.Serialize(ar);
  // The output range is refused when read as it is when typed.
  CheckLoadedPositive(ar, "design specifications", minFreq);
  CheckLoadedPositive(ar, "design specifications", maxFreq);
  CheckLoadedOrder(ar, "design specifications", minFreq, maxFreq);
  refDivider.Serialize(ar);
  // A version 1 file has neither value, so both parameters keep what they held before loading.
  if (v >= 2) {
    channelSpacing.Serialize(ar);
    modulus.Serialize(ar);
  }
  if (v >= 4) refDoubler.Serialize(ar);
  // This has to wait until the channel spacing has been read. A version 4 file, for example, ends
  // up with its stored spacing as the entered spacing.
  if (v < 5) {
    enteredSpacing = GetChannelSpacing();
    multibandDesign.reset();
  } else if (v >= 6 && (vcoDividerMode & kMultiband)) {
    // Bands are read only from version 6 on, the first to store the mode itself. In a version 5
    // file the mode comes from the design record, so its multi-band bit does not show that bands
    // follow in the file.
    if (!multibandDesign) multibandDesign = std::make_unique<MultibandDesign>();
    multibandDesign->Serialize(ar);
  } else {
    multibandDesign.reset();
  }
  // Versions before 8 have no second modulus. It is set to 0 so that no value from an earlier
  // design remains.
  if (v >= 8)
    modulus2.Serialize(ar);
  else
    modulus2.SetValue(0, 0);
  if (v >= 9) refDivExt.Serialize(ar);
  // Restores the bit for files that predate frequencyOptions: a multi-band file of version 7 loads
  // with the options at 0, yet its design frequency must still be handled as a VCO frequency.
  if (vcoDividerMode & kMultiband) frequencyOptions |= kDesignIsVCOFrequency;
}
