// The report list's sort kinds, date reading, reference date, column moves, banding and the kept description.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/ListTable.h"

namespace {

using platform::CellLess;
using platform::ColumnData;
using platform::ListTable;

// A one-column list of the given kind holding the cells in order.
ListTable OneColumn(int kind, const std::vector<std::string>& cells) {
  std::vector<ColumnData> columns(1);
  columns[0].kind = kind;
  ListTable list;
  list.SetColumns(columns);
  // Inserting at the current count appends, so the rows start in the order of the cells.
  for (const std::string& c : cells) list.InsertItem(list.ItemCount(), c, nullptr);
  return list;
}

// Joins one column's cells from top to bottom, so that a whole row order compares as one string:
// rows "b" and "a" give "b|a".
std::string Order(const ListTable& list, int column = 0) {
  std::string out;
  for (int r = 0; r < list.ItemCount(); ++r) out += (r ? "|" : "") + list.ItemText(r, column);
  return out;
}

struct SortCase {
  // Becomes the suffix of the generated test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  int kind;
  std::vector<std::string> cells;
  const char* ascending;
  const char* descending;
};

class SortKinds : public testing::TestWithParam<SortCase> {};

TEST_P(SortKinds, AClickSortsUpAndARepeatSortsDown) {
  const SortCase& c = GetParam();
  ListTable list = OneColumn(c.kind, c.cells);
  list.SortOnColumn(0);
  EXPECT_EQ(Order(list), c.ascending);
  // The second sort starts from the ascending order, not from the original one. The result is not
  // always its mirror image: in the Text row "abc" and "ABC" are equal and stay in that order both
  // ways.
  list.SortOnColumn(0);
  EXPECT_EQ(Order(list), c.descending);
}

// Orders worked by hand. Cells without a value stand before every value, in
// text order; equal cells keep the order they had, whichever way the sort goes.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, SortKinds, testing::Values(
    SortCase{"CaseText", ColumnData::kCaseText, {"b", "B", "a", "A"}, "A|B|a|b", "b|a|B|A"},
    SortCase{"Text", ColumnData::kText, {"b", "abc", "ABC", "10", "2.5"}, "10|2.5|abc|ABC|b", "b|abc|ABC|2.5|10"},
    SortCase{"Number", ColumnData::kNumber, {"10", "2.5", "x", "2.5", "-1"}, "x|-1|2.5|2.5|10", "10|2.5|2.5|-1|x"},
    SortCase{"Integer", ColumnData::kInteger, {"12 dB", "3", " 100", "n/a", "+7x", "3.9"},
             "n/a|3|3.9|+7x|12 dB| 100", " 100|12 dB|+7x|3|3.9|n/a"},
    SortCase{"Unsorted", ColumnData::kUnsorted, {"b", "a", "c"}, "b|a|c", "b|a|c"},
    SortCase{"Date", ColumnData::kDate, {"2024-03-01", "1999-12-31 23:59", "junk", "2024-02-29", "1999-12-31"},
             "junk|1999-12-31|1999-12-31 23:59|2024-02-29|2024-03-01",
             "2024-03-01|2024-02-29|1999-12-31 23:59|1999-12-31|junk"},
    // No reference date set: times of day order as they are.
    SortCase{"TimeOfDay", ColumnData::kTimeOfDay, {"09:00", "23:30", "00:15"}, "00:15|09:00|23:30",
             "23:30|09:00|00:15"}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ListTableSort, EveryKindIsAStrictWeakOrderingOverAwkwardCells) {
  // Mixes cells that some kinds can read and others cannot. "nan" matters because a floating-point
  // NaN compares false with everything, which would make it equal to every number and break the
  // ordering.
  const std::vector<std::string> cells{"",      "abc",   "ABC", "10",  "9.5",        "-3",
                                       "1e3",   "x7",    "10 ", "nan", "2024-01-05", "24:00",
                                       "07:30", "12 dB", "+",   "-",   "2023-02-29", "99999999999999999999"};
  // Tries all 18 x 18 x 18 triples for each kind. Standard sorts have undefined behaviour when the
  // comparison is not a strict weak ordering.
  for (int kind = 0; kind <= ColumnData::kLastKind; ++kind) {
    auto less = [kind](const std::string& a, const std::string& b) { return CellLess(kind, a, b); };
    for (const auto& a : cells) {
      EXPECT_FALSE(less(a, a)) << kind << " " << a;
      for (const auto& b : cells)
        for (const auto& c : cells) {
          const bool ab = less(a, b), bc = less(b, c);
          // Reads as an implication: if a comes before b and b before c, then a must come before
          // c.
          EXPECT_TRUE(!(ab && bc) || less(a, c)) << kind << ": " << a << " " << b << " " << c;
          // Two cells are equal when neither comes before the other. This equality must carry over
          // as well: a equal to b and b equal to c makes a equal to c.
          const bool eqab = !ab && !less(b, a), eqbc = !bc && !less(c, b);
          EXPECT_TRUE(!(eqab && eqbc) || (!less(a, c) && !less(c, a)))
              << kind << ": " << a << " " << b << " " << c;
        }
    }
  }
  // Many equal numbers and unreadable dates sort without fault and keep their order.
  std::vector<std::string> many(500, "5");
  // The single smaller value starts in the middle, so finding it in row 0 shows that the rows were
  // really sorted.
  many[250] = "4";
  ListTable list = OneColumn(ColumnData::kNumber, many);
  list.SortOnColumn(0);
  EXPECT_EQ(list.ItemText(0, 0), "4");
  ListTable dates = OneColumn(ColumnData::kDate, std::vector<std::string>(300, "not a date"));
  dates.SortOnColumn(0);
  EXPECT_EQ(dates.ItemCount(), 300);
}

