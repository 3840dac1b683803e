// The feedback overlay on the desktop: a see-through layer over a view that paints the overlay's shapes with
// the view's own mapping, so every view shows rubber bands, outlines and handles the same way.
#pragma once

#include <QRegion>
#include <QWidget>
#include <functional>

#include "platform/core/FeedbackOverlay.h"

namespace platform::gui {

// A child of the view that covers it, takes no input and paints nothing but
// the shapes. A change repaints the areas the old and the new shapes cover,
// shape by shape; the toolkit repaints the view beneath from the view's own
// paint, so nothing is ever drawn twice to be removed. A scrolling view puts
// the layer on its viewport. The overlay must outlive the layer.
class FeedbackLayer : public QWidget {
 public:
  // `prepare` sets the view's logical mapping on a context, as the view's
  // own paint does.
  FeedbackLayer(QWidget& view, FeedbackOverlay& overlay, std::function<void(DrawContext&)> prepare);
  ~FeedbackLayer() override;

  // The device area the shapes covered when they were last shown.
  const QRegion& ShownArea() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OverlayChanged();
  QRegion Areas() const;

  FeedbackOverlay& overlay_;
  std::function<void(DrawContext&)> prepare_;
  QRegion shown_;
};

}  // namespace platform::gui
