// The sortable report list: the plain table shown in a QTreeWidget, header clicks and drags, banded rows,
// link hover and double clicks.
#include "platform/gui/ListCtrlEx.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <algorithm>

namespace platform::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The two-line header is as tall as one line of a large serif face, which holds two lines of the
// interface font.
QFont TwoLineHeaderFont() {
  QFont font(QStringLiteral("serif"));
  font.setStyleHint(QFont::Serif);
  font.setPointSize(19);
  return font;
}

// Any format other than right or centred falls back to left.
Qt::Alignment CellAlignment(int format) {
  if (format == ColumnData::kRight) return Qt::AlignRight;
  if (format == ColumnData::kCentred) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

}  // namespace

CHeaderCtrlEx::CHeaderCtrlEx(CListCtrlEx* list) : QHeaderView(Qt::Horizontal, list), list_(list) {}

// Used for the mark's height, its half width and the space above the title, so the header's size
// and painting change together. A style with a smaller margin still gives 3 pixels.
int CHeaderCtrlEx::MarkHeight() const {
  return std::max(style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this), 3);
}

// The sort mark is a small chevron centred in the top margin of the sorted
// section, pointing up for ascending: the style's own indicator would narrow
// the title, and the columns are sized to their titles. The header grows by
// the mark's height and a gap so that the mark stays clear of the title.
QSize CHeaderCtrlEx::sizeHint() const {
  QSize size = QHeaderView::sizeHint() + QSize(0, MarkHeight() + 2);
  if (twoLine_) {
    // Room for whichever is taller, one serif line or two interface lines, plus a mark's height
    // above and below: 36 pixels of text and a mark of 4 give 36 + 8 + 2 = 46.
    const int lines = std::max(QFontMetrics(TwoLineHeaderFont()).height(), 2 * fontMetrics().height());
    size.setHeight(std::max(size.height(), lines + 2 * MarkHeight() + 2));
  }
  return size;
}

void CHeaderCtrlEx::SetMark(int section, bool ascending) {
  if (section == section_ && ascending == ascending_) return;
  section_ = section;
  ascending_ = ascending;
  viewport()->update();
}

void CHeaderCtrlEx::SetTwoLine(bool on) {
  if (on == twoLine_) return;
  twoLine_ = on;
  updateGeometry();
  viewport()->update();
}

// Also abandons a press or drag in progress. CListCtrlEx::SetColumns switches dragging off, so a
// list that wants it must enable it after setting its columns.
void CHeaderCtrlEx::SetDragEnabled(bool on) {
  dragEnabled_ = on;
  pressPending_ = dragging_ = false;
}

void CHeaderCtrlEx::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  // The style's header drawing leaves an empty clip behind when it found none.
  painter->save();
  if (!twoLine_) {
    QHeaderView::paintSection(painter, rect, logical);
  } else {
    // A button frame with both title lines centred in the interface font.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    const QString title = model()->headerData(logical, orientation(), Qt::DisplayRole).toString().left(255);
    // The top is moved down by the mark's height to keep the title clear of the chevron. Line
    // breaks in the title survive only in this mode, as Refresh turns them into spaces otherwise.
    painter->drawText(rect.adjusted(2, MarkHeight(), -2, 0), Qt::AlignCenter | Qt::TextDontClip, title);
  }
  painter->restore();
  if (logical != section_) return;
  const int h = MarkHeight();
  // With the section's top at 0 and a mark of 4, the chevron spans y 1 to 4 and is 8 wide;
  // ascending puts its apex at 1, descending at 4.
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

// Boundary n is the left edge of section n, and a boundary of count() is the right edge of the
// last section.
int CHeaderCtrlEx::BoundaryX(int boundary) const {
  if (boundary >= count()) return sectionViewportPosition(count() - 1) + sectionSize(count() - 1);
  return sectionViewportPosition(boundary);
}

// A point anywhere within a section means the boundary at its left; a point over no section means
// the end, after the last column.
int CHeaderCtrlEx::DropTarget(int x) const {
  const int column = logicalIndexAt(x);
  return column < 0 ? count() : column;
}

// A triangle hanging from the top edge with its tip on the boundary: a header 24 high gives one 12
// wide and 12 deep.
QPolygon CHeaderCtrlEx::DropMarker(int boundary) const {
  const int x = BoundaryX(boundary), h = height();
  return QPolygon({QPoint(x - h / 4, 0), QPoint(x + h / 4, 0), QPoint(x, h / 2)});
}

