// Tests of the catalogue guides without widgets: the chip catalogue's merge, filters, caches, queries and
// preselection; the prescaler catalogue's ranges, caches and rows; the VCO columns and cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "design/PLLContext.h"
#include "library/ChipSelectorGuide.h"
#include "library/LibraryInputStream.h"
#include "library/PrescalerSelectorGuide.h"
#include "library/VCOSelectorGuide.h"
#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"
#include "tests/design/TestBytes.h"
#include "tests/library/ChipLibraryTestSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::ListTable;

// The few chip fields that the merge and the filters look at. The defaults let a test write {"B2"}
// for an integer-N chip of version 1.
struct ChipRow {
  std::string part;
  int version = 1;
  std::uint32_t options = PLLChipData::INTEGER_N;
};

// Stands in for the status window and keeps the texts in the order they were set. The boxes write
// through a pointer to the factory's vector, so the texts remain readable after a box is gone, but
// the factory must outlive its boxes.
class RecordingStatus : public platform::StatusBoxFactory {
 public:
  class Box : public platform::StatusBox {
   public:
    explicit Box(std::vector<std::string>* texts) : texts_(texts) {}
    void SetStatusText(const std::string& text) override { texts_->push_back(text); }
    // Window titles are dropped, so the expected lists hold status texts alone.
    void SetWindowText(const std::string&) override {}

   private:
    std::vector<std::string>* texts_;
  };
  std::unique_ptr<platform::StatusBox> OpenStatusBox() override { return std::make_unique<Box>(&texts); }
  std::vector<std::string> texts;
};

class CatalogueTest : public ChipLibraryTest {
 protected:
  // A library file that only stands beside its cache, written well before it.
  void PlaceLibraryAndCache(const std::string& folder, const std::string& title, platform::Archive& cache) {
    const std::string library = host.Write(folder + "/" + title + ".lib", "placeholder");
    const std::string path = host.Folder(folder) + title + ".sfm";
    // A fatal assertion leaves just this helper, not the test that called it. It also requires the
    // helper to return void.
    ASSERT_TRUE(platform::SaveArchive(path, cache));
    // The library is dated ten seconds before its cache. A library newer than its cache would be
    // compiled, and "placeholder" is no library that could be.
    fs::last_write_time(library, fs::last_write_time(path) - std::chrono::seconds(10));
  }
  // Writes a cache in the form the guide reads: a 32-bit row count, then the records one after
  // another with nothing between them.
  void ChipCache(const std::string& title, const std::vector<ChipRow>& rows) {
    platform::Archive ar = platform::Archive::ForStoring("cache");
    ar.WriteUInt32(static_cast<std::uint32_t>(rows.size()));
    for (const ChipRow& r : rows) {
      PLLChipShortform s;
      s.partName = r.part;
      s.modelVersion = r.version;
      s.options = r.options;
      s.Serialize(ar);
    }
    PlaceLibraryAndCache("Libs/Chip", title, ar);
  }
  // Lists the guide's linked chips in catalogue order as "part@library", so one comparison checks
  // the order, the duplicates and which library supplied a part.
  static std::vector<std::string> Catalogue(const ChipSelectorGuide& guide) {
    std::vector<std::string> rows;
    for (const PLLChipShortform* s = guide.chips.head; s; s = s->next)
      rows.push_back(s->partName + "@" + s->libraryTitle);
    return rows;
  }
};

// Versions of the same part QX1001 in the maker's library and in another one, and the library
// whose record should remain.
struct MergeCase {
  int makerVersion;
  int extraVersion;
  const char* keeps;
};

class ChipMerge : public CatalogueTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(ChipMerge, NewerVersionTakesTheMakersPlaceAnEqualOneKeepsTheMakers) {
  const MergeCase& c = GetParam();
  // "Extra" lists before "Veltronic", yet the maker's chips come first.
  ChipCache("Extra", {{"B2"}, {"QX1001", c.extraVersion}});
  ChipCache("Veltronic", {{"QX1001", c.makerVersion}, {"A1"}});
  ChipSelectorGuide guide(nullptr, 0);
  guide.RefreshCaches();
  // With versions 2 and 3 the record from "Extra" replaces the maker's but stays in first place,
  // ahead of A1. With 3 and 3, or 3 and 2, the maker's record remains. B2 has no rival and is
  // appended at the end.
  EXPECT_EQ(Catalogue(guide),
            (std::vector<std::string>{std::string("QX1001@") + c.keeps, "A1@Veltronic", "B2@Extra"}));
  // Four records were read, two of them for QX1001. Replacing must neither raise the count nor
  // lose the end of the list, which the tail check below confirms.
  EXPECT_EQ(guide.chips.count, 3);
  EXPECT_EQ(guide.chips.tail->partName, "B2");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, ChipMerge, testing::Values(
    MergeCase{2, 3, "Extra"},
    MergeCase{3, 3, "Veltronic"},
    MergeCase{3, 2, "Veltronic"}));
