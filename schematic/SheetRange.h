// The range of coordinates and lengths a sheet holds, and the checked reading of them from files.
#pragma once

#include <cstdint>
#include <string>

#include "schematic/DrawGeometry.h"

namespace platform {
class Archive;
}

// Ten metres in the sheets' 0.1 mm units: far beyond any page, yet small enough that the bounds made of a
// few such values, pen widths, label extents and scaled symbol sizes stay well inside int.
inline constexpr int kSheetCoordinateLimit = 100000;

inline bool IsSheetCoordinate(std::int64_t v) {
  return v >= -kSheetCoordinateLimit && v <= kSheetCoordinateLimit;
}

// The reason a value read from a file is refused, naming what it was: "<what> <v> lies outside the
// sheet (at most 100000 from the origin)".
std::string SheetRangeReason(const char* what, std::int64_t v);

// A 32-bit coordinate or length; one outside the sheet fails the archive with the reason.
std::int32_t ReadSheetCoordinate(platform::Archive& ar, const char* what);
DrawPoint ReadSheetPoint(platform::Archive& ar, const char* what);
// For the text form: throws PWS_error with the reason when `v` lies outside the sheet.
int CheckSheetCoordinate(std::int64_t v, const char* what);
