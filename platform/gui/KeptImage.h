// Pixels kept to be laid down again: an image cut into pieces of fewer rows than the raster engine hands
// to its worker threads, with the columns and rows that hold nothing left out.
#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

class QPainter;

namespace platform::gui {

class KeptImage {
 public:
  KeptImage() = default;
  // `image` premultiplied, its pixel ratio that of the device it is laid down on.
  explicit KeptImage(const QImage& image);

  // With the painter's mapping a scale without turns, and `at` (in its coordinates) on a whole device
  // pixel, every kept pixel falls on the device pixel it was drawn for.
  void LayDown(QPainter& painter, const QPointF& at) const;

  // Device pixels kept.
  qsizetype Pixels() const;

 private:
  struct Piece {
    QPoint offset;  // device pixels from the image's corner
    QImage pixels;
  };
  std::vector<Piece> pieces_;
  double ratio_ = 1;
};

}  // namespace platform::gui
