// Tests of chip short-form caches: compiling from an enciphered library, reading back, staleness and
// rebuilding.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "design/PLLContext.h"
#include "library/ChipShortformCache.h"
#include "library/VCOShortform.h"
#include "platform/core/Archive.h"
#include "tests/library/ChipLibraryTestSupport.h"

namespace {

// Follows chip records from an enciphered library into a cache file beside it and back into a
// linked list. CompileChipCache writes the cache, IsChipCacheStale compares file times, and
// ReadChipCache fills a list or throws. LoadChipLibraryShortforms joins the three, compiling when
// the cache is stale or unreadable. Set-up places the sample library but compiles nothing, so each
// test starts without a cache. Tests about age or damage set file times by hand, and the last test
// runs the compatibility check on the loaded records.
class ChipShortformCache : public ChipLibraryTest {
 protected:
  // The base set-up installs the test key set, which must be in place before a library is
  // compiled. Leaving out that call would leave the enciphered records without their key.
  void SetUp() override {
    ChipLibraryTest::SetUp();
    library = Place("Libs/Chip/Sample.lib", Built("Sample.lib"));
    cache = host.Folder("Libs/Chip") + "Sample.sfm";
  }

  // Follows the next pointers from the head, so the result shows list order as well as content. An
  // empty list gives an empty vector.
  static std::vector<std::string> Names(const Slist<PLLChipShortform>& list) {
    std::vector<std::string> names;
    for (const PLLChipShortform* s = list.head; s; s = s->next) names.push_back(s->partName);
    return names;
  }

  // Sets an exact time, so that the age tests do not depend on how quickly two files were written
  // or on the clock's resolution.
  static void SetTime(const std::string& path, std::filesystem::file_time_type t) {
    std::filesystem::last_write_time(path, t);
  }

