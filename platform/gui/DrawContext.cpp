// Logical-to-device mapping with y up, the drawing primitives and the image, SVG and PDF targets.
#include "platform/gui/DrawContext.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

namespace platform::gui {

namespace {

// Red is the low byte: 0x000000FF gives pure red and 0x00FF0000 pure blue. The top byte is ignored
// and the result is opaque.
QColor ToQColor(Colour c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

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
  // Reached for Solid and for a value outside the enumeration.
  return Qt::SolidLine;
}

// The logical window every target starts with: device pixels, y up from the bottom edge.
void DefaultMapping(DrawContext& dc, double width, double height) {
  dc.SetMapping({0, 0, width, height}, QRectF(0, 0, width, height));
}

}  // namespace

Path::Path() : path_(new QPainterPath) {}
Path::~Path() { delete path_; }
Path::Path(const Path& other) : path_(new QPainterPath(*other.path_)) {}
// Copies the contents and not the pointer, so each Path keeps its own allocation for its
// destructor to delete, and self-assignment is harmless.
Path& Path::operator=(const Path& other) {
  *path_ = *other.path_;
  return *this;
}
void Path::MoveTo(double x, double y) { path_->moveTo(x, y); }
void Path::LineTo(double x, double y) { path_->lineTo(x, y); }
void Path::CurveTo(double x1, double y1, double x2, double y2, double x, double y) {
  path_->cubicTo(x1, y1, x2, y2, x, y);
}
void Path::Close() { path_->closeSubpath(); }

// Keeps a reference, so the painter must outlive the context. The default pen and brush are pushed
// at once, because the painter's own state need not match the members.
DrawContext::DrawContext(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  ApplyPen();
  SetBrush(brush_);
}

// Maps the left and bottom edges onto each other and derives the scales from the extents. A
// logical window of 200 x 100 on a device rectangle of 400 x 300 at the origin gives sx 2, sy -3,
// ox 0 and oy 300, so (50, 100) lands on (100, 0). An empty logical extent falls back to scale 1
// or -1 instead of dividing by zero.
void DrawContext::SetMapping(const LogicalRect& l, const QRectF& d) {
  const double w = l.right - l.left;
  const double h = l.top - l.bottom;
  sx_ = w != 0 ? d.width() / w : 1;
  sy_ = h != 0 ? -d.height() / h : -1;
  ox_ = d.left() - l.left * sx_;
  oy_ = d.bottom() - l.bottom * sy_;
  // The painter's pen holds its width in device pixels, so a new scale needs it rebuilt. Fonts
  // need no such step, as DeviceFont reads the scale on each use.
  ApplyPen();
}

QPointF DrawContext::ToDevice(double x, double y) const { return QPointF(x * sx_ + ox_, y * sy_ + oy_); }

LogicalPoint DrawContext::ToLogical(const QPointF& p) const {
  return {(p.x() - ox_) / sx_, (p.y() - oy_) / sy_};
}

double DrawContext::UnitsPerPixel() const { return 1.0 / std::fabs(sx_); }

// Normalizing keeps width and height positive even when the logical rectangle is given with its
// edges swapped.
QRectF DrawContext::ToDeviceRect(const LogicalRect& r) const {
  return QRectF(ToDevice(r.left, r.top), ToDevice(r.right, r.bottom)).normalized();
}

void DrawContext::ApplyPen() {
  QPen pen(ToQColor(pen_.colour));
  pen.setStyle(ToQtStyle(pen_.style));
  // A width of 0 stays one device pixel: cosmetic.
  pen.setWidthF(pen_.width > 0 ? pen_.width * std::fabs(sx_) : 1.0);
  // Widths scale by x alone: 0.5 units at sx 4 draw 2 pixels. Negative widths are treated like 0.
  pen.setCosmetic(pen_.width <= 0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
}

void DrawContext::SetPen(const Pen& pen) {
  pen_ = pen;
  ApplyPen();
}

void DrawContext::SetBrush(const Brush& brush) {
  brush_ = brush;
  painter_.setBrush(brush.hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.colour)));
}

void DrawContext::SetFont(const Font& font) { font_ = font; }

// Built anew on each call from the current y scale: height 10 at a scale of 1.5 asks for 15
// pixels. The floor of 1 matters because Qt rejects a pixel size of zero.
QFont DrawContext::DeviceFont() const {
  QFont f = QGuiApplication::font();
  if (!font_.family.empty()) f.setFamily(QString::fromStdString(font_.family));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font_.height * std::fabs(sy_)))));
  f.setBold(font_.bold);
  f.setItalic(font_.italic);
  return f;
}

void DrawContext::MoveTo(double x, double y) { current_ = {x, y}; }

// Draws from the current point and then moves it, so successive calls chain. Polyline and Polygon
// leave that point alone.
void DrawContext::LineTo(double x, double y) {
  painter_.drawLine(ToDevice(current_.x, current_.y), ToDevice(x, y));
  current_ = {x, y};
}

void DrawContext::Polyline(const std::vector<LogicalPoint>& points) {
  QPolygonF poly;
  for (const LogicalPoint& p : points) poly << ToDevice(p.x, p.y);
  painter_.drawPolyline(poly);
}

void DrawContext::Polygon(const std::vector<LogicalPoint>& points) {
  QPolygonF poly;
  for (const LogicalPoint& p : points) poly << ToDevice(p.x, p.y);
  painter_.drawPolygon(poly);
}

