// The sortable report list's rows, sort order, column sizing and the dialog widening it asks for.
#include "platform/core/ListTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numeric>

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// The whole cell must be a number; "12 MHz" or an empty cell is text.
bool CellNumber(const std::string& text, double* value) {
  const char* begin = text.c_str();
  const char* end = begin;
  const double x = ParseDoubleC(begin, &end);
  // NaN is refused because it compares false with every number, which would break the strict
  // ordering the sort relies on.
  if (end == begin || std::isnan(x)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  *value = x;
  return true;
}

bool TextLess(const std::string& a, const std::string& b) {
  // The casts matter: tolower is undefined for negative values, which a plain char can hold for
  // bytes above 127.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

bool SameText(const std::string& a, const std::string& b) { return !TextLess(a, b) && !TextLess(b, a); }

std::optional<double> NumberOf(const std::string& text) {
  double x = 0;
  if (!CellNumber(text, &x)) return std::nullopt;
  return x;
}

// The integer a cell starts with, after blanks: "12 dB" is 12, "x7" none.
std::optional<double> LeadingInteger(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  // from_chars accepts a minus sign but no plus, so a plus is stepped over here.
  if (*p == '+') ++p;
  long long value = 0;
  const auto [end, error] = std::from_chars(p, text.c_str() + text.size(), value);
  // A number too large for long long counts as no value, like a cell without digits. "12.7" gives
  // 12, since reading stops at the point.
  if (error != std::errc() || end == p) return std::nullopt;
  return static_cast<double>(value);
}

// Cells with a value sort after those without, which keep a text order among themselves.
bool ValueLess(const std::optional<double>& x, const std::optional<double>& y, const std::string& a,
               const std::string& b) {
  // When just one side has a value, the side without it is the lesser, so the answer is true
  // exactly when y has one.
  if (x.has_value() != y.has_value()) return y.has_value();
  return x ? *x < *y : TextLess(a, b);
}

// Reads exactly `digits` digits at `p` into `value`.
bool Digits(const char*& p, int digits, int* value) {
  *value = 0;
  for (int i = 0; i < digits; ++i, ++p) {
    // The terminating null is no digit either, so a short text ends the loop before anything past
    // its end is read.
    if (*p < '0' || *p > '9') return false;
    *value = *value * 10 + (*p - '0');
  }
  return true;
}

bool ReadTime(const char*& p, double* seconds) {
  int h = 0, m = 0, s = 0;
  if (!Digits(p, 2, &h) || *p++ != ':' || !Digits(p, 2, &m)) return false;
  // Seconds are optional, but a second colon must be followed by two digits. The comma steps over
  // the colon before reading them.
  if (*p == ':' && (++p, !Digits(p, 2, &s))) return false;
  if (h > 23 || m > 59 || s > 59) return false;
  *seconds = h * 3600.0 + m * 60.0 + s;
  return true;
}

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 first to round down to
  // their 400-year era.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. That date gives
  // era 4, year 369 and day 306: 584388 + 135080 - 719468 = 0.
  return static_cast<long long>(era) * 146097 + doe - 719468;
}

bool ValidDate(int y, int m, int d) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The table allows 29 days in February; only leap years may use the last one.
  return m != 2 || d <= 28 || leap;
}

}  // namespace