  std::string library;
  std::string cache;
};

TEST_F(ChipShortformCache, CompilesEveryChipInLibraryOrder) {
  EXPECT_EQ(ChipCachePath(library), cache);
  EXPECT_EQ(ChipLibraryTitle(library), "Sample");
  ASSERT_TRUE(CompileChipCache(library, cache));
  Slist<PLLChipShortform> list;
  ReadChipCache(cache, "Sample", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"KX100", "KF200", "KS300", "KM500"}));
  EXPECT_TRUE(host.messages.empty());

  // The references below step through the list by next, so they rely on the four names and their
  // order checked above.
  const PLLChipShortform& kx = *list.head;
  EXPECT_EQ(kx.libraryTitle, "Sample");
  EXPECT_EQ(kx.manufacturer, "Kestrel Semi");
  EXPECT_EQ(kx.configuration, "Single loop");
  EXPECT_EQ(kx.modelVersion, 2);
  EXPECT_EQ(kx.options, PLLChipData::INTEGER_N);
  // Given in the source: FMin_V, FMax_V, FMax_R, FMax_PD, PDNoiseFloor, NBits, RBits (so rMax), PrescalerN,
  // NMin, MinCtgsDivideRatio, VccMax, VccMin, Icc, Config, ManufWWW, RMin.
  EXPECT_EQ(kx.presenceMask, 0x3dff7u);
  EXPECT_EQ(kx.rMax, 16383);  // 2^14 - 1
  EXPECT_EQ(kx.rMin, 1);
  EXPECT_EQ(kx.pdNoiseFloor, -218);  // the table's smallest entry
  EXPECT_EQ(kx.fMaxPDFrac, 100e6);   // FMax_PD when no fractional limit is given
  EXPECT_EQ(kx.nBits, 18);
  EXPECT_EQ(kx.fixedPrescaler, 1);
  // The assertion stops the test before the entry is indexed. With NBits at 18, 2^18 is 262144 and
  // NMax comes to 8 x 262144 - 1 = 2097151.
  ASSERT_EQ(kx.prescalerConfigs.n, 1);
  EXPECT_EQ(kx.prescalerConfigs[0].PrescalerN, 8);
  EXPECT_EQ(kx.prescalerConfigs[0].NMax, 8 * 262144 - 1);  // P x 2^NBits - 1
  EXPECT_EQ(kx.icc, 0.012);

  const PLLChipShortform& kf = *kx.next;
  // This chip has a fractional limit of its own, so the fallback to FMax_PD seen on KX100 does not
  // apply.
  EXPECT_EQ(kf.fMaxPDFrac, 50e6);
  EXPECT_EQ(kf.fMinPD, 1e6);
  EXPECT_EQ(kf.rMin, 1);
  // The field rMin still reads 1, so the below-one case shows only in this flag. Code that looks
  // at rMin alone would miss it.
  EXPECT_TRUE(kf.Has(PLLChipShortform::kRMinBelowOne | PLLChipShortform::kRefDivide2));
  EXPECT_EQ(kf.rMax, 1023);
  EXPECT_EQ(kf.maxFractionality, 4095);
  ASSERT_EQ(kf.prescalerConfigs.n, 2);
  EXPECT_EQ(kf.prescalerConfigs[1].PrescalerN, 8);
  EXPECT_EQ(kf.prescalerConfigs[1].NMin, 75);
  EXPECT_EQ(kf.prescalerConfigs[1].FMax_PrescalerOut, 800e6);

  const PLLChipShortform& ks = *kf.next;
  // This is 2^31 - 1, the largest value a 32-bit int holds.
  EXPECT_EQ(ks.rMax, 2147483647);
  ASSERT_EQ(ks.nValues.n, 3);
  EXPECT_EQ(ks.nValues[2], 400);
  ASSERT_EQ(ks.rValues.n, 3);
  EXPECT_EQ(ks.rValues[1], 2);
  // A chip without a VCO of its own has a null pointer here, so callers must test it before use,
  // as the assertion for KM500 does below.
  EXPECT_EQ(ks.integratedVCO, nullptr);

  const PLLChipShortform& km = *ks.next;
  EXPECT_TRUE(km.Has(PLLChipShortform::kVCODivInside | PLLChipShortform::kVCODivOutside));
  ASSERT_NE(km.integratedVCO, nullptr);
  EXPECT_EQ(km.integratedVCO->minFrequency, 2e9);
  EXPECT_EQ(km.integratedVCO->maxFrequency, 4e9);
  ASSERT_EQ(km.integratedVCO->dividers.n, 3);
  EXPECT_EQ(km.integratedVCO->dividers[2], 8);
}

TEST_F(ChipShortformCache, SecondCompileReplacesTheFile) {
  ASSERT_TRUE(CompileChipCache(library, cache));
  const std::string first = TestLibraryHost::Read(cache);
  ASSERT_TRUE(CompileChipCache(library, cache));
  // The bytes must match exactly, so nothing that varies from run to run may go into the file. The
  // count of 4 then shows that the second compile did not append to the first.
  EXPECT_EQ(TestLibraryHost::Read(cache), first);
  Slist<PLLChipShortform> list;
  ReadChipCache(cache, "Sample", list);
  EXPECT_EQ(list.count, 4);
}

TEST_F(ChipShortformCache, StaleWhenMissingOrOlderThanLibrary) {
  // No cache exists yet, and a missing one counts as stale.
  EXPECT_TRUE(IsChipCacheStale(library, cache));
  ASSERT_TRUE(CompileChipCache(library, cache));
  const auto now = std::filesystem::last_write_time(library);
  // Equal times count as fresh: the cache is stale only once the library is strictly newer, as it
  // is five seconds later below.
  SetTime(cache, now);
  EXPECT_FALSE(IsChipCacheStale(library, cache));
  SetTime(library, now + std::chrono::seconds(5));
  EXPECT_TRUE(IsChipCacheStale(library, cache));
  SetTime(cache, now + std::chrono::seconds(10));
  EXPECT_FALSE(IsChipCacheStale(library, cache));
}

