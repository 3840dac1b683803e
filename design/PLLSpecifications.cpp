// Parameters, divider and VCO-frequency queries, divider settings and the channel grid of the frequency plan.
#include "design/PLLSpecifications.h"

#include <cmath>
#include <limits>

#include "design/DividerSettings.h"
#include "design/MultibandDesign.h"
#include "design/SpecificationsHost.h"
#include "design/TranslationLoopConfig.h"

namespace {

// A counter word from a double that a damaged plan (no PD frequency, an absurd modulus) may have
// pushed past any counter: such a word has no meaning, so it is 0 rather than an undefined cast.
int ToWord(double x) {
  // The limits are one beyond the int range because the cast truncates: 2147483647.5 still fits.
  // The test is negated so that NaN, which fails both comparisons, also gives 0.
  if (!(x > std::numeric_limits<int>::min() - 1.0 && x < std::numeric_limits<int>::max() + 1.0)) return 0;
  return static_cast<int>(x);
}

}  // namespace

PLLSpecifications::PLLSpecifications(YAWorkbookDocObject* owner) : YADataSource(owner) {
  pdFreq.Init("PD Freq.", this, kPDFreq, "Hz", 25000, 0x30, kHelpId);
  refDivider.Init("Ref Divider", this, kRefDivider, "", 400, 0x1, kHelpId);
  refDivExt.Init("Ref Div (Ext)", this, kRefDivExt, "", 1, 0, kHelpId);
  // The option index carries the meaning: FillPDInfo takes index 1 as doubler on, so the order of
  // the two options must stay.
  refDoubler.Init("Ref Doubler", this, kRefDoubler, nullptr, ELModelFlags::StringArray, kHelpId);
  refDoubler.SetArrayOptionCount(2);
  refDoubler.SetArrayOption(0, "disabled");
  refDoubler.SetArrayOption(1, "enabled");
  refDoubler.SelectIndex(0, 0);
  designFreq.Init("Design Freq", this, kDesignFreq, "Hz", 1.14e8, 0x200830, kHelpId);
  minFreq.Init("Min Freq", this, kMinFreq, "Hz", 100e6, 0x30, kHelpId);
  maxFreq.Init("Max Freq", this, kMaxFreq, "Hz", 130e6, 0x30, kHelpId);
  channelSpacing.Init("Channel Spc.", this, kChannelSpacing, "Hz", 25000, 0x30, kHelpId);
  channelSpacing.SetPrecision(4, 0);
  modulus.Init("Modulus", this, kModulus, "", 1, 0x1, kHelpId);
  modulus.SetStepIncrement(1);
  modulus2.Init("Modulus2", this, kModulus2, "", 1, 0x1, kHelpId);
  modulus2.SetStepIncrement(1);
}

// The list may already be gone: the parameters do not reach back into their rows.
PLLSpecifications::~PLLSpecifications() {
  multibandDesign.reset();
  translationLoop.reset();
}

bool PLLSpecifications::GetVCOPrescaler(int* ratio, double* maxFrequency) const {
  // A ratio of 0 or less means no prescaler; the outputs are then left untouched.
  if (vcoPrescalerRatio <= 0) return false;
  if (ratio) *ratio = vcoPrescalerRatio;
  if (maxFrequency) *maxFrequency = vcoPrescalerMaxFrequency;
  return true;
}

// A multiband design may exist with an empty band list, so the pointer alone does not answer this.
bool PLLSpecifications::HasBands() const { return multibandDesign && multibandDesign->count > 0; }

bool PLLSpecifications::InMultibandVCORange(double f) const {
  return multibandDesign && multibandDesign->vcoMin <= f && f <= multibandDesign->vcoMax;
}

int PLLSpecifications::GetVCODividerAt(double f) const {
  // The translation loop takes precedence over the bands, and the bands over the plain divider.
  // Here f is an output frequency; a translation loop that finds no divider for it gives 1.
  if (translationLoop) {
    double vco = 0, divider = 0;
    return translationLoop->FindDivider(f, &vco, &divider) ? static_cast<int>(divider) : 1;
  }
  if (multibandDesign) return multibandDesign->GetVCODividerAt(f);
  return vcoDivider;
}

