// Chip short-form caches: compiling a library's ".sfm" file from its chip records and reading it back.
#include "library/ChipShortformCache.h"

#include <filesystem>
#include <memory>

#include "design/PLLChipData.h"
#include "library/EncChipLibManager.h"
#include "platform/core/Archive.h"
#include "platform/core/FileTime.h"
#include "platform/core/SaveFile.h"

std::string ChipCachePath(const std::string& libraryPath) {
  return std::filesystem::path(libraryPath).replace_extension(".sfm").string();
}

std::string ChipLibraryTitle(const std::string& libraryPath) {
  return std::filesystem::path(libraryPath).stem().string();
}

bool IsChipCacheStale(const std::string& libraryPath, const std::string& cachePath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(cachePath, ec)) return true;
  // A cache outliving its library describes nothing that can be read.
  if (!std::filesystem::is_regular_file(libraryPath, ec)) return true;
  return platform::IsWrittenAfter(libraryPath, cachePath);
}

bool CompileChipCache(const std::string& libraryPath, const std::string& cachePath) {
  EncChipLibManager library;
  // The library has shown why it cannot be opened; an empty cache would hide it from then on.
  if (!library.Open(libraryPath)) return false;
  // The count goes first but is known only after every chip was tried.
  platform::Archive records = platform::Archive::ForStoring(cachePath);
  std::uint32_t written = 0;
  for (const std::string& name : library.GetChipNames()) {
    PLLChipData chip;
    if (!library.ReadChip(name, [&chip](platform::Archive& payload) { chip.Serialize(payload); })) continue;
    PLLChipShortform shortform;
    shortform.FillFrom(chip);
    shortform.Serialize(records);
    ++written;
  }
  platform::Archive file = platform::Archive::ForStoring(cachePath);
  file.WriteUInt32(written);
  file.WriteBytes(records.Bytes());
  return static_cast<bool>(platform::SaveArchive(cachePath, file));
}

void ReadChipCache(const std::string& cachePath, const std::string& title, Slist<PLLChipShortform>& out) {
  platform::Archive ar = platform::Archive::FromFile(cachePath);
  const std::size_t count = ar.CheckCount(ar.ReadUInt32(), kMinChipShortformBytes);
  Slist<PLLChipShortform> read;
  for (std::size_t i = 0; i < count; ++i) {
    auto shortform = std::make_unique<PLLChipShortform>();
    shortform->Serialize(ar);
    shortform->libraryTitle = title;
    read.Append(shortform.release());
  }
  while (PLLChipShortform* s = read.head) {
    read.Remove(s);
    out.Append(s);
  }
}

bool LoadChipLibraryShortforms(const std::string& libraryPath, Slist<PLLChipShortform>& out) {
  const std::string cachePath = ChipCachePath(libraryPath);
  const std::string title = ChipLibraryTitle(libraryPath);
  if (IsChipCacheStale(libraryPath, cachePath) && !CompileChipCache(libraryPath, cachePath)) return false;
  try {
    ReadChipCache(cachePath, title, out);
    return true;
  } catch (const platform::ArchiveError&) {
    // A damaged cache, or one from a newer program, is only a copy of the library.
  }
  if (!CompileChipCache(libraryPath, cachePath)) return false;
  try {
    ReadChipCache(cachePath, title, out);
    return true;
  } catch (const platform::ArchiveError&) {
    return false;
  }
}
