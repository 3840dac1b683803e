// The headless parameter list: columns and styles, the current cell, and what keys, clicks, the wheel,
// tooltips and help do to it.
#include "dataflow/CEdListView.h"

#include <algorithm>

#include "dataflow/YAShell.h"

namespace {

// Decides which keys KeyDown may turn into the start of an edit. Digits, minus signs and decimal
// marks pass; letters do not, so they fall through to the cell's OnKey.
bool IsEditKey(int vk) {
  return (vk >= '0' && vk <= '9') || (vk >= 96 && vk <= 105)  // main keyboard and keypad digits
         || vk == 109 || vk == 110                            // keypad minus and decimal point
         || vk == 189 || vk == 190;                           // main-keyboard minus and full stop
}

// With a character width of 7, a width of 10 gives 70 pixels, -25 gives 25 and 0 stays 0.
int Pixels(int width, int charWidth) { return width > 0 ? width * charWidth : -width; }

}  // namespace

CEdListView::CEdListView() = default;

// The rows go while the list can still hear of its cells going; the menu's handler forgets the list.
CEdListView::~CEdListView() {
  RemoveAllRows();
  SetContextMenuHandler(nullptr);
}

void CEdListView::SetContextMenuHandler(YAContextMenuHandler* handler) {
  // Setting the same handler again must not clear its host; a different one is released before the
  // new one is attached.
  if (menuHandler_ == handler) return;
  if (menuHandler_) menuHandler_->ClearHost();
  menuHandler_ = handler;
  if (handler) handler->SetHost(this);
}

void CEdListView::ForgetContextMenuHandler(YAContextMenuHandler* handler) {
  // A notice from a handler that has already been replaced must not drop the current one.
  if (menuHandler_ == handler) menuHandler_ = nullptr;
}

// Replaces the columns as well as the metrics, so a SetColumns call made earlier is lost. At a
// character width of 7 the edges become 140, 259 and 273. Rows already added keep their height.
void CEdListView::SetFontMetrics(int averageCharWidth, int rowHeight) {
  charWidth_ = std::max(1, averageCharWidth);
  rowHeight_ = std::max(1, rowHeight);
  const int w = charWidth_;
  columnEdges_ = {w * 14 + 42, w * 14 + 42 + w * 17, w * 14 + 42 + w * 17 + 14};
  compactWidths_.assign(3, 0);
  ShowColumns(3);
}

// Each edge is the running sum of the widths, so edges never decrease: at 7 pixels a character,
// widths 14 and -20 give edges 140 and 160. Both arrays, where given, must hold `count` entries. A
// count below 1 or null widths changes nothing.
void CEdListView::SetColumns(int count, const int* widths, const int* compactWidths, int shown, int fitPane) {
  if (count < 1 || !widths) return;
  columnEdges_.assign(static_cast<std::size_t>(count), 0);
  compactWidths_.assign(static_cast<std::size_t>(count), 0);
  int edge = 42;
  for (int i = 0; i < count; ++i) {
    edge += Pixels(widths[i], charWidth_);
    columnEdges_[static_cast<std::size_t>(i)] = edge;
    if (compactWidths) compactWidths_[static_cast<std::size_t>(i)] = Pixels(compactWidths[i], charWidth_);
  }
  // The shown count and current column are cut to the new column count first, because a `shown` of
  // 0 makes ShowColumns return without touching them.
  if (shownColumns_ > count) shownColumns_ = count;
  if (currentColumn_ >= shownColumns_) currentColumn_ = shownColumns_ - 1;
  ShowColumns(shown >= 0 && shown <= count ? shown : count);
  // Repeated here for the same case of `shown` 0: the edges have changed, and ShowColumns has then
  // updated neither the width nor the layout.
  totalWidth_ = GetColumnEdge(shownColumns_ - 1);
  LayoutPass();
  if (fitPane) FitPaneWidth();
}

void CEdListView::ShowColumns(int n) {
  if (n <= 0 || n > GetColumnCount()) return;
  shownColumns_ = n;
  totalWidth_ = GetColumnEdge(n - 1);
  LayoutPass();
  if (currentColumn_ >= n) currentColumn_ = n - 1;
  Invalidate();
}

