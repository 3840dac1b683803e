// Kept pixels cut into pieces that stay on the painting thread.
#include "platform/gui/KeptImage.h"

#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/gui/PaintingThreadRows.h"

namespace platform::gui {

namespace {

constexpr int kBandRows = kRowsOnPaintingThread;
// Columns of nothing at least this wide split a band into pieces (the two sides of a frame); narrower
// gaps cost less to lay down than another piece.
constexpr int kGapColumns = 16;

bool RowEmpty(const QImage& image, int y, int left, int right) {
  const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
  return std::all_of(line + left, line + right, [](QRgb p) { return qAlpha(p) == 0; });
}

}  // namespace

KeptImage::KeptImage(const QImage& image) : ratio_(image.devicePixelRatio()) {
  std::vector<char> filled(static_cast<std::size_t>(image.width()));
  for (int top = 0; top < image.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, image.height() - top);
    std::fill(filled.begin(), filled.end(), 0);
    for (int y = top; y < top + rows; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) filled[x] |= qAlpha(line[x]) != 0;
    }
    int x = 0;
    while (x < image.width()) {
      while (x < image.width() && !filled[x]) ++x;
      if (x == image.width()) break;
      const int left = x;
      int gap = 0;
      for (; x < image.width() && gap < kGapColumns; ++x) gap = filled[x] ? 0 : gap + 1;
      const int right = x - gap;
      int y0 = top, y1 = top + rows;
      while (RowEmpty(image, y0, left, right)) ++y0;
      while (RowEmpty(image, y1 - 1, left, right)) --y1;
      Piece piece{QPoint(left, y0), image.copy(left, y0, right - left, y1 - y0)};
      piece.pixels.setDevicePixelRatio(ratio_);
      pieces_.push_back(std::move(piece));
    }
  }
}

void KeptImage::LayDown(QPainter& painter, const QPointF& at) const {
  for (const Piece& piece : pieces_) painter.drawImage(at + QPointF(piece.offset) / ratio_, piece.pixels);
}

qsizetype KeptImage::Pixels() const {
  qsizetype n = 0;
  for (const Piece& piece : pieces_) n += qsizetype(piece.pixels.width()) * piece.pixels.height();
  return n;
}

}  // namespace platform::gui
