// Reading the 16-bit version that opens every stored record of the design.
#pragma once

#include <cstdint>

#include "platform/core/Archive.h"

// Reads the version and refuses one that this program did not write: above
// `current` the record comes from a newer program, below 1 the data is damaged.
// Both throw the archive's error naming the record.
std::int16_t ReadRecordVersion(platform::Archive& ar, const char* record, int current);
