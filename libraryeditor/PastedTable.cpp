// The checks of a pasted table, in the order their messages are given.
#include "libraryeditor/PastedTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Turns clipboard text into a two-column table of numbers, and cells back into text.
// CheckPastedTable first judges the shape by counting tabs and line feeds, then Cells splits the
// text, ReadNumber converts the cells, and the order and range rules run last. A failed check sets
// the message and returns 0.
bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trimmed(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// The cells of the text, tabs and line feeds both ending a cell.
std::vector<std::string> Cells(const std::string& text) {
  std::vector<std::string> cells(1);
  for (char c : text) {
    if (c == '\t' || c == '\n')
      cells.emplace_back();
    else
      cells.back() += c;
  }
  for (std::string& c : cells) c = Trimmed(c);
  return cells;
}

// A whole cell as one finite number in the C locale.
bool ReadNumber(const std::string& cell, double& value) {
  const char* first = cell.data();
  const char* last = first + cell.size();
  // std::from_chars accepts no leading plus sign, so it is stepped over; a cell of just "+" then
  // fails as empty.
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, value);
  // The end test refuses trailing text such as "12abc", and isfinite refuses "inf" and "nan",
  // which from_chars would accept.
  return error == std::errc() && end == last && std::isfinite(value);
}

}  // namespace

int CheckPastedTable(const std::string& text, PastedTableKind kind, std::vector<double>& values,
                     std::string& message) {
  const bool pn = kind == PastedTableKind::kPhaseNoise;
  const std::string bad = pn ? "Bad PN table format - " : "Bad tuning table format - ";
  message.clear();
  const long lineFeeds = std::count(text.begin(), text.end(), '\n');
  const std::size_t lastLine = text.rfind('\n');
  const std::string tail = lastLine == std::string::npos ? text : text.substr(lastLine + 1);
  // A last line without a line feed counts as a row only if it holds a tab. Both "1\t2\n3\t4" and
  // the same text with a final line feed give 2 rows and 2 tabs, so one tab per row.
  const long rows = lineFeeds + (tail.find('\t') != std::string::npos ? 1 : 0);
  const long tabs = std::count(text.begin(), text.end(), '\t');
  if (rows < 2) {
    message = bad + "less than 2 rows";
    return 0;
  }
  if (tabs % rows != 0) {
    message = bad + "not a regular array";
    return 0;
  }
  if (tabs / rows != 1) {
    message = bad + "not 2 columns";
    return 0;
  }
  // 250 rows make exactly 500 cells and pass; 251 rows are refused.
  if (2 * rows > kMaxPastedCells) {
    message = bad + "too many cells (>500)";
    return 0;
  }
  const std::vector<std::string> cells = Cells(text);
  std::vector<double> read(static_cast<std::size_t>(2 * rows));
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (i >= cells.size()) {
      message = "Bad format";
      return 0;
    }
    if (!ReadNumber(cells[i], read[i])) {
      message = "Bad format in cell:\n      \"" + cells[i] + "\"";
      return 0;
    }
  }
  bool orderBad = false, rangeBad = false;
  if (pn) {
    for (long r = 0; r < rows; ++r) {
      const double offset = read[static_cast<std::size_t>(2 * r)];
      const double noise = read[static_cast<std::size_t>(2 * r + 1)];
      if (r > 0 && offset < read[static_cast<std::size_t>(2 * r - 2)]) orderBad = true;
      if (noise > 0 || noise < -200) rangeBad = true;
    }
    if (rangeBad)
      message = "Bad PN table data - phase noise < -200dBc/Hz or > 0dBc/Hz";
    else if (orderBad)
      message = bad + "frequencies not increasing";
  } else {
    // The first two rows set the direction that the rest must keep: 100, 120, 110 starts rising,
    // so the 110 sets rangeBad. Equal neighbours pass. Indexes 1 and 3 exist because fewer than 2
    // rows was refused above.
    const bool rising = read[3] > read[1];
    for (long r = 1; r < rows; ++r) {
      const double v = read[static_cast<std::size_t>(2 * r)],
                   before = read[static_cast<std::size_t>(2 * r - 2)];
      const double f = read[static_cast<std::size_t>(2 * r + 1)],
                   fBefore = read[static_cast<std::size_t>(2 * r - 1)];
      if (v < before) orderBad = true;
      if (rising ? f < fBefore : f > fBefore) rangeBad = true;
    }
    if (orderBad)
      message = bad + "voltages not increasing";
    else if (rangeBad)
      message = bad + "frequencies not monotonic";
  }
  if (!message.empty()) return 0;
  // The numbers were read into a local vector, so a failure at any earlier step leaves the
  // caller's values untouched.
  values.swap(read);
  return 1;
}

std::string TableText(const std::vector<std::string>& cells, int columns) {
  std::string text;
  if (columns <= 0) return text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    text += cells[i];
    text += (i + 1) % static_cast<std::size_t>(columns) == 0 ? '\n' : '\t';
  }
  return text;
}
