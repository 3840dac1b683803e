// Reading and writing the program's settings in their version-prefixed sections.
#include "app/AppSettings.h"

#include "app/AppFolders.h"

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kFileInfo = "FileInfo";

}  // namespace

std::string AppSettings::Section(const std::string& name) {
  return std::string(AppFolders::kVersionText) + " " + name;
}

void AppSettings::Load(const platform::Profile& profile, AppFolders& folders,
                       const std::function<bool(const std::string&)>& folderExists) {
  const std::string settings = Section(kSettings);
  const std::string fileInfo = Section(kFileInfo);
  popupHelp = profile.GetInt(settings, "Use popup help", 1);
  buildDateRead = profile.GetString(fileInfo, "Build Date");
  highestVersionSeen = profile.GetInt(fileInfo, "nMaxVersion", 0);

  folders.SetLibraryFolderValid(false);
  std::string library = profile.GetString(fileInfo, "lib dir");
  while (!library.empty() && (library.back() == '/' || library.back() == '\\')) library.pop_back();
  bool valid = false;
  if (!library.empty()) {
    if (folderExists(library))
      valid = !folders.IsShippedCopy(library);
    else
      library.clear();
  }
  if (valid) {
    folders.SetLibraryFolder(&library);
  } else {
    folders.SetLibraryFolder(nullptr);
    folders.SetLibraryFolderValid(false);
  }

  lastFile = profile.GetString(fileInfo, "LastFile");
  welcome = profile.GetInt(settings, "Welcome", 1);
  tutorialQuestion = profile.GetInt(settings, "STQ", 1);
}

bool AppSettings::Save(platform::Profile& profile, const AppFolders& folders) const {
  const std::string settings = Section(kSettings);
  const std::string fileInfo = Section(kFileInfo);
  bool ok = profile.WriteInt(settings, "Use popup help", popupHelp);
  ok = profile.WriteString(fileInfo, "lib dir", folders.LibraryFolder()) && ok;
  if (profile.GetInt(fileInfo, "nMaxVersion", 0) < kProgramVersion)
    ok = profile.WriteInt(fileInfo, "nMaxVersion", kProgramVersion) && ok;
  ok = profile.WriteString(fileInfo, "Build Date", kBuildDate) && ok;
  if (!lastFile.empty()) ok = profile.WriteString(fileInfo, "LastFile", lastFile) && ok;
  return ok;
}
