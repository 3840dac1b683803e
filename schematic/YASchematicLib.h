// A schematic symbol library: sub-schematics read once from a binary file and looked up by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/HashTable.h"
#include "schematic/YASubSchematic.h"

class CYAWorkbookDoc;

class YASchematicLib {
 public:
  static constexpr int kBuckets = 15;

  // Loads the file; a file that cannot be opened leaves the library empty
  // with its load-failed flag set. A damaged file throws ArchiveError.
  YASchematicLib(std::string path, CYAWorkbookDoc* owner);
  // Saves when something was added or removed.
  virtual ~YASchematicLib();
  YASchematicLib(const YASchematicLib&) = delete;
  YASchematicLib& operator=(const YASchematicLib&) = delete;

  // Reads the whole file before taking any of it, so a damaged file changes nothing.
  void Load(bool clearFirst);
  // False, and "Unable to save SchematicLib" shown, when the file cannot be written.
  bool Save();
  // The library's own symbol: callers copy it, never keep or change it.
  YASubSchematic* FindSubSchematic(const std::string& name) const;
  // Takes ownership; false (and the caller keeps it) when the name is taken.
  bool Add(YASubSchematic* symbol);
  bool Remove(const std::string& name);
  void GetNames(std::vector<std::string>& names) const;
  int Count() const { return table_->count; }

  const std::string& Path() const { return path_; }
  CYAWorkbookDoc* Owner() const { return owner_; }
  bool IsModified() const { return modified_ != 0; }
  bool LoadFailed() const { return loadFailed_ != 0; }

 private:
  CYAWorkbookDoc* owner_;
  std::string path_;
  int modified_ = 0;
  int loadFailed_ = 0;
  std::unique_ptr<HashTable<YASubSchematic>> table_;
};

// The application's two libraries: 1 "schdat.lib", 2 "schChipDat.lib"; any
// other number, or one not installed, gives none.
YASchematicLib* GetSchematicLib(int number);
// Installs library `number` (1 or 2), taking ownership; null removes it.
void SetSchematicLib(int number, std::unique_ptr<YASchematicLib> lib);
// One library read for `owner` (none for the application's); a missing file gives an empty library, a
// damaged one none.
std::unique_ptr<YASchematicLib> LoadSchematicLib(const std::string& path, CYAWorkbookDoc* owner);
// Loads both from a folder ending in a separator, as LoadSchematicLib does.
void LoadSchematicLibs(const std::string& folder);

inline constexpr const char* kSchematicLibName = "schdat.lib";
inline constexpr const char* kChipSchematicLibName = "schChipDat.lib";
