// Writing down a painter's calls without drawing them.
#include "platform/gui/PaintCallRecord.h"

#include <QBuffer>
#include <QDataStream>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QTextItem>

namespace platform::gui {

// Records a painter's calls as bytes, and the device area they would touch, without drawing.
// QPainter reports changed state through updateState before the draw that needs it; the draw
// method then appends a letter and its arguments and merges its extent into one box. The last pen
// and transform are kept because later draws need them to work out that extent. PaintCallRecord
// owns this engine, hands it to the painter and answers its size and resolution queries.
class PaintCallRecord::Engine final : public QPaintEngine {
 public:
  // Claiming all features makes QPainter pass gradients and transforms through instead of
  // emulating them with other calls. The stream writes into calls, which must therefore stay
  // declared before it.
  Engine() : QPaintEngine(QPaintEngine::AllFeatures), out_(&calls, QIODevice::WriteOnly) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    Put('S');
    // The flags go in first because they tell which fields follow.
    Put(static_cast<int>(dirty));
    if (dirty & DirtyPen) {
      pen_ = state.pen();
      PutPen(pen_);
    }
    if (dirty & DirtyBrush) PutBrush(state.brush());
    if (dirty & DirtyBrushOrigin) PutPoint(state.brushOrigin());
    if (dirty & DirtyBackground) PutBrush(state.backgroundBrush());
    if (dirty & DirtyBackgroundMode) Put(static_cast<int>(state.backgroundMode()));
    if (dirty & DirtyFont) PutStream(state.font());
    if (dirty & DirtyTransform) {
      transform_ = state.transform();
      PutStream(transform_);
    }
    if (dirty & DirtyClipEnabled) Put(state.isClipEnabled());
    if (dirty & DirtyClipRegion) {
      Put(static_cast<int>(state.clipOperation()));
      PutStream(state.clipRegion());
    }
    if (dirty & DirtyClipPath) {
      Put(static_cast<int>(state.clipOperation()));
      PutStream(state.clipPath());
    }
    if (dirty & DirtyHints) Put(static_cast<int>(state.renderHints().toInt()));
    if (dirty & DirtyCompositionMode) Put(static_cast<int>(state.compositionMode()));
    if (dirty & DirtyOpacity) Put(state.opacity());
  }

