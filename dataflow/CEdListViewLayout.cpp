// The layout pass of the parameter list: every shown row placed top to bottom with its box, icon, label
// and cells.
#include <algorithm>

#include "dataflow/CEdListView.h"

namespace {

// The expander box: half a row image, made odd; a quarter and a half of it.
constexpr int kBox = CEdListView::kRowImageSize / 2 + ((CEdListView::kRowImageSize / 2) % 2 == 0 ? 1 : 0);
// kBox is odd so that kHalf falls on a true middle pixel. With a row image of 16, for example,
// half is 8, the box becomes 9, kQuarter is 2 and kHalf is 4, with 4 pixels on either side of the
// centre.
constexpr int kQuarter = kBox / 4;
constexpr int kHalf = kBox / 2;

}  // namespace

void CEdListView::RecalcLayout() {
  EdListRows::RecalcLayout();
  LayoutPass();
  Invalidate();
}

// Reads the parent's laidOut, so the answer holds for the current pass only once LayoutRow has
// dealt with the parent. LayoutRow ensures this by going from parent to children.
bool CEdListView::IsRowShown(const EdListRow& row) const {
  return row.IsListed() && (!row.parent || (row.parent->laidOut && row.parent->IsExpanded()));
}

void CEdListView::LayoutPass() {
  visibleRowCount_ = 0;
  // Counts listed rows under collapsed parents too, so the result is an upper bound on the rows
  // that LayoutRow will place.
  CountVisible(0);
  // Grows to at least twice the old size and does not shrink: 10 slots with 11 rows become 20,
  // with 25 rows they become 25.
  if (static_cast<int>(shownRows_.size()) < visibleRowCount_)
    shownRows_.resize(std::max(2 * shownRows_.size(), static_cast<std::size_t>(visibleRowCount_)), nullptr);
  int y = 0;
  shownRowCount_ = 0;
  for (int id : ChildIds(0))
    if (EdListRow* row = FindRow(id)) LayoutRow(*row, false, y);
  layoutWidth_ = totalWidth_;
  layoutHeight_ = y;
  // The empty case is kept apart because std::clamp needs its lower bound not to exceed the upper,
  // and with no rows the upper would be -1.
  currentRow_ = shownRowCount_ > 0 ? std::clamp(currentRow_, 0, shownRowCount_ - 1) : 0;
  ScrollTo(scrollX_, scrollY_);
  OnLaidOut();
}

void CEdListView::CountVisible(int parent) {
  for (int id : ChildIds(parent)) {
    if (EdListRow* row = FindRow(id)) visibleRowCount_ += row->IsListed();
    CountVisible(id);
  }
}

void CEdListView::PlaceCell(const EdListRow& row, EdListSubItem& cell) const {
  const int column = cell.GetColumn();
  const int left = (column == 0 ? 0 : GetColumnEdge(column - 1)) + 1;
  int right = GetColumnEdge(column);
  // A compact cell ends early but does not pass its column. With edges 100 and 200 and a compact
  // width of 30 it spans 101 to 130; a width of 150 is cut to 200.
  if ((cell.GetCellFlags() & EdListSubItem::kCompact) && cell.GetCompactWidth() > 0)
    right = std::min(left - 1 + cell.GetCompactWidth(), right);
  cell.SetRect({left, row.rect.top, right, row.rect.bottom});
}

// Recurses through the whole subtree even when nothing is placed, because laidOut has to be
// cleared in hidden rows as well. y is shared by the recursion and is the top of the next free
// space.
void CEdListView::LayoutRow(EdListRow& row, bool hidden, int& y) {
  const bool shown = IsRowShown(row);
  // Adds one gap of half a row height however many of the conditions hold. A band row that comes
  // first gets none from kBand, as shownRowCount_ is still 0.
  if (shown &&
      ((!row.parent && (row.style & EdListRow::kSpaceAboveTopLevel)) ||
       (row.style & EdListRow::kSpaceAbove) || ((row.style & EdListRow::kBand) && shownRowCount_ > 0)))
    y += row.height / 2;
  row.laidOut = false;
  if (!row.IsListed()) {
    for (int id : ChildIds(row.id))
      if (EdListRow* child = FindRow(id)) LayoutRow(*child, true, y);
    return;
  }
  if (!hidden) {
    y += 1;
    if (shownRowCount_ >= static_cast<int>(shownRows_.size()))
      shownRows_.resize(2 * shownRows_.size() + 1, nullptr);
    // shownRowCount_ is both the next free slot and the count, so the array keeps the rows in
    // top-to-bottom order.
    shownRows_[static_cast<std::size_t>(shownRowCount_++)] = &row;
    // The greater height is stored in the row and so outlasts this pass. It must be settled before
    // the rectangle and the centres below are derived from it.
    if (row.icon >= 0 && row.height < kRowImageSize + 2) row.height = kRowImageSize + 4;
    row.rect = {0, y, GetColumnEdge(GetColumnCount() - 1), y + row.height};
    // A parent with a listed child has had its childIndent set earlier in this pass, so each level
    // starts at the right edge of its parent's box.
    row.lineX = row.parent ? row.parent->childIndent : kHalf;
    bool anyChildListed = false;
    for (int id : ChildIds(row.id))
      if (EdListRow* child = FindRow(id); child && child->IsListed()) anyChildListed = true;
    if (anyChildListed) {
      row.hasBox = true;
      const int top = y + (row.height - kBox) / 2;
      row.boxRect = {row.lineX, top, row.lineX + kBox, top + kBox};
      row.boxCentreX = row.lineX + kHalf;
      // Starting value for the connecting line. Each child placed later moves it to its own
      // centre, so the last one wins; a collapsed row keeps the bottom of its box.
      row.lastChildCentreY = row.boxRect.bottom;
      row.childIndent = row.lineX + kBox;
      row.centreY = top + kHalf;
    } else {
      row.hasBox = false;
      row.boxRect = {};
      row.centreY = y + row.height / 2;
    }
    if (row.parent) row.parent->lastChildCentreY = row.centreY;
    int x = (row.hasBox ? row.lineX + kBox : row.lineX) + kQuarter;
    if (row.icon >= 0) {
      row.iconX = x;
      row.iconY = y + (row.height - kRowImageSize) / 2;
      x += kQuarter + kRowImageSize;
    }
    row.textX = x;
    row.labelRect = {x, row.rect.top, GetColumnEdge(0), row.rect.bottom};
    for (const auto& cell : row.Cells()) PlaceCell(row, *cell);
    row.laidOut = true;
    y += row.height;
  }
  // A hidden or collapsed row passes hidden on to its children, which keeps whole branches out of
  // shownRows_.
  const bool childrenHidden = !(row.laidOut && row.IsExpanded());
  for (int id : ChildIds(row.id))
    if (EdListRow* child = FindRow(id)) LayoutRow(*child, childrenHidden, y);
}