// clang-format on

TEST_F(CatalogueTest, FirstListedLibraryKeepsAnEqualVersionAndCaseDistinctPartsAreTwo) {
  // "Beta" is written first, yet "Alpha" wins the tie at version 2, so the listing order counts
  // and not the order in which the files were made.
  ChipCache("Beta", {{"QX1001", 2}, {"qx1001", 1}});
  ChipCache("Alpha", {{"QX1001", 2}});
  ChipSelectorGuide guide(nullptr, 0);
  guide.RefreshCaches();
  EXPECT_EQ(Catalogue(guide), (std::vector<std::string>{"QX1001@Alpha", "qx1001@Beta"}));
  // The lookup respects case as the merge does: ignoring it would find QX1001 first and answer
  // "Alpha".
  EXPECT_EQ(guide.GetLibraryFile("qx1001"), "Beta");
  EXPECT_EQ(guide.GetLibraryFile("QX9999"), "");
}

TEST_F(CatalogueTest, MakersLibraryInLowerCaseIsStillTheMakers) {
  // Both libraries have QX2 in version 5. "Aaa" lists first, so the tie goes to "veltronic" only
  // if its name is recognised without regard to case.
  ChipCache("Aaa", {{"QX1"}, {"QX2", 5}});
  ChipCache("veltronic", {{"QX2", 5}, {"QX3"}});
  ChipSelectorGuide guide(nullptr, 0);
  guide.RefreshCaches();
  EXPECT_EQ(Catalogue(guide), (std::vector<std::string>{"QX2@veltronic", "QX3@veltronic", "QX1@Aaa"}));
}

TEST_F(CatalogueTest, EndOfLifeFilterAndTheNameAndDescriptionQueries) {
  ChipCache("Veltronic", {{"QX1", 2}, {"OLD1", 4, PLLChipData::INTEGER_N | PLLChipData::OPT_EOL}});
  // The filter belongs to the guide and decides what enters the catalogue. OLD1 is therefore
  // missing from this guide's answers even though the query below passes 1.
  ChipSelectorGuide filtered(nullptr, ChipSelectorGuide::kNoEndOfLifeChips);
  std::vector<std::string> names;
  // No refresh comes before this call: a query loads the catalogue itself when needed.
  filtered.GetChipDescriptions(names, 1);
  EXPECT_EQ(names, std::vector<std::string>{"QX1, 2, Veltronic"});

  ChipSelectorGuide all(nullptr, 0);
  // For names, the second argument says whether end-of-life chips are included: 0 gives QX1 alone,
  // 1 gives both. The vector's earlier contents are replaced, not added to.
  all.GetChipNames(names, 0);
  EXPECT_EQ(names, std::vector<std::string>{"QX1"});
  all.GetChipNames(names, 1);
  EXPECT_EQ(names, (std::vector<std::string>{"QX1", "OLD1"}));
  all.GetChipDescriptions(names, 1);
  EXPECT_EQ(names, (std::vector<std::string>{"QX1, 2, Veltronic", "OLD1, 4, Veltronic"}));
  // For descriptions the second argument means something else: 1 adds the version and library to
  // the part number, 0 leaves them out. OLD1 is listed either way.
  all.GetChipDescriptions(names, 0);
  EXPECT_EQ(names, (std::vector<std::string>{"QX1", "OLD1"}));
}

