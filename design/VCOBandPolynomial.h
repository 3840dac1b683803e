// VCOBandPolynomial: one band of a multi-band VCO, a cubic in the tuning voltage held flat past its turning
// points.
#pragma once

#include "foundation/Vector.h"

// The VCO model exposes this class as its nested band type; it lives here so
// that the design record's VCO record can use it without depending on models/.
//
// With x = V - V0 the band gives f(V) = a3·x³ + a2·x² + a1·x + a0, held at flo
// below Vlo and at fhi above Vhi while those clamps are on.
class VCOBandPolynomial {
 public:
  // The upper end of every band's search, one value for the whole program:
  // 3.3 V at start, 5 V once a VCO that declares a 5 V tuning range is decoded.
  static double GetMaxTuningVoltage() { return maxTuningVoltage; }
  static void SetMaxTuningVoltage(double v) { maxTuningVoltage = v; }

  double Evaluate(double V) const;
  // The polynomial's derivative, clamps ignored.
  double Slope(double V) const;
  // The voltage of frequency f; false when the band cannot reach f (V is then
  // 0 for a cubic below its range, otherwise untouched).
  bool InverseLookup(double f, double* V) const;
  // Slope at the voltage of f; 1e6 Hz/V when f cannot be placed.
  double GetKvAtFrequency(double f) const;

  // Band `band` from numbers 6·band to 6·band + 5: three (V, f) points, cubic
  // coefficients or a straight line, told apart by zero markers.
  void SetFromTable(const Vector<double>& numbers, int band, double scale);
  void SetLinear(double f, double V0, double Kv);
  void ComputeClamps();
  double GetLowClampVoltage() const { return lowClampOn ? Vlo : 1e-6; }

  double a3 = 0;
  double a2 = 0;
  double a1 = 0;
  double a0 = 0;
  double V0 = 0;
  bool lowClampOn = false;
  double Vlo = 0;
  double flo = 0;
  bool highClampOn = false;
  double Vhi = 0;
  double fhi = 0;

 private:
  double Polynomial(double x) const { return ((a3 * x + a2) * x + a1) * x + a0; }
  double Derivative(double x) const { return (3 * a3 * x + 2 * a2) * x + a1; }

  static inline double maxTuningVoltage = 3.3;
};
