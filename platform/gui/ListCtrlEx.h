// CListCtrlEx: the sortable report list on a QTreeWidget, showing a plain ListTable.
#pragma once

#include <QHeaderView>
#include <QTreeWidget>
#include <functional>

#include "platform/core/ListTable.h"

class QLabel;

namespace platform::gui {

class CListCtrlEx;

// The list's header: the sort mark, two-line titles and, when a caller
// enables it, moving a column by dragging its header (a triangle marks where
// it would go).
class CHeaderCtrlEx : public QHeaderView {
 public:
  explicit CHeaderCtrlEx(CListCtrlEx* list);

  QSize sizeHint() const override;
  // The width a section needs for its whole title, in the header's font and its style's margins.
  int TitleWidth(int section) const { return sectionSizeFromContents(section).width(); }
  void SetMark(int section, bool ascending);
  void SetTwoLine(bool on);
  void SetDragEnabled(bool on);
  bool DragEnabled() const { return dragEnabled_; }
  // The drop boundary under a header x: the column the dragged one would stand before.
  int DropTarget(int x) const;
  // The marker of a drop boundary: apex down, half the header high, a quarter of it each side.
  QPolygon DropMarker(int boundary) const;
  int DraggingTo() const { return dragging_ ? dragTo_ : -1; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int MarkHeight() const;
  int BoundaryX(int boundary) const;

  CListCtrlEx* list_;
  int section_ = -1;
  bool ascending_ = true;
  bool twoLine_ = false;
  bool dragEnabled_ = false;
  bool pressPending_ = false;
  bool dragging_ = false;
  int dragFrom_ = -1;
  int dragTo_ = -1;
};

// Sorts on a header click (a repeat reverses) and marks the sorted column and
// its direction, sizes columns to contents and keeps the widths the user
// drags, shows two-line headers, bands its rows and highlights the whole row,
// links cells: a hand cursor and the link text in the status window over
// them, the link opened on a double click.
class CListCtrlEx : public QTreeWidget {
 public:
  // Every other row, from the first, is drawn on this colour.
  static constexpr QRgb kBandColour = 0xFFE6E6E6;

  explicit CListCtrlEx(QWidget* parent = nullptr);

  ListTable& Table() { return table_; }
  const ListTable& Table() const { return table_; }
  CHeaderCtrlEx* Header() const { return header_; }

  // Column dragging is off after every new set of columns.
  void SetColumns(std::vector<ColumnData>& columns);
  void GetColumns(std::vector<ColumnData>& out) const { out = table_.GetColumns(); }
  void SaveColumnWidths(std::vector<ColumnData>& columns) const { table_.SaveColumnWidths(columns); }
  void SetTwoLineHeader(bool on);
  void AutoSizeColumns(int option);
  // Widens every column narrower than its title or one of its cells needs to show whole in the list's
  // font, as the header and the rows draw them; a wider column keeps its width. The table is shown first.
  void FitColumnsToText();
  void WidenColumn(int column, int pixels);
  void SortOnColumn(int column);
  // Read in the user's locale; false when the text is no date.
  bool SetReferenceDate(const std::string& text) { return table_.SetReferenceDate(text); }
  void SetStatusWindow(QLabel* status) { status_ = status; }
  int GetTotalColumnWidth() const { return table_.GetTotalColumnWidth(); }
  // The widths as shown, the user's drags included, for the caller to save and set back.
  std::vector<int> GetColumnWidths() const;
  // Widths of the first columns: entries beyond the columns are ignored, a negative width is 0.
  void SetColumnWidths(const std::vector<int>& widths);
  // Moves a column with its cells before `to`, as a drop of its header there.
  bool MoveColumn(int from, int to);

  // Shows the table as it stands: rows, cells, widths and the selected row.
  void Refresh();
  // The status window's text for a point of the list's viewport, and its cursor.
  void HoverAt(const QPoint& viewportPos);
  // Where a row's check box stands, in viewport coordinates.
  QRect StateImageRect(int item) const;

  // A date or time cell in the user's locale (then ISO forms) as seconds.
  static std::optional<double> ReadLocaleDateTime(const std::string& text);

  // Called for a double click on a row that no link took.
  std::function<void(int item)> onRowActivated;

 protected:
  bool viewportEvent(QEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

 private:
  int ItemIndex(const QTreeWidgetItem* item) const;

  ListTable table_;
  CHeaderCtrlEx* header_;
  QLabel* status_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace platform::gui
