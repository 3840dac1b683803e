// Outlines drawn through a context kept as overlay shapes.
#include "schematic/OutlineRecorder.h"

// Stands in for a real drawing context and turns outline calls into feedback shapes appended to
// the caller's list. Most outline methods build a path and hand it to Add, which applies the pen
// test; Rectangle appends a frame by itself. Mapping is taken over once, in the constructor, while
// resolution and text measures are asked of the source context at each call. Both the source
// context and the list are held by reference and must outlive the recorder.
OutlineRecorder::OutlineRecorder(const platform::DrawContext& like, HandleMarks& out)
    : like_(like), out_(out) {
  const platform::DrawContext::Mapping m = like.GetMapping();
  // Two logical points one unit apart give back the same scale and offset.
  SetMapping(platform::LogicalRect{0, 0, 1, 1}, platform::DeviceRect{m.ox, m.oy + m.sy, m.sx, -m.sy});
}

void OutlineRecorder::Add(const platform::Path& path) {
  if (GetPen().style == platform::PenStyle::None || path.Empty()) return;
  platform::FeedbackShape shape = platform::FeedbackShape::Outline(path, GetPen());
  shape.brush = platform::Brush{0, true};
  out_.push_back(std::move(shape));
}

// Each call makes its own shape: from (0,0), LineTo(10,0) and LineTo(10,5) give two. The current
// point advances even when the pen draws nothing, so the next line still starts in the right
// place.
void OutlineRecorder::LineTo(double x, double y) {
  platform::Path path;
  path.MoveTo(CurrentPoint().x, CurrentPoint().y);
  path.LineTo(x, y);
  Add(path);
  SetCurrentPoint({x, y});
}

void OutlineRecorder::Polyline(const std::vector<platform::LogicalPoint>& points) {
  if (points.size() < 2) return;
  platform::Path path;
  path.MoveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
  Add(path);
}

void OutlineRecorder::Polygon(const std::vector<platform::LogicalPoint>& points) {
  if (points.size() < 2) return;
  platform::Path path;
  path.MoveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) path.LineTo(points[i].x, points[i].y);
  path.Close();
  Add(path);
}

void OutlineRecorder::Rectangle(const platform::LogicalRect& r) {
  // Add is bypassed here, so the pen has to be tested again.
  if (GetPen().style == platform::PenStyle::None) return;
  out_.push_back(platform::FeedbackShape::Frame(r, GetPen()));
}

void OutlineRecorder::Ellipse(const platform::LogicalRect& r) {
  platform::Path path;
  // The path must begin on the ellipse itself, at the angle where the arc starts, or it would have
  // no proper starting point for ArcTo.
  const platform::LogicalPoint start = platform::PointOnEllipse(r, 0);
  path.MoveTo(start.x, start.y);
  path.ArcTo(r, 0, 360);
  path.Close();
  Add(path);
}

// Unlike Ellipse, the path is left open, so no line joins the two ends of the arc.
void OutlineRecorder::Arc(const platform::LogicalRect& box, double startAngle, double sweepAngle) {
  platform::Path path;
  const platform::LogicalPoint start = platform::PointOnEllipse(box, startAngle);
  path.MoveTo(start.x, start.y);
  path.ArcTo(box, startAngle, sweepAngle);
  Add(path);
}

void OutlineRecorder::StrokePath(const platform::Path& path) { Add(path); }

platform::LogicalPoint OutlineRecorder::TextExtent(const std::string& text) const {
  return like_.TextExtent(text);
}

platform::TextMetrics OutlineRecorder::GetTextMetrics() const { return like_.GetTextMetrics(); }
