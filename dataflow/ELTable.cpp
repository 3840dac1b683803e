// The table's cells, their rows in the parameter list, resizing with or without the old values, and the text
// form.
#include "dataflow/ELTable.h"

#include <algorithm>

// Keeps a grid of numeric cells in one row-by-row array and mirrors it into the rows of a list
// view. A change of size runs through RebuildCells, which makes new cells from the two prototypes,
// and then RebuildRows, which shows them in list rows when a view is attached. A cell's change
// comes back through CheckUpdate and goes to the owner under the table's id. Prototypes must be
// set up before the cells are made, because a cell copies its prototype only once.
ELTable::ELTable() {
  firstPrototype_.Init(nullptr, this, -1, nullptr, 0, 0, 0);
  otherPrototype_.Init(nullptr, this, -1, nullptr, 0, 0, 0);
}

// The cells go before the view's rows do, so no cell is left pointing at a parameter.
ELTable::~ELTable() = default;

void ELTable::Init(const char* title, YAUpdateSource* owner, int id, int reserved) {
  SetTitle(title);
  owner_ = owner;
  id_ = id;
  reserved_ = reserved;
}

void ELTable::SetTitle(const char* title) {
  title_ = title ? title : "";
  if (titleRow_) titleRow_->SetText(title_, 1);
}

void ELTable::SetColumnTitle(const char* text, int column, int count) {
  if (count < 0) count = 0;
  if (static_cast<int>(columnTitles_.size()) != count)
    columnTitles_.assign(static_cast<std::size_t>(count), "");
  if (column >= 0 && column < count) columnTitles_[static_cast<std::size_t>(column)] = text ? text : "";
  RebuildHeader();
}

ELDouble* ELTable::GetCell(int row, int column) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
  // SetColumns changes the count without remaking the cells, so the index can pass the array's
  // end: a 2 by 3 table set to 4 columns puts row 1, column 3 at index 7 of 6 cells.
  const std::size_t i = static_cast<std::size_t>(column + row * columns_);
  return i < cells_.size() ? cells_[i].get() : nullptr;
}

void ELTable::SetRows(int n, int keepValues) {
  if (n < 0) n = 0;
  if (n == rows_) return;
  if (!keepValues) {
    rows_ = n;
    RebuildCells(1);
    return;
  }
  Vector<double> old;
  // The values must be read before RebuildCells replaces the cells. They return by flat index, so
  // with an unchanged column count each stays in its row; added rows keep what the prototype gave
  // them.
  GetValues(&old);
  rows_ = n;
  RebuildCells(1);
  const int kept = std::min(old.n, static_cast<int>(cells_.size()));
  for (int i = 0; i < kept; ++i) cells_[static_cast<std::size_t>(i)]->SetValue(old[i], 1);
}

void ELTable::SetValues(const Vector<double>& values, int columns, int notify) {
  if (columns < 0) columns = 0;
  // An incomplete last row is dropped: 7 values in 3 columns make 2 rows and the seventh is
  // ignored. Zero columns mean zero rows, without a division.
  const int rows = columns > 0 ? std::max(values.n, 0) / columns : 0;
  const bool resized = rows != rows_ || columns != columns_;
  if (resized) {
    rows_ = rows;
    columns_ = columns;
    // The list rows wait until the values are in, so RebuildRows shows the new cells with their
    // final values.
    RebuildCells(0);
  }
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i]->SetValue(values[static_cast<int>(i)], 1);
  if (resized) RebuildRows();
  if (view_) view_->Invalidate();
  if (notify) NotifyOwner();
}

int ELTable::GetValues(Vector<double>* out) const {
  if (!out) return columns_;
  out->dimension(static_cast<int>(cells_.size()));
  for (std::size_t i = 0; i < cells_.size(); ++i) (*out)[static_cast<int>(i)] = cells_[i]->Value();
  return columns_;
}

void ELTable::SetCellValue(int row, int column, double value, int notify) {
  // A negative index matches every row or column, but two of them are refused rather than taken as
  // the entire table.
  if (row < 0 && column < 0) return;
  for (int r = 0; r < rows_; ++r) {
    if (row >= 0 && r != row) continue;
    for (int c = 0; c < columns_; ++c) {
      if (column >= 0 && c != column) continue;
      if (ELDouble* cell = GetCell(r, c)) cell->SetValue(value, notify);
    }
  }
}

void ELTable::GetText(std::string* out, char separator, int separatorAtEnd) const {
  if (!out) return;
  out->clear();
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      if (c > 0) *out += separator;
      const std::size_t i = static_cast<std::size_t>(c + r * columns_);
      if (i < cells_.size()) *out += cells_[i]->GetPlainText();
    }
    // The last row gets no closing separator: with ';' the rows 1, 2 and 3, 4 give "1;2;" and
    // "3;4", each followed by a line feed.
    if (separatorAtEnd && r + 1 < rows_) *out += separator;
    *out += '\n';
  }
}

