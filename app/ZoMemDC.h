// The double buffer of drawing windows: a paint drawn into an image of the clip box and copied onto the
// window in one go, or drawn straight onto a printer.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>
#include <memory>

#include "platform/gui/QPainterDrawContext.h"

class ZoMemDC {
 public:
  // `prepare` sets the window's mapping on a context whose device pixel (0, 0) is the window's pixel
  // `origin`. The buffer covers `clip`, filled with the background; on a printer nothing is buffered.
  ZoMemDC(QPainter& target, const QRect& clip, const QColor& background, double pixelRatio,
          const std::function<void(platform::DrawContext&, QPoint origin)>& prepare, bool printer = false);
  // Copies the buffer onto the target at the clip box.
  ~ZoMemDC();
  ZoMemDC(const ZoMemDC&) = delete;
  ZoMemDC& operator=(const ZoMemDC&) = delete;

  platform::DrawContext& Context() { return *dc_; }
  // The clip box in logical units.
  const platform::LogicalRect& LogicalClip() const { return clipLogical_; }
  bool InMemory() const { return memory_; }

 private:
  QPainter& target_;
  QRect clip_;
  bool memory_;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<platform::gui::QPainterDrawContext> dc_;
  platform::LogicalRect clipLogical_;
};
