// Tests of the binary archive: exact bytes, string and count prefixes, the wide form, hostile input.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

using platform::Archive;
using platform::ArchiveError;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Takes `a` by value, so the operand the caller passed stays as it was and only the copy grows.
// Case tables use it with Repeat to put a hand-written header in front of a uniform body.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Repeat(std::uint8_t byte, std::size_t n) { return Bytes(n, byte); }

}  // namespace

// The eleven writes give 1+1+2+2+4+4+8+8+4+8+8 = 50 bytes, packed in call order with no tags or
// padding between them. Adding or moving a write means changing the expected bytes and the reads
// below in the same place.
TEST(Archive, PrimitivesHaveLittleEndianBytesAndRoundTrip) {
  Archive out = Archive::ForStoring();
  out.WriteInt8(-128);
  out.WriteUInt8(0xFE);
  out.WriteInt16(-2);
  out.WriteUInt16(0xBEEF);
  out.WriteInt32(0x12345678);
  out.WriteUInt32(0xDEADBEEF);
  out.WriteInt64(-2);
  out.WriteUInt64(0x0102030405060708ull);
  out.WriteFloat(-2.0f);
  out.WriteDouble(1.5);
  out.WriteDouble(-0.1);
  // Expected bytes from python3 struct.pack('<b', -128), ('<H', 0xBEEF), ('<f', -2.0), ('<d', -0.1), ...
  const Bytes expected = {0x80, 0xFE, 0xFE, 0xFF, 0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12, 0xEF, 0xBE, 0xAD,
                          0xDE, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05,
                          0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0xF8, 0x3F, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0xBF};
  // Fatal on purpose: once the layout is wrong, the reads below would only add a string of
  // follow-on failures.
  ASSERT_EQ(out.Bytes(), expected);

  // The bytes carry no type information, so the reads must repeat the types and order of the
  // writes exactly. AtEnd then shows that the widths read add up to the widths written.
  Archive in = Archive::FromBytes(out.Bytes());
  EXPECT_EQ(in.ReadInt8(), -128);
  EXPECT_EQ(in.ReadUInt8(), 0xFE);
  EXPECT_EQ(in.ReadInt16(), -2);
  EXPECT_EQ(in.ReadUInt16(), 0xBEEF);
  EXPECT_EQ(in.ReadInt32(), 0x12345678);
  EXPECT_EQ(in.ReadUInt32(), 0xDEADBEEFu);
  EXPECT_EQ(in.ReadInt64(), -2);
  EXPECT_EQ(in.ReadUInt64(), 0x0102030405060708ull);
  EXPECT_EQ(in.ReadFloat(), -2.0f);
  EXPECT_EQ(in.ReadDouble(), 1.5);
  EXPECT_EQ(in.ReadDouble(), -0.1);
  EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, SpecialDoublesKeepTheirBits) {
  const double values[] = {std::numeric_limits<double>::infinity(), -0.0,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::quiet_NaN()};
  Archive out = Archive::ForStoring();
  for (double v : values) out.WriteDouble(v);
  Archive in = Archive::FromBytes(out.Bytes());
  EXPECT_EQ(in.ReadDouble(), values[0]);
  // Negative zero compares equal to positive zero, so EXPECT_EQ would miss a lost sign; the sign
  // bit has to be asked for. NaN, read last, compares unequal even to itself and needs isnan for
  // the same kind of reason.
  EXPECT_TRUE(std::signbit(in.ReadDouble()));
  EXPECT_EQ(in.ReadDouble(), values[2]);
  EXPECT_TRUE(std::isnan(in.ReadDouble()));
}

// `prefix` is the complete length field expected in front of the text. GoogleTest finds PrintTo
// through the argument's namespace, so a failure names the length instead of dumping the object.
struct LengthCase {
  std::size_t length;
  Bytes prefix;
  friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << "length " << c.length; }
};

class ArchiveStringLength : public testing::TestWithParam<LengthCase> {};

