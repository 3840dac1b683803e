// Images by index, all of one size, loaded from SVG or PNG files and drawn into cells.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "platform/core/DrawTypes.h"

namespace platform::gui {

class ImageList {
 public:
  // Square images of `size` device pixels at the given device-pixel ratio.
  explicit ImageList(int size, double pixelRatio = 1.0) : size_(size), ratio_(pixelRatio) {}

  // Appends the image of a file (an SVG is rendered at the list's size);
  // returns its index, or -1 when the file cannot be read (the slot stays empty).
  int Add(const QString& path);
  int Count() const { return static_cast<int>(images_.size()); }
  // A null image for an index outside the list or an empty slot.
  QImage Image(int index) const;
  // The same image for a DrawContext; an empty bitmap where Image is null.
  const Bitmap& BitmapAt(int index) const;
  int Size() const { return size_; }

 private:
  int size_;
  double ratio_;
  std::vector<QImage> images_;
  std::vector<Bitmap> bitmaps_;
};

}  // namespace platform::gui
