// Kept viewport pixels of a text page: drawn in the device's own format at its own scale, so that laying
// them down is a copy of rows and what was drawn again is drawn exactly as a direct paint draws it.
#include "controls/RichPagePixels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gui/PaintingThreadRows.h"

namespace {

// The page is filled and laid down in bands that stay on the painting thread.
constexpr int kBandRows = platform::gui::kRowsOnPaintingThread;

// The layout reports a change of everything, or of everything below a line, as a box of this order.
constexpr double kWholeDocument = INT_MAX / 4.0;

bool Whole(double v) { return std::floor(v) == v; }

}  // namespace

void RichPagePixels::DocumentChanged(const QRectF& area) {
  if (whole_) return;
  // Only the rows count: a changed line is drawn again across the page's width. Its glyphs stay within the
  // rows the layout reports, which are all the control itself paints again after a change. A change that
  // moves what follows it reaches to the end of the page.
  if (!area.isValid() || !(std::fabs(area.top()) < kWholeDocument)) {
    Forget();
    return;
  }
  const int top = static_cast<int>(std::floor(area.top()));
  const int bottom = static_cast<int>(std::ceil(std::min(area.bottom(), kWholeDocument)));
  changed_ += QRect(0, top, 1, bottom - top);
}

void RichPagePixels::Forget() {
  whole_ = true;
  changed_ = QRegion();
}

bool RichPagePixels::Paint(QPainter& painter, const QSize& viewport, const Look& look,
                           const QBrush& background, const Draw& draw) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !background.isOpaque()) return false;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  const QImage& target = *static_cast<QImage*>(device);
  if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  // Only whole device pixels to a logical one, and the viewport on the device's grid: there clipping to
  // changed rows and copying rows give exactly what drawing the whole page gives.
  const QTransform mapping = painter.deviceTransform();
  const double scale = mapping.m11();
  if (mapping.type() > QTransform::TxScale || scale != mapping.m22() || scale < 1 || !Whole(scale) ||
      !Whole(mapping.dx()) || !Whole(mapping.dy()))
    return false;
  const QSize pixels(static_cast<int>(viewport.width() * scale), static_cast<int>(viewport.height() * scale));
  if (pixels.isEmpty()) return false;
  if (image_.size() != pixels || image_.format() != target.format() || scale_ != scale || !(look_ == look) ||
      image_.dotsPerMeterX() != target.dotsPerMeterX() || image_.dotsPerMeterY() != target.dotsPerMeterY()) {
    image_ = QImage(pixels, target.format());
    if (image_.isNull()) return false;
    image_.setDotsPerMeterX(target.dotsPerMeterX());
    image_.setDotsPerMeterY(target.dotsPerMeterY());
    scale_ = scale;
    look_ = look;
    Forget();
  }
  const QRect shown(QPoint(), viewport);
  QRegion redraw;
  if (whole_) {
    redraw = shown;
  } else {
    for (const QRect& r : changed_) {
      const QRect at = r.translated(-look.scrolled);
      redraw += QRect(0, at.top(), viewport.width(), at.height());
    }
    redraw &= shown;
  }
  whole_ = false;
  changed_ = QRegion();
  if (!redraw.isEmpty()) {
    image_.setDevicePixelRatio(scale);
    {
      QPainter onKept(&image_);
      onKept.setRenderHints(painter.renderHints());
      for (const QRect& r : redraw) {
        onKept.setClipRect(r);
        FillRows(onKept, r, background);
        onKept.save();
        draw(onKept, QRegion(r));
        onKept.restore();
      }
    }
    image_.setDevicePixelRatio(1);
  }
  painter.save();
  // In device pixels from here: the kept rows are copied, not scaled or blended.
  painter.setWorldTransform(mapping.inverted() * painter.worldTransform());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int top = 0; top < image_.height(); top += kBandRows) {
    const QRectF band(0, top, image_.width(), std::min(kBandRows, image_.height() - top));
    painter.drawImage(band.translated(mapping.dx(), mapping.dy()), image_, band);
  }
  painter.restore();
  return true;
}

void RichPagePixels::FillRows(QPainter& painter, const QRect& area, const QBrush& brush) {
  const double scale = std::max(1.0, std::fabs(painter.deviceTransform().m22()));
  const int rows = std::max(1, static_cast<int>(kBandRows / scale));
  for (int top = area.top(); top <= area.bottom(); top += rows)
    painter.fillRect(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)), brush);
}
