// Host detection through the version files the programs install beside themselves.
#include "libraryeditor/HostProduct.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/ReadFile.h"

namespace {

// Finds the product that the editor serves by reading the small key=value files in a folder.
// FindHostInFolder collects the paths with the right suffix, sorts them and passes each to
// ReadProgramVersion until IsHostProductName accepts a name. Files that can't be read, or that
// belong to other programs, are passed over.
constexpr std::size_t kMaxVersionText = 99;

// An overlong value is dropped whole, not cut: 99 characters are kept, 100 give an empty string.
std::string Taken(const std::string& value) {
  return value.empty() || value.size() > kMaxVersionText ? std::string() : value;
}

}  // namespace

// True means only that the file was read; both fields may still be empty. A repeated key replaces
// the earlier value.
bool ReadProgramVersion(const std::string& path, ProgramVersion& version) {
  version = {};
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) return false;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes the '\n' alone, so a file with CRLF line ends would otherwise leave '\r' at
    // the end of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Splits at the first '=', so a value may contain more of them. Keys must match exactly,
    // without blanks.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    if (key == "InternalName") version.internalName = Taken(line.substr(eq + 1));
    if (key == "ProductVersion") version.productVersion = Taken(line.substr(eq + 1));
  }
  return true;
}

bool IsHostProductName(const std::string& internalName) {
  return internalName == "Corvelle" || internalName == "Mirelka" || internalName == "Quorbin";
}

bool FindHostInFolder(const std::string& folder, ProgramVersion& host) {
  host = {};
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // An error opening or reading the folder ends the listing without throwing; a missing folder
  // thus gives no files and the result false.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    const std::string name = p.filename().string();
    const std::string suffix = kVersionFileSuffix;
    // The name must be longer than the suffix, so a file called just ".version" isn't taken, while
    // "a.version" is.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      files.push_back(p);
  }
  // The listing order of a folder is the file system's; sorted, the first host is always the same one.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& p : files) {
    ProgramVersion version;
    if (!ReadProgramVersion(p.string(), version)) continue;
    if (IsHostProductName(version.internalName)) {
      host = version;
      return true;
    }
  }
  return false;
}
