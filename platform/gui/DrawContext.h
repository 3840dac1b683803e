// Drawing in logical units with the y axis up, onto a widget, an image, SVG or PDF.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QPainter;
class QPainterPath;

namespace platform::gui {

// Colours in the 0x00BBGGRR form the engine uses.
using Colour = unsigned;
constexpr Colour Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }

enum class PenStyle { Solid, Dash, Dot, DashDot, None };

struct Pen {
  Colour colour = 0;
  double width = 0;  // logical units; 0 is one device pixel whatever the scale
  PenStyle style = PenStyle::Solid;
};

struct Brush {
  Colour colour = 0;
  bool hollow = false;
};

struct Font {
  std::string family;  // empty: the application font's family
  double height = 10;  // logical units, ascent plus descent
  bool bold = false;
  bool italic = false;
};

struct LogicalPoint {
  double x = 0;
  double y = 0;
};

// left < right and bottom < top in logical units.
struct LogicalRect {
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
};

struct TextMetrics {
  double ascent = 0;
  double descent = 0;
  double height = 0;
  double averageWidth = 0;
};

// Where a text stands relative to its point.
namespace TextAlign {
constexpr unsigned Left = 0x0;
constexpr unsigned Centre = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned Baseline = 0x0;
constexpr unsigned Top = 0x10;
constexpr unsigned Bottom = 0x20;
constexpr unsigned Middle = 0x40;
}  // namespace TextAlign

// A figure built first and then stroked or filled, in logical units.
class Path {
 public:
  Path();
  ~Path();
  Path(const Path& other);
  Path& operator=(const Path& other);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x, double y);
  void Close();
  const QPainterPath& Qt() const { return *path_; }

 private:
  QPainterPath* path_;
};

// A painter seen through a logical window. The mapping puts the logical
// rectangle onto the device rectangle, y flipped so that logical y grows
// upward; text is drawn upright whatever the mapping.
class DrawContext {
 public:
  explicit DrawContext(QPainter& painter);

  void SetMapping(const LogicalRect& logical, const QRectF& device);
  QPointF ToDevice(double x, double y) const;
  LogicalPoint ToLogical(const QPointF& device) const;
  // Logical units per device pixel across x.
  double UnitsPerPixel() const;

  void SetPen(const Pen& pen);
  void SetBrush(const Brush& brush);
  void SetFont(const Font& font);
  void SetTextColour(Colour colour) { textColour_ = colour; }

  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Polyline(const std::vector<LogicalPoint>& points);
  void Polygon(const std::vector<LogicalPoint>& points);
  void Rectangle(const LogicalRect& r);
  void Ellipse(const LogicalRect& r);
  void FillRect(const LogicalRect& r, Colour colour);
  void StrokePath(const Path& path);
  void FillPath(const Path& path);
  void StrokeAndFillPath(const Path& path);
  void DrawText(double x, double y, const std::string& text, unsigned align = TextAlign::Left);
  // Width and height of a text in logical units.
  LogicalPoint TextExtent(const std::string& text) const;
  TextMetrics GetTextMetrics() const;
  void DrawImage(const QImage& image, const LogicalRect& r);
  void SetClipRect(const LogicalRect& r);
  void ClearClip();

  QPainter& Painter() { return painter_; }

 private:
  QRectF ToDeviceRect(const LogicalRect& r) const;
  void ApplyPen();
  QFont DeviceFont() const;

  QPainter& painter_;
  // device = (x - lx0) * sx + dx0, (y - ly0) * sy + dy0 with sy < 0
  double sx_ = 1, sy_ = -1, ox_ = 0, oy_ = 0;
  Pen pen_;
  Brush brush_;
  Font font_;
  Colour textColour_ = 0;
  LogicalPoint current_;
};

using Drawing = std::function<void(DrawContext&)>;

// The drawing on a width x height image over a background; the logical
// window is the image in pixels with y up (origin at the bottom left) until
// the drawing sets its own. With a pixel ratio above 1 the image holds that
// many device pixels per pixel (a high-density screen), the sizes stay.
QImage RenderToImage(int width, int height, Colour background, const Drawing& draw, double pixelRatio = 1.0);
bool SavePng(const QImage& image, const std::string& path);
// The drawing as SVG text, width x height in pixels, same logical window.
std::string RenderToSvg(int width, int height, const Drawing& draw);
// One PDF page of the given size in millimetres; the logical window spans the page.
bool RenderToPdf(const std::string& path, double widthMm, double heightMm, const Drawing& draw);

}  // namespace platform::gui
