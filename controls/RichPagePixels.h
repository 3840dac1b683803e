// The pixels of a read-only text page's viewport as last drawn on a raster device: after a change only
// the rows its document layout reports changed are drawn again, the rest are laid down as they were.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <functional>

class QPainter;

class RichPagePixels {
 public:
  // What the kept pixels were drawn with, besides the document: the view's scroll offsets, palette and
  // state.
  struct Look {
    QPoint scrolled;
    qint64 palette = 0;
    bool enabled = true;
    int colourGroup = 0;
    bool operator==(const Look&) const = default;
  };
  // Draws the page's `region` (viewport coordinates) with `painter`, which is clipped to it; the
  // background is already filled.
  using Draw = std::function<void(QPainter& painter, const QRegion& region)>;

  // A height that reaches from a change to the end of any page.
  static constexpr double kToTheEnd = 1e9;

  // A part of the document (its own coordinates) that the layout has changed.
  void DocumentChanged(const QRectF& area);
  void Forget();

  // Lays the page down with `painter`, active on the viewport: false, with nothing drawn, when the
  // painter's device cannot take kept pixels exactly (a vector device, a turned or fractional mapping);
  // the caller draws directly then.
  bool Paint(QPainter& painter, const QSize& viewport, const Look& look, const QBrush& background,
             const Draw& draw);
  // Fills `area` (the painter's coordinates) in bands of rows that stay on this thread.
  static void FillRows(QPainter& painter, const QRect& area, const QBrush& brush);

 private:
  QImage image_;  // in the device's own format and pixels, at a pixel ratio of 1
  double scale_ = 0;
  Look look_;
  QRegion changed_;  // document coordinates
  bool whole_ = true;
};
