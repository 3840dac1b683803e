// Kept layers on a raster painter: a layer's calls are run once without drawing, to learn what they would
// draw and where; while they stay the same, the pixels kept from the last time are laid down instead.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/KeptImage.h"
#include "platform/gui/QPainterDrawContext.h"

namespace platform::gui {

namespace {

// Larger layers (a plot at a great zoom) are drawn each time rather than kept.
constexpr double kMaxKeptPixels = 4096.0 * 4096.0;

struct KeptPixels final : DrawLayer::Kept {
  std::string calls;
  KeptImage image;
};

// Exactly these hints: a context sets its own when it is made.
void SetHints(QPainter& painter, QPainter::RenderHints hints) {
  painter.setRenderHints(painter.renderHints(), false);
  painter.setRenderHints(hints, true);
}

// Runs a layer's drawing without drawing: texts are measured as the painter's context measures them, and
// every call, with the state the layer starts from, is written down exactly; the box of device pixels the
// calls cover grows with them. A call it cannot account for (paths, regions, bitmaps, clipping, a new
// mapping) makes the layer one that is drawn, not kept.
class LayerProbe final : public QPainterDrawContext {
 public:
  LayerProbe(QPainter& painter, const DrawContext& from) : QPainterDrawContext(painter) {
    TakeState(from);
    const Mapping m = GetMapping();
    Put('M');
    Put(m.sx);
    Put(m.sy);
    Put(m.ox);
    Put(m.oy);
  }

  std::string& Calls() { return calls_; }
  bool Keepable() const { return keepable_; }
  // In the painter's coordinates; empty when nothing is drawn.
  const QRectF& Covered() const { return covered_; }

  // State is written down where a drawing call uses it, so that state left over from what was drawn
  // before and set again inside the layer does not tell two equal layers apart.
  void SetMapping(const LogicalRect& logical, const DeviceRect& device) override {
    keepable_ = false;
    QPainterDrawContext::SetMapping(logical, device);
  }
  void SetPen(const Pen& pen) override {
    DrawContext::SetPen(pen);
    penPut_ = false;
  }
  void SetBrush(const Brush& brush) override {
    DrawContext::SetBrush(brush);
    brushPut_ = false;
  }
  void SetFont(const Font& font) override {
    QPainterDrawContext::SetFont(font);
    textPut_ = false;
  }
  void SetTextColour(Colour colour) override {
    DrawContext::SetTextColour(colour);
    textPut_ = false;
  }
  void SetBackgroundColour(Colour colour) override {
    DrawContext::SetBackgroundColour(colour);
    textPut_ = false;
  }
  void SetBackgroundMode(BackgroundMode mode) override {
    DrawContext::SetBackgroundMode(mode);
    textPut_ = false;
  }

  void LineTo(double x, double y) override {
    const LogicalPoint from = CurrentPoint();
    PutPoints('l', {from, {x, y}}, false);
    SetCurrentPoint({x, y});
  }
  void Polyline(const std::vector<LogicalPoint>& points) override { PutPoints('p', points, false); }
  void Polygon(const std::vector<LogicalPoint>& points) override { PutPoints('g', points, true); }
  void Rectangle(const LogicalRect& r) override { PutBox('r', r, true); }
  void Ellipse(const LogicalRect& r) override { PutBox('e', r, true); }
  void Arc(const LogicalRect& box, double startAngle, double sweepAngle) override {
    PutBox('a', box, false);
    Put(startAngle);
    Put(sweepAngle);
  }
  void FillRect(const LogicalRect& r, Colour colour) override {
    Put('f');
    PutCorners(r);
    Put(colour);
    const DeviceRect d = ToDevice(r);
    Cover(QRectF(d.x - 1, d.y - 1, d.width + 2, d.height + 2));
  }
  void StrokePath(const Path&) override { keepable_ = false; }
  void FillPath(const Path&) override { keepable_ = false; }
  void StrokeAndFillPath(const Path&) override { keepable_ = false; }
  void FillRegion(const Region&, Colour) override { keepable_ = false; }
  void FrameRegion(const Region&, Colour) override { keepable_ = false; }
  void DrawBitmap(const Bitmap&, const LogicalRect&) override { keepable_ = false; }
  void SetClipRect(const LogicalRect&) override { keepable_ = false; }
  void ClearClip() override { keepable_ = false; }
  void DrawCached(DrawLayer&, const std::function<void(DrawContext&)>& draw) override { draw(*this); }