TEST_F(CatalogueTest, OptionFiltersLeaveOutObsoleteComplexAndWrongLoopTypes) {
  ChipCache("Veltronic", {{"INT1", 1, PLLChipData::INTEGER_N},
                          {"FRAC1", 1, PLLChipData::FRACTIONAL_N},
                          {"OBS1", 1, PLLChipData::INTEGER_N | PLLChipData::OPT_OBSOLETE},
                          {"CPX1", 1, PLLChipData::INTEGER_N | PLLChipData::COMPLEX_CHIP}});
  PLLContext design;
  // The loop type filter needs a design to compare with, so this guide gets one where other tests
  // pass null.
  design.pllType = 1;  // fractional-N
  ChipSelectorGuide guide(&design, ChipSelectorGuide::kSuitableLoopType |
                                       ChipSelectorGuide::kNoObsoleteChips |
                                       ChipSelectorGuide::kNoComplexChips);
  guide.RefreshCaches();
  // FRAC1 is the one chip with the fractional-N option and with neither the obsolete nor the
  // complex flag, so it alone passes the three filters together.
  EXPECT_EQ(Catalogue(guide), std::vector<std::string>{"FRAC1@Veltronic"});
}

TEST_F(CatalogueTest, PreselectionNeedsNameInAnyCaseAndTheLibrary) {
  ChipCache("Veltronic", {{"QX1001"}, {"AB7"}});
  ChipCache("Extra", {{"ZZ9"}, {"QX2002"}});
  // A design's chip name and library, and the part that should come up selected. QX1001 exists,
  // but in "Veltronic", so naming "Extra" selects nothing, while "qx2002" finds QX2002 despite its
  // case.
  struct Case {
    const char* name;
    const char* library;
    const char* selected;  // empty: nothing
  };
  for (const Case& c : {Case{"qx2002", "Extra", "QX2002"}, Case{"QX1001", "Extra", ""},
                        Case{"QX1001", "Veltronic", "QX1001"}, Case{"NONE", "Veltronic", ""}}) {
    PLLContext design;
    design.chipName = c.name;
    design.chipLibraryFile = c.library;
    // A new guide, list and design for each case, so a selection can't carry over from the one
    // before.
    ChipSelectorGuide guide(&design, 0);
    ListTable list;
    RecordingStatus status;
    // One call searches the libraries, fills and sorts the rows and marks the design's chip.
    guide.FillList(list, &status);
    ASSERT_EQ(list.ItemCount(), 4);
    EXPECT_EQ(list.ItemText(0, 0), "AB7");  // sorted by part number
    // The mark is a row number after sorting, negative when nothing is selected, so it must be
    // tested before it is used to fetch a cell.
    const int mark = list.SelectionMark();
    EXPECT_EQ(mark < 0 ? std::string() : list.ItemText(mark, 0), c.selected) << c.name << " " << c.library;
    // Accept takes the list's current row as the guide's selection. Without a marked row,
    // GetSelection returns null.
    guide.Accept(list);
    EXPECT_EQ(guide.GetSelection() ? guide.GetSelection()->partName : std::string(), c.selected);
    // The guide must let go of its status box once the list is filled, since the factory that
    // supplied it belongs to the caller.
    EXPECT_EQ(guide.statusBox, nullptr);
    EXPECT_EQ(status.texts.front(), "Searching for libraries");
    // The maker's library is the last one searched here, although its chips stand first in the
    // catalogue.
    EXPECT_EQ(status.texts.back(), "Searching library: Veltronic");
  }
}

TEST_F(CatalogueTest, ChipRowsShowTheShownColumnsAndOnlyTheDatasheetLink) {
  // Written out here because ChipCache sets just the part, version and options, and this test
  // needs links and a figure too.
  platform::Archive ar = platform::Archive::ForStoring("cache");
  ar.WriteUInt32(1);
  PLLChipShortform s;
  s.partName = "QX1001";
  s.manufacturer = "Veltronic";
  s.manufacturerWeb = "veltronic.example";
  s.datasheetAddress = "veltronic.example/qx1001.pdf";
  // Both loop type bits together give the text "both" in the Config column.
  s.options = PLLChipData::INTEGER_N | PLLChipData::FRACTIONAL_N;
  s.fMaxVCO = 2500e6;
  // The figure needs its presence bit as well as its value. The cell then shows 2500e6 Hz in MHz,
  // as "2500".
  s.presenceMask = PLLChipShortform::kHasFMaxVCO;
  s.Serialize(ar);
  PlaceLibraryAndCache("Libs/Chip", "Veltronic", ar);
  ChipSelectorGuide guide(nullptr, 0);
  ListTable list;
  guide.FillList(list, nullptr);
  // A hidden column takes no place in the list, so the cell numbers below count shown columns
  // only.
  ASSERT_EQ(list.ColumnCount(), 13);  // the maker column is hidden
  EXPECT_EQ(list.GetColumn(1).title, "Config");
  EXPECT_EQ(list.ItemText(0, 2), "both");
  EXPECT_EQ(list.ItemText(0, 5), "2500");
  EXPECT_EQ(list.ItemText(0, 4), "");
  platform::ListCtrlRowExtras* row = list.ItemData(0);
  EXPECT_EQ(row->GetLinkText(0), "http://veltronic.example/qx1001.pdf");
  // The record has a maker's address too, but that link belongs to the hidden maker column, so the
  // neighbouring cell must not offer it.
  EXPECT_FALSE(row->HasLink(1));
}

