// Naming the record of the template file in which reading failed.
#pragma once

#include <string>

#include "platform/core/Archive.h"

// Case blocks nest inside members; a file nested deeper than this is refused
// rather than read by ever deeper recursion.
constexpr int kMaxTemplateNesting = 32;

// Rethrows a failure from inside a record with the record named in front, so
// that the outermost message reads from the file's top record down to the byte.
[[noreturn]] inline void RethrowInRecord(const platform::ArchiveError& error, const std::string& record) {
  throw platform::ArchiveError(record + ": " + error.Message(), error.File());
}

// "member record 3" or, once the record's name has been read, "member record 3 \"Kv\"".
inline std::string RecordLabel(const char* kind, int number, const std::string& name) {
  std::string label = std::string(kind) + " record " + std::to_string(number);
  if (!name.empty()) label += " \"" + name + "\"";
  return label;
}