void CHeaderCtrlEx::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  if (!dragging_) return;
  QPainter painter(viewport());
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::ButtonText));
  painter.drawPolygon(DropMarker(dragTo_));
}

// Chooses who handles the whole gesture. A press taken here is not passed to QHeaderView, so
// sectionClicked does not fire and the release does the sorting or moving itself. With dragging
// disabled, clicks reach the list through sectionClicked instead.
void CHeaderCtrlEx::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  const int column = logicalIndexAt(x);
  // A press near a section's edge is the header's own resizing.
  const bool nearEdge = column >= 0 && (x - sectionViewportPosition(column) < 4 ||
                                        sectionViewportPosition(column) + sectionSize(column) - x < 4);
  if (dragEnabled_ && event->button() == Qt::LeftButton && column >= 0 && !nearEdge) {
    pressPending_ = true;
    dragFrom_ = column;
    dragTo_ = column;
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void CHeaderCtrlEx::mouseMoveEvent(QMouseEvent* event) {
  // The first move with the left button down turns the press into a drag, however short the
  // distance.
  if (pressPending_ && (event->buttons() & Qt::LeftButton)) {
    dragging_ = true;
    dragTo_ = DropTarget(event->position().toPoint().x());
    viewport()->update();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
}

void CHeaderCtrlEx::mouseReleaseEvent(QMouseEvent* event) {
  // A press that went to QHeaderView must also end there, or its resizing would not finish.
  if (!pressPending_) {
    QHeaderView::mouseReleaseEvent(event);
    return;
  }
  const bool wasDragging = dragging_;
  // Both flags are cleared before the list is called, because sorting or moving rebuilds the
  // header through Refresh and no drop marker should be painted by then.
  pressPending_ = dragging_ = false;
  viewport()->update();
  if (wasDragging)
    list_->MoveColumn(dragFrom_, DropTarget(event->position().toPoint().x()));
  else
    list_->SortOnColumn(dragFrom_);  // a press and release without moving is a click
}

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent), header_(new CHeaderCtrlEx(this)) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without tracking, moves arrive only while a button is held, and HoverAt would not see links
  // under a free cursor.
  setMouseTracking(true);
  setHeader(header_);
  // Qt's own section moving stays off: the table reorders its columns and Refresh shows the
  // result, so a section's logical index stays the table's column index.
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  // The font metrics are fetched at each call, so a later change of font is taken into account.
  table_.SetMeasure([this](const std::string& s) { return fontMetrics().horizontalAdvance(Q(s)); });
  table_.SetDateReader(ReadLocaleDateTime);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortOnColumn(column); });
  // A width the user drags is the table's from then on, so the next refresh keeps it.
  connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (!refreshing_) table_.SetColumnWidth(column, size);
  });
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Refresh empties the tree and selects the row again; passing those changes on would overwrite
    // the selection it is about to restore.
    if (refreshing_) return;
    const QList<QTreeWidgetItem*> items = selectedItems();
    table_.Select(items.isEmpty() ? -1 : ItemIndex(items.front()));
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
    const int index = ItemIndex(item);
    ListCtrlRowExtras* data = table_.ItemData(index);
    // A link that opens uses up the double click; otherwise the row is activated.
    if (data && data->OpenLink(column)) return;
    if (onRowActivated) onRowActivated(index);
  });
}

// Turns text into a number for sorting. Each format is tried as date with time, then date, then
// time alone, the short format first, and ISO is the last resort. A date alone counts from
// midnight UTC, and a time alone gives seconds since midnight, so 01:30 becomes 5400.
std::optional<double> CListCtrlEx::ReadLocaleDateTime(const std::string& text) {
  const QLocale locale = QLocale::system();
  const QString t = Q(text).trimmed();
  for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
    const QDateTime when = locale.toDateTime(t, format);
    if (when.isValid()) return static_cast<double>(when.toSecsSinceEpoch());
    const QDate day = locale.toDate(t, format);
    if (day.isValid()) return static_cast<double>(day.startOfDay(Qt::UTC).toSecsSinceEpoch());
    const QTime time = locale.toTime(t, format);
    if (time.isValid()) return time.msecsSinceStartOfDay() / 1000.0;
  }
  return ReadIsoDateTime(text);
}

