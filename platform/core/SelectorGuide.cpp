// The "Select Device" list: column specification, text rows, base filling and the chosen row.
#include "platform/core/SelectorGuide.h"

#include <algorithm>

namespace platform {

// Returns one field more than there are tabs, so callers may read fields[0] without a check.
// "A\t\tB" gives "A", "" and "B", and a trailing tab adds an empty last field.
std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', start);
    fields.push_back(text.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::optional<SelectorLayout> LayOutSelectorGuide(int cx, int cy, int w, int h, int H, int S) {
  if (cy < 3 * H || cx < 4 * w) return std::nullopt;
  SelectorLayout l;
  // Cancel is fixed to the bottom right corner and each later rectangle is derived from earlier
  // ones, so the order matters. With cx 400, cy 300, w 75, h 23, H 40 and S 15, cancel is {305,
  // 269, 380, 292}, the hint starts at 252, the status line at 235, and the list ends at 230.
  l.cancel = {cx - 20 - w, cy - 8 - h, cx - 20, cy - 8};
  l.help = {l.cancel.left, l.cancel.top - 5 - h, l.cancel.right, l.cancel.top - 5};
  l.ok = {l.cancel.left - 10 - w, l.cancel.top, l.cancel.left - 10, l.cancel.bottom};
  l.hint = {5, l.cancel.bottom - H, l.ok.left - 5, l.cancel.bottom};
  l.status = {3, l.hint.top - 2 - S, l.help.left - 2, l.hint.top - 2};
  l.list = {5, 5, cx - 5, l.status.top - 5};
  return l;
}

// Drops all titles and tooltips, so it has to run before they are set. A negative count becomes 0,
// and both setters then do nothing.
void SelectorGuide::SetColumnCount(int n) {
  columnCount = std::max(n, 0);
  columns.assign(static_cast<std::size_t>(columnCount), ColumnData{});
  for (ColumnData& c : columns) c.width = 50;
}

// Needs at least one column, which both callers check first. With three columns, fields 0 to 4 go
// to columns 0, 1, 2, 2, 2.
int SelectorGuide::FieldColumn(std::size_t field) const {
  return static_cast<int>(std::min<std::size_t>(field, static_cast<std::size_t>(columnCount - 1)));
}

void SelectorGuide::SetColumnTitles(const std::string& specification) {
  if (columnCount <= 0) return;
  const std::vector<std::string> fields = SplitTabs(specification);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ColumnData& c = columns[FieldColumn(i)];
    const std::string& field = fields[i];
    // Surplus fields reach the last column again, so what an earlier field set is reset first.
    // With two columns, "A\t$B\t~C" leaves column 1 a hidden text column titled "C".
    c.shown = 1;
    c.kind = ColumnData::kText;
    if (field.empty()) {
      c.shown = 0;
      c.title.clear();
    } else if (field[0] == '$') {
      c.kind = ColumnData::kNumber;
      c.title = field.substr(1);
    } else if (field[0] == '~') {
      c.shown = 0;
      c.title = field.substr(1);
    } else {
      c.title = field;
    }
    c.width = 50;
    // Titles wipe tooltips, so SetColumnTooltips has to come afterwards.
    c.tooltip.clear();
  }
}

void SelectorGuide::SetColumnTooltips(const std::string& tooltips) {
  if (columnCount <= 0) return;
  const std::vector<std::string> fields = SplitTabs(tooltips);
  for (std::size_t i = 0; i < fields.size(); ++i) columns[FieldColumn(i)].tooltip = fields[i];
}

void SelectorGuide::SetRows(const std::vector<std::string>* texts, int preselect) {
  // Rows accumulate over calls, so `preselect` counts from the first row ever added.
  if (texts) rows.insert(rows.end(), texts->begin(), texts->end());
  selectedRowId = preselect;
}

int SelectorGuide::FillList(ListTable& list, StatusBoxFactory* /*status*/) {
  list.SetColumns(columns);
  // Sized in full before the loop, because the items receive pointers into this vector and growing
  // it would move the elements.
  rowExtras.assign(rows.size(), ListCtrlRowExtras{});
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> fields = SplitTabs(rows[r]);
    rowExtras[r].RowId = static_cast<int>(r);
    const int item = list.InsertItem(static_cast<int>(r), fields[0], &rowExtras[r]);
    for (std::size_t f = 1; f < fields.size(); ++f)
      if (!list.SetItemText(item, static_cast<int>(f), fields[f])) break;
  }
  if (selectedRowId >= 0) {
    // The row number serves as item index only until FinishFill sorts the list, so the selection
    // comes first.
    selectedItem = selectedRowId;
    SelectRow(list, selectedItem);
  }
  FinishFill(list);
  listFilled = 1;
  return 1;
}

void SelectorGuide::FinishFill(ListTable& list) {
  list.AutoSizeColumns(1);
  list.WidenColumn(0, 5);
  list.SortOnColumn(0);
}

// Sorting separates item positions from row numbers, so the identifier comes from the data
// attached to the item. Without such data it becomes -1; if the list was never filled, the
// preselected identifier stays.
void SelectorGuide::Accept(const ListTable& list) {
  selectedItem = list.SelectionMark();
  if (!listFilled) return;
  selectedRowId = -1;
  if (const ListCtrlRowExtras* data = list.ItemData(selectedItem)) selectedRowId = data->RowId;
}

}  // namespace platform
