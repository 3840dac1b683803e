// ChipLibraryIndex: every chip of the chip libraries in one folder and the library file that holds it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "library/EncChipLibManager.h"

// Scans a folder once and remembers chip names and files; reading and
// deciphering is left to a fresh EncChipLibManager per call, so nothing read
// from a library is kept here.
class ChipLibraryIndex {
 public:
  static constexpr int kStandardKind = 1;    // "*.lib" in the chip library folder
  static constexpr int kRestrictedKind = 2;  // "*.lix" in the restricted chip folder

  ChipLibraryIndex() = default;
  virtual ~ChipLibraryIndex() = default;

  int BuildNDAIndex();
  int BuildStandardIndex();
  // Adds the libraries of the folder in file-name order (a later file wins a
  // chip name both list); returns the number of names indexed so far.
  int Build(const std::string& folder, int kind);
  void AddLibraryFile(const std::string& fileName);
  // 0 when the chip is not indexed; otherwise EncChipLibManager::ReadChip of
  // the library that lists it.
  int ReadChip(const std::string& chipName, const ChipRecordReader& reader) const;
  // Replaces the contents of `names` with every indexed name, in order.
  void GetChipNames(std::vector<std::string>& names) const { names = chipNames_; }
  bool Contains(const std::string& chipName) const;

  int Kind() const { return kind_; }
  const std::string& Folder() const { return folder_; }
  // True when a file name matches the kind's pattern.
  static bool MatchesPattern(const std::string& fileName, int kind);

 private:
  int kind_ = 0;
  std::string folder_;
  std::vector<std::string> chipNames_;
  std::map<std::string, std::string> chipFiles_;
};