int CListCtrlEx::ItemIndex(const QTreeWidgetItem* item) const {
  return item ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

void CListCtrlEx::SetColumns(std::vector<ColumnData>& columns) {
  table_.SetColumns(columns);
  header_->SetDragEnabled(false);
  Refresh();
}

void CListCtrlEx::SetTwoLineHeader(bool on) {
  table_.SetTwoLineHeader(on);
  header_->SetTwoLine(on);
}

void CListCtrlEx::AutoSizeColumns(int option) {
  // Cells are drawn inset by two spaces a side; a column sized to its cells leaves a pixel to spare.
  const int space = fontMetrics().horizontalAdvance(QLatin1Char(' '));
  // The margin must be set before the table sizes its columns. The four spaces match the insets in
  // drawRow: a space of 4 pixels gives 18, unless kCellMargin is larger.
  table_.SetCellMargin(std::max(ListTable::kCellMargin, 4 * space + 2));
  table_.AutoSizeColumns(option);
  Refresh();
}

// Widens columns to their longest text or title and leaves wider ones alone. The first Refresh
// puts the current titles into the header before TitleWidth is asked; the second shows the new
// widths.
void CListCtrlEx::FitColumnsToText() {
  Refresh();
  const QFontMetrics metrics = fontMetrics();
  // Cells are drawn inset by two spaces a side, a check box and a space before the first column's text.
  const int space = metrics.horizontalAdvance(QLatin1Char(' '));
  const int checkBox = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + space;
  for (int c = 0; c < table_.ColumnCount(); ++c) {
    int needed = header_->TitleWidth(c);
    for (int r = 0; r < table_.ItemCount(); ++r) {
      // A text of 50 with a space of 4 needs 50 + 16 + 1 = 67 pixels; with a check box of 16 and
      // its space, 87.
      int cell = metrics.horizontalAdvance(Q(table_.ItemText(r, c))) + 4 * space + 1;
      if (c == 0 && table_.StateImage(r) != 0) cell += checkBox;
      needed = std::max(needed, cell);
    }
    if (needed > table_.GetColumn(c).width) table_.SetColumnWidth(c, needed);
  }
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

// Surplus widths are ignored, and columns beyond the given ones keep the width they have.
void CListCtrlEx::SetColumnWidths(const std::vector<int>& widths) {
  const int n = std::min(static_cast<int>(widths.size()), table_.ColumnCount());
  for (int c = 0; c < n; ++c) table_.SetColumnWidth(c, widths[c]);
  Refresh();
}

void CListCtrlEx::SortOnColumn(int column) {
  table_.SortOnColumn(column);
  Refresh();
}

bool CListCtrlEx::MoveColumn(int from, int to) {
  if (!table_.MoveColumn(from, to)) return false;
  Refresh();
  return true;
}

// Rebuilds the tree from table_, which holds the real titles, order, widths and selection. Methods
// here change the table first and then call this. All row items are deleted and made anew, so no
// QTreeWidgetItem pointer may be kept across it.
void CListCtrlEx::Refresh() {
  // Stays set to the end so that the resize and selection signals raised by the rebuild are not
  // written back into the table.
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
  QList<QTreeWidgetItem*> items;
  for (int r = 0; r < table_.ItemCount(); ++r) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < columns; ++c) item->setText(c, Q(table_.ItemText(r, c)));
    items.push_back(item);
  }
  // The rows go in together, which spares the view an insertion for each one.
  addTopLevelItems(items);
  for (int c = 0; c < columns; ++c) setColumnWidth(c, table_.GetColumn(c).width);
  header_->SetMark(table_.SortColumn(), table_.SortAscending());
  const int selected = table_.SelectionMark();
  if (selected >= 0) {
    QTreeWidgetItem* item = topLevelItem(selected);
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
  }
  refreshing_ = false;
  viewport()->update();
}