TEST(ListTableSort, IsoDatesAreReadAndNonsenseIsNot) {
  // The result counts seconds from the start of 1970, so the second day begins at 86400. The next
  // line adds a time of day: 3600 + 2 x 60 + 3 = 3723.
  EXPECT_EQ(platform::ReadIsoDateTime("1970-01-02"), 86400.0);
  EXPECT_EQ(platform::ReadIsoDateTime("1970-01-01 01:02:03"), 3723.0);
  EXPECT_EQ(platform::ReadIsoDateTime("2000-03-01").value() - platform::ReadIsoDateTime("2000-02-28").value(),
            2 * 86400.0);  // 2000 is a leap year
  // A time without a date counts from midnight: 12 x 3600 + 30 x 60 = 45000.
  EXPECT_EQ(platform::ReadIsoDateTime("12:30"), 45000.0);
  // Includes a 29 February outside a leap year, a month of one digit and a valid date with a
  // character left over, so the form, the ranges and the end of the text all count.
  for (const char* bad :
       {"", "2023-02-29", "2024-13-01", "2024-1-01", "25:00", "12:60", "2024-01-01x", "today"})
    EXPECT_FALSE(platform::ReadIsoDateTime(bad).has_value()) << bad;
}

TEST(ListTableSort, TimesBeforeTheReferenceDateCountADayLater) {
  ListTable list = OneColumn(ColumnData::kTimeOfDay, {"09:00", "23:30", "00:15", "18:00"});
  EXPECT_FALSE(list.SetReferenceDate("half past six"));
  ASSERT_TRUE(list.SetReferenceDate("18:00"));
  // 00:15 lies before 18:00 and counts as 24:15, which puts it after 23:30. 18:00 itself is not
  // before the reference, so it stays first.
  list.SortOnColumn(0);
  // A working night from 18:00: the small hours come after the evening.
  EXPECT_EQ(Order(list), "18:00|23:30|00:15|09:00");
}

TEST(ListTableColumns, AnUnknownSortKindLeavesTheListUnsortable) {
  std::vector<ColumnData> columns(2);
  // Only the second column gets the unknown kind, yet sorting on the first is refused too: one
  // such column blocks the whole list.
  columns[1].kind = 7;
  ListTable list;
  list.SetColumns(columns);
  list.InsertItem(0, "b", nullptr);
  list.InsertItem(1, "a", nullptr);
  EXPECT_FALSE(list.Sortable());
  list.SortOnColumn(0);
  EXPECT_EQ(Order(list), "b|a");
  // -1 means that no column is sorted, so the refused request left no trace.
  EXPECT_EQ(list.SortColumn(), -1);
  columns[1].kind = ColumnData::kNumber;
  list.SetColumns(columns);
  EXPECT_TRUE(list.Sortable());
}

