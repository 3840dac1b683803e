// The table's page paints the list, then its hint one row below the last one.
#include "libraryeditor/TableSheetView.h"

#include <QPainter>

TableSheetView::TableSheetView(QWidget* parent) : CEdListViewWidget(parent) {
  // The table's tab comes and goes with the model's tuning law or phase-noise kind.
  SetTabManaged(1);
}

void TableSheetView::SetHintText(const std::string& text) {
  hint_ = QString::fromStdString(text);
  viewport()->update();
}

void TableSheetView::SetSheetKind(int kind) { SetViewMenuIndex(kind); }

void TableSheetView::paintEvent(QPaintEvent* event) {
  CEdListViewWidget::paintEvent(event);
  if (hint_.isEmpty() || !IsEnabled()) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const int x = GetRowHeight() - GetScrollX();
  const int y = GetLayoutHeight() + GetRowHeight() - GetScrollY();
  const QRect area(x, y, std::max(0, viewport()->width() - x), std::max(0, viewport()->height() - y));
  painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, hint_);
}
