// "Add Chip Library Update": which kind of chip library a chosen file is, checked by opening it.
#pragma once

#include <string>

enum class ChipLibraryUpdate {
  kIgnored,     // a restricted file whose name lacks "NDA": left alone without a word
  kInvalid,     // not readable as a chip library of its kind
  kRestricted,  // a valid ".lix" library
  kOrdinary,    // any other valid chip library
};

constexpr const char* kNotAChipLibrary = "Not a valid chip library file";

// Opens the file as a chip library, in restricted mode for a ".lix" file; nothing is shown.
ChipLibraryUpdate CheckChipLibraryUpdate(const std::string& path);