TEST(ListTableColumns, TheDescriptionIsKeptAndShownWidthsGoBackInOrder) {
  std::vector<ColumnData> columns(3);
  columns[0].title = "Part";
  columns[1].title = "Hidden";
  columns[1].shown = 0;
  columns[2].title = "Fmax";
  ListTable list;
  list.SetColumns(columns);
  std::vector<ColumnData> kept = list.GetColumns();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].title, "Hidden");
  // listColumn counts shown columns only: Fmax is at index 2 in the description but at 1 in the
  // list, because the hidden column takes no place.
  EXPECT_EQ(kept[2].listColumn, 1);
  list.SetColumnWidth(0, 80);
  // Widths are set by list position, so this 55 belongs to Fmax and must come back in entry 2 of
  // the description.
  list.SetColumnWidth(1, 55);
  list.SaveColumnWidths(kept);
  EXPECT_EQ(kept[0].width, 80);
  EXPECT_EQ(kept[1].width, 10);  // not shown, so not touched
  EXPECT_EQ(kept[2].width, 55);
}

TEST(ListTableColumns, AMovedColumnTakesItsCellsAndTheSortAlong) {
  std::vector<ColumnData> columns(3);
  columns[0].title = "A";
  columns[1].title = "B";
  columns[2].title = "C";
  ListTable list;
  list.SetColumns(columns);
  list.InsertItem(0, "a0", nullptr);
  list.SetItemText(0, 1, "b0");
  list.SetItemText(0, 2, "c0");
  // Sorted on the last column, so that the moves below must shift the sort index too.
  list.SortOnColumn(2);
  auto titles = [&] {
    std::string t;
    for (int c = 0; c < list.ColumnCount(); ++c) t += list.GetColumn(c).title;
    return t;
  };
  // Dropping on the column itself or on its right neighbour's left edge moves nothing.
  EXPECT_FALSE(list.MoveColumn(0, 0));
  EXPECT_FALSE(list.MoveColumn(0, 1));
  // The second argument is a gap between columns, and three columns have gaps 0 to 3, so 4 is
  // refused.
  EXPECT_FALSE(list.MoveColumn(0, 4));
  EXPECT_TRUE(list.MoveColumn(0, 3));  // to the end
  EXPECT_EQ(titles(), "BCA");
  EXPECT_EQ(list.ItemText(0, 0), "b0");
  EXPECT_EQ(list.ItemText(0, 2), "a0");
  EXPECT_EQ(list.SortColumn(), 1);  // C moved left by one
  // This time the sorted column itself moves, from 1 to the front, and the sort index follows it
  // to 0.
  EXPECT_TRUE(list.MoveColumn(1, 0));
  EXPECT_EQ(titles(), "CBA");
  EXPECT_EQ(list.ItemText(0, 0), "c0");
  EXPECT_EQ(list.SortColumn(), 0);
}

TEST(ListTableRows, BandsStartWithTheFirstRowAndCheckBoxesToggle) {
  EXPECT_EQ(ListTable::RowShade(0, false), ListTable::Shade::Band);
  EXPECT_EQ(ListTable::RowShade(1, false), ListTable::Shade::Window);
  // Row 2 is even and would be banded, but the selection takes precedence.
  EXPECT_EQ(ListTable::RowShade(2, true), ListTable::Shade::Selection);
  ListTable list = OneColumn(ColumnData::kText, {"a", "b"});
  EXPECT_EQ(list.StateImage(0), 0);
  list.ToggleStateImage(0);
  EXPECT_EQ(list.StateImage(0), 1);
  list.ToggleStateImage(0);
  EXPECT_EQ(list.StateImage(0), 2);
  // From 0 the first toggle leads to 1, and after that the image alternates between 2 and 1
  // without going back to 0.
  list.ToggleStateImage(0);
  EXPECT_EQ(list.StateImage(0), 1);
  list.SetStateImage(1, 3);  // no such image
  EXPECT_EQ(list.StateImage(1), 0);
}

}  // namespace
