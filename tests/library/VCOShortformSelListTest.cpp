// Tests of the VCO catalogue: cache compilation and staleness, search order, filters and library kinds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "TestLibraryHost.h"
#include "design/PLLContext.h"
#include "library/LibraryInputStream.h"
#include "library/VCOShortformCatalogue.h"
#include "library/VCOShortformSelList.h"
#include "platform/core/Archive.h"
#include "platform/core/SaveFile.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
constexpr const VCODesignFigures* kNoDesign = nullptr;

// The name goes in unquoted and the body carries no final newline, since the newline before
// .endmodel is added here. The blank line at the end lets several models be joined with + into one
// library text.
std::string Model(const std::string& name, const std::string& body) {
  return ".model " + name + "\n" + body + "\n.endmodel\n\n";
}

// An ordinary VCO of 1 to 2 GHz.
std::string Vco(const std::string& name) { return Model(name, "F1 = 1G\nF2 = 2G\nV1 = 0.5\nV2 = 4.5"); }

// Each test writes libraries into the host's Libs/VCO folder, builds a list and compares the rows
// as "library:part" strings. gtest makes a new fixture for each test, so the host and its recorded
// errors start afresh, while several Build calls within one test share the caches that the first
// one left on disk. That sharing is what the freshness tests rely on.
class VCOShortformSelListTest : public ::testing::Test {
 protected:
  // Returns the path of the written library, which tests keep for setting its time. Calling it
  // again with the same file name replaces the text.
  std::string Lib(const std::string& file, const std::string& text) {
    return host.Write("Libs/VCO/" + file, text);
  }
  // The name is appended straight to the folder, so Folder must return a path that ends in a
  // separator. A cache has the stem of its library and lies beside it.
  std::string Sfm(const std::string& name) const { return host.Folder("Libs/VCO") + name + ".sfm"; }
  // Times are set explicitly, so that which of two files is newer does not hang on how quickly one
  // write follows another. A negative number lies in the past.
  static void SetTime(const std::string& path, int secondsFromNow) {
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
  }
  // Midnight UTC of the given day. The file clock may count from another epoch than the system
  // clock, hence the conversion through from_sys.
  static fs::file_time_type Day(int year, unsigned month, unsigned day) {
    const std::chrono::sys_seconds t = std::chrono::sys_days{std::chrono::year{year} / month / day};
    return fs::file_time_type::clock::from_sys(t);
  }
  // A cache of no records.
  void EmptyCache(const std::string& name) {
    // The single number written is the record count, so a reader finds a complete, readable cache
    // with nothing in it. A list that comes back empty then shows that the cache was used, and one
    // with names that the library was compiled.
    platform::Archive ar = platform::Archive::ForStoring();
    ar.WriteUInt32(0);
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(platform::SaveArchive(Sfm(name), ar).ok);
  }
  // Follows the links from head and keeps their order, so a comparison checks the order of the
  // rows as well as their names.
  static std::vector<std::string> Listed(const VCOShortformSelList& list) {
    std::vector<std::string> out;
    for (const VCOShortform* s = list.head; s; s = s->next) out.push_back(s->library + ":" + s->partName);
    return out;
  }
  // Makes a new list on each call, so nothing passes from one call to the next through the list
  // object. Here kind 1 stands for the scrambled .ldr libraries and kind 2 for the plain .lib
  // ones; type 1 lists ordinary VCOs and type 2 crystal ones. The false given to SetLibraryKind
  // starts the list anew instead of adding to it.
  static std::vector<std::string> Build(int kind, int type = 1) {
    VCOShortformSelList list(kNoDesign, false, false, type);
    list.SetLibraryKind(kind, false);
    return Listed(list);
  }

  TestLibraryHost host;
};

