// The ".pll" envelope against bytes laid out by hand: header versions, program version, notes, truncation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/PLLWorkbookFile.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"

namespace {

// Little-endian bytes written by hand, independent of the archive.
struct Bytes {
  std::vector<std::uint8_t> b;
  Bytes& U8(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Bytes& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Bytes& I32(std::uint32_t v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF).U8((v >> 16) & 0xFF).U8(v >> 24); }
  // Short strings only: one length byte, then the characters.
  Bytes& Str(const std::string& s) {
    U8(static_cast<int>(s.size()));
    for (char c : s) U8(static_cast<unsigned char>(c));
    return *this;
  }
  // A tag record: magic 0xA53B5A71, the name in 32 bytes, version, sub-version, reserved, no payload.
  Bytes& Tag(const char* name, int version, int subVersion) {
    I32(0xA53B5A71u);
    char field[32] = {};
    std::strncpy(field, name, 31);
    for (char c : field) U8(static_cast<unsigned char>(c));
    return I16(version).I16(subVersion).I32(0).I16(0);
  }
  Bytes& Append(const std::vector<std::uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
};

const char* const kHeader = "PLLWBDocHdrX515W3e674d3137e4b5";
const char* const kFormat = "PLLWBDocFmt8131ac8137b69fb4522";
const char* const kFooter = "PLLWBDocFtr38392e6b13fe068a9d6";

// The system body is one 32-bit word, each sheet one 16-bit word: enough to see that the envelope hands
// the parts their place in the file.
class StandInParts : public PLLWorkbookFileParts {
 public:
  std::uint32_t system = 0x5157E111;
  std::vector<std::string> titles;
  std::vector<int> words;

