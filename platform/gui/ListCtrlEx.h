// CListCtrlEx: the sortable report list on a QTreeWidget, showing a plain ListTable.
#pragma once

#include <QTreeWidget>
#include <functional>

#include "platform/core/ListTable.h"

class QLabel;

namespace platform::gui {

// Sorts on a header click (a repeat reverses) and marks the sorted column and
// its direction, sizes columns to contents and keeps the widths the user
// drags, shows two-line headers, links cells: a hand cursor and the link text
// in the status window over them, the link opened on a double click.
class CListCtrlEx : public QTreeWidget {
 public:
  explicit CListCtrlEx(QWidget* parent = nullptr);

  ListTable& Table() { return table_; }
  const ListTable& Table() const { return table_; }

  void SetColumns(std::vector<ColumnData>& columns);
  void SetTwoLineHeader(bool on) { table_.SetTwoLineHeader(on); }
  void AutoSizeColumns(int option);
  void WidenColumn(int column, int pixels);
  void SortOnColumn(int column);
  void SetStatusWindow(QLabel* status) { status_ = status; }
  int GetTotalColumnWidth() const { return table_.GetTotalColumnWidth(); }
  // The widths as shown, the user's drags included, for the caller to save and set back.
  std::vector<int> GetColumnWidths() const;
  // Widths of the first columns: entries beyond the columns are ignored, a negative width is 0.
  void SetColumnWidths(const std::vector<int>& widths);

  // Shows the table as it stands: rows, cells, widths and the selected row.
  void Refresh();
  // The status window's text for a point of the list's viewport, and its cursor.
  void HoverAt(const QPoint& viewportPos);

  // Called for a double click on a row that no link took.
  std::function<void(int item)> onRowActivated;

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  int ItemIndex(const QTreeWidgetItem* item) const;

  ListTable table_;
  QLabel* status_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace platform::gui