TEST_F(VCOShortformSelListTest, CompilesMissingCachesAndKeepsFreshOnes) {
  Lib("A.lib", Vco("A1") + Vco("A2"));
  EXPECT_EQ(Build(2), (Names{"A:A1", "A:A2"}));
  ASSERT_TRUE(fs::exists(Sfm("A")));

  // A cache newer than its library is believed, even when it lists nothing.
  EmptyCache("A");
  SetTime(Sfm("A"), 10);
  EXPECT_EQ(Build(2), Names{});
}

TEST_F(VCOShortformSelListTest, RecompilesACacheOlderThanItsLibrary) {
  const std::string lib = Lib("A.lib", Vco("A1"));
  EmptyCache("A");
  // Both times lie in the past, the cache 90 seconds behind the library. The planted cache is
  // readable but empty, so A1 can come only from a new compilation.
  SetTime(Sfm("A"), -100);
  SetTime(lib, -10);
  EXPECT_EQ(Build(2), (Names{"A:A1"}));
}

// A library saved later in the same second as its cache was written is still newer.
TEST_F(VCOShortformSelListTest, RecompilesACacheOlderByLessThanASecond) {
  const std::string lib = Lib("A.lib", Vco("a"));
  EXPECT_EQ(Build(2), (Names{"A:a"}));
  Lib("A.lib", Vco("b"));
  // Rounding down first puts both times into one whole second, at 0.1 and 0.6. Added to an
  // unrounded time such as 12.7 s they would fall at 12.8 and 13.3, and a comparison by whole
  // seconds would pass as well.
  const auto second =
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) + std::chrono::seconds(5);
  fs::last_write_time(Sfm("A"), second + std::chrono::milliseconds(100));
  fs::last_write_time(lib, second + std::chrono::milliseconds(600));
  EXPECT_EQ(Build(2), (Names{"A:b"}));
}

TEST_F(VCOShortformSelListTest, RecompilesACacheOlderThanTheCacheFormat) {
  const std::string lib = Lib("A.lib", Vco("A1"));
  EmptyCache("A");
  // 1 January 2013: newer than the library, older than 20 February 2013.
  fs::last_write_time(lib, Day(2012, 1, 1));
  fs::last_write_time(Sfm("A"), Day(2013, 1, 1));
  EXPECT_EQ(Build(2), (Names{"A:A1"}));
}

struct OrderRow {
  const char* what;
  const char* searchOrder;  // null: no file
  std::vector<std::string> expected;
};

// WithParamInterface is used because the fixture already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class VCOSearchOrder : public VCOShortformSelListTest, public ::testing::WithParamInterface<OrderRow> {};

// Names in the file are split at blanks, tabs and line ends and matched without regard to case,
// and libraries it does not name follow in alphabetical order. For "c C  b\tc" the repeats of c
// are dropped, C and B lead, and A comes last.
TEST_P(VCOSearchOrder, NamedLibrariesComeFirst) {
  const OrderRow& row = GetParam();
  Lib("A.lib", Vco("a"));
  Lib("B.lib", Vco("b"));
  Lib("C.lib", Vco("c"));
  // Null writes no file and "" writes an empty one, so the two cases stay distinct although both
  // give A, B, C.
  if (row.searchOrder) host.Write("Libs/VCO/searchOrder.txt", row.searchOrder);
  std::vector<std::string> libraries;
  // Each library holds one VCO, so the part before the colon, taken row by row, is the order in
  // which the libraries were searched.
  for (const std::string& n : Build(2)) libraries.push_back(n.substr(0, n.find(':')));
  EXPECT_EQ(libraries, row.expected) << row.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, VCOSearchOrder, ::testing::Values(
    OrderRow{"no file",                 nullptr,             {"A", "B", "C"}},
    OrderRow{"B then a, any case",      "B\r\na\n",          {"B", "A", "C"}},
    OrderRow{"each library once",       "c C  b\tc",         {"C", "B", "A"}},
    OrderRow{"unknown names ignored",   "Z y",               {"A", "B", "C"}},
    OrderRow{"empty file",              "",                  {"A", "B", "C"}}
));
// clang-format on

