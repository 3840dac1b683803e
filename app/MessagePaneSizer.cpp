// The message pane's growing and collapsing.
#include "app/MessagePaneSizer.h"

#include <algorithm>

SplitterRows::~SplitterRows() = default;

bool MessagePaneSizer::Grow(int lineHeight, int lineCount) {
  if (!HasRow()) return false;
  const int needed = lineHeight * (lineCount + 1);
  const int cap = autoShow_ ? needed : lineHeight * lines_;
  targetHeight_ = std::min(cap, rows_->ClientHeight() / 3);
  currentHeight_ = rows_->RowHeight(row_);
  if (currentHeight_ >= needed) return false;
  const int above = rows_->RowHeight(row_ - 1);
  if (above > 0 && savedAbove_ == 0) savedAbove_ = above;
  if (targetHeight_ <= currentHeight_) return false;
  const int gain = targetHeight_ - currentHeight_;
  rows_->SetRowHeights(row_, targetHeight_, row_ - 1, std::max(0, above - gain));
  return true;
}

bool MessagePaneSizer::Collapse(int height) {
  if (height == 0) autoShow_ = true;
  if (!HasRow()) return false;
  currentHeight_ = rows_->RowHeight(row_);
  if (height >= currentHeight_) return false;
  int above = rows_->RowHeight(row_ - 1) + (currentHeight_ - height);
  if (savedAbove_ > 0) {
    above = savedAbove_;
    savedAbove_ = 0;
  }
  rows_->SetRowHeights(row_, height, row_ - 1, above);
  currentHeight_ = height;
  return true;
}

void MessagePaneSizer::AutoShow(bool empty, int lineHeight, int lineCount) {
  if (!autoShow_ || !HasRow()) return;
  if (empty) {
    if (autoShown_) {
      Collapse(autoShownHeight_);
      autoShown_ = false;
    }
    return;
  }
  const int before = rows_->RowHeight(row_);
  // Only the first growth remembers where to go back to: a pane that grows
  // once per message must still collapse to the height it had before them all.
  if (Grow(lineHeight, lineCount) && !autoShown_) {
    autoShown_ = true;
    autoShownHeight_ = before;
  }
}
