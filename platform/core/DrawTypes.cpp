// Building paths and regions step by step.
#include "platform/core/DrawTypes.h"

#include <cmath>
#include <numbers>

namespace platform {

// Records paths and regions as lists of steps and shapes, leaving the stroking, filling and
// joining to whoever reads them. A call appends one entry in call order and sets just the fields
// its kind uses, so a reader must check the kind before it reads points, box or angles. Nothing is
// validated here.
void Path::MoveTo(double x, double y) {
  PathSegment s;
  s.kind = PathSegment::Kind::MoveTo;
  s.points[0] = {x, y};
  segments_.push_back(s);
}

void Path::LineTo(double x, double y) {
  PathSegment s;
  s.kind = PathSegment::Kind::LineTo;
  s.points[0] = {x, y};
  segments_.push_back(s);
}

void Path::CurveTo(double x1, double y1, double x2, double y2, double x, double y) {
  PathSegment s;
  s.kind = PathSegment::Kind::CurveTo;
  s.points[0] = {x1, y1};
  s.points[1] = {x2, y2};
  s.points[2] = {x, y};
  segments_.push_back(s);
}

// Only the box and angles are stored; the start and end points have to be worked out from them, as
// PointOnEllipse does for one angle.
void Path::ArcTo(const LogicalRect& box, double startAngle, double sweepAngle) {
  PathSegment s;
  s.kind = PathSegment::Kind::ArcTo;
  s.box = box;
  s.startAngle = startAngle;
  s.sweepAngle = sweepAngle;
  segments_.push_back(s);
}

void Path::Close() {
  PathSegment s;
  s.kind = PathSegment::Kind::Close;
  segments_.push_back(s);
}

// For a box 4 wide and 2 high with its corner at the origin, 90 degrees gives the centre (2, 1)
// plus (0, 1), the top point (2, 2).
LogicalPoint PointOnEllipse(const LogicalRect& box, double angle) {
  const double a = angle * std::numbers::pi / 180;
  return {(box.left + box.right) / 2 + box.Width() / 2 * std::cos(a),
          (box.bottom + box.top) / 2 + box.Height() / 2 * std::sin(a)};
}

void Region::AddRectangle(const LogicalRect& r) {
  Shape s;
  s.kind = Shape::Kind::Rectangle;
  s.box = r;
  shapes_.push_back(s);
}

void Region::AddRoundRect(const LogicalRect& r, double cornerWidth, double cornerHeight) {
  Shape s;
  s.kind = Shape::Kind::RoundRect;
  s.box = r;
  s.cornerWidth = cornerWidth;
  s.cornerHeight = cornerHeight;
  shapes_.push_back(s);
}

void Region::AddEllipse(const LogicalRect& r) {
  Shape s;
  s.kind = Shape::Kind::Ellipse;
  s.box = r;
  shapes_.push_back(s);
}

// The box keeps its zero default, so a polygon's extent must come from its points.
void Region::AddPolygon(const std::vector<LogicalPoint>& points) {
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.points = points;
  shapes_.push_back(s);
}

}  // namespace platform
