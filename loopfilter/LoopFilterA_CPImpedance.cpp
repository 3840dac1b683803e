// LoopFilterA_CP: transimpedance Z(f) and output noise density, at one frequency or over a whole grid.
#include <algorithm>
#include <cmath>

#include "dataflow/YARange.h"
#include "foundation/MathConstants.h"
#include "loopfilter/ComplexMath.h"
#include "loopfilter/LoopFilterA_CP.h"

namespace {

using Complex = std::complex<double>;

using loopfilter_math::Div;
using loopfilter_math::Norm;

// Z(f) of the pole orders 0 to 3 from the coefficients alone.
inline Complex ZOfOrder(const LoopFilterA_CP::Response& r, double f) {
  // Coefficients multiply f in hertz, so any 2π must already be inside them. f must not be 0. With
  // Kn = 1000 and Ki = 1e6, 1 kHz gives 1000 + j1000.
  const Complex n(r.Kn, r.Ki / f);
  switch (r.order) {
    case 0:
      return n;
    case 1:
      return Div(n, Complex(1.0, f * r.T1));
    case 2:
      // Two real poles multiply to a negative f² term, so A2 has to carry that sign: time
      // constants of 1e-6 and 2e-6 mean A2 = -2e-12 and T1 = 3e-6.
      return Div(n, Complex(1.0 + f * f * r.A2, f * r.T1));
    case 3: {
      const Complex num = r.numeratorZero ? n * Complex(1.0, f * r.Kz) : n;
      return Div(num, Complex(1.0, f * r.T1) * Complex(1.0 + f * f * r.A3, f * r.B3));
    }
    default:
      return {0.0, 0.0};
  }
}

}  // namespace

std::complex<double> LoopFilterA_CP::NetworkImpedance(double f) const {
  const double w = kTwoPi * f;
  const double r2 = Value(R2), r5 = Value(R5), l1 = Value(L1), c3 = Value(C3), c4 = Value(C4), c5 = Value(C5);
  // r6 is a divisor below and its default is 0, so derived must be filled before this is called.
  const double r6 = derived.r6Copy, g = derived.switchedConductance, c6t = derived.c6Total;
  // The amplifier stage on its own; the passive network behind it is solved by node equations
  // below.
  const Complex a = Div(Complex(response.Kn, response.Ki / f), Complex(1.0, f * response.T1));
  // Admittance of L1 in parallel with the series pair R5 and C5.
  const Complex y1 = Div(Complex(1.0 - w * w * l1 * c5, w * r5 * c5), Complex(-w * w * l1 * r5 * c5, w * l1));
  // Total admittance at the node between the inductor branch and R6. Dividing by it eliminates
  // that node and leaves two equations, with p and q on the diagonal and c as coupling.
  const Complex s = y1 + 1.0 / r6 + Complex(0.0, w * c3);
  const Complex p = y1 - Div(y1 * y1, s) + 1.0 / r2 + Complex(0.0, w * c4);
  const Complex q = 1.0 / r6 + g - Div(Complex(1.0 / (r6 * r6), 0.0), s) + Complex(0.0, w * c6t);
  const Complex c = Div(-y1, r6 * s);
  // Cramer's rule for the output node. The stage drives it through R2 and the network, and also
  // directly through g, which is 0 unless fastlock is active.
  return a * Div(c / r2 - p * g, c * c - p * q);
}

std::complex<double> LoopFilterA_CP::Impedance(double f) {
  if (response.order == 99) return NetworkImpedance(f);
  return ZOfOrder(response, f);
}

void LoopFilterA_CP::ImpedanceGrid(const double* f, int n, std::complex<double>* out) {
  if (response.order == 99) {
    for (int i = 0; i < n; ++i) out[i] = NetworkImpedance(f[i]);
    return;
  }
  // Any other order leaves out untouched, whereas Impedance returns 0 for it.
  if (response.order < 0 || response.order > 3) return;
  const Response& r = response;
  for (int i = 0; i < n; ++i) out[i] = ZOfOrder(r, f[i]);
}