// Real libraries compiled through the chip library manager.
class ChipCacheRefresh : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    library = Place("Libs/Chip/Sample.lib", Built("Sample.lib"));
    // This is just the path where the guide will look for the cache; nothing is written there yet.
    cache = host.Folder("Libs/Chip") + "Sample.sfm";
  }
  // A one-chip cache of our own in place of the compiled one, so a kept cache shows.
  void OwnCache() {
    platform::Archive ar = platform::Archive::ForStoring(cache);
    ar.WriteUInt32(1);
    PLLChipShortform s;
    s.partName = "KEPT";
    s.Serialize(ar);
    ASSERT_TRUE(platform::SaveArchive(cache, ar));
  }
  std::string library, cache;
};

TEST_F(ChipCacheRefresh, SameSecondKeepsTheCacheOneSecondLaterCompilesIt) {
  OwnCache();
  // Both well in the past, so the compiled cache is newer than the library again.
  const auto t = fs::last_write_time(cache) - std::chrono::seconds(100);
  fs::last_write_time(cache, t);
  // Equal times are the edge case: the cache counts as current unless the library is strictly
  // newer.
  fs::last_write_time(library, t);
  std::vector<std::string> names;
  // A temporary guide per query, so that the answer comes from the files and not from a catalogue
  // already in memory.
  ChipSelectorGuide(nullptr, 0).GetChipNames(names, 1);
  EXPECT_EQ(names, std::vector<std::string>{"KEPT"});

  // One second is enough to make the cache out of date. The compiled one gets the present time,
  // well after t + 1 s.
  fs::last_write_time(library, t + std::chrono::seconds(1));
  ChipSelectorGuide(nullptr, 0).GetChipNames(names, 1);
  EXPECT_EQ(names, (std::vector<std::string>{"KX100", "KF200", "KS300", "KM500"}));
}

TEST_F(ChipCacheRefresh, DeletedCacheIsCompiledAgainWithTheStatusTexts) {
  ChipSelectorGuide first(nullptr, 0);
  // The first query compiles the library and leaves the cache behind, which the next check relies
  // on before deleting it.
  EXPECT_EQ(first.GetLibraryFile("KS300"), "Sample");
  ASSERT_TRUE(fs::exists(cache));
  fs::remove(cache);
  // A second guide is needed because the first already holds its chips in memory and might not
  // look for the file again.
  ChipSelectorGuide again(nullptr, 0);
  ListTable list;
  RecordingStatus status;
  again.FillList(list, &status);
  EXPECT_TRUE(fs::exists(cache));
  EXPECT_EQ(list.ItemCount(), 4);
  // The compile text carries the library's full path, the search text just its title. Compiling
  // comes first because the search reads the new cache.
  EXPECT_EQ(status.texts,
            (std::vector<std::string>{"Searching for libraries", "Compiling library: " + library,
                                      "Searching library: Sample"}));
  // A second load lists every chip once.
  again.LoadChipList();
  // Loading again must start from an empty list; appending would give 8 chips.
  EXPECT_EQ(again.chips.count, 4);
}

// ---- prescalers ----

PrescalerShortform Prescaler(const std::string& part, double fMin, double fMax, std::uint32_t mask) {
  PrescalerShortform p;
  p.partName = part;
  p.fMin = fMin;
  p.fMax = fMax;
  p.presenceMask = mask;
  p.divN = 2;
  return p;
}

// The range check uses a limit only when its bit is set, so tests that want a check pass both.
constexpr std::uint32_t kBothLimits = PrescalerShortform::kHasFMin | PrescalerShortform::kHasFMax;

