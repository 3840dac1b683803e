// Chip short-form caches: one ".sfm" file beside each chip library, compiled when stale and read back.
#pragma once

#include <string>

#include "foundation/Slist.h"
#include "library/PLLChipShortform.h"

// The fewest bytes a cache record of any schema takes (schema 1, empty texts,
// no prescaler options); bounds the record count read from a file.
constexpr std::size_t kMinChipShortformBytes = 111;

// "T.lib" has its cache "T.sfm" in the same folder.
std::string ChipCachePath(const std::string& libraryPath);
// The library's file name without folder and extension.
std::string ChipLibraryTitle(const std::string& libraryPath);

// True when the cache or the library is missing, or the library was written after the cache.
bool IsChipCacheStale(const std::string& libraryPath, const std::string& cachePath);

// Writes the cache of one library in place of any old one, in the library's
// chip order. A chip whose record cannot be read has been reported by the
// library and is left out. False when the library cannot be opened (nothing is
// written) or the file could not be written (the old cache, if any, stays as it was).
bool CompileChipCache(const std::string& libraryPath, const std::string& cachePath);

// Appends the cache's short forms to `out`, each carrying `title` as its
// library. Throws platform::ArchiveError, leaving `out` as it was, for a file
// that cannot be read, ends early, holds a damaged record, claims more
// records than it can hold, or was written by a newer program.
void ReadChipCache(const std::string& cachePath, const std::string& title, Slist<PLLChipShortform>& out);

// The short forms of one chip library: the cache is compiled when stale, and
// compiled again once when it cannot be read. False, with `out` unchanged,
// when no readable cache results or a stale cache cannot be compiled.
bool LoadChipLibraryShortforms(const std::string& libraryPath, Slist<PLLChipShortform>& out);