TEST_P(ArchiveStringLength, PrefixBytesAndRoundTrip) {
  const LengthCase& c = GetParam();
  std::string text(c.length, 'x');
  // Every 97th character becomes a byte of 0x80 or above, with a value that depends on its
  // position: index 0 gives 0x80, 97 gives 0xE1, 194 gives 0xC2. Non-ASCII bytes that are changed,
  // dropped or shifted therefore show up in the round trip.
  for (std::size_t i = 0; i < text.size(); i += 97) text[i] = static_cast<char>(0x80 + i % 128);
  Archive out = Archive::ForStoring();
  out.WriteString(text);
  const Bytes& bytes = out.Bytes();
  // The total leaves no room for a terminator or padding: 65534 characters need 7 + 65534 = 65541
  // bytes. It must hold before the next line, which builds iterators into the buffer from the
  // prefix size and would run past the end of a shorter one.
  ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);

  Archive in = Archive::FromBytes(bytes);
  EXPECT_EQ(in.ReadString(), text);
  EXPECT_TRUE(in.AtEnd());
}

// One byte below 255; 0xFF + 16 bits below 0xFFFE (the wide marker) ; else 0xFF, 0xFFFF + 32 bits.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Boundaries, ArchiveStringLength, testing::Values(
    LengthCase{0,      {0x00}},
    LengthCase{254,    {0xFE}},
    LengthCase{255,    {0xFF, 0xFF, 0x00}},
    LengthCase{65533,  {0xFF, 0xFD, 0xFF}},
    LengthCase{65534,  {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    LengthCase{65535,  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    LengthCase{70000,  {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}),
    [](const testing::TestParamInfo<LengthCase>& i) { return "Length" + std::to_string(i.param.length); });
// clang-format on

struct WideCase {
  // Also becomes the suffix of the test's name, so it must be unique within the table and made of
  // letters and digits only.
  const char* label;
  // After the marker FF FE FF comes the length in 16-bit units, not bytes, then each unit with its
  // low byte first. In "Ascii" the length 2 covers the four bytes 'H', 0, 'z', 0.
  Bytes input;
  std::string expected;
  friend void PrintTo(const WideCase& c, std::ostream* os) { *os << c.label; }
};

class ArchiveWideString : public testing::TestWithParam<WideCase> {};

TEST_P(ArchiveWideString, IsConvertedToTheCodePage) {
  Archive in = Archive::FromBytes(GetParam().input);
  EXPECT_EQ(in.ReadString(), GetParam().expected);
  EXPECT_TRUE(in.AtEnd());
}

// UTF-16LE units and their Windows-1252 bytes from python3 ('µ€'.encode('cp1252'), 'é'.encode('utf-16-le')).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, ArchiveWideString, testing::Values(
    WideCase{"Ascii",      {0xFF, 0xFE, 0xFF, 0x02, 'H', 0, 'z', 0},                 "Hz"},
    WideCase{"Empty",      {0xFF, 0xFE, 0xFF, 0x00},                                 ""},
    WideCase{"Latin1",     {0xFF, 0xFE, 0xFF, 0x02, 0xB5, 0x00, 0xE9, 0x00},         "\xB5\xE9"},
    WideCase{"EuroSign",   {0xFF, 0xFE, 0xFF, 0x01, 0xAC, 0x20},                     "\x80"},
    WideCase{"Unmapped",   {0xFF, 0xFE, 0xFF, 0x02, 0xA9, 0x03, 'A', 0},             "?A"},
    WideCase{"Surrogates", {0xFF, 0xFE, 0xFF, 0x03, 0x3D, 0xD8, 0x00, 0xDE, '!', 0}, "?!"},
    WideCase{"LoneHigh",   {0xFF, 0xFE, 0xFF, 0x01, 0x3D, 0xD8},                     "?"}),
    [](const testing::TestParamInfo<WideCase>& i) { return std::string(i.param.label); });
// clang-format on

TEST(Archive, WideStringWithSixteenBitLength) {
  // 300 does not fit the one-byte length, so FF after the marker announces a 16-bit one, low byte
  // first: 0x012C = 300. The loop then adds 600 bytes, a letter and a zero high byte for each
  // unit.
  Bytes input = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};  // marker, escape, 300 units
  for (int i = 0; i < 300; ++i) input.insert(input.end(), {static_cast<std::uint8_t>('a' + i % 26), 0});
  Archive in = Archive::FromBytes(input);
  const std::string s = in.ReadString();
  ASSERT_EQ(s.size(), 300u);
  EXPECT_EQ(s.substr(0, 3), "abc");
  EXPECT_TRUE(in.AtEnd());
}

// `prefix` holds just the count field; the items that follow it are checked through the round
// trip.
struct CountCase {
  std::size_t count;
  Bytes prefix;
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << "count " << c.count; }
};

class ArchiveStringList : public testing::TestWithParam<CountCase> {};

