// The rich-text reader: what the report writes reads back, the shipped subset, and streams it refuses.
#include <gtest/gtest.h>

#include <string>

#include "presentation/RichTextDocument.h"
#include "presentation/RichTextEscape.h"
#include "presentation/RichTextReport.h"

namespace {

RichTextDocument ReadOk(const std::string& bytes) {
  RichTextReader reader;
  RichTextDocument document;
  EXPECT_TRUE(reader.Read(bytes, document)) << reader.error();
  return document;
}

TEST(RichTextReader, ReadsBackEverythingTheWriterWrites) {
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteParagraph("Design Report", 1, 1, 14, 1);
  report.SetFontSize(10);
  report.SetTabStops(3, 1300);
  report.SetBold(1);
  report.WriteLine("Offset\tLevel");
  report.SetBold(0);
  report.WriteLines("1 kHz\t-90\n\n10 kHz\t-\\b 100\\b0  dBc");
  report.WriteParagraph("right", 0, 2, 12, 0);
  report.WriteLine("after");
  report.WriteEnd();

  const RichTextDocument doc = ReadOk(report.Text());
  ASSERT_EQ(doc.colours.size(), 2u);
  EXPECT_EQ(doc.colours[1], 0x009B9BFFu);  // red 255, green 155, blue 155 as 0x00BBGGRR
  ASSERT_EQ(doc.paragraphs.size(), 8u);
  EXPECT_TRUE(doc.paragraphs[0].runs.empty());  // the header's empty paragraph

  const RichTextParagraph& title = doc.paragraphs[1];
  EXPECT_EQ(title.Text(), "Design Report ");
  EXPECT_EQ(title.alignment, RichTextParagraph::kCentre);
  ASSERT_EQ(title.runs.size(), 1u);
  EXPECT_TRUE(title.runs[0].bold);
  EXPECT_EQ(title.runs[0].halfPoints, 28);
  EXPECT_EQ(title.runs[0].colour, 1);

  // The title's colour and centring end with it; the stops stay for every line.
  const RichTextParagraph& head = doc.paragraphs[2];
  EXPECT_EQ(head.Text(), "Offset\tLevel ");
  EXPECT_EQ(head.alignment, RichTextParagraph::kLeft);
  EXPECT_EQ(head.tabStops, (std::vector<int>{1300, 2600, 3900}));
  EXPECT_TRUE(head.runs[0].bold);
  EXPECT_EQ(head.runs[0].halfPoints, 20);
  EXPECT_EQ(head.runs[0].colour, 0);

  EXPECT_EQ(doc.paragraphs[3].Text(), "1 kHz\t-90 ");
  EXPECT_FALSE(doc.paragraphs[3].runs[0].bold);
  EXPECT_EQ(doc.paragraphs[4].Text(), " ");
  const RichTextParagraph& mixed = doc.paragraphs[5];
  ASSERT_EQ(mixed.runs.size(), 3u);
  EXPECT_EQ(mixed.runs[0].text, "10 kHz\t-");
  EXPECT_EQ(mixed.runs[1].text, "100");
  EXPECT_TRUE(mixed.runs[1].bold);
  EXPECT_EQ(mixed.runs[2].text, " dBc ");
  EXPECT_EQ(mixed.tabStops.size(), 3u);

  EXPECT_EQ(doc.paragraphs[6].alignment, RichTextParagraph::kRight);
  // The paragraph's \pard cleared the stops; \ql put the alignment back.
  EXPECT_TRUE(doc.paragraphs[6].tabStops.empty());
  EXPECT_EQ(doc.paragraphs[7].Text(), "after ");
  EXPECT_EQ(doc.paragraphs[7].alignment, RichTextParagraph::kLeft);
  EXPECT_TRUE(doc.paragraphs[7].tabStops.empty());
}

TEST(RichTextReader, AnEscapedDataTextComesOutInert) {
  RichTextReport report(4096);
  report.WriteHeader();
  const std::string note = "}{\\par \\b bold? \xB5s";
  report.WriteLine(("Note: " + EscapeRichText(note)).c_str());
  report.WriteLine("next");
  report.WriteEnd();
  const RichTextDocument doc = ReadOk(report.Text());
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  EXPECT_EQ(doc.paragraphs[1].Text(), "Note: " + note + " ");
  ASSERT_EQ(doc.paragraphs[1].runs.size(), 1u);
  EXPECT_FALSE(doc.paragraphs[1].runs[0].bold);
  EXPECT_EQ(doc.paragraphs[2].Text(), "next ");
}

TEST(RichTextReader, ControlBytesOfADataTextReadBack) {
  std::string note = "a";
  for (char c = 1; c < 0x20; ++c)
    if (c != '\t' && c != '\n' && c != '\r') note += c;
  note += "z";
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteLine(EscapeRichText(note).c_str());
  report.WriteEnd();
  const RichTextDocument doc = ReadOk(report.Text());
  ASSERT_EQ(doc.paragraphs.size(), 2u);
  EXPECT_EQ(doc.paragraphs[1].Text(), note + " ");
}

TEST(RichTextReader, UnescapedTextWouldInject) {
  // The reason for the escape helper: the same note unescaped closes the document.
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteLine("Note: }{\\par");
  report.WriteLine("next");
  report.WriteEnd();
  const RichTextDocument doc = ReadOk(report.Text());
  EXPECT_EQ(doc.PlainText().find("next"), std::string::npos);
}

struct SubsetCase {
  const char* rtf;
  const char* plain;
};

class RichTextSubsetTest : public ::testing::TestWithParam<SubsetCase> {};

TEST_P(RichTextSubsetTest, PlainText) { EXPECT_EQ(ReadOk(GetParam().rtf).PlainText(), GetParam().plain); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RichTextSubsetTest, ::testing::Values(
    // literal line ends are ignored, a literal tab is a tab, \tab is a tab
    SubsetCase{"{\\rtf1 a\r\nb\tc\\tab d\\par}", "ab\tc\td\n"},
    // unknown control words are ignored, their delimiter blank swallowed
    SubsetCase{"{\\rtf1 \\foo12 x\\bar y\\par}", "xy\n"},
    // ignorable and known destinations are skipped whole
    SubsetCase{"{\\rtf1{\\*\\generator Ed{nested}};{\\info{\\title T}}{\\stylesheet{s}}z\\par}", ";z\n"},
    // escaped characters and hex bytes in code page 1252
    SubsetCase{"{\\rtf1 \\{\\}\\\\ \\'b5\\'E9\\~\\par}", "{}\\ \xB5\xE9\xA0\n"},
    // a Unicode character with its fallback skipped
    SubsetCase{"{\\rtf1\\uc1 a\\u233?b\\u8364?c\\par}", "a\xE9" "b?c\n"},
    // a group's end cuts a missing fallback short: the text after it stays
    SubsetCase{"{\\rtf1\\uc1 a{\\u233}bc\\par}", "a\xE9" "bc\n"},
    // text after the document group is not read
    SubsetCase{"{\\rtf1 in\\par}out\\par", "in\n"},
    // a stream that ends early keeps what it held
    SubsetCase{"{\\rtf1 cut{\\b bold", "cutbold\n"},
    // a destination is recognised after a line end that follows its brace
    SubsetCase{"{\\rtf1{\r\n\\fonttbl{\\f0 Arial;}}x\\par}", "x\n"},
    // \line breaks inside the paragraph
    SubsetCase{"{\\rtf1 a\\line b\\par}", "a\nb\n"}));
// clang-format on

TEST(RichTextReader, GroupsRestoreTheCharacterState) {
  const RichTextDocument doc = ReadOk("{\\rtf1\\fs20 a{\\b\\fs30\\cf1 b}c\\par}");
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  const auto& runs = doc.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_FALSE(runs[2].bold);
  EXPECT_EQ(runs[2].halfPoints, 20);
  EXPECT_EQ(runs[1].halfPoints, 30);
  EXPECT_EQ(runs[1].colour, 1);
}

TEST(RichTextReader, RefusesWhatItCannotRead) {
  RichTextReader reader;
  RichTextDocument doc;
  EXPECT_FALSE(reader.Read("plain text", doc));
  EXPECT_FALSE(reader.Read("", doc));
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < RichTextReader::kMaxDepth; ++i) deep += "{";
  deep += "x";
  EXPECT_FALSE(reader.Read(deep, doc));
  EXPECT_TRUE(doc.Empty());
  // One level less is still read.
  std::string fits = "{\\rtf1 ";
  for (int i = 0; i < RichTextReader::kMaxDepth - 1; ++i) fits += "{";
  fits += "x";
  EXPECT_TRUE(reader.Read(fits, doc));
  EXPECT_EQ(doc.PlainText(), "x\n");
}

}  // namespace
