// Rendering a clipboard picture twice, as SVG and as PNG, and putting both on the clipboard.
#include "platform/gui/ClipboardPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

#include "platform/gui/QPainterDrawContext.h"

namespace platform::gui {

namespace {

// One SVG pixel per logical unit: 254 of them to the inch is 0.1 mm each.
constexpr int kSvgUnitsPerInch = 254;

}  // namespace

ClipboardPicture MakeClipboardPicture(const LogicalRect& bounds, double pixelsPerUnit, const Drawing& draw) {
  ClipboardPicture picture;
  const double w = std::abs(bounds.right - bounds.left), h = std::abs(bounds.top - bounds.bottom);
  picture.widthHundredthsMm = static_cast<int>(std::lround(w * 10));
  picture.heightHundredthsMm = static_cast<int>(std::lround(h * 10));
  if (w <= 0 || h <= 0) return picture;

  QBuffer buffer(&picture.svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setResolution(kSvgUnitsPerInch);
  svg.setSize(QSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))));
  svg.setViewBox(QRectF(0, 0, w, h));
  {
    QPainter painter(&svg);
    QPainterDrawContext dc(painter);
    dc.SetMapping(bounds, DeviceRect{0, 0, w, h});
    draw(dc);
  }

  const int pw = std::max(1, static_cast<int>(std::ceil(w * pixelsPerUnit)));
  const int ph = std::max(1, static_cast<int>(std::ceil(h * pixelsPerUnit)));
  picture.png = QImage(pw, ph, QImage::Format_ARGB32_Premultiplied);
  picture.png.fill(Qt::white);
  // Dots per metre: pixels over the picture's size of 0.1 mm units.
  picture.png.setDotsPerMeterX(static_cast<int>(std::lround(pw / (w * 1e-4))));
  picture.png.setDotsPerMeterY(static_cast<int>(std::lround(ph / (h * 1e-4))));
  {
    QPainter painter(&picture.png);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterDrawContext dc(painter);
    dc.SetMapping(bounds, DeviceRect{0, 0, double(pw), double(ph)});
    draw(dc);
  }
  return picture;
}

void PutOnClipboard(const ClipboardPicture& picture, const std::string& text) {
  auto* data = new QMimeData;
  if (!text.empty()) data->setText(QString::fromStdString(text));
  if (!picture.png.isNull()) data->setImageData(picture.png);
  if (!picture.svg.isEmpty()) data->setData(QString::fromLatin1(ClipboardPicture::kSvgMimeType), picture.svg);
  QApplication::clipboard()->setMimeData(data);
}

}  // namespace platform::gui