TEST_P(ArchiveStringList, CountPrefixAndRoundTrip) {
  const CountCase& c = GetParam();
  std::vector<std::string> list(c.count);
  // Only every 1000th item gets text and the others stay empty, which keeps the 70000-item case
  // small. The number in the text ties each filled item to its index, so a shifted or reordered
  // list compares unequal.
  for (std::size_t i = 0; i < list.size(); i += 1000) list[i] = "item " + std::to_string(i);
  Archive out = Archive::ForStoring();
  out.WriteStringList(list);
  const Bytes& bytes = out.Bytes();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);

  Archive in = Archive::FromBytes(bytes);
  EXPECT_EQ(in.ReadStringList(), list);
  EXPECT_TRUE(in.AtEnd());
}

// 16-bit count below 0xFFFF, else 0xFFFF and a 32-bit count.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Boundaries, ArchiveStringList, testing::Values(
    CountCase{0,     {0x00, 0x00}},
    CountCase{3,     {0x03, 0x00}},
    CountCase{65534, {0xFE, 0xFF}},
    CountCase{65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    CountCase{70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}),
    [](const testing::TestParamInfo<CountCase>& i) { return "Count" + std::to_string(i.param.count); });
// clang-format on

TEST(Archive, StringListReadsAFixedRecord) {
  // Two names, "A" and "bc", as another writer of this form stores them.
  Archive in = Archive::FromBytes({0x02, 0x00, 0x01, 'A', 0x02, 'b', 'c'});
  // Fixed input catches an error that writer and reader share, which a round trip would hide. The
  // bytes 02 00 are the count, then each name follows its own length: 01 'A', 02 'b' 'c'.
  EXPECT_EQ(in.ReadStringList(), (std::vector<std::string>{"A", "bc"}));
}

// `read` holds the calls that must end in an ArchiveError. It may make several, as
// RecordReaderFails does: it reads its 16-bit value successfully and then raises the error itself
// through Fail.
struct HostileCase {
  const char* label;
  Bytes input;
  std::function<void(Archive&)> read;
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }
};

// The inputs promise more than they hold. StringBody declares 10 characters and has 3; OddWideBody
// declares 2 units, 4 bytes, and has 3; DoublesCount asks for 3 items of 8 bytes, 24, where 16
// remain. In OverflowingCount the product of count and item size exceeds 64 bits, so a check that
// simply multiplied them could wrap to a small number and pass.
class ArchiveHostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(ArchiveHostileInput, RaisesTheArchiveError) {
  Archive in = Archive::FromBytes(GetParam().input, "crafted.pll");
  try {
    GetParam().read(in);
    // FAIL records the failure and returns, so the handler below cannot mistake it for the
    // expected error. An exception of another type is not caught here and fails the test as well.
    FAIL() << "no error";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.File(), "crafted.pll");
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test: the message must open with the archive's name.
    EXPECT_EQ(std::string(e.what()).rfind("crafted.pll: ", 0), 0u) << e.what();
  }
}