// Both the painting and the click test use this rectangle, so the area that toggles is the box as
// drawn. The box is centred in the row: a row at 40, 20 high, with a box of 16 puts it at 42. It
// follows horizontal scrolling, and is empty when the row has no state image.
QRect CListCtrlEx::StateImageRect(int item) const {
  const QTreeWidgetItem* row = topLevelItem(item);
  if (!row || table_.StateImage(item) == 0) return {};
  const QRect cell = visualItemRect(row);
  const int size = std::min(cell.height(), style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this));
  return QRect(header()->sectionViewportPosition(0), cell.top() + (cell.height() - size) / 2, size, size);
}

// Rows are drawn whole: the highlight or band runs from the first column to
// the right edge of the window, so that a list narrower than its window
// still reads as rows.
void CListCtrlEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  const int item = index.row();
  const bool enabled = isEnabled();
  const QPalette& pal = palette();
  const bool selected = selectionModel()->isSelected(index);
  const ListTable::Shade shade = ListTable::RowShade(item, selected);
  QColor fill, text, link;
  // A disabled list shows neither bands nor selection, and its links look like plain text.
  if (!enabled) {
    fill = pal.color(QPalette::Button);
    text = link = pal.color(QPalette::Disabled, QPalette::Text);
  } else {
    fill = shade == ListTable::Shade::Selection ? pal.color(QPalette::Highlight)
           : shade == ListTable::Shade::Band    ? QColor::fromRgb(kBandColour)
                                                : pal.color(QPalette::Base);
    text = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    link = pal.color(QPalette::Link);
  }
  const int left = header()->sectionViewportPosition(0);
  // Scrolled 30 pixels to the right, left is -30, and in a viewport of 400 the width becomes 431,
  // which still reaches the right edge.
  const QRect highlight(left, option.rect.top(), viewport()->width() - left + 1, option.rect.height());
  painter->save();
  painter->fillRect(highlight, fill);
  QFont linkFont = font();
  linkFont.setUnderline(true);
  const int space = fontMetrics().horizontalAdvance(QLatin1Char(' '));
  const ListCtrlRowExtras* data = table_.ItemData(item);
  for (int c = 0; c < table_.ColumnCount(); ++c) {
    const QRect slot(header()->sectionViewportPosition(c), option.rect.top(), header()->sectionSize(c),
                     option.rect.height());
    // Replaces the previous cell's clip, so nothing spills into a neighbouring column.
    painter->setClipRect(slot);
    QRect textRect = slot.adjusted(2 * space, 0, -2 * space, 0);
    Qt::Alignment align = CellAlignment(table_.GetColumn(c).format);
    if (c == 0) {
      // The first column is left-aligned whatever its format, with one space before the text, or
      // after the check box if there is one.
      align = Qt::AlignLeft;
      textRect = slot.adjusted(space, 0, -2 * space, 0);
      if (table_.StateImage(item) != 0) {
        QStyleOptionButton box;
        box.rect = StateImageRect(item);
        box.state = (table_.StateImage(item) == 2 ? QStyle::State_On : QStyle::State_Off) |
                    (enabled ? QStyle::State_Enabled : QStyle::State_None);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
        textRect.setLeft(box.rect.right() + space);
      }
    }
    const QString cell = Q(table_.ItemText(item, c));
    if (cell.isEmpty()) continue;
    const bool isLink = data && data->HasLink(c);
    painter->setFont(isLink ? linkFont : font());
    // The first column's link takes the selection's text colour on a selected row; the others stay links.
    painter->setPen(isLink && !(c == 0 && selected && enabled) ? link : text);
    // Measured after setFont, so the width is that of the font the cell is drawn in.
    const QString shown = painter->fontMetrics().elidedText(cell, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }
  // The last cell's clip would otherwise cut the focus frame, which runs round the whole row.
  painter->setClipping(false);
  if (hasFocus() && currentIndex().row() == item) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = highlight;
    focus.backgroundColor = fill;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
  }
  painter->restore();
}

// Off any row the index is -1, so the row data is tested before use. The hand cursor marks every
// link, but the status label shows text just for links that ask for it and is emptied elsewhere.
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
  if (event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const int item = ItemIndex(itemAt(at));
    if (item >= 0 && StateImageRect(item).contains(at)) {
      // The state lives in the table and drawRow reads it from there, so a repaint is enough and
      // no Refresh is needed.
      table_.ToggleStateImage(item);
      viewport()->update();
    }
  }
  // Every event still goes to the tree, so a click on a check box also selects its row.
  return QTreeWidget::viewportEvent(event);
}

}  // namespace platform::gui