TEST_F(VCOShortformSelListTest, ListsOnlyItsTypeAndNoSpecialFunctions) {
  // One library holds all three sorts, and its cache name carries no type, so both calls share a
  // cache and the type must be chosen while listing. Special is an ordinary VCO by its keys and is
  // kept out by its option alone; VCXO_Fpull makes Crystal a crystal one.
  Lib("Mixed.lib", Vco("Plain") + Model("Special", "Kv = 1M\noptions = SPECIAL_FUNCTION") +
                       Model("Crystal", "VCXO_Fpull = 50\nF0 = 100M"));
  EXPECT_EQ(Build(2, 1), (Names{"Mixed:Plain"}));
  EXPECT_EQ(Build(2, 2), (Names{"Mixed:Crystal"}));
}

TEST_F(VCOShortformSelListTest, FiltersByTheDesign) {
  // The design needs 1.2 to 1.8 GHz. Wide covers it with 1 to 2 GHz, while Narrow, at 1.5 to 1.6
  // GHz, lies inside the range and reaches neither end.
  Lib("A.lib", Vco("Wide") + Model("Narrow", "F1 = 1.5G\nF2 = 1.6G"));
  VCODesignFigures design;
  design.minOutputFrequency = 1.2e9;
  design.maxOutputFrequency = 1.8e9;
  VCOShortformSelList list(&design, true, false, 1);
  list.SetLibraryKind(2, false);
  EXPECT_EQ(Listed(list), (Names{"A:Wide"}));
  EXPECT_EQ(list.title, "Choose VCO");
}

TEST_F(VCOShortformSelListTest, AFailedModelIsLeftOutAndTriedAgainWhenTheLibraryChanges) {
  const std::string lib = Lib("A.lib", Vco("Good") + Model("Bad", "F0 = 1G"));
  EXPECT_EQ(Build(2), (Names{"A:Good"}));
  EXPECT_EQ(host.errorTexts.size(), 1u);  // error 300, shown while compiling
  EXPECT_EQ(Build(2), (Names{"A:Good"}));
  EXPECT_EQ(host.errorTexts.size(), 1u);  // the cache is fresh: nothing compiled again

  Lib("A.lib", Vco("Good") + Model("Bad", "Kv = 1M"));
  // The cache was written moments ago; 20 seconds ahead makes the library clearly the newer of the
  // two.
  SetTime(lib, 20);
  EXPECT_EQ(Build(2), (Names{"A:Good", "A:Bad"}));
}

TEST_F(VCOShortformSelListTest, ALibraryThatFailedIsNotCompiledAgainUntilItChanges) {
  // The second .model inside an open model spoils the whole library, unlike a single bad model,
  // which is left out while its neighbours are kept.
  const std::string lib = Lib("B.lib", Model("B", "Kv = 1M\n.model"));  // cannot be indexed
  EXPECT_EQ(Build(2), Names{});
  EXPECT_EQ(host.errorTexts.size(), 1u);
  EXPECT_EQ(Build(2), Names{});
  // Such a library leaves no cache file behind, and each Build makes a new list, so the failure
  // has to be remembered outside both of them.
  EXPECT_EQ(host.errorTexts.size(), 1u);  // neither compiled nor shown again

  Lib("B.lib", Vco("B"));
  EXPECT_EQ(Build(2), (Names{"B:B"}));
  EXPECT_EQ(host.errorTexts.size(), 1u);
}

TEST_F(VCOShortformSelListTest, ALibraryWithoutAUsableCacheDoesNotEndTheSearch) {
  Lib("A.lib", Vco("a"));
  Lib("B.lib", Model("B", "Kv = 1M\n.model"));  // cannot be indexed: no cache
  Lib("C.lib", Vco("c"));
  EXPECT_EQ(Build(2), (Names{"A:a", "C:c"}));
  EXPECT_FALSE(fs::exists(Sfm("B")));

  // A cache in the way that can be neither read nor replaced.
  fs::remove(Sfm("C"));
  // A folder with something in it cannot be read as a file, nor removed or overwritten like one.
  // The old cache has to go first, because a folder cannot be created over an existing file.
  fs::create_directories(Sfm("C") + "/x");
  EXPECT_EQ(Build(2), (Names{"A:a"}));
}