TEST_F(ChipShortformCache, LoadCompilesAStaleCacheFirst) {
  Slist<PLLChipShortform> list;
  ASSERT_TRUE(LoadChipLibraryShortforms(library, list));
  EXPECT_EQ(list.count, 4);
  EXPECT_TRUE(std::filesystem::exists(cache));
  // A fresh cache is read as it stands.
  SetTime(cache, std::filesystem::last_write_time(library) + std::chrono::seconds(5));
  // A bare count of zero is a valid cache with no chips. If the load returns 0 chips and not 4, it
  // has read this file and not compiled the library again.
  platform::Archive ar = platform::Archive::ForStoring();
  ar.WriteUInt32(0);
  host.Write("Libs/Chip/Sample.sfm", std::string(ar.Bytes().begin(), ar.Bytes().end()));
  // Writing the file gave it a new time, so the time has to be set again after the write.
  SetTime(cache, std::filesystem::last_write_time(library) + std::chrono::seconds(5));
  Slist<PLLChipShortform> again;
  ASSERT_TRUE(LoadChipLibraryShortforms(library, again));
  EXPECT_EQ(again.count, 0);
}

// Caches that cannot be read as they are get compiled again, not half-read.
TEST_F(ChipShortformCache, UnreadableCacheIsRebuilt) {
  ASSERT_TRUE(CompileChipCache(library, cache));
  std::string bytes = TestLibraryHost::Read(cache);
  // The first four bytes hold the record count, so the first record begins at byte 4.
  std::string newer = bytes;
  newer[4] = 12;  // the first record's schema
  std::string tooMany = bytes;
  // Byte 3 is the high byte of the count, which turns 4 into 0x10000004, or 268435460 records.
  tooMany[3] = 0x10;  // a count far beyond the file
  std::string truncated = bytes.substr(0, bytes.size() - 5);
  for (const std::string* damaged : {&newer, &tooMany, &truncated}) {
    host.Write("Libs/Chip/Sample.sfm", *damaged);
    // The damaged cache is made newer than the library, so its age gives no reason to rebuild.
    // Only the failed read can trigger the compile.
    SetTime(cache, std::filesystem::last_write_time(library) + std::chrono::seconds(5));
    Slist<PLLChipShortform> direct;
    EXPECT_THROW(ReadChipCache(cache, "Sample", direct), platform::ArchiveError);
    // The list stays empty even for the truncated file, whose damage comes only at the end.
    // Records read before the error must not reach the caller.
    EXPECT_EQ(direct.count, 0);
    Slist<PLLChipShortform> list;
    ASSERT_TRUE(LoadChipLibraryShortforms(library, list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"KX100", "KF200", "KS300", "KM500"}));
    // The rebuilt file must equal the first compile byte for byte, so the damaged cache was
    // replaced on disk and not just bypassed.
    EXPECT_EQ(TestLibraryHost::Read(cache), bytes);
  }
}

TEST_F(ChipShortformCache, ChipThatFailsToReadIsReportedAndLeftOut) {
  std::string bytes = Built("Sample.lib");
  // Damage the enciphered payload of the second chip.
  const std::size_t at = RecordOffset(bytes, 2) + 40;
  // Records count from 1 and have a 32-byte header, so offset 40 lies 8 bytes into the payload of
  // KF200. The header stays intact, which lets the reader find the records after it.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
  library = Place("Libs/Chip/Sample.lib", bytes);
  // One bad chip does not fail the compile. The cache is written with the other three, and the
  // message is the sign that one was left out.
  ASSERT_TRUE(CompileChipCache(library, cache));
  EXPECT_FALSE(host.messages.empty());
  Slist<PLLChipShortform> list;
  ReadChipCache(cache, "Sample", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"KX100", "KS300", "KM500"}));
}

// An empty cache would list no chips, without a word, at every later build.
TEST_F(ChipShortformCache, LibraryThatCannotOpenIsReportedAtEveryBuildAndNeverCached) {
  library = Place("Libs/Chip/Broken.lib", "not a chip library");
  cache = ChipCachePath(library);
  EXPECT_FALSE(CompileChipCache(library, cache));
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(cache));
  // The direct compile above left one message, so the first load brings the total to 2 and the
  // second to 3. No cache is left behind, so each load tries the library again.
  for (std::size_t build = 2; build <= 3; ++build) {
    Slist<PLLChipShortform> list;
    EXPECT_FALSE(LoadChipLibraryShortforms(library, list));
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(host.messages.size(), build);
    EXPECT_FALSE(std::filesystem::exists(cache));
  }
}