void LoopFilterA_CP::ImpedanceRange(const YARange& range, Vector<std::complex<double>>& out) {
  const int n = range.GetCount();
  if (rangePoints.n < n) rangePoints.dimension(n);
  for (int i = 0; i < n; ++i) rangePoints[i] = range.ValueAt(i);
  // out is not resized: with 500 points and room for 200, only the first 200 are computed.
  ImpedanceGrid(rangePoints.data, std::min(n, out.n), out.data);
}

double LoopFilterA_CP::NetworkNoise(double f, double dTerm) const {
  const Response& z = response;
  const double w = kTwoPi * f;
  const double r2 = Value(R2), r5 = Value(R5), l1 = Value(L1), c3 = Value(C3), c4 = Value(C4), c5 = Value(C5);
  const double r6 = derived.r6Copy, c6t = derived.c6Total, g = derived.switchedConductance;
  // While fastlock is active, only the direct path through g and its pole with the output
  // capacitance is counted. At x = 1 the density is halved.
  if (g != 0.0) {
    const double x = w * c6t / g;
    return (z.NR[2] + dTerm) / (1.0 + x * x);
  }
  const Complex t = Div(Complex(r2, 0.0), Complex(1.0, w * r2 * c4));
  const Complex b = Div(Complex(-w * w * l1 * c5 * r5, w * l1), Complex(1.0 - w * w * l1 * c5, w * r5 * c5));
  const Complex u = Complex(1.0, 0.0) + Complex(0.0, w * c3) * (b + t);
  const Complex zz = Div(b + t, u);
  const double lc = 1.0 - w * w * l1 * c5;
  // Noise in series with R5, divided between L1 and the R5, C5 pair. It vanishes at low frequency,
  // where L1 shorts the branch.
  const double inductorBranch =
      w * w * w * w * z.NR[4] * l1 * l1 * c5 * c5 / ((w * r5 * c5) * (w * r5 * c5) + lc * lc);
  const double r2c4 = w * r2 * c4;
  // Works from the amplifier towards the output: each stage attenuates what has been gathered so
  // far, then the next resistor's noise is added unattenuated.
  const double inner = (inductorBranch + (dTerm + z.NR[1]) / (1.0 + r2c4 * r2c4)) / Norm(u) + z.NR[3];
  return inner / Norm(Complex(1.0, 0.0) + Complex(0.0, w * c6t) * (zz + r6));
}

