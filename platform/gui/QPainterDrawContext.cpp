// The drawing calls in device coordinates of a QPainter, with fonts sized by their cell height.
#include "platform/gui/QPainterDrawContext.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <string>
#include <unordered_map>

namespace platform::gui {

namespace {

Qt::PenStyle ToQtStyle(PenStyle s) {
  switch (s) {
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::None:
      return Qt::NoPen;
    case PenStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

// A plot draws the same tick labels at every repaint, and shaping a text only to measure it costs as much as
// drawing it: widths are kept per font and device resolution, a bounded number of each.
constexpr qsizetype kMaxMeasuredFonts = 64, kMaxMeasuredTexts = 4096;

// Returns the table of text widths shared by contexts that use the same font at the same
// resolution. The tables are per thread, so no lock is needed.
std::shared_ptr<QHash<QString, double>> WidthsOf(const QFont& font, const QPaintDevice* device) {
  thread_local QHash<QString, std::shared_ptr<QHash<QString, double>>> fonts;
  // Resolution is part of the key because hinting and rounding can give one font different
  // advances on a screen and on a printer.
  const QString key = font.key() + QStringLiteral("@%1x%2")
                                       .arg(device ? device->logicalDpiX() : 0)
                                       .arg(device ? device->logicalDpiY() : 0);
  if (const auto known = fonts.constFind(key); known != fonts.constEnd()) return *known;
  // Contexts still drawing keep the tables they hold.
  if (fonts.size() >= kMaxMeasuredFonts) fonts.clear();
  auto widths = std::make_shared<QHash<QString, double>>();
  fonts.insert(key, widths);
  return widths;
}

QTransform MappingTransform(const DrawContext::Mapping& m) {
  // Maps x to x * sx + ox and y to y * sy + oy, so a negative sy is what turns y-up coordinates
  // into Qt's y-down ones.
  return QTransform(m.sx, 0, 0, m.sy, m.ox, m.oy);
}

// A path in logical coordinates, y up: Qt's arcs turn clockwise in y-up
// coordinates, so the angles change sign.
QPainterPath LogicalPath(const Path& path) {
  QPainterPath p;
  for (const PathSegment& s : path.Segments()) {
    switch (s.kind) {
      case PathSegment::Kind::MoveTo:
        p.moveTo(s.points[0].x, s.points[0].y);
        break;
      case PathSegment::Kind::LineTo:
        p.lineTo(s.points[0].x, s.points[0].y);
        break;
      case PathSegment::Kind::CurveTo:
        p.cubicTo(s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y, s.points[2].x, s.points[2].y);
        break;
      case PathSegment::Kind::ArcTo:
        // The rectangle starts at `bottom`, the smallest y when y points up. Qt puts 90 degrees at
        // the smallest y of the box, so a start of 90, meant as the top, is passed as -90 to land
        // on the largest y. If the current point is elsewhere, arcTo joins it to the arc with a
        // line.
        p.arcTo(QRectF(s.box.left, s.box.bottom, s.box.Width(), s.box.Height()), -s.startAngle,
                -s.sweepAngle);
        break;
      case PathSegment::Kind::Close:
        p.closeSubpath();
        break;
    }
  }
  return p;
}

QPolygonF LogicalPolygon(const std::vector<LogicalPoint>& points) {
  QPolygonF poly;
  for (const LogicalPoint& p : points) poly << QPointF(p.x, p.y);
  return poly;
}

QRectF LogicalRectF(const LogicalRect& r) { return QRectF(r.left, r.bottom, r.Width(), r.Height()); }

QBrush ToQBrush(const Brush& b) { return b.hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(b.colour)); }

}  // namespace

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

Colour FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

Bitmap ToBitmap(const QImage& image) {
  Bitmap b;
  if (image.isNull()) return b;
  // One fixed format gives 32 bits a pixel with colour not premultiplied by alpha, the layout
  // DrawBitmap hands back to QImage.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  b.width = argb.width();
  b.height = argb.height();
  b.pixelRatio = argb.devicePixelRatio();
  // Both factors are widened before the multiplication, so a large image does not overflow int.
  b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
  for (int y = 0; y < b.height; ++y) {
    // Copied row by row through the scan line pointer, which leaves the image's own row stride out
    // of the packed result.
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    std::copy(row, row + b.width, b.pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.width);
  }
  return b;
}

QPainterDrawContext::QPainterDrawContext(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  // The painter may arrive with a pen and brush of its own; these two calls replace them with the
  // context's current ones.
  ApplyPen();
  SetBrush(GetBrush());
}

void QPainterDrawContext::SetMapping(const LogicalRect& logical, const DeviceRect& device) {
  DrawContext::SetMapping(logical, device);
  // Both the font's pixel size and the pen's pixel width derive from the mapping, so a new mapping
  // makes them stale. The font is sized again at the next text call, the pen at once.
  sizedValid_ = false;
  ApplyPen();
}

double QPainterDrawContext::PixelsPerInchX() const {
  return painter_.device() ? painter_.device()->logicalDpiX() : 96.0;
}

double QPainterDrawContext::PixelsPerInchY() const {
  return painter_.device() ? painter_.device()->logicalDpiY() : 96.0;
}

QRectF QPainterDrawContext::DeviceRectF(const LogicalRect& r) const {
  const DeviceRect d = ToDevice(r);
  return QRectF(d.x, d.y, d.width, d.height);
}

void QPainterDrawContext::ApplyPen() {
  // Shapes are mapped to device coordinates before they reach the painter, so the pen width must
  // be in pixels too: a width of 5 at 2.5 units per pixel gives 2 pixels.
  const Pen& p = GetPen();
  QPen pen(ToQColor(p.colour));
  pen.setStyle(ToQtStyle(p.style));
  // A width of 0 stays one device pixel: cosmetic.
  pen.setWidthF(p.width > 0 ? p.width / UnitsPerPixel() : 1.0);
  pen.setCosmetic(p.width <= 0);
  // Flat caps end a line exactly at its end points; Qt's default square cap would run on by half
  // the pen width.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
}

void QPainterDrawContext::SetPen(const Pen& pen) {
  DrawContext::SetPen(pen);
  ApplyPen();
}

void QPainterDrawContext::SetBrush(const Brush& brush) {
  DrawContext::SetBrush(brush);
  painter_.setBrush(ToQBrush(brush));
}

void QPainterDrawContext::SetFont(const Font& font) {
  DrawContext::SetFont(font);
  // Measuring waits until a text call needs it, so a font that is set and replaced unused costs
  // nothing.
  sizedValid_ = false;
}

// Gives the current font at the current mapping, measured at most once until SetFont, SetMapping
// or TakeState clears `sizedValid_`. Its ascent, descent and average width are in font pixels and
// must be multiplied by `scale` to get device pixels.
const QPainterDrawContext::SizedFont& QPainterDrawContext::Sized() const {
  if (sizedValid_) return sized_;
  const Font& font = GetFont();
  const double cellPixels = font.height / UnitsPerPixelY();
  const QPaintDevice* device = painter_.device();
  // Sizing a font measures it twice; a plot changes fonts a few times a repaint, to the same few. What was
  // measured is kept per font, cell, resolution and the application font that fonts start from; no font
  // object is kept, to outlive the application.
  struct Measured {
    int pixelSize;
    double scale, ascent, descent, averageWidth;
    std::shared_ptr<QHash<QString, double>> widths;
  };
  thread_local std::unordered_map<std::string, Measured> measured;
  QFont f = QGuiApplication::font();
  std::string key = font.family;
  // Packs the style into one character: bold and underlined is 1 + 4 = 5.
  key += static_cast<char>((font.bold ? 1 : 0) | (font.italic ? 2 : 0) | (font.underline ? 4 : 0));
  const double numbers[] = {cellPixels, device ? double(device->logicalDpiX()) : 0.0,
                            device ? double(device->logicalDpiY()) : 0.0};
  // The raw bytes of the numbers go into the key, so a slightly different zoom is a separate entry
  // and not a near match.
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  // Hashed before the family and style are set on `f`, while it is still the plain application
  // font. A change of that font then leads to new entries.
  const std::size_t application = qHash(f);
  key.append(reinterpret_cast<const char*>(&application), sizeof application);
  if (!font.family.empty()) f.setFamily(QString::fromStdString(font.family));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  // On a hit just the pixel size is missing from `f`, as family and style were set above; no font
  // metrics are made.
  if (const auto known = measured.find(key); known != measured.end()) {
    const Measured& m = known->second;
    f.setPixelSize(m.pixelSize);
    sized_ = {f, m.scale, m.ascent, m.descent, m.averageWidth, m.widths};
    sizedValid_ = true;
    return sized_;
  }
  if (measured.size() >= kMaxMeasuredFonts) measured.clear();
  // The em that gives the wanted cell, from the family's proportions at a
  // reference size; then the whole pixel size nearest to it, and a scale that
  // makes up the rest, so the cell is exact at every zoom.
  constexpr int kReference = 100;
  f.setPixelSize(kReference);
  const QFontMetricsF reference(f, painter_.device());
  const double referenceCell = reference.ascent() + reference.descent();
  // Suppose the family's cell is 115 at the reference size and 20 pixels are wanted: the em is
  // 17.39 and the font gets 17 pixels. If that font measures 19.5, the scale becomes 20 / 19.5,
  // about 1.026.
  const double em = referenceCell > 0 ? cellPixels * kReference / referenceCell : cellPixels;
  // Qt needs a pixel size above zero. Where the limits cut in, the scale makes up the difference.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(em)), 1, 4096);
  f.setPixelSize(pixelSize);
  const QFontMetricsF m(f, painter_.device());
  const double cell = m.ascent() + m.descent();
  sized_.font = f;
  sized_.scale = cell > 0 ? cellPixels / cell : 1;
  sized_.ascent = m.ascent();
  sized_.descent = m.descent();
  sized_.averageWidth = m.averageCharWidth();
  sized_.widths = WidthsOf(f, painter_.device());
  // Stored last because the key is moved from here. The entry shares the width table with
  // `sized_`, so clearing `measured` later does not take it from this context.
  measured.emplace(std::move(key), Measured{pixelSize, sized_.scale, sized_.ascent, sized_.descent,
                                            sized_.averageWidth, sized_.widths});
  sizedValid_ = true;
  return sized_;
}

// The width is in unscaled font pixels, so one table serves contexts whose scales differ; callers
// apply `scale` themselves.
double QPainterDrawContext::Advance(const SizedFont& font, const QString& text) const {
  QHash<QString, double>& widths = *font.widths;
  if (const auto known = widths.constFind(text); known != widths.constEnd()) return *known;
  // Other contexts may share this table. Emptying it costs them a new measurement and changes no
  // result.
  if (widths.size() >= kMaxMeasuredTexts) widths.clear();
  const double w = QFontMetricsF(font.font, painter_.device()).horizontalAdvance(text);
  widths.insert(text, w);
  return w;
}

// Gives the shift from the anchor to the left end of the baseline, with y down. For ascent 15 and
// descent 5, Top moves the baseline by 15, Bottom by -5 and Middle by 5, which puts the cell from
// -10 to 10. With no vertical flag the anchor lies on the baseline. Centre is tested before Right,
// so it wins if both are set.
QPointF QPainterDrawContext::TextOffset(const SizedFont& f, double w, unsigned align) {
  double dx = 0, dy = 0;
  if (align & TextAlign::Centre)
    dx = -w / 2;
  else if (align & TextAlign::Right)
    dx = -w;
  if (align & TextAlign::Top)
    dy = f.ascent;
  else if (align & TextAlign::Bottom)
    dy = -f.descent;
  else if (align & TextAlign::Middle)
    dy = (f.ascent - f.descent) / 2;
  return {dx, dy};
}

void QPainterDrawContext::TakeState(const DrawContext& from) {
  // This changes the context's state but not the painter's, so pen and brush are passed on
  // afterwards and the font is marked for sizing again.
  CopyStateFrom(from);
  sizedValid_ = false;
  ApplyPen();
  painter_.setBrush(ToQBrush(GetBrush()));
}

void QPainterDrawContext::LineTo(double x, double y) {
  const LogicalPoint from = CurrentPoint();
  const DevicePoint a = ToDevice(from.x, from.y), b = ToDevice(x, y);
  painter_.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
  // The current point is kept in logical units, so a chain of lines still joins up if the mapping
  // changes between two calls.
  SetCurrentPoint({x, y});
}

void QPainterDrawContext::Polyline(const std::vector<LogicalPoint>& points) {
  // The points are transformed, not the painter, so the pen keeps its width in pixels.
  painter_.drawPolyline(MappingTransform(GetMapping()).map(LogicalPolygon(points)));
}

void QPainterDrawContext::Polygon(const std::vector<LogicalPoint>& points) {
  // Qt fills with the odd-even rule by default, so a polygon that crosses itself can leave holes.
  painter_.drawPolygon(MappingTransform(GetMapping()).map(LogicalPolygon(points)));
}

void QPainterDrawContext::Rectangle(const LogicalRect& r) { painter_.drawRect(DeviceRectF(r)); }

void QPainterDrawContext::Ellipse(const LogicalRect& r) { painter_.drawEllipse(DeviceRectF(r)); }

void QPainterDrawContext::Arc(const LogicalRect& box, double startAngle, double sweepAngle) {
  QPainterPath p;
  const LogicalPoint start = PointOnEllipse(box, startAngle);
  // Without this move the path would begin at the origin, and arcTo would draw a line from there
  // to the arc.
  p.moveTo(start.x, start.y);
  p.arcTo(LogicalRectF(box), -startAngle, -sweepAngle);
  painter_.strokePath(MappingTransform(GetMapping()).map(p), painter_.pen());
}

void QPainterDrawContext::FillRect(const LogicalRect& r, Colour colour) {
  painter_.fillRect(DeviceRectF(r), ToQColor(colour));
}

QPainterPath QPainterDrawContext::DevicePath(const Path& path) const {
  // The path is built whole in logical units and mapped once, so arcs and curves follow the same
  // transform as lines.
  return MappingTransform(GetMapping()).map(LogicalPath(path));
}

QPainterPath QPainterDrawContext::DevicePath(const Region& region) const {
  QPainterPath joined;
  joined.setFillRule(Qt::WindingFill);
  for (const Region::Shape& s : region.Shapes()) {
    QPainterPath p;
    switch (s.kind) {
      case Region::Shape::Kind::Rectangle:
        p.addRect(LogicalRectF(s.box));
        break;
      case Region::Shape::Kind::RoundRect:
        // Corner sizes are full widths and heights of the corner ellipse, while Qt takes radii: a
        // width of 20 becomes 10.
        p.addRoundedRect(LogicalRectF(s.box), s.cornerWidth / 2, s.cornerHeight / 2);
        break;
      case Region::Shape::Kind::Ellipse:
        p.addEllipse(LogicalRectF(s.box));
        break;
      case Region::Shape::Kind::Polygon:
        p.addPolygon(LogicalPolygon(s.points));
        // addPolygon leaves its outline open unless the last point repeats the first; closing it
        // lets FrameRegion draw the final edge.
        p.closeSubpath();
        break;
    }
    // A union drops the edges inside an overlap, so FrameRegion traces the outer outline instead
    // of each shape.
    joined = joined.united(p);
  }
  // One outline: shapes that touch along an edge leave no seam inside.
  return MappingTransform(GetMapping()).map(joined.simplified());
}

void QPainterDrawContext::StrokePath(const Path& path) {
  painter_.strokePath(DevicePath(path), painter_.pen());
}

void QPainterDrawContext::FillPath(const Path& path) {
  painter_.fillPath(DevicePath(path), painter_.brush());
}

void QPainterDrawContext::StrokeAndFillPath(const Path& path) { painter_.drawPath(DevicePath(path)); }

void QPainterDrawContext::FillRegion(const Region& region, Colour colour) {
  painter_.fillPath(DevicePath(region), ToQColor(colour));
}

void QPainterDrawContext::FrameRegion(const Region& region, Colour colour) {
  // A local pen keeps the context's own pen unchanged; being cosmetic, it stays one pixel wide.
  QPen pen(ToQColor(colour));
  pen.setCosmetic(true);
  pen.setWidthF(1.0);
  painter_.strokePath(DevicePath(region), pen);
}

void QPainterDrawContext::DrawText(double x, double y, const std::string& text, unsigned align) {
  const SizedFont& f = Sized();
  const QString s = QString::fromStdString(text);
  // Offsets in font pixels along the text's own axes, before scale and turn.
  const double w = Advance(f, s);
  const QPointF offset = TextOffset(f, w, align);
  const double dx = offset.x(), dy = offset.y();
  const DevicePoint p = ToDevice(x, y);
  painter_.save();
  // Qt applies these in reverse to what is drawn: the text is scaled, then turned about its
  // anchor, then moved to its place. Another order would scale or turn the anchor position as
  // well.
  painter_.translate(p.x, p.y);
  // Qt's positive angles turn clockwise on the screen, so one quarter turn becomes -90 and the
  // text runs upwards.
  painter_.rotate(-90.0 * QuarterTurns(GetFont().angle));
  painter_.scale(f.scale, f.scale);
  // Filled inside the transform, the background covers the whole cell and turns with the text.
  if (GetBackgroundMode() == BackgroundMode::Opaque)
    painter_.fillRect(QRectF(dx, dy - f.ascent, w, f.ascent + f.descent), ToQColor(GetBackgroundColour()));
  painter_.setFont(f.font);
  // Text takes its colour from the painter's pen; the restore below brings back the pen used for
  // lines.
  painter_.setPen(ToQColor(GetTextColour()));
  painter_.drawText(QPointF(dx, dy), s);
  painter_.restore();
}

LogicalPoint QPainterDrawContext::TextExtent(const std::string& text) const {
  const SizedFont& f = Sized();
  // Measured along the text, whatever its angle. The height is the font's own, since `scale` makes
  // the cell match it.
  return {Advance(f, QString::fromStdString(text)) * f.scale * UnitsPerPixel(), GetFont().height};
}

TextMetrics QPainterDrawContext::GetTextMetrics() const {
  const SizedFont& f = Sized();
  // Brings font pixels to logical units vertically. As `scale` is the wanted cell over the
  // measured one, ascent and descent add up to the font's height; the average width uses the
  // horizontal ratio.
  const double k = f.scale * UnitsPerPixelY();
  return {f.ascent * k, f.descent * k, GetFont().height, f.averageWidth * f.scale * UnitsPerPixel()};
}

void QPainterDrawContext::DrawBitmap(const Bitmap& bitmap, const LogicalRect& r) {
  // The image below reads width times height pixels straight from the vector, so a shorter vector
  // would be read past its end.
  if (bitmap.Empty() || bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height) return;
  // A view of the pixels, not a copy.
  QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
               bitmap.width * 4, QImage::Format_ARGB32);
  image.setDevicePixelRatio(bitmap.pixelRatio > 0 ? bitmap.pixelRatio : 1.0);
  // The image is stretched to fill the rectangle, whatever its own size.
  painter_.drawImage(DeviceRectF(r), image);
}

// Replaces the clip set before; it does not intersect with it.
void QPainterDrawContext::SetClipRect(const LogicalRect& r) { painter_.setClipRect(DeviceRectF(r)); }

// Switches clipping off altogether, so an earlier clip does not come back.
void QPainterDrawContext::ClearClip() { painter_.setClipping(false); }

}  // namespace platform::gui
