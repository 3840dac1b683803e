// Feedback shapes, drawn through the drawing interface, and the device area they cover.
#include "platform/core/FeedbackOverlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

// Builds feedback shapes, draws them through a DrawContext and works out the device pixels they
// occupy. The factories fill in what a kind needs, and the overlay holds the shapes in a list,
// calling Changed when it alters that list. Draw paints in list order, so later shapes lie on top.
// Draw and DeviceArea interpret the same fields kind by kind, so a new kind or a changed size has
// to be handled in both.
FeedbackShape FeedbackShape::RubberBand(const LogicalRect& r) { return Frame(r, Pen{0, 0, PenStyle::Dot}); }

FeedbackShape FeedbackShape::Frame(const LogicalRect& r, const Pen& pen) {
  FeedbackShape s;
  s.kind = Kind::Frame;
  s.rect = r;
  s.pen = pen;
  return s;
}

FeedbackShape FeedbackShape::Outline(const Path& path, const Pen& pen) {
  FeedbackShape s;
  s.kind = Kind::Outline;
  s.path = path;
  s.pen = pen;
  return s;
}

FeedbackShape FeedbackShape::Handle(const LogicalPoint& at, double sizePixels) {
  FeedbackShape s;
  s.kind = Kind::Handle;
  s.at = at;
  s.size = sizePixels;
  s.pen = Pen{Rgb(64, 64, 64), 0, PenStyle::Solid};
  s.brush = Brush{Rgb(192, 192, 192), false};
  return s;
}

FeedbackShape FeedbackShape::Text(const LogicalPoint& at, std::vector<std::string> lines, const Font& font,
                                  double lineHeight) {
  FeedbackShape s;
  s.kind = Kind::Text;
  s.at = at;
  s.lines = std::move(lines);
  s.font = font;
  s.lineHeight = lineHeight;
  // Counts s.lines, since the parameter has been moved from. The block hangs down from the point:
  // at y 50, three lines of height 10 put the bottom at 20.
  s.rect = {at.x, at.y - lineHeight * static_cast<double>(s.lines.size()), at.x, at.y};
  return s;
}

void FeedbackOverlay::Set(std::vector<FeedbackShape> shapes) {
  shapes_ = std::move(shapes);
  Changed();
}

void FeedbackOverlay::Add(FeedbackShape shape) {
  shapes_.push_back(std::move(shape));
  Changed();
}

void FeedbackOverlay::Clear() {
  // Clearing an overlay that is already empty does not call Changed.
  if (shapes_.empty()) return;
  shapes_.clear();
  Changed();
}

namespace {

// The logical square of a handle under the context's mapping.
LogicalRect HandleRect(const FeedbackShape& s, double unitsX, double unitsY) {
  // The size is in device pixels, so it is converted per axis and stays the same at every zoom. At
  // 0.5 units per pixel, a size of 8 gives 2 units to each side, which maps back to 8 pixels.
  const double hx = s.size / 2 * unitsX, hy = s.size / 2 * unitsY;
  return {s.at.x - hx, s.at.y - hy, s.at.x + hx, s.at.y + hy};
}

}  // namespace

void FeedbackOverlay::Draw(DrawContext& dc) const {
  // The context keeps its drawing state until it is set again, so what the shapes change is saved
  // here and put back after the loop.
  const Pen pen = dc.GetPen();
  const Brush brush = dc.GetBrush();
  const Font font = dc.GetFont();
  const Colour textColour = dc.GetTextColour();
  const BackgroundMode mode = dc.GetBackgroundMode();
  bool drewText = false;
  for (const FeedbackShape& s : shapes_) {
    dc.SetPen(s.pen);
    switch (s.kind) {
      case FeedbackShape::Kind::Frame:
        // A hollow brush leaves the drawing inside the frame visible.
        dc.SetBrush(Brush{0, true});
        dc.Rectangle(s.rect);
        break;
      case FeedbackShape::Kind::Outline:
        if (s.brush.hollow) {
          dc.StrokePath(s.path);
        } else {
          dc.SetBrush(s.brush);
          dc.StrokeAndFillPath(s.path);
        }
        break;
      case FeedbackShape::Kind::Handle:
        dc.SetBrush(s.brush);
        dc.Rectangle(HandleRect(s, dc.UnitsPerPixel(), dc.UnitsPerPixelY()));
        break;
      case FeedbackShape::Kind::Text: {
        drewText = true;
        dc.SetFont(s.font);
        // A text shape has no colour field of its own in use here; the pen's colour serves.
        dc.SetTextColour(s.pen.colour);
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        double y = s.at.y;
        for (const std::string& line : s.lines) {
          dc.DrawText(s.at.x, y, line, TextAlign::Left | TextAlign::Top);
          // Logical y grows upward, so the next line lies at a smaller y.
          y -= s.lineHeight;
        }
        break;
      }
    }
  }
  dc.SetPen(pen);
  dc.SetBrush(brush);
  // Font, text colour and background mode are changed by text shapes alone, so without one there
  // is nothing to restore.
  if (drewText) {
    dc.SetFont(font);
    dc.SetTextColour(textColour);
    dc.SetBackgroundMode(mode);
  }
}