std::optional<double> ReadIsoDateTime(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  double seconds = 0;
  // The first two characters are tested before p[2] is read, so a shorter text isn't read past its
  // end.
  if (p[0] != '\0' && p[1] != '\0' && p[2] == ':') {
    if (!ReadTime(p, &seconds)) return std::nullopt;
  } else {
    int y = 0, m = 0, d = 0;
    if (!Digits(p, 4, &y) || *p++ != '-' || !Digits(p, 2, &m) || *p++ != '-' || !Digits(p, 2, &d) ||
        !ValidDate(y, m, d))
      return std::nullopt;
    seconds = static_cast<double>(DaysFromCivil(y, m, d)) * 86400.0;
    if (*p == ' ' || *p == 'T') {
      // The time is read through its own pointer, so a failed attempt leaves p at the separator.
      // Trailing blanks then still pass, while other text is refused by the end test below.
      const char* time = p + 1;
      double t = 0;
      if (ReadTime(time, &t)) {
        seconds += t;
        p = time;
      }
    }
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return std::nullopt;
  return seconds;
}

bool CellLess(int kind, const std::string& a, const std::string& b, const DateOrder& dates) {
  switch (kind) {
    case ColumnData::kCaseText:
      return a < b;
    case ColumnData::kInteger:
      return ValueLess(LeadingInteger(a), LeadingInteger(b), a, b);
    case ColumnData::kUnsorted:
      // False in both directions makes all cells equal, so the stable sort leaves the rows as they
      // are.
      return false;
    case ColumnData::kNumber:
      return ValueLess(NumberOf(a), NumberOf(b), a, b);
    case ColumnData::kDate:
    case ColumnData::kTimeOfDay: {
      // With a reference of 20:00 (72000), a time of 01:00 (3600) becomes 90000 and sorts after
      // 23:00 (82800). Without a reader no cell has a value, and the column sorts as text.
      auto read = [&](const std::string& text) {
        std::optional<double> t = dates.read ? dates.read(text) : std::nullopt;
        if (t && (std::isnan(*t) || std::isinf(*t))) t.reset();
        // Times before the reference date belong to the day after it.
        if (t && kind == ColumnData::kTimeOfDay && dates.reference && *t < *dates.reference) *t += 86400.0;
        return t;
      };
      return ValueLess(read(a), read(b), a, b);
    }
    default:
      return TextLess(a, b);
  }
}

ListTable::ListTable() : measure_([](const std::string& s) { return 7 * static_cast<int>(s.size()); }) {}

void ListTable::SetColumns(std::vector<ColumnData>& table) {
  // Rows hold one cell per old column, so they go before the columns change.
  DeleteAllItems();
  columns_.clear();
  sortColumn_ = -1;
  ascending_ = true;
  sortable_ = true;
  for (ColumnData& c : table) {
    c.listColumn = -1;
    if (!c.shown) continue;
    c.listColumn = ColumnCount();
    // One column of unknown kind switches off sorting for the whole list, not just for itself.
    if (c.kind < 0 || c.kind > ColumnData::kLastKind) sortable_ = false;
    columns_.push_back(Column{c.title, c.tooltip, c.width, c.format, c.kind});
  }
  // Copied after the loop so that the kept description includes the list column numbers just
  // assigned.
  description_ = table;
}

void ListTable::SaveColumnWidths(std::vector<ColumnData>& table) const {
  int shown = 0;
  for (ColumnData& c : table) {
    if (!c.shown) continue;
    if (shown >= ColumnCount()) break;
    c.width = columns_[shown++].width;
  }
}

void ListTable::DeleteAllItems() { rows_.clear(); }

int ListTable::InsertItem(int index, const std::string& text, ListCtrlRowExtras* data) {
  // A negative index inserts at the top and one past the end appends.
  index = std::clamp(index, 0, ItemCount());
  Row row;
  // Every column gets a cell, empty until set, so sorting and sizing can index any column. At
  // least one exists even without columns, as the text goes into cell 0.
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
  // An index outside the list matches no row and so clears the selection.
  for (int i = 0; i < ItemCount(); ++i) rows_[i].selected = i == item;
}

int ListTable::SelectionMark() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (rows_[i].selected) return i;
  return -1;
}

void ListTable::SortOnColumn(int column) {
  if (!sortable_ || column < 0 || column >= ColumnCount()) return;
  ascending_ = column == sortColumn_ ? !ascending_ : true;
  sortColumn_ = column;
  const int kind = columns_[column].kind;
  const bool up = ascending_;
  const DateOrder& dates = dates_;
  std::stable_sort(rows_.begin(), rows_.end(), [kind, column, up, &dates](const Row& a, const Row& b) {
    // Descending order swaps the arguments instead of negating the result: negation would call
    // equal cells less than each other, which the sort doesn't allow, and would lose their order.
    return up ? CellLess(kind, a.cells[column], b.cells[column], dates)
              : CellLess(kind, b.cells[column], a.cells[column], dates);
  });
}