  void DrawText(double x, double y, const std::string& text, unsigned align) override {
    if (!textPut_) {
      PutFont(GetFont());
      Put(GetTextColour());
      Put(static_cast<int>(GetBackgroundMode()));
      Put(GetBackgroundColour());
      textPut_ = true;
    }
    Put('x');
    Put(x);
    Put(y);
    Put(align);
    PutText(text);
    // The cell DrawText fills, widened by half a cell for glyphs that reach past their advance.
    const SizedFont& f = Sized();
    const double w = Advance(f, QString::fromStdString(text));
    const QPointF o = TextOffset(f, w, align);
    const double margin = (f.ascent + f.descent) / 2;
    const QRectF cell(o.x() - margin, o.y() - f.ascent - margin, w + 2 * margin,
                      f.ascent + f.descent + 2 * margin);
    const DevicePoint p = ToDevice(x, y);
    QTransform t;
    t.translate(p.x, p.y);
    t.rotate(-90.0 * QuarterTurns(GetFont().angle));
    t.scale(f.scale, f.scale);
    Cover(t.mapRect(cell));
  }

 private:
  template <typename T>
  void Put(const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    calls_.append(bytes, sizeof(T));
  }
  void PutText(const std::string& text) {
    Put(text.size());
    calls_ += text;
  }
  void PutPen() {
    if (penPut_) return;
    const Pen& pen = GetPen();
    Put('P');
    Put(pen.colour);
    Put(pen.width);
    Put(static_cast<int>(pen.style));
    penPut_ = true;
  }
  void PutBrush() {
    if (brushPut_) return;
    Put('B');
    Put(GetBrush().colour);
    Put(GetBrush().hollow);
    brushPut_ = true;
  }
  void PutFont(const Font& font) {
    Put('F');
    PutText(font.family);
    Put(font.height);
    Put(font.bold);
    Put(font.italic);
    Put(font.underline);
    Put(font.angle);
  }
  void PutPoints(char op, const std::vector<LogicalPoint>& points, bool filled) {
    PutPen();
    if (filled) PutBrush();
    Put(op);
    Put(points.size());
    for (const LogicalPoint& p : points) {
      Put(p.x);
      Put(p.y);
    }
    CoverStroke(points);
  }
  void PutCorners(const LogicalRect& r) {
    Put(r.left);
    Put(r.bottom);
    Put(r.right);
    Put(r.top);
  }
  void PutBox(char op, const LogicalRect& r, bool filled) {
    PutPen();
    if (filled) PutBrush();
    Put(op);
    PutCorners(r);
    CoverStroke({{r.left, r.bottom}, {r.right, r.top}});
  }
  // The points' box, widened by the pen (mitred corners reach twice its width) and a pixel of smoothing.
  void CoverStroke(const std::vector<LogicalPoint>& points) {
    if (points.empty()) return;
    const Pen& pen = GetPen();
    const double penPixels = pen.width > 0 ? pen.width / UnitsPerPixel() : 1.0;
    const double margin = 2 * penPixels + 2;
    const DevicePoint first = ToDevice(points.front().x, points.front().y);
    double left = first.x, right = first.x, top = first.y, bottom = first.y;
    for (const LogicalPoint& p : points) {
      const DevicePoint d = ToDevice(p.x, p.y);
      left = std::min(left, d.x);
      right = std::max(right, d.x);
      top = std::min(top, d.y);
      bottom = std::max(bottom, d.y);
    }
    Cover(QRectF(QPointF(left - margin, top - margin), QPointF(right + margin, bottom + margin)));
  }
  void Cover(const QRectF& r) {
    if (!std::isfinite(r.left()) || !std::isfinite(r.right()) || !std::isfinite(r.top()) ||
        !std::isfinite(r.bottom())) {
      keepable_ = false;
      return;
    }
    covered_ = covered_.isNull() ? r : covered_.united(r);
  }

