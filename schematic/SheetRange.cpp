// Refusing coordinates from files that no sheet can hold, before any bounds are worked out from them.
#include "schematic/SheetRange.h"

#include "foundation/Exceptions.h"
#include "platform/core/Archive.h"

std::string SheetRangeReason(const char* what, std::int64_t v) {
  return std::string(what) + " " + std::to_string(v) + " lies outside the sheet (at most " +
         std::to_string(kSheetCoordinateLimit) + " from the origin)";
}

std::int32_t ReadSheetCoordinate(platform::Archive& ar, const char* what) {
  const std::int32_t v = ar.ReadInt32();
  if (!IsSheetCoordinate(v)) ar.Fail(SheetRangeReason(what, v));
  return v;
}

DrawPoint ReadSheetPoint(platform::Archive& ar, const char* what) {
  DrawPoint p;
  p.x = ReadSheetCoordinate(ar, what);
  p.y = ReadSheetCoordinate(ar, what);
  return p;
}

int CheckSheetCoordinate(std::int64_t v, const char* what) {
  if (!IsSheetCoordinate(v)) {
    // PWS_error keeps a pointer-free copy of its text.
    const std::string reason = SheetRangeReason(what, v);
    throw PWS_error(reason.c_str());
  }
  return static_cast<int>(v);
}
