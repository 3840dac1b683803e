// The prescaler catalogue: cache compile and read, the reading order, the rows and the chosen prescaler.
#include "library/PrescalerSelectorGuide.h"

#include <algorithm>
#include <memory>

#include "design/PLLContext.h"
#include "design/PrescalerData.h"
#include "library/CatalogueRows.h"
#include "library/LibraryHost.h"
#include "library/LibraryTitles.h"
#include "library/PLLChipShortform.h"
#include "library/PrescalerLibManager.h"
#include "platform/core/Archive.h"
#include "platform/core/FileTime.h"
#include "platform/core/NumberText.h"
#include "platform/core/SaveFile.h"

using platform::ColumnData;

bool CompilePrescalerCache(const std::string& libraryPath, const std::string& cachePath) {
  PrescalerLibManager library;
  // A library that cannot be opened has said why; an empty cache would hide it from then on.
  if (library.Open(libraryPath, -1, -1) != 1) return false;
  platform::Archive ar = platform::Archive::ForStoring(cachePath);
  // The count goes ahead of the rows, so the loop must write exactly one row per name. That is why
  // the result of LoadModel is ignored: skipping a failed model would leave the reader expecting a
  // row that is not there.
  ar.WriteUInt32(static_cast<std::uint32_t>(library.GetModelNames().size()));
  for (const std::string& name : library.GetModelNames()) {
    // Record and row are new for each model, since FillFrom adds presence bits to those the row
    // already has.
    PrescalerData record;
    library.LoadModel(name, record, 0);
    PrescalerShortform row;
    row.FillFrom(record);
    row.Serialize(ar);
  }
  return static_cast<bool>(platform::SaveArchive(cachePath, ar));
}

void ReadPrescalerCache(const std::string& cachePath, const std::string& title,
                        std::vector<PrescalerShortform>& out) {
  platform::Archive ar = platform::Archive::FromFile(cachePath);
  // The bound of 82 bytes is 2 for the schema, 8 for the two masks, 4 for the four empty texts, 4
  // for divN and 64 for eight doubles. A count of 100 therefore needs 8200 bytes left before the
  // vector is allocated.
  const std::size_t count = ar.CheckCount(ar.ReadUInt32(), kMinPrescalerShortformBytes);
  std::vector<PrescalerShortform> read(count);
  for (PrescalerShortform& row : read) {
    row.Serialize(ar);
    // The title is not part of the cache record, so it is set after each read.
    row.libraryTitle = title;
  }
  out.insert(out.end(), read.begin(), read.end());
}

namespace {

bool IsCacheStale(const std::string& library, const std::string& cache) {
  // A modification time of 0 counts as having no cache, which settles the matter before the two
  // files are compared.
  if (platform::FileModificationTime(cache) == 0) return true;
  return platform::IsWrittenAfter(library, cache);
}

}  // namespace

int AddPrescalerToList(PrescalerShortform& p, int index, platform::ListTable& list,
                       const std::vector<ColumnData>& columns) {
  // The list gets the row's address and Accept later takes it back from there, so the prescaler
  // must outlive its list row. The index returned is the one the cells below are written to.
  p.listItem = list.InsertItem(index, p.partName, &p);
  // A bit of 0 means the cell does not depend on a presence flag. The column number picks the
  // catalogue column, while listColumn says where it stands in the list.
  auto put = [&](std::size_t column, std::uint32_t bit, const std::string& text) {
    if (column < columns.size() && columns[column].shown && (bit == 0 || (p.presenceMask & bit)))
      list.SetItemText(p.listItem, columns[column].listColumn, text);
  };
  // LinkAddress reads this flag, so the maker link is offered only while the maker column is
  // shown.
  p.manufacturerShown = columns.size() > 1 && columns[1].shown ? 1 : 0;
  put(1, 0, p.manufacturer);
  // A divNMax of 0 marks a single ratio: 8 with 0 shows "8", 8 with 16 shows "8-16".
  put(2, 0, p.divNMax ? platform::FormatC("%d-%d", p.divN, p.divNMax) : platform::FormatC("%d", p.divN));
  // The record holds hertz and the column megahertz, so 2.5e9 shows as 2500. The supply current is
  // scaled likewise, 0.045 becoming 45 mA.
  put(3, PrescalerShortform::kHasFMin, CatalogueNumber(p.fMin / 1000000));
  put(4, PrescalerShortform::kHasFMax, CatalogueNumber(p.fMax / 1000000));
  put(5, PrescalerShortform::kHasVcc, CatalogueNumber(p.vcc));
  put(6, PrescalerShortform::kHasIcc, CatalogueNumber(p.icc * 1000));
  return p.listItem;
}

PrescalerSelectorGuide::PrescalerSelectorGuide(PLLContext* design_, int compatibleOnly_)
    : design(design_), compatibleOnly(compatibleOnly_) {
  helpContextId = kHelpContext;
}

PrescalerSelectorGuide::~PrescalerSelectorGuide() = default;

std::string PrescalerSelectorGuide::Folder() const {
  return GetLibraryHost().GetAppPath(kPrescalerLibraryFolder);
}