  std::string calls_;
  QRectF covered_;
  bool keepable_ = true;
  bool penPut_ = false, brushPut_ = false, textPut_ = false;
};

// Pixels are kept only where they are what the device shows: a raster device, drawn over plainly, at a
// scale without turns.
bool KeepsPixels(QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  const QPaintDevice* device = painter.device();
  if (!engine || engine->type() != QPaintEngine::Raster || !device) return false;
  const int kind = device->devType();
  if (kind != QInternal::Image && kind != QInternal::Widget && kind != QInternal::Pixmap) return false;
  if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QTransform t = painter.deviceTransform();
  return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m11() == t.m22();
}

}  // namespace

void QPainterDrawContext::DrawCached(DrawLayer& layer, const std::function<void(DrawContext&)>& draw) {
  if (!KeepsPixels(painter_)) {
    layer.kept.reset();
    draw(*this);
    return;
  }
  const QPainter::RenderHints hints = painter_.renderHints();
  LayerProbe probe(painter_, *this);
  SetHints(painter_, hints);
  draw(probe);
  const QTransform device = painter_.deviceTransform();
  const double scale = device.m11();
  const QRectF covered = probe.Covered();
  // The box in whole device pixels, so that the kept pixels fall on the device's own grid.
  const double x0 = std::floor(covered.left() * scale + device.dx());
  const double y0 = std::floor(covered.top() * scale + device.dy());
  const double x1 = std::ceil(covered.right() * scale + device.dx());
  const double y1 = std::ceil(covered.bottom() * scale + device.dy());
  const double w = x1 - x0, h = y1 - y0;
  if (!probe.Keepable() || !(w > 0 && h > 0 && w * h <= kMaxKeptPixels)) {
    layer.kept.reset();
    if (probe.Keepable() && covered.isNull()) {
      TakeState(probe);  // state calls only
      return;
    }
    TakeState(*this);  // the probe's mapping calls set the painter's pen
    draw(*this);
    return;
  }
  std::string& calls = probe.Calls();
  // Where the device's pixel grid falls matters to smoothing; the whole pixels of the offset do not.
  const auto put = [&calls](double v) { calls.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(scale);
  put(device.dx() - std::floor(device.dx()));
  put(device.dy() - std::floor(device.dy()));
  put(painter_.device()->logicalDpiX());
  put(painter_.device()->logicalDpiY());
  put(static_cast<double>(hints.toInt()));
  put(w);
  put(h);

  auto* kept = dynamic_cast<KeptPixels*>(layer.kept.get());
  const QPointF at((x0 - device.dx()) / scale, (y0 - device.dy()) / scale);
  if (!kept || kept->calls != calls) {
    auto fresh = std::make_unique<KeptPixels>();
    fresh->calls = std::move(calls);
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    // Texts measure the same on the image as on the device.
    image.setDotsPerMeterX(static_cast<int>(std::lround(painter_.device()->logicalDpiX() / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(painter_.device()->logicalDpiY() / 0.0254)));
    {
      QPainter onImage(&image);
      onImage.translate(-at);
      QPainterDrawContext dc(onImage);
      SetHints(onImage, hints);
      dc.TakeState(*this);
      draw(dc);
    }
    fresh->image = KeptImage(image);
    kept = fresh.get();
    layer.kept = std::move(fresh);
  }
  kept->image.LayDown(painter_, at);
  TakeState(probe);
}

}  // namespace platform::gui
