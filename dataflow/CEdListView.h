// The parameter list without a window: columns, styles, the row layout, the current cell, keys, clicks,
// the wheel, tooltips and help, with the window's part behind a few hooks.
#pragma once

#include <string>
#include <vector>

#include "dataflow/EdListRows.h"
#include "dataflow/YAContextMenuHandler.h"

namespace platform {
class MenuHost;
}

// The desktop list derives from it and implements the hooks; headless it
// remembers what it was told, so an owner or a key can be checked without a
// window. Coordinates are list units (one a pixel, y down) over the laid-out
// size; the view shows the part from the scroll position.
class CEdListView : public EdListRows, public YAContextMenuHost {
 public:
  // Virtual-key codes the list acts on.
  static constexpr int kReturn = 13, kPageUp = 33, kPageDown = 34, kLeft = 37, kUp = 38, kRight = 39,
                       kDown = 40;
  // Side of a row image; the expander box is half of it, made odd.
  static constexpr int kRowImageSize = 16;

  CEdListView();
  ~CEdListView() override;

  virtual void SetTabVisible(int visible) { tabVisible_ = visible != 0; }
  // Repaints the whole list.
  virtual void Invalidate() { ++invalidateCount_; }
  int IsTabVisible() const { return tabVisible_; }
  int GetInvalidateCount() const { return invalidateCount_; }

  // The font's average character width and the row height, which the window
  // sets from its font before rows are added; the default columns follow.
  void SetFontMetrics(int averageCharWidth, int rowHeight);
  // Columns: a positive width counts characters, zero or negative pixels;
  // edges start 42 pixels in. A shown count outside 0..count shows all, 0
  // keeps the shown count. fitPane asks the window to fit its pane.
  void SetColumns(int count, const int* widths, const int* compactWidths, int shown, int fitPane);
  // Ignored outside 1..count; a current cell beyond moves to the last shown column.
  void ShowColumns(int n);
  int GetColumnCount() const { return static_cast<int>(columnEdges_.size()); }
  int GetShownColumns() const { return shownColumns_; }
  // Right edge of a column, 0 outside.
  int GetColumnEdge(int column) const;
  int GetCompactWidth(int column) const;
  int GetTotalWidth() const { return totalWidth_; }
  // The shown columns and a vertical scroll bar.
  int GetPaneWidth() const { return totalWidth_ + scrollBarWidth_; }
  void SetScrollBarWidth(int width) { scrollBarWidth_ = width; }
  int GetRowHeight() const { return rowHeight_; }

  // Adds the set bits and removes the cleared ones; returns the new style.
  // Rows made afterwards take it; the grid lines follow at the next paint.
  virtual int SetListStyle(int set, int clear);
  int GetListStyle() const { return listStyle_; }
  void SetDefaultHelpId(int id) { defaultHelpId_ = id; }
  // A disabled list ignores input and paints nothing.
  void Enable(int on);
  int IsEnabled() const { return enabled_; }

  void RecalcLayout() override;
  // The rows of the last layout in screen order.
  int GetShownRowCount() const { return shownRowCount_; }
  EdListRow* GetShownRow(int index) const;
  int GetLayoutWidth() const { return layoutWidth_; }
  int GetLayoutHeight() const { return layoutHeight_; }
  // Where a cell stands in its row as the layout places it.
  void PlaceCell(const EdListRow& row, EdListSubItem& cell) const;

  // The current cell: a shown row and a column.
  void SelectCell(int shownIndex, int column);
  int HasCurrent() const { return hasCurrent_; }
  int GetCurrentRowIndex() const { return currentRow_; }
  int GetCurrentColumn() const { return currentColumn_; }
  EdListRow* GetCurrentRow() const;
  // Null without a current cell or when its row has no cell in that column.
  EdListSubItem* GetCurrentCell() const;
  // The rectangle of the current cell (empty without one).
  EdListRect GetCursorRect() const;

  // The window's client size and the scroll position, held to the laid-out size.
  void SetClientSize(int width, int height);
  void ScrollTo(int x, int y);
  int GetScrollX() const { return scrollX_; }
  int GetScrollY() const { return scrollY_; }
  int GetClientWidth() const { return clientWidth_; }
  int GetClientHeight() const { return clientHeight_; }
  // Scrolls the least that brings the rectangle into the client area.
  void EnsureVisible(const EdListRect& r);

