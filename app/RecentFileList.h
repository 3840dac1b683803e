// RecentFileList: the designs the File menu offers again, most recent first, as the profile keeps them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class Profile;
}

// At most `capacity` files, each once: a file opened or saved again moves to
// the front. Files are kept as absolute paths; two names of one file (a
// relative one, "a/../b") are the same entry.
class RecentFileList {
 public:
  static constexpr const char* kSection = "Recent File List";

  explicit RecentFileList(std::size_t capacity) : capacity_(capacity) {}

  // "File1" ... "File<capacity>" of the section; empty entries and repeats are skipped.
  void Read(const platform::Profile& profile, const std::string& section);
  // The list as it is now; entries beyond it are removed. False when a write failed.
  bool Write(platform::Profile& profile, const std::string& section) const;

  void Add(const std::string& path);
  // True when the file was on the list.
  bool Remove(const std::string& path);
  const std::vector<std::string>& Files() const { return files_; }

  // The form in which a path is kept and compared.
  static std::string Normal(const std::string& path);

 private:
  std::size_t capacity_;
  std::vector<std::string> files_;
};