TEST_F(ChipShortformCache, MissingLibraryGetsNoCacheAndItsOldCacheIsNotListed) {
  const std::string missing = host.Folder("Libs/Chip") + "Gone.lib";
  const std::string missingCache = ChipCachePath(missing);
  Slist<PLLChipShortform> list;
  EXPECT_FALSE(LoadChipLibraryShortforms(missing, list));
  EXPECT_FALSE(std::filesystem::exists(missingCache));

  // A cache left behind when its library was removed.
  ASSERT_TRUE(CompileChipCache(library, cache));
  // The copy is a readable cache with four chips, so only the absence of its library can keep
  // those chips out of the list.
  std::filesystem::copy_file(cache, missingCache);
  EXPECT_TRUE(IsChipCacheStale(missing, missingCache));
  EXPECT_FALSE(LoadChipLibraryShortforms(missing, list));
  EXPECT_EQ(list.count, 0);
}

// The records the catalogue lists are the ones the check decides on.
TEST_F(ChipShortformCache, CachedChipsMeetADesign) {
  Slist<PLLChipShortform> list;
  ASSERT_TRUE(LoadChipLibraryShortforms(library, list));
  PLLContext design;
  design.SetFlagWord(PLLContext::kPDFrequencyEntry | PLLContext::kCheckAllChannels);
  design.minOutputFrequency = 900e6;
  design.maxOutputFrequency = 1000e6;
  design.pdFrequency = 1e6;
  std::vector<std::string> reasons;
  PLLChipShortform& kx = *list.head;
  EXPECT_EQ(kx.CheckCompatibility(&design, &reasons), 1);
  EXPECT_EQ(kx.configs[0].prescalerP, 8);
  PLLChipShortform& ks = *kx.next->next;
  EXPECT_EQ(ks.CheckCompatibility(&design, &reasons), 0);
  // Both checks were given the same vector, so the single entry also shows that the successful
  // check of KX100 added no reason.
  EXPECT_EQ(reasons, std::vector<std::string>{"KS300 must be used in fixed frequency mode"});
  design.SetFixedFrequency(1);
  // At a 1 MHz phase-detector frequency, 400 MHz needs N = 400, which is the last of KS300's
  // listed N values.
  design.minOutputFrequency = design.maxOutputFrequency = 400e6;
  EXPECT_EQ(ks.CheckCompatibility(&design, nullptr), 1);

  // 300 MHz to 1.5 GHz: no one divider of the 2 to 4 GHz VCO covers it; bands do, in both placements.
  PLLChipShortform& km = *ks.next;
  // Fixed-frequency mode has to be switched off again because the same design is reused. The range
  // spans 5 to 1 while the VCO spans 2 to 1, so no single divider can cover it.
  design.SetFixedFrequency(0);
  design.minOutputFrequency = 300e6;
  design.maxOutputFrequency = 1.5e9;
  reasons.clear();
  ASSERT_EQ(km.CheckCompatibility(&design, &reasons), 1);
  ASSERT_EQ(km.configCount, 2);
  EXPECT_TRUE(km.configs[0].IsMultiband() && km.configs[0].IsOutside());
  EXPECT_TRUE(km.configs[1].IsMultiband() && !km.configs[1].IsOutside());
  // 1.1 to 1.2 GHz fits divider 2 alone: two plain configurations instead.
  design.minOutputFrequency = 1.1e9;
  design.maxOutputFrequency = 1.2e9;
  ASSERT_EQ(km.CheckCompatibility(&design, &reasons), 1);
  // The count is 2 again and not 4, so each check replaces the configurations of the one before.
  // Divided by 2, the VCO gives 1 to 2 GHz, which holds the whole range.
  ASSERT_EQ(km.configCount, 2);
  EXPECT_FALSE(km.configs[0].IsMultiband());
  EXPECT_EQ(km.configs[0].vcoDivider, 2);
  EXPECT_TRUE(km.configs[1].IsOutside());
}

}  // namespace
