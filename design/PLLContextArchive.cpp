// PLLContext: the archive form of the design record, every version from 1 to the current one.
#include "design/MultibandDesign.h"
#include "design/OpAmpData.h"
#include "design/OscillatorData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLCustomContext.h"
#include "design/PrescalerData.h"
#include "design/RecordVersion.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"

namespace {

// Stores or loads a design in one pass, where the order of the calls is the file format. Four
// small lambdas read or write depending on direction, so most fields need a single line for both.
// Storing uses the current version, which makes the fallback branches matter only for older files.
// Presence words come ahead of the sub-records they announce, so loading remembers them until the
// end. Some settings are derived last, because they depend on the sub-records.
template <class Record>
std::int32_t Presence(const std::shared_ptr<Record>& slot) {
  return slot ? 1 : 0;
}

}  // namespace

void PLLContext::Serialize(platform::Archive& ar) {
  const bool storing = ar.IsStoring();
  // 1. version
  int version = kVersion;
  if (storing)
    ar.WriteInt16(kVersion);
  else
    version = ReadRecordVersion(ar, "design", kVersion);

  // 2. flags; before 3 only the fixed-reference bit means anything.
  if (storing) {
    ar.WriteUInt32(flags);
  } else {
    flags = ar.ReadUInt32();
    // A version 2 word of 0x1F is cut to 0x2 here. With kPDFrequencyEntry added further down, it
    // ends as 0xA.
    if (version < 3) flags &= kReferenceFixed;
  }
  RecomputeDesignType();

  // 3. presence words; a custom chip record is never stored.
  std::int32_t hasLibraryChip = 0, hasLibraryVCO = 0, hasCustomVCO = 0, hasLibraryReference = 0,
               hasCustomReference = 0, hasLibraryOpAmp = 0, hasCustomOpAmp = 0;
  if (storing) {
    ar.WriteInt32(Presence(libraryChipData));
    // Holds the custom chip's place so that the words after it keep their position.
    ar.WriteInt32(0);
    ar.WriteInt32(Presence(vcoLibraryData));
    ar.WriteInt32(Presence(vcoCustomData));
    ar.WriteInt32(Presence(referenceLibraryData));
    ar.WriteInt32(Presence(referenceCustomData));
    ar.WriteInt32(Presence(opAmpLibraryData));
    ar.WriteInt32(Presence(opAmpCustomData));
  } else {
    hasLibraryChip = ar.ReadInt32();
    // Read only to step past the custom chip's word; the value is dropped.
    ar.ReadInt32();
    hasLibraryVCO = ar.ReadInt32();
    hasCustomVCO = ar.ReadInt32();
    hasLibraryReference = ar.ReadInt32();
    hasCustomReference = ar.ReadInt32();
    hasLibraryOpAmp = ar.ReadInt32();
    hasCustomOpAmp = ar.ReadInt32();
  }

  // These lambdas return nothing and check nothing. A call left out or moved in one direction only
  // would shift every later field of the file.
  auto number = [&](double& v) {
    if (storing)
      ar.WriteDouble(v);
    else
      v = ar.ReadDouble();
  };
  auto integer = [&](int& v) {
    if (storing)
      ar.WriteInt32(v);
    else
      v = ar.ReadInt32();
  };
  auto word = [&](std::uint32_t& v) {
    if (storing)
      ar.WriteUInt32(v);
    else
      v = ar.ReadUInt32();
  };
  auto text = [&](std::string& v) {
    if (storing)
      ar.WriteString(v);
    else
      v = ar.ReadString();
  };

  // 4. - 12.
  number(maxOutputFrequency);
  number(minOutputFrequency);
  number(channelSpacing);
  text(chipLibraryFile);
  text(chipName);
  integer(chipKind);
  integer(pdOutputType);
  integer(speedupType);
  integer(lockDetectType);
  if (version >= 10)
    integer(lockDetectFilter);
  else
    lockDetectFilter = 0;
  if (version >= 2) {
    integer(pllType);
    integer(modulus);
    // A loaded modulus of 1 is treated as none. Storing skips this, so saving never alters the
    // record.
    if (!storing && modulus == 1) modulus = 0;
  } else {
    pllType = 0;
    modulus = 0;
  }
  text(vcoLibraryFile);
  text(vcoModelName);
  integer(vcoKind);
  number(customVCOKv);
  word(vcoCheckFlags);
  number(vtAtMinVCOFrequency);
  number(vtAtMaxVCOFrequency);
  number(reservedValue);
  text(referenceLibraryFile);
  text(referenceModelName);
  integer(referenceKind);
  number(referenceFrequency);
  number(pdFrequency);
  text(opAmpLibraryFile);
  text(opAmpModelName);
  integer(opAmpKind);
  number(freqDomainMinFrequency);
  number(freqDomainMaxFrequency);
  integer(freqDomainPointsPerDecade);
  number(analysisFrequency);
  number(timeDomainStartFrequency);
  number(timeDomainNewFrequency);
  number(timeDomainMaxTimeStep);
  number(timeDomainStopTime);

  // 13. - 14.
  if (version >= 3) {
    word(analysisFlags);
    number(fskDataRate);
    number(fskDeviation);
  } else {
    // Also clears the three reset bits a fresh record starts with. The two FSK values have no
    // fallback here and keep what the record already held.
    analysisFlags = 0;
  }
  if (version >= 10) {
    number(jitterStartFrequency);
    number(jitterStopFrequency);
  } else {
    // The same values as the field initialisers, repeated so that a record which held other values
    // is also set right.
    jitterStartFrequency = 1000;
    jitterStopFrequency = 20e6;
  }

  // 15. prescaler and supplies
  std::int32_t hasLibraryPrescaler = 0, hasCustomPrescaler = 0;
  if (version >= 4) {
    number(chargePumpSupply);
    integer(vcoDivider);
    integer(legacyDividerOutside);
    number(opAmpPositiveRail);
    number(opAmpNegativeRail);
    number(enteredSpacing);
    text(prescalerLibraryFile);
    text(prescalerModelName);
    integer(prescalerKind);
    integer(prescalerRatio);
    if (storing) {
      ar.WriteInt32(Presence(prescalerLibraryData));
      ar.WriteInt32(Presence(prescalerCustomData));
    } else {
      hasLibraryPrescaler = ar.ReadInt32();
      hasCustomPrescaler = ar.ReadInt32();
    }
  } else {
    chargePumpSupply = 5.0;
    vcoDivider = 1;
    legacyDividerOutside = 0;
    opAmpPositiveRail = 15;
    opAmpNegativeRail = -15;
    // Works because channelSpacing has already been read above.
    enteredSpacing = channelSpacing;
    prescalerLibraryFile.clear();
    prescalerModelName.clear();
    prescalerKind = 1;
    prescalerRatio = 2;
  }

  // 16. - 21.
  std::int32_t hasMultiband = 0;
  // There is no fallback here: for older files the mode is worked out at the very end, once the
  // chip record is loaded.
  if (version >= 5) {
    word(vcoDividerMode);
    if (storing) {
      ar.WriteInt32(Presence(multibandDesign));
    } else {
      hasMultiband = ar.ReadInt32();
      // Created now so that the pointer is sure to be set when its contents are read as the last
      // sub-record.
      if (hasMultiband && !multibandDesign) multibandDesign = std::make_shared<MultibandDesign>();
    }
  }
  if (version >= 6)
    integer(feedbackPathDivider);
  else
    feedbackPathDivider = 1;
  if (version >= 7) {
    integer(legacyTranslationLoop);
    number(loFrequency);
    number(referenceDivider);
    text(loLibraryFile);
    text(loModelName);
    integer(loKind);
    text(loNote);
    integer(modulus2);
  } else {
    legacyTranslationLoop = 0;
    loFrequency = 0;
    referenceDivider = 1.0;
    loLibraryFile.clear();
    loModelName.clear();
    loKind = 1;
    loNote.clear();
    modulus2 = 0;
  }
  if (version >= 8) {
    integer(exactFrequencyMode);
    number(exactFrequency);
    integer(exactModulus);
  } else {
    exactFrequencyMode = 0;
    exactFrequency = 0;
    exactModulus = 0;
  }
  if (version >= 9)
    integer(vcoMultiplier);
  else
    vcoMultiplier = 1;
  if (version >= 10) {
    number(sweepStartBandwidth);
    number(sweepStopBandwidth);
    integer(sweepPointsPerDecade);
    integer(sweepOption);
  } else {
    sweepStartBandwidth = 1000;
    sweepStopBandwidth = 1e5;
    sweepPointsPerDecade = 20;
    sweepOption = 0;
  }

  // 22. - 23. special-chip context, and the translation loop of older designs
  if (!storing) {
    // The blocks below assign these only when the file holds them, so values from before the load
    // would otherwise remain.
    customContext.reset();
    translationLoop.reset();
  }
  if (version >= 11) {
    if (storing) {
      // The type code doubles as the presence word. A context must therefore report a non-zero
      // type, or the loader would skip over its data.
      ar.WriteInt32(customContext ? customContext->GetType() : 0);
      if (customContext) customContext->Store(ar);
      // A design loaded from before version 11 has the legacy loop but no
      // configuration; a type code of 0 keeps its file readable.
      if (legacyTranslationLoop) {
        if (translationLoop)
          translationLoop->Store(ar);
        else
          ar.WriteInt32(0);
      }
    } else {
      if (ar.ReadInt32() != 0) {
        customContext.reset(PLLCustomContext::CreateFromArchive(ar));
        // What follows an unknown context cannot be found.
        if (!customContext) ar.Fail("design record holds a special-chip context of unknown type");
      }
      // This flag came in with the version 7 fields above; version 11 files hold the block only
      // when it is non-zero.
      if (legacyTranslationLoop) {
        // The type code is consumed here, so Store has to begin with it and Load has to start just
        // after it.
        const std::int32_t type = ar.ReadInt32();
        if (type == LoopConfiguration::kTranslationLoopType) {
          auto config = std::make_shared<TranslationLoopConfig>();
          config->Load(ar);
          // Assigned only after Load has returned, so an exception on the way leaves no
          // half-filled configuration in the record.
          translationLoop = std::move(config);
        } else if (type != 0) {
          ar.Fail("design record holds a translation-loop configuration of unknown type");
        }
      }
    }
  }

  // 24. - 25.
  if (!storing) flags |= kPDFrequencyEntry;
  loopFilterType.Serialize(ar);
  loopFilter.Serialize(ar);

  // 26. sub-records
  if (storing) {
    // This order must match the loading calls below, and each test must match the presence word
    // written earlier, or the loader would read one record's data into another.
    if (libraryChipData) libraryChipData->Serialize(ar);
    // The library slot itself, also while the chip's integrated VCO is in use.
    if (vcoLibraryData) vcoLibraryData->Serialize(ar);
    if (vcoCustomData) vcoCustomData->Serialize(ar);
    if (referenceLibraryData) referenceLibraryData->Serialize(ar);
    if (referenceCustomData) referenceCustomData->Serialize(ar);
    if (opAmpLibraryData) opAmpLibraryData->Serialize(ar);
    if (opAmpCustomData) opAmpCustomData->Serialize(ar);
    if (prescalerLibraryData) prescalerLibraryData->Serialize(ar);
    if (prescalerCustomData) prescalerCustomData->Serialize(ar);
    if (multibandDesign) multibandDesign->Serialize(ar);
    // The remaining steps only load or repair, so storing ends here.
    return;
  }
  if (hasLibraryChip) GetOrCreateChipData()->Serialize(ar);
  if (hasLibraryVCO) {
    // The slot is filled directly. The chip is already loaded, and if it uses its integrated VCO,
    // GetOrCreateLibraryVCOData would return that record and this data would overwrite it.
    if (!vcoLibraryData) {
      vcoLibraryData = std::make_shared<VCOContext>(Defaults());
      vcoLibraryData->kind = 0;
    }
    vcoLibraryData->Serialize(ar);
  }
  if (hasCustomVCO) GetOrCreateCustomVCOData()->Serialize(ar);
  if (hasLibraryReference) GetOrCreateLibraryReferenceData()->Serialize(ar);
  if (hasCustomReference) GetOrCreateCustomReferenceData()->Serialize(ar);
  if (hasLibraryOpAmp) GetOrCreateLibraryOpAmpData()->Serialize(ar);
  if (hasCustomOpAmp) GetOrCreateCustomOpAmpData()->Serialize(ar);
  if (version >= 4) {
    if (hasLibraryPrescaler) GetOrCreateLibraryPrescalerData()->Serialize(ar);
    if (hasCustomPrescaler) GetOrCreateCustomPrescalerData()->Serialize(ar);
  }
  if (version >= 5 && hasMultiband) multibandDesign->Serialize(ar);

  // 27. where the integrated VCO's divider sat in files before version 5
  if (version < 5) {
    // Needs the chip record, hence its place after the sub-records. With no divider in the
    // integrated VCO the mode is 0; otherwise a legacyDividerOutside of 1 gives 0x2 and 0 gives
    // 0x1. Files before version 4 lack that field and count as inside.
    if (!ChipIntegratedVCOHasDivider())
      vcoDividerMode = 0;
    else
      vcoDividerMode = legacyDividerOutside ? kDividerOutsideLoop : kDividerInsideLoop;
  }
  // Repeats the earlier call, which ran when only the version and flags had been loaded.
  RecomputeDesignType();
}
