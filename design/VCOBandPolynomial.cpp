// VCOBandPolynomial: building a band from library numbers, its clamps, and the voltage of a frequency.
#include "design/VCOBandPolynomial.h"

#include <cmath>

double VCOBandPolynomial::Evaluate(double V) const {
  if (lowClampOn && V < Vlo) return flo;
  if (highClampOn && V > Vhi) return fhi;
  return Polynomial(V - V0);
}

double VCOBandPolynomial::Slope(double V) const { return Derivative(V - V0); }

void VCOBandPolynomial::SetFromTable(const Vector<double>& numbers, int band, double scale) {
  const int at = 6 * band;
  double w[6];
  for (int i = 0; i < 6; ++i) w[i] = numbers[at + i];
  if (w[1] != 0) {
    // Three (voltage, frequency) points: a parabola through the outer two that
    // keeps the middle point only when it lies clearly above their line.
    a0 = scale * w[5];
    V0 = w[4];
    double c = scale * (w[5] - w[1]) / (w[4] - w[0]);
    double g = scale * w[3] - ((w[2] - w[4]) * c + scale * w[5]);
    if (0.001 * scale * w[3] > g) g = 0;
    a2 = g / ((w[2] - w[0]) * (w[2] - w[4]));
    a1 = a2 * (w[4] - w[0]) + c;
    a3 = 0;
  } else if (w[0] != 0) {
    V0 = w[0];
    a0 = scale * w[2];
    a1 = scale * w[3];
    a2 = scale * w[4];
    a3 = scale * w[5];
  } else {
    a3 = a2 = 0;
    a1 = scale * w[3];
    a0 = scale * w[4];
    V0 = w[5];
  }
  ComputeClamps();
}

void VCOBandPolynomial::SetLinear(double f, double v0, double Kv) {
  a3 = a2 = 0;
  a1 = Kv;
  a0 = f;
  V0 = v0;
  ComputeClamps();
}

void VCOBandPolynomial::ComputeClamps() {
  lowClampOn = highClampOn = false;
  Vlo = flo = Vhi = fhi = 0;
  const double vtmax = maxTuningVoltage;
  const double d = 2 * a2;
  if (a3 == 0 && a2 == 0) {
    // A line that would reach 0 Hz above 0 V is held at a tenth of a0.
    if (a1 != 0 && a0 - V0 * a1 <= 0) {
      double vc = V0 - 0.9 * a0 / a1;
      if (vc > 0) {
        lowClampOn = true;
        Vlo = vc;
        flo = a0 / 10;
      }
    }
  } else if (a3 == 0) {
    double vc = V0 - a1 / (2 * a2);
    if (vc > 0 && vc < V0) {
      Vlo = vc;
      flo = Evaluate(vc);
      lowClampOn = true;
    } else if (vc > V0 && vc < vtmax) {
      Vhi = vc;
      fhi = Evaluate(vc);
      highClampOn = true;
    }
  } else {
    double q = d * d - 12 * a3 * a1;
    if (q > 0) {
      double s = std::sqrt(q);
      double g = (s - d) / (6 * a3);
      if (g > -V0 && g < 0) {
        Vlo = V0 + g;
        flo = Evaluate(Vlo);
        lowClampOn = true;
      }
      double h = (-d - s) / (6 * a3);
      if (h > -V0 && h < vtmax - V0) {
        Vhi = V0 + h;
        fhi = Evaluate(Vhi);
        highClampOn = true;
      }
    }
  }
}

bool VCOBandPolynomial::InverseLookup(double f, double* V) const {
  if (highClampOn && f > fhi) return false;
  if (a3 == 0 && a2 != 0) {
    double disc = a1 * a1 - 4 * a2 * (a0 - f);
    if (disc < 0) return false;  // no real voltage gives f
    double sign = a1 < 0 ? -1.0 : 1.0;
    *V = (sign * std::sqrt(disc) - a1) / (2 * a2) + V0;
    return true;
  }
  if (a3 == 0) {
    if (a1 == 0) return false;  // a flat band has no voltage for any frequency
    *V = (f - a0) / a1 + V0;
    return true;
  }
  double hi = (highClampOn ? Vhi : maxTuningVoltage) - V0;
  double lo;
  if (lowClampOn) {
    if (f < flo) {
      *V = 0;
      return false;
    }
    lo = Vlo - V0;
  } else {
    lo = -V0;
    if (f < Polynomial(lo)) {
      *V = 0;
      return false;
    }
  }
  // A few halvings on the rising band, then Newton inside the last interval.
  for (int i = 0; i < 5; ++i) {
    double mid = (lo + hi) / 2;
    if (f < Polynomial(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  double x = (lo + hi) / 2;
  for (int i = 0; i < 10; ++i) {
    double err = Polynomial(x) - f;
    if (std::fabs(err) < std::fabs(f * 1e-10)) break;
    double slope = Derivative(x);
    if (slope == 0) break;
    x -= err / slope;
    if (x < lo) x = lo;
    if (x > hi) x = hi;
  }
  *V = V0 + x;
  return true;
}

double VCOBandPolynomial::GetKvAtFrequency(double f) const {
  double v = 0;
  if (!InverseLookup(f, &v)) return 1e6;
  return Slope(v);
}