int PLLSpecifications::GetOutsideDividerAt(double f) const {
  return IsVCODividerOutsideLoop() ? GetVCODividerAt(f) : 1;
}

int PLLSpecifications::GetInsideDividerAt(double f) const {
  if (!IsVCODividerInsideLoop()) return 1;
  return multibandDesign ? multibandDesign->GetVCODividerAt(f) : vcoDivider;
}

int PLLSpecifications::GetVCODividerAtVCOFrequency(double f) const {
  if (multibandDesign) {
    // Searches by VCO frequency, unlike GetVCODividerAt, which takes the output frequency. Passing
    // the wrong kind can pick another band or none.
    const FreqBand* band = multibandDesign->FindBandForVCOFrequency(f);
    return band ? band->vcoDivider : 1;
  }
  return vcoDivider;
}

int PLLSpecifications::GetVCOMultiplierAt(double f) const {
  if (multibandDesign) {
    for (const FreqBand* b = multibandDesign->head; b; b = b->next)
      if (b->fmin <= f && f <= b->fmax) return b->vcoMultiplier;
    return 1;
  }
  return vcoMultiplier;
}

float PLLSpecifications::GetDividerToMultiplierRatio(double f) const {
  // The casts avoid integer division: divider 3 with multiplier 2 gives 1.5, not 1.
  return static_cast<float>(GetVCODividerAt(f)) / static_cast<float>(GetVCOMultiplierAt(f));
}

double PLLSpecifications::GetMaxVCOFrequency() const {
  if (translationLoop) return translationLoop->vcoRange.high;
  if (multibandDesign) return multibandDesign->vcoMax;
  return GetMaxFrequency() * vcoDivider / vcoMultiplier;
}

double PLLSpecifications::GetMinVCOFrequency() const {
  if (translationLoop) return translationLoop->vcoRange.low;
  if (multibandDesign) return multibandDesign->vcoMin;
  return GetMinFrequency() * vcoDivider / vcoMultiplier;
}

double PLLSpecifications::GetMaxChipInputFrequency() const {
  if (translationLoop) return translationLoop->GetMaxChipInputFrequency();
  if (multibandDesign) return IsVCODividerOutsideLoop() ? multibandDesign->vcoMax : GetMaxFrequency();
  double f = GetMaxFrequency() / (static_cast<double>(vcoMultiplier) * feedbackDivision);
  // A divider outside the loop leaves the chip looking at the undivided VCO signal, so the output
  // frequency is scaled back up: 130 MHz with multiplier 1, feedback division 4 and outside
  // divider 2 gives 65 MHz.
  if (IsVCODividerOutsideLoop()) f *= vcoDivider;
  return f;
}

double PLLSpecifications::GetMinChipInputFrequency() const {
  if (translationLoop) return translationLoop->GetMinChipInputFrequency();
  if (multibandDesign) return IsVCODividerOutsideLoop() ? multibandDesign->vcoMin : GetMinFrequency();
  double f = GetMinFrequency() / (static_cast<double>(vcoMultiplier) * feedbackDivision);
  if (IsVCODividerOutsideLoop()) f *= vcoDivider;
  return f;
}

double PLLSpecifications::GetDesignVCOFrequency() const {
  const double f = GetDesignFrequency();
  // With a multiband design the design frequency already is a VCO frequency, as
  // GetDesignFrequencySettings also assumes, so nothing is converted.
  if (multibandDesign) return f;
  return f / GetVCOMultiplierAt(f) * GetVCODividerAtVCOFrequency(f);
}

