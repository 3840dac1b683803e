// ChipLibraryIndex: folder scan, per-library indexing and chip lookup.
#include "library/ChipLibraryIndex.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "library/LibraryHost.h"

// Indexes the chips of one folder's library files by name, so that a chip can later be read from
// the file that lists it. Build collects and sorts the matching file names, and AddLibraryFile
// opens each one and records its chips. ReadChip then opens the recorded file again, using the
// folder and kind of the latest Build.
int ChipLibraryIndex::BuildNDAIndex() {
  return Build(GetLibraryHost().GetAppPath(kRestrictedChipFolder), kRestrictedKind);
}

int ChipLibraryIndex::BuildStandardIndex() {
  return Build(GetLibraryHost().GetAppPath(kChipLibraryFolder), kStandardKind);
}

bool ChipLibraryIndex::MatchesPattern(const std::string& fileName, int kind) {
  // The extension is matched without regard to case, as the shell's pattern
  // match does for libraries copied from elsewhere.
  const std::string extension = kind == kRestrictedKind ? ".lix" : ".lib";
  // Without this test, a name shorter than the extension would make the iterator below start
  // before the text.
  if (fileName.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), fileName.end() - extension.size(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

int ChipLibraryIndex::Build(const std::string& folder, int kind) {
  kind_ = kind;
  folder_ = folder;
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  std::vector<std::string> files;
  std::error_code ec;
  if (!folder.empty()) {
    // The error-code overloads do not throw: a missing or unreadable folder just ends the loop.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (it->is_directory(typeError)) continue;
      std::string name = it->path().filename().string();
      if (MatchesPattern(name, kind)) files.push_back(name);
    }
  }
  // Directory order differs between file systems; name order keeps "the later
  // library wins" the same everywhere.
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) AddLibraryFile(name);
  // Counts list entries, so a chip found in two files counts twice, although chipFiles_ holds it
  // once.
  return static_cast<int>(chipNames_.size());
}

void ChipLibraryIndex::AddLibraryFile(const std::string& fileName) {
  EncChipLibManager manager;
  if (kind_ == kRestrictedKind) manager.SetNDAMode(1);
  manager.Open(folder_ + fileName);
  for (const std::string& name : manager.GetChipNames()) {
    chipNames_.push_back(name);
    // Assignment rather than insert, so a later file replaces an earlier one.
    chipFiles_[name] = fileName;
  }
}

int ChipLibraryIndex::ReadChip(const std::string& chipName, const ChipRecordReader& reader) const {
  auto found = chipFiles_.find(chipName);
  if (found == chipFiles_.end()) return 0;
  EncChipLibManager manager;
  if (kind_ == kRestrictedKind) manager.SetNDAMode(1);
  manager.Open(folder_ + found->second);
  return manager.ReadChip(chipName, reader);
}

bool ChipLibraryIndex::Contains(const std::string& chipName) const { return chipFiles_.count(chipName) != 0; }
