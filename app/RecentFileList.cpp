// The recent-file list: order, repeats and its entries in the profile.
#include "app/RecentFileList.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Profile.h"

namespace {

std::string EntryName(std::size_t i) { return "File" + std::to_string(i + 1); }

}  // namespace

// Relative names are completed from the current directory, and "/a/b/../c.pll" becomes "/a/c.pll"
// when b is no link. If links cannot be resolved the path is only tidied as text, so a result
// comes back even for a file that is gone.
std::string RecentFileList::Normal(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  // The existing part of the path with its links resolved, so that one file has one entry.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
  return (ec ? p.lexically_normal() : resolved).string();
}

void RecentFileList::Read(const platform::Profile& profile, const std::string& section) {
  files_.clear();
  for (std::size_t i = 0; i < capacity_; ++i) {
    const std::string f = profile.GetString(section, EntryName(i));
    if (f.empty()) continue;
    const std::string normal = Normal(f);
    // Stored entries may be different names of one file, so they are compared in normal form; the
    // first, more recent one keeps its place.
    if (std::find(files_.begin(), files_.end(), normal) == files_.end()) files_.push_back(normal);
  }
}

bool RecentFileList::Write(platform::Profile& profile, const std::string& section) const {
  bool ok = true;
  // The loop runs to the capacity to clear leftovers: with room for 4 and 2 files, File3 and File4
  // are removed. Each call stands before "&& ok", so one failure does not skip the later entries.
  for (std::size_t i = 0; i < capacity_; ++i) {
    if (i < files_.size())
      ok = profile.WriteString(section, EntryName(i), files_[i]) && ok;
    else
      ok = profile.Remove(section, EntryName(i)) && ok;
  }
  return ok;
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty() || capacity_ == 0) return;
  const std::string normal = Normal(path);
  // Erasing before inserting moves a known file instead of doubling it: adding C to A, B, C gives
  // C, A, B. The cut afterwards drops the oldest.
  files_.erase(std::remove(files_.begin(), files_.end(), normal), files_.end());
  files_.insert(files_.begin(), normal);
  if (files_.size() > capacity_) files_.resize(capacity_);
}

bool RecentFileList::Remove(const std::string& path) {
  const std::string normal = Normal(path);
  const auto it = std::find(files_.begin(), files_.end(), normal);
  if (it == files_.end()) return false;
  files_.erase(it);
  return true;
}