double PLLSpecifications::GetDefaultDesignFrequency() const {
  if (frequencyOptions & kDesignIsVCOFrequency) {
    double v = 0;
    if (HasBands()) v = std::sqrt(multibandDesign->vcoMax * multibandDesign->vcoMin);
    // Overrides the value from the bands when both exist. A result of 0 counts as no answer and
    // falls through to the output range.
    if (translationLoop) v = translationLoop->GetDesignVCOFrequency();
    if (v != 0) return v;
  }
  // Geometric mean, so 100 and 130 MHz give about 114.02 MHz rather than 115; fabs keeps the root
  // real if one limit is negative.
  return std::sqrt(std::fabs(GetMaxFrequency() * GetMinFrequency()));
}

double PLLSpecifications::GetCentreFrequency() const {
  if (translationLoop) return translationLoop->GetDesignOutputFrequency(nullptr);
  return SnapToChannel(std::sqrt(GetMinFrequency() * GetMaxFrequency()), nullptr);
}

void PLLSpecifications::FillDividerSettings(double f, DividerSettings* s, bool fIsVCO) const {
  if (!s) return;
  if (translationLoop) {
    translationLoop->GetSettingsForFrequency(s, f, fIsVCO);
    return;
  }
  // Without a manager the reference is taken as 0 and the prescaling as 1.
  s->refFrequency = manager ? manager->GetReferenceFrequency() : 0;
  s->pdFrequency = GetPDFrequency();
  s->refDivider = s->refFrequency / s->pdFrequency;
  s->loFrequency = 0;
  s->fixedPrescaler = manager ? manager->GetFixedPrescaling() : 1;
  s->vcoDivider = s->vcoMultiplier = 1;
  s->dividerPlacement = static_cast<int>(vcoDividerMode & 3);
  if (!fIsVCO) {
    s->outputFrequency = f;
    s->vcoDivider = GetVCODividerAt(f);
    s->vcoMultiplier = GetVCOMultiplierAt(f);
    s->vcoFrequency = s->vcoDivider / s->vcoMultiplier * f;
  } else {
    s->vcoFrequency = f;
    if (multibandDesign) {
      const FreqBand* band = multibandDesign->FindBandForVCOFrequency(f);
      // A VCO frequency outside all bands uses the first band; with no bands at all, divider and
      // multiplier stay 1.
      if (!band) band = multibandDesign->head;
      if (band) {
        s->vcoDivider = band->vcoDivider;
        s->vcoMultiplier = band->vcoMultiplier;
      }
    } else {
      s->vcoDivider = GetVCODividerAt(f);
      s->vcoMultiplier = GetVCOMultiplierAt(f);
    }
    s->outputFrequency = f / (s->vcoDivider / s->vcoMultiplier);
  }
  switch (s->dividerPlacement) {
    case 0:
      s->vcoDivider = 1;
      s->totalN = (s->vcoFrequency - s->loFrequency) / s->pdFrequency;
      s->n = s->totalN / s->fixedPrescaler;
      break;
    case DividerSettings::kDividerInsideLoop:
      s->totalN = s->vcoFrequency / s->pdFrequency;
      // The counter sees the VCO after the inside divider, so n is smaller than totalN: 260 MHz
      // VCO, 1 MHz PD, divider 2 and no prescaling give totalN 260 and n 130.
      s->n = s->totalN / (s->vcoDivider * s->fixedPrescaler);
      break;
    case DividerSettings::kDividerOutsideLoop:
      s->totalN = s->vcoFrequency / s->pdFrequency;
      s->n = s->totalN / s->fixedPrescaler;
      break;
    default:
      break;
  }
  if (pllType != 1) {
    // Integer mode rounds n to the nearest whole number and clears the fractional words.
    s->intPart = ToWord(std::floor(s->n + 0.5));
    s->frac = s->frac2 = s->modulus = s->modulus2 = 0;
    return;
  }
  s->modulus = ToWord(modulus.Value());
  // Fractional mode takes the floor, so that the remainder goes to the fraction: n = 100.4 with
  // modulus 5 gives 100 and 2.
  s->intPart = ToWord(std::floor(s->n));
  const double m = (s->n - s->intPart) * s->modulus;
  if (frequencyOptions & kSecondModulus) {
    s->modulus2 = ToWord(modulus2.Value());
    // The first word is cut, not rounded, because the second carries what is left: n = 100.45 with
    // moduli 10 and 4 gives m = 4.5, so the words are 4 and 2.
    s->frac = ToWord(std::floor(m));
    s->frac2 = ToWord(std::floor((m - s->frac) * s->modulus2 + 0.5));
  } else {
    s->modulus2 = 0;
    s->frac = ToWord(std::floor(m + 0.5));
    s->frac2 = 0;
  }
  // A word that rounds up to its modulus is a carry, not a valid word.
  if (s->modulus2 > 0 && s->frac2 >= s->modulus2) {
    // The second word carries first, because raising frac may bring it to its own modulus, which
    // the next test then catches.
    s->frac2 -= s->modulus2;
    ++s->frac;
  }
  if (s->modulus > 0 && s->frac >= s->modulus) {
    // For example, n = 100.99 with modulus 10 rounds to a word of 10, which becomes 101 and 0.
    s->frac -= s->modulus;
    ++s->intPart;
  }
}