// A prescaler's input range and mask, the value for SetFixedFrequency, and the expected verdict
// and reasons against a design output of 1 to 2 GHz.
struct RangeCase {
  double fMin, fMax;
  std::uint32_t mask;
  int fixed;
  int compatible;
  std::vector<std::string> reasons;
};

class PrescalerRange : public testing::TestWithParam<RangeCase> {};

TEST_P(PrescalerRange, InputRangeAgainstTheDesignsOutputRange) {
  const RangeCase& c = GetParam();
  PLLContext design;
  design.minOutputFrequency = 1e9;
  design.maxOutputFrequency = 2e9;
  design.SetFixedFrequency(c.fixed);
  // Set again after SetFixedFrequency, so the check runs against exactly 1 to 2 GHz whatever that
  // call does to the limits.
  design.minOutputFrequency = 1e9;
  design.maxOutputFrequency = 2e9;
  std::vector<std::string> reasons;
  // Limits are inclusive: a maximum of 2e9 passes, one hertz less fails. With 1.5 to 1.8 GHz both
  // ends fail, and the reason for the maximum comes first. A fixed frequency changes the wording
  // to "PLL Frequency".
  EXPECT_EQ(Prescaler("PX8", c.fMin, c.fMax, c.mask).CheckCompatibility(&design, &reasons), c.compatible);
  EXPECT_EQ(reasons, c.reasons);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PrescalerRange, testing::Values(
    RangeCase{0.5e9, 2e9, kBothLimits, 0, 1, {}},                                        // equal maximum passes
    RangeCase{1e9, 3e9, kBothLimits, 0, 1, {}},                                          // equal minimum passes
    RangeCase{0.5e9, 2e9 - 1, kBothLimits, 0, 0, {"PLL Max Frequency out of PX8 range"}},
    RangeCase{0.5e9, 2e9 - 1, kBothLimits, 1, 0, {"PLL Frequency out of PX8 range"}},
    RangeCase{1e9 + 1, 3e9, kBothLimits, 0, 0, {"PLL Min Frequency out of PX8 range"}},
    RangeCase{1.5e9, 1.8e9, kBothLimits, 0, 0, {"PLL Max Frequency out of PX8 range", "PLL Min Frequency out of PX8 range"}},
    RangeCase{1.5e9, 1.8e9, 0, 0, 1, {}}));                                               // no figures, no check
// clang-format on

class PrescalerCatalogue : public CatalogueTest {
 protected:
  // The rows come by value because Serialize needs rows it may modify, while callers pass
  // temporary lists.
  void Cache(const std::string& title, std::vector<PrescalerShortform> rows) {
    platform::Archive ar = platform::Archive::ForStoring("cache");
    ar.WriteUInt32(static_cast<std::uint32_t>(rows.size()));
    for (PrescalerShortform& r : rows) r.Serialize(ar);
    PlaceLibraryAndCache("Libs/Prescaler", title, ar);
  }
};

