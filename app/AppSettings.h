// AppSettings: the program's per-user settings, read at start and written back at exit.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Profile.h"

class AppFolders;

// Every section is stored under the version text and a blank ("5.80
// Settings"), so each program version keeps its own set.
class AppSettings {
 public:
  static constexpr const char* kProfileKey = "Brenhold";
  static constexpr const char* kProfileName = "Corvelle";
  static constexpr const char* kBuildDate = "Apr 18 2024";
  static constexpr int kProgramVersion = 58001;

  static std::string Section(const std::string& name);

  int popupHelp = 1;
  std::string buildDateRead;
  int highestVersionSeen = 0;
  std::string lastFile;
  int welcome = 1;
  int tutorialQuestion = 1;

  // Reads the settings and sets the library folder of `folders`: the stored
  // one when it still exists (valid unless it is the shipped copy), else the
  // shipped copy. `folderExists` is how a folder is looked up.
  void Load(const platform::Profile& profile, AppFolders& folders,
            const std::function<bool(const std::string&)>& folderExists);
  // Writes what the program keeps: the highest version only upwards, the
  // last file only when there is one. False when a write failed.
  bool Save(platform::Profile& profile, const AppFolders& folders) const;
};
