// The libraries of a catalogue folder by file title, and the maker's own library.
#pragma once

#include <string>
#include <vector>

namespace platform {
class StatusBox;
}

// The maker's own library, read before the others.
inline constexpr const char* kMakerLibraryTitle = "Veltronic";

// Titles (names without extension) of the files, not folders, of `folder`
// whose extension is `extension` (".lib"), in listing order: by name without
// regard to case, so every run reads them alike.
std::vector<std::string> ListLibraryTitles(const std::string& folder, const std::string& extension);

// The chip catalogue knows its maker's library in any letter case.
bool IsMakerLibraryNoCase(const std::string& title);

// Recompiles the cache (".sfm") of every library (".lib") of `folder` that
// `isStale` finds out of date, telling `status` (may be null) what it does.
// A library that fails to compile has said why; the others still compile.
void RefreshLibraryCaches(const std::string& folder, platform::StatusBox* status,
                          bool (*isStale)(const std::string& library, const std::string& cache),
                          bool (*compile)(const std::string& library, const std::string& cache));
