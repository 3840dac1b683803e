// A straight line in the plane in normalised form, for hit-testing drawn lines by distance.
#pragma once

// a x + b y + c = 0 with a^2 + b^2 = 1, so that |a x + b y + c| is the distance of (x, y) in
// the units of the points. The point operations take any point type with members x and y.
class Line2d {
 public:
  Line2d() = default;
  virtual ~Line2d() = default;

  // The line through two points; false (and a = b = c = 0) when they coincide.
  template <class Point>
  bool SetThroughPoints(const Point& p1, const Point& p2) {
    return SetThrough(p1.x, p1.y, p2.x, p2.y);
  }
  template <class Point>
  double Distance(const Point& p) const {
    return DistanceOf(p.x, p.y);
  }

  bool SetThrough(double x1, double y1, double x2, double y2);
  double DistanceOf(double x, double y) const;

  double a = 0;
  double b = 0;
  double c = 0;
};