int CEdListView::GetColumnEdge(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return columnEdges_[static_cast<std::size_t>(column)];
}

int CEdListView::GetCompactWidth(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return compactWidths_[static_cast<std::size_t>(column)];
}

int CEdListView::SetListStyle(int set, int clear) {
  // Clearing comes before setting, so a bit in both masks ends up set: style 3 with set 4 and
  // clear 6 gives 5.
  listStyle_ = set | (listStyle_ & ~clear);
  return listStyle_;
}

void CEdListView::Enable(int on) {
  enabled_ = on != 0;
  Invalidate();
}

EdListRow* CEdListView::GetShownRow(int index) const {
  // The bound is the count of the last layout, not the vector's size: slots past the count can be
  // null or name old rows.
  if (index < 0 || index >= shownRowCount_) return nullptr;
  return shownRows_[static_cast<std::size_t>(index)];
}

void CEdListView::OnRowAdded(EdListRow* row, int height) {
  row->SetView(this);
  row->style = listStyle_;
  row->height = height > 0 ? height : rowHeight_;
  RecalcLayout();
}

void CEdListView::OnRowRemoving(EdListRow* row) {
  // Must come before the count is zeroed, since GetCurrentRow looks the row up through that count
  // and would then find nothing.
  if (hasCurrent_ && GetCurrentRow() == row) currentRow_ = 0;
  // The shown rows may name it until the next layout; none is shown meanwhile.
  shownRowCount_ = 0;
}

// Right edges are exclusive: with edges 140, 240 and 340, x 139 is column 0, 140 is column 1 and
// 340 gives -1. A negative x counts as column 0.
int CEdListView::ColumnAt(int x) const {
  for (int c = 0; c < shownColumns_; ++c)
    if (GetColumnEdge(c) > x) return c;
  return -1;
}

int CEdListView::ShownIndexOf(const EdListRow* row) const {
  for (int i = 0; i < shownRowCount_; ++i)
    if (shownRows_[static_cast<std::size_t>(i)] == row) return i;
  return -1;
}

// Can be null even while hasCurrent_ is set, as after a row removal until the next layout, so
// callers test the pointer.
EdListRow* CEdListView::GetCurrentRow() const { return hasCurrent_ ? GetShownRow(currentRow_) : nullptr; }

EdListSubItem* CEdListView::GetCurrentCell() const {
  EdListRow* row = GetCurrentRow();
  return row ? row->GetSubItem(currentColumn_) : nullptr;
}

EdListRect CEdListView::GetCursorRect() const {
  EdListRow* row = GetCurrentRow();
  if (!row) return {};
  const int left = currentColumn_ == 0 ? 1 : GetColumnEdge(currentColumn_ - 1) + 1;
  return {left, row->rect.top, GetColumnEdge(currentColumn_), row->rect.bottom};
}

void CEdListView::SelectCell(int shownIndex, int column) {
  if (!GetShownRow(shownIndex) || column < 0 || column >= shownColumns_) return;
  Select(shownIndex, column);
}

// Does not check its arguments; SelectCell does that for outside callers. The cursor rectangle is
// invalidated before and after the change, so both the old and the new cell repaint. The menu
// handler of the previous cell is let go.
void CEdListView::Select(int shownIndex, int column) {
  if (hasCurrent_) InvalidateListRect(GetCursorRect());
  currentRow_ = shownIndex;
  currentColumn_ = column;
  hasCurrent_ = 1;
  InvalidateListRect(GetCursorRect());
  SetContextMenuHandler(nullptr);
}

void CEdListView::SetClientSize(int width, int height) {
  clientWidth_ = std::max(0, width);
  clientHeight_ = std::max(0, height);
  // A larger client area lowers the furthest scroll position: with a layout height of 500, growing
  // the client from 200 to 400 pulls a scroll of 300 back to 100.
  ScrollTo(scrollX_, scrollY_);
}

