// Trace import counts and reads, and the export table, against texts written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "presentation/PlotDocument.h"
#include "presentation/TraceFiles.h"
#include "tests/presentation/PlotWorld.h"

namespace {

// Checks the reader of trace texts and the writer of the export table against literal strings. The
// import tests hand a text, a separator code and the meaning of the first line to ReadTraceText,
// then compare its verdict, its message and the x and y vectors; a refused text must leave no
// points behind. The export tests build a plot with ExportWorld, whose traces come from a total
// and its companions, and compare the string that WriteTraceTable returns. DataLines makes the
// bulk input: line i holds i and -i, so the last y value tells how many lines were read.
std::string DataLines(int n, const char* sep = ", ") {
  std::string text;
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + sep + std::to_string(-i) + "\n";
  return text;
}

// One generated text and the verdict expected for it. The number in the message is not always the
// length of the text: 50000 lines are expected to be reported as 40000.
struct CountCase {
  // Becomes the suffix of the test name, so it must be unique in the suite and made of letters and
  // digits.
  const char* name;
  // Counts data lines only. TitledData has 3 here, though its text has four lines with the title.
  int lines;
  int firstLine;
  bool ok;
  const char* message;
};

class ImportCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(ImportCountTest, CountsDecide) {
  const CountCase& c = GetParam();
  std::string text = c.firstLine == TraceFile::kTitles ? "Freq, Phase Noise\n" : "";
  text += DataLines(c.lines);
  const TraceImport r = ReadTraceText(text, TraceFile::kComma, c.firstLine);
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(r.message, c.message);
  // A refused text must give no points at all, not the first 10000 of them.
  EXPECT_EQ(r.x.size(), c.ok ? static_cast<std::size_t>(c.lines) : 0u);
  // Calling back() on the empty vector of a refused import would be undefined, so the last value
  // is looked at on success only.
  if (c.ok) {
    EXPECT_EQ(r.y.back(), -c.lines);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, ImportCountTest, ::testing::Values(
    CountCase{"TenThousand",   10000, TraceFile::kData,   true,  ""},
    CountCase{"OneTooMany",    10001, TraceFile::kData,   false, "Too many lines 10001 in file, loading aborted"},
    CountCase{"FiftyThousand", 50000, TraceFile::kData,   false, "Too many lines 40000 in file, loading aborted"},
    CountCase{"TitleOnly",     0,     TraceFile::kTitles, false, "Too many lines 0 in file, loading aborted"},
    CountCase{"TitledData",    3,     TraceFile::kTitles, true,  ""},
    CountCase{"EmptyFile",     0,     TraceFile::kData,   false, "Too many lines 0 in file, loading aborted"}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TraceImport, TrailingLineBreakReadsTheSamePoints) {
  // Both texts hold two points, but the second has a single line break. A reader that took the
  // number of line breaks for the number of points would lose its last point.
  const TraceImport with = ReadTraceText("10.0,  -95.6\n12.2,  -97.8\n", TraceFile::kComma, TraceFile::kData);
  const TraceImport without =
      ReadTraceText("10.0,  -95.6\n12.2,  -97.8", TraceFile::kComma, TraceFile::kData);
  ASSERT_TRUE(with.ok);
  ASSERT_TRUE(without.ok);
  EXPECT_EQ(with.x, (std::vector<double>{10.0, 12.2}));
  EXPECT_EQ(with.y, (std::vector<double>{-95.6, -97.8}));
  EXPECT_EQ(without.x, with.x);
  EXPECT_EQ(without.y, with.y);
}

TEST(TraceImport, BlankSeparatedAndCountedFiles) {
  // One text mixes a run of spaces, a tab and CR LF line ends; none of them may add a field or
  // spoil the number beside it.
  TraceImport r = ReadTraceText("10.0   -95.6\r\n12.2\t-97.8\r\n", TraceFile::kBlank, TraceFile::kData);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.y, (std::vector<double>{-95.6, -97.8}));
  // The count decides how many points are read, whatever follows.
  r = ReadTraceText("2\n10.0,  -95.6\n12.2,  -97.8\n14, -99\n", TraceFile::kComma, TraceFile::kCount);
  ASSERT_TRUE(r.ok);
  // The leading 2 is no point itself, and the third point, 14 and -99, stays unread.
  EXPECT_EQ(r.x, (std::vector<double>{10.0, 12.2}));
  // A semicolon is a separator character as good as a comma.
  r = ReadTraceText("1e3 ;-80\n", TraceFile::kComma, TraceFile::kData);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.x, std::vector<double>{1000});
}

TEST(TraceImport, BadCountsAreRefusedWithTheValueRead) {
  // The count is one above the 10000 points that the data-line cases accept, and the message
  // repeats the number as read.
  EXPECT_EQ(ReadTraceText("10001\n1,2\n", 0, TraceFile::kCount).message,
            "Bad number of entries 10001 on first line in file, loading aborted");
  // A first line that starts with no number counts as 0, and 0 is refused as a count.
  EXPECT_EQ(ReadTraceText("Freq\n1,2\n", 0, TraceFile::kCount).message,
            "Bad number of entries 0 on first line in file, loading aborted");
  // A file that cannot be opened has no message of its own; it ends in the same text as a count of
  // 0.
  EXPECT_EQ(ReadTraceFile("/nonexistent/trace.csv", 0, TraceFile::kCount).message,
            "Bad number of entries 0 on first line in file, loading aborted");
  // With data from the first line on, the missing file reads like the empty text of the EmptyFile
  // case.
  EXPECT_EQ(ReadTraceFile("/nonexistent/trace.csv", 0, TraceFile::kData).message,
            "Too many lines 0 in file, loading aborted");
}

TEST(TraceImport, UnreadableNumberStopsTheImportNamingItsLine) {
  const TraceImport r =
      ReadTraceText("1, -80\n2, -90\n3, n/a\n4, -95\n", TraceFile::kComma, TraceFile::kData);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Unreadable number on line 3 in file, loading aborted");
  EXPECT_TRUE(r.x.empty());
  // A count above the points there are runs into the end of the text.
  EXPECT_EQ(ReadTraceText("3\n1, -80\n2, -90\n", TraceFile::kComma, TraceFile::kCount).message,
            "Unreadable number on line 4 in file, loading aborted");
}

// Texts that are no trace files of this program: counts beyond int and numbers
// the C reader takes but a file of decimal points does not hold.
struct RefusedCase {
  const char* name;
  const char* text;
  int separator;
  int firstLine;
  const char* message;
};

// The count cases pin how the first number is judged. 1e10 must appear in full in the message, so
// it may not be squeezed into an int beforehand, and 0x2 must count as 0, where strtod would give
// 2 and let both points through.
class RefusedImportTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedImportTest, NothingIsLoadedAndTheLineIsNamed) {
  const TraceImport r = ReadTraceText(GetParam().text, GetParam().separator, GetParam().firstLine);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, GetParam().message);
  EXPECT_TRUE(r.x.empty());
  // Both vectors are checked because a line can fail halfway: in "2, nan" the x value is good and
  // only y is refused.
  EXPECT_TRUE(r.y.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, RefusedImportTest, ::testing::Values(
    RefusedCase{"CountAboveInt",   "1e10\n1, 2\n",           TraceFile::kComma, TraceFile::kCount, "Bad number of entries 10000000000 on first line in file, loading aborted"},
    RefusedCase{"CountBelowInt",   "-3e9\n1, 2\n",           TraceFile::kComma, TraceFile::kCount, "Bad number of entries -3000000000 on first line in file, loading aborted"},
    RefusedCase{"CountNotANumber", "nan\n1, 2\n",            TraceFile::kComma, TraceFile::kCount, "Bad number of entries 0 on first line in file, loading aborted"},
    RefusedCase{"CountHex",        "0x2\n1, 2\n3, 4\n",     TraceFile::kComma, TraceFile::kCount, "Bad number of entries 0 on first line in file, loading aborted"},
    RefusedCase{"CountFraction",   "2.5\n1, 2\n3, 4\n",     TraceFile::kComma, TraceFile::kCount, "Bad number of entries 2.5 on first line in file, loading aborted"},
    RefusedCase{"NotANumberY",     "1, -80\n2, nan\n",       TraceFile::kComma, TraceFile::kData,  "Unreadable number on line 2 in file, loading aborted"},
    RefusedCase{"InfinityX",       "1, -80\ninf, -90\n",     TraceFile::kComma, TraceFile::kData,  "Unreadable number on line 2 in file, loading aborted"},
    RefusedCase{"NegativeInfinity","1 -80\n2 -infinity\n",   TraceFile::kBlank, TraceFile::kData,  "Unreadable number on line 2 in file, loading aborted"},
    RefusedCase{"HexX",            "F\n0x10, -80\n",         TraceFile::kComma, TraceFile::kTitles, "Unreadable number on line 2 in file, loading aborted"},
    RefusedCase{"HexFloatY",       "1, 0x1p3\n",              TraceFile::kComma, TraceFile::kData,  "Unreadable number on line 1 in file, loading aborted"},
    RefusedCase{"BeyondDouble",    "1, -80\n2, 1e999\n",     TraceFile::kComma, TraceFile::kData,  "Unreadable number on line 2 in file, loading aborted"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TraceImport, PlainDecimalFormsAllRead) {
  // Covers a leading plus, a number without digits before or after its point, both cases of the
  // exponent letter and a comma with no blank after it.
  const TraceImport r = ReadTraceText("2\n+1.5e3, -.5\n1E-3,7.\n", TraceFile::kComma, TraceFile::kCount);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.x, (std::vector<double>{1500, 0.001}));
  EXPECT_EQ(r.y, (std::vector<double>{-0.5, 7}));
}

TEST(TraceImport, CsvNamesAfterTheFirstCharacter) {
  EXPECT_TRUE(NamesCsvFile("result.csv"));
  // The ending may follow a directory: here it starts at index 5 of the whole string, while in the
  // bare ".csv" it starts at index 0 and is refused.
  EXPECT_TRUE(NamesCsvFile("/tmp/.csv"));
  EXPECT_FALSE(NamesCsvFile(".csv"));
  EXPECT_FALSE(NamesCsvFile("result.txt"));
}

// A plot over a hand-filled total with components.
struct ExportWorld : PlotWorld {
  // Builds the total first, then the given number of companions, and binds the plot last, so that
  // binding finds them all: one part gives two traces.
  explicit ExportWorld(int parts) {
    total = system->Add("Total");
    // The last value is small enough to be written with an exponent, as 1e-07.
    FillCurve(total, new YALinearRange(1, 4, 4), {-100, -110.5, -120.25, 1e-7});
    total->xTitle = "Offset";
    for (int i = 1; i <= parts; ++i) {
      auto* part = new YARealResult(("Part" + std::to_string(i)).c_str(), system, 100 + i, 0, 0);
      // Row r of part i holds r times i, so a field in the table names its source: 96 in row 4 can
      // only be Part24.
      std::vector<double> v = {1.0 * i, 2.0 * i, 3.0 * i, 4.0 * i};
      part->values.Assign(4, v.data());
      // No calculation runs on these values, so the result is marked as computed by hand.
      part->computed = 1;
      total->AddCompanion(part);
    }
    plot = std::make_unique<PlotDocument>("Plot");
    plot->BindResult(doc.FindByPath("System.Total", 0));
  }
  YARealResult* total = nullptr;
  // Destroyed before the PlotWorld base, so the plot goes before the system whose results it
  // shows.
  std::unique_ptr<PlotDocument> plot;
};

TEST(TraceExport, ThirteenDigitsWithTitlesAndComponents) {
  ExportWorld w(1);
  ASSERT_EQ(w.plot->Traces().size(), 2u);
  w.plot->Traces()[0]->label = "Total";
  w.plot->Traces()[1]->label = "VCO";
  EXPECT_EQ(WriteTraceTable(*w.plot, TraceFile::kComma, true, true),
            "Offset , Total , VCO\n"
            "1 , -100 , 1\n"
            "2 , -110.5 , 2\n"
            "3 , -120.25 , 3\n"
            "4 , 1e-07 , 4\n");
  // Without components only x and the total; tab separator.
  EXPECT_EQ(WriteTraceTable(*w.plot, TraceFile::kBlank, false, false).substr(0, 14), "1 \t -100\n2 \t -");
}

TEST(TraceExport, AtMostTwentyColumnsAndShortTracesLeaveEmptyFields) {
  ExportWorld w(24);
  ASSERT_EQ(w.plot->Traces().size(), 25u);
  // Trace 3 is Part22, after the total, Part24 and Part23. With two values left, its fields in
  // rows 3 and 4 must be empty while the separators stay.
  w.plot->Traces()[3]->values.dimension(2);
  const std::string table = WriteTraceTable(*w.plot, TraceFile::kComma, true, false);
  const std::string firstRow = table.substr(0, table.find('\n'));
  // Twenty commas part 21 fields: x and twenty traces. The other five of the 25 are left out.
  EXPECT_EQ(std::count(firstRow.begin(), firstRow.end(), ','), 20);
  // The table ends in a line break, so the search starts one character before it and finds the
  // break ahead of the last row; adding 1 steps onto the row itself.
  const std::string lastRow = table.substr(table.rfind('\n', table.size() - 2) + 1);
  // Companions come in reverse order of adding: Part24, Part23, then the shortened Part22.
  EXPECT_EQ(lastRow.substr(0, 24), "4 , 1e-07 , 96 , 92 ,  ,");
}

TEST(TraceExport, NothingWithoutDataOrRange) {
  PlotDocument empty("Empty");
  EXPECT_EQ(WriteTraceTable(empty, 0, true, true), "");
  ExportWorld w(0);
  // The trace stays bound and keeps its values; clearing its data flag alone must empty the table.
  w.plot->Traces()[0]->hasData = 0;
  EXPECT_EQ(WriteTraceTable(*w.plot, 0, true, true), "");
}

}  // namespace
