// The web link control: hover, colours, opening through the checked link service, sizing to its text.
#include "controls/CXHyperLink.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "platform/core/WebLink.h"

// Draws a text as a link, tracks whether the pointer is over it and opens the target on a left
// click. Entering or moving the mouse starts the hover state and a repeating timer; the timer's
// check or a click ends it. Each change of hover passes through Refont, which picks the underline
// and repaints, and painting then asks TextColour for the pen.
CXHyperLink::CXHyperLink(const QString& text, QWidget* parent, const std::string& url)
    : QLabel(text, parent), url_(url) {
  if (url_.empty()) url_ = text.toStdString();
  if (this->text().isEmpty()) setText(QString::fromStdString(url_));
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  setToolTip(QString::fromStdString(url_));
  hoverTimer_.setInterval(kHoverCheckMs);
  connect(&hoverTimer_, &QTimer::timeout, this, [this] { CheckHover(); });
  SizeToText();
}

void CXHyperLink::SetURL(const std::string& url) {
  url_ = url;
  setToolTip(QString::fromStdString(url_));
  SizeToText();
}

void CXHyperLink::SetLinkText(const QString& text) {
  if (text.isEmpty()) return;
  setText(text);
  SizeToText();
}

void CXHyperLink::SetVisited(bool visited) {
  visited_ = visited;
  update();
}

void CXHyperLink::SetUnderline(int mode) {
  if (mode == underline_) return;
  underline_ = mode;
  Refont();
}

bool CXHyperLink::GotoURL(const std::string& target) {
  // An empty target opens nothing and so is no success.
  return !target.empty() && platform::OpenWebLink(target);
}

QColor CXHyperLink::TextColour() const {
  // Hover comes before visited, so a visited link still turns the hover colour under the pointer.
  if (hovering_) return QColor::fromRgb(kHoverColour);
  return QColor::fromRgb(visited_ ? kVisitedColour : kLinkColour);
}

QRect CXHyperLink::SizedTo(const QRect& window, const QSize& content, Qt::Alignment alignment) {
  QRect r = window;
  if (alignment & Qt::AlignVCenter) {
    r.setTop(window.top() + (window.height() - content.height()) / 2);
  }
  // setTop and setLeft move one edge and leave the opposite one, which changes the size, so height
  // and width are set after them.
  r.setHeight(content.height());
  // QRect's right() is left + width - 1, hence the + 1. With left 10, width 100 and content 40,
  // right alignment gives 110 - 40 = 70 and the right edge stays at 109; centring gives 10 + 60 /
  // 2 = 40.
  if (alignment & Qt::AlignHCenter)
    r.setLeft(window.left() + (window.width() - content.width()) / 2);
  else if (alignment & Qt::AlignRight)
    r.setLeft(window.right() + 1 - content.width());
  r.setWidth(content.width());
  return r;
}

void CXHyperLink::SizeToText() {
  // Measured with the underline on in every state, so the size does not depend on hovering.
  QFont underlined = font();
  underlined.setUnderline(true);
  const QFontMetrics m(underlined);
  const int frame = 2 * frameWidth();
  const QSize content(m.horizontalAdvance(text()) + frame, m.height() + frame);
  setGeometry(SizedTo(geometry(), content, alignment()));
}

void CXHyperLink::Refont() {
  QFont f = font();
  f.setUnderline(underline_ == kUnderlineAlways || (underline_ == kUnderlineHover && hovering_));
  setFont(f);
  update();
}

void CXHyperLink::StartHover() {
  // Mouse moves arrive here repeatedly; without this return each would restart the timer and put
  // off its check.
  if (hovering_) return;
  hovering_ = true;
  Refont();
  hoverTimer_.start();
}

// The timer notices the pointer gone even when the window missed the leave.
void CXHyperLink::CheckHover() {
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  hovering_ = false;
  hoverTimer_.stop();
  Refont();
}

void CXHyperLink::enterEvent(QEnterEvent* event) {
  StartHover();
  QLabel::enterEvent(event);
}

void CXHyperLink::mouseMoveEvent(QMouseEvent* event) {
  StartHover();
  QLabel::mouseMoveEvent(event);
}

void CXHyperLink::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // Hover ends before the target is opened, so the timer is not left running meanwhile; the next
  // mouse move starts it again.
  hovering_ = false;
  hoverTimer_.stop();
  visited_ = GotoURL(url_);
  if (!visited_) QApplication::beep();
  Refont();
}

void CXHyperLink::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(TextColour());
  painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}