// Huge declared sizes must fail before any allocation (the sanitizer build aborts on a multi-gigabyte one).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ArchiveHostileInput, testing::Values(
    HostileCase{"EmptyInt8",        {},                                   [](Archive& a) { a.ReadInt8(); }},
    HostileCase{"ShortInt16",       {0x01},                               [](Archive& a) { a.ReadInt16(); }},
    HostileCase{"ShortInt32",       {0x01, 0x02, 0x03},                   [](Archive& a) { a.ReadInt32(); }},
    HostileCase{"ShortUInt64",      Repeat(0, 7),                         [](Archive& a) { a.ReadUInt64(); }},
    HostileCase{"ShortFloat",       {0x00, 0x00},                         [](Archive& a) { a.ReadFloat(); }},
    HostileCase{"ShortDouble",      Repeat(0, 7),                         [](Archive& a) { a.ReadDouble(); }},
    HostileCase{"ShortBlock",       Repeat(0, 31),                        [](Archive& a) { a.ReadBytes(32); }},
    HostileCase{"NoStringLength",   {},                                   [](Archive& a) { a.ReadString(); }},
    HostileCase{"StringBody",       {0x0A, 'a', 'b', 'c'},                [](Archive& a) { a.ReadString(); }},
    HostileCase{"CutEscape",        {0xFF, 0x10},                         [](Archive& a) { a.ReadString(); }},
    HostileCase{"HugeString",       {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a'}, [](Archive& a) { a.ReadString(); }},
    HostileCase{"Huge64BitString",  Concat({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Repeat(0x7F, 8)),
                                                                          [](Archive& a) { a.ReadString(); }},
    HostileCase{"HugeWideString",   {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},
                                                                          [](Archive& a) { a.ReadString(); }},
    HostileCase{"OddWideBody",      {0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'}, [](Archive& a) { a.ReadString(); }},
    HostileCase{"HugeListCount",    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}, [](Archive& a) { a.ReadStringList(); }},
    HostileCase{"ListShortOfItems", {0x03, 0x00, 0x00, 0x00},             [](Archive& a) { a.ReadStringList(); }},
    HostileCase{"NegativeCount",    {},                                   [](Archive& a) { a.CheckCount(-1, 8); }},
    HostileCase{"DoublesCount",     Repeat(0, 16),                        [](Archive& a) { a.CheckCount(3, 8); }},
    HostileCase{"OverflowingCount", Repeat(0, 16),   [](Archive& a) { a.CheckCount(INT64_MAX, SIZE_MAX / 4); }},
    HostileCase{"WriteWhileLoading", {},                                  [](Archive& a) { a.WriteInt32(1); }},
    HostileCase{"RecordReaderFails", {0x07, 0x00},                        [](Archive& a) { a.ReadInt16(); a.Fail("unknown version 7"); }}),
    [](const testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.label); });
// clang-format on

TEST(Archive, ReadingAStoringArchiveFails) {
  Archive out = Archive::ForStoring("new.pll");
  out.WriteInt32(5);
  EXPECT_THROW(out.ReadInt32(), ArchiveError);
  EXPECT_THROW(out.ReadString(), ArchiveError);
  // The four bytes just written do not count as readable: an archive made for storing reports
  // nothing remaining.
  EXPECT_EQ(out.Remaining(), 0u);
}

TEST(Archive, CountsThatFitAreAccepted) {
  Archive in = Archive::FromBytes(Concat({0x02, 0x00}, Repeat(0, 16)));
  // The argument is the size of one item in bytes. ReadCount consumes the two-byte count and
  // accepts 2 because 2 * 8 = 16 is exactly what remains; a count of 3 would need 24 and is
  // refused below.
  EXPECT_EQ(in.ReadCount(8), 2u);
  EXPECT_EQ(in.Position(), 2u);
  EXPECT_EQ(in.Remaining(), 16u);
  EXPECT_EQ(in.CheckCount(2, 8), 2u);
  EXPECT_THROW(in.CheckCount(3, 8), ArchiveError);
}

TEST(Archive, FailedReadConsumesNothing) {
  Archive in = Archive::FromBytes({0x01, 0x02, 0x03});
  EXPECT_THROW(in.ReadInt32(), ArchiveError);
  // The failed read wanted four bytes of three and must not move the position. The 16-bit read
  // that follows therefore starts at the first byte: 01 02 gives 0x0201.
  EXPECT_EQ(in.Position(), 0u);
  EXPECT_EQ(in.ReadUInt16(), 0x0201);
}

TEST(Archive, FromFileReadsTheWholeFileAndNamesItInErrors) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("short.sfm").toStdString();
  {
    // The stream lives in its own block so that it is flushed and closed before FromFile opens the
    // same path.
    std::ofstream f(path, std::ios::binary);
    // The length is passed explicitly because the data contains zero bytes; taken as a C string it
    // would end after the first byte. Four bytes make the integer 3, and the single one left makes
    // the second ReadInt32 fail.
    f.write("\x03\x00\x00\x00\x02", 5);
  }
  Archive in = Archive::FromFile(path);
  EXPECT_EQ(in.Name(), path);
  EXPECT_EQ(in.ReadInt32(), 3);
  try {
    in.ReadInt32();
    FAIL() << "no error";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.File(), path);
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
  }
}

TEST(Archive, FromFileOfMissingFileOrFolderFails) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder is a case of its own because on Linux a folder can be opened for reading and fails
  // only when data is read from it. An open check alone would not catch it.
  for (const std::string& path : {dir.filePath("absent.pll").toStdString(), dir.path().toStdString()}) {
    try {
      Archive::FromFile(path);
      // ADD_FAILURE does not return, unlike FAIL, so the second path is still tried when the first
      // raises no error.
      ADD_FAILURE() << "no error for " << path;
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.File(), path);
    }
  }
}