DeviceRect FeedbackShape::DeviceArea(const DrawContext::Mapping& m) const {
  // Starts inside out, so the first point sets all four edges, and an area that never grew can be
  // recognised at the end.
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  // Half the pen, and two pixels for antialiasing and the rounding of thin lines.
  const double margin = pen.width * std::abs(m.sx) / 2 + 2;
  // Maps a logical point first and then widens by `extra`, which is therefore in device pixels.
  // Taking minimum and maximum also absorbs the y flip, so callers may pass corners in either
  // order.
  auto grow = [&](double x, double y, double extra) {
    const double dx = x * m.sx + m.ox, dy = y * m.sy + m.oy;
    left = std::min(left, dx - extra);
    right = std::max(right, dx + extra);
    top = std::min(top, dy - extra);
    bottom = std::max(bottom, dy + extra);
  };
  switch (kind) {
    case Kind::Frame:
    case Kind::Text:
      // The mapping scales and shifts without rotating, so two opposite corners are enough.
      grow(rect.left, rect.bottom, margin);
      grow(rect.right, rect.top, margin);
      break;
    case Kind::Outline:
      // The points and boxes of a path hold its curves and arcs.
      for (const PathSegment& seg : path.Segments()) {
        switch (seg.kind) {
          case PathSegment::Kind::MoveTo:
          case PathSegment::Kind::LineTo:
            grow(seg.points[0].x, seg.points[0].y, margin);
            break;
          case PathSegment::Kind::CurveTo:
            // A Bezier curve stays within the hull of its control points and ends; the start was
            // added by the step before it.
            for (const LogicalPoint& p : seg.points) grow(p.x, p.y, margin);
            break;
          case PathSegment::Kind::ArcTo:
            // Takes the whole ellipse's box whatever the angles, which may be larger than the arc
            // but also covers its start.
            grow(seg.box.left, seg.box.bottom, margin);
            grow(seg.box.right, seg.box.top, margin);
            break;
          case PathSegment::Kind::Close:
            break;
        }
      }
      break;
    case Kind::Handle:
      // The size is already in pixels and must not be scaled. A size of 8 with a pen of width 0
      // reaches 4 + 2 = 6 pixels each way, an area of 12 by 12.
      grow(at.x, at.y, size / 2 + margin);
      break;
  }
  // A path with no steps, or with Close alone, adds no point and gives an all-zero rectangle.
  if (right < left) return DeviceRect{};
  return DeviceRect{left, top, right - left, bottom - top};
}

// Returns one area per shape in list order, empty ones included, so the indices match those of the
// shapes.
std::vector<DeviceRect> FeedbackOverlay::DeviceAreas(const DrawContext::Mapping& mapping) const {
  std::vector<DeviceRect> areas;
  areas.reserve(shapes_.size());
  for (const FeedbackShape& s : shapes_) areas.push_back(s.DeviceArea(mapping));
  return areas;
}

DeviceRect FeedbackOverlay::DeviceBounds(const DrawContext::Mapping& mapping) const {
  double left = std::numeric_limits<double>::infinity(), top = left;
  double right = -left, bottom = -left;
  for (const DeviceRect& r : DeviceAreas(mapping)) {
    // An empty area sits at the device origin; merging it would stretch the bounds to (0, 0).
    if (r.width <= 0 && r.height <= 0) continue;
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  if (right < left) return DeviceRect{};
  return DeviceRect{left, top, right - left, bottom - top};
}

}  // namespace platform
