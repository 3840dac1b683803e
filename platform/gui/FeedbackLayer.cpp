// Painting the feedback shapes over a view and repainting only where they were and are.
#include "platform/gui/FeedbackLayer.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/core/RecordingDrawContext.h"
#include "platform/gui/QPainterDrawContext.h"

namespace platform::gui {

FeedbackLayer::FeedbackLayer(QWidget& view, FeedbackOverlay& overlay,
                             std::function<void(DrawContext&)> prepare)
    : QWidget(&view), overlay_(overlay), prepare_(std::move(prepare)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(view.rect());
  view.installEventFilter(this);
  overlay_.SetChanged([this] { OverlayChanged(); });
  raise();
  show();
}

FeedbackLayer::~FeedbackLayer() { overlay_.SetChanged(nullptr); }

QRegion FeedbackLayer::Areas() const {
  // Only the mapping is wanted: a recording context takes it without a device.
  RecordingDrawContext probe;
  prepare_(probe);
  // Only what lies on the layer is repainted; held to it before the conversion, a shape far off the view
  // (an object stored far out, a band dragged past the edges) gives no coordinate that int cannot hold.
  const double w = width(), h = height();
  QRegion areas;
  for (const DeviceRect& r : overlay_.DeviceAreas(probe.GetMapping())) {
    const double left = std::max(r.x, 0.0), top = std::max(r.y, 0.0);
    const double right = std::min(r.x + r.width, w), bottom = std::min(r.y + r.height, h);
    if (!(right > left && bottom > top)) continue;
    const QPoint topLeft(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)));
    const QPoint bottomRight(static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom)));
    areas += QRect(topLeft, bottomRight) & rect();
  }
  return areas;
}

void FeedbackLayer::OverlayChanged() {
  update(shown_);
  shown_ = Areas();
  update(shown_);
}

void FeedbackLayer::paintEvent(QPaintEvent*) {
  if (overlay_.Empty()) return;
  QPainter painter(this);
  QPainterDrawContext dc(painter);
  prepare_(dc);
  overlay_.Draw(dc);
}

bool FeedbackLayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent()) {
    if (event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      shown_ = Areas();
    } else if (event->type() == QEvent::ChildAdded) {
      raise();  // stays above the view's other children
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace platform::gui
