// Shape, timers and painting of the information tip; its text is measured and drawn through the drawing
// interface so that the two agree.
#include "platform/gui/InfoTip.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gui/QPainterDrawContext.h"

namespace platform::gui {

namespace {

constexpr double kWrap = 400;  // lines longer than this break at spaces
constexpr double kCorner = 7;  // size of the corner ellipses
constexpr int kIconGap = 5;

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

InfoTip::InfoTip(QWidget* owner, bool isChild)
    : QWidget(owner, isChild ? Qt::Widget : Qt::ToolTip | Qt::FramelessWindowHint), isChild_(isChild) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  show_.setSingleShot(true);
  connect(&show_, &QTimer::timeout, this, [this] { OnTimer(showId_); });
  autoHide_.setInterval(kAutoHideMilliseconds);
  connect(&autoHide_, &QTimer::timeout, this, [this] { OnTimer(kAutoHideCheck); });
}

InfoTip::~InfoTip() {
  show_.stop();
  autoHide_.stop();
}

// Lines stand a whole line spacing apart, as the widget's own text would: the font's cell is a fraction
// of a pixel shorter, so lines a cell apart overran a body measured in whole lines.
int InfoTip::LineSpacing() const { return std::max(1, QFontMetrics(font()).lineSpacing()); }

QSize InfoTip::TextSize() const {
  if (text_.isEmpty()) return QSize(0, 0);
  // Measured on a scratch image in pixels, as the painting will draw it.
  QImage scratch(1, 1, QImage::Format_ARGB32);
  QPainter painter(&scratch);
  QPainterDrawContext dc(painter);
  dc.SetMapping({0, 0, 1, 1}, {0, 0, 1, 1});
  dc.SetFont(TipFont(font()));
  const std::vector<std::string> lines = dc.BreakLines(text_.toStdString(), kWrap);
  double width = 0;
  for (const std::string& line : lines) width = std::max(width, dc.TextExtent(line).x);
  return QSize(static_cast<int>(std::ceil(width)), LineSpacing() * static_cast<int>(lines.size()));
}

QRect InfoTip::BodyRect() const {
  const QSize t = TextSize();
  int w = t.width() + 2 * kMargin, h = t.height() + 2 * kMargin;
  if (!icon_.isNull()) {
    w += iconWidth_ + kIconGap;
    // The icon stands 7 pixels in from the top, so the body keeps that margin under it too.
    h = std::max(h, iconHeight_ + 2 * kMargin);
  }
  return QRect(0, 0, w, h);
}

QSize InfoTip::sizeHint() const {
  const QRect body = BodyRect();
  return QSize(body.width(), body.height() + (isChild_ ? 0 : kPointer));
}

void InfoTip::Show(const QString& text, const QPoint* at, bool autoHide) {
  anchor_ = at ? *at : QCursor::pos();
  text_ = text;
  autoHide_.stop();
  showId_ = autoHide ? kShowWithAutoHide : kShowToStay;
  show_.start(showDelay_);
}

void InfoTip::Hide() {
  show_.stop();
  autoHide_.stop();
  hide();
}

void InfoTip::OnTimer(int id) {
  if (id == kAutoHideCheck) {
    if (QCursor::pos() != anchor_) Hide();
    return;
  }
  show_.stop();
  const QSize size = sizeHint();
  resize(size);
  if (isChild_)
    move(parentWidget() ? parentWidget()->mapFromGlobal(anchor_) : anchor_);
  else
    // The pointer's tip, at (kMargin, body height + 8), lies on the anchor.
    move(anchor_.x() - kMargin, anchor_.y() + kMargin - size.height());
  show();
  raise();
  update();
  if (id == kShowWithAutoHide) autoHide_.start();
}

void InfoTip::SetIcon(const QPixmap& icon) {
  icon_ = icon;
  const QSize s = icon.isNull() ? QSize(0, 0) : icon.deviceIndependentSize().toSize();
  iconWidth_ = s.width();
  iconHeight_ = s.height();
  if (isVisible()) {
    resize(sizeHint());
    update();
  }
}

void InfoTip::SetBackColor(const QColor& colour) {
  backColor_ = colour;
  update();
}

void InfoTip::AddTool(QWidget* window, const QString& text, const QPixmap& icon) {
  tools_.insert(window, Tool{text, icon});
}

void InfoTip::RemoveTool(QWidget* window) { tools_.remove(window); }

void InfoTip::RelayEvent(QWidget* window, const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto button = static_cast<const QMouseEvent*>(event)->button();
      if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton) Hide();
      return;
    }
    case QEvent::MouseMove: {
      const QPoint at = static_cast<const QMouseEvent*>(event)->globalPosition().toPoint();
      const auto tool = tools_.constFind(window);
      if (tool == tools_.constEnd()) {
        Hide();
      } else if (at != lastRelayed_) {
        SetIcon(tool->icon);
        Show(tool->text, &at, true);
      }
      lastRelayed_ = at;
      return;
    }
    default:
      return;
  }
}

void InfoTip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPainterDrawContext dc(painter);
  // Pixels with y up from the bottom edge; the shape is given top down, as it is laid out.
  const double H = height();
  dc.SetMapping({0, 0, double(width()), H}, {0, 0, double(width()), H});
  const auto up = [H](double y) { return H - y; };
  const QRect body = BodyRect();
  const double w = body.width(), h = body.height();
  Region balloon;
  balloon.AddRoundRect({0.5, up(h - 0.5), w - 0.5, up(0.5)}, kCorner, kCorner);
  if (!isChild_)
    balloon.AddPolygon(
        {{kMargin + 0.5, up(h - kMargin)}, {kMargin + 0.5, up(h + 8)}, {15.5, up(h - kMargin)}});
  dc.FillRegion(balloon, FromQColor(backColor_));
  const QColor ink = palette().color(QPalette::WindowText);
  dc.FrameRegion(balloon, FromQColor(ink));
  if (!icon_.isNull()) painter.drawPixmap(QRect(kMargin, kMargin, iconWidth_, iconHeight_), icon_);
  if (text_.isEmpty()) return;
  dc.SetFont(TipFont(font()));
  dc.SetTextColour(FromQColor(ink));
  const double left = icon_.isNull() ? kMargin : iconWidth_ + kMargin + kIconGap;
  double top = up(kMargin);
  for (const std::string& line : dc.BreakLines(text_.toStdString(), kWrap)) {
    dc.DrawText(left, top, line, TextAlign::Left | TextAlign::Top);
    top -= LineSpacing();
  }
}

}  // namespace platform::gui
