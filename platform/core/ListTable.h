// The plain half of the sortable report list: column descriptions, row payloads, rows, sorting and sizing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One column description of a column table. Shown columns get list column
// indexes 0, 1, 2 ... in table order when the table is handed to a list.
struct ColumnData {
  // Sort kinds: how a column's cells are ordered.
  static constexpr int kCaseText = 0;   // text, case counts
  static constexpr int kText = 1;       // text without regard to case
  static constexpr int kInteger = 2;    // by the integer a cell starts with
  static constexpr int kDate = 3;       // dates and times in the user's locale
  static constexpr int kUnsorted = 4;   // a click keeps the order
  static constexpr int kNumber = 5;     // sorted by value
  static constexpr int kTimeOfDay = 6;  // like dates, a time before the reference date counting a day later
  static constexpr int kLastKind = kTimeOfDay;

  static constexpr int kLeft = 0;
  static constexpr int kRight = 1;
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

// Reads a date or time cell as seconds on one scale; nothing for a text that is not one.
using DateReader = std::function<std::optional<double>(const std::string&)>;
// The date reader of a plain table: "YYYY-MM-DD", optionally followed by
// "HH:MM" or "HH:MM:SS", or a time of day alone (on day 0), in the C locale.
std::optional<double> ReadIsoDateTime(const std::string& text);

// What date columns are compared with: the reader and the reference date of kind 6.
struct DateOrder {
  DateReader read = ReadIsoDateTime;
  std::optional<double> reference;
};

// Strict weak ordering of two cells of a column kind, so that a sort never
// depends on the order it meets equal cells in. Number, integer and date
// cells compare by value; a cell that holds no value sorts before every
// value, and such cells compare as text among themselves. Kind 4 cells are
// all equal.
bool CellLess(int kind, const std::string& a, const std::string& b, const DateOrder& dates = DateOrder());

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
  // Extra pixels around a cell's or header's text when sizing to contents,
  // unless the widget sets the insets it draws cells with.
  static constexpr int kCellMargin = 12;
  void SetCellMargin(int pixels) { cellMargin_ = pixels; }

  ListTable();

  // Rebuilds the columns from the shown entries and numbers them; the rows are
  // emptied. A sort kind outside 0 to 6 leaves the list unsortable.
  void SetColumns(std::vector<ColumnData>& table);
  // The description last given to SetColumns.
  const std::vector<ColumnData>& GetColumns() const { return description_; }
  // Copies the widths of the shown columns back into a description, in the order they are shown.
  void SaveColumnWidths(std::vector<ColumnData>& table) const;
  bool Sortable() const { return sortable_; }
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

  // Sorts as a click on the column's header: a repeat reverses the order.
  // Equal cells keep their order. Nothing happens in an unsortable list.
  void SortOnColumn(int column);
  // The reader of date columns; the widget gives the user's locale.
  void SetDateReader(DateReader read) { dates_.read = std::move(read); }
  // False, and the reference kept, when the text is not a date.
  bool SetReferenceDate(const std::string& text);

  // The check-box image of a row: 0 none, 1 clear, 2 ticked. A click on it swaps 1 and 2.
  void SetStateImage(int item, int image);
  int StateImage(int item) const;
  void ToggleStateImage(int item);

  // How a row's background is filled: the selection, or bands starting with the first row.
  enum class Shade { Selection, Band, Window };
  static Shade RowShade(int item, bool selected);

  // Moves a column before the column `to` (ColumnCount() for the end) with
  // its cells; false, nothing moved, for a drop on the column itself or just
  // right of it.
  bool MoveColumn(int from, int to);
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
    int stateImage = 0;
  };
  int HeaderWidth(const std::string& title) const;

  std::vector<ColumnData> description_;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  DateOrder dates_;
  bool sortable_ = true;
  Measure measure_;
  bool twoLineHeader_ = false;
  int cellMargin_ = kCellMargin;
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
// Where a dialog `size` long starts along one axis when it stands centred on its owner (from ownerStart,
// ownerSize long) and wholly on the screen (from screenStart, screenSize long): the centred start, moved
// onto the screen, its start edge kept when the dialog is longer than the screen.
int CentredOnOwner(int ownerStart, int ownerSize, int size, int screenStart, int screenSize);

}  // namespace platform