TEST_F(PrescalerCatalogue, SchemaOneRecordShowsTheRatioAloneAndRangesShowBothEnds) {
  // One schema 1 record written by hand: schema, mask 0x4C (FMin, FMax, Vcc), reserved, four strings
  // ("Orvan", "OP4", "", ""), divN 4, then fMin 0.5e9, fMax 6e9, four zeros, vcc 5, icc 0.
  const std::string hex =
      "01000000"
      "0100"
      "4c000000"
      "00000000"
      "054f7276616e"
      "034f5034"
      "00"
      "00"
      "04000000"
      "0000000065cdbd41"
      "000000c00b5af641"
      "0000000000000000"
      "0000000000000000"
      "0000000000000000"
      "0000000000000000"
      "0000000000001440"
      "0000000000000000";
  // The leading "01000000" is the row count of the cache, 1; the record proper starts with its
  // schema "0100". After divN 4 the doubles follow at once, as schema 1 has no maximum.
  const std::vector<std::uint8_t> bytes = FromHex(hex);
  host.Write("Libs/Prescaler/Orvan.lib", "placeholder");
  const std::string cache = host.Folder("Libs/Prescaler") + "Orvan.sfm";
  {
    // The stream is closed at the end of this block, before the file's time is read below; a later
    // flush could change that time. Binary mode keeps the bytes as they are on platforms that
    // translate line ends.
    std::ofstream out(cache, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The placeholder library must be older than the handwritten cache, or the guide would try to
  // compile it.
  fs::last_write_time(host.Folder("Libs/Prescaler") + "Orvan.lib",
                      fs::last_write_time(cache) - std::chrono::seconds(5));
  PrescalerShortform ranged = Prescaler("PR816", 1e8, 2.5e9, kBothLimits);
  ranged.divN = 8;
  ranged.divNMax = 16;
  ranged.manufacturer = "Veltronic";
  ranged.manufacturerWeb = "veltronic.example";
  Cache("Veltronic", {ranged});

  PrescalerSelectorGuide guide(nullptr, 0);
  ListTable list;
  // Both the design and the status factory may be null: rows are then listed without a
  // preselection or progress texts.
  guide.FillList(list, nullptr);
  ASSERT_EQ(list.ItemCount(), 2);
  EXPECT_EQ(list.ColumnCount(), 7);
  // Sorted by part: OP4 then PR816.
  EXPECT_EQ(list.ItemText(0, 0), "OP4");
  EXPECT_EQ(list.ItemText(0, 1), "Orvan");
  // The schema 1 row has a maximum of 0, so the ratio stands alone as "4". The other row, with 8
  // and 16, shows "8-16".
  EXPECT_EQ(list.ItemText(0, 2), "4");
  // Frequencies are stored in Hz and shown in MHz: 0.5e9 becomes "500" and 6e9 becomes "6000".
  EXPECT_EQ(list.ItemText(0, 3), "500");
  EXPECT_EQ(list.ItemText(0, 4), "6000");
  EXPECT_EQ(list.ItemText(0, 5), "5");
  EXPECT_EQ(list.ItemText(0, 6), "");  // no Icc given
  EXPECT_EQ(list.ItemText(1, 2), "8-16");
  EXPECT_EQ(list.ItemText(1, 3), "100");
  EXPECT_EQ(list.ItemText(1, 4), "2500");
  // The maker column is shown, so its cell links to the maker.
  EXPECT_EQ(list.ItemData(1)->GetLinkText(1), "http://veltronic.example");
  EXPECT_TRUE(list.ItemData(1)->ShowsLinkText(1));
  // Orvan's record has an empty maker's address, and an empty address gives no link at all.
  EXPECT_FALSE(list.ItemData(0)->HasLink(1));
}

TEST_F(PrescalerCatalogue, MakersLibraryFirstOnlyByItsExactNameAndOneRowPerLibrary) {
  // Zero limits with an empty mask mean that no figures are given, which is enough for a test of
  // order.
  Cache("Aaa", {Prescaler("P1", 0, 0, 0)});
  Cache("Veltronic", {Prescaler("P1", 0, 0, 0), Prescaler("P2", 0, 0, 0)});
  Cache("veltronicx", {Prescaler("P3", 0, 0, 0)});
  PrescalerSelectorGuide guide(nullptr, 0);
  // The maker's library moves to the front and the others keep their listing order. "veltronicx"
  // shows that a name which merely begins alike gets no such place.
  EXPECT_EQ(guide.ReadingOrder(), (std::vector<std::string>{"Veltronic", "Aaa", "veltronicx"}));
  guide.LoadList();
  std::vector<std::string> rows;
  for (const PrescalerShortform* p = guide.prescalers.head; p; p = p->next)
    rows.push_back(p->partName + "@" + p->libraryTitle);
  // P1 appears twice, once per library. Unlike the chip guide, this one doesn't merge rows with
  // the same part number.
  EXPECT_EQ(rows, (std::vector<std::string>{"P1@Veltronic", "P2@Veltronic", "P1@Aaa", "P3@veltronicx"}));
  guide.LoadList();
  EXPECT_EQ(guide.prescalers.count, 4);  // a reload lists nothing twice
}

TEST_F(PrescalerCatalogue, LowerCaseMakerNameIsAnOrdinaryLibrary) {
  Cache("Aaa", {Prescaler("P1", 0, 0, 0)});
  Cache("veltronic", {Prescaler("P2", 0, 0, 0)});
  PrescalerSelectorGuide guide(nullptr, 0);
  // The chip guide accepts the maker's name in any case; here the lower-case name stays in its
  // ordinary place after "Aaa".
  EXPECT_EQ(guide.ReadingOrder(), (std::vector<std::string>{"Aaa", "veltronic"}));
}

TEST_F(PrescalerCatalogue, CompatibleOnlyAndPreselectionOfTheDesignsPrescaler) {
  // The design needs 1 to 2 GHz. FAST covers 0.1 to 3 GHz, while SLOW ends at 0.5 GHz and is left
  // out by the compatible-only list.
  Cache("Aaa", {Prescaler("FAST", 0.1e9, 3e9, kBothLimits), Prescaler("SLOW", 0.1e9, 0.5e9, kBothLimits)});
  PLLContext design;
  design.minOutputFrequency = 1e9;
  design.maxOutputFrequency = 2e9;
  // In lower case on purpose: the design's prescaler is found without regard to case, and the
  // selection then gives the row's own spelling, FAST.
  design.prescalerModelName = "fast";
  PrescalerSelectorGuide guide(&design, 1);
  ListTable list;
  RecordingStatus status;
  guide.FillList(list, &status);
  ASSERT_EQ(list.ItemCount(), 1);
  EXPECT_EQ(list.SelectionMark(), 0);
  guide.Accept(list);
  ASSERT_NE(guide.GetSelection(), nullptr);
  EXPECT_EQ(guide.GetSelection()->partName, "FAST");
  EXPECT_EQ(guide.GetSelection()->libraryTitle, "Aaa");
  EXPECT_EQ(status.texts, (std::vector<std::string>{"Searching for libraries", "Searching library: Aaa"}));
  // Clearing the list's selection and accepting again must also drop the earlier choice, not leave
  // FAST in place.
  list.Select(-1);
  guide.Accept(list);
  EXPECT_EQ(guide.GetSelection(), nullptr);
}

// ---- VCOs ----

TEST(VCOColumns, VCOAndVCXOListsShowTheirOwnFigures) {
  std::vector<platform::ColumnData> columns;
  // Maps each column kind to its index in columns, or to -1 when this kind of list doesn't have
  // the column. It must be checked before it is used as an index.
  int positions[kVCOColumnKinds];
  int count = 0;
  // The fourth argument is the list type: 1 for VCOs, 2 for VCXOs. With a last argument of 0 the
  // second column is the library; with 7, further down, it is the output.
  BuildVCOColumns(columns, positions, &count, 1, 0);
  EXPECT_EQ(count, 19);
  EXPECT_EQ(positions[kVCOOutput], -1);
  EXPECT_EQ(positions[kVCOLibrary], 1);
  EXPECT_EQ(positions[kVCOCentre], -1);
  EXPECT_EQ(columns[positions[kVCOFmax]].title, "Fmax\n(MHz)");
  EXPECT_EQ(columns[positions[kVCOPN10k]].shown, 1);
  // A column can exist and still be hidden: it has a valid position but shown is 0. That differs
  // from the -1 of a column that isn't part of the list.
  EXPECT_EQ(columns[positions[kVCOPN100k]].shown, 0);

  // The VCXO list has no Fmin column at all, while its centre column exists but is hidden. The
  // figures in the loop below are shown.
  BuildVCOColumns(columns, positions, &count, 2, 0);
  EXPECT_EQ(positions[kVCOFmin], -1);
  EXPECT_EQ(columns[positions[kVCOCentre]].shown, 0);
  for (VCOColumn shown : {kVCOPulling, kVCOKvHz, kVCOStability, kVCOTmin, kVCOTmax})
    EXPECT_EQ(columns[positions[shown]].shown, 1) << shown;

  BuildVCOColumns(columns, positions, &count, 1, 7);
  EXPECT_EQ(positions[kVCOLibrary], -1);
  EXPECT_EQ(positions[kVCOOutput], 1);
  // The last argument changes more than the second column: the 100k phase noise column, hidden
  // with 0, is shown with 7.
  EXPECT_EQ(columns[positions[kVCOPN100k]].shown, 1);
}

TEST(VCOCells, FiguresInTheirUnitsAndAnEmptyPhaseNoiseCell) {
  std::vector<platform::ColumnData> columns;
  int positions[kVCOColumnKinds];
  int count = 0;
  BuildVCOColumns(columns, positions, &count, 1, 0);
  ListTable list;
  list.SetColumns(columns);
  // This row gets no presence flags, so its phase noise cell must stay empty instead of showing a
  // default number.
  VCOShortform a;
  a.partName = "VX1500";
  a.library = "Orvan";
  a.makerWeb = "orvan.example";
  a.maxFrequency = 1500e6;
  a.minFrequency = 1200e6;
  a.Kv = 25e6;
  a.minTuningVoltage = 0.5;
  a.maxTuningVoltage = 4.5;
  AddVCOToList(a, 0, list, columns, positions);
  VCOShortform b;
  b.partName = "VX2";
  b.Kv = 0.5e6;
  b.pn10k = -95;
  // Without this flag the -95 above would not be shown.
  b.presenceFlags = VCOShortform::kHasPhaseNoise;
  AddVCOToList(b, 1, list, columns, positions);
  auto cell = [&](int row, VCOColumn figure) {
    // Goes from the figure's kind to its entry in columns and from there to its place in the list.
    // The two numbers can differ, because hidden columns take no place in the list.
    return list.ItemText(row, columns[positions[figure]].listColumn);
  };
  // Values are scaled and keep three significant digits: 25e6 shows as "25.0", 0.5e6 as "0.500"
  // and 4.5 V as "4.50". A larger whole number such as 1500 is not shortened.
  EXPECT_EQ(cell(0, kVCOKvMHz), "25.0");
  EXPECT_EQ(cell(0, kVCOFmax), "1500");
  EXPECT_EQ(cell(0, kVCOVmin), "0.500");
  EXPECT_EQ(cell(0, kVCOVmax), "4.50");
  EXPECT_EQ(cell(0, kVCOPN10k), "");
  EXPECT_EQ(cell(1, kVCOKvMHz), "0.500");
  EXPECT_EQ(cell(1, kVCOPN10k), "-95.0");
  EXPECT_EQ(cell(0, kVCOLibrary), "Orvan");
  // Resting on the library cell shows the maker's page.
  EXPECT_EQ(a.GetLinkText(columns[positions[kVCOLibrary]].listColumn), "http://orvan.example");
}

TEST(VCOGuide, ListsTheScrambledThenThePlainLibrariesWithTwoLineHeaders) {
  TestLibraryHost host;
  const std::string vco = ".model S1\nF1 = 1G\nF2 = 2G\nV1 = 0.5\nV2 = 4.5\nKv = 25M\n.endmodel\n\n";
  std::string scrambled = vco;
  // Scrambles the text in place, so it works on a copy. The guide must undo this when it reads the
  // .ldr file, while the .lib file below is plain text.
  ScrambleLibraryBytes(scrambled.data(), scrambled.size(), 1);
  host.Write("Libs/VCO/Installed.ldr", scrambled);
  host.Write("Libs/VCO/Mine.lib", ".model P1\nF1 = 1G\nF2 = 1.4G\nV1 = 0.5\nV2 = 4.5\n.endmodel\n\n");
  PLLContext design;
  // S1 reaches 2 GHz and covers the design's 1.2 to 1.5 GHz. P1 stops 0.1 GHz short of the
  // maximum, so one row remains of the two models.
  design.minOutputFrequency = 1.2e9;
  design.maxOutputFrequency = 1.5e9;  // P1 reaches only 1.4 GHz
  VCOSelectorGuide guide(&design);
  EXPECT_EQ(guide.caption, "Choose VCO");
  EXPECT_EQ(guide.helpContextId, 20401);
  ListTable list;
  RecordingStatus status;
  guide.FillList(list, &status);
  EXPECT_TRUE(list.TwoLineHeader());
  ASSERT_EQ(list.ItemCount(), 1);
  EXPECT_EQ(list.ItemText(0, 0), "S1");
  // The library is shown by its file name without folder or extension.
  EXPECT_EQ(list.ItemText(0, 1), "Installed");
  EXPECT_EQ(list.ItemText(0, 3), "2000");
  EXPECT_EQ(list.GetColumn(3).title, "Fmax\n(MHz)");
  EXPECT_EQ(status.texts.front(), "Searching for libraries");
  list.Select(0);
  guide.Accept(list);
  ASSERT_NE(guide.GetSelection(), nullptr);
  EXPECT_EQ(guide.GetSelection()->partName, "S1");
  // Changing the list type on an existing guide updates the caption too, not just the columns of
  // the next fill.
  guide.SetListType(2);
  EXPECT_EQ(guide.caption, "Choose VCXO");
}

}  // namespace
