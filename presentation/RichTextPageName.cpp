// Checks on the names of pages loaded from the program's folders.
#include "presentation/RichTextPageName.h"

// Refuses a name with any folder, drive or parent part, and builds a page's path only from a name
// that passes.
bool IsBarePageFileName(const std::string& name) {
  if (name.empty()) return false;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
  // With no folder given, C:page would otherwise lead to another drive.
  if (name.find(':') != std::string::npos) return false;
  return name.find("..") == std::string::npos;
}

std::string PageFilePath(const std::string& folder, const std::string& pageName) {
  if (!IsBarePageFileName(pageName)) return {};
  if (folder.empty()) return pageName + ".rtf";
  const char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + pageName + ".rtf";
}
