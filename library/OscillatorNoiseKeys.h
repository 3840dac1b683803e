// Reading the phase-noise keys of a VCO or reference-oscillator model into its phase-noise description.
#pragma once

#include "design/VCOContext.h"

class PLLDefaults;
class PhaseNoiseData;
class SymbolParser;

// Chooses the model by the keys present (PNCorner, PNOffsetFreq, QLoaded,
// PNTable, the last present winning) and reads its values. With `bands` (a
// VCO's tuning bands) a PNTable array of one table per band gives each band
// its own description. Table faults throw the key-check errors 303, 304, 305
// and 307.
void ReadOscillatorNoiseKeys(SymbolParser& parser, PhaseNoiseData& noise,
                             Vector<VCOContext::VCOTuningBand>* bands, const PLLDefaults& defaults);
