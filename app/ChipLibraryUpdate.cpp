// "Add Chip Library Update": the kind of a chosen file and the installer hook.
#include "app/ChipLibraryUpdate.h"

#include <cctype>

#include "library/EncChipLibManager.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
  return true;
}

}  // namespace

ChipLibraryUpdate CheckChipLibraryUpdate(const std::string& path) {
  const bool restricted = EndsWithNoCase(path, ".lix");
  // The restricted reader takes only names that say they are restricted.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (restricted && name.find("NDA") == std::string::npos) return ChipLibraryUpdate::kIgnored;
  // A name without a '.' would be taken as a library of the program's own folder.
  if (path.find('.') == std::string::npos) return ChipLibraryUpdate::kInvalid;
  EncChipLibManager reader;
  reader.SetNDAMode(restricted ? 1 : 0);
  reader.SetQuiet(1);
  if (!reader.Open(path)) return ChipLibraryUpdate::kInvalid;
  return restricted ? ChipLibraryUpdate::kRestricted : ChipLibraryUpdate::kOrdinary;
}
