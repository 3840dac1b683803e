// A closed range of frequency [low, high].
#pragma once

#include <string>

class Interval {
 public:
  Interval() : low(0.0), high(0.0) {}
  Interval(double low, double high) : low(low), high(high) {}

  void Set(double a, double b);
  // The smallest range covering this one (reordered first) and other (used as it is).
  void Extend(const Interval& other);
  // Narrows this range to [a, b]. A range that misses it entirely leaves (0, 0); the result is
  // true only when a range of non-zero length remains.
  bool Intersect(double a, double b);
  // low and high become scale·bound + offset, kept in order when scale is negative.
  void Transform(double scale, double offset);
  // Mode 1: "(low, high)"; mode 2: "low to high"; each bound as a value text in Hz. Empty otherwise.
  std::string Format(int mode) const;

  double low;
  double high;
};

// The common part of [low1, high1] and [low2, high2]; (0, 0) when they do not meet (a shared
// single point counts as meeting).
Interval Intersection(double low1, double high1, double low2, double high2);
