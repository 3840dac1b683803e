// VCOShortformSelList: the VCO short forms of every library of a folder that suit a design, via ".sfm"
// caches.
#pragma once

#include <string>
#include <vector>

#include "foundation/Slist.h"
#include "library/VCOShortform.h"

// Receives the progress texts of a build.
class VCOSearchProgress {
 public:
  virtual ~VCOSearchProgress() = default;
  virtual void SetStatusText(const std::string& text) = 0;
};

// Each library "X.lib" or "X.ldr" has its catalogue cache "X.sfm" beside it,
// compiled again when missing, older than the library or older than the
// cache format. The libraries named in "searchOrder.txt" are searched first.
class VCOShortformSelList : public Slist<VCOShortform> {
 public:
  static constexpr const char* kSearchOrderFile = "searchOrder.txt";

  VCOShortformSelList();
  // `design` is not owned and may be null (then nothing is filtered by it).
  VCOShortformSelList(const PLLContext* design, bool designFilter, bool checkTuning, int listType);
  VCOShortformSelList(const VCODesignFigures* design, bool designFilter, bool checkTuning, int listType);

  // 1 ordinary VCOs ("Choose VCO"), 2 VCXOs ("Choose VCXO").
  void SetListType(int type);
  // Kind 1: the installed (scrambled) libraries; kind 2: the plain ".lib" ones.
  void SetLibraryKind(int kind, bool append);

  void Append(VCOShortform* shortform) { Slist<VCOShortform>::Append(shortform); }
  void RefreshShortforms();
  // False when the library cannot be read; no cache of it is then left behind,
  // and the library is not compiled again until its file changes.
  bool CompileLibrary(const std::string& name, const std::string& shortformPath);
  void Search();

  // Base names of the folder's libraries, in the folder's listing order.
  std::vector<std::string> ListLibraries() const;
  // `libraries` reordered by the folder's search-order file.
  std::vector<std::string> SearchOrder(const std::vector<std::string>& libraries) const;
  std::string ShortformPath(const std::string& name) const { return folder + name + ".sfm"; }
  bool IsUpToDate(const std::string& name) const;

  // The design to match: a design record, read at each search, or fixed figures.
  const PLLContext* designRecord = nullptr;
  const VCODesignFigures* design = nullptr;
  VCOSearchProgress* progress = nullptr;
  std::string folder;
  int scrambleKind = 0;
  int typeMask = 1;
  int designFilter = 0;
  int checkTuning = 0;
  int designDividerOnly = 1;
  int listType = 1;
  int libraryFormat = 0;
  std::string title;

 private:
  void Report(const std::string& text);
  std::string Extension() const;
  // True when the last compile of the library failed and its file is unchanged since.
  bool FailedUnchanged(const std::string& name) const;
  bool CompileFile(const std::string& name, const std::string& shortformPath);
  // Appends the records of one cache that pass the filters; false for a damaged cache.
  bool ReadShortforms(const std::string& name, const std::string& path, const VCODesignFigures* figures);
};