void PrescalerSelectorGuide::Status(const std::string& text) {
  if (statusBox) statusBox->SetStatusText(text);
}

// The position in the table is the column number that AddPrescalerToList and LinkAddress use, so
// inserting an entry means renumbering there.
void PrescalerSelectorGuide::DefineColumns() {
  struct Entry {
    const char* title;
    const char* tooltip;
    int kind;
    int width;
  };
  constexpr int T = ColumnData::kText, N = ColumnData::kNumber;
  // clang-format off
  static const Entry table[] = {
      {"Part #", "Part Number", T, 50},
      {"Manuf", "Manufacturer", T, 50},
      {"Div", "Divider N", T, 30},
      {"Fmin", "Minimum Input Frequency (MHz)", N, 40},
      {"Fmax", "Maximum Input Frequency (MHz)", N, 40},
      {"Vcc", "Supply Volts", N, 30},
      {"Icc", "Typical Chip Supply Current (mA)", N, 30},
  };
  // clang-format on
  prescalerColumns.assign(std::size(table), ColumnData{});
  for (std::size_t i = 0; i < std::size(table); ++i) {
    prescalerColumns[i].title = table[i].title;
    prescalerColumns[i].tooltip = table[i].tooltip;
    prescalerColumns[i].kind = table[i].kind;
    prescalerColumns[i].width = table[i].width;
  }
}

std::vector<std::string> PrescalerSelectorGuide::ReadingOrder() const {
  std::vector<std::string> titles = ListLibraryTitles(Folder(), ".lib");
  auto maker = std::find(titles.begin(), titles.end(), kMakerLibraryTitle);
  // Rotating moves the maker's title to the front and keeps the others in order: A, B, M, Z
  // becomes M, A, B, Z. A plain swap would put A behind B.
  if (maker != titles.end()) std::rotate(titles.begin(), maker, maker + 1);
  return titles;
}

void PrescalerSelectorGuide::RefreshCaches() {
  // The refresh must precede LoadList, which passes over a library whose cache is still stale.
  RefreshLibraryCaches(Folder(), statusBox, IsCacheStale, CompilePrescalerCache);
  LoadList();
}

void PrescalerSelectorGuide::LoadList() {
  // A second load replaces the catalogue: appending would list every prescaler twice.
  rowPrescalers.clear();
  // This pointer and the row vector refer to objects that DeleteAll is about to free, so both are
  // cleared first.
  selectedPrescaler = nullptr;
  prescalers.DeleteAll();
  const std::string folder = Folder();
  for (const std::string& title : ReadingOrder()) {
    Status("Searching library: " + title);
    const std::string library = folder + title + ".lib", cache = folder + title + ".sfm";
    // A library whose cache could not be compiled has said why; the others still load.
    if (IsCacheStale(library, cache)) continue;
    std::vector<PrescalerShortform> rows;
    try {
      ReadPrescalerCache(cache, title, rows);
    } catch (const platform::ArchiveError&) {
      // A damaged cache, or one from a newer program, is only a copy of the library.
      rows.clear();
      // The cache is rebuilt once and read once more. A second failure drops this library alone,
      // and the loop goes on with the next.
      if (!CompilePrescalerCache(library, cache)) continue;
      try {
        ReadPrescalerCache(cache, title, rows);
      } catch (const platform::ArchiveError&) {
        continue;
      }
    }
    for (const PrescalerShortform& row : rows) {
      if (compatibleOnly && design && !row.CheckCompatibility(design, nullptr)) continue;
      // Each kept row gets its own heap copy, because list rows hold its address and the local
      // vector ends with this pass. Rows filtered out are not kept, so a changed filter needs a
      // new load.
      prescalers.Append(new PrescalerShortform(row));
    }
  }
}

int PrescalerSelectorGuide::AddRows(platform::ListTable& list) {
  ListCatalogueRows(list, prescalerColumns, prescalers.head, rowPrescalers, AddPrescalerToList);
  FinishFill(list);
  return 1;
}

int PrescalerSelectorGuide::FillList(platform::ListTable& list, platform::StatusBoxFactory* status) {
  std::unique_ptr<platform::StatusBox> box = status ? status->OpenStatusBox() : nullptr;
  // The box belongs to this call and the member only borrows it. It is set back to null below,
  // before the box is destroyed, so a later Status call does nothing.
  statusBox = box.get();
  DefineColumns();
  RefreshCaches();
  AddRows(list);
  if (design) {
    const int hit = list.FindItem(design->prescalerModelName);
    // The design's model may be absent, for instance filtered out as incompatible; then no row is
    // selected here.
    if (hit >= 0) SelectRow(list, hit);
  }
  statusBox = nullptr;
  listFilled = 1;
  return 1;
}

void PrescalerSelectorGuide::Accept(const platform::ListTable& list) {
  SelectorGuide::Accept(list);
  // Cleared first, so accepting without a marked row leaves GetSelection returning null and not an
  // earlier choice.
  selectedPrescaler = nullptr;
  const int mark = list.SelectionMark();
  if (mark >= 0 && mark < static_cast<int>(rowPrescalers.size()))
    selectedPrescaler = dynamic_cast<PrescalerShortform*>(list.ItemData(mark));
}