TEST_F(VCOShortformSelListTest, ADamagedCacheIsCompiledAfresh) {
  Lib("A.lib", Vco("a"));
  // The length 6 is needed because the text contains zero bytes; without it the string would end
  // after \x05. The start looks like a proper cache, a count of 5 and a record of version 6, so
  // the damage shows only once the record itself is read.
  host.Write("Libs/VCO/A.sfm", std::string("\x05\x00\x00\x00\x06\x00", 6) + std::string(600, '\x7f'));
  // By its time the cache is fresh, so nothing but the failed read can lead to a new compilation.
  SetTime(Sfm("A"), 10);
  EXPECT_EQ(Build(2), (Names{"A:a"}));
}

TEST_F(VCOShortformSelListTest, ScrambledLibrariesThenPlainOnesWithAppend) {
  std::string scrambled = Vco("S1");
  // Works in place on the whole text and keeps its length, so it must run before the library is
  // written.
  ScrambleLibraryBytes(scrambled.data(), scrambled.size(), 1);
  Lib("Installed.ldr", scrambled);
  Lib("Mine.lib", Vco("P1"));
  VCOShortformSelList list(kNoDesign, false, false, 1);
  list.SetLibraryKind(1, false);
  // True keeps the rows of the first call and puts the new ones behind them; count then covers
  // both kinds.
  list.SetLibraryKind(2, true);
  EXPECT_EQ(Listed(list), (Names{"Installed:S1", "Mine:P1"}));
  EXPECT_EQ(list.count, 2);
}

// Both forms of a name share one cache, so it must describe the same file whichever kind compiled it.
TEST_F(VCOShortformSelListTest, ANameWithBothFormsIsCompiledFromTheScrambledOne) {
  std::string scrambled = Vco("S1");
  ScrambleLibraryBytes(scrambled.data(), scrambled.size(), 1);
  Lib("Both.ldr", scrambled);
  Lib("Both.lib", Vco("P1"));
  // The plain kind is asked for first, since that is the order in which P1 could get into the
  // shared cache.
  EXPECT_EQ(Build(2), (Names{"Both:S1"}));
  EXPECT_EQ(Build(1), (Names{"Both:S1"}));
}

TEST_F(VCOShortformSelListTest, TheCatalogueGivesTheDesignRecordItsSuitableVCOs) {
  std::string scrambled = Vco("S1") + Model("High", "F1 = 5G\nF2 = 6G");
  ScrambleLibraryBytes(scrambled.data(), scrambled.size(), 1);
  Lib("Installed.ldr", scrambled);
  Lib("Mine.lib", Vco("NotInstalled"));
  // The source is shared by the whole process, so the former one is kept and put back at the end
  // for the tests that follow.
  VCOShortformSource* previous = VCOShortformSource::SetCurrent(&VCOShortformCatalogue::Instance());

  PLLContext design;
  design.minOutputFrequency = 600e6;
  design.maxOutputFrequency = 900e6;
  design.vcoDivider = 2;
  design.vcoDividerMode = PLLContext::kDividerOutsideLoop;  // 1.2 to 1.8 GHz at the VCO
  EXPECT_EQ(design.BuildVCOShortformCache(), 1);
  ASSERT_TRUE(design.vcoShortformCache);
  // High starts at 5 GHz and is out of reach. NotInstalled would suit, but it stands in a plain
  // library, which the design record does not search.
  EXPECT_EQ(Listed(*design.vcoShortformCache), (Names{"Installed:S1"}));

  // Without the divider the same output range is asked of the VCO itself. The list from the first
  // call must then be dropped, not left standing beside a result of 0.
  design.vcoDividerMode = 0;  // 600 to 900 MHz: no VCO reaches it
  EXPECT_EQ(design.BuildVCOShortformCache(), 0);
  EXPECT_FALSE(design.vcoShortformCache);
  VCOShortformSource::SetCurrent(previous);
}

