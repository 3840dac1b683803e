// The program's library folders over the build's data folder, whose keys/ holds the installed key:
// the shipped libraries as the program finds them.
#pragma once

#include <string>
#include <vector>

#include "library/LibraryHost.h"

class ShippedDataFolders : public LibraryHost {
 public:
  static std::string DataDir() { return std::string(OSTREL_BINARY_DIR) + "/data/"; }
  ShippedDataFolders() { SetLibraryHost(this); }
  ~ShippedDataFolders() override { SetLibraryHost(nullptr); }
  std::string GetAppPath(int kind) override {
    const std::string libraries = DataDir() + "libraries/";
    if (kind == kChipLibraryFolder) return libraries + "Chip5.80/";
    if (kind == kRestrictedChipFolder) return libraries + "ChipX/";
    if (kind == kVCOLibraryFolder) return libraries + "VCO/";
    if (kind == kReferenceLibraryFolder) return libraries + "Ref/";
    return DataDir();
  }
  void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
  std::vector<std::string> messages;
};