  void drawRects(const QRectF* rects, int count) override {
    Put('r');
    Put(count);
    for (int i = 0; i < count; ++i) {
      PutRect(rects[i]);
      CoverStroked(rects[i]);
    }
  }
  void drawLines(const QLineF* lines, int count) override {
    Put('l');
    Put(count);
    for (int i = 0; i < count; ++i) {
      PutPoint(lines[i].p1());
      PutPoint(lines[i].p2());
      // A line running right to left gives a negative width, which must be turned round before
      // margins are added.
      CoverStroked(QRectF(lines[i].p1(), lines[i].p2()).normalized());
    }
  }
  void drawEllipse(const QRectF& r) override {
    Put('e');
    PutRect(r);
    CoverStroked(r);
  }
  void drawPath(const QPainterPath& path) override {
    Put('a');
    PutStream(path);
    // A curve stays inside the box of its control points, so this may be too large but not too
    // small.
    CoverStroked(path.controlPointRect());
  }
  void drawPoints(const QPointF* points, int count) override {
    Put('o');
    PutPoints(points, count);
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    Put('g');
    Put(static_cast<int>(mode));
    PutPoints(points, count);
  }
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& from) override {
    Put('x');
    PutRect(r);
    PutRect(from);
    Put(pixmap.cacheKey());
    Cover(r, 1);
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& from,
                 Qt::ImageConversionFlags flags) override {
    Put('i');
    PutRect(r);
    PutRect(from);
    Put(image.cacheKey());
    Put(static_cast<int>(flags));
    Cover(r, 1);
  }
  void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& at) override {
    Put('t');
    PutRect(r);
    PutPoint(at);
    Put(pixmap.cacheKey());
    Cover(r, 1);
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    Put('T');
    PutPoint(p);
    PutStream(item.font());
    Put(static_cast<int>(item.renderFlags().toInt()));
    PutStream(item.text());
    // The item's advance and height, widened by a line's height for glyphs that reach past them.
    const double line = item.ascent() + item.descent();
    // With ascent 12, descent 3, width 40 and p at (100, 50), line is 15 and the box runs from
    // (85, 23) to (155, 68).
    Cover(QRectF(p.x() - line, p.y() - item.ascent() - line, item.width() + 2 * line, 3 * line), 1);
  }

  QByteArray calls;
  QRectF covered;

 private:
  template <typename T>
  void Put(const T& value) {
    // Copies native bytes, so T must be a plain value without pointers or padding, or equal calls
    // could differ.
    out_.writeRawData(reinterpret_cast<const char*>(&value), sizeof(T));
  }
  // Streamed values delimit themselves.
  template <typename T>
  void PutStream(const T& value) {
    out_ << value;
  }
  void PutPoint(const QPointF& p) {
    Put(p.x());
    Put(p.y());
  }
  void PutRect(const QRectF& r) {
    PutPoint(r.topLeft());
    PutPoint(r.bottomRight());
  }
  void PutPoints(const QPointF* points, int count) {
    Put(count);
    if (count <= 0) return;
    // A default QSizeF is -1 by -1, so this rectangle is not null and united() counts it; a
    // zero-sized one would be skipped. Points (0, 0) and (10, 5) give a box from (-1, -1) to (10,
    // 5).
    QRectF box(points[0], QSizeF());
    for (int i = 0; i < count; ++i) {
      PutPoint(points[i]);
      box = box.united(QRectF(points[i], QSizeF()));
    }
    CoverStroked(box);
  }
  // A texture is written down by its pixels' key rather than streamed.
  void PutBrush(const QBrush& brush) {
    Put(static_cast<int>(brush.style()));
    if (brush.style() == Qt::TexturePattern) {
      Put(brush.textureImage().isNull() ? brush.texture().cacheKey() : brush.textureImage().cacheKey());
      PutStream(brush.transform());
      return;
    }
    PutStream(brush);
  }
  void PutPen(const QPen& pen) {
    // The copy loses its brush so that a textured pen is not streamed with its pixels; PutBrush
    // records the brush by key.
    QPen plain = pen;
    plain.setBrush(Qt::NoBrush);
    PutStream(plain);
    PutBrush(pen.brush());
  }
  // A stroke reaches past the geometry by the pen (mitred corners by twice its width).
  void CoverStroked(const QRectF& r) {
    // Bounds how far the mapping stretches a length along a device axis: 2 for a doubling, about
    // 1.41 for a turn by 45 degrees.
    const double scale = std::max(std::abs(transform_.m11()) + std::abs(transform_.m21()),
                                  std::abs(transform_.m12()) + std::abs(transform_.m22()));
    // A zero-width pen still draws one pixel, hence the floor of 1. A non-cosmetic width of 3
    // under a doubling becomes 6, a margin of 14; no pen leaves 2.
    double width = pen_.style() == Qt::NoPen ? 0 : std::max(1.0, pen_.widthF());
    if (!pen_.isCosmetic()) width *= scale;
    Cover(r, 2 * width + 2);
  }
  // `margin` in device pixels.
  void Cover(const QRectF& r, double margin) {
    const QRectF device = transform_.mapRect(r).adjusted(-margin, -margin, margin, margin);
    // Clipping is not applied, so the box may reach past what a clipped painter would show.
    covered = covered.isNull() ? device : covered.united(device);
  }

  QDataStream out_;
  QPen pen_;
  QTransform transform_;
};

PaintCallRecord::PaintCallRecord(const QPaintDevice& like)
    : engine_(std::make_unique<Engine>()),
      dpiX_(like.logicalDpiX()),
      dpiY_(like.logicalDpiY()),
      ratio_(like.devicePixelRatio()) {}

PaintCallRecord::~PaintCallRecord() = default;

QPaintEngine* PaintCallRecord::paintEngine() const { return engine_.get(); }

// Refers to the engine's own buffer, which grows with further painting and dies with the record;
// copy it to keep it.
const QByteArray& PaintCallRecord::Calls() const { return engine_->calls; }

QRectF PaintCallRecord::Covered() const { return engine_->covered; }

int PaintCallRecord::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
    case PdmHeight:
      // A nominal 1048576 pixels a side; no pixel memory stands behind it.
      return 1 << 20;
    case PdmWidthMM:
    case PdmHeightMM:
      return static_cast<int>((1 << 20) * 25.4 / dpiX_);
    case PdmNumColors:
      return 1 << 24;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
      return dpiX_;
    case PdmDpiY:
    case PdmPhysicalDpiY:
      return dpiY_;
    case PdmDevicePixelRatio:
      // Whole numbers only: a ratio of 1.5 gives 1 here, while the scaled metric below keeps the
      // fraction.
      return static_cast<int>(ratio_);
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(ratio_ * QPaintDevice::devicePixelRatioFScale());
    default:
      return 0;
  }
}

}  // namespace platform::gui
