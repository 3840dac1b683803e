// DividerSettings: reset, the offset-loop form and the frequencies the divider words give.
#include "design/DividerSettings.h"

#include <cmath>

// Holds one divider arrangement of the loop and derives frequencies from it. Reset gives the
// neutral state that the constructor starts from, and SetOffsetLoop overwrites every field for an
// offset loop. The getters only read those fields, so they follow whatever was set last. Reset
// leaves pdFrequency at 0, so it must be set before GetEffectiveTotalN divides by it.
void DividerSettings::Reset() {
  refFrequency = refDivider = vcoFrequency = outputFrequency = loFrequency = 0;
  totalN = n = 0;
  vcoDivider = 1;
  dividerPlacement = kNoVCODivider;
  vcoMultiplier = 1;
  fixedPrescaler = 0;
  pdFrequency = 0;
  offsetLoop = false;
  loMultiplier = 1;
  pdSignNegative = false;
  modulus = intPart = frac = modulus2 = frac2 = 0;
}

void DividerSettings::SetOffsetLoop(double vco, double lo, double ref, double pd, double pdSign,
                                    double loMult, double nValue, double divider) {
  refFrequency = ref;
  pdFrequency = pd;
  vcoFrequency = vco;
  loFrequency = lo;
  loMultiplier = loMult;
  vcoDivider = divider;
  refDivider = ref / pd;
  outputFrequency = vco / divider;
  totalN = n = nValue;
  dividerPlacement = kDividerOutsideLoop;
  vcoMultiplier = fixedPrescaler = 1;
  offsetLoop = true;
  pdSignNegative = pdSign < 0;
  modulus = intPart = frac = modulus2 = frac2 = 0;
}

// Without a modulus both fraction words are ignored. The second word adds a part of one step of
// the first: intWord 100, fracWord 1 of modulus 4 and frac2Word 1 of modulus2 2 give 100 + 1.5 / 4
// = 100.375.
double DividerSettings::GetOutputFrequency(int intWord, int fracWord, int frac2Word) const {
  double x = intWord;
  if (modulus > 0) {
    double fraction = fracWord;
    if (modulus2 > 0) fraction += static_cast<double>(frac2Word) / modulus2;
    x += fraction / modulus;
  }
  switch (dividerPlacement) {
    case kNoVCODivider:
      return (x * pdFrequency * fixedPrescaler + loFrequency) * vcoMultiplier;
    case kDividerInsideLoop:
      return x * pdFrequency * fixedPrescaler * vcoMultiplier;
    case kDividerOutsideLoop:
      return x * pdFrequency * fixedPrescaler * vcoMultiplier / vcoDivider;
    default:
      return 1000000;
  }
}

double DividerSettings::GetIFFrequency() const {
  return std::fabs(vcoFrequency - loMultiplier * loFrequency);
}

double DividerSettings::GetEffectiveTotalN() const {
  return (offsetLoop ? GetIFFrequency() : vcoFrequency) / pdFrequency;
}

double DividerSettings::GetFeedbackFactor() const {
  return dividerPlacement == kDividerInsideLoop ? vcoDivider * fixedPrescaler : fixedPrescaler;
}

// Counts one step of the first fraction word and leaves modulus2 out. With pdFrequency 1 MHz,
// modulus 4 and a feedback factor of 2 the step is 500 kHz.
double DividerSettings::GetVCOStep() const {
  double step = modulus > 0 ? pdFrequency / modulus : pdFrequency;
  return step * GetFeedbackFactor();
}

double DividerSettings::GetVCOToOutputRatio() const {
  switch (dividerPlacement) {
    case kNoVCODivider:
      return 1 / vcoMultiplier;
    case kDividerInsideLoop:
    case kDividerOutsideLoop:
      return vcoDivider / vcoMultiplier;
    default:
      return 1;
  }
}
