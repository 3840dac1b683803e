// The drawing interface on a QPainter: a widget, an image, SVG, PDF or the printer.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <memory>

#include "platform/core/DrawContext.h"

class QPainter;

namespace platform::gui {

// Draws through a painter that is already active on its device. Until a
// mapping is set, a logical unit is a device pixel and y = 0 is the top edge,
// growing upward. Pen
// widths and font heights follow the mapping; a font is sized so that its
// ascent plus descent is its height, at any scale.
class QPainterDrawContext : public DrawContext {
 public:
  explicit QPainterDrawContext(QPainter& painter);

  void SetMapping(const LogicalRect& logical, const DeviceRect& device) override;
  double PixelsPerInchX() const override;
  double PixelsPerInchY() const override;
  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  void SetFont(const Font& font) override;

  void LineTo(double x, double y) override;
  void Polyline(const std::vector<LogicalPoint>& points) override;
  void Polygon(const std::vector<LogicalPoint>& points) override;
  void Rectangle(const LogicalRect& r) override;
  void Ellipse(const LogicalRect& r) override;
  void Arc(const LogicalRect& box, double startAngle, double sweepAngle) override;
  void FillRect(const LogicalRect& r, Colour colour) override;
  void StrokePath(const Path& path) override;
  void FillPath(const Path& path) override;
  void StrokeAndFillPath(const Path& path) override;
  void FillRegion(const Region& region, Colour colour) override;
  void FrameRegion(const Region& region, Colour colour) override;
  void DrawText(double x, double y, const std::string& text, unsigned align = TextAlign::Left) override;
  LogicalPoint TextExtent(const std::string& text) const override;
  TextMetrics GetTextMetrics() const override;
  void DrawBitmap(const Bitmap& bitmap, const LogicalRect& r) override;
  void SetClipRect(const LogicalRect& r) override;
  void ClearClip() override;
  // On a raster device the layer's pixels are kept and laid down again while its calls stay the same; on
  // vector devices (SVG, PDF, the printer) it is drawn.
  void DrawCached(DrawLayer& layer, const std::function<void(DrawContext&)>& draw) override;

  QPainter& Painter() { return painter_; }
  // A path or region in device coordinates of the current mapping.
  QPainterPath DevicePath(const Path& path) const;
  QPainterPath DevicePath(const Region& region) const;

 protected:
  // The font at a whole pixel size near the wanted one, and the factor that
  // scales it to the exact cell height.
  struct SizedFont {
    QFont font;
    double scale = 1;
    double ascent = 0, descent = 0, averageWidth = 0;  // font pixels, before the scale
    std::shared_ptr<QHash<QString, double>> widths;    // texts measured before in this font, font pixels
  };
  const SizedFont& Sized() const;
  // The text's advance in font pixels, measured once per font and device resolution.
  double Advance(const SizedFont& font, const QString& text) const;
  // Where a text `width` font pixels wide starts, in font pixels from its point along its own axes.
  static QPointF TextOffset(const SizedFont& font, double width, unsigned align);
  // The other context's drawing state, set on this one's painter as well.
  void TakeState(const DrawContext& from);

 private:
  void ApplyPen();
  QRectF DeviceRectF(const LogicalRect& r) const;

  QPainter& painter_;
  mutable SizedFont sized_;
  mutable bool sizedValid_ = false;
};

QColor ToQColor(Colour c);
Colour FromQColor(const QColor& c);
// The image's pixels as a bitmap (converted to 0xAARRGGBB), with its pixel ratio.
Bitmap ToBitmap(const QImage& image);

}  // namespace platform::gui