void CEdListView::ScrollTo(int x, int y) {
  // The inner max keeps the upper bound from going below 0 when the layout is smaller than the
  // client, as std::clamp needs ordered bounds.
  const int nx = std::clamp(x, 0, std::max(0, layoutWidth_ - clientWidth_));
  const int ny = std::clamp(y, 0, std::max(0, layoutHeight_ - clientHeight_));
  if (nx == scrollX_ && ny == scrollY_) return;
  scrollX_ = nx;
  scrollY_ = ny;
  OnScrolled();
}

// Moves each axis only if an edge lies outside. With scroll 0 and a client height of 100, a
// rectangle ending at 118 scrolls to 18.
void CEdListView::EnsureVisible(const EdListRect& r) {
  int x = scrollX_, y = scrollY_;
  if (r.left < x)
    x = r.left;
  else if (r.right > x + clientWidth_)
    x += r.right - (x + clientWidth_);
  if (r.top < y)
    y = r.top;
  else if (r.bottom > y + clientHeight_)
    y += r.bottom - (y + clientHeight_);
  ScrollTo(x, y);
}

// HitTest answers 0 for a miss and 1 for the part that expands the row. A result of true keeps
// LButtonDown from calling TakeFocus afterwards.
bool CEdListView::Click(int x, int y) {
  EdListRow* row = nullptr;
  int index = -1, hit = 0;
  if (EdListRow* current = GetCurrentRow(); current && (hit = current->HitTest(x, y)) != 0) {
    row = current;
    index = currentRow_;
    // A click on the cell that is already current opens it, so the first click selects and the
    // next one edits.
    if (hit != 1 && GetCursorRect().Contains(x, y)) {
      if (EdListSubItem* cell = GetCurrentCell()) cell->BeginEdit(this);
      return true;
    }
  }
  for (int i = 0; !row && i < shownRowCount_; ++i) {
    if ((hit = shownRows_[static_cast<std::size_t>(i)]->HitTest(x, y)) != 0) {
      row = shownRows_[static_cast<std::size_t>(i)];
      index = i;
    }
  }
  if (!row) return true;
  if (hit == 1) {
    EdListRow* before = GetCurrentRow();
    const int expanded = row->ToggleExpanded();
    // Toggling changes which rows are shown, so the index found before it can no longer be used.
    index = ShownIndexOf(row);
    if (expanded) {
      int last = index;
      while (GetShownRow(last + 1) && GetShownRow(last + 1)->parent == row) ++last;
      if (last > index) {
        // Scrolls down far enough to show the last child, but never past the expanded row itself.
        // With a client height of 100 and the row's top at 90, a last bottom of 162 gives 62,
        // while 300 gives 90 rather than 200.
        const int wanted = std::min(GetShownRow(last)->rect.bottom - clientHeight_, row->rect.top);
        if (wanted > scrollY_) ScrollTo(scrollX_, wanted);
      }
    }
    if (!before) return false;
    bool inside = false;
    for (const EdListRow* r = before->parent; r && !inside; r = r->parent) inside = r == row;
    // The collapse has hidden the current row, so the collapsed ancestor becomes current in the
    // same column.
    if (!expanded && inside && !before->laidOut) {
      Select(index, currentColumn_);
      TakeFocus();
      return true;
    }
    // The current row is still shown but may have moved up or down, so its index is set anew.
    if (const int again = ShownIndexOf(before); again >= 0) Select(again, currentColumn_);
    return false;
  }
  const int column = ColumnAt(x);
  if (EdListSubItem* cell = column >= 0 ? row->GetSubItem(column) : nullptr) {
    // The right button selects even a cell that is not selectable, so that RButtonDown can find
    // its menu, and it does not activate the cell.
    if (cell->IsSelectable() || rightButton_) Select(index, column);
    if (!rightButton_ && cell->ActivatesOnClick()) cell->BeginEdit(this);
  }
  return false;
}

