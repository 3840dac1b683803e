// The image, SVG and PDF targets, each starting from the same logical window of device pixels, y up.
#include "platform/gui/RenderTargets.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "platform/gui/QPainterDrawContext.h"

namespace platform::gui {

namespace {

// Runs one drawing callback against three kinds of off-screen device. Each target sets up its
// device and a painter, wraps the painter in a drawing context, maps logical units one to one onto
// the device's width and height, and then calls the drawing if there is one. The output is
// complete only after the painter has ended.
void DefaultMapping(DrawContext& dc, double width, double height) {
  dc.SetMapping({0, 0, width, height}, {0, 0, width, height});
}

}  // namespace

QImage RenderToImage(int width, int height, Colour background, const Drawing& draw, double pixelRatio) {
  const double r = pixelRatio > 0 ? pixelRatio : 1.0;
  // A width of 101 at ratio 1.5 gives lround(151.5) = 152 device pixels, while the mapping still
  // spans 101. At least one pixel each way keeps the image non-null, so a painter can open on it.
  QImage image(std::max(1, static_cast<int>(std::lround(width * r))),
               std::max(1, static_cast<int>(std::lround(height * r))), QImage::Format_ARGB32);
  image.setDevicePixelRatio(r);
  image.fill(ToQColor(background));
  QPainter painter(&image);
  QPainterDrawContext dc(painter);
  DefaultMapping(dc, width, height);
  if (draw) draw(dc);
  painter.end();
  return image;
}

bool SavePng(const QImage& image, const std::string& path) {
  return image.save(QString::fromStdString(path), "PNG");
}

std::string RenderToSvg(int width, int height, const Drawing& draw) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  // As an image at 100 %, so that sizes taken from the resolution agree.
  svg.setResolution(96);
  {
    // The inner scope destroys the painter before the buffer is read; the generator finishes the
    // SVG text when painting ends.
    QPainter painter(&svg);
    QPainterDrawContext dc(painter);
    DefaultMapping(dc, width, height);
    if (draw) draw(dc);
  }
  return buffer.data().toStdString();
}

bool RenderToPdf(const std::string& path, double widthMm, double heightMm, const Drawing& draw) {
  QPdfWriter pdf(QString::fromStdString(path));
  pdf.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  // Fails before the drawing runs, for example when the file cannot be opened.
  if (!painter.begin(&pdf)) return false;
  QPainterDrawContext dc(painter);
  // Taken after the margins are zeroed, so the width and height span the whole page in the
  // writer's own pixels.
  DefaultMapping(dc, pdf.width(), pdf.height());
  if (draw) draw(dc);
  return painter.end();
}

}  // namespace platform::gui