bool ListTable::SetReferenceDate(const std::string& text) {
  const std::optional<double> date = dates_.read ? dates_.read(text) : std::nullopt;
  if (!date || !std::isfinite(*date)) return false;
  dates_.reference = date;
  return true;
}

void ListTable::SetStateImage(int item, int image) {
  if (item >= 0 && item < ItemCount() && image >= 0 && image <= 2) rows_[item].stateImage = image;
}

int ListTable::StateImage(int item) const {
  return item >= 0 && item < ItemCount() ? rows_[item].stateImage : 0;
}

void ListTable::ToggleStateImage(int item) {
  // A row without an image (0) becomes ticked or clear by the same rule: anything but 1 turns into
  // 1.
  if (item >= 0 && item < ItemCount()) rows_[item].stateImage = rows_[item].stateImage == 1 ? 2 : 1;
}

ListTable::Shade ListTable::RowShade(int item, bool selected) {
  if (selected) return Shade::Selection;
  return item % 2 == 0 ? Shade::Band : Shade::Window;
}

bool ListTable::MoveColumn(int from, int to) {
  const int n = ColumnCount();
  // `to` names the gap before a column, so both `from` and `from` + 1 are where the column already
  // stands.
  if (from < 0 || from >= n || to < 0 || to > n || to == from || to == from + 1) return false;
  // One rotation serves the columns, every row's cells and the sorted column's index.
  auto move = [from, to](auto& v) {
    if (to > from)
      std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to);
    else
      std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
  };
  move(columns_);
  for (Row& row : rows_) {
    // Short rows are padded first, since the rotation reaches up to the column count.
    row.cells.resize(std::max<std::size_t>(row.cells.size(), n));
    move(row.cells);
  }
  if (sortColumn_ >= 0) {
    // Each entry starts as its own index; after the move, the place where the old index is found
    // is the new one. Moving 0 to 3 among four gives 1 2 0 3, so a sort on column 0 becomes one on
    // column 2.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    move(order);
    sortColumn_ = static_cast<int>(std::find(order.begin(), order.end(), sortColumn_) - order.begin());
  }
  return true;
}

int ListTable::HeaderWidth(const std::string& title) const {
  const std::size_t cut = title.find('\n');
  if (!twoLineHeader_ || cut == std::string::npos) return measure_(title) + cellMargin_;
  // A two-line header needs room for its wider line only, plus the width of one "m" in place of
  // the cell margin.
  return std::max(measure_(title.substr(0, cut)), measure_(title.substr(cut + 1))) + measure_("m");
}

void ListTable::AutoSizeColumns(int option) {
  if (option != 1) return;
  for (int c = 0; c < ColumnCount(); ++c) {
    int width = HeaderWidth(columns_[c].title);
    for (const Row& row : rows_) width = std::max(width, measure_(row.cells[c]) + cellMargin_);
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
  // For left 200, width 400, a list 200 pixels short and a screen from 0 to 1000, the target is
  // 600 and half is 100: the dialog then spans 100 to 700.
  const int target = std::min(width + (neededWidth - listWidth), screenWidth * 9 / 10);
  const int half = (target - width) / 2;
  // Nothing is left to share out when the dialog already has 9/10 of the screen or would grow by a
  // single pixel.
  if (half <= 0) return span;
  const int screenRight = screenLeft + screenWidth;
  int right = left + width;
  auto moveRight = [&] {
    if (right + half < screenRight) right += half;
  };
  // Without room on the left, that half is tried on the right too, so the right edge may move
  // twice. A step that would reach the screen's edge is skipped, leaving the dialog narrower than
  // the target.
  if (left - screenLeft > half)
    span.left = left - half;
  else
    moveRight();
  moveRight();
  span.width = right - span.left;
  return span;
}

int CentredOnOwner(int ownerStart, int ownerSize, int size, int screenStart, int screenSize) {
  const int centred = ownerStart + (ownerSize - size) / 2;
  // The upper limit is applied first so that the screen's start wins when the dialog is too long.
  // An owner at 900, 200 long, centres a 400 dialog at 800, which a screen of 1000 pulls back to
  // 600.
  return std::max(screenStart, std::min(centred, screenStart + screenSize - size));
}

}  // namespace platform
