// Library stamps, the start-up decision, the copy with backups and retry, and single chip library files.
#include "app/LibraryProvisioning.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "platform/core/Profile.h"
#include "platform/core/ReadFile.h"
#include "platform/core/SaveFile.h"

namespace fs = std::filesystem;

namespace {

// Fills a library folder from the shipped libraries and keeps it at the program's version.
// ProvisionLibraries compares the number in the folder's stamp with the program's, then leaves,
// adopts, creates or refreshes the folder. The copying cases meet in CopyLibraries, which backs up
// changed library files before replacing them and writes the stamp last, so a failed copy writes
// no new stamp. Only after the stamp is the folder recorded in folders_ and the profile. The two
// chip functions use the same file helpers for one file at a time.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// The version the program's own stamp carries: "5.80" and "01".
std::string ProgramStampLine() { return std::string(AppFolders::kVersionText) + "01"; }

}  // namespace

// Works by recursion from the top down: for "/a/b/c/" with only "/a" present it makes "/a/b", then
// "/a/b/c". The trailing slash goes first, since the parent of "/a/b/c/" would be "/a/b/c" itself.
bool CreateFolderPath(const std::string& path) {
  std::string folder = path;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code ec;
  if (fs::exists(folder, ec)) return fs::is_directory(folder, ec);
  const fs::path parent = fs::path(folder).parent_path();
  // The recursion stops at an existing folder, at a relative name without a parent, and at the
  // root, which is its own parent.
  if (!parent.empty() && parent != fs::path(folder) && !CreateFolderPath(parent.string())) return false;
  if (!fs::create_directory(folder, ec)) return false;
  // Library folders are the user's own: nobody else may write into them.
  fs::permissions(folder, fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove, ec);
  return true;
}

// The copy is written beside the destination as ".part" and renamed over it, so a failure halfway
// leaves the old file as it was. The rename can also replace a file that an earlier copy made
// read-only, since it needs write access to the folder, not to the file.
bool CopyFileForUpdate(const std::string& source, const std::string& destination, std::string& problems,
                       bool readOnly) {
  const std::string temporary = destination + ".part";
  std::error_code ec;
  bool copied = fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
  // A copy keeps the time its source was written, so that a file as shipped still reads as one.
  if (copied) fs::last_write_time(temporary, fs::last_write_time(source, ec), ec);
  if (copied) {
    fs::rename(temporary, destination, ec);
    copied = !ec;
  }
  if (!copied) {
    fs::remove(temporary, ec);
    if (Exists(destination))
      problems +=
          "  file: \"" + FileName(destination) + "\"  unable to be updated, please delete this file\r\n";
    else
      problems += "  Unable to write to this directory - check permissions\n";
    return false;
  }
  if (!readOnly) return true;
  fs::permissions(destination, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, ec);
  return !ec;
}

bool BackupIfModified(const std::string& file, const std::string& folder, const std::string& backupName,
                      std::time_t cutoff, const std::string& replacement) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || info.st_mtime <= cutoff) return false;
  // A shipped file may itself be newer than the cutoff, so the time alone does not prove a user's
  // change. When either file cannot be read, the two count as different and the backup goes ahead.
  if (!replacement.empty()) {
    std::string mine, theirs;
    if (platform::ReadFileBytes(file, mine) && platform::ReadFileBytes(replacement, theirs) && mine == theirs)
      return false;
  }
  const std::string backup = folder + backupName + "/";
  CreateFolderPath(backup);
  std::string ignored;
  CopyFileForUpdate(file, backup + FileName(file), ignored, false);
  return true;
}

LibraryProvisioning::LibraryProvisioning(AppFolders& folders, platform::Profile& profile,
                                         int highestVersionSeen)
    : folders_(folders), profile_(profile), highestVersionSeen_(highestVersionSeen) {}

