// The parameter table: its rows in a headless list, resizing, cell values, text form and the owner's check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELTable.h"

namespace {

// Remembers every check it is asked and answers as told.
class RecordingOwner : public YAUpdateSource {
 public:
  int CheckUpdate(int id) override {
    checks.push_back(id);
    return answer;
  }
  std::vector<int> checks;
  int answer = 1;
};

Vector<double> Values(std::vector<double> v) {
  Vector<double> out(static_cast<int>(v.size()));
  for (int i = 0; i < out.n; ++i) out[i] = v[static_cast<std::size_t>(i)];
  return out;
}

std::vector<double> ValuesOf(const ELTable& table) {
  Vector<double> out;
  table.GetValues(&out);
  return std::vector<double>(out.data, out.data + out.n);
}

// A two-column table under a parent row, integer cells, column 0 starting at 7 and the others at 9.
class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    table.Init("Tuning Table", &owner, 42, 5);
    table.FirstColumnPrototype().Init("Voltage", &table, -1, "V", 7, ELDoubleFlags::Integer, 0);
    table.OtherColumnPrototype().Init("Frequency", &table, -1, "Hz", 9, ELDoubleFlags::Integer, 0);
    table.SetColumns(2);
    // Room for the widest table of the tests: labels and four value columns.
    const int widths[] = {10, 8, 8, 8, 8};
    view.SetColumns(5, widths, nullptr, 5, 0);
    parent = view.AddRow("VCO", 0);
    table.AttachView(&view, parent->id);
  }
  int ListedDataRows() const {
    int n = 0;
    for (EdListRow* row : table.GetDataRows()) n += row->IsListed();
    return n;
  }

  RecordingOwner owner;
  CEdListView view;
  ELTable table;
  EdListRow* parent = nullptr;
};

TEST_F(TableFixture, TitleAndHeaderRowsGoUnderTheParent) {
  ASSERT_NE(table.GetTitleRow(), nullptr);
  ASSERT_NE(table.GetHeaderRow(), nullptr);
  EXPECT_EQ(table.GetTitleRow()->GetText(), "Tuning Table");
  EXPECT_EQ(view.GetParentId(table.GetTitleRow()->id), parent->id);
  EXPECT_EQ(view.GetParentId(table.GetHeaderRow()->id), table.GetTitleRow()->id);
  EXPECT_EQ(table.GetReserved(), 5);
  table.SetTitle("Phase Noise Table");
  EXPECT_EQ(table.GetTitleRow()->GetText(), "Phase Noise Table");
  EXPECT_TRUE(view.IsTabVisible());
  table.SetShown(0);
  EXPECT_FALSE(view.IsTabVisible());
  EXPECT_EQ(table.GetFlags() & ELTable::kShown, 0u);
  // A hidden table attached to a second view hides that view's tab too.
  CEdListView other;
  table.AttachView(&other, 0);
  EXPECT_FALSE(other.IsTabVisible());
}

struct GranularityCase {
  const char* name;
  int rows;
  int granularity;
  int dataRows;  // rows rounded up to a multiple of the granularity, worked by hand
};

class TableGranularity : public TableFixture, public ::testing::WithParamInterface<GranularityCase> {};

