// The sortable report list: the plain table shown in a QTreeWidget, header clicks, link hover and double
// clicks.
#include "platform/gui/ListCtrlEx.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The sort mark is a small chevron centred in the top margin of the sorted
// section, pointing up for ascending: the style's own indicator would narrow
// the title, and the columns are sized to their titles. The header grows by
// the mark's height and a gap so that the mark stays clear of the title.
class SortMarkHeader : public QHeaderView {
 public:
  explicit SortMarkHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  QSize sizeHint() const override { return QHeaderView::sizeHint() + QSize(0, MarkHeight() + 2); }

  void SetMark(int section, bool ascending) {
    if (section == section_ && ascending == ascending_) return;
    section_ = section;
    ascending_ = ascending;
    viewport()->update();
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    // The style's header drawing leaves an empty clip behind when it found none.
    painter->save();
    QHeaderView::paintSection(painter, rect, logical);
    painter->restore();
    if (logical != section_) return;
    const int h = MarkHeight();
    const double x = rect.center().x() + 0.5, top = rect.top() + 1, bottom = top + h - 1;
    const QPointF apex(x, ascending_ ? top : bottom);
    const double base = ascending_ ? bottom : top;
    const QPointF chevron[3] = {apex, QPointF(x - h, base), QPointF(x + h, base)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(chevron, 3);
    painter->restore();
  }

 private:
  int MarkHeight() const { return std::max(style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this), 3); }

  int section_ = -1;
  bool ascending_ = true;
};

}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setMouseTracking(true);
  auto* head = new SortMarkHeader(this);
  head->setSectionsMovable(true);
  setHeader(head);
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  table_.SetMeasure([this](const std::string& s) { return fontMetrics().horizontalAdvance(Q(s)); });
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortOnColumn(column); });
  // A width the user drags is the table's from then on, so the next refresh keeps it.
  connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (!refreshing_) table_.SetColumnWidth(column, size);
  });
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

std::vector<int> CListCtrlEx::GetColumnWidths() const {
  std::vector<int> widths;
  for (int c = 0; c < table_.ColumnCount(); ++c) widths.push_back(table_.GetColumn(c).width);
  return widths;
}

void CListCtrlEx::SetColumnWidths(const std::vector<int>& widths) {
  const int n = std::min(static_cast<int>(widths.size()), table_.ColumnCount());
  for (int c = 0; c < n; ++c) table_.SetColumnWidth(c, widths[c]);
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
  static_cast<SortMarkHeader*>(header())->SetMark(table_.SortColumn(), table_.SortAscending());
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
