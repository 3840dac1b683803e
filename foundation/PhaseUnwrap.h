// Removal of the 360-degree jumps from a sequence of phases.
#pragma once

#include "foundation/Vector.h"

// Shifts each phase by whole turns so that no step to its (already unwrapped) predecessor
// exceeds 180 degrees; a step of exactly -180 is turned into +180.
void UnwrapPhaseDegrees(Vector<double>& v);