double LoopFilterA_CP::NoiseAt(double f, double E, double I) const {
  const Response& z = response;
  const double* nr = z.NR;
  const double F = f * f;
  const double w = kTwoPi * f;
  const double c1 = Value(C1), c2 = Value(C2), r3 = Value(R3), r4 = Value(R4);
  // Terms shared by the inverting topologies with an input RC section.
  auto inputSection = [&] { return (1.0 + F * z.inputsq) * z.cratio2 * E + (1.0 + F * z.r2c2sq) * nr[0]; };
  auto currentThroughFeedback = [&] { return (z.ki2 / F + z.kn2) * I; };
  // Squared magnitude of the A3, B3 factor in the denominator of order 3, so noise and impedance
  // share one resonance.
  auto resonantPost = [&] { return (1.0 + F * z.A3) * (1.0 + F * z.A3) + F * z.B3 * z.B3; };
  switch (type) {
    case 1:
      return inputSection() / (1.0 + F * z.t1sq) + nr[1] + (1.0 + F * z.r2c2sq) * z.ki2 * I / F;
    case 2:
      // The pole follows the op amp here, so it attenuates all terms; in type 1 it attenuates only
      // the input section.
      return ((1.0 + F * z.r2c2sq) * z.ki2 * I / F + nr[2] + nr[1] + E) / (1.0 + F * z.t1sq);
    case 3:
      return inputSection() / (F * z.t1sq + (1.0 + F * z.A2) * (1.0 + F * z.A2)) +
             ((1.0 + F * z.r2c2sq) * z.ki2 * I / F + nr[2] + nr[1]) / (1.0 + F * z.r3c3sq);
    case 4:
      return (currentThroughFeedback() + nr[1]) / (1.0 + F * z.t1sq) + E;
    case 5: {
      const Complex r = Div(Complex(1.0, f * z.fbsum), Complex(1.0 + F * z.A2, f * z.T1));
      const double fb = 1.0 + F * z.fbsq;
      // E reaches the output by two paths at once, so they are added as complex numbers before
      // squaring.
      return Norm(r) * nr[0] + nr[1] / fb + Norm(Complex(1.0, 0.0) + (c1 / derived.c2eq) * r) * E +
             (1.0 + F * z.fbsumsq) * z.ki2 * I / (fb * F);
    }
    case 9:
    case 16:
    case 17:
    case 18: {
      const double k = derived.amplifierGain, r1e = derived.r1Effective;
      const double c1t = derived.c1Total;
      const Complex q =
          Div(Complex(z.c2r1e / (c1t + c2), -1.0 / (w * (c1t + c2))), Complex(1.0, w * z.tauIn));
      // The same current noise acts through k·q and R4, so these too are added before squaring,
      // unlike the independent resistor terms.
      const double m = (r4 / r3) * (r4 / r3) * nr[2] + nr[3] + nr[1] + k * k * E + Norm(k * q + r4) * I +
                       Norm(q) * k * k * nr[0] * w * w * c2 * c2 / (1.0 + w * w * (c2 * r1e) * (c2 * r1e));
      const double den = type == 18 ? resonantPost() : 1.0 + w * w * z.c3r2 * z.c3r2;
      return m / den;
    }
    case 10:
    case 11: {
      const double k = derived.amplifierGain;
      const double x = currentThroughFeedback() + (E + z.diffNR1) * k * k;
      // Without the extra zero, R2's own noise nr[1] is added. With it, switchedH and the Kz term
      // replace nr[1].
      if (!z.numeratorZero) return (x + nr[1]) / resonantPost();
      return ((1.0 + F * z.Kz * z.Kz) * x + z.switchedH + F * z.kz2nr3) / resonantPost();
    }
    case 12:
    case 14:
      return ((currentThroughFeedback() + nr[1]) / (1.0 + F * z.fbsq) + E + nr[2]) / (1.0 + F * z.r3c4sq);
    case 13:
    case 15:
      return (E + nr[2] +
              ((F * nr[0] * z.t1sq / (1.0 + F * z.t1sq) + I) * (z.ki2 / F + z.kn2) + nr[1]) /
                  (1.0 + F * z.fbsq)) /
             (1.0 + F * z.r3c4sq);
    case 19:
      return (nr[2] + (currentThroughFeedback() + nr[1]) / (1.0 + F * z.t1sq) + E) / resonantPost();
    case 20:
      return (nr[2] + inputSection() / (1.0 + F * z.t1sq) + (1.0 + F * z.r2c2sq) * z.ki2 * I / F + nr[1]) /
             resonantPost();
    case 21:
    case 22: {
      const double k = derived.amplifierGain;
      // The same sum as x for types 10 and 11. nr[1] is left out because NetworkNoise adds the
      // resistor noise itself.
      return NetworkNoise(f, currentThroughFeedback() + (E + z.diffNR1) * k * k);
    }
    default:
      return 0.0;
  }
}

double LoopFilterA_CP::OutputNoiseDensity(double f) {
  return NoiseAt(f, opAmp.GetVoltageNoise2(f), opAmp.GetCurrentNoise2(f));
}

void LoopFilterA_CP::NoiseDensityGrid(const double* f, int n, double* out) {
  // Must stay the same expression as in OutputNoiseDensity, so that a grid and a single query
  // agree. The op amp noise is taken anew at each frequency.
  for (int i = 0; i < n; ++i)
    out[i] = NoiseAt(f[i], opAmp.GetVoltageNoise2(f[i]), opAmp.GetCurrentNoise2(f[i]));
}
