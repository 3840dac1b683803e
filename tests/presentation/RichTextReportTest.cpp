// The report's rich-text bytes, its buffer growth, the escape helper and streaming into a control.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/RecordingSinks.h"
#include "presentation/RichEditTransfer.h"
#include "presentation/RichTextEscape.h"
#include "presentation/RichTextReport.h"

namespace {

// Written out by hand from the document layout the report uses.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
    "\\viewkind4\\uc1\\pard\\lang3081\\par{\\colortbl ;\\red255\\green155\\blue155;}";

// Before any setting a line is 12 points, written as \fs24, and not bold. A null text is taken as
// an empty one: of the two blanks left, the first ends the control word \fs24 and the second
// stands before \par.
TEST(RichTextReport, EmptyLineWithTheInitialState) {
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteLine(nullptr);
  report.WriteEnd();
  EXPECT_EQ(report.Text(), kHeader + "\\f0\\b0\\fs24  \\par\n}\n");
}

// WriteLine passes control words in its text through, so the \b0 takes effect inside the line.
// Each line repeats the font, weight and size from the report's own state, so such a word does not
// reach into the next line. Sizes are set in points and written doubled, 10 as \fs20.
TEST(RichTextReport, BoldTenPointLine) {
  RichTextReport report(4096);
  report.WriteHeader();
  report.SetFontSize(10);
  report.SetBold(1);
  report.WriteLine("Loop \\b0 filter");
  report.SetBold(0);
  report.WriteLine("x");
  EXPECT_EQ(report.Text(), kHeader + "\\f0\\b\\fs20 Loop \\b0 filter \\par\n\\f0\\b0\\fs20 x \\par\n");
}

// A second header discards all that was written before it instead of adding to it, so one report
// object can be used again.
TEST(RichTextReport, WriteHeaderStartsAgain) {
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteLine("old");
  report.WriteHeader();
  EXPECT_EQ(report.Text(), kHeader);
}

struct LinesCase {
  const char* text;
  const char* expected;  // after the header
};

class WriteLinesTest : public ::testing::TestWithParam<LinesCase> {};

// A line feed ends a line rather than separating two, so "a\n" gives one paragraph and not two,
// while "a\n\nb" keeps its empty middle line and gives three. An empty text still gives one empty
// line.
TEST_P(WriteLinesTest, SplitsAtLineFeeds) {
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteLines(GetParam().text);
  EXPECT_EQ(report.Text(), kHeader + GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WriteLinesTest, ::testing::Values(
    LinesCase{"a\n\nb", "\\f0\\b0\\fs24 a \\par\n\\f0\\b0\\fs24  \\par\n\\f0\\b0\\fs24 b \\par\n"},
    LinesCase{"a\n",    "\\f0\\b0\\fs24 a \\par\n"},
    LinesCase{"",       "\\f0\\b0\\fs24  \\par\n"},
    LinesCase{"\n",     "\\f0\\b0\\fs24  \\par\n"},
    LinesCase{"a\nb",   "\\f0\\b0\\fs24 a \\par\n\\f0\\b0\\fs24 b \\par\n"}));
// clang-format on

struct ParagraphCase {
  // Colour 1 puts \cf1 before the text and \cf0 after it. The cases with 0 and 2 write no colour
  // word at all.
  int colour;
  // 1 centres with \qc and 2 sets right with \qr, both followed by \ql to return to the left. The
  // values 0 and 3 add no word.
  int alignment;
  int points;
  int bold;
  const char* expected;
};

class WriteParagraphTest : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(WriteParagraphTest, WordsAroundTheText) {
  const ParagraphCase& c = GetParam();
  RichTextReport report(4096);
  report.WriteParagraph("T", c.colour, c.alignment, c.points, c.bold);
  // No header is written first, so the expected text is the buffer's whole content.
  EXPECT_EQ(report.Text(), c.expected);
  // The line state is not the paragraph's.
  EXPECT_EQ(report.FontHalfPoints(), 24);
  EXPECT_EQ(report.Bold(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WriteParagraphTest, ::testing::Values(
    ParagraphCase{0, 0, 12, 0, "\\pard\\b0\\fs24 T \\par\n"},
    ParagraphCase{1, 1, 14, 1, "\\pard\\b\\fs28 \\cf1 \\qc T \\par\\cf0 \\ql \n"},
    ParagraphCase{0, 2, 10, 0, "\\pard\\b0\\fs20 \\qr T \\par\\ql \n"},
    ParagraphCase{2, 3, 10, 0, "\\pard\\b0\\fs20 T \\par\n"}));
// clang-format on

TEST(RichTextReport, TabStops) {
  RichTextReport report(4096);
  // Stops are written at multiples of the distance: 1300, 2600 and 3900 for three. A count of 0,
  // as below, adds nothing and does not clear the stops already written.
  report.SetTabStops(3, 1300);
  EXPECT_EQ(report.Text(), "\\tx1300\\tx2600\\tx3900");
  report.SetTabStops(0, 1300);
  EXPECT_EQ(report.Text(), "\\tx1300\\tx2600\\tx3900");
}

TEST(RichTextReport, LongLineGrowsTheBufferInSteps) {
  RichTextReport report(4096);
  report.WriteHeader();
  const std::string before = report.Text();
  const std::string longText(10000, 'x');
  report.WriteLine(longText.c_str());
  // The text written before the growth must survive it, so the header is compared along with the
  // long line.
  EXPECT_EQ(report.Text(), before + "\\f0\\b0\\fs24 " + longText + " \\par\n");
  // 10 reserved bytes and the zero: 4096 + 2 x 4096 holds header and line, 4096 + 4096 does not.
  EXPECT_EQ(report.Capacity(), 3 * 4096);
  EXPECT_LE(report.Size() + 1, report.Capacity() - RichTextReport::kReserve);
}

TEST(RichTextReport, GrowsBeforeTheReservedBytes) {
  // 4096 - 10 usable bytes: 4085 bytes and their zero fit, 4086 do not (a line adds 18 bytes).
  RichTextReport exact(4096);
  // The 18 bytes are the 12 of "\f0\b0\fs24 " before the text and the 6 of " \par\n" after it.
  // With 4067 letters the size is 4085, and the zero makes 4086, which is exactly 4096 - 10.
  exact.WriteLine(std::string(4085 - 18, 'a').c_str());
  EXPECT_EQ(exact.Size(), 4085);
  EXPECT_EQ(exact.Capacity(), 4096);
  RichTextReport over(4096);
  // One letter more makes 4087 with the zero, one past the usable bytes, so the buffer grows by a
  // whole step.
  over.WriteLine(std::string(4086 - 18, 'a').c_str());
  EXPECT_EQ(over.Size(), 4086);
  EXPECT_EQ(over.Capacity(), 8192);
}

// A control that takes whatever the stream gives and remembers it.
class RecordingControl : public RichTextControl {
 public:
  explicit RecordingControl(std::uint32_t error = 0) : error_(error) {}
  void StreamIn(RichEditStream& stream) override {
    char block[7];  // small blocks: the callback is called many times
    int transferred = 0;
    // Either a nonzero return or a count of zero ends the stream. The count has to be looked at
    // after each call, as the last block is usually shorter than the buffer.
    while (stream.callback(stream.cookie, block, sizeof block, &transferred) == 0 && transferred > 0)
      received.append(block, static_cast<std::size_t>(transferred));
    // Set after the loop, so a failing control has still taken all the bytes and the error alone
    // decides the result.
    stream.error = error_;
  }
  std::string received;

 private:
  std::uint32_t error_;
};

TEST(RichTextReport, StreamsTheWrittenBytes) {
  // The sink is put in place before streaming, so that a message would be recorded and the empty
  // list below means none was shown.
  platform::RecordingMessageSink sink;
  platform::ScopedMessageSink scope(sink);
  RichTextReport report(4096);
  report.WriteHeader();
  report.WriteLine("a");
  report.WriteEnd();
  RecordingControl control;
  EXPECT_EQ(report.StreamTo(control), 1);
  EXPECT_EQ(control.received, report.Text());
  EXPECT_TRUE(sink.Shown().empty());
}

TEST(RichTextReport, StreamFailureShowsTheMessage) {
  platform::RecordingMessageSink sink;
  platform::ScopedMessageSink scope(sink);
  RichTextReport report(4096);
  report.WriteHeader();
  // The control's error value of 1 is what makes StreamTo return 0, even though the bytes
  // themselves were delivered.
  RecordingControl control(1);
  EXPECT_EQ(report.StreamTo(control), 0);
  ASSERT_EQ(sink.Shown().size(), 1u);
  EXPECT_EQ(sink.Shown()[0].text, "RichEdit Stream Unsuccessful");
  EXPECT_EQ(sink.Shown()[0].buttons, platform::MessageButtons::Ok);
}

TEST(RichEditTransfer, CallbackWithoutData) {
  RichEditTransfer transfer;
  char block[4];
  // Starts at -1 so that the 0 expected below proves the callback sets the count even when it has
  // nothing to give.
  int transferred = -1;
  EXPECT_EQ(transfer.ReadCallback(block, 4, &transferred), 1);
  EXPECT_EQ(transferred, 0);
  // Six bytes through a block of four come as 4 and then 2. The end is reported only by the call
  // after that, which returns 1.
  transfer.SetData("abcdef", 6);
  EXPECT_EQ(transfer.ReadCallback(block, 4, &transferred), 0);
  EXPECT_EQ(transferred, 4);
  EXPECT_EQ(std::string(block, 4), "abcd");
  EXPECT_EQ(transfer.ReadCallback(block, 4, &transferred), 0);
  EXPECT_EQ(transferred, 2);
  EXPECT_EQ(transfer.LastCount(), 2);
  EXPECT_EQ(transfer.ReadCallback(block, 4, &transferred), 1);
}

TEST(RichEditTransfer, LoadFileKeepsDataWhenTheFileIsMissing) {
  RichEditTransfer transfer;
  transfer.SetData("xy", 2);
  EXPECT_EQ(transfer.LoadFile("/nonexistent/page.rtf"), 0);
  // A failed load leaves the earlier data and its read position alone, so both bytes can still be
  // streamed.
  EXPECT_EQ(transfer.Remaining(), 2);
}

struct EscapeCase {
  const char* text;
  const char* expected;
};

class EscapeRichTextTest : public ::testing::TestWithParam<EscapeCase> {};

// Braces and backslashes get a backslash, while bytes above ASCII and control bytes become \' with
// two lower-case hex digits. Tab and line feed pass unchanged, and a carriage return is dropped,
// which turns "\r\n" into "\n".
TEST_P(EscapeRichTextTest, Escapes) { EXPECT_EQ(EscapeRichText(GetParam().text), GetParam().expected); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EscapeRichTextTest, ::testing::Values(
    EscapeCase{"plain 1.5 kHz", "plain 1.5 kHz"},
    EscapeCase{"}{\\par", "\\}\\{\\\\par"},
    EscapeCase{"\xB5" "A \xE9", "\\'b5A \\'e9"},
    EscapeCase{"a\tb", "a\tb"},
    EscapeCase{"a\x01" "b\x1f\r", "a\\'01b\\'1f"},
    EscapeCase{"a\r\nb", "a\nb"},
    EscapeCase{"", ""}));
// clang-format on

TEST(RichEditTransfer, LoadFileStreamsTheWholeFile) {
  const std::string path = std::string(OSTREL_BINARY_DIR) + "/transfer_page.rtf";
  const std::string content = "{\\rtf1 tutorial page\\par}";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before LoadFile opens it. Binary mode keeps the byte count equal to the content's size.
  std::ofstream(path, std::ios::binary) << content;
  RichEditTransfer transfer;
  ASSERT_EQ(transfer.LoadFile(path.c_str()), 1);
  // Nothing has been streamed yet, so what remains is the whole file.
  EXPECT_EQ(transfer.Remaining(), static_cast<int>(content.size()));
  RecordingControl control;
  EXPECT_EQ(transfer.StreamInto(control), 1);
  EXPECT_EQ(control.received, content);
  std::remove(path.c_str());
}

}  // namespace
