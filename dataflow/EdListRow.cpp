// Cells of a headless list row: ownership by column and icon state.
#include "dataflow/EdListRow.h"

#include <algorithm>

#include "dataflow/YAStringSource.h"

void EdListSubItem::SetReadOnly(int readOnly) {
  if (readOnly)
    cellFlags_ |= kReadOnly;
  else
    cellFlags_ &= ~kReadOnly;
}

ELStringSubItem::~ELStringSubItem() {
  if (YAStringSource* source = GetSource()) source->OnListCellDeleted(this);
}

ELIconSubItem::~ELIconSubItem() {
  if (YAStringSource* source = source_) {
    Unbind();
    source->OnListCellDeleted(this);
  }
}

void ELIconSubItem::Bind(YAStringSource* source, int tag, EdListRow* row) {
  source_ = source;
  tag_ = tag;
  row_ = row;
  SetReadOnly(source ? source->IsIconReadOnly(tag) : 0);
}

void ELIconSubItem::ShowIcon(int redraw) {
  shown_ = active_ = true;
  if (redraw) Redraw();
}

void ELIconSubItem::HideIcon(int redraw) {
  shown_ = active_ = false;
  if (redraw) Redraw();
}

void ELIconSubItem::ShowInactive(int redraw) {
  shown_ = true;
  active_ = false;
  if (redraw) Redraw();
}

void ELIconSubItem::MakeActive(int active) {
  if (active_ == (active != 0)) return;
  active_ = active != 0;
  Redraw();
}

int ELIconSubItem::Click() { return active_ && source_ ? source_->Notify(tag_, 2, 0) : 0; }

std::string ELIconSubItem::GetText() const { return source_ ? source_->GetIconText(tag_) : std::string(); }

void ELIconSubItem::Unbind() {
  source_ = nullptr;
  tag_ = 0;
  row_ = nullptr;
}

void ELIconSubItem::SetImage(int image, int redraw) {
  image_ = image;
  if (redraw) Redraw();
}

void ELIconSubItem::Redraw() {
  if (row_) row_->RedrawCell(this);
}

void EdListRow::DeleteSubItems() {
  // Moved out first: a cell's destructor may reach back into the row.
  auto cells = std::move(cells_);
  cells_.clear();
  cells.clear();
}

int EdListRow::AddSubItem(std::unique_ptr<EdListSubItem> cell) {
  if (!cell || GetSubItem(cell->GetColumn())) return 0;
  cell->SetOwnerRow(this);
  cells_.push_back(std::move(cell));
  return 1;
}

EdListSubItem* EdListRow::GetSubItem(int column) const {
  auto it = std::find_if(cells_.begin(), cells_.end(),
                         [column](const auto& c) { return c->GetColumn() == column; });
  return it == cells_.end() ? nullptr : it->get();
}

void EdListRow::SetText(const std::string& text, int) { text_ = text; }

int EdListRow::SetVisible(int show) {
  const int was = listed_;
  listed_ = show != 0;
  return was;
}

void EdListRow::RedrawCell(EdListSubItem*) {}
