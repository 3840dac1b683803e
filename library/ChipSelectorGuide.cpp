// The chip catalogue: cache refresh, loading with the option filters, the merge by version, rows and queries.
#include "library/ChipSelectorGuide.h"

#include <memory>

#include "design/ChipType.h"
#include "design/PLLContext.h"
#include "library/CatalogueRows.h"
#include "library/ChipShortformCache.h"
#include "library/LibraryHost.h"
#include "library/LibraryTitles.h"
#include "platform/core/NumberText.h"

using platform::ColumnData;

// Builds the chip catalogue from the library folder and serves it as table rows and as answers to
// queries. A load passes each library's chips through the option filters and collects those of
// maker libraries in one list and the rest in another, which MergeByVersion then folds into the
// first. FillList refreshes and reloads every time, while the queries load only if nothing is
// loaded yet. The rows and the selection are pointers into the catalogue list, so they do not
// outlast a reload.
ChipSelectorGuide::ChipSelectorGuide(PLLContext* design_, int options)
    : filterOptions(options), design(design_) {
  helpContextId = kHelpContext;
  selectedItem = -1;
}

ChipSelectorGuide::~ChipSelectorGuide() = default;

std::string ChipSelectorGuide::Folder() const { return GetLibraryHost().GetAppPath(kChipLibraryFolder); }

void ChipSelectorGuide::Status(const std::string& text) {
  if (statusBox) statusBox->SetStatusText(text);
}

// The order of the table is the column number that AddChipToList passes to CellText, so moving an
// entry here requires the same change there. Its test of column 1 likewise relies on the
// manufacturer being second.
void ChipSelectorGuide::DefineColumns() {
  struct Entry {
    const char* title;
    const char* tooltip;
    int kind;
    int width;
    int shown;
  };
  constexpr int T = ColumnData::kText, N = ColumnData::kNumber;
  // clang-format off
  static const Entry table[kColumnCount] = {
      {"Part #", "Part Number", T, 50, 1},
      {"Manuf", "Manufacturer", T, 50, 0},
      {"Config", "Configuration", T, 30, 1},
      {"Type", "Type", T, 30, 1},
      {"VCO", "Integrated VCO", T, 50, 1},
      {"Fmin", "Minimum Frequency (MHz)", N, 40, 1},
      {"Fmax", "Maximum Frequency (MHz)", N, 40, 1},
      {"PN Floor", "1Hz Phase Noise Floor (dBc/Hz)", N, 30, 1},
      {"1/f FOM", "1/f Phase Noise (dBc/Hz at 10kHz offset, F = 1GHz)", N, 30, 1},
      {"Max Ref", "Max Reference Frequency (MHz)", N, 30, 1},
      {"Vcc(Min)", "Min Supply Volts", N, 30, 1},
      {"Vcc(Max)", "Max Supply Volts", N, 40, 1},
      {"Vp", "Max Charge Pump Volts", N, 40, 1},
      {"Icc", "Typical Chip Supply Current (mA)", N, 30, 1},
  };
  // clang-format on
  columnCount = kColumnCount;
  columns.assign(kColumnCount, ColumnData{});
  for (int i = 0; i < kColumnCount; ++i) {
    columns[i].title = table[i].title;
    columns[i].tooltip = table[i].tooltip;
    columns[i].kind = table[i].kind;
    columns[i].width = table[i].width;
    columns[i].shown = table[i].shown;
  }
}

// A chip must pass every filter whose bit is set. The two filters that compare with the design are
// skipped when there is no design, so such a guide lists chips for any loop.
bool ChipSelectorGuide::Passes(PLLChipShortform& chip) const {
  if ((filterOptions & kNoComplexChips) && chip.HasOption(PLLChipData::COMPLEX_CHIP)) return false;
  if ((filterOptions & kNoObsoleteChips) && chip.HasOption(PLLChipData::OPT_OBSOLETE)) return false;
  if ((filterOptions & kNoEndOfLifeChips) && chip.HasOption(PLLChipData::OPT_EOL)) return false;
  if ((filterOptions & kCompatibleOnly) && design && !chip.CheckCompatibility(design, nullptr)) return false;
  // A fractional-N design needs a chip with the fractional option, any other design one with the
  // integer option; a chip offering both passes either way.
  if ((filterOptions & kSuitableLoopType) && design &&
      !chip.HasOption(design->IsFractionalN() ? PLLChipData::FRACTIONAL_N : PLLChipData::INTEGER_N))
    return false;
  if ((filterOptions & kNoConverterClocks) && ChipType().IsDataConverter(chip.partName)) return false;
  return true;
}

// The caches come first, because LoadChipList passes over a library whose cache is still stale.
void ChipSelectorGuide::RefreshCaches() {
  RefreshLibraryCaches(Folder(), statusBox, IsChipCacheStale, CompileChipCache);
  LoadChipList();
}

// Moves a chip from others into chips when its part is new there or its version is higher. With
// version 3 in chips, a version 5 takes its place in the list, while a version 3 or 2 stays in
// others. Chips moved earlier are compared too, so two entries of others with the same part also
// end as one.
void ChipSelectorGuide::MergeByVersion(Slist<PLLChipShortform>& chips, Slist<PLLChipShortform>& others) {
  PLLChipShortform* q = others.head;
  while (q) {
    // Saved first, since moving q into chips changes its next link.
    PLLChipShortform* following = q->next;
    PLLChipShortform* before = nullptr;
    PLLChipShortform* r = chips.head;
    while (r && r->partName != q->partName) {
      before = r;
      r = r->next;
    }
    if (!r) {
      others.Remove(q);
      chips.Append(q);
    } else if (q->modelVersion > r->modelVersion) {
      others.Remove(q);
      q->next = r->next;
      if (before)
        before->next = q;
      else
        chips.head = q;
      // Needed when the replaced chip was the last one; otherwise tail would point at the deleted
      // chip and the next Append would use it.
      if (chips.tail == r) chips.tail = q;
      r->next = nullptr;
      delete r;
    }
    q = following;
  }
}