TEST_P(TableGranularity, MakesRowsInMultiplesAndHidesTheSpare) {
  const GranularityCase& c = GetParam();
  table.SetRowGranularity(c.granularity);
  table.SetRows(c.rows, 0);
  ASSERT_EQ(static_cast<int>(table.GetDataRows().size()), c.dataRows);
  EXPECT_EQ(ListedDataRows(), c.rows);
  for (int r = 0; r < c.dataRows; ++r) {
    EdListRow* row = table.GetDataRows()[static_cast<std::size_t>(r)];
    EXPECT_EQ(view.GetParentId(row->id), table.GetTitleRow()->id);
    EXPECT_EQ(row->CountSubItems(), r < c.rows ? 2 : 0) << "row " << r;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, TableGranularity, ::testing::Values(
    GranularityCase{"FiveByFour",   5, 4, 8},
    GranularityCase{"FourByFour",   4, 4, 4},
    GranularityCase{"OneByFour",    1, 4, 4},
    GranularityCase{"EightByThree", 8, 3, 9},
    GranularityCase{"NoRounding",   5, 0, 5}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TableFixture, GrowingReusesHiddenRowsAndShrinkingKeepsThem) {
  table.SetRowGranularity(4);
  table.SetRows(5, 0);
  const int rowsInView = view.CountRows();
  const std::vector<EdListRow*> made = table.GetDataRows();
  table.SetRows(7, 0);
  EXPECT_EQ(view.CountRows(), rowsInView);
  EXPECT_EQ(table.GetDataRows(), made);
  EXPECT_EQ(ListedDataRows(), 7);
  table.SetRows(2, 0);
  EXPECT_EQ(table.GetDataRows().size(), 8u);
  EXPECT_EQ(ListedDataRows(), 2);
  // Cells bound to the rows are the table's current ones, ids from 100.
  auto* cell = dynamic_cast<ELStringSubItem*>(table.GetDataRows()[1]->GetSubItem(2));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetSource(), table.GetCell(1, 1));
  EXPECT_EQ(table.GetCell(1, 1)->GetId(), 103);
  EXPECT_EQ(table.GetCell(1, 1)->GetUnits(), "Hz");
}

TEST_F(TableFixture, ResizeKeepsOrDropsTheOldValues) {
  table.SetValues(Values({1, 2, 3, 4}), 2, 0);
  ASSERT_EQ(table.GetRows(), 2);
  table.SetRows(3, 1);
  EXPECT_EQ(ValuesOf(table), (std::vector<double>{1, 2, 3, 4, 7, 9}));
  table.SetRows(1, 1);
  EXPECT_EQ(ValuesOf(table), (std::vector<double>{1, 2}));
  table.SetRows(2, 0);
  EXPECT_EQ(ValuesOf(table), (std::vector<double>{7, 9, 7, 9}));
  EXPECT_EQ(owner.checks.size(), 0u);
}

TEST_F(TableFixture, SetValuesKeepsCellsOfTheSameSizeAndTellsTheOwner) {
  table.SetValues(Values({1, 2, 3, 4}), 2, 0);
  ELDouble* kept = table.GetCell(1, 0);
  const int invalidated = view.GetInvalidateCount();
  table.SetValues(Values({5, 6, 7, 8}), 2, 1);
  EXPECT_EQ(table.GetCell(1, 0), kept);
  EXPECT_EQ(ValuesOf(table), (std::vector<double>{5, 6, 7, 8}));
  EXPECT_EQ(owner.checks, std::vector<int>{42});
  EXPECT_GT(view.GetInvalidateCount(), invalidated);
  // Three columns out of seven numbers: two rows, the seventh number unused.
  table.SetValues(Values({1, 2, 3, 4, 5, 6, 70}), 3, 0);
  EXPECT_EQ(table.GetRows(), 2);
  EXPECT_EQ(table.GetColumns(), 3);
  EXPECT_EQ(ValuesOf(table), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(table.GetDataRows()[0]->CountSubItems(), 3);
}

struct CellCase {
  const char* name;
  int row;
  int column;
  std::vector<double> values;  // after setting 0 into the 3 x 2 table 1..6
};

class TableCellValue : public TableFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(TableCellValue, ReachesTheChosenCells) {
  table.SetValues(Values({1, 2, 3, 4, 5, 6}), 2, 0);
  table.SetCellValue(GetParam().row, GetParam().column, 0, 1);
  EXPECT_EQ(ValuesOf(table), GetParam().values);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, TableCellValue, ::testing::Values(
    CellCase{"One",          1,  1, {1, 2, 3, 0, 5, 6}},
    CellCase{"WholeColumn", -1,  0, {0, 2, 0, 4, 0, 6}},
    CellCase{"WholeRow",     2, -1, {1, 2, 3, 4, 0, 0}},
    CellCase{"Neither",     -1, -1, {1, 2, 3, 4, 5, 6}},
    CellCase{"OutOfRange",   3,  0, {1, 2, 3, 4, 5, 6}}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(TableFixture, TextSeparatesCellsAndEndsRows) {
  table.SetValues(Values({1, 2, 3, 4}), 2, 0);
  std::string text;
  table.GetText(&text, '\t', 1);
  EXPECT_EQ(text, "1\t2\t\n3\t4\n");
  table.GetText(&text, ',', 0);
  EXPECT_EQ(text, "1,2\n3,4\n");
}

TEST_F(TableFixture, ColumnTitlesFillTheHeaderAndANewCountClearsThem) {
  EdListRow* header = table.GetHeaderRow();
  table.SetRows(1, 0);
  EXPECT_FALSE(header->IsListed());  // no titles yet
  table.SetColumnTitle("Volts", 0, 2);
  table.SetColumnTitle("Hertz", 1, 2);
  EXPECT_TRUE(header->IsListed());
  ASSERT_EQ(header->CountSubItems(), 2);
  EXPECT_EQ(dynamic_cast<ELStringSubItem*>(header->GetSubItem(1))->Text(), "Volts");
  EXPECT_EQ(dynamic_cast<ELStringSubItem*>(header->GetSubItem(2))->Text(), "Hertz");
  table.SetColumnTitle("dBc/Hz", 2, 3);
  EXPECT_EQ(table.GetColumnTitles(), (std::vector<std::string>{"", "", "dBc/Hz"}));
  ASSERT_EQ(header->CountSubItems(), 1);
  EXPECT_EQ(dynamic_cast<ELStringSubItem*>(header->GetSubItem(3))->Text(), "dBc/Hz");
}

// The rows belong to the list: a list that goes takes them along, and what the table does afterwards
// writes to no row of it (ASan reports any such write). The next list gets one title row with the
// data rows under it.
TEST_F(TableFixture, RowsGoWithADetachedListAndTheNextListGetsItsOwn) {
  auto first = std::make_unique<CEdListView>();
  table.AttachView(first.get(), 0);
  table.SetValues(Values({1, 2, 3, 4, 5, 6}), 2, 0);
  ASSERT_EQ(table.GetDataRows().size(), 3u);
  table.AttachView(nullptr, 0);
  EXPECT_EQ(table.GetTitleRow(), nullptr);
  EXPECT_EQ(table.GetHeaderRow(), nullptr);
  EXPECT_TRUE(table.GetDataRows().empty());
  first.reset();

  table.SetTitle("Phase Noise Table");
  table.ExpandTitle(1);
  table.SetColumnTitle("Offset", 0, 2);
  CEdListView next;
  table.AttachView(&next, 0);
  table.SetValues(Values({1, 2, 3, 4}), 2, 0);
  std::vector<EdListRow*> titles;
  for (EdListRow* row : next.GetChildren(0))
    if (row->GetText() == "Phase Noise Table") titles.push_back(row);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0], table.GetTitleRow());
  ASSERT_EQ(table.GetDataRows().size(), 2u);
  for (EdListRow* row : table.GetDataRows()) {
    EXPECT_EQ(next.GetParentId(row->id), titles[0]->id);
    EXPECT_EQ(row->CountSubItems(), 2);
  }
  EXPECT_EQ(next.CountRows(), 1 + 1 + 2);  // title, header, two data rows
}

struct CommitCase {
  const char* name;
  int answer;
  double value;  // of the cell afterwards
};

class TableCellCommit : public TableFixture, public ::testing::WithParamInterface<CommitCase> {};

// What the list does when the user commits a cell: the typed text, the
// active-edit bit, and the source's check.
TEST_P(TableCellCommit, ReachesTheOwnerWithTheTableId) {
  table.SetValues(Values({1, 2, 3, 4}), 2, 0);
  owner.answer = GetParam().answer;
  auto* cell = dynamic_cast<ELStringSubItem*>(table.GetDataRows()[1]->GetSubItem(2));
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->GetSource(), nullptr);
  cell->SetText("5");
  cell->SetFlags(cell->GetFlags() | ELStringView::kActiveEdit);
  cell->GetSource()->CheckUpdateAndRefresh(cell->GetTag());
  cell->SetFlags(cell->GetFlags() & ~ELStringView::kActiveEdit);
  EXPECT_EQ(owner.checks, std::vector<int>{42});
  EXPECT_EQ(table.GetCell(1, 1)->Value(), GetParam().value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, TableCellCommit, ::testing::Values(
    CommitCase{"Accepted", 1, 5},
    CommitCase{"Refused",  0, 4}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TableWithoutView, KeepsItsCellsAndOffersNoMenu) {
  RecordingOwner owner;
  ELTable table;
  EXPECT_EQ(table.GetId(), -1);
  EXPECT_EQ(table.GetFlags(), ELTable::kShown);
  table.Init(nullptr, &owner, 3, 0);
  table.SetColumns(3);
  table.SetRows(2, 1);
  EXPECT_EQ(ValuesOf(table), (std::vector<double>(6, 0.0)));
  EXPECT_EQ(table.GetCell(0, 0)->GetOwner(), &table);
  EXPECT_EQ(table.GetCell(1, 2)->GetId(), 105);
  EXPECT_TRUE(table.GetDataRows().empty());
  EXPECT_EQ(table.OnContextCommand(1, 0, nullptr, nullptr), 0);
  EXPECT_EQ(table.Notify(100, 1, 0), 0);
  EXPECT_EQ(table.NotifyOwner(), 1);
  EXPECT_EQ(owner.checks, std::vector<int>{3});
}

}  // namespace
