// Reading and writing the program's settings in their version-prefixed sections.
#include "app/AppSettings.h"

#include <climits>
#include <vector>

#include "app/AppFolders.h"
#include "platform/core/MessageSink.h"

namespace {

// Loads and saves the settings under section names that start with the version text. Load reads
// its values through a CheckedReader, which replaces a damaged one and collects its name, so that
// one message at the end covers them all. On the way it settles the library folder in the
// AppFolders object passed in, and Save later takes the folder back from there.
constexpr const char* kSettings = "Settings";
constexpr const char* kFileInfo = "FileInfo";

// Reads values and remembers those that are stored but cannot be read, so
// that the user hears of them once.
class CheckedReader {
 public:
  explicit CheckedReader(const platform::Profile& profile) : profile_(profile) {}

  int Int(const std::string& section, const std::string& entry, int fallback) {
    const int a = profile_.GetInt(section, entry, INT_MIN);
    // A value that comes back as whichever fallback was handed in is stored but unreadable, so a
    // second read with another fallback decides. A stored 5 returns at once; unreadable text gives
    // INT_MIN, then INT_MAX, and is noted as damaged.
    if (a == INT_MIN && profile_.Contains(section, entry) &&
        profile_.GetInt(section, entry, INT_MAX) == INT_MAX) {
      damaged_.push_back("\"" + entry + "\" in [" + section + "]");
      return fallback;
    }
    return a == INT_MIN ? fallback : a;
  }

  std::string String(const std::string& section, const std::string& entry) {
    const std::string a = profile_.GetString(section, entry, "\x01");
    if (a == "\x01" && profile_.Contains(section, entry) &&
        profile_.GetString(section, entry, "\x02") == "\x02") {
      damaged_.push_back("\"" + entry + "\" in [" + section + "]");
      return {};
    }
    // Missing and damaged entries both come back empty, so callers see no difference from a stored
    // empty text.
    return a == "\x01" ? std::string() : a;
  }

  void ReportOnce() const {
    if (damaged_.empty()) return;
    std::string list;
    for (const std::string& d : damaged_) list += (list.empty() ? "" : ", ") + d;
    platform::ShowMessageBox("These settings in " + profile_.FilePath() + " cannot be read: " + list +
                             ". Their defaults are used.");
  }

 private:
  const platform::Profile& profile_;
  std::vector<std::string> damaged_;
};

}  // namespace

std::string AppSettings::Section(const std::string& name) {
  return std::string(AppFolders::kVersionText) + " " + name;
}

void AppSettings::Load(const platform::Profile& profile, AppFolders& folders,
                       const std::function<bool(const std::string&)>& folderExists) {
  const std::string settings = Section(kSettings);
  const std::string fileInfo = Section(kFileInfo);
  CheckedReader read(profile);
  popupHelp = read.Int(settings, "Use popup help", 1);
  buildDateRead = read.String(fileInfo, "Build Date");
  highestVersionSeen = read.Int(fileInfo, "nMaxVersion", 0);

  folders.SetLibraryFolderValid(false);
  // Trailing separators are cut before the lookup: "C:/lib//" becomes "C:/lib", and "/" alone
  // becomes empty, which counts as no stored folder.
  std::string library = read.String(fileInfo, "lib dir");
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

  lastFile = read.String(fileInfo, "LastFile");
  welcome = read.Int(settings, "Welcome", 1);
  tutorialQuestion = read.Int(settings, "STQ", 1);
  read.ReportOnce();
}

bool AppSettings::Save(platform::Profile& profile, const AppFolders& folders) const {
  const std::string settings = Section(kSettings);
  const std::string fileInfo = Section(kFileInfo);
  bool ok = profile.WriteInt(settings, "Use popup help", popupHelp);
  // Each write stands before "&& ok" so that it still runs after an earlier one has failed.
  ok = profile.WriteString(fileInfo, "lib dir", folders.LibraryFolder()) && ok;
  // A missing entry reads as 0, so the first save writes 58001; a stored 58002 stays.
  if (profile.GetInt(fileInfo, "nMaxVersion", 0) < kProgramVersion)
    ok = profile.WriteInt(fileInfo, "nMaxVersion", kProgramVersion) && ok;
  ok = profile.WriteString(fileInfo, "Build Date", kBuildDate) && ok;
  if (!lastFile.empty()) ok = profile.WriteString(fileInfo, "LastFile", lastFile) && ok;
  return ok;
}
