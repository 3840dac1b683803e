// The sortable report list: the plain table shown in a QTreeWidget, header clicks, link hover and double
// clicks.
#include "platform/gui/ListCtrlEx.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

namespace platform::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setMouseTracking(true);
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  // Columns are sized to their titles; an indicator would cover the title's end.
  header()->setSortIndicatorShown(false);
  table_.SetMeasure([this](const std::string& s) { return fontMetrics().horizontalAdvance(Q(s)); });
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortOnColumn(column); });
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (refreshing_) return;
    const QList<QTreeWidgetItem*> items = selectedItems();
    table_.Select(items.isEmpty() ? -1 : ItemIndex(items.front()));
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
    const int index = ItemIndex(item);
    ListCtrlRowExtras* data = table_.ItemData(index);
    if (data && data->OpenLink(column)) return;
    if (onRowActivated) onRowActivated(index);
  });
}

int CListCtrlEx::ItemIndex(const QTreeWidgetItem* item) const {
  return item ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void CListCtrlEx::SetColumns(std::vector<ColumnData>& columns) {
  table_.SetColumns(columns);
  Refresh();
}

void CListCtrlEx::AutoSizeColumns(int option) {
  table_.AutoSizeColumns(option);
  Refresh();
}

void CListCtrlEx::WidenColumn(int column, int pixels) {
  table_.WidenColumn(column, pixels);
  Refresh();
}

void CListCtrlEx::SortOnColumn(int column) {
  table_.SortOnColumn(column);
  Refresh();
}

void CListCtrlEx::Refresh() {
  refreshing_ = true;
  clear();
  const int columns = table_.ColumnCount();
  setColumnCount(columns);
  QTreeWidgetItem* head = headerItem();
  for (int c = 0; c < columns; ++c) {
    const ListTable::Column& column = table_.GetColumn(c);
    QString title = Q(column.title);
    if (!table_.TwoLineHeader()) title.replace('\n', ' ');
    head->setText(c, title);
    head->setToolTip(c, Q(column.tooltip));
    head->setTextAlignment(c, Qt::AlignCenter);
  }
  const QColor linkColour = palette().color(QPalette::Link);
  QList<QTreeWidgetItem*> items;
  for (int r = 0; r < table_.ItemCount(); ++r) {
    auto* item = new QTreeWidgetItem;
    const ListCtrlRowExtras* data = table_.ItemData(r);
    for (int c = 0; c < columns; ++c) {
      item->setText(c, Q(table_.ItemText(r, c)));
      // The first column reads as a list of names; the figures stand centred under their headers.
      if (c > 0 && table_.GetColumn(c).format == ColumnData::kCentred)
        item->setTextAlignment(c, Qt::AlignCenter);
      if (data && data->HasLink(c)) item->setForeground(c, linkColour);
    }
    items.push_back(item);
  }
  addTopLevelItems(items);
  for (int c = 0; c < columns; ++c) setColumnWidth(c, table_.GetColumn(c).width);
  const int selected = table_.SelectionMark();
  if (selected >= 0) {
    QTreeWidgetItem* item = topLevelItem(selected);
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
  }
  refreshing_ = false;
}

void CListCtrlEx::HoverAt(const QPoint& viewportPos) {
  const QTreeWidgetItem* item = itemAt(viewportPos);
  const int column = columnAt(viewportPos.x());
  const ListCtrlRowExtras* data = table_.ItemData(ItemIndex(item));
  const bool link = data && column >= 0 && data->HasLink(column);
  viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (!status_) return;
  status_->setText(link && data->ShowsLinkText(column) ? Q(data->GetLinkText(column)) : QString());
}

bool CListCtrlEx::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::MouseMove) HoverAt(static_cast<QMouseEvent*>(event)->position().toPoint());
  if (event->type() == QEvent::Leave && status_) status_->clear();
  return QTreeWidget::viewportEvent(event);
}

}  // namespace platform::gui
