// The folder kinds of the program and the library folder's sub-folders.
#include "app/AppFolders.h"

// Derives the program's folders from three roots, each kept with one trailing slash so that paths
// join by plain concatenation. SetLibraryFolder stores most library sub-folders, while GetPath
// builds the others on request. The install folder must be set before SetLibraryFolder is called
// with null, since the fallback is derived from it.
std::string WithTrailingSlash(std::string folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  if (folder.empty()) return folder;
  return folder + "/";
}

void AppFolders::SetInstallFolder(const std::string& folder) { install_ = WithTrailingSlash(folder); }

void AppFolders::SetUserDataFolder(const std::string& folder) { userData_ = WithTrailingSlash(folder); }

bool AppFolders::IsShippedCopy(const std::string& folder) const {
  // The old installations named their shipped copy "libBackup"; a stored
  // path of that name is still the shipped copy, not the user's own.
  if (folder.find("libBackup") != std::string::npos) return true;
  const std::string shipped = GetPath(kShippedLibraries);
  // Both texts end in '/', so a sibling cannot match: "/p/data/libraries2/" does not begin with
  // "/p/data/libraries/".
  const std::string f = WithTrailingSlash(folder);
  return !shipped.empty() && f.compare(0, shipped.size(), shipped) == 0;
}

void AppFolders::SetLibraryFolder(const std::string* path) {
  library_ = WithTrailingSlash(path ? *path : GetPath(kShippedLibraries));
  if (!library_.empty() && !IsShippedCopy(library_)) libraryValid_ = true;
  if (library_.empty()) {
    // Without this, GetPath would go on answering with the sub-folders of the former library.
    chip_ = vco_ = reference_ = prescaler_ = opAmp_ = mask_ = {};
    return;
  }
  chip_ = library_ + "Chip" + kVersionText + "/";
  vco_ = library_ + "VCO/";
  reference_ = library_ + "Ref/";
  prescaler_ = library_ + "Prescaler/";
  opAmp_ = library_ + "OpAmp/";
  mask_ = library_ + "Mask/";
}

std::string AppFolders::GetPath(int kind) const {
  const auto under = [](const std::string& base, const char* sub) {
    // An unset base must give an empty path; "logs/" alone would point into the working directory.
    return base.empty() ? std::string() : base + sub;
  };
  switch (kind) {
    case kInstall:
      return install_;
    case kChip:
      return chip_;
    case kVCO:
      return vco_;
    case kReference:
      return reference_;
    case kPrescaler:
      return prescaler_;
    case kOpAmp:
      return opAmp_;
    case kVCOText:
      return under(library_, "VCOTxt/");
    case kMask:
      return mask_;
    case kRestrictedChip:
      return under(library_, "ChipX/");
    case kResource:
      return under(install_, "data/");
    case kShippedLibraries:
      return under(install_, "data/libraries/");
    case kLogs:
      return under(userData_, "logs/");
    default:
      return {};
  }
}
