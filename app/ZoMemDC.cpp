// The drawing window's double buffer.
#include "app/ZoMemDC.h"

// Sets up a context that the caller draws through until destruction, when a buffered paint reaches
// the target in one copy; for a printer the context draws on the target directly.
ZoMemDC::ZoMemDC(QPainter& target, const QRect& clip, const QColor& background, double pixelRatio,
                 const std::function<void(platform::DrawContext&, QPoint)>& prepare, bool printer)
    : target_(target), clip_(clip), memory_(!printer) {
  if (memory_) {
    image_ = QImage(clip.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(pixelRatio);
    image_.fill(background);
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    dc_ = std::make_unique<platform::gui::QPainterDrawContext>(*painter_);
    prepare(*dc_, clip.topLeft());
  } else {
    dc_ = std::make_unique<platform::gui::QPainterDrawContext>(target);
    prepare(*dc_, QPoint(0, 0));
  }
  // Matches the origin given to prepare. QRect's right and bottom are inclusive, hence the + 1:
  // left 10 and width 100 give right 109, so the far edge is 110 - 10 = 100.
  const QPoint shift = memory_ ? clip.topLeft() : QPoint(0, 0);
  const platform::LogicalPoint a =
      dc_->ToLogical({double(clip.left() - shift.x()), double(clip.bottom() + 1 - shift.y())});
  const platform::LogicalPoint b =
      dc_->ToLogical({double(clip.right() + 1 - shift.x()), double(clip.top() - shift.y())});
  clipLogical_ = platform::LogicalRect{a.x, a.y, b.x, b.y};
}

ZoMemDC::~ZoMemDC() {
  if (!memory_) return;
  // Released in order of use: context, painter, then the finished image is drawn.
  dc_.reset();
  painter_->end();
  painter_.reset();
  target_.drawImage(clip_.topLeft(), image_);
}