void DrawContext::Rectangle(const LogicalRect& r) { painter_.drawRect(ToDeviceRect(r)); }

void DrawContext::Ellipse(const LogicalRect& r) { painter_.drawEllipse(ToDeviceRect(r)); }

void DrawContext::FillRect(const LogicalRect& r, Colour colour) {
  painter_.fillRect(ToDeviceRect(r), ToQColor(colour));
}

namespace {

// The same formula as ToDevice, in matrix form. The path is transformed and not the painter, since
// the pen width is already in device pixels and would otherwise be scaled twice.
QTransform Mapping(double sx, double sy, double ox, double oy) { return QTransform(sx, 0, 0, sy, ox, oy); }

}  // namespace

void DrawContext::StrokePath(const Path& path) {
  painter_.strokePath(Mapping(sx_, sy_, ox_, oy_).map(path.Qt()), painter_.pen());
}

void DrawContext::FillPath(const Path& path) {
  painter_.fillPath(Mapping(sx_, sy_, ox_, oy_).map(path.Qt()), painter_.brush());
}

void DrawContext::StrokeAndFillPath(const Path& path) {
  painter_.drawPath(Mapping(sx_, sy_, ox_, oy_).map(path.Qt()));
}

// Qt places text by its left end on the baseline, and the flags shift that point in device pixels,
// where y grows downward. A text 40 wide moves left by 20 for Centre; with ascent 12 and descent
// 4, Middle moves the baseline down by 4.
void DrawContext::DrawText(double x, double y, const std::string& text, unsigned align) {
  const QFont f = DeviceFont();
  const QFontMetricsF m(f, painter_.device());
  const QString s = QString::fromStdString(text);
  QPointF p = ToDevice(x, y);
  const double w = m.horizontalAdvance(s);
  if (align & TextAlign::Centre) p.rx() -= w / 2;
  if (align & TextAlign::Right) p.rx() -= w;
  if (align & TextAlign::Top) p.ry() += m.ascent();
  if (align & TextAlign::Bottom) p.ry() -= m.descent();
  if (align & TextAlign::Middle) p.ry() += (m.ascent() - m.descent()) / 2;
  // Saved and restored so the text's font and colour do not replace the pen set for later lines.
  painter_.save();
  painter_.setFont(f);
  painter_.setPen(ToQColor(textColour_));
  painter_.drawText(p, s);
  painter_.restore();
}

// Each axis is divided by its own scale, as the two can differ.
LogicalPoint DrawContext::TextExtent(const std::string& text) const {
  const QFontMetricsF m(DeviceFont(), painter_.device());
  return {m.horizontalAdvance(QString::fromStdString(text)) / std::fabs(sx_), m.height() / std::fabs(sy_)};
}

TextMetrics DrawContext::GetTextMetrics() const {
  const QFontMetricsF m(DeviceFont(), painter_.device());
  const double k = 1.0 / std::fabs(sy_);
  return {m.ascent() * k, m.descent() * k, m.height() * k, m.averageCharWidth() / std::fabs(sx_)};
}

// Only the rectangle is mapped, so the image stays upright and is stretched to fill it.
void DrawContext::DrawImage(const QImage& image, const LogicalRect& r) {
  painter_.drawImage(ToDeviceRect(r), image);
}

// Replaces the previous clip. It is converted now, so a later SetMapping does not move it.
void DrawContext::SetClipRect(const LogicalRect& r) { painter_.setClipRect(ToDeviceRect(r)); }

void DrawContext::ClearClip() { painter_.setClipping(false); }

QImage RenderToImage(int width, int height, Colour background, const Drawing& draw, double pixelRatio) {
  const double r = pixelRatio > 0 ? pixelRatio : 1.0;
  QImage image(std::max(1, static_cast<int>(std::lround(width * r))),
               std::max(1, static_cast<int>(std::lround(height * r))), QImage::Format_ARGB32);
  // Set before the painter starts, so that it works in unscaled pixels: a 100 x 50 drawing at
  // ratio 2 fills a 200 x 100 image while its logical window stays 100 x 50.
  image.setDevicePixelRatio(r);
  image.fill(ToQColor(background));
  QPainter painter(&image);
  DrawContext dc(painter);
  DefaultMapping(dc, width, height);
  if (draw) draw(dc);
  painter.end();
  return image;
}

bool SavePng(const QImage& image, const std::string& path) {
  return image.save(QString::fromStdString(path), "PNG");
}

std::string RenderToSvg(int width, int height, const Drawing& draw) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  {
    // The inner block ends the painter before the buffer is read, because the generator completes
    // the document when painting ends.
    QPainter painter(&svg);
    DrawContext dc(painter);
    DefaultMapping(dc, width, height);
    if (draw) draw(dc);
  }
  return buffer.data().toStdString();
}

bool RenderToPdf(const std::string& path, double widthMm, double heightMm, const Drawing& draw) {
  QPdfWriter pdf(QString::fromStdString(path));
  pdf.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
  // With no margins, the writer's width and height below cover the whole page.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  DrawContext dc(painter);
  // These are the writer's device dots, not millimetres; a drawing that wants other units sets its
  // own mapping.
  DefaultMapping(dc, pdf.width(), pdf.height());
  if (draw) draw(dc);
  return painter.end();
}

}  // namespace platform::gui
