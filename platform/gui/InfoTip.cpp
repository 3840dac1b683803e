// Laying out and painting the message tip.
#include "platform/gui/InfoTip.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace platform::gui {

namespace {

constexpr int kMargin = 6;
constexpr int kArrow = 8;  // height of the arrow under the box

}  // namespace

InfoTip::InfoTip(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

QRect InfoTip::TextRect() const {
  const QRect r = fontMetrics().boundingRect(QRect(0, 0, 400, 2000), Qt::TextWordWrap, text_);
  return QRect(kMargin, kMargin, r.width(), r.height());
}

QSize InfoTip::sizeHint() const {
  const QRect t = TextRect();
  return QSize(t.width() + 2 * kMargin + 1, t.height() + 2 * kMargin + kArrow + 1);
}

void InfoTip::ShowAt(const QString& text, const QPoint& screenPoint) {
  text_ = text;
  const QSize s = sizeHint();
  resize(s);
  move(screenPoint.x() - s.width() / 2, screenPoint.y() - s.height());
  show();
  update();
}

void InfoTip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0.5, 0.5, width() - 1.0, height() - 1.0 - kArrow);
  QPainterPath path;
  path.addRoundedRect(box, 4, 4);
  const double mid = width() / 2.0;
  QPainterPath arrow;
  arrow.moveTo(mid - kArrow, box.bottom() - 1);
  arrow.lineTo(mid, box.bottom() + kArrow);
  arrow.lineTo(mid + kArrow, box.bottom() - 1);
  arrow.closeSubpath();
  path = path.united(arrow);
  p.setPen(palette().color(QPalette::ToolTipText));
  p.setBrush(palette().color(QPalette::ToolTipBase));
  p.drawPath(path);
  p.setPen(palette().color(QPalette::ToolTipText));
  p.drawText(TextRect(), Qt::TextWordWrap, text_);
}

}  // namespace platform::gui