// The maker's own modules are the suitable rows whose options carry "Vanto_VCO".
TEST_F(VCOShortformSelListTest, TheMakersModulesAreTheSuitableRowsMarkedAsSuch) {
  const std::string module = "F1 = 1G\nF2 = 2G\nV1 = 0.5\nV2 = 4.5\noptions = Vanto_VCO";
  // Each of the other rows fails on one point: Plain suits but has no mark, HighModule has the
  // mark but starts at 5 GHz, and NotInstalled has both but is in a plain library.
  std::string scrambled =
      Vco("Plain") + Model("Module", module) + Model("HighModule", "F1 = 5G\nF2 = 6G\noptions = Vanto_VCO");
  ScrambleLibraryBytes(scrambled.data(), scrambled.size(), 1);
  Lib("Installed.ldr", scrambled);
  Lib("Mine.lib", Model("NotInstalled", module));
  VCOShortformSource* previous = VCOShortformSource::SetCurrent(&VCOShortformCatalogue::Instance());

  PLLContext design;
  design.minOutputFrequency = 1.2e9;
  design.maxOutputFrequency = 1.8e9;
  EXPECT_EQ(design.BuildVantoVCOList(), 1);
  ASSERT_TRUE(design.vcoShortformCache);
  EXPECT_EQ(Listed(*design.vcoShortformCache), (Names{"Installed:Module"}));
  // The count is held apart from the links, so it is checked to agree with the list once Plain has
  // been left out.
  EXPECT_EQ(design.vcoShortformCache->count, 1);

  // No module reaches 3 GHz: the list held before is dropped too.
  design.minOutputFrequency = 3e9;
  design.maxOutputFrequency = 3.5e9;
  EXPECT_EQ(design.BuildVantoVCOList(), 0);
  EXPECT_FALSE(design.vcoShortformCache);
  VCOShortformSource::SetCurrent(previous);
}

// The shipped library of the maker's modules, installed beside an ordinary one.
TEST_F(VCOShortformSelListTest, TheShippedMakersModulesSuitTheirOwnRanges) {
  // The libraries come from the build folder, so they must have been built before this test runs;
  // copy_file throws when one is missing.
  const std::string built = std::string(OSTREL_BINARY_DIR) + "/data/libraries/VCO/";
  for (const char* file : {"Vanto_VCO.ldr", "Orvane_VCO.ldr"})
    fs::copy_file(built + file, host.Folder("Libs/VCO") + file);
  VCOShortformSource* previous = VCOShortformSource::SetCurrent(&VCOShortformCatalogue::Instance());
  PLLContext design;
  const struct {
    double low, high;
    Names modules;
  } cases[] = {{2.3e9, 2.5e9, {"Vanto_VCO:VVM-2400D"}},
               {870e6, 940e6, {"Vanto_VCO:VVM-900S"}},
               {3.5e9, 3.7e9, {"Vanto_VCO:VVM-3600F"}},
               {1.2e9, 1.3e9, {}}};  // only the ordinary library's VCO
  // One design record serves all cases, so the last one also shows that the module found for the
  // case before it is not kept.
  for (const auto& c : cases) {
    design.minOutputFrequency = c.low;
    design.maxOutputFrequency = c.high;
    EXPECT_EQ(design.BuildVantoVCOList(), c.modules.empty() ? 0 : 1) << c.low;
    EXPECT_EQ(design.vcoShortformCache ? Listed(*design.vcoShortformCache) : Names{}, c.modules) << c.low;
  }
  VCOShortformSource::SetCurrent(previous);
}

}  // namespace
