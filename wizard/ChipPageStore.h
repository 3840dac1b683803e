// ChipPageStore: the chip page's last checks before it is left and what it writes into the record besides the
// chip.
#pragma once

class ChipModulus;
class PLLChipData;
class PLLChipShortform;
class PLLContext;
struct ChipConfigEntry;
struct ChipFigures;

namespace ChipPageStore {

// What the page holds when Next or Finish checks it.
struct PageState {
  // -1: the chosen chip is not valid for the design.
  int chipStatus = 0;
  bool libraryMissing = false;
  int speedupType = 0;
  int lockDetectType = 0;
  bool tutorial = false;
  // The fractional-N modulus; null for integer-N designs.
  const ChipModulus* modulus = nullptr;
  double pdFrequency = 0;
};

// The checks in order, each with its message; 1 when the page may be left.
// A tutorial design whose chip was changed gets the tutorial chip back.
int Validate(PLLContext& design, const PLLChipData& chip, const PageState& page);

// After the checks pass: the /N-prescaler option of the chip follows the
// first configuration of `summary` (null: the chip has no summary), then the
// figures and the modulus go into the record as the design type uses them,
// with the in-band noise estimate and its VCO frequency.
// A fractional-N single frequency without phase-detector entry keeps the
// modulus typed on the page too.
void StoreFigures(PLLContext& design, PLLChipData& chip, const PLLChipShortform* summary,
                  const ChipFigures& figures, const ChipModulus* modulus);

// FSK modulation, the integrated VCO as the design's VCO, the chip's forms of
// the speed-up type, the op amp of the chips with an integrated one, and the
// warning of a phase-detector frequency that needs a calibration procedure.
void StoreChipSettings(PLLContext& design, const PLLChipData& chip);
// The same with the selected configuration (null: none) stored before the warning.
void StoreChipSettings(PLLContext& design, PLLChipData& chip, const ChipConfigEntry* configuration);

// The selected configuration: the chip's prescaler setting, the VCO divider or
// the multi-band table (not for the maker's VCO modules), and the chip
// configuration and variable-prescaler flags, with the message the latter asks for.
void StoreConfiguration(PLLContext& design, PLLChipData& chip, const ChipConfigEntry& entry);

}  // namespace ChipPageStore
