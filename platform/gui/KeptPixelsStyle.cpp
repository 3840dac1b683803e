// The application's style with its tall elements kept as pixels.
#include "platform/gui/KeptPixelsStyle.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>
#include <cmath>
#include <functional>
#include <list>
#include <unordered_map>

#include "platform/gui/KeptImage.h"
#include "platform/gui/PaintCallRecord.h"

namespace platform::gui {

namespace {

// Shorter elements stay on the painting thread anyway, and drawing them costs no more than keeping them.
constexpr int kTallRows = 96;
// Elements larger than this are drawn each time; the store keeps this many device pixels at most.
constexpr double kMaxElementPixels = 4096.0 * 4096.0;
constexpr qsizetype kMaxStoredPixels = 8 * 1024 * 1024;

// An element drawn inside a kept one is part of its pixels.
thread_local int keepingDepth = 0;

// Pixels are kept where they land on the device's own pixels as drawn: a raster device, drawn over
// plainly, its mapping the device's pixel ratio and a whole-pixel offset.
bool Keeps(const QPainter* painter, const QRect& rect) {
  // A null option reaches here as an empty rectangle, whose height of 0 fails the last test, so
  // such an element is drawn directly.
  if (!painter || keepingDepth > 0 || !painter->isActive() || !painter->device()) return false;
  const QPaintEngine* engine = painter->paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  if (painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QTransform t = painter->deviceTransform();
  const double ratio = painter->device()->devicePixelRatio();
  if (t.type() > QTransform::TxScale || t.m11() != ratio || t.m22() != ratio) return false;
  if (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return false;
  // The limits are in device pixels: an element 50 units tall is 100 rows at ratio 2 and is kept,
  // but only 50 rows at ratio 1 and is drawn directly.
  const QRectF device = t.mapRect(QRectF(rect));
  return device.height() >= kTallRows && device.width() * device.height() <= kMaxElementPixels;
}

// The painter's state an element starts from.
void TakeState(QPainter& to, const QPainter& from) {
  to.setPen(from.pen());
  to.setBrush(from.brush());
  to.setBrushOrigin(from.brushOrigin());
  to.setFont(from.font());
  to.setBackground(from.background());
  to.setBackgroundMode(from.backgroundMode());
  to.setLayoutDirection(from.layoutDirection());
  // setRenderHints changes only the hints it is given, so all are switched off first and then the
  // source's are switched on. The clip is not copied: the kept pixels hold the whole element, and
  // the real painter's clip applies when they are laid down.
  to.setRenderHints(to.renderHints(), false);
  to.setRenderHints(from.renderHints(), true);
}

}  // namespace

// Kept elements by their calls, the least recently laid down going first once the store is full.
class KeptPixelsStyle::Store {
 public:
  void Draw(QPainter* painter, const QRect& rect, const std::function<void(QPainter*)>& draw) {
    if (!Keeps(painter, rect)) {
      draw(painter);
      return;
    }
    // The base style may call back into this style for parts of the element. With the depth
    // raised, those parts go straight to the painter they are given, be it the record or the
    // image.
    ++keepingDepth;
    DrawKept(*painter, draw);
    --keepingDepth;
  }

  Counts counts;

 private:
  struct Entry {
    QByteArray calls;
    QPointF at;  // in device pixels
    KeptImage image;
  };

  // Runs draw on a recording device first and uses the recorded calls as the identity of the
  // element. On a match the kept pixels are laid down; otherwise draw runs a second time into an
  // image, which is then stored and laid down. So draw must make the same calls each time it is
  // run.
  void DrawKept(QPainter& painter, const std::function<void(QPainter*)>& draw) {
    const QTransform device = painter.deviceTransform();
    const double ratio = painter.device()->devicePixelRatio();
    const QTransform unscale = QTransform::fromScale(1 / ratio, 1 / ratio);
    PaintCallRecord record(*painter.device());
    {
      QPainter probe(&record);
      probe.setWorldTransform(device * unscale);
      TakeState(probe, painter);
      draw(&probe);
    }
    const QRectF covered = record.Covered();
    if (covered.isNull()) return;
    // Rounded outwards to whole pixels: a span from 10.5 to 20.2 starts at 10 and is 11 wide.
    const double x0 = std::floor(covered.left()), y0 = std::floor(covered.top());
    const double w = std::ceil(covered.right()) - x0, h = std::ceil(covered.bottom()) - y0;
    // The calls may cover more or less than the option's rectangle that Keeps measured, so the
    // size is tested again. Written as a negation, the test also sends a NaN size to direct
    // drawing.
    if (!(w > 0 && h > 0 && w * h <= kMaxElementPixels)) {
      draw(&painter);
      return;
    }
    const QByteArray& calls = record.Calls();
    // The hash only finds a candidate. The recorded bytes are compared as well, and an entry with
    // the same hash but other calls is dropped to make room for the new one.
    const std::size_t key = qHash(calls);
    auto found = index_.find(key);
    if (found != index_.end() && found->second->calls == calls) {
      // Splicing moves the node to the front without invalidating the iterator held in index_.
      entries_.splice(entries_.begin(), entries_, found->second);
      ++counts.laidDown;
    } else {
      if (found != index_.end()) Drop(found->second);
      QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(ratio);
      // Dots per inch become dots per metre, 96 giving 3779, so that fonts sized in points come
      // out as large on the image as on the device.
      image.setDotsPerMeterX(painter.device()->logicalDpiX() * 10000 / 254);
      image.setDotsPerMeterY(painter.device()->logicalDpiY() * 10000 / 254);
      image.fill(Qt::transparent);
      {
        QPainter onImage(&image);
        // Applied left to right: to device pixels, then the covered corner to the origin, then
        // divided by the ratio, which the painter multiplies in again for an image with that
        // ratio.
        onImage.setWorldTransform(device * QTransform::fromTranslate(-x0, -y0) * unscale);
        TakeState(onImage, painter);
        draw(&onImage);
      }
      // The new entry goes to the front, where the lines below read it. Eviction works from the
      // back and stops at one entry, so this one survives even when it alone is over the limit.
      entries_.push_front(Entry{calls, QPointF(x0, y0), KeptImage(image)});
      index_[key] = entries_.begin();
      stored_ += entries_.front().image.Pixels();
      while (stored_ > kMaxStoredPixels && entries_.size() > 1) Drop(std::prev(entries_.end()));
      ++counts.drawn;
    }
    const Entry& kept = entries_.front();
    const QPointF at = device.inverted().map(kept.at);
    kept.image.LayDown(painter, at);
  }

  void Drop(std::list<Entry>::iterator entry) {
    stored_ -= entry->image.Pixels();
    // The index entry goes first, because its key is computed from the calls held in the list
    // node.
    const auto at = index_.find(qHash(entry->calls));
    if (at != index_.end() && at->second == entry) index_.erase(at);
    entries_.erase(entry);
  }

  std::list<Entry> entries_;
  std::unordered_map<std::size_t, std::list<Entry>::iterator> index_;
  qsizetype stored_ = 0;
};

KeptPixelsStyle::KeptPixelsStyle(const QString& key)
    : QProxyStyle(key.isEmpty() ? QApplication::style()->name() : key), store_(std::make_unique<Store>()) {}

KeptPixelsStyle::~KeptPixelsStyle() = default;

// The lambda names the base class explicitly; a virtual call would come back here and into Draw
// again.
void KeptPixelsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  store_->Draw(painter, option ? option->rect : QRect(),
               [&](QPainter* p) { QProxyStyle::drawPrimitive(element, option, p, widget); });
}

void KeptPixelsStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  store_->Draw(painter, option ? option->rect : QRect(),
               [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); });
}

void KeptPixelsStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  store_->Draw(painter, option ? option->rect : QRect(),
               [&](QPainter* p) { QProxyStyle::drawComplexControl(control, option, p, widget); });
}

KeptPixelsStyle::Counts KeptPixelsStyle::GetCounts() const { return store_->counts; }

void UseKeptPixelsStyle() {
  if (dynamic_cast<KeptPixelsStyle*>(QApplication::style())) return;
  QApplication::setStyle(new KeptPixelsStyle);
}

}  // namespace platform::gui