// A first line of "5.8001" loses its dot and reads as 58001, the kind of number ProvisionLibraries
// compares. At most six characters are parsed, so the value cannot overflow.
int LibraryProvisioning::ReadLibraryVersion(const std::string& folder) {
  std::string bytes;
  if (!platform::ReadFileBytes(WithTrailingSlash(folder) + kStampFile, bytes)) return 0;
  std::istringstream in(bytes);
  std::string line;
  // A stamp that can be read counts, even an empty one: its first line is then shorter than six.
  std::getline(in, line);
  if (line.size() > 255) line.resize(255);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() < 6) return 1;
  std::string digits = line.substr(0, 6);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  // Like atoi: the leading number, 0 for none.
  long value = 0;
  std::size_t i = 0;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i)
    value = value * 10 + (digits[i] - '0');
  if (negative) value = -value;
  return value < 0 || value > 1000000 ? 1 : static_cast<int>(value);
}

// Only the first line is read back by ReadLibraryVersion; the note below it is for people who open
// the file.
bool LibraryProvisioning::WriteLibraryStamp(const std::string& folder) {
  const std::string text = ProgramStampLine() + "\n" + kStampNote + "\n";
  return static_cast<bool>(platform::SaveFileAtomically(WithTrailingSlash(folder) + kStampFile, text));
}

std::string LibraryProvisioning::GetDefaultLibraryLocation() const {
  const std::string& user = folders_.UserDataFolder();
  return user.empty() ? std::string() : user + "lib/";
}

int LibraryProvisioning::GetSharedLibraryVersion(std::string& folder) const {
  const std::string location = GetDefaultLibraryLocation();
  if (location.empty()) return 0;
  const int version = ReadLibraryVersion(location);
  if (version > 0) folder = location;
  return version;
}

// A valid library folder settles the matter by itself; the shared location is looked at only
// without one.
void LibraryProvisioning::ProvisionLibraries() {
  const int program = AppSettings::kProgramVersion;
  if (folders_.LibraryFolderValid()) {
    const std::string folder = folders_.LibraryFolder();
    if (program > ReadLibraryVersion(folder) && !CopyLibrariesWithRetry(folder))
      folders_.SetLibraryFolder(nullptr);
    return;
  }
  std::string shared;
  const int stamp = GetSharedLibraryVersion(shared);
  if (stamp == 0) {
    // An equal or higher highestVersionSeen_ means no folder is made, and the program goes on
    // without one.
    if (highestVersionSeen_ < program) CreateDefaultLibraryFolder();
    return;
  }
  // The last two digits are left out here. With a program at 58001, a stamp of 58101 gives 581
  // against 580 and is left alone, while 58002 gives 580 and is copied again below.
  if (stamp / 100 > program / 100) return;  // a later version's folder
  if (stamp == program) {
    folders_.SetLibraryFolder(&shared);
    return;
  }
  if (!CopyLibrariesWithRetry(shared)) folders_.SetLibraryFolder(nullptr);
}

// Runs a single pass without asking for a retry; the problem text is dropped and only the result
// tells of a failure.
bool LibraryProvisioning::CreateDefaultLibraryFolder() {
  const std::string location = GetDefaultLibraryLocation();
  if (location.empty() || !CreateFolderPath(location)) return false;
  std::string ignored;
  return CopyLibraries(location, ignored);
}

std::string LibraryProvisioning::BackupFolderName(const std::tm& day) {
  char text[32];
  std::strftime(text, sizeof text, "backup_%Y_%m_%d", &day);
  return text;
}

// Months count from 0, so 4 is May. The time is midnight at the start of that day, and -1 lets
// mktime work out daylight saving.
std::time_t LibraryProvisioning::BackupCutoff() {
  std::tm day{};
  day.tm_year = 2006 - 1900;
  day.tm_mon = 4;
  day.tm_mday = 16;
  day.tm_isdst = -1;
  return std::mktime(&day);
}