void CEdListView::LButtonDown(int x, int y) {
  if (!enabled_ || CountRows() == 0) return;
  // A click to the right of the last column counts as one in it: with a total width of 340, x 400
  // becomes 339.
  if (x >= totalWidth_) x = totalWidth_ - 1;
  if (EditorHasFocus() && !TakeFocusFromEditor()) return;
  if (!Click(x, y)) TakeFocus();
}

void CEdListView::LButtonDblClk(int x, int y) {
  if (!enabled_ || CountRows() == 0) return;
  if (x >= totalWidth_) x = totalWidth_ - 1;
  if (!(hasCurrent_ && GetCursorRect().Contains(x, y))) {
    LButtonDown(x, y);
    // The first click may already have opened an editor; a second BeginEdit must not follow.
    if (EditorHasFocus()) return;
  }
  if (hasCurrent_ && GetCursorRect().Contains(x, y))
    if (EdListSubItem* cell = GetCurrentCell()) cell->BeginEdit(this);
}

void CEdListView::RButtonDown(int x, int y, int screenX, int screenY) {
  if (!enabled_ || CountRows() == 0) return;
  if (x >= totalWidth_) x = totalWidth_ - 1;
  if (EditorHasFocus() && !TakeFocusFromEditor()) return;  // the editor kept its refused text
  // Set before LButtonDown because Click reads it, and held until the menu call returns.
  rightButton_ = 1;
  if (!(hasCurrent_ && GetCursorRect().Contains(x, y))) LButtonDown(x, y);
  YAContextMenuHandler* handler = nullptr;
  if (hasCurrent_ && GetCursorRect().Contains(x, y)) {
    if (EdListSubItem* cell = GetCurrentCell()) handler = cell->GetMenuHandler();
  } else {
    // A label has no cell, so a click on it leaves another row current: the row's own menu is the one
    // under the pointer, not the current row's.
    for (int i = 0; i < shownRowCount_ && !handler; ++i)
      if (EdListRow* row = shownRows_[static_cast<std::size_t>(i)]; row && row->HitTest(x, y))
        handler = row->GetMenuHandler();
  }
  if (handler) {
    // Comes after the selection, since Select drops the handler.
    SetContextMenuHandler(handler);
    handler->ShowContextMenu(screenX, screenY, GetMenuHost());
  }
  rightButton_ = 0;
}

bool CEdListView::KeyDown(int vk) {
  if (!enabled_) return false;
  if (EditorHasFocus() && !TakeFocusFromEditor()) return true;  // the editor kept its refused text
  if (CountRows() == 0 || shownRowCount_ == 0) return false;
  EdListSubItem* cell = GetCurrentCell();
  switch (vk) {
    case kLeft:
    case kRight:
      if (hasCurrent_) {
        // Clamping makes an arrow at the first or last column select the same cell again rather
        // than wrap.
        Select(currentRow_, std::clamp(currentColumn_ + (vk == kLeft ? -1 : 1), 0, shownColumns_ - 1));
        EnsureVisible(GetCursorRect());
      }
      break;
    case kUp:
    case kDown:
      if (hasCurrent_) {
        Select(std::clamp(currentRow_ + (vk == kUp ? -1 : 1), 0, shownRowCount_ - 1), currentColumn_);
        EnsureVisible(GetCursorRect());
        TakeFocus();
      }
      break;
    default:
      if (IsEditKey(vk)) {
        if (!cell || !(cell->GetCellFlags() & EdListSubItem::kTypingStartsEdit)) return false;
        // Held only while BeginEdit runs, so that an editor opened there can read the key that
        // started it through GetPendingKey.
        pendingKey_ = vk;
      } else if (vk != kReturn) {
        break;
      }
      {
        EdListRow* row = GetCurrentRow();
        const int started = cell ? cell->BeginEdit(this) : 0;
        pendingKey_ = 0;
        // When no edit starts in the first column, the key expands or collapses the row instead.
        if (!started && currentColumn_ == 0 && row) row->ToggleExpanded();
      }
      break;
  }
  // The cell may have gone with a re-laid list; it is looked up again.
  if (EdListSubItem* now = GetCurrentCell()) now->OnKey(vk);
  return true;
}

