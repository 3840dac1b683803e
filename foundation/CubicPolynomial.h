// A real cubic a·x³ + b·x² + c·x + d with its roots in closed form and the pole-pair questions the
// loop-filter designers ask of them.
#pragma once

class CubicPolynomial {
 public:
  // a must be non-zero; with a = 0 every derived value is non-finite.
  CubicPolynomial(double a, double b, double c, double d);
  virtual ~CubicPolynomial() = default;

  // 1 (one real root and a complex pair) or 3 (three real roots, counted with multiplicity).
  int NumRealRoots();
  // Three real roots: root i in the order computed (sorted after SortRoots). One real root:
  // Root(0) is the real root, Root(1) and Root(2) the real and (non-negative) imaginary part of
  // the complex pair.
  double Root(int i);
  // The smallest real root > 0; false when there is none (*r then holds the last candidate).
  bool SmallestPositiveRoot(double* r);
  // Natural frequency and quality factor of a stable complex pair (one real root, real part < 0).
  bool GetComplexPairQ(double* w, double* Q);
  // The same for two negative real roots i and j of a cubic with three real roots.
  bool GetRealPairQ(int i, int j, double* w, double* Q);
  // Mode 1 sorts three real roots by value, mode 2 by magnitude, both ascending, and return 0.
  // With one real root nothing moves and the result is 1; another mode gives mode - 2.
  int SortRoots(int mode);

  double a;
  double b;
  double c;
  double d;
  int discriminantKnown;
  double p;
  double q;
  double disc;
  int realRoots;
  int rootsKnown;
  double roots[3];

 private:
  void ComputeDiscriminant();
  void ComputeRoots();
};