  // Input, in list units. KeyDown answers false where default processing follows.
  void LButtonDown(int x, int y);
  void LButtonDblClk(int x, int y);
  void RButtonDown(int x, int y, int screenX, int screenY);
  bool KeyDown(int virtualKey);
  // False when nothing more may happen (an editor kept a refused text); else the window scrolls as usual.
  bool Wheel(int x, int y, int delta);
  void FocusGained();
  void FocusLost();
  int HasFocus() const { return hasFocus_; }
  // The key that opened the editor, which the editor takes as its first input (0 none).
  int GetPendingKey() const { return pendingKey_; }
  void ClearPendingKey() { pendingKey_ = 0; }

  // Tooltips: the tool under a point (0 none) with its rectangle, and its text.
  int ToolHitTest(int x, int y, EdListRect* tool) const;
  std::string GetToolText(int toolId);
  // Help: the current cell's, else the current row's, else the list's id.
  int GetCurrentHelpId() const;
  int HelpHitTest(int x, int y) const;
  // Opens help at GetCurrentHelpId.
  void ShowCurrentHelp() const;

  // The window's part. An editor opened over the cell commits to it; false
  // when no editor could be made.
  virtual bool OpenTextEditor(ELStringSubItem* cell, const EdListRect& rect, const std::string& text,
                              unsigned format);
  virtual bool OpenChoiceEditor(ELStringSubItem* cell, const EdListRect& rect,
                                const std::vector<std::string>& options, int current, bool editable,
                                const std::string& text, int dropRows);
  // A cell is going (or lost its source): an editor of it must forget it.
  virtual void OnCellDeleted(ELStringSubItem*) {}
  // The focus comes back from an open editor, which commits; false when the
  // editor refused its text and kept the focus.
  virtual bool TakeFocusFromEditor() { return true; }
  virtual bool EditorHasFocus() const { return false; }
  // The view takes the keyboard focus.
  virtual void TakeFocus() { FocusGained(); }
  virtual void InvalidateListRect(const EdListRect&) { ++invalidateCount_; }
  // The message tip above the middle of a rectangle's top edge; with autoHide it goes when the mouse moves.
  virtual void ShowInfoTip(const EdListRect& rect, const std::string& title, const std::string& text,
                           int autoHide);
  virtual void HideInfoTip() { tipShown_ = false; }
  virtual platform::MenuHost* GetMenuHost() { return nullptr; }
  // The scroll position changed.
  virtual void OnScrolled() {}
  // The splitter pane that holds the list takes its width (GetPaneWidth).
  virtual void FitPaneWidth() {}
  // A layout pass ended: the laid-out size may have changed.
  virtual void OnLaidOut() {}
  // The handler whose menu is shown (null: none).
  void SetContextMenuHandler(YAContextMenuHandler* handler) override;
  void ForgetContextMenuHandler(YAContextMenuHandler* handler) override;
  YAContextMenuHandler* GetContextMenuHandler() const { return menuHandler_; }
  bool IsTipShown() const { return tipShown_; }
  const std::string& GetTipText() const { return tipText_; }

 protected:
  void OnRowAdded(EdListRow* row, int height) override;
  void OnRowRemoving(EdListRow* row) override;

 private:
  void LayoutPass();
  void LayoutRow(EdListRow& row, bool hidden, int& y);
  void CountVisible(int parent);
  bool IsRowShown(const EdListRow& row) const;
  int ColumnAt(int x) const;
  int ShownIndexOf(const EdListRow* row) const;
  // The click logic shared by both buttons; true when it ended the click.
  bool Click(int x, int y);
  void Select(int shownIndex, int column);

  bool tabVisible_ = true;
  int invalidateCount_ = 0;
  int enabled_ = 1;
  int hasFocus_ = 0;
  std::vector<EdListRow*> shownRows_ = std::vector<EdListRow*>(32, nullptr);
  int shownRowCount_ = 0;
  int visibleRowCount_ = 0;
  std::vector<int> columnEdges_{140, 240, 340};
  std::vector<int> compactWidths_{0, 0, 0};
  int shownColumns_ = 3;
  int totalWidth_ = 340;
  int scrollBarWidth_ = 16;
  int charWidth_ = 7;
  int rowHeight_ = 18;
  int layoutWidth_ = 0, layoutHeight_ = 0;
  int clientWidth_ = 0, clientHeight_ = 0;
  int scrollX_ = 0, scrollY_ = 0;
  int listStyle_ = 0;
  int defaultHelpId_ = 0;
  int currentRow_ = 0, currentColumn_ = 0, hasCurrent_ = 0;
  int rightButton_ = 0;
  int pendingKey_ = 0;
  YAContextMenuHandler* menuHandler_ = nullptr;  // not owned
  bool tipShown_ = false;
  std::string tipText_;
};
