// Tests of the phase-noise mask: polyline texts, their errors, the value at x, library text and stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/PlotMask.h"
#include "dataflow/YAMaskResult.h"
#include "platform/core/Archive.h"

namespace {

// Gives "1, 2, 3" for a count of 3: the separator goes between numbers only, so a case built from
// this never ends in a comma by accident.
std::string Numbers(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::to_string(i + 1) + (i + 1 < count ? ", " : "");
  return s;
}

struct ParseCase {
  const char* what;
  std::string text;
  // Counts the lines accepted before the failing one. In the 39-number case the first line "1 2 3
  // 4" stays, so 1 is expected although the parse fails.
  std::size_t lines;  // polylines kept
  std::string error;  // empty when the text parses
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

// The message is compared whole, line ends included, so any change to the wording in ParseText
// must be repeated in the cases below.
TEST_P(Parse, KeepsTheLinesBeforeTheFirstError) {
  const ParseCase& c = GetParam();
  PlotMask mask;
  std::string errors;
  // ParseText must return true exactly when the case expects no message.
  EXPECT_EQ(c.error.empty(), mask.ParseText(c.text, errors));
  EXPECT_EQ(c.error, errors);
  EXPECT_EQ(c.lines, mask.items.size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, Parse, ::testing::Values(
  ParseCase{"trailing comma", "1k, -80, 100k, -120,", 1, ""},
  ParseCase{"two lines", "\r\r10 -60 1k -80\r\n1k,-80,1M,-140\r\r", 2, ""},
  ParseCase{"38 numbers", Numbers(38), 1, ""},
  ParseCase{"39 numbers", "1 2 3 4\r" + Numbers(39), 1, "Odd number of entries on line \"" + Numbers(39) + "\"\n"},
  ParseCase{"40 numbers", Numbers(40), 0, "Too many entries on line \"" + Numbers(40) + "\"\n"},
  ParseCase{"42 numbers", Numbers(42), 0, "Bad syntax on line \"" + Numbers(42) + "\"\n"},
  ParseCase{"semicolon", "1 2 ; 3 4", 0, "Bad syntax on line \"1 2 ; 3 4\"\n"},
  ParseCase{"letter", "1 2\r3 x", 1, "Syntax Error: Line 2 : Unexpected character \"x\" in line \"3 x\""},
  ParseCase{"infinite point", "1 2\r1e308k -80 1M -90", 1, "Number out of range on line \"1e308k -80 1M -90\"\n"},
  ParseCase{"infinite level", "10 -1e308k 1M -90", 0, "Number out of range on line \"10 -1e308k 1M -90\"\n"}
));
// clang-format on

TEST(PlotMask, SuffixesScaleAndTheTrailingCommaEndsTheLine) {
  // The first line ends in a comma and the second follows after a lone carriage return. The comma
  // must neither add a fifth entry nor pull the 2 of the next line into this one.
  PlotMask mask;
  std::string errors;
  ASSERT_TRUE(mask.ParseText("1k, -80, 100k, -120,\r2, 3, 4, 5", errors));
  ASSERT_EQ(2u, mask.items.size());
  const Vector<double>& v = mask.items[0].values;
  ASSERT_EQ(4, v.n);
  EXPECT_EQ(1000, v[0]);
  EXPECT_EQ(-80, v[1]);
  EXPECT_EQ(100000, v[2]);
  EXPECT_EQ(-120, v[3]);
  EXPECT_TRUE(mask.items[0].usable);
}

TEST(PlotMask, ValueIsInterpolatedInLogFrequencyAndTheLowestLineWins) {
  PlotMask mask;
  std::string errors;
  ASSERT_TRUE(mask.ParseText("100, -80, 10k, -120\r1k, -90, 1M, -150\r", errors));
  double y = 0;
  // Half-way in log between 100 Hz and 10 kHz: -100 on the first line, alone below 1 kHz.
  ASSERT_TRUE(mask.ValueAt(1000 / std::sqrt(10.0), &y));
  // The base-10 logarithm of 1000 / sqrt(10) is 2.5, a quarter of the way from 2 to 4, so the
  // level is -80 - 40 * 0.25 = -90.
  EXPECT_NEAR(-90, y, 1e-12);
  // At 5 kHz: first line -80 - 40 log(50)/2, second -90 - 60 log(5)/3; the lower is the answer.
  ASSERT_TRUE(mask.ValueAt(5000, &y));
  // The first line gives about -113.98 and the second about -103.98, so here the first one
  // decides.
  EXPECT_NEAR(std::fmin(-80 - 40 * std::log10(50.0) / 2, -90 - 60 * std::log10(5.0) / 3), y, 1e-12);
  // Outside the span of both lines there is no answer: 50 lies below the first point at 100, and
  // 2e6 above the last at 1M. The end point itself still counts, as the check at 1e6 shows.
  EXPECT_FALSE(mask.ValueAt(50, &y));
  EXPECT_FALSE(mask.ValueAt(2e6, &y));
  EXPECT_TRUE(mask.ValueAt(1e6, &y));
  EXPECT_NEAR(-150, y, 1e-12);
}

TEST(PlotMask, LinesThatDoNotIncreaseOrStartAtZeroAreDrawnButNeverAnswer) {
  PlotMask mask;
  std::string errors;
  // Three ways to be unusable without failing the parse: frequencies that fall, a start at zero,
  // which has no logarithm, and a single point, which has no segment.
  ASSERT_TRUE(mask.ParseText("10k, -80, 1k, -120\r0, -80, 1M, -120\r1k, -80\r", errors));
  ASSERT_EQ(3u, mask.items.size());
  for (const PlotMaskItem& item : mask.items) EXPECT_FALSE(item.usable);
  double y = 0;
  // 5000 lies between the ends of the first two lines, so a lookup that ignored the usable flag
  // could give a value here.
  EXPECT_FALSE(mask.ValueAt(5000, &y));
}

TEST(PlotMask, PolylineTextUsesThreeDigitsAndPrefixes) {
  PlotMask mask;
  std::string errors;
  ASSERT_TRUE(mask.ParseText("10k -90 1M -130\r1.5, -80.4, 2e3, 0", errors));
  EXPECT_EQ("10.0k, -90.0, 1.00M, -130", PlotMask::PolylineText(mask.items[0]));
  std::string lines;
  // The return value is the number of lines, and each line is closed with CR LF, the last one too.
  // A zero is written as a bare 0, without padding to three digits.
  EXPECT_EQ(2, mask.GetLinesText(lines));
  EXPECT_EQ("10.0k, -90.0, 1.00M, -130\r\n1.50, -80.4, 2.00k, 0\r\n", lines);
}

// A point that needs more than 3 digits keeps them, so that a save stores the point it read: with 3,
// 9999 was written 10.00k, read back as 10000 and written 10.0k by the next save.
TEST(PlotMask, PolylineTextKeepsTheDigitsAPointNeeds) {
  PlotMask mask;
  std::string errors;
  ASSERT_TRUE(mask.ParseText("9999 1 1234.5 -80.25 999.96e3 -0.5", errors));
  const std::string text = PlotMask::PolylineText(mask.items[0]);
  // Short values are padded to three digits, as in 1.00, while longer ones keep what they need.
  // Prefixes apply to levels as well, so -0.5 becomes -500m.
  EXPECT_EQ("9.999k, 1.00, 1.2345k, -80.25, 999.96k, -500m", text);
  PlotMask again;
  ASSERT_TRUE(again.ParseText(text, errors));
  ASSERT_EQ(6, again.items[0].values.n);
  // The comparison below allows a few units in the last place, because scaling by a prefix can
  // round.
  const double expected[] = {9999, 1, 1234.5, -80.25, 999.96e3, -0.5};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(expected[i], again.items[0].values[i]) << i;
  EXPECT_EQ(text, PlotMask::PolylineText(again.items[0]));
}

// A mask's text is what the next save writes, and the one after: a point never gains digits it was
// not typed with. "100u" reads as 100 times a millionth, which counted by its own digits was "100.0u".
struct StableCase {
  const char* typed;
  const char* written;
};

class StableText : public ::testing::TestWithParam<StableCase> {};

TEST_P(StableText, ThreeSavesWriteOneText) {
  std::string text = GetParam().typed, errors;
  // Each pass parses what the previous one wrote. The first checks typed against written, and the
  // other two check that the written text reproduces itself.
  for (int save = 0; save < 3; ++save) {
    PlotMask mask;
    ASSERT_TRUE(mask.ParseText(text, errors)) << errors;
    text = PlotMask::PolylineText(mask.items[0]);
    EXPECT_EQ(GetParam().written, text) << "save " << save + 1;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Points, StableText, ::testing::Values(
  StableCase{"100u -80 1m -90", "100u, -80.0, 1.00m, -90.0"},
  StableCase{"3.3n 1 47p 2", "3.30n, 1.00, 47.0p, 2.00"},
  StableCase{"9999 1 10k -140", "9.999k, 1.00, 10.0k, -140"},
  StableCase{"0.1 -60 123.456k -99.5", "100m, -60.0, 123.456k, -99.5"},
  StableCase{"1.5G -170 2.2T -175", "1.50G, -170, 2.20T, -175"}
));
// clang-format on

TEST(PlotMask, LibraryTextInAndOut) {
  PlotMask mask;
  std::string errors;
  const std::string block =
      "\n.mask GSM\r\n16711680\r\n2\r\n1k, -80, 100k, -120\r\n\r\n  \r\n10k -100 1M -140\r\n.endmask\r\n";
  // substr(1) drops the leading line feed, so the text starts at .mask. Colour and thickness come
  // before the polylines, and the empty and blank lines between them must add no items.
  ASSERT_TRUE(mask.LoadFromModelText(block.substr(1), errors)) << errors;
  EXPECT_EQ(0xFF0000u, mask.colour);
  EXPECT_EQ(2, mask.thickness);
  ASSERT_EQ(2u, mask.items.size());
  std::string text;
  mask.WriteModelText(text);
  // The written text has plain line feeds and neither the .mask nor the .endmask line, so it is
  // not a complete block that mirrors the input. 16711680 is 0xFF0000 in decimal.
  EXPECT_EQ("16711680\n2\n1.00k, -80.0, 100k, -120\n10.0k, -100, 1.00M, -140\n", text);
  PlotMask bad;
  EXPECT_FALSE(bad.LoadFromModelText(".mask X\n255\n1\n1 2 3\n.endmask\n", errors));
  EXPECT_NE(std::string::npos, errors.find("Odd number of entries on line \"1 2 3\""));
}

TEST(PlotMask, ALongLibraryLineKeepsEveryNumber) {
  // 19 points written to full precision make a line of well over 511 characters.
  std::string line;
  std::vector<double> expected;
  // 19 points make 38 numbers, the largest count the Parse cases accept, so the line is long
  // without breaking the entry limit.
  for (int i = 0; i < 19; ++i) {
    const double x = 1000.123456789 * (i + 1), y = -80.123456789 - i;
    char point[64];
    std::snprintf(point, sizeof point, "%s%.9f, %.9f", i ? ", " : "", x, y);
    line += point;
    expected.push_back(x);
    expected.push_back(y);
  }
  ASSERT_GT(line.size(), 560u);
  PlotMask mask;
  std::string errors;
  ASSERT_TRUE(mask.LoadFromModelText(".mask Long\r\n255\r\n1\r\n" + line + "\r\n.endmask\r\n", errors))
      << errors;
  ASSERT_EQ(1u, mask.items.size());
  const Vector<double>& v = mask.items[0].values;
  ASSERT_EQ(38, v.n);
  // Nine decimals hold each product in full, for example 2000.246913578 for the second point, so
  // reading the text back loses nothing beyond rounding.
  for (int i = 0; i < 38; ++i) EXPECT_DOUBLE_EQ(expected[static_cast<std::size_t>(i)], v[i]) << i;
  EXPECT_TRUE(mask.items[0].usable);
}

TEST(PlotMask, NoValueAtAFrequencyThatIsNotANumber) {
  PlotMask mask;
  std::string errors;
  ASSERT_TRUE(mask.ParseText("1, -10, 10, -20", errors));
  double y = 7;
  // A NaN compares false with everything, so a check that only rejects values below the first or
  // above the last point would let it through. The 7 shows that y is left untouched when there is
  // no answer.
  EXPECT_FALSE(mask.ValueAt(std::nan(""), &y));
  EXPECT_EQ(7, y);
}

TEST(PlotMask, ResetKeepsModeReservedAndLibrary) {
  PlotMask mask;
  mask.mode = 0;
  mask.reserved = 7;
  mask.libraryName = "Masks";
  mask.name = "GSM";
  mask.thickness = 2;
  mask.colour = 0x00FF00;
  std::string errors;
  // Fills items, so that finding them empty after Reset means something.
  mask.ParseText("1 2 3 4", errors);
  mask.Reset();
  EXPECT_EQ(0, mask.mode);
  EXPECT_EQ(7, mask.reserved);
  EXPECT_EQ("Masks", mask.libraryName);
  EXPECT_EQ("", mask.name);
  EXPECT_TRUE(mask.items.empty());
  EXPECT_EQ(1, mask.thickness);
  EXPECT_EQ(PlotMask::kRed, mask.colour);
}

// The iterator pair converts each int to a byte, which lets callers mix numbers and characters in
// one list.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

// Writes a string as one length byte and its characters with no terminator: "GSM" becomes 3, 'G',
// 'S', 'M'. It holds for up to 255 characters, as the cast keeps only the low byte of the size.
void Append(std::vector<std::uint8_t>& out, const std::string& s) {
  out.push_back(static_cast<std::uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

TEST(PlotMask, StoredFormFieldByField) {
  PlotMask mask;
  mask.reserved = 0x01020304;
  mask.name = "GSM";
  mask.libraryName = "Lib";
  mask.thickness = 2;
  mask.colour = 0x00FF00;
  std::string errors;
  ASSERT_TRUE(mask.ParseText("1k -80 100k -120", errors));
  platform::Archive out = platform::Archive::ForStoring();
  mask.Serialize(out);

  // Integers are stored low byte first, so the reserved value 0x01020304 ends up as 4, 3, 2, 1.
  std::vector<std::uint8_t> expected = Bytes({1, 0, 4, 3, 2, 1});
  Append(expected, "GSM");
  Append(expected, "Lib");
  // Three 4-byte integers: thickness 2, colour 0x00FF00 and the number of polylines, 1.
  for (int b : {2, 0, 0, 0, 0, 0xFF, 0, 0, 1, 0, 0, 0}) expected.push_back(static_cast<std::uint8_t>(b));
  // A polyline is stored as its text, not as numbers, so the form PolylineText gives is part of
  // the stored format.
  Append(expected, "1.00k, -80.0, 100k, -120");
  EXPECT_EQ(expected, out.Bytes());

  // A stored line that no longer parses comes back as an empty polyline, without a message.
  std::vector<std::uint8_t> damaged(expected.begin(), expected.end() - 25);
  // The 25 bytes cut off are the length byte and 24 characters of the polyline. That leaves the
  // count as the last four bytes, and its low byte is raised to 2 for the two lines appended next.
  damaged[damaged.size() - 4] = 2;
  Append(damaged, "1 2 3");
  Append(damaged, "10 -50 20 -60");
  platform::Archive in = platform::Archive::FromBytes(damaged);
  PlotMask read;
  read.Serialize(in);
  EXPECT_EQ("GSM", read.name);
  EXPECT_EQ("Lib", read.libraryName);
  EXPECT_EQ(0x01020304, read.reserved);
  EXPECT_EQ(2, read.thickness);
  EXPECT_EQ(0x00FF00u, read.colour);
  ASSERT_EQ(2u, read.items.size());
  // "1 2 3" has an odd number of entries. It keeps its place as an empty item, and the line after
  // it is still read.
  EXPECT_EQ(0, read.items[0].values.n);
  EXPECT_EQ(4, read.items[1].values.n);
}

TEST(PlotMask, ATruncatedRecordLeavesTheMaskAsItWas) {
  PlotMask mask;
  mask.name = "Kept";
  // The record stops after the thickness, when the name ABC is already complete. Serialize must
  // therefore not put the name into the mask until the rest has been read.
  std::vector<std::uint8_t> bytes = Bytes({1, 0, 0, 0, 0, 0, 3, 'A', 'B', 'C', 0, 2, 0, 0, 0});
  platform::Archive in = platform::Archive::FromBytes(bytes);
  EXPECT_ANY_THROW(mask.Serialize(in));
  EXPECT_EQ("Kept", mask.name);
}

TEST(PlotMask, PublishesPointCountsAndPairs) {
  PlotMask mask;
  mask.name = "GSM";
  std::string errors;
  ASSERT_TRUE(mask.ParseText("1 -80 2 -90 3 -100\r10 -1 20 -2", errors));
  YAMaskResult r("Mask", nullptr, 14, 0, 0);
  mask.FillResult(r);
  // Each polyline is its number of points followed by its pairs, with no total in front: 1 + 6
  // values for the first and 1 + 4 for the second make 12.
  const double expected[] = {3, 1, -80, 2, -90, 3, -100, 2, 10, -1, 20, -2};
  ASSERT_EQ(12, r.maskValues.n);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(expected[i], r.maskValues[i]) << i;
  EXPECT_EQ("Mask: \"GSM\"", r.thirdText);
  EXPECT_EQ(255, r.colour);
}

}  // namespace