double PLLSpecifications::SnapToChannel(double f, DividerSettings* s) const {
  const double lo = GetMinFrequency(), hi = GetMaxFrequency();
  double c = f;
  if (c < lo) c = lo;
  if (c > hi) c = hi;
  if (translationLoop) {
    // With a translation loop there is no rounding to the channel grid: the clamped frequency is
    // returned, or the output frequency the loop settles on when settings are asked for.
    if (!s) return c;
    translationLoop->GetSettingsForFrequency(s, c, false);
    return s->outputFrequency;
  }
  const double w = GetChannelSpacing();
  double result = c;
  // Without a positive spacing there is no grid to snap to.
  if (w > 0) {
    double g = std::floor(c / w + 0.5) * w;  // anchored at 0 Hz
    if (g < lo) g += w;
    if (g > hi) g -= w;
    // Stepping back down in a range narrower than one step can land below the minimum, so the
    // minimum is used instead.
    result = g > lo ? g : lo;
  }
  if (s) FillDividerSettings(result, s, false);
  return result;
}

void PLLSpecifications::GetDesignFrequencySettings(DividerSettings* s) const {
  if (translationLoop) {
    translationLoop->GetDesignTotalN(s);
    return;
  }
  // The last argument is true for a multiband design because its design frequency is a VCO
  // frequency.
  FillDividerSettings(GetDesignFrequency(), s, (vcoDividerMode & kMultiband) != 0);
}

void PLLSpecifications::ApplyDividerSettings(const DividerSettings& s) {
  pdFreq.SetValue(s.pdFrequency, 1);
  // The external divider follows from the two frequencies: 10 MHz over 25 kHz gives 400.
  refDivExt.SetValue(s.refFrequency / s.pdFrequency, 1);
}

void PLLSpecifications::FillPDInfo(SpecificationsPDInfo* info) const {
  if (!info) return;
  info->pdFrequency = GetPDFrequency();
  info->refDoublerActive = refDoublerAvailable && refDoubler.GetCurrentIndex() == 1;
  info->dividerMode = vcoDividerMode;
  info->outsideDivider = info->insideDivider = 1;
  const int placement = static_cast<int>(vcoDividerMode & 3);
  // The divider may vary with frequency, so it is taken at the analysis frequency if there is a
  // manager, else at the design frequency.
  const double f = manager ? manager->GetAnalysisFrequency() : GetDesignFrequency();
  if (placement == 1) info->insideDivider = GetVCODividerAt(f);
  if (placement == 2) info->outsideDivider = GetVCODividerAt(f);
}

void PLLSpecifications::ConnectInputs() {
  if (!manager) return;
  // Either source may be absent; the plan registers as a user of those that exist.
  if (YADataSource* reference = manager->GetReferenceSource()) reference->AddUser(this, 0x2, 1);
  if (YADataSource* prescaler = manager->GetPrescalerSource()) prescaler->AddUser(this, 0xFFFFFFFF, 1);
}
