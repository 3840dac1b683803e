// Tests of the template file: records, nesting, lookup, start-up load and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "TemplateFileBytes.h"
#include "TestLibraryHost.h"
#include "library/ELObjTemplate.h"
#include "library/TemplateRecordError.h"
#include "platform/core/Archive.h"

namespace {

// Which record of the sample image carries an altered version word.
enum class Record { File, Template, Member, Option, Selection, CaseBlock };

// The sample file: "VCO" with an options member "Mode" (FRAC 1, INT 2), a
// switch on it with case blocks 1 (holding a selector "Band" and a switch on
// it whose one case holds "Depth") and 2 (empty), then "Kv"; a second "VCO"
// without members; "Empty". `marks` records byte offsets inside the records
// for the truncation tests.
TemplateFileBytes SampleFile(Record altered = Record::File, int version = 1,
                             std::map<std::string, std::size_t>* marks = nullptr) {
  // Gives the passed version to the one altered kind of record and 1 to the others. With the
  // default arguments, File and 1, each version word in the image is 1.
  auto v = [&](Record r) { return r == altered ? version : 1; };
  // Stores the current size under the name, so a mark is the offset of the first byte appended
  // next. After the 2-byte version and the 4-byte count, "template header" is therefore 6. Without
  // a map the call does nothing.
  auto mark = [&](const TemplateFileBytes& b, const char* name) {
    if (marks) (*marks)[name] = b.bytes.size();
  };
  TemplateFileBytes b;
  b.I16(v(Record::File)).I32(3);
  mark(b, "template header");
  // Identifier -1, flags 0 and three members. The count must match the members appended below at
  // this level (Mode, the switch on Mode, Kv); the nested ones are counted by their own case
  // blocks.
  b.Template("VCO", -1, 0, 3, v(Record::Template));
  mark(b, "first member");
  // Kind 3 is kOptions and 0x1000 is kDef, as the reading test below confirms. The I32 after a
  // member is its option count. The selection and case block counts follow the options, which is
  // why two zeros close this member after its second option.
  b.Member(3, "Mode", "mode", 0x1000, v(Record::Member)).I32(2);
  b.Option(1, 0, "FRAC", "Fractional", v(Record::Option));
  mark(b, "second option");
  b.Option(2, 1, "INT", "Integer");
  b.I32(0).I32(0);
  // A kind 5 member is a switch. It has no options and no selections, and its last count announces
  // the two case blocks that follow.
  b.Member(5, "Mode", "mode").I32(0).I32(0).I32(2);
  mark(b, "first case block");
  // A case block uses the same record layout as a top-level template. The identifier 1 is that of
  // the option FRAC, and the flag 1 marks it as a case block.
  b.Template("Fractional", 1, 1, 2, v(Record::CaseBlock));
  b.Member(4, "Band", "band").I32(0).I32(2);
  b.Selection(0, 2, "A;B", "High", "C", v(Record::Selection));
  mark(b, "second selection");
  b.Selection(1, 1, "", "Low", "");
  b.I32(0);
  b.Member(5, "Band", "band").I32(0).I32(0).I32(1);
  b.Template("Deep", 0, 1, 1);
  mark(b, "nested member");
  b.PlainMember(1, "Depth");
  b.Template("Integer", 2, 1, 0);
  b.PlainMember(1, "Kv");
  mark(b, "second template");
  // Repeats the name "VCO" with another identifier and no members, so that a lookup by name can be
  // checked for which of the two it returns.
  b.Template("VCO", 7, 0, 0);
  b.Template("Empty", -1, 0, 0);
  return b;
}

// Reads from memory through Serialize directly, so no file or program data folder is involved. The
// manager is returned by pointer and owned by the caller.
std::unique_ptr<ELObjTemplateManager> LoadBytes(const std::vector<std::uint8_t>& bytes) {
  auto m = std::make_unique<ELObjTemplateManager>();
  platform::Archive ar = platform::Archive::FromBytes(bytes, "templates.dat");
  m->Serialize(ar);
  return m;
}

// Serialize works in both directions. The kind of archive decides, and here it appends the records
// to a buffer.
std::vector<std::uint8_t> Store(ELObjTemplateManager& m) {
  platform::Archive ar = platform::Archive::ForStoring();
  m.Serialize(ar);
  return ar.Bytes();
}

// Walks the linked list from the head, counting from 0. An index past the end gives null, which
// the tests use to check that a list has ended.
ELTemplate* MemberAt(const ELObjTemplate& t, int i) {
  ELTemplate* m = t.head;
  while (m && i-- > 0) m = m->next;
  return m;
}

// Follows the image record by record. The ASSERT checks on counts and pointers come before the
// list nodes are dereferenced, so a wrong count ends the test instead of crashing it.
TEST(TemplateFile, ReadsMembersOptionsSelectionsAndNestedCaseBlocks) {
  auto m = LoadBytes(SampleFile().bytes);
  ASSERT_EQ(m->templates.count, 3);
  ELObjTemplate* vco = m->templates.head;
  EXPECT_EQ(vco->name, "VCO");
  EXPECT_EQ(vco->identifier, -1);
  EXPECT_EQ(vco->Count(), 3);

  ELTemplate* mode = MemberAt(*vco, 0);
  EXPECT_EQ(mode->kind, ELTemplate::kOptions);
  EXPECT_EQ(mode->name, "Mode");
  EXPECT_EQ(mode->libraryName, "mode");
  EXPECT_EQ(mode->flags, ELTemplate::kDef);
  // SampleFile passes none of the values from here to the indent step. They are what the Member
  // helper writes for a member, so a change there has to be repeated here.
  EXPECT_EQ(mode->defaultValue, 1.5);
  EXPECT_EQ(mode->step, 1.1);
  EXPECT_EQ(mode->maximum, 100);
  EXPECT_EQ(mode->minimum, -5);
  EXPECT_EQ(mode->helpId, 7);
  EXPECT_EQ(mode->icon, -1);
  EXPECT_EQ(mode->precision, 4);
  EXPECT_EQ(mode->units, "Hz");
  EXPECT_EQ(mode->indentStep, 0);
  ASSERT_EQ(mode->options.count, 2);
  EXPECT_EQ(mode->options.head->valueName, "FRAC");
  EXPECT_EQ(mode->options.head->text, "Fractional");
  EXPECT_EQ(mode->options.tail->identifier, 2);
  EXPECT_EQ(mode->options.tail->index, 1);
  EXPECT_EQ(mode->cases, nullptr) << "a member without case blocks has no case list";

  ELTemplate* modeSwitch = MemberAt(*vco, 1);
  EXPECT_EQ(modeSwitch->kind, ELTemplate::kSwitch);
  ASSERT_NE(modeSwitch->cases, nullptr);
  ASSERT_EQ(modeSwitch->cases->Count(), 2);
  ELObjTemplate* fractional = modeSwitch->cases->head;
  // Case blocks are chained through next in file order, just as top-level templates are.
  ELObjTemplate* integer = fractional->next;
  EXPECT_EQ(fractional->name, "Fractional");
  EXPECT_EQ(fractional->identifier, 1);
  EXPECT_EQ(fractional->flags, ELObjTemplate::kCaseBlock);
  EXPECT_EQ(integer->name, "Integer");
  EXPECT_EQ(integer->identifier, 2);
  // A case block without members is still kept as an entry, so the switch has a block for the
  // option INT.
  EXPECT_EQ(integer->Count(), 0);
  EXPECT_EQ(modeSwitch->cases->Find("Integer"), integer);

  ELTemplate* band = MemberAt(*fractional, 0);
  ASSERT_EQ(band->selections.count, 2);
  ELSelection* high = band->selections.head;
  EXPECT_EQ(high->text, "High");
  EXPECT_EQ(high->searchOrder, 2);
  EXPECT_EQ(high->requiredNames, "A;B");
  EXPECT_EQ(high->excludedNames, "C");
  // The file carries no value identifiers: each selection stands for its position.
  EXPECT_EQ(high->valueIdentifier, 0);
  EXPECT_EQ(band->selections.tail->valueIdentifier, 1);

  // The second level of nesting: this switch lies inside a case block of another switch and has
  // its own case list.
  ELTemplate* bandSwitch = MemberAt(*fractional, 1);
  ASSERT_NE(bandSwitch->cases, nullptr);
  ELObjTemplate* deep = bandSwitch->cases->head;
  EXPECT_EQ(deep->name, "Deep");
  EXPECT_EQ(deep->identifier, 0);
  ASSERT_EQ(deep->Count(), 1);
  EXPECT_EQ(deep->head->name, "Depth");

  EXPECT_EQ(MemberAt(*vco, 2)->name, "Kv");
  EXPECT_EQ(MemberAt(*vco, 3), nullptr);
}

TEST(TemplateFile, LookupTakesTheFirstOfEqualNamesAndHonoursCase) {
  auto m = LoadBytes(SampleFile().bytes);
  ASSERT_NE(m->FindTemplate("VCO"), nullptr);
  EXPECT_EQ(m->FindTemplate("VCO"), m->templates.head) << "the one read first";
  // The member count tells the two templates named "VCO" apart: the first has three members, the
  // second none.
  EXPECT_EQ(m->FindTemplate("VCO")->Count(), 3);
  EXPECT_EQ(m->FindTemplate("vco"), nullptr);
  EXPECT_EQ(m->FindTemplate("Empty"), m->templates.tail);
  EXPECT_EQ(m->FindTemplate("Missing"), nullptr);
  EXPECT_EQ(m->FindTemplate(""), nullptr);
}

// Byte equality covers what the field checks above leave out, such as the order of records, the
// counts and the string lengths. It holds because the sample uses version 1 and the short string
// form throughout.
TEST(TemplateFile, StoringWritesTheBytesItRead) {
  const TemplateFileBytes sample = SampleFile();
  auto m = LoadBytes(sample.bytes);
  EXPECT_EQ(Store(*m), sample.bytes);
}

TEST(TemplateFile, AcceptsTheWideStringForm) {
  TemplateFileBytes b;
  // A file with a single template whose name is stored as 16-bit characters. The three numbers
  // after it are the identifier, the flags and a member count of 0.
  b.I16(1).I32(1).I16(1).WideStr(u"W\u00e9de").I32(-1).I32(0).I32(0);
  auto m = LoadBytes(b.bytes);
  ASSERT_EQ(m->templates.count, 1);
  // The character U+00E9 becomes the single byte 0xE9. The literal is split after it because the
  // following d and e are hex digits and would otherwise be read as part of the escape.
  EXPECT_EQ(m->templates.head->name,
            "W\xe9"
            "de");
}

// Pairs a kind of record with a version number, so a failing case shows which record began to
// depend on its version word.
class VersionWord : public testing::TestWithParam<std::tuple<Record, int>> {};

// The version word of no record is checked: any value reads as version 1 does.
TEST_P(VersionWord, IsNotChecked) {
  const auto [record, version] = GetParam();
  auto m = LoadBytes(SampleFile(record, version).bytes);
  // Compared with the unaltered sample: whatever version was read, 1 is written back. The odd
  // version is dropped, while the other bytes survive.
  EXPECT_EQ(Store(*m), SampleFile().bytes);
}

// Six kinds of record times three versions gives 18 cases. 0xFFFF is the largest value the 16-bit
// word can hold.
INSTANTIATE_TEST_SUITE_P(EveryRecord, VersionWord,
                         testing::Combine(testing::Values(Record::File, Record::Template, Record::Member,
                                                          Record::Option, Record::Selection,
                                                          Record::CaseBlock),
                                          testing::Values(0, 2, 0xFFFF)));

class TemplateFileLoad : public testing::Test {
 protected:
  // Writes the image where Load looks for it and returns the full path, which the error tests
  // compare with the file named in the exception. Each call uses the same path. The string is
  // built from iterators because the bytes contain zeros.
  std::string Put(const std::vector<std::uint8_t>& bytes) {
    return host.Write("Program/rsr/templates.dat", std::string(bytes.begin(), bytes.end()));
  }
  TestLibraryHost host;
  ELObjTemplateManager m;
};

// Load adds to what the manager holds: two loads of three templates give six. The lookup still
// finds the one at the head, since later duplicates go behind it.
TEST_F(TemplateFileLoad, ReadsFromTheProgramDataFolderAndAppends) {
  Put(SampleFile().bytes);
  EXPECT_EQ(m.Load("templates.dat"), 1);
  EXPECT_EQ(m.templates.count, 3);
  EXPECT_EQ(m.Load("templates.dat"), 1);
  EXPECT_EQ(m.templates.count, 6);
  EXPECT_EQ(m.FindTemplate("VCO"), m.templates.head);
}

TEST_F(TemplateFileLoad, EmptyFileLoadsAsNoTemplates) {
  // Six bytes: a version word and a count of 0. The header is there, so this is a valid file
  // rather than one that ends early.
  Put(TemplateFileBytes().I16(1).I32(0).bytes);
  EXPECT_EQ(m.Load("templates.dat"), 1);
  EXPECT_EQ(m.templates.count, 0);
}

// A file that can't be opened is reported by the return value, whereas a damaged one throws. The
// templates of the earlier successful load must remain in both cases tried here: a missing name
// and a folder in place of a file.
TEST_F(TemplateFileLoad, FileThatCannotBeOpenedGivesZeroAndChangesNothing) {
  Put(SampleFile().bytes);
  ASSERT_EQ(m.Load("templates.dat"), 1);
  EXPECT_EQ(m.Load("absent.dat"), 0);
  std::filesystem::create_directories(host.Folder("Program/rsr") + "folder.dat");
  EXPECT_EQ(m.Load("folder.dat"), 0);
  EXPECT_EQ(m.templates.count, 3);
}

TEST_F(TemplateFileLoad, ShippedTemplateFileLoads) {
  // The path comes from the build definition OSTREL_BINARY_DIR, so the data file has to be built
  // before this test can pass.
  const std::string built = std::string(OSTREL_BINARY_DIR) + "/data/templates.dat";
  ASSERT_TRUE(std::filesystem::exists(built)) << built;
  std::filesystem::copy_file(built, host.Folder("Program/rsr") + "templates.dat");
  EXPECT_EQ(m.Load("templates.dat"), 1);
}

struct Damage {
  const char* name;
  const char* at;       // a mark of the sample file
  int offset;           // bytes after the mark
  bool hugeString;      // the string length there becomes 0x7FFFFFFF; else the file ends there
  const char* message;  // how the error message begins
};

// The parameter is added through WithParamInterface because the fixture already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class DamagedTemplateFile : public TemplateFileLoad, public testing::WithParamInterface<Damage> {};

// A damaged file is refused with the file, the records down to the damaged
// one and the byte; nothing it held before the damage is kept.
TEST_P(DamagedTemplateFile, NamesTheFileAndTheRecord) {
  std::map<std::string, std::size_t> marks;
  std::vector<std::uint8_t> bytes = SampleFile(Record::File, 1, &marks).bytes;
  // Marks are taken from the undamaged image. An offset may be negative: "template header" is 6,
  // so -2 ends the file at byte 4, in the middle of the template count.
  const std::size_t at = marks.at(GetParam().at) + GetParam().offset;
  if (GetParam().hugeString) {
    // 0xFF, 0xFFFF and a 32-bit length in place of the one length byte.
    bytes.erase(bytes.begin() + at);
    // Swaps one byte for seven, so the file grows and the counts before this point still fit. The
    // length 0x7FFFFFFF is stored low byte first and far exceeds the bytes that remain.
    bytes.insert(bytes.begin() + at, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  } else {
    // With "first member" at byte 24 and an offset of 40, the file ends at byte 64. The count of 3
    // members is then refused because only 40 bytes are left to hold them.
    bytes.resize(at);
  }
  const std::string path = Put(bytes);
  try {
    m.Load("templates.dat");
    FAIL() << "a damaged file loaded";
  } catch (const platform::ArchiveError& e) {
    EXPECT_EQ(e.File(), path);
    // A search with rfind from position 0 can match only at the start, so this is a prefix test.
    // The exact byte number at the end of a message may change without breaking it.
    EXPECT_EQ(e.Message().rfind(GetParam().message, 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find("at byte"), std::string::npos) << e.Message();
    EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
  }
  // In the "LastTemplate" case the first VCO was read completely before the damage, yet it must
  // not show up in the manager either.
  EXPECT_EQ(m.templates.count, 0);
}

// The counts are checked against the bytes that remain, so a file cut short
// is usually caught at the count of the record whose contents no longer fit.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Damages, DamagedTemplateFile, testing::Values(
    Damage{"FileHeader",     "template header",  -2, false, "archive ends early"},
    Damage{"ShortForCount",  "template header",   4, false, "count 3 at byte 6 is larger than the 4 bytes"},
    Damage{"ShortForMembers", "first member",    40, false, "object-template record 1 \"VCO\": count 3 at byte 24 is larger than the 40 bytes"},
    Damage{"LastTemplate",   "second template",   2, false, "object-template record 2: archive ends early"},
    Damage{"MemberName",     "first member",     64, true,  "object-template record 1 \"VCO\": member record 1: string at byte"},
    Damage{"OptionText",     "second option",    14, true,  "object-template record 1 \"VCO\": member record 1 \"Mode\": option record 2 \"INT\": string at byte"},
    Damage{"CaseBlockName",  "first case block",  2, true,  "object-template record 1 \"VCO\": member record 2 \"Mode\": case block record 1: string at byte"},
    Damage{"SelectionNames", "second selection", 10, true,  "object-template record 1 \"VCO\": member record 2 \"Mode\": case block record 1 \"Fractional\": member record 1 \"Band\": selection record 2: string at byte"},
    Damage{"NestedMember",   "nested member",    58, true,  "object-template record 1 \"VCO\": member record 2 \"Mode\": case block record 1 \"Fractional\": member record 2 \"Band\": case block record 1 \"Deep\": member record 1: string at byte"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TemplateFileLoad, CountLargerThanTheFileIsRefusedBeforeAnythingIsBuilt) {
  TemplateFileBytes b;
  // The header promises a million members and the file ends right there. The expected message
  // speaks of the count, not of an early end, so the check comes before the first member is read.
  b.I16(1).I32(1).Template("VCO", -1, 0, 1000000);
  const std::string path = Put(b.bytes);
  try {
    m.Load("templates.dat");
    FAIL() << "an impossible count was accepted";
  } catch (const platform::ArchiveError& e) {
    EXPECT_EQ(e.File(), path);
    EXPECT_EQ(e.Message().rfind("object-template record 1 \"VCO\": count 1000000", 0), 0u) << e.Message();
  }
  TemplateFileBytes negative;
  // A negative count must be refused too, rather than be taken as an empty list.
  negative.I16(1).I32(-1);
  Put(negative.bytes);
  EXPECT_THROW(m.Load("templates.dat"), platform::ArchiveError);
  EXPECT_EQ(m.templates.count, 0);
}

TEST_F(TemplateFileLoad, CaseBlocksNestedTooDeepAreRefused) {
  // Each level: a member with one case block holding the next level.
  auto nested = [](int levels) {
    TemplateFileBytes b;
    b.I16(1).I32(1).Template("Top", -1, 0, 1);
    // Each round opens a case block that expects one member, which the next round supplies. The
    // plain member after the loop fills the last one, so the counts add up at any depth.
    for (int i = 0; i < levels; ++i) b.Member(5, "S", "S").I32(0).I32(0).I32(1).Template("C", 1, 1, 1);
    b.PlainMember(1, "Leaf");
    return b;
  };
  // The limit counts case blocks, not the top-level template: exactly kMaxTemplateNesting levels
  // load and one more is refused.
  Put(nested(kMaxTemplateNesting).bytes);
  EXPECT_EQ(m.Load("templates.dat"), 1);
  // Load appends, so the list is emptied first. The final count of 0 then shows that the refused
  // file left nothing behind.
  m.templates.DeleteAll();
  Put(nested(kMaxTemplateNesting + 1).bytes);
  try {
    m.Load("templates.dat");
    FAIL() << "nesting beyond the limit was accepted";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(e.Message().find("nested more than 32 deep"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(m.templates.count, 0);
}

}  // namespace
