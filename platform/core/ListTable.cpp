// The sortable report list's rows, sort order, column sizing and the dialog widening it asks for.
#include "platform/core/ListTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// The whole cell must be a number; "12 MHz" or an empty cell is text.
bool CellNumber(const std::string& text, double* value) {
  const char* begin = text.c_str();
  const char* end = begin;
  const double x = ParseDoubleC(begin, &end);
  if (end == begin || std::isnan(x)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  *value = x;
  return true;
}

bool TextLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

bool SameText(const std::string& a, const std::string& b) { return !TextLess(a, b) && !TextLess(b, a); }

}  // namespace

bool CellLess(int kind, const std::string& a, const std::string& b) {
  if (kind != ColumnData::kNumber) return TextLess(a, b);
  double x = 0, y = 0;
  const bool aNumber = CellNumber(a, &x), bNumber = CellNumber(b, &y);
  if (aNumber != bNumber) return bNumber;
  return aNumber ? x < y : TextLess(a, b);
}

ListTable::ListTable() : measure_([](const std::string& s) { return 7 * static_cast<int>(s.size()); }) {}

void ListTable::SetColumns(std::vector<ColumnData>& table) {
  DeleteAllItems();
  columns_.clear();
  sortColumn_ = -1;
  ascending_ = true;
  for (ColumnData& c : table) {
    c.listColumn = -1;
    if (!c.shown) continue;
    c.listColumn = ColumnCount();
    columns_.push_back(Column{c.title, c.tooltip, c.width, c.format, c.kind});
  }
}

void ListTable::DeleteAllItems() { rows_.clear(); }

int ListTable::InsertItem(int index, const std::string& text, ListCtrlRowExtras* data) {
  index = std::clamp(index, 0, ItemCount());
  Row row;
  row.cells.assign(std::max<std::size_t>(columns_.size(), 1), std::string());
  row.cells[0] = text;
  row.data = data;
  rows_.insert(rows_.begin() + index, std::move(row));
  return index;
}

bool ListTable::SetItemText(int item, int column, const std::string& text) {
  if (item < 0 || item >= ItemCount() || column < 0 || column >= ColumnCount()) return false;
  rows_[item].cells[column] = text;
  return true;
}

std::string ListTable::ItemText(int item, int column) const {
  if (item < 0 || item >= ItemCount() || column < 0 || column >= static_cast<int>(rows_[item].cells.size()))
    return {};
  return rows_[item].cells[column];
}

ListCtrlRowExtras* ListTable::ItemData(int item) const {
  return item >= 0 && item < ItemCount() ? rows_[item].data : nullptr;
}

int ListTable::FindItem(const std::string& text, int start) const {
  for (int i = std::max(start + 1, 0); i < ItemCount(); ++i)
    if (SameText(rows_[i].cells[0], text)) return i;
  return -1;
}

void ListTable::Select(int item) {
  for (int i = 0; i < ItemCount(); ++i) rows_[i].selected = i == item;
}

int ListTable::SelectionMark() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (rows_[i].selected) return i;
  return -1;
}

void ListTable::SortOnColumn(int column) {
  if (column < 0 || column >= ColumnCount()) return;
  ascending_ = column == sortColumn_ ? !ascending_ : true;
  sortColumn_ = column;
  const int kind = columns_[column].kind;
  const bool up = ascending_;
  std::stable_sort(rows_.begin(), rows_.end(), [kind, column, up](const Row& a, const Row& b) {
    return up ? CellLess(kind, a.cells[column], b.cells[column])
              : CellLess(kind, b.cells[column], a.cells[column]);
  });
}

int ListTable::HeaderWidth(const std::string& title) const {
  const std::size_t cut = title.find('\n');
  if (!twoLineHeader_ || cut == std::string::npos) return measure_(title) + kCellMargin;
  return std::max(measure_(title.substr(0, cut)), measure_(title.substr(cut + 1))) + measure_("m");
}

void ListTable::AutoSizeColumns(int option) {
  if (option != 1) return;
  for (int c = 0; c < ColumnCount(); ++c) {
    int width = HeaderWidth(columns_[c].title);
    for (const Row& row : rows_) width = std::max(width, measure_(row.cells[c]) + kCellMargin);
    columns_[c].width = width;
  }
}

void ListTable::WidenColumn(int column, int pixels) {
  if (column >= 0 && column < ColumnCount()) columns_[column].width += pixels;
}

void ListTable::SetColumnWidth(int column, int pixels) {
  if (column >= 0 && column < ColumnCount()) columns_[column].width = std::max(pixels, 0);
}

int ListTable::GetTotalColumnWidth() const {
  int total = 0;
  for (const Column& c : columns_) total += c.width;
  return total;
}

DialogSpan WidenDialogForList(int left, int width, int listWidth, int neededWidth, int screenLeft,
                              int screenWidth) {
  DialogSpan span{left, width};
  if (listWidth >= neededWidth) return span;
  const int target = std::min(width + (neededWidth - listWidth), screenWidth * 9 / 10);
  const int half = (target - width) / 2;
  if (half <= 0) return span;
  const int screenRight = screenLeft + screenWidth;
  int right = left + width;
  auto moveRight = [&] {
    if (right + half < screenRight) right += half;
  };
  if (left - screenLeft > half)
    span.left = left - half;
  else
    moveRight();
  moveRight();
  span.width = right - span.left;
  return span;
}

}  // namespace platform
