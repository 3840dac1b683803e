// The open/save file dialog as the engine asks for it: what to show, and the path the user chose.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Filters in the "Name|patterns|Name|patterns|" form; patterns separated by ';'.
struct FileChoice {
  bool open = true;
  std::string defaultExtension;  // without the dot; empty for none
  std::string initialName;       // empty: the dialog opens without a name
  std::string initialFolder;     // where the dialog starts; empty: the desktop's choice
  bool mustExist = true;
  std::string filter;
  std::string title;  // the dialog's caption; empty keeps the desktop's own
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // True with *path set when the user confirmed; false (and *path untouched) on cancel.
  virtual bool Choose(const FileChoice& choice, std::string* path) = 0;
};

// One entry of a filter: its shown name and its patterns.
struct FileFilterEntry {
  std::string name;
  std::vector<std::string> patterns;
};

// Splits "Name|*.a;*.b|Name2|*.c|" into entries; a name without patterns is dropped.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

}  // namespace platform
