// The libraries of a catalogue folder by file title, and the maker's own library.
#pragma once

#include <string>
#include <vector>

// The maker's own library, read before the others.
inline constexpr const char* kMakerLibraryTitle = "Veltronic";

// Titles (names without extension) of the files, not folders, of `folder`
// whose extension is `extension` (".lib"), in listing order: by name without
// regard to case, so every run reads them alike.
std::vector<std::string> ListLibraryTitles(const std::string& folder, const std::string& extension);

// The chip catalogue knows its maker's library in any letter case.
bool IsMakerLibraryNoCase(const std::string& title);
