// Painting the feedback shapes over a view and repainting only where they were and are.
#include "platform/gui/FeedbackLayer.h"

#include <QEvent>
#include <QPainter>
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
  QRegion areas;
  for (const DeviceRect& r : overlay_.DeviceAreas(probe.GetMapping())) {
    if (r.width <= 0 || r.height <= 0) continue;
    const QPoint topLeft(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)));
    const QPoint bottomRight(static_cast<int>(std::ceil(r.x + r.width)),
                             static_cast<int>(std::ceil(r.y + r.height)));
    areas += QRect(topLeft, bottomRight);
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
