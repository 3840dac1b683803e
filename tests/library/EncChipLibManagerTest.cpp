// Tests of EncChipLibManager over libraries the build enciphered under the test key set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"
#include "library/EncChipLibManager.h"
#include "tests/library/ChipLibraryTestSupport.h"

namespace {

using Names = std::vector<std::string>;

// The tests build expected messages with the manager's own MessageText; the literal wording is
// checked in MessagesCarryTheLibraryPath alone.
std::string Corrupt(const std::string& path) { return EncChipLibManager::MessageText(1110, path); }
std::string Missing(const std::string& path) { return EncChipLibManager::MessageText(1111, path); }

class EncChipLibManagerTest : public ChipLibraryTest {};

TEST_F(EncChipLibManagerTest, MessagesCarryTheLibraryPath) {
  EXPECT_EQ(Missing("/x/A.lib"), "Error 111: Can't find file /x/A.lib\nReinstall Vanto Tarvis.");
  // The "%s" belongs to the path and has to come out unchanged, which shows that the path is not
  // itself used as a format. The code 1110 appears in the text as 110.
  EXPECT_EQ(Corrupt("/x/%s.lib"), "Error 110: File /x/%s.lib is corrupted.\nReinstall Vanto Tarvis.");
}

TEST_F(EncChipLibManagerTest, BareNameOpensTheChipFolderLibrary) {
  std::string path = Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  EncChipLibManager manager;
  EXPECT_EQ(manager.Open("Veltronic"), 1);
  EXPECT_EQ(manager.LibraryPath(), path);
  // Names come in file order, and a name that occurs twice is listed twice.
  EXPECT_EQ(manager.GetChipNames(), (Names{"Alpha", "Beta", "Gamma", "Beta"}));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(EncChipLibManagerTest, NameWithADotIsOpenedAsGiven) {
  std::string path = Place("Elsewhere/Other.lib", Built("Ordinary.lib"));
  // A decoy of the same file name in the chip folder. It holds no library, so Open would fail if
  // the folder were put in front of a name that has a dot.
  Place("Libs/Chip/Other.lib", "not a library");
  EncChipLibManager manager;
  EXPECT_EQ(manager.Open(path), 1);
  EXPECT_EQ(manager.LibraryPath(), path);
}

TEST_F(EncChipLibManagerTest, MissingFileShowsTheResolvedPath) {
  EncChipLibManager manager;
  EXPECT_EQ(manager.Open("Nowhere"), 0);
  EXPECT_TRUE(manager.GetChipNames().empty());
  // The message carries the path after resolving, with the folder and ".lib" added, and it is
  // shown exactly once.
  EXPECT_EQ(host.messages, (Names{Missing(host.Folder("Libs/Chip") + "Nowhere.lib")}));
}

TEST_F(EncChipLibManagerTest, SameNameAgainDoesNotReadTheFile) {
  std::string path = Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  Place("Libs/Chip/Second.lib", Built("Ordinary.lib"));
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  // With the file gone, the second Open can only succeed from the list already in memory.
  std::filesystem::remove(path);
  EXPECT_EQ(manager.Open("Veltronic"), 1);
  EXPECT_EQ(manager.GetChipNames().size(), 4u);
  EXPECT_TRUE(host.messages.empty());
  // Another name reloads, and the first name is then read again.
  EXPECT_EQ(manager.Open("Second"), 1);
  // Only the last name opened is remembered. Opening Second replaced it, so this call goes back to
  // the file, which was removed above.
  EXPECT_EQ(manager.Open("Veltronic"), 0);
  EXPECT_EQ(host.messages, (Names{Missing(path)}));
}

TEST_F(EncChipLibManagerTest, RestrictedModeOpensOnlyNamesWithNDA) {
  // Both files hold the same bytes, so only the path can explain the different results. "NDA" in a
  // folder name is enough: the whole path is tested, not just the file name.
  std::string plain = Place("Libs/ChipX/Plain.lix", Built("NDA_First.lix"));
  std::string inFolder = Place("Libs/ChipX/NDA parts/Plain.lix", Built("NDA_First.lix"));
  EncChipLibManager manager;
  manager.SetNDAMode(1);
  EXPECT_EQ(manager.Open(plain), 0);
  EXPECT_TRUE(manager.GetChipNames().empty());
  EXPECT_EQ(manager.Open(inFolder), 1);
  EXPECT_EQ(manager.GetChipNames(), (Names{"Delta", "Shared"}));
  // The gate leaves a loaded list alone; the case of "NDA" matters.
  EXPECT_EQ(manager.Open(host.Folder("Libs/ChipX") + "nda.lix"), 0);
  EXPECT_EQ(manager.GetChipNames(), (Names{"Delta", "Shared"}));
  EXPECT_TRUE(host.messages.empty());
}

// After a refused name the manager still stands for the library it loaded:
// its chips are read from that file, and the refused name is refused again.
TEST_F(EncChipLibManagerTest, ARefusedNameLeavesTheLoadedLibraryInUse) {
  std::string loaded = Place("Libs/ChipX/NDA parts/First.lix", Built("NDA_First.lix"));
  EncChipLibManager manager;
  manager.SetNDAMode(1);
  ASSERT_EQ(manager.Open(loaded), 1);
  const std::string refused = host.Folder("Libs/ChipX") + "Other.lix";
  EXPECT_EQ(manager.Open(refused), 0);
  // Asked twice on purpose. Had the first refusal stored the name as the current one, the second
  // call would take the same-name shortcut and return 1.
  EXPECT_EQ(manager.Open(refused), 0);
  EXPECT_EQ(manager.LibraryName(), loaded);
  TestChipRecord delta;
  // Reading a chip goes back to the library file, so this works only while the manager still holds
  // the path of the loaded library.
  EXPECT_EQ(manager.ReadChip("Delta", delta.Reader()), 1);
  EXPECT_EQ(delta.part, "Delta");
  EXPECT_EQ(delta.value, 10u);  // NDA_First.lix.chips: Delta's value word is 0x0a
  EXPECT_TRUE(host.messages.empty());
}

struct FramingCase {
  const char* label;
  // The two modes expect different kind words in a record, so a library built for one is reported
  // as corrupt in the other.
  bool restrictedMode;
  const char* library;
  // The rows use 4, where the record number is, and 8, where the payload length is. The first
  // record must be numbered 0, so writing a 1 at offset 4 spoils it.
  std::size_t patchOffset;  // a word replaced in the first record; 0 for none
  // For the length rows: 20 is not a whole number of blocks, 0xFFFFFFF0 is so near the top of 32
  // bits that adding a small offset would wrap, and 20016 is more than the read buffer holds.
  std::uint32_t patchWord;
};

class EncChipLibManagerFramingTest : public EncChipLibManagerTest,
                                     public testing::WithParamInterface<FramingCase> {};

TEST_P(EncChipLibManagerFramingTest, BadFirstRecordIsACorruptLibrary) {
  const FramingCase& c = GetParam();
  std::string bytes = Built(c.library);
  // Offset 0 means no patch, so the two wrong-kind rows open a library built for the other mode
  // instead of changing a word.
  if (c.patchOffset != 0) PutWord(bytes, c.patchOffset, c.patchWord);
  // The name satisfies both modes: "NDA" lets it through in restricted mode, and the dot makes it
  // a path as given.
  std::string path = Place("Libs/ChipX/NDA.lix", bytes);
  EncChipLibManager manager;
  manager.SetNDAMode(c.restrictedMode);
  EXPECT_EQ(manager.Open(path), 0);
  EXPECT_TRUE(manager.GetChipNames().empty());
  EXPECT_EQ(host.messages, (Names{Corrupt(path)}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EncChipLibManagerFramingTest, testing::Values(
    FramingCase{"RestrictedWordInOrdinaryMode", false, "NDA_First.lix", 0, 0},
    FramingCase{"OrdinaryWordInRestrictedMode", true, "Ordinary.lib", 0, 0},
    FramingCase{"FirstRecordNumberedOne", true, "NDA_First.lix", 4, 1},
    FramingCase{"LengthNotWholeBlocks", true, "NDA_First.lix", 8, 20},
    FramingCase{"LengthBeyondTheFile", true, "NDA_First.lix", 8, 0xFFFFFFF0u},
    FramingCase{"LengthBeyondTheBuffer", true, "NDA_First.lix", 8, 20016}),
    [](const testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(EncChipLibManagerTest, ReadsAChipByWalkingToItsRecord) {
  Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  TestChipRecord gamma, beta;
  // Gamma is the third chip, so the manager has to step over the records ahead of it to reach its
  // own.
  EXPECT_EQ(manager.ReadChip("Gamma", gamma.Reader()), 1);
  EXPECT_EQ(gamma.part, "Gamma");
  EXPECT_EQ(gamma.value, 3u);
  // A name listed twice reads the later record.
  EXPECT_EQ(manager.ReadChip("Beta", beta.Reader()), 1);
  EXPECT_EQ(beta.value, 4u);
  EXPECT_TRUE(host.messages.empty());
}

std::vector<double> Entries(const ParamValue& p) {
  // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(p.IsTableValued());
  std::vector<double> entries;
  for (int i = 0; i < p.table.n; ++i) entries.push_back(p.table[i]);
  return entries;
}

// Expected values from tests/data/library/Records.lib.chipsrc. One record
// object serves every read, as the callers use it.
TEST_F(EncChipLibManagerTest, ReadsWholeChipRecords) {
  Place("Libs/Chip/Records.lib", Built("Records.lib"));
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Records"), 1);
  EXPECT_EQ(manager.GetChipNames(), (Names{"KR110", "KR220", "KR330"}));
  // Reused for all three reads, so every read must also reset what the chip before it set. KR110
  // comes after KR330 for this reason: it has to remove the integrated VCO.
  PLLChipData chip;

  EXPECT_EQ(manager.ReadChip("KR220", chip), 1);
  EXPECT_EQ(chip.modelName, "KR220");
  EXPECT_EQ(chip.Manuf, "Rellin Devices");
  EXPECT_EQ(chip.ManufWWW, "rellin.example");
  EXPECT_EQ(chip.Config, "Dual loop");
  EXPECT_EQ(chip.Options, PLLChipData::INTEGER_N | PLLChipData::FRACTIONAL_N);
  EXPECT_EQ(chip.FMin_V.value, 400e6);
  EXPECT_EQ(chip.FMax_V.value, 5e9);
  EXPECT_EQ(Entries(chip.PrescalerN), (std::vector<double>{4, 8}));
  EXPECT_EQ(Entries(chip.NMin), (std::vector<double>{23, 75}));
  EXPECT_EQ(chip.RMin.value, 0.5);
  EXPECT_EQ(chip.VccMin, 2.7);
  EXPECT_EQ(chip.VccMax, 3.3);
  EXPECT_FALSE(chip.HasIntegratedVCO());

  // The last record, past the other two, with its integrated VCO.
  EXPECT_EQ(manager.ReadChip("KR330", chip), 1);
  EXPECT_EQ(chip.modelName, "KR330");
  EXPECT_EQ(chip.Options, PLLChipData::INTEGER_N | PLLChipData::MULTIBAND);
  // Only the divider bits are compared; the mask leaves the other flags out.
  EXPECT_EQ(chip.infoFlags & PLLChipData::kDivOptionsMask, PLLChipData::VCO_DIV_INSIDE);
  // An ASSERT, as the lines below dereference the integrated VCO.
  ASSERT_TRUE(chip.HasIntegratedVCO());
  EXPECT_EQ(chip.GetIntegratedVCO()->Fmin.value, 3e9);
  EXPECT_EQ(chip.GetIntegratedVCO()->Fmax.value, 6e9);
  EXPECT_EQ(Entries(chip.GetIntegratedVCO()->DividerN), (std::vector<double>{1, 2, 4}));

  // A chip without a VCO takes the VCO away again.
  EXPECT_EQ(manager.ReadChip("KR110", chip), 1);
  EXPECT_EQ(chip.modelName, "KR110");
  EXPECT_EQ(chip.Options, PLLChipData::INTEGER_N);
  EXPECT_EQ(chip.FMax_V.value, 2.5e9);
  EXPECT_EQ(chip.NBits.value, 16);
  EXPECT_FALSE(chip.HasIntegratedVCO());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(EncChipLibManagerTest, CutChipRecordIsReportedAndLeavesTheRecordAlone) {
  std::string bytes = Built("Records.lib");
  std::string path = Place("Libs/Chip/Records.lib", bytes);
  EncChipLibManager manager;
  // The library is opened while whole, so KR330 is in the list; only the later read meets the
  // shortened file.
  ASSERT_EQ(manager.Open("Records"), 1);
  // Chip records count from 1 because record 0 opens the library, so KR330 is record 3. The 40
  // bytes kept take in its header and only part of its payload.
  bytes.resize(RecordOffset(bytes, 3) + 40);
  Place("Libs/Chip/Records.lib", bytes);
  PLLChipData chip;
  // A marker: a read that fails must not have begun to fill the record, so the old name has to
  // survive.
  chip.modelName = "before";
  EXPECT_EQ(manager.ReadChip("KR330", chip), 0);
  EXPECT_EQ(chip.modelName, "before");
  EXPECT_EQ(host.messages, (Names{Corrupt(path)}));
}

TEST_F(EncChipLibManagerTest, ApplyContextOpensTheDesignsChipLibrary) {
  Place("Libs/Chip/Records.lib", Built("Records.lib"));
  PLLContext design;
  design.chipLibraryFile = "Records";
  EncChipLibManager manager;
  EXPECT_EQ(manager.ApplyContext(design), 1);
  // LibraryName is the name as it was given; the resolved path comes from LibraryPath.
  EXPECT_EQ(manager.LibraryName(), "Records");
  EXPECT_EQ(manager.GetChipNames().size(), 3u);
  manager.FillContext(design);
  EXPECT_EQ(design.chipLibraryFile, "Records");
  EXPECT_TRUE(host.messages.empty());

  design.chipLibraryFile = "Nowhere";
  EXPECT_EQ(manager.ApplyContext(design), 0);
  // A missing file empties the list loaded before it, whereas a name refused in restricted mode
  // leaves that list in place.
  EXPECT_TRUE(manager.GetChipNames().empty());
  EXPECT_EQ(host.messages, (Names{Missing(host.Folder("Libs/Chip") + "Nowhere.lib")}));
}

TEST_F(EncChipLibManagerTest, UnlistedChipIsRefusedWithoutOpeningTheFile) {
  std::string path = Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  // Removed before both reads, which tells them apart. "gamma" differs in case from the listed
  // name and is turned down from the list without a message, while "Gamma" is listed, so the
  // manager goes to the file and reports it missing.
  std::filesystem::remove(path);
  TestChipRecord record;
  EXPECT_EQ(manager.ReadChip("gamma", record.Reader()), 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(manager.ReadChip("Gamma", record.Reader()), 0);
  EXPECT_EQ(host.messages, (Names{Missing(path)}));
}

struct DamageCase {
  const char* label;
  // Counted from 1 for the chips. The test reads Gamma, record 3, so damage to records 1 and 2 is
  // met on the way there.
  int record;            // chip record to damage
  // Counted from the start of the record: 0 removes it altogether, 20 ends inside its header and
  // 40 inside its payload.
  int cut;               // bytes kept of that record, or -1
  std::uint32_t length;  // length word given to that record, or 0
};

class EncChipLibManagerDamageTest : public EncChipLibManagerTest,
                                    public testing::WithParamInterface<DamageCase> {};

TEST_P(EncChipLibManagerDamageTest, ReadingPastDamageFailsAndSaysSo) {
  const DamageCase& c = GetParam();
  std::string bytes = Built("Ordinary.lib");
  // Taken while the bytes are still intact, because finding a later record depends on the lengths
  // of those before it.
  std::size_t at = RecordOffset(bytes, c.record);
  if (c.length != 0) {
    // The length word lies 8 bytes into each record, the same place that the framing cases patch
    // in the first one.
    PutWord(bytes, at + 8, c.length);
    bytes += std::string(20100, '\0');  // room enough that only the buffer limit refuses it
  }
  if (c.cut >= 0) bytes.resize(at + c.cut);
  // The intact library goes in first so that Open succeeds and lists Gamma. The damaged bytes
  // replace it afterwards, so ReadChip is what meets the damage.
  std::string path = Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  Place("Libs/Chip/Veltronic.lib", bytes);
  TestChipRecord record;
  // Fails even when Gamma's own record is whole: the walk needs a usable length from each record
  // before it.
  EXPECT_EQ(manager.ReadChip("Gamma", record.Reader()), 0);
  EXPECT_EQ(host.messages, (Names{Corrupt(path)}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EncChipLibManagerDamageTest, testing::Values(
    DamageCase{"EndsBeforeRecord3", 3, 0, 0},
    DamageCase{"EndsInsideRecord3Header", 3, 20, 0},
    DamageCase{"EndsInsideRecord3Payload", 3, 40, 0},
    DamageCase{"EndsInsideRecord2Payload", 2, 40, 0},
    DamageCase{"Record1LongerThanTheBuffer", 1, -1, 20016},
    DamageCase{"Record3LongerThanTheBuffer", 3, -1, 20016}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(EncChipLibManagerTest, RecordReaderFaultIsACorruptLibrary) {
  std::string path = Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  EncChipLibManager manager;
  ASSERT_EQ(manager.Open("Veltronic"), 1);
  int reads = 0;
  EXPECT_EQ(manager.ReadChip("Alpha",
                             [&](platform::Archive& ar) {
                               ar.ReadString();
                               ++reads;
                               // Runs past the end of the deciphered record. The manager has to
                               // catch the fault raised inside the callback and turn it into a 0
                               // result and the corrupt-library message.
                               ar.ReadBytes(64);  // more than the record holds
                             }),
            0);
  // The callback ran once and got beyond its string, so the failure comes from the oversized read
  // and not from an earlier step.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(host.messages, (Names{Corrupt(path)}));
}

TEST_F(EncChipLibManagerTest, StoresTheLibraryNameAndReopensIt) {
  Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  EncChipLibManager stored;
  stored.Open("Veltronic");
  platform::Archive out = platform::Archive::ForStoring();
  stored.Serialize(out);
  // One length byte, 9, and then the nine letters without a terminating zero. The name is stored
  // as given, without folder or extension.
  EXPECT_EQ(out.Bytes(), (std::vector<std::uint8_t>{9, 'V', 'e', 'l', 't', 'r', 'o', 'n', 'i', 'c'}));
  platform::Archive in = platform::Archive::FromBytes(out.Bytes());
  EncChipLibManager loaded;
  // Loading reads the name and opens that library again, so the file must still be in the chip
  // folder; the chip list itself is not stored.
  loaded.Serialize(in);
  EXPECT_EQ(loaded.GetChipNames().size(), 4u);
}

TEST_F(EncChipLibManagerTest, MissingKeyFileIsReportedAndNothingLoads) {
  Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  // With no key set, the manager has to look for the key file.
  SetChipLibraryKey(std::nullopt);  // the host's program data folder has no key file
  EncChipLibManager manager;
  EXPECT_EQ(manager.Open("Veltronic"), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  // The message is checked in parts: it has to give both the full path tried and the reason.
  EXPECT_NE(host.messages[0].find(host.Folder("Program/rsr") + "keys/chiplib.key"), std::string::npos);
  EXPECT_NE(host.messages[0].find("cannot be read"), std::string::npos);
}

TEST_F(EncChipLibManagerTest, InstalledKeyFileIsFoundInTheProgramDataFolder) {
  Place("Libs/Chip/Veltronic.lib", Built("Ordinary.lib"));
  // The key file matching the one the test libraries were enciphered under, so that the library
  // can be read once the file is found.
  Place("Program/rsr/keys/chiplib.key",
        TestLibraryHost::Read(std::string(OSTREL_TEST_DATA_DIR) + "/library/chiplib-test.key"));
  // Drops the key set for the tests, so that Open can succeed only by way of the installed file.
  SetChipLibraryKey(std::nullopt);
  EncChipLibManager manager;
  EXPECT_EQ(manager.Open("Veltronic"), 1);
}

struct KeyFileCase {
  const char* label;
  const char* text;
  // For a bad file, either the line at fault or a word that names the fault.
  const char* error;  // part of the message; null when the file is good
};

class ChipLibraryKeyFileTest : public ChipLibraryTest, public testing::WithParamInterface<KeyFileCase> {};

TEST_P(ChipLibraryKeyFileTest, ReadsGoodFilesAndNamesTheFaultOfBadOnes) {
  std::string path = Place("Program/rsr/keys/chiplib.key", GetParam().text);
  if (GetParam().error == nullptr) {
    ChipLibraryKey key = ReadChipLibraryKey(path);
    // The fourth word is the top one, so the modulus is listed from its lowest word up. This is
    // the word that the TopWordZero row sets to 0.
    EXPECT_EQ(key.modulus[3], 0x4u);
    EXPECT_EQ(key.exponent, 17);
    // The good file writes this as 0xA and the exponent as plain 17: both hexadecimal and decimal
    // numbers are accepted.
    EXPECT_EQ(key.restrictedKind, 0xau);
    return;
  }
  try {
    ReadChipLibraryKey(path);
    // Reached only if the bad file was read without an exception.
    ADD_FAILURE() << "accepted";
  } catch (const ChipLibraryKeyError& e) {
    // The message must name the file as well as the fault, so that a user can tell which key file
    // to look at.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ChipLibraryKeyFileTest, testing::Values(
    KeyFileCase{"Good", "# key\r\nmodulus 1 2 3 4\r\nexponent 17\r\nmixing 0x5\r\nordinary 9\r\nrestricted 0xA\r\n", nullptr},
    KeyFileCase{"ThreeModulusWords", "modulus 1 2 3\nexponent 17\nmixing 5\nordinary 9\nrestricted 10\n", "line 1"},
    KeyFileCase{"TopWordZero", "modulus 1 2 3 0\nexponent 17\nmixing 5\nordinary 9\nrestricted 10\n", "top word"},
    KeyFileCase{"NotANumber", "modulus 1 2 3 4\nexponent 1x\nmixing 5\nordinary 9\nrestricted 10\n", "line 2"},
    KeyFileCase{"WordTooLarge", "modulus 1 2 3 0x100000000\nexponent 17\nmixing 5\nordinary 9\nrestricted 10\n", "line 1"},
    KeyFileCase{"ZeroExponent", "modulus 1 2 3 4\nexponent 0\nmixing 5\nordinary 9\nrestricted 10\n", "exponent"},
    KeyFileCase{"MixingMissing", "modulus 1 2 3 4\nexponent 17\nordinary 9\nrestricted 10\n", "\"mixing\" is missing"},
    KeyFileCase{"GivenTwice", "modulus 1 2 3 4\nexponent 17\nexponent 3\nmixing 5\nordinary 9\nrestricted 10\n", "twice"},
    KeyFileCase{"EqualKinds", "modulus 1 2 3 4\nexponent 17\nmixing 5\nordinary 9\nrestricted 9\n", "equal"},
    KeyFileCase{"UnknownEntry", "modulus 1 2 3 4\nexponent 17\nmixing 5\nordinary 9\nrestricted 10\nsalt 3\n", "line 6"}),
    [](const testing::TestParamInfo<KeyFileCase>& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
