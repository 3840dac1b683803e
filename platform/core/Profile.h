// Per-user settings of one program: sections of integer, string and binary values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Stands where a desktop program keeps its per-user registry profile: an INI
// file "<config>/<key>/<profile name>.ini", <config> being XDG_CONFIG_HOME or
// ~/.config. Programs that share a key share a folder; one program reads
// another's settings by opening a Profile with the other's name.
//
// Section and entry names are taken exactly as given: case, blanks and any
// other characters ("5.80 Settings", "lib dir", "a/b") are kept apart and
// come back unchanged. String values are byte strings and also come back
// exactly. Every write goes to disk at once and reports whether it did.
class Profile {
 public:
  Profile(const std::string& key, const std::string& profileName);
  ~Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // The INI file behind the profile.
  const std::string& FilePath() const { return path_; }

  // The stored integer; `fallback` when absent or not an integer.
  int GetInt(const std::string& section, const std::string& entry, int fallback) const;
  // The stored text; `fallback` when absent or not a text.
  std::string GetString(const std::string& section, const std::string& entry,
                        const std::string& fallback = {}) const;
  // The stored bytes; nothing when absent or not binary.
  std::optional<std::vector<std::uint8_t>> GetBinary(const std::string& section,
                                                     const std::string& entry) const;
  bool Contains(const std::string& section, const std::string& entry) const;

  bool WriteInt(const std::string& section, const std::string& entry, int value);
  bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
  bool WriteBinary(const std::string& section, const std::string& entry,
                   const std::vector<std::uint8_t>& value);
  // Removes one entry (a missing one is no error).
  bool Remove(const std::string& section, const std::string& entry);

 private:
  struct Store;
  std::unique_ptr<Store> store_;
  std::string path_;
};

// The per-user configuration folder: XDG_CONFIG_HOME when it is set to an
// absolute path, else ~/.config.
std::string UserConfigFolder();
// The per-user data folder, for files a program writes for its user (logs,
// dumps, results): XDG_DATA_HOME when it is set to an absolute path, else
// ~/.local/share.
std::string UserDataFolder();

}  // namespace platform
