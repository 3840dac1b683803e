// Loading the images of a list: SVG through the SVG renderer, anything else through QImage.
#include "platform/gui/ImageList.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "platform/gui/QPainterDrawContext.h"

namespace platform::gui {

// Each call appends one entry to images_ and one to bitmaps_, even when loading fails, so an index
// means the same in both and earlier indexes stay valid. The side in pixels is size times ratio,
// rounded, and at least 1: size 16 at ratio 1.5 gives 24.
int ImageList::Add(const QString& path) {
  const int pixels = std::max(1, static_cast<int>(std::lround(size_ * ratio_)));
  QImage image;
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer svg(path);
    if (svg.isValid()) {
      image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter p(&image);
      svg.render(&p);
    }
  } else if (image.load(path)) {
    // Aspect ratio is kept, so a 200 by 100 picture fitted to 24 becomes 24 by 12.
    image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  if (!image.isNull()) image.setDevicePixelRatio(ratio_);
  images_.push_back(image);
  bitmaps_.push_back(ToBitmap(image));
  return image.isNull() ? -1 : Count() - 1;
}

QImage ImageList::Image(int index) const {
  if (index < 0 || index >= Count()) return QImage();
  return images_[static_cast<std::size_t>(index)];
}

}  // namespace platform::gui

namespace platform::gui {

// The reference points into bitmaps_, so a later Add may invalidate it.
const Bitmap& ImageList::BitmapAt(int index) const {
  static const Bitmap kNone;
  if (index < 0 || index >= Count()) return kNone;
  return bitmaps_[static_cast<std::size_t>(index)];
}

}  // namespace platform::gui
