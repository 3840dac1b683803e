// The plain half of the sortable report list: column descriptions, row payloads, rows, sorting and sizing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// One column description of a column table. Shown columns get list column
// indexes 0, 1, 2 ... in table order when the table is handed to a list.
struct ColumnData {
  static constexpr int kText = 1;
  static constexpr int kNumber = 5;  // sorted by value
  static constexpr int kCentred = 2;

  std::string title;  // may hold one "\n" for a two-line header
  std::string tooltip;
  int width = 10;  // pixels
  int shown = 1;
  int flag = 0;
  int kind = kText;
  int format = kCentred;
  int listColumn = -1;
};

// Base of every row payload: its identifier and the links its cells carry.
class ListCtrlRowExtras {
 public:
  virtual ~ListCtrlRowExtras() = default;
  virtual bool ShowsLinkText(int /*column*/) const { return false; }
  virtual std::string GetLinkText(int /*column*/) const { return {}; }
  virtual bool HasLink(int /*column*/) const { return false; }
  // True when the cell's link was taken (opened or refused as no web address).
  virtual bool OpenLink(int /*column*/) { return false; }

  int RowId = -1;
};

// Strict weak ordering of two cells of a column kind. Number cells compare by
// value; a cell that holds no number sorts before every number, and such
// cells compare as text among themselves. Text compares without regard to case.
bool CellLess(int kind, const std::string& a, const std::string& b);

// The rows of a report list with their payloads, in display order. The
// widget shows it; everything it decides is here.
class ListTable {
 public:
  struct Column {
    std::string title;
    std::string tooltip;
    int width = 0;
    int format = ColumnData::kCentred;
    int kind = ColumnData::kText;
  };
  // Text width in pixels of the list's font; the widget sets it.
  using Measure = std::function<int(const std::string&)>;
  // Extra pixels around a cell's or header's text when sizing to contents.
  static constexpr int kCellMargin = 12;

  ListTable();

  // Rebuilds the columns from the shown entries and numbers them; the rows are emptied.
  void SetColumns(std::vector<ColumnData>& table);
  void SetTwoLineHeader(bool on) { twoLineHeader_ = on; }
  bool TwoLineHeader() const { return twoLineHeader_; }
  void SetMeasure(Measure measure) { measure_ = std::move(measure); }
  void DeleteAllItems();

  // Inserts a row at `index` (clamped to the rows) with its first cell; returns its index.
  int InsertItem(int index, const std::string& text, ListCtrlRowExtras* data);
  // Refused (false) for a row or column outside the list.
  bool SetItemText(int item, int column, const std::string& text);
  std::string ItemText(int item, int column) const;
  ListCtrlRowExtras* ItemData(int item) const;
  int ItemCount() const { return static_cast<int>(rows_.size()); }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const Column& GetColumn(int column) const { return columns_[column]; }

  // The first row from `start` + 1 on whose first cell equals `text` without regard to case; -1 for none.
  int FindItem(const std::string& text, int start = -1) const;

  // One selected row at most; it stays selected wherever a sort puts it.
  void Select(int item);
  int SelectionMark() const;

  // Sorts as a click on the column's header: a repeat reverses the order. Equal cells keep their order.
  void SortOnColumn(int column);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return ascending_; }

  // Option 1 fits every column to its cells and its header.
  void AutoSizeColumns(int option);
  void WidenColumn(int column, int pixels);
  void SetColumnWidth(int column, int pixels);
  int GetTotalColumnWidth() const;

 private:
  struct Row {
    std::vector<std::string> cells;
    ListCtrlRowExtras* data = nullptr;
    bool selected = false;
  };
  int HeaderWidth(const std::string& title) const;

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  Measure measure_;
  bool twoLineHeader_ = false;
  int sortColumn_ = -1;
  bool ascending_ = true;
};

// Where a dialog too narrow for its list's columns goes: its new left edge and width.
struct DialogSpan {
  int left;
  int width;
};
// The widening of a dialog whose list (listWidth wide) needs `neededWidth`,
// on a screen from `screenLeft` to `screenLeft + screenWidth` (a screen
// beside the first does not start at 0): at most to 9/10 of the screen's
// width, half the growth on each side, the left edge moving only while it
// stays on the screen and the right edge staying left of the screen's right.
DialogSpan WidenDialogForList(int left, int width, int listWidth, int neededWidth, int screenLeft,
                              int screenWidth);

}  // namespace platform