  void SerializeSystem(platform::Archive& ar) override {
    if (ar.IsStoring())
      ar.WriteUInt32(system);
    else
      system = ar.ReadUInt32();
  }
  int SheetCount() const override { return static_cast<int>(titles.size()); }
  std::string SheetTitle(int i) const override { return titles[static_cast<std::size_t>(i)]; }
  void StoreSheet(platform::Archive& ar, int i) override {
    ar.WriteInt16(static_cast<std::int16_t>(words[i]));
  }
  void LoadSheet(platform::Archive& ar, const std::string& title) override {
    titles.push_back(title);
    words.push_back(ar.ReadInt16());
  }
};

// Items 3 to 10 of a file of the given header version, the fields each version has.
Bytes HeaderItems(int version, const std::string& program, int tutorial, int notes) {
  Bytes b;
  if (version >= 7) b.Str(program);
  b.I32(0).I32(static_cast<std::uint32_t>(tutorial));
  if (version >= 4) b.I32(static_cast<std::uint32_t>(notes));
  if (version >= 5) b.I32(1).Str("KSX5331").Str("KSX5331 Data");
  if (version >= 6) b.I32(0);
  b.I32(0x01020304);
  return b;
}

// The golden file: tutorial mode, two sheets, two tutorial pages and six bytes of notes.
std::vector<std::uint8_t> Golden() {
  Bytes b;
  b.Tag(kHeader, 7, 256).Append(HeaderItems(7, "5.80.01", 1, 1).b);
  b.I32(0x5157E111);
  b.Tag(kFormat, 7, 0);
  b.I32(2).Str("Components").I16(11).Str("Aux").I16(-2);
  b.I16(2).Str("tut1.rtf").Str("tut2.rtf");
  b.I32(6);
  for (char c : std::string("{\\rtf}")) b.U8(c);
  b.Tag(kFooter, 7, 0);
  return b.b;
}

// A file of any header version: no tutorial, one sheet, notes when the version has the flag.
std::vector<std::uint8_t> FileOfVersion(int version, int subVersion, const std::string& program = "5.80.01") {
  Bytes b;
  b.Tag(kHeader, version, subVersion).Append(HeaderItems(version, program, 0, 1).b);
  b.I32(0x5157E111).Tag(kFormat, 7, 0).I32(1).Str("FreqDomain").I16(7);
  if (version >= 4) b.I32(2).U8('N').U8('B');
  b.Tag(kFooter, 7, 0);
  return b.b;
}

PLLWorkbookFile Read(const std::vector<std::uint8_t>& bytes, StandInParts& parts) {
  PLLWorkbookFile file;
  platform::Archive in = platform::Archive::FromBytes(bytes, "design.pll");
  file.Load(in, parts, "5.80.01");
  EXPECT_TRUE(in.AtEnd());
  return file;
}

class PLLWorkbookFileTest : public ::testing::Test {
 protected:
  platform::RecordingMessageSink boxes;
  platform::ScopedMessageSink scoped{boxes};
};

TEST_F(PLLWorkbookFileTest, WritesTheGoldenBytes) {
  PLLWorkbookFile file;
  file.header.programVersion = "5.80.01";
  file.header.tutorialMode = 1;
  file.header.chipPageShown = 1;
  file.header.chipPageKey = "KSX5331";
  file.header.chipPageCaption = "KSX5331 Data";
  file.header.timeSaved = 0x01020304;
  file.tutorialList = {"tut1.rtf", "tut2.rtf"};
  file.notes = std::vector<std::uint8_t>{'{', '\\', 'r', 't', 'f', '}'};
  StandInParts parts;
  parts.titles = {"Components", "Aux"};
  parts.words = {11, -2};
  platform::Archive out = platform::Archive::ForStoring();
  file.Store(out, parts);
  EXPECT_EQ(Golden(), out.Bytes());
}

TEST_F(PLLWorkbookFileTest, ReadsTheGoldenBytesAndWritesThemAgain) {
  StandInParts parts;
  parts.system = 0;
  PLLWorkbookFile file = Read(Golden(), parts);
  EXPECT_EQ(7, file.header.headerVersion);
  EXPECT_EQ("5.80.01", file.header.programVersion);
  EXPECT_EQ(1, file.header.tutorialMode);
  EXPECT_EQ(1, file.header.chipPageShown);
  EXPECT_EQ("KSX5331", file.header.chipPageKey);
  EXPECT_EQ("KSX5331 Data", file.header.chipPageCaption);
  EXPECT_EQ(0x5157E111u, parts.system);
  EXPECT_EQ(2, file.sheetCount);
  EXPECT_EQ((std::vector<std::string>{"Components", "Aux"}), parts.titles);
  EXPECT_EQ((std::vector<int>{11, -2}), parts.words);
  EXPECT_EQ((std::vector<std::string>{"tut1.rtf", "tut2.rtf"}), file.tutorialList);
  ASSERT_TRUE(file.notes);
  EXPECT_EQ("{\\rtf}", std::string(file.notes->begin(), file.notes->end()));
  EXPECT_TRUE(boxes.Shown().empty());

  platform::Archive out = platform::Archive::ForStoring();
  file.Store(out, parts);
  EXPECT_EQ(Golden(), out.Bytes());
}

TEST_F(PLLWorkbookFileTest, WithoutNotesOrTutorialNeitherBlockIsWritten) {
  PLLWorkbookFile file;
  file.header.programVersion = "5.80.01";
  StandInParts parts;
  platform::Archive out = platform::Archive::ForStoring();
  file.Store(out, parts);
  Bytes b;
  b.Tag(kHeader, 7, 256).Str("5.80.01").I32(0).I32(0).I32(0).I32(0).Str("").Str("").I32(0).I32(0);
  b.I32(0x5157E111).Tag(kFormat, 7, 0).I32(0).Tag(kFooter, 7, 0);
  EXPECT_EQ(b.b, out.Bytes());
}

struct VersionCase {
  int version, subVersion;
  bool accepted;
};

class HeaderVersionTest : public PLLWorkbookFileTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(HeaderVersionTest, ReadsOnlyTheVersionsOfItsFormat) {
  const VersionCase c = GetParam();
  StandInParts parts;
  if (!c.accepted) {
    PLLWorkbookFile file;
    platform::Archive in = platform::Archive::FromBytes(FileOfVersion(c.version, c.subVersion), "design.pll");
    EXPECT_THROW(file.Load(in, parts, "5.80.01"), platform::ArchiveError);
    return;
  }
  PLLWorkbookFile file = Read(FileOfVersion(c.version, c.subVersion), parts);
  EXPECT_EQ(c.version, file.header.headerVersion);
  EXPECT_EQ((std::vector<std::string>{"FreqDomain"}), parts.titles);
  EXPECT_EQ(0x5157E111u, parts.system);
  EXPECT_EQ(c.version >= 5 ? 1 : 0, file.header.chipPageShown);
  EXPECT_EQ(c.version >= 5 ? "KSX5331" : "", file.header.chipPageKey);
  EXPECT_EQ(c.version >= 4, file.notes.has_value());
  EXPECT_EQ(c.version >= 7 ? "5.80.01" : "", file.header.programVersion);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Versions, HeaderVersionTest, ::testing::Values(
    VersionCase{0, 0, true},
    VersionCase{0, 999, true},
    VersionCase{2, 0, true},
    VersionCase{1, 256, false},
    VersionCase{3, 0, false},
    VersionCase{3, 256, true},
    VersionCase{4, 256, true},
    VersionCase{5, 300, true},
    VersionCase{6, 256, true},
    VersionCase{7, 255, false},
    VersionCase{7, 256, true},
    VersionCase{8, 256, false},
    VersionCase{-1, 256, false}));
// clang-format on

TEST_F(PLLWorkbookFileTest, VersionFourHasNotesButNoChipPageFields) {
  StandInParts parts;
  PLLWorkbookFile file = Read(FileOfVersion(4, 256), parts);
  EXPECT_EQ(0, file.header.chipPageShown);
  EXPECT_TRUE(file.header.chipPageKey.empty());
  EXPECT_TRUE(file.header.chipPageCaption.empty());
  ASSERT_TRUE(file.notes);
  EXPECT_EQ("NB", std::string(file.notes->begin(), file.notes->end()));
}

struct ProgramCase {
  const char* written;
  bool refused;
};

class ProgramVersionTest : public PLLWorkbookFileTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramVersionTest, RefusesFilesOfALaterProgramByMajorAndMinorOnly) {
  const ProgramCase c = GetParam();
  StandInParts parts;
  PLLWorkbookFile file;
  platform::Archive in = platform::Archive::FromBytes(FileOfVersion(7, 256, c.written), "design.pll");
  if (c.refused) {
    EXPECT_THROW(file.Load(in, parts, "5.80.01"), platform::ArchiveError);
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(std::string("File Format Error: File created with Corvelle V") + c.written +
                  ", Update Corvelle to open this file",
              boxes.Shown()[0].text);
    EXPECT_TRUE(parts.titles.empty());
  } else {
    file.Load(in, parts, "5.80.01");
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(boxes.Shown().empty());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Programs, ProgramVersionTest, ::testing::Values(
    ProgramCase{"5.81.00", true},
    ProgramCase{"5.80.99", false},
    ProgramCase{"5.80", false},
    ProgramCase{"5.79.99", false},
    ProgramCase{"4.99.99", false},
    ProgramCase{"6.00.00", true},
    ProgramCase{"10.0", true},
    ProgramCase{"5.100.00", true}));
// clang-format on

TEST_F(PLLWorkbookFileTest, EveryCutIsRefused) {
  const std::vector<std::uint8_t> golden = Golden();
  for (std::size_t n = 0; n < golden.size(); ++n) {
    StandInParts parts;
    PLLWorkbookFile file;
    platform::Archive in = platform::Archive::FromBytes(
        std::vector<std::uint8_t>(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n)),
        "design.pll");
    EXPECT_THROW(file.Load(in, parts, "5.80.01"), platform::ArchiveError) << "cut after " << n << " bytes";
  }
}

TEST_F(PLLWorkbookFileTest, TagNamesThatAreNotOursRefuseTheFile) {
  for (const char* which : {kHeader, kFormat, kFooter}) {
    std::vector<std::uint8_t> bytes = Golden();
    const std::string name(which);
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    *(at + 3) = 'x';
    StandInParts parts;
    PLLWorkbookFile file;
    platform::Archive in = platform::Archive::FromBytes(bytes, "design.pll");
    EXPECT_THROW(file.Load(in, parts, "5.80.01"), platform::ArchiveError) << which;
  }
}

TEST_F(PLLWorkbookFileTest, ACountLargerThanTheFileIsRefusedBeforeAnythingIsMade) {
  Bytes b;
  b.Tag(kHeader, 7, 256).Append(HeaderItems(7, "5.80.01", 0, 0).b);
  b.I32(0x5157E111).Tag(kFormat, 7, 0).I32(0x7FFFFFFF).Str("FreqDomain").I16(7).Tag(kFooter, 7, 0);
  StandInParts parts;
  PLLWorkbookFile file;
  platform::Archive in = platform::Archive::FromBytes(b.b, "design.pll");
  EXPECT_THROW(file.Load(in, parts, "5.80.01"), platform::ArchiveError);
  EXPECT_TRUE(parts.titles.empty());
}

TEST_F(PLLWorkbookFileTest, NotesShorterThanTheirLengthAreDroppedAndTheFooterRead) {
  Bytes b;
  b.Tag(kHeader, 7, 256).Append(HeaderItems(7, "5.80.01", 0, 1).b);
  b.I32(0x5157E111).Tag(kFormat, 7, 0).I32(0);
  b.I32(40).U8('a').U8('b').U8('c');
  b.Tag(kFooter, 7, 0);
  StandInParts parts;
  PLLWorkbookFile file = Read(b.b, parts);
  EXPECT_FALSE(file.notes);

  Bytes negative;
  negative.Tag(kHeader, 7, 256).Append(HeaderItems(7, "5.80.01", 0, 1).b);
  negative.I32(0x5157E111).Tag(kFormat, 7, 0).I32(0).I32(0xFFFFFFFF).Tag(kFooter, 7, 0);
  platform::Archive in = platform::Archive::FromBytes(negative.b, "design.pll");
  EXPECT_THROW(file.Load(in, parts, "5.80.01"), platform::ArchiveError);
}

}  // namespace
