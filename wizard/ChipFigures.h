// ChipFigures: the loop figures of one divider configuration: phase-detector frequency, spacing and noise
// floor.
#pragma once

#include <string>

class PLLChipData;
class PLLContext;
struct ChipConfigEntry;

struct ChipFigures {
  double pdFrequency = 0;
  double channelSpacing = 0;
  // In-band phase-noise floor, dBc/Hz.
  double noiseFloor = 0;
  std::string notes;
  bool showSpacing = true;
  // Blue marks a figure the configuration changed from what was entered.
  bool pdBlue = false;
  bool spacingBlue = false;
  bool notesBlue = false;
  double vcoLow = 0;
  double vcoHigh = 0;
  // The VCO frequency of the estimate and the in-band noise there.
  double estimateVCOFrequency = 0;
  double inBandNoise = 0;

  // For `entry` (null: the chip's one configuration), the modulus value and the chip's fixed MOD1 (0: none).
  static ChipFigures Compute(const PLLContext& design, const PLLChipData& chip, const ChipConfigEntry* entry,
                             double modulus, int mod1);
};