void ChipSelectorGuide::LoadChipList() {
  // A second load replaces the catalogue: appending would list every chip twice.
  rowChips.clear();
  // Cleared along with rowChips before the chips they point at are deleted.
  selectedChip = nullptr;
  chips.DeleteAll();
  // Stays 0 until the merge is done, so a load broken off by an exception is repeated by the next
  // EnsureLoaded.
  loaded = 0;
  const std::string folder = Folder();
  Slist<PLLChipShortform> others;
  for (const std::string& title : ListLibraryTitles(folder, ".lib")) {
    const bool maker = IsMakerLibraryNoCase(title);
    Status("Searching library: " + title);
    const std::string library = folder + title + ".lib";
    // A library whose cache could not be compiled has said why; the others still load.
    if (IsChipCacheStale(library, ChipCachePath(library))) continue;
    Slist<PLLChipShortform> read;
    if (!LoadChipLibraryShortforms(library, read)) continue;
    while (PLLChipShortform* s = read.head) {
      read.Remove(s);
      // Takes ownership once the chip is unlinked, so it is freed whether it is filtered out or
      // copied.
      std::unique_ptr<PLLChipShortform> chip(s);
      if (!Passes(*chip)) continue;
      // The copy leaves behind the configurations of a compatibility check.
      (maker ? chips : others).Append(new PLLChipShortform(*chip));
    }
  }
  MergeByVersion(chips, others);
  loaded = 1;
}

void ChipSelectorGuide::EnsureLoaded() {
  if (!loaded) RefreshCaches();
}

int AddChipToList(PLLChipShortform& chip, int index, platform::ListTable& list,
                  const std::vector<ColumnData>& columns) {
  chip.listItem = list.InsertItem(index, chip.partName, &chip);
  // Starts at 1 because InsertItem has already set the text of column 0. Hidden columns have no
  // place in the table and are skipped; listColumn gives the place of a shown one.
  for (std::size_t c = 1; c < columns.size(); ++c)
    if (columns[c].shown)
      list.SetItemText(chip.listItem, columns[c].listColumn, chip.CellText(static_cast<int>(c)));
  chip.manufacturerShown = columns.size() > 1 && columns[1].shown ? 1 : 0;
  return chip.listItem;
}

int ChipSelectorGuide::AddRows(platform::ListTable& list) {
  ListCatalogueRows(list, columns, chips.head, rowChips, AddChipToList);
  FinishFill(list);
  return 1;
}

// Columns are defined before the rows are added, as the rows follow their layout. The status box
// lives only for this call and reports progress while the libraries are searched.
int ChipSelectorGuide::FillList(platform::ListTable& list, platform::StatusBoxFactory* status) {
  std::unique_ptr<platform::StatusBox> box = status ? status->OpenStatusBox() : nullptr;
  statusBox = box.get();
  DefineColumns();
  RefreshCaches();
  AddRows(list);
  if (design) {
    // The same part name can appear in more than one row, so the search goes on until the library
    // title matches the design's as well. If none does, no row is selected here.
    for (int hit = list.FindItem(design->chipName); hit >= 0; hit = list.FindItem(design->chipName, hit)) {
      const auto* chip = dynamic_cast<const PLLChipShortform*>(list.ItemData(hit));
      if (chip && chip->libraryTitle == design->chipLibraryFile) {
        SelectRow(list, hit);
        break;
      }
    }
  }
  // The box is destroyed on return, and a later load started by a query would otherwise report to
  // it.
  statusBox = nullptr;
  listFilled = 1;
  return 1;
}

// The base class runs first, and selectedItem is read after it. An index outside the rows leaves
// selectedChip null, as does an item that is not a chip.
void ChipSelectorGuide::Accept(const platform::ListTable& list) {
  SelectorGuide::Accept(list);
  selectedChip = nullptr;
  if (selectedItem >= 0 && selectedItem < static_cast<int>(rowChips.size()))
    selectedChip = dynamic_cast<PLLChipShortform*>(list.ItemData(selectedItem));
}

// Replaces the contents of names, in catalogue order; end-of-life chips are left out when
// includeEndOfLife is 0.
void ChipSelectorGuide::GetChipNames(std::vector<std::string>& names, int includeEndOfLife) {
  EnsureLoaded();
  names.clear();
  for (const PLLChipShortform* chip = chips.head; chip; chip = chip->next)
    if (includeEndOfLife || !chip->HasOption(PLLChipData::OPT_EOL)) names.push_back(chip->partName);
}

void ChipSelectorGuide::GetChipDescriptions(std::vector<std::string>& descriptions, int withDetails) {
  EnsureLoaded();
  descriptions.clear();
  for (const PLLChipShortform* chip = chips.head; chip; chip = chip->next)
    descriptions.push_back(withDetails ? platform::FormatC("%s, %d, %s", chip->partName.c_str(),
                                                           chip->modelVersion, chip->libraryTitle.c_str())
                                       : chip->partName);
}

// The first chip of that name decides, with the comparison case-sensitive; an unknown part gives
// an empty text.
std::string ChipSelectorGuide::GetLibraryFile(const std::string& partName) {
  EnsureLoaded();
  for (const PLLChipShortform* chip = chips.head; chip; chip = chip->next)
    if (chip->partName == partName) return chip->libraryTitle;
  return {};
}
