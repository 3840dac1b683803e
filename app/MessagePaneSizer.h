// How the message window's row of a splitter grows to show its lines and collapses again.
#pragma once

// The splitter as the sizing sees it: the heights of its rows and the height
// of its client area. Setting two rows lays the splitter out again.
class SplitterRows {
 public:
  virtual ~SplitterRows();
  virtual int RowHeight(int row) const = 0;
  virtual void SetRowHeights(int row, int height, int rowAbove, int heightAbove) = 0;
  virtual int ClientHeight() const = 0;
};

// Grows the pane by taking height from the row above it, never to more
// than a third of the splitter, and gives it back when it collapses. With
// auto show the pane fits its lines plus one by itself; without it, "Show"
// opens it to the configured number of lines.
class MessagePaneSizer {
 public:
  static constexpr int kDefaultLines = 10;

  // The pane's row (the row above takes and gives the height); -1 until set.
  void SetRow(SplitterRows* rows, int row) {
    rows_ = rows;
    row_ = row;
  }
  bool HasRow() const { return rows_ && row_ > 0; }

  // True when the pane grew. `lineCount` is the number of text lines shown.
  bool Grow(int lineHeight, int lineCount);
  // True when the pane shrank to `height`; collapsing to 0 switches auto show on.
  bool Collapse(int height);
  // After writing: grows a pane with text, collapses an emptied one that grew by itself.
  void AutoShow(bool empty, int lineHeight, int lineCount);

  bool GetAutoShow() const { return autoShow_; }
  void SetAutoShow(bool on) { autoShow_ = on; }
  int Lines() const { return lines_; }
  void SetLines(int lines) { lines_ = lines; }
  int TargetHeight() const { return targetHeight_; }
  bool AutoShown() const { return autoShown_; }
  int PaneHeight() const { return HasRow() ? rows_->RowHeight(row_) : 0; }

 private:
  SplitterRows* rows_ = nullptr;
  int row_ = -1;
  int currentHeight_ = 0;
  int targetHeight_ = 0;
  int savedAbove_ = 0;
  int lines_ = kDefaultLines;
  bool autoShow_ = true;
  bool autoShown_ = false;
  int autoShownHeight_ = 0;
};
