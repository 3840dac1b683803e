// The recording context's text form of each call and its fixed text metrics.
#include "platform/core/RecordingDrawContext.h"

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// Six significant digits hide rounding noise, so 0.1 + 0.2 is written as 0.3. Large values lose
// digits too: 1234567 becomes 1.23457e+06.
std::string Num(double v) { return FormatC("%g", v); }

std::string Pt(const LogicalPoint& p) { return Num(p.x) + ", " + Num(p.y); }

// Written as two corners, left-bottom then right-top, and not in the order left, top, right,
// bottom. Expected strings in tests depend on this order.
std::string Rect(const LogicalRect& r) {
  return Num(r.left) + ", " + Num(r.bottom) + ", " + Num(r.right) + ", " + Num(r.top);
}

// The test for an empty string puts the separator before every point but the first; it works
// because Pt never returns an empty text. An empty list gives "", so the call is recorded as
// "Polyline()".
std::string Points(const std::vector<LogicalPoint>& points) {
  std::string s;
  for (const LogicalPoint& p : points) s += (s.empty() ? "" : ", ") + Pt(p);
  return s;
}

std::string Col(Colour c) { return FormatC("rgb(%u,%u,%u)", RedOf(c), GreenOf(c), BlueOf(c)); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

const char* StyleName(PenStyle s) {
  switch (s) {
    case PenStyle::Dash:
      return "Dash";
    case PenStyle::Dot:
      return "Dot";
    case PenStyle::DashDot:
      return "DashDot";
    case PenStyle::None:
      return "None";
    case PenStyle::Solid:
      break;
  }
  return "Solid";
}

// Shapes appear in the order the region holds them, with the same "; " separator as paths, for
// example "R(0, 0, 2, 1); E(0, 0, 2, 2)". A region without shapes gives an empty text.
std::string DescribeRegion(const Region& region) {
  std::string s;
  for (const Region::Shape& shape : region.Shapes()) {
    if (!s.empty()) s += "; ";
    switch (shape.kind) {
      case Region::Shape::Kind::Rectangle:
        s += "R(" + Rect(shape.box) + ")";
        break;
      case Region::Shape::Kind::RoundRect:
        s += "RR(" + Rect(shape.box) + ", " + Num(shape.cornerWidth) + ", " + Num(shape.cornerHeight) + ")";
        break;
      case Region::Shape::Kind::Ellipse:
        s += "E(" + Rect(shape.box) + ")";
        break;
      case Region::Shape::Kind::Polygon:
        s += "P(" + Points(shape.points) + ")";
        break;
    }
  }
  return s;
}

// Code points, not bytes: continuation bytes of UTF-8 do not count.
double Characters(const std::string& text) {
  // Continuation bytes have the bit pattern 10xxxxxx, which the mask 0xC0 reduces to 0x80. "é" is
  // the bytes C3 A9: C3 counts, A9 does not, so the result is 1.
  double n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// The points are indexed without a size check: a MoveTo or LineTo segment must hold at least one
// point and a CurveTo three. ArcTo is written from its box and angles instead, and Close has no
// operands.
std::string DescribePath(const Path& path) {
  std::string s;
  for (const PathSegment& seg : path.Segments()) {
    if (!s.empty()) s += "; ";
    switch (seg.kind) {
      case PathSegment::Kind::MoveTo:
        s += "M(" + Pt(seg.points[0]) + ")";
        break;
      case PathSegment::Kind::LineTo:
        s += "L(" + Pt(seg.points[0]) + ")";
        break;
      case PathSegment::Kind::CurveTo:
        s += "C(" + Pt(seg.points[0]) + ", " + Pt(seg.points[1]) + ", " + Pt(seg.points[2]) + ")";
        break;
      case PathSegment::Kind::ArcTo:
        s += "A(" + Rect(seg.box) + ", " + Num(seg.startAngle) + ", " + Num(seg.sweepAngle) + ")";
        break;
      case PathSegment::Kind::Close:
        s += "Z";
        break;
    }
  }
  return s;
}

// The two sides read differently: the logical rectangle is written as two corners, the device one
// as origin and size. Mapping (0, 0)-(100, 50) to a 200 x 100 device area at the origin gives
// "SetMapping(0, 0, 100, 50 -> 0, 0, 200, 100)".
void RecordingDrawContext::SetMapping(const LogicalRect& l, const DeviceRect& d) {
  DrawContext::SetMapping(l, d);
  Record("SetMapping(" + Rect(l) + " -> " + Num(d.x) + ", " + Num(d.y) + ", " + Num(d.width) + ", " +
         Num(d.height) + ")");
}

void RecordingDrawContext::SetPen(const Pen& pen) {
  DrawContext::SetPen(pen);
  Record("SetPen(" + Col(pen.colour) + ", " + Num(pen.width) + ", " + StyleName(pen.style) + ")");
}

void RecordingDrawContext::SetBrush(const Brush& brush) {
  DrawContext::SetBrush(brush);
  // A hollow brush is written without its colour, so two hollow brushes of different colours leave
  // the same line.
  Record(brush.hollow ? std::string("SetBrush(hollow)") : "SetBrush(" + Col(brush.colour) + ")");
}

// The base call has to stay: TextExtent and GetTextMetrics take the height from GetFont, which
// this class does not override. Attributes are written only when set, so a plain font ends after
// its height and a bold one turned by 90 gives "SetFont("Sans", 12, bold, 90 deg)".
void RecordingDrawContext::SetFont(const Font& font) {
  DrawContext::SetFont(font);
  std::string s = "SetFont(" + Quoted(font.family) + ", " + Num(font.height);
  if (font.bold) s += ", bold";
  if (font.italic) s += ", italic";
  if (font.underline) s += ", underline";
  if (font.angle != 0) s += ", " + std::to_string(font.angle) + " deg";
  Record(s + ")");
}

void RecordingDrawContext::SetTextColour(Colour colour) {
  DrawContext::SetTextColour(colour);
  Record("SetTextColour(" + Col(colour) + ")");
}

void RecordingDrawContext::SetBackgroundColour(Colour colour) {
  DrawContext::SetBackgroundColour(colour);
  Record("SetBackgroundColour(" + Col(colour) + ")");
}

void RecordingDrawContext::SetBackgroundMode(BackgroundMode mode) {
  DrawContext::SetBackgroundMode(mode);
  Record(mode == BackgroundMode::Opaque ? "SetBackgroundMode(Opaque)" : "SetBackgroundMode(Transparent)");
}

void RecordingDrawContext::MoveTo(double x, double y) {
  DrawContext::MoveTo(x, y);
  Record("MoveTo(" + Pt({x, y}) + ")");
}

void RecordingDrawContext::LineTo(double x, double y) {
  // Moves the current point to the end of the line, so that a following line continues from there.
  // The record holds only this end point; the start has to be read from the call before.
  SetCurrentPoint({x, y});
  Record("LineTo(" + Pt({x, y}) + ")");
}

void RecordingDrawContext::Polyline(const std::vector<LogicalPoint>& points) {
  // Unlike LineTo, this leaves the current point where it was.
  Record("Polyline(" + Points(points) + ")");
}

void RecordingDrawContext::Polygon(const std::vector<LogicalPoint>& points) {
  Record("Polygon(" + Points(points) + ")");
}

void RecordingDrawContext::Rectangle(const LogicalRect& r) { Record("Rectangle(" + Rect(r) + ")"); }

void RecordingDrawContext::Ellipse(const LogicalRect& r) { Record("Ellipse(" + Rect(r) + ")"); }

void RecordingDrawContext::Arc(const LogicalRect& box, double startAngle, double sweepAngle) {
  Record("Arc(" + Rect(box) + ", " + Num(startAngle) + ", " + Num(sweepAngle) + ")");
}

void RecordingDrawContext::FillRect(const LogicalRect& r, Colour colour) {
  Record("FillRect(" + Rect(r) + ", " + Col(colour) + ")");
}

void RecordingDrawContext::StrokePath(const Path& path) { Record("StrokePath(" + DescribePath(path) + ")"); }

void RecordingDrawContext::FillPath(const Path& path) { Record("FillPath(" + DescribePath(path) + ")"); }

void RecordingDrawContext::StrokeAndFillPath(const Path& path) {
  Record("StrokeAndFillPath(" + DescribePath(path) + ")");
}

void RecordingDrawContext::FillRegion(const Region& region, Colour colour) {
  Record("FillRegion(" + DescribeRegion(region) + ", " + Col(colour) + ")");
}

void RecordingDrawContext::FrameRegion(const Region& region, Colour colour) {
  Record("FrameRegion(" + DescribeRegion(region) + ", " + Col(colour) + ")");
}

void RecordingDrawContext::DrawText(double x, double y, const std::string& text, unsigned align) {
  // The text is joined on outside the format string, so a '%' in it is kept as it is. The
  // alignment flags are written in hexadecimal; zero gives "0x0".
  Record("DrawText(" + Pt({x, y}) + ", " + Quoted(text) + FormatC(", 0x%X)", align));
}

// A pure query that adds no line to the record. At height 10, "abcd" measures 20 x 10; an empty
// text has width 0 but still the full height.
LogicalPoint RecordingDrawContext::TextExtent(const std::string& text) const {
  const double h = GetFont().height;
  return {0.5 * h * Characters(text), h};
}

// The values are ascent, descent, height and average width, in that order: height 10 gives 8, 2,
// 10 and 5. The last must keep the same factor as TextExtent, or the two would disagree.
TextMetrics RecordingDrawContext::GetTextMetrics() const {
  const double h = GetFont().height;
  return {0.8 * h, 0.2 * h, h, 0.5 * h};
}

// Only the size in pixels is recorded, so two bitmaps of equal size but different content leave
// the same line.
void RecordingDrawContext::DrawBitmap(const Bitmap& bitmap, const LogicalRect& r) {
  Record("DrawBitmap(" + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) + ", " + Rect(r) +
         ")");
}

// Clipping is only written down: later calls are recorded in full even when they fall outside the
// rectangle.
void RecordingDrawContext::SetClipRect(const LogicalRect& r) { Record("SetClipRect(" + Rect(r) + ")"); }

void RecordingDrawContext::ClearClip() { Record("ClearClip()"); }

}  // namespace platform
