// Archive form of an Interval inside the design's records: low bound, then high bound.
#pragma once

#include "foundation/Interval.h"
#include "platform/core/Archive.h"

// Stores or loads the two bounds as 8-byte doubles, low first.
void SerializeInterval(platform::Archive& ar, Interval& range);
