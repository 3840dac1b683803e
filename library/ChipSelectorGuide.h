// ChipSelectorGuide: the catalogue of every chip of every chip library, shown as a "Select Device" list or
// queried.
#pragma once

#include <string>
#include <vector>

#include "foundation/Slist.h"
#include "library/PLLChipShortform.h"
#include "platform/core/SelectorGuide.h"

class PLLContext;

// The chip caches of the chip library folder, merged into one catalogue: the
// maker's chips first, every other part once in its highest model version.
class ChipSelectorGuide : public platform::SelectorGuide {
 public:
  static constexpr int kHelpContext = 20400;
  static constexpr int kColumnCount = 14;

  // Option bits: each leaves chips out of the catalogue.
  static constexpr int kCompatibleOnly = 0x1;      // chips that cannot serve the design
  static constexpr int kSuitableLoopType = 0x2;    // chips without the design's loop type
  static constexpr int kNoComplexChips = 0x4;      // COMPLEX_CHIP
  static constexpr int kNoObsoleteChips = 0x8;     // OPT_OBSOLETE
  static constexpr int kNoEndOfLifeChips = 0x10;   // OPT_EOL
  static constexpr int kNoConverterClocks = 0x20;  // data-converter clock chips

  // `design` is not owned; it may be null for plain look-ups with options 0.
  ChipSelectorGuide(PLLContext* design, int options);
  ~ChipSelectorGuide() override;

  int FillList(platform::ListTable& list, platform::StatusBoxFactory* status) override;
  void Accept(const platform::ListTable& list) override;
  // The chip chosen with OK, null for none; it lives as long as the guide.
  PLLChipShortform* GetSelection() const { return selectedChip; }

  // The queries load the catalogue first when it is not loaded.
  void GetChipNames(std::vector<std::string>& names, int includeEndOfLife);
  // With details "PART, VERSION, LIBRARY", otherwise the part names.
  void GetChipDescriptions(std::vector<std::string>& descriptions, int withDetails);
  // The library title of the first chip of that exact name; empty for none.
  std::string GetLibraryFile(const std::string& partName);

  void DefineColumns();
  // Compiles the stale caches of the folder, then loads.
  void RefreshCaches();
  // Reads every cache into `chips` in place of what they held.
  void LoadChipList();
  int AddRows(platform::ListTable& list);
  // True when the option filters keep the chip.
  bool Passes(PLLChipShortform& chip) const;

  // Moves each chip of `others` into `chips` unless a chip of the same name
  // (case-sensitive) is already there in an equal or higher model version; a
  // higher version takes the older one's place. What stays behind is not taken.
  static void MergeByVersion(Slist<PLLChipShortform>& chips, Slist<PLLChipShortform>& others);

  int filterOptions;
  PLLContext* design;
  Slist<PLLChipShortform> chips;
  std::vector<PLLChipShortform*> rowChips;
  int loaded = 0;
  PLLChipShortform* selectedChip = nullptr;
  platform::StatusBox* statusBox = nullptr;  // the fill's progress window, while it shows

 private:
  void Status(const std::string& text);
  void EnsureLoaded();
  std::string Folder() const;
};

// Adds the chip's row at `index` with the cells of the shown columns; returns the row's index.
int AddChipToList(PLLChipShortform& chip, int index, platform::ListTable& list,
                  const std::vector<platform::ColumnData>& columns);
