// Laying out and painting the message tip, both through the drawing interface so that they agree.
#include "platform/gui/InfoTip.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "platform/gui/QPainterDrawContext.h"

namespace platform::gui {

namespace {

constexpr int kMargin = 6;
constexpr int kArrow = 8;      // height of the arrow under the box
constexpr double kWrap = 400;  // lines longer than this break at spaces
constexpr double kCorner = 8;  // size of the corner ellipses

// The widget's font with its cell height in pixels.
Font TipFont(const QFont& font) {
  const QFontMetricsF m(font);
  Font f;
  f.family = font.family().toStdString();
  f.height = m.ascent() + m.descent();
  f.bold = font.bold();
  f.italic = font.italic();
  return f;
}

}  // namespace

InfoTip::InfoTip(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

QRect InfoTip::TextRect() const {
  // Measured on a scratch image in pixels, as the painting will draw it.
  QImage scratch(1, 1, QImage::Format_ARGB32);
  QPainter painter(&scratch);
  QPainterDrawContext dc(painter);
  dc.SetMapping({0, 0, 1, 1}, {0, 0, 1, 1});
  dc.SetFont(TipFont(font()));
  const LogicalPoint extent = dc.TextBlockExtent(text_.toStdString(), kWrap);
  return QRect(kMargin, kMargin, static_cast<int>(std::ceil(extent.x)),
               static_cast<int>(std::ceil(extent.y)));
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
  QPainter painter(this);
  QPainterDrawContext dc(painter);
  // Pixels with y up from the bottom edge, where the arrow's tip is.
  const double w = width(), h = height();
  dc.SetMapping({0, 0, w, h}, {0, 0, w, h});
  const double boxBottom = kArrow + 0.5, mid = w / 2;
  Region balloon;
  balloon.AddRoundRect({0.5, boxBottom, w - 0.5, h - 0.5}, kCorner, kCorner);
  balloon.AddPolygon({{mid - kArrow, boxBottom + 1}, {mid, 0.5}, {mid + kArrow, boxBottom + 1}});
  dc.FillRegion(balloon, FromQColor(palette().color(QPalette::ToolTipBase)));
  dc.FrameRegion(balloon, FromQColor(palette().color(QPalette::ToolTipText)));
  dc.SetFont(TipFont(font()));
  dc.SetTextColour(FromQColor(palette().color(QPalette::ToolTipText)));
  const QRect t = TextRect();
  dc.DrawTextInRect({double(t.left()), h - t.top() - t.height(), double(t.left() + t.width()), h - t.top()},
                    text_.toStdString(), TextAlign::Left | TextAlign::Top | TextAlign::WordWrap);
}

}  // namespace platform::gui
