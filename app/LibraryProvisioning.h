// Setting up the user's library folder from the shipped libraries and keeping it current.
#pragma once

#include <ctime>
#include <functional>
#include <string>

class AppFolders;

namespace platform {
class Profile;
}

// A library folder carries a stamp, "Version.txt", naming the program
// version that filled it. At start the user's folder is refreshed when the
// program is newer; without one, a per-user shared folder is adopted, made
// or refreshed. A copy saves library files the user changed in a dated
// backup folder first, replaces each file only once its copy is complete,
// and marks shipped libraries read-only (except "user" libraries, where
// users keep their own models).
class LibraryProvisioning {
 public:
  static constexpr const char* kStampFile = "Version.txt";
  static constexpr const char* kStampNote = "Do not modify or delete this file";
  static constexpr const char* kObsoleteDesign = "ReferenceDesigns/Using KSX068X with Corvelle.pll";
  // Asked after a copy that reported problems: true copies again, false gives up.
  using RetryAsker = std::function<bool(const std::string& folder, const std::string& problems)>;

  LibraryProvisioning(AppFolders& folders, platform::Profile& profile, int highestVersionSeen);

  // The number a folder's stamp reads as: 0 without a readable stamp, 1 for a damaged one.
  static int ReadLibraryVersion(const std::string& folder);
  static bool WriteLibraryStamp(const std::string& folder);
  // "lib/" in the per-user data folder; empty when there is none.
  std::string GetDefaultLibraryLocation() const;
  // The shared location's stamp; when above 0 the location is put in `folder`.
  int GetSharedLibraryVersion(std::string& folder) const;

  // The start-up decision: refresh, adopt, create or leave the library folder.
  void ProvisionLibraries();
  // Copies the shipped libraries into `destination`, appending what went
  // wrong to `problems`; on success the destination is the library folder.
  bool CopyLibraries(const std::string& destination, std::string& problems);
  bool CopyLibrariesWithRetry(const std::string& destination);
  bool CreateDefaultLibraryFolder();
  // Puts a chip library file in the chip folder (its short-form cache is
  // dropped, to be rebuilt), or a restricted one in the restricted folder.
  bool AddChipLibraryFile(const std::string& path, bool backup);
  bool AddRestrictedChipLibraryFile(const std::string& path);

  void SetRetryAsker(RetryAsker asker) { askRetry_ = std::move(asker); }

  // "backup_YYYY_MM_DD" for a local date.
  static std::string BackupFolderName(const std::tm& day);
  // Library files written after this (16 May 2006, local time) were changed by their user.
  static std::time_t BackupCutoff();

 private:
  void OnLibrariesCopied(const std::string& destination);

  AppFolders& folders_;
  platform::Profile& profile_;
  int highestVersionSeen_;
  RetryAsker askRetry_;
};

// Makes a folder with its missing parents, writable by its owner only;
// false when it cannot, or when a file of that name is in the way.
bool CreateFolderPath(const std::string& path);
// Replaces `destination` by a copy of `source` only once the copy is whole;
// what went wrong is appended to `problems`. With `readOnly` the copy loses
// its write permissions.
bool CopyFileForUpdate(const std::string& source, const std::string& destination, std::string& problems,
                       bool readOnly);
// Saves a copy of `file` in `folder` + `backupName` when it was written after `cutoff`; true when it did.
// A file that holds just what `replacement` (the file about to be copied over it) holds is the program's
// own copy, nothing of the user's: it is not backed up, so that a backup of the user's edits made earlier
// the same day is never replaced by it.
bool BackupIfModified(const std::string& file, const std::string& folder, const std::string& backupName,
                      std::time_t cutoff, const std::string& replacement = {});
