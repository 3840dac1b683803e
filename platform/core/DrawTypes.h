// The values a drawing is made of: colours, pens, brushes, fonts, points and rectangles in logical units,
// text metrics and alignment, paths, regions and bitmaps. Plain C++, so that model objects draw with no
// window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Colours in the 0x00BBGGRR form the engine uses.
using Colour = unsigned;
constexpr Colour Rgb(unsigned r, unsigned g, unsigned b) { return (b << 16) | (g << 8) | r; }
constexpr unsigned RedOf(Colour c) { return c & 0xFF; }
constexpr unsigned GreenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(Colour c) { return (c >> 16) & 0xFF; }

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
  // The cell height, ascent plus descent, in logical units; fractional
  // heights are kept, so a text measures the same at every zoom.
  double height = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // Degrees counter-clockwise as seen on the device; taken to the nearest
  // multiple of 90.
  int angle = 0;
};

// Whether text paints its cell in the background colour first.
enum class BackgroundMode { Transparent, Opaque };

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
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
};

// Device pixels, y down from the top left corner of the device.
struct DevicePoint {
  double x = 0;
  double y = 0;
};

struct DeviceRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// In logical units; height is always ascent plus descent, and also the
// spacing of the lines of a block of text.
struct TextMetrics {
  double ascent = 0;
  double descent = 0;
  double height = 0;
  double averageWidth = 0;
};

// Where a text stands relative to its point, along its own baseline; in a
// rectangle, where the block stands in it.
namespace TextAlign {
constexpr unsigned Left = 0x0;
constexpr unsigned Centre = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned Baseline = 0x0;  // in a rectangle: as Top
constexpr unsigned Top = 0x10;
constexpr unsigned Bottom = 0x20;
constexpr unsigned Middle = 0x40;
// In a rectangle only: lines break at spaces to fit its width.
constexpr unsigned WordWrap = 0x100;
}  // namespace TextAlign

// One step of a path. Angles are degrees counter-clockwise from the positive
// x axis, y up; an arc runs on the ellipse inscribed in `box`.
struct PathSegment {
  enum class Kind { MoveTo, LineTo, CurveTo, ArcTo, Close };
  Kind kind = Kind::MoveTo;
  // MoveTo, LineTo: points[0]; CurveTo: two control points, then the end.
  LogicalPoint points[3];
  LogicalRect box;
  double startAngle = 0;
  double sweepAngle = 0;
};

// A figure built first and then stroked or filled, in logical units.
class Path {
 public:
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x, double y);
  // A line from the current point to the arc's start, then the arc; its end
  // is the new current point.
  void ArcTo(const LogicalRect& box, double startAngle, double sweepAngle);
  void Close();
  void Clear() { segments_.clear(); }

  bool Empty() const { return segments_.empty(); }
  const std::vector<PathSegment>& Segments() const { return segments_; }

 private:
  std::vector<PathSegment> segments_;
};

// The point at `angle` degrees on the ellipse inscribed in a box.
LogicalPoint PointOnEllipse(const LogicalRect& box, double angle);

// An area made of shapes joined together (a balloon: a rounded rectangle and
// its pointer), filled and framed as one outline.
class Region {
 public:
  struct Shape {
    enum class Kind { Rectangle, RoundRect, Ellipse, Polygon };
    Kind kind = Kind::Rectangle;
    LogicalRect box;
    // RoundRect: width and height of the corner ellipses.
    double cornerWidth = 0;
    double cornerHeight = 0;
    std::vector<LogicalPoint> points;  // Polygon
  };

  void AddRectangle(const LogicalRect& r);
  void AddRoundRect(const LogicalRect& r, double cornerWidth, double cornerHeight);
  void AddEllipse(const LogicalRect& r);
  void AddPolygon(const std::vector<LogicalPoint>& points);

  bool Empty() const { return shapes_.empty(); }
  const std::vector<Shape>& Shapes() const { return shapes_; }

 private:
  std::vector<Shape> shapes_;
};

// Pixels as 0xAARRGGBB words, row by row from the top; `pixelRatio` device
// pixels stand for one pixel of its nominal size.
struct Bitmap {
  int width = 0;
  int height = 0;
  double pixelRatio = 1;
  std::vector<std::uint32_t> pixels;
  bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform
