// Small dense linear systems A·x = b of two, three or four unknowns, solved by Cramer's rule.
#pragma once

// The caller fills a (a[i][j] multiplies x[j] in equation i, both 0-based) and b, calls Solve and
// reads x. Nothing is initialised by the constructor, and x is left alone when Solve fails.
class LinEquation2 {
 public:
  LinEquation2() {}
  virtual ~LinEquation2() = default;

  // False when det(A) is exactly 0.0; there is deliberately no tolerance.
  bool Solve();

  double a[2][2];
  double b[2];
  double x[2];
};

class LinEquation3 {
 public:
  LinEquation3() {}
  virtual ~LinEquation3() = default;

  bool Solve();

  double a[3][3];
  double b[3];
  double x[3];
};

class LinEquation4 {
 public:
  LinEquation4() {}
  virtual ~LinEquation4() = default;

  bool Solve();

  double a[4][4];
  double b[4];
  double x[4];
};