bool CEdListView::Wheel(int x, int y, int delta) {
  if (!enabled_) return true;  // a disabled list still scrolls
  if (delta == 0) return false;
  if (hasCurrent_ && GetCursorRect().Contains(x, y) && GetCurrentCell()) {
    if (EditorHasFocus() && !TakeFocusFromEditor()) return false;
    // Over the current cell the wheel acts as Page Up or Page Down on its value and the list stays
    // put; elsewhere it scrolls one row a call, whatever the size of delta.
    if (EdListSubItem* cell = GetCurrentCell()) cell->OnKey(delta > 0 ? kPageUp : kPageDown);
  } else if (hasFocus_) {
    ScrollTo(scrollX_, scrollY_ + (delta > 0 ? -rowHeight_ : rowHeight_));
  }
  return true;
}

void CEdListView::FocusGained() {
  if (hasFocus_) return;
  hasFocus_ = 1;
  if (hasCurrent_) InvalidateListRect(GetCursorRect());
}

void CEdListView::FocusLost() {
  if (!hasFocus_) return;
  hasFocus_ = 0;
  pendingKey_ = 0;
  if (hasCurrent_) InvalidateListRect(GetCursorRect());
}

int CEdListView::ToolHitTest(int x, int y, EdListRect* tool) const {
  const int column = ColumnAt(x);
  if (column < 0) return 0;
  for (int i = 0; i < shownRowCount_; ++i) {
    const EdListRow* row = shownRows_[static_cast<std::size_t>(i)];
    if (y < row->rect.top || y >= row->rect.bottom) continue;
    if (tool)
      *tool = {column == 0 ? 0 : GetColumnEdge(column - 1), row->rect.top, GetColumnEdge(column),
               row->rect.bottom};
    // Packs row and column into one number, with 1 added so that 0 can mean no tool: row 2, column
    // 1 gives 2050, which GetToolText takes apart again.
    return i * 1024 + column % 1024 + 1;
  }
  return 0;
}

std::string CEdListView::GetToolText(int toolId) {
  if (!enabled_ || toolId < 1) return std::string();
  const int index = (toolId - 1) / 1024, column = (toolId - 1) % 1024;
  EdListRow* row = GetShownRow(index);
  if (!row || column > shownColumns_) return std::string();
  // The first column is the row's label, which needs a tip only when it is cut off on screen.
  if (column == 0) return row->labelTruncated ? row->GetText() : std::string();
  EdListSubItem* cell = row->GetSubItem(column);
  return cell && cell->HasTip() ? cell->GetTipText() : std::string();
}

int CEdListView::GetCurrentHelpId() const {
  int id = 0;
  if (EdListSubItem* cell = GetCurrentCell()) id = cell->GetHelpId();
  // An id of 0 means none is set, so the search goes on from cell to row to list.
  if (id == 0)
    if (EdListRow* row = GetCurrentRow()) id = row->helpId;
  return id != 0 ? id : defaultHelpId_;
}

// Gives the row's own id without falling back to the list's, so 0 can mean either no row or a row
// without help.
int CEdListView::HelpHitTest(int x, int y) const {
  for (int i = 0; i < shownRowCount_; ++i)
    if (shownRows_[static_cast<std::size_t>(i)]->rect.Contains(x, y))
      return shownRows_[static_cast<std::size_t>(i)]->helpId;
  return 0;
}

void CEdListView::ShowCurrentHelp() const {
  YAHelpContext help;
  help.SetHelpId(GetCurrentHelpId());
  help.ShowHelp(true);
}

bool CEdListView::OpenTextEditor(ELStringSubItem*, const EdListRect&, const std::string&, unsigned) {
  return false;
}

bool CEdListView::OpenChoiceEditor(ELStringSubItem*, const EdListRect&, const std::vector<std::string>&, int,
                                   bool, const std::string&, int) {
  return false;
}

void CEdListView::ShowInfoTip(const EdListRect&, const std::string& title, const std::string& text, int) {
  tipShown_ = true;
  tipText_ = title.empty() ? text : title + "\n\n" + text;
}
