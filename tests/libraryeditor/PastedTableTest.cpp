// Tables pasted from a spreadsheet: what the tuning and phase-noise tables take and what they refuse.
#include <gtest/gtest.h>

#include "libraryeditor/PastedTable.h"

namespace {

// Builds n rows of two cells, so the text holds 2n cells: 250 rows reach the limit of 500 and 251
// pass it.
std::string Rows(int n, const char* cell0, const char* cell1) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::string(cell0) + "\t" + cell1 + "\n";
  return text;
}

struct PasteCase {
  PastedTableKind kind;
  std::string text;
  const char* message;  // empty: accepted
};

class PastedTableTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PastedTableTest, CheckedInTheOrderOfItsMessages) {
  const PasteCase& c = GetParam();
  // Both outputs start with marks: 42 must survive a refusal, and "old" must be replaced even on
  // success, where the message becomes empty.
  std::vector<double> values = {42};
  std::string message = "old";
  const int ok = CheckPastedTable(c.text, c.kind, values, message);
  EXPECT_EQ(message, c.message);
  EXPECT_EQ(ok, std::string(c.message).empty() ? 1 : 0);
  if (!ok) {
    EXPECT_EQ(values, std::vector<double>{42});
  }
}

constexpr auto T = PastedTableKind::kTuning;
constexpr auto P = PastedTableKind::kPhaseNoise;

// Where a text has two faults, the expected message fixes the order of the checks: {100, -80, 10,
// -201} has falling frequencies and a noise out of range, and the range is reported. Cells are
// trimmed before they are read and quoted, so "abc " is shown as "abc". The limits 0 and -200
// themselves are accepted, and equal neighbours pass in both columns of a tuning table and in the
// offsets of a noise table.
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedTableTest,
    ::testing::Values(
        PasteCase{T, "0\t100\n", "Bad tuning table format - less than 2 rows"},
        PasteCase{P, "", "Bad PN table format - less than 2 rows"},
        // The last row without its line feed counts; a trailing empty line does not.
        PasteCase{T, "0\t100\n1\t200", ""}, PasteCase{T, "0\t100\n1\t200\r\n", ""},
        PasteCase{T, "0\t100\n1\t200\t3\n", "Bad tuning table format - not a regular array"},
        PasteCase{P, "1\t2\t3\n4\t5\t6\n", "Bad PN table format - not 2 columns"},
        PasteCase{T, Rows(250, "1", "5"), ""},
        PasteCase{T, Rows(251, "1", "5"), "Bad tuning table format - too many cells (>500)"},
        PasteCase{P, Rows(251, "1", "-5"), "Bad PN table format - too many cells (>500)"},
        PasteCase{T, "0\t100\n  1 \tabc \n", "Bad format in cell:\n      \"abc\""},
        PasteCase{T, "0\t100\n1\t1,5\n", "Bad format in cell:\n      \"1,5\""},
        PasteCase{P, "10\t-80\n100\tnan\n", "Bad format in cell:\n      \"nan\""},
        PasteCase{T, "0\t100\n\t200\n", "Bad format in cell:\n      \"\""},
        // Voltages may repeat but not fall; frequencies keep the direction of the first two rows.
        PasteCase{T, "0\t100\n0\t200\n1\t200\n", ""}, PasteCase{T, "0\t300\n1\t200\n2\t100\n", ""},
        PasteCase{T, "0\t100\n1\t200\n2\t150\n", "Bad tuning table format - frequencies not monotonic"},
        PasteCase{T, "1\t100\n0\t50\n", "Bad tuning table format - voltages not increasing"},
        PasteCase{T, "1\t100\n2\t200\n0\t50\n", "Bad tuning table format - voltages not increasing"},
        PasteCase{P, "10\t-80\n10\t-90\n1e3\t-120\n", ""},
        PasteCase{P, "100\t-80\n10\t-90\n", "Bad PN table format - frequencies not increasing"},
        PasteCase{P, "10\t0\n100\t-200\n", ""},
        PasteCase{P, "10\t0.5\n100\t-90\n", "Bad PN table data - phase noise < -200dBc/Hz or > 0dBc/Hz"},
        PasteCase{P, "100\t-80\n10\t-201\n", "Bad PN table data - phase noise < -200dBc/Hz or > 0dBc/Hz"}));

TEST(PastedTable, ValuesComeRowByRow) {
  std::vector<double> values;
  std::string message;
  // CR LF line ends, a leading plus sign and exponents are all accepted. The values come out row
  // by row, so the cell in row r and column c is at index 2r + c.
  ASSERT_EQ(CheckPastedTable("0.5\t1.2e3\r\n+2\t-4.25\r\n", T, values, message), 1);
  EXPECT_EQ(values, (std::vector<double>{0.5, 1200, 2, -4.25}));
}

TEST(PastedTable, CopiedTextHasTabsBetweenCellsAndALineFeedAfterEachRow) {
  // The second argument is the number of columns: four cells make two rows. No cells give an empty
  // text, without a line feed.
  EXPECT_EQ(TableText({"1", "2.5", "3", "40"}, 2), "1\t2.5\n3\t40\n");
  EXPECT_EQ(TableText({}, 2), "");
}

}  // namespace
