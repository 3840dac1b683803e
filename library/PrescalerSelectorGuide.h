// PrescalerSelectorGuide: the prescaler catalogue of every prescaler library, and its per-library caches.
#pragma once

#include <string>
#include <vector>

#include "foundation/Slist.h"
#include "library/PrescalerShortform.h"
#include "platform/core/SelectorGuide.h"

class PLLContext;

// Smallest cache record (schema 1, empty texts); bounds the count read from a file.
constexpr std::size_t kMinPrescalerShortformBytes = 82;

// Writes the cache of one prescaler library in the library's model order. A
// model that fails has shown why and is cached with what was read. False,
// writing nothing, when the library cannot be opened or the file not written.
bool CompilePrescalerCache(const std::string& libraryPath, const std::string& cachePath);
// Appends the cache's rows, each carrying `title`; throws platform::ArchiveError
// (leaving `out` unchanged) for a cache that cannot be read.
void ReadPrescalerCache(const std::string& cachePath, const std::string& title,
                        std::vector<PrescalerShortform>& out);

// Adds the row at `index` with the cells of the shown columns; returns the row's index.
int AddPrescalerToList(PrescalerShortform& prescaler, int index, platform::ListTable& list,
                       const std::vector<platform::ColumnData>& columns);

class PrescalerSelectorGuide : public platform::SelectorGuide {
 public:
  static constexpr int kHelpContext = 20612;

  // `design` is not owned; with `compatibleOnly` only prescalers whose input range suits it are listed.
  PrescalerSelectorGuide(PLLContext* design, int compatibleOnly);
  ~PrescalerSelectorGuide() override;

  int FillList(platform::ListTable& list, platform::StatusBoxFactory* status) override;
  void Accept(const platform::ListTable& list) override;
  PrescalerShortform* GetSelection() const { return selectedPrescaler; }

  void DefineColumns();
  void RefreshCaches();
  // Reads every cache, the maker's library first, in place of what was loaded.
  void LoadList();
  int AddRows(platform::ListTable& list);
  // The prescaler library titles in reading order: "Veltronic" (exact) first.
  std::vector<std::string> ReadingOrder() const;

  PLLContext* design;
  std::vector<platform::ColumnData> prescalerColumns;
  Slist<PrescalerShortform> prescalers;
  std::vector<PrescalerShortform*> rowPrescalers;
  PrescalerShortform* selectedPrescaler = nullptr;
  int compatibleOnly;
  platform::StatusBox* statusBox = nullptr;

 private:
  void Status(const std::string& text);
  std::string Folder() const;
};
