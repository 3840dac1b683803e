// CListCtrlEx: the sortable report list on a QTreeWidget, showing a plain ListTable.
#pragma once

#include <QTreeWidget>
#include <functional>

#include "platform/core/ListTable.h"

class QLabel;

namespace platform::gui {

// Sorts on a header click (a repeat reverses), sizes columns to contents,
// shows two-line headers, links cells: a hand cursor and the link text in the
// status window over them, the link opened on a double click.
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