bool LibraryProvisioning::CopyLibraries(const std::string& destinationFolder, std::string& problems) {
  const std::string destination = WithTrailingSlash(destinationFolder);
  const std::string source = folders_.GetPath(AppFolders::kShippedLibraries);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // The date is taken once, so that a copy running past midnight still puts its backups under one
  // folder name.
  const std::string backupName = BackupFolderName(today);
  const std::time_t cutoff = BackupCutoff();

  std::error_code ec;
  if (source.empty() || !fs::is_directory(source, ec)) {
    // Nothing to copy is no success: the folder would be stamped as filled.
    problems += "  The libraries of the installation are missing: \"" + source + "\"\n";
    return false;
  }
  std::vector<fs::path> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(source, ec))
    if (e.is_directory(ec)) folders.push_back(e.path());
  // Directory iteration has no set order; sorting makes the copy and its problem text come out the
  // same way each time.
  std::sort(folders.begin(), folders.end());

  bool result = true;
  for (const fs::path& sub : folders) {
    const std::string name = sub.filename().string();
    const std::string target = destination + name + "/";
    const std::string header = "\r\nProcessing Directory \"" + name + "\"\r\n";
    if (!CreateFolderPath(target)) {
      // Said, as a file that cannot be written is: a silent failure would drop the folder unexplained.
      problems += header + "  Unable to write to this directory - check permissions\n";
      result = false;
      continue;
    }
    // The directory's header is written once, ahead of its first problem, and not at all when its
    // files raise none.
    bool headed = false;
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(sub, ec))
      if (!e.is_directory(ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string fileName = file.filename().string();
      // ".lib" may stand anywhere after the first character, in either case: "A.LIB" and
      // "a.lib.old" count as libraries, a file named just ".lib" does not.
      const std::size_t lib = Lower(fileName).find(".lib");
      const bool library = lib != std::string::npos && lib > 0;
      const std::string to = target + fileName;
      // This must come before the copy below, which replaces the user's version.
      if (library) BackupIfModified(to, target, backupName, cutoff, file.string());
      const bool readOnly = library && Lower(file.stem().string()) != "user";
      std::string error;
      // A failure does not stop the loop, so one pass gathers the problems of all files for the
      // retry question.
      if (!CopyFileForUpdate(file.string(), to, error, readOnly)) result = false;
      if (!error.empty()) {
        if (!headed) problems += header;
        headed = true;
        problems += error;
      }
    }
  }
  fs::remove(destination + kObsoleteDesign, ec);
  if (result && !WriteLibraryStamp(destination)) {
    problems += "  Unable to write \"" + std::string(kStampFile) + "\" - check permissions\n";
    result = false;
  }
  if (result) OnLibrariesCopied(destination);
  return result;
}

void LibraryProvisioning::OnLibrariesCopied(const std::string& destination) {
  folders_.SetLibraryFolder(&destination);
  const std::string section = AppSettings::Section("FileInfo");
  // The folder is read back from folders_, so the profile holds it as AppFolders reports it; it
  // must be set there first.
  profile_.WriteString(section, "lib dir", folders_.LibraryFolder());
  profile_.WriteString(section, "Build Date", AppSettings::kBuildDate);
  profile_.Remove(section, "libCopyFailed");
}

// Each round starts with an empty problem text, so an old failure cannot force another question.
// Without an asker, the first reported problem gives up.
bool LibraryProvisioning::CopyLibrariesWithRetry(const std::string& destination) {
  for (;;) {
    std::string problems;
    const bool copied = CopyLibraries(destination, problems);
    if (problems.empty()) return copied;
    if (!askRetry_ || !askRetry_(destination, problems)) return false;
  }
}

bool LibraryProvisioning::AddChipLibraryFile(const std::string& path, bool backup) {
  if (!Exists(path)) return false;
  const std::string folder = folders_.GetPath(AppFolders::kChip);
  const std::string destination = folder + FileName(path);
  if (backup) {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // The incoming file is passed as the replacement, so an identical copy already in the folder
    // is not backed up.
    BackupIfModified(destination, folder, BackupFolderName(today), BackupCutoff(), path);
  }
  std::error_code ec;
  fs::remove(folder + fs::path(path).stem().string() + ".sfm", ec);
  std::string ignored;
  return CopyFileForUpdate(path, destination, ignored, false);
}

bool LibraryProvisioning::AddRestrictedChipLibraryFile(const std::string& path) {
  const std::string folder = folders_.GetPath(AppFolders::kRestrictedChip);
  if (folder.empty() || !CreateFolderPath(folder)) return false;
  if (!Exists(path)) return false;
  std::string ignored;
  return CopyFileForUpdate(path, folder + FileName(path), ignored, false);
}
