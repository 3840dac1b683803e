// PLLContext: the tutorial design and the checks that put its values back.
#include "design/PLLContext.h"

namespace {

// The checks below compare with == and assign from these same constants, so a record that was once
// put back matches exactly.
constexpr double kTutorialMax = 130e6;
constexpr double kTutorialMin = 100e6;
constexpr double kTutorialSpacing = 25000;
constexpr double kTutorialReference = 10e6;
constexpr double kTutorialKv = 12e6;

bool IsTutorialFilterType(const LoopFilterType& t, int pdOutputType, int speedupType) {
  return t.pdOutputType == pdOutputType && t.speedupType == speedupType && t.active == 0 && t.poles == 2;
}

}  // namespace

// Puts the whole record into the tutorial state. The order of the checks matters: the chip check
// sets pdOutputType and speedupType, which the filter check then matches against, and the
// frequency check sets the channel spacing read just after. The result is that of the filter check
// alone; 0 means the filter type did not match on entry.
int PLLContext::SetTutorialDesign() {
  flags |= kNewDesign;
  tutorialDataLoaded = 1;
  referenceLibraryFile = "User";
  vcoLibraryFile = "User";

  CheckTutorialFrequencies();
  CheckTutorialChip();
  CheckTutorialVCO();
  int result = CheckTutorialLoopFilterType();

  const double s = channelSpacing;
  referenceFrequency = kTutorialReference;
  freqDomainMinFrequency = 10;
  freqDomainMaxFrequency = 1e6;
  referenceKind = 1;
  analysisFrequency = 100e6;
  timeDomainStartFrequency = 100e6;
  opAmpKind = 0;
  timeDomainNewFrequency = 130e6;
  timeDomainMaxTimeStep = 1e-5;
  freqDomainPointsPerDecade = 10;
  timeDomainStopTime = 0.01;
  loFrequency = 0;
  referenceDivider = 1.0;
  legacyTranslationLoop = 0;
  pdFrequency = s;
  loKind = 1;

  loopFilter.phaseMargin = 45;
  // The loop scales with the spacing: 25 kHz gives a 2.5 kHz bandwidth and a second pole at 75
  // kHz.
  loopFilter.loopBandwidth = s * 0.1;
  loopFilter.designMode = LoopFilterContext::kPhaseMargin;
  loopFilter.pole2Present = 1;
  loopFilter.pole2 = 3 * s;
  return result;
}

int PLLContext::CheckTutorialFrequencies() {
  // Returns 1 when all values already match and changes nothing; one difference is enough to
  // rewrite the full set and return 0. The other checks report in the same way.
  if (maxOutputFrequency == kTutorialMax && minOutputFrequency == kTutorialMin &&
      channelSpacing == kTutorialSpacing && enteredSpacing == kTutorialSpacing &&
      pdFrequency == kTutorialSpacing && !IsReferenceFixed() && !(flags & kExternalPrescaler) &&
      referenceFrequency == kTutorialReference)
    return 1;
  maxOutputFrequency = kTutorialMax;
  minOutputFrequency = kTutorialMin;
  channelSpacing = kTutorialSpacing;
  enteredSpacing = kTutorialSpacing;
  pdFrequency = kTutorialSpacing;
  referenceFrequency = kTutorialReference;
  flags &= ~(kReferenceFixed | kExternalPrescaler);
  return 0;
}

int PLLContext::CheckTutorialChip() {
  if (chipLibraryFile == "Veltronic" && chipKind == 0 && chipName == "KSX5331" && pdOutputType == 0 &&
      speedupType == 0 && lockDetectType == 2 && chargePumpSupply == 5)
    return 1;
  chipLibraryFile = "Veltronic";
  chipKind = 0;
  // By its name, so that the record carries the chip's type as a record filled from the open design does.
  SetChipName("KSX5331");
  pdOutputType = 0;
  speedupType = 0;
  lockDetectType = 2;
  chargePumpSupply = 5;
  lockDetectFilter = 0;
  return 0;
}

int PLLContext::CheckTutorialReference() {
  referenceLibraryFile = "User";
  if (referenceKind == 1 && referenceFrequency == kTutorialReference) return 1;
  referenceKind = 1;
  referenceFrequency = kTutorialReference;
  return 0;
}

int PLLContext::CheckTutorialVCO() {
  vcoLibraryFile = "User";
  if (vcoKind == 1 && customVCOKv == kTutorialKv) return 1;
  vcoKind = 1;
  customVCOKv = kTutorialKv;
  return 0;
}

int PLLContext::CheckTutorialLoopFilterType() {
  if (IsTutorialFilterType(loopFilterType, pdOutputType, speedupType)) return 1;
  // The loop header has no step because GetNextLoopFilterType moves pos on. If no type in the list
  // matches, loopFilterType stays as it was and the result is still 0.
  for (LoopFilterTypePosition pos = GetFirstLoopFilterTypePosition(); pos;) {
    LoopFilterType t = GetNextLoopFilterType(pos);
    if (!IsTutorialFilterType(t, pdOutputType, speedupType)) continue;
    loopFilterType = t;  // the last match in the list wins
    loopFilterType.active = 0;
    loopFilterType.poles = 2;
  }
  return 0;
}
