// AppFolders: the program's folders by numeric kind, derived from the installation and library folders.
#pragma once

#include <string>

// Every folder ends in '/'. The installed layout keeps the program's data
// files in "<install>/data/" and the shipped libraries, which also serve as
// the fallback library folder, in "<install>/data/libraries/"; files the
// program writes for the user (logs, font and result dumps) go to the
// per-user data folder, as the installation may not be writable.
class AppFolders {
 public:
  static constexpr const char* kVersionText = "5.80";

  enum Kind {
    kInstall = 1,
    kChip = 2,
    kVCO = 3,
    kReference = 4,
    kPrescaler = 5,
    kOpAmp = 6,
    kVCOText = 7,
    kMask = 8,
    kRestrictedChip = 9,
    kResource = 10,
    kNone = 11,
    kShippedLibraries = 20,
    kLogs = 100,
  };

  // An empty folder stays empty; any other gets its one trailing '/'.
  void SetInstallFolder(const std::string& folder);
  void SetUserDataFolder(const std::string& folder);
  const std::string& InstallFolder() const { return install_; }
  const std::string& UserDataFolder() const { return userData_; }

  // Makes `path` (the shipped libraries when null) the library folder and
  // derives its sub-folders. A folder outside the shipped copy marks the
  // library folder valid; nothing here marks it invalid again.
  void SetLibraryFolder(const std::string* path);
  const std::string& LibraryFolder() const { return library_; }
  bool LibraryFolderValid() const { return libraryValid_; }
  void SetLibraryFolderValid(bool valid) { libraryValid_ = valid; }

  // True for a folder that is the shipped copy or lies inside it.
  bool IsShippedCopy(const std::string& folder) const;

  // The folder of a kind; empty for a kind without a folder.
  std::string GetPath(int kind) const;

 private:
  std::string install_;
  std::string userData_;
  std::string library_;
  std::string chip_, vco_, reference_, prescaler_, opAmp_, mask_;
  bool libraryValid_ = false;
};

// The folder with exactly one trailing '/' (an empty text stays empty).
std::string WithTrailingSlash(std::string folder);