void ELTable::AttachView(CEdListView* view, int parentRow) {
  // The old rows are forgotten, not deleted, so a null view simply detaches the table. Data rows
  // for a new view come with the next rebuild.
  DropRows();
  if (!view) return;
  view_ = view;
  CreateTitleRows(parentRow);
  view_->SetTabVisible((flags_ & kShown) != 0);
}

void ELTable::SetShown(int shown) {
  if (view_) view_->SetTabVisible(shown);
  flags_ = shown ? (flags_ | kShown) : (flags_ & ~kShown);
}

void ELTable::ExpandTitle(int expand) {
  if (titleRow_) titleRow_->SetExpanded(expand);
}

int ELTable::NotifyOwner() { return owner_ ? owner_->CheckUpdate(id_) : 0; }

int ELTable::CheckUpdate(int) { return NotifyOwner(); }

// The rows belong to the list and may go with it: once the table lets the list go it must not write to
// them. The cells stay bound to their old cells until the next rebuild; a cell that goes first unbinds
// itself, and so does a list cell that goes first.
void ELTable::DropRows() {
  view_ = nullptr;
  titleRow_ = nullptr;
  headerRow_ = nullptr;
  dataRows_.clear();
}

void ELTable::CreateTitleRows(int parentRow) {
  titleRow_ = view_->AddRow(title_.c_str(), parentRow, -1, -2);
  headerRow_ = titleRow_ ? view_->AddRow("", titleRow_->id, -1, -2) : nullptr;
}

void ELTable::RebuildHeader() {
  if (!headerRow_) return;
  if (columnTitles_.empty()) {
    headerRow_->SetVisible(0);
    return;
  }
  headerRow_->DeleteSubItems();
  for (std::size_t i = 0; i < columnTitles_.size(); ++i) {
    if (columnTitles_[i].empty()) continue;
    // Row cells start at column 1, so title 0 goes there; RebuildRows shifts the values alike,
    // which keeps them under their headings.
    auto cell = std::make_unique<ELStringSubItem>(static_cast<int>(i) + 1);
    cell->SetText(columnTitles_[i]);
    headerRow_->AddSubItem(std::move(cell));
  }
  headerRow_->SetVisible(1);
}

void ELTable::RebuildCells(int refreshRows) {
  const int count = rows_ > 0 && columns_ > 0 ? rows_ * columns_ : 0;
  std::vector<std::unique_ptr<ELDouble>> fresh;
  fresh.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto cell = std::make_unique<ELDouble>();
    // With 3 columns, indexes 0, 3 and 6 start a row and copy the first prototype.
    const ELDouble& prototype = i % columns_ == 0 ? firstPrototype_ : otherPrototype_;
    cell->CopyFrom(prototype, i + kCellIdBase, 1);
    fresh.push_back(std::move(cell));
  }
  // The old cells now live in fresh until this function returns, so the list cells that
  // RebuildRows deletes can still report to the parameters they were bound to.
  cells_.swap(fresh);
  if (refreshRows && view_) RebuildRows();
}

void ELTable::RebuildRows() {
  if (!view_) return;
  RebuildHeader();
  for (auto& cell : cells_) cell->DetachAllViews();
  for (EdListRow* row : dataRows_) row->DeleteSubItems();
  if (rows_ >= static_cast<int>(dataRows_.size())) {
    int wanted = rows_;
    // Rounds up to a full block of rows: 5 rows at granularity 4 give 5 + 4 - 0 - 1 = 8, and 4
    // rows give 4 + 4 - 3 - 1 = 4.
    if (granularity_ > 0 && rows_ > 0) wanted = rows_ + granularity_ - ((rows_ - 1) % granularity_) - 1;
    while (static_cast<int>(dataRows_.size()) < wanted) {
      EdListRow* row = titleRow_ ? view_->AddRow("", titleRow_->id, -1, -2) : nullptr;
      if (!row) break;
      dataRows_.push_back(row);
    }
  }
  for (int r = 0; r < rows_ && r < static_cast<int>(dataRows_.size()); ++r) {
    EdListRow* row = dataRows_[static_cast<std::size_t>(r)];
    for (int c = 0; c < columns_; ++c)
      if (ELDouble* cell = GetCell(r, c)) cell->AddValueCell(row, c + 1);
    row->SetVisible(1);
  }
  // Surplus rows are hidden, not removed, and serve again when the table grows.
  for (std::size_t r = static_cast<std::size_t>(std::max(rows_, 0)); r < dataRows_.size(); ++r)
    dataRows_[r]->SetVisible(0);
  view_->RecalcLayout();
}
