// VCODesignFigures: the figures of a design record that the VCO design test reads.
#include "design/PLLContext.h"
#include "library/VCOShortform.h"

VCODesignFigures VCODesignFigures::Of(const PLLContext& design) {
  VCODesignFigures f;
  f.maxOutputFrequency = design.maxOutputFrequency;
  f.minOutputFrequency = design.minOutputFrequency;
  f.usesVCODivider = design.HasVCODivider();
  f.vcoDivider = design.vcoDivider;
  f.vcoMultiplier = design.vcoMultiplier;
  f.fixedFrequency = design.IsFixedFrequency() != 0;
  f.minTuningVoltage = design.GetMinTuningVoltage();
  f.maxTuningVoltage = design.GetMaxTuningVoltage();
  return f;
}
