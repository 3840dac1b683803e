// Reading the 16-bit version that opens every stored record of the design.
#include "design/RecordVersion.h"

#include <string>

// Consumes the version number at the archive's current position and returns it, so that the
// calling serializer can decide which later fields exist; values from 1 up to and including
// current pass.
std::int16_t ReadRecordVersion(platform::Archive& ar, const char* record, int current) {
  std::int16_t version = ar.ReadInt16();
  if (version > current) {
    ar.Fail(std::string(record) + " record of version " + std::to_string(version) +
            " was written by a newer version of the program (this one reads up to version " +
            std::to_string(current) + ")");
  }
  if (version < 1) {
    ar.Fail(std::string(record) + " record has the invalid version " + std::to_string(version) +
            " (the file is damaged)");
  }
  return version;
}
