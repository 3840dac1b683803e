// LoopFilterA_DPFD: synthesis of the components, the response coefficients, transimpedance and output noise.
#include <algorithm>
#include <cmath>
#include <limits>

#include "dataflow/YARange.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "foundation/PreferredNumbers.h"
#include "loopfilter/LoopFilterA_DPFD.h"
#include "loopfilter/LoopFilterHost.h"

namespace {

using Complex = std::complex<double>;

// Turns the differential filter's design frequencies into component values, or component values
// into frequencies, and evaluates the response and the output noise. Both directions of Synthesize
// end up in ComputeCoefficients, which condenses the parts into the record k. Impedance,
// ImpedanceRange and OutputNoiseDensity take the filter from k rather than from the parts, so a
// changed part shows in them only after ComputeCoefficients has run again.
bool UserFixed(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::UserOverride) != 0; }

inline double Norm(Complex z) { return z.real() * z.real() + z.imag() * z.imag(); }

inline Complex Div(Complex a, Complex b, double den) {
  return {(a.real() * b.real() + a.imag() * b.imag()) / den,
          (a.imag() * b.real() - a.real() * b.imag()) / den};
}

// N(f) and D(f) of the transimpedance.
inline Complex Numerator(const LoopFilterA_DPFD::Coefficients& k, double f) {
  return {k.g * k.a, k.g * k.b / f};
}
inline Complex Denominator(const LoopFilterA_DPFD::Coefficients& k, int poles, double f) {
  return poles == 1 ? Complex(1.0, k.c * f) : Complex(1.0 + k.d * f * f, k.c * f);
}

}  // namespace

void LoopFilterA_DPFD::Synthesize(YARecalcManager* run) {
  const Structure s = GetStructure();
  const double rLoad = system ? system->GetPDLoadParameter(100) : 0.0;
  if (rLoad > 0 && (HasSeriesResistor() || (HasCurrentOutputs() && !UserFixed(Part(R1)))))
    Part(R1).SetValue(rLoad, 1);

  // Rs: the resistance between the two outputs through the op amp's inputs; Rp: what C1 sees.
  auto rs = [&] { return 2.0 * Value(R1) + Value(Rx); };
  // R1 in parallel with R1 + Rx. Both lambdas read the parts at each call, so Rx has to be set
  // before C1 and C2 are derived from them.
  auto rp = [&] { return Value(R1) * (Value(R1) + Value(Rx)) / rs(); };
  ELDouble& preFilterPole = s == kPreFilter ? pole : pole2;

  if (designMode == kComponents) {
    const double r2 = Value(R2), c2 = Value(C2), c3 = Value(C3);
    zero.SetValue(1.0 / (kTwoPi * r2 * (s == kFeedbackPole ? c2 + c3 : c2)), 1);
    if (s == kPostFilter) pole.SetValue(1.0 / (kTwoPi * Value(R3) * c3), 1);
    if (s == kFeedbackPole) pole.SetValue(1.0 / (kTwoPi * r2 * c3), 1);
    preFilterPole.SetValue(1.0 / (kTwoPi * rp() * Value(C1)), 1);
    ComputeCoefficients();
    double pm = 0;
    const double bandwidth = FindLoopBandwidth(run, &pm);
    loopBandwidth.SetValue(bandwidth, 1);
    phaseMargin.SetValue(pm, 1);
    return;
  }

  const double fc = loopBandwidth.Value(), fz = zero.Value(), fp = pole.Value(), fp2 = pole2.Value();
  const double fpre = preFilterPole.Value();
  const Complex gain = system ? system->GetOpenLoopGainFactor(fc) : Complex(0.0, 0.0);
  double m = std::abs(gain);
  if (m == 0) throw XRecalc(1505, nullptr);
  if (HasCurrentOutputs()) m *= Value(R1);
  const double rn = std::max(GetNoiseLimitedResistance() / 20.0, 30.0);

  const double fz2 = fz * fz, fc2 = fc * fc;
  // a is Rs·C2, solved from the condition that the loop gain including N/D has magnitude 1 at fc;
  // the square root carries the zero and the poles at that frequency.
  double a;
  if (poleCount == 1)
    a = std::sqrt((fz2 + fc2) / (fp * fp + fc2)) * fp * m / (kTwoPi * fc * fz);
  else
    a = std::sqrt((fz2 + fc2) / ((fp * fp + fc2) * (fp2 * fp2 + fc2))) * fp * fp2 * m / (kTwoPi * fc * fz);

  // 1/(π·fpre·R1) is the C1 needed with Rx = 0, where rp is R1/2. From 100 nF up, Rx becomes 10
  // ohms: fpre = 20 kHz and R1 = 100 ohms give 159 nF, so Rx is 10.
  if (HasSeriesResistor()) Part(Rx).SetValue(1.0 / (kPi * fpre * Value(R1)) >= 1e-7 ? 10.0 : 0.0, 1);
  Part(C1).SetValue(1.0 / (kTwoPi * fpre * rp()), 1);
  Part(C2).SetValue(a / rs(), 1);
  if (s != kFeedbackPole) Part(R2).SetValue(1.0 / (kTwoPi * fz * Value(C2)), 1);
  if (s == kPostFilter) {
    if (!UserFixed(Part(R3))) {
      double rc = 1000.0;
      const double cv = system ? system->GetVCOInputCapacitance() : 0.0;
      // Keeps C3 at roughly four times the VCO's input capacitance or more: fp = 1 MHz and 100 pF
      // limit R3 to about 398 ohms, for which C3 is 400 pF.
      if (cv > 0) rc = std::min(rc, 1.0 / (4.0 * kTwoPi * fp * cv));
      Part(R3).SetValue(RoundToE24(std::min(rn, rc)), 1);
    }
    Part(C3).SetValue(1.0 / (kTwoPi * fp * Value(R3)), 1);
  }
  if (s == kFeedbackPole) {
    // Equal frequencies would divide by zero in the next step, and a zero above the pole would
    // give a negative C3.
    if (fz >= fp) throw XRecalc(1600, " LF_DPFD 001");
    // The zero sees C2 + C3 and the pole C3 alone, so fp/fz = 1 + C2/C3: a ratio of 10 with C2 = 9
    // nF gives C3 = 1 nF.
    Part(C3).SetValue(Value(C2) / (fp / fz - 1.0), 1);
    Part(R2).SetValue(1.0 / (kTwoPi * fp * Value(C3)), 1);
  }
  ComputeCoefficients();
}

double LoopFilterA_DPFD::NoiseTerm(const ELDouble& r, double fourKT) const {
  return (r.GetStateFlags() & ELDoubleFlags::NoiseOff) ? 0.0 : fourKT * r.Value();
}

void LoopFilterA_DPFD::ComputeCoefficients() {
  const Structure s = GetStructure();
  const double r1 = Value(R1), rx = HasSeriesResistor() ? Value(Rx) : 0.0, r2 = Value(R2), r3 = Value(R3);
  const double c1 = Value(C1), c2 = Value(C2), c3 = Value(C3);
  const double rs = 2.0 * r1 + rx, rp = r1 * (r1 + rx) / rs;
  k = Coefficients();
  k.g = HasCurrentOutputs() ? r1 : 1.0;
  k.a = s == kFeedbackPole ? r2 * (c2 + c3) / (rs * c2) : r2 / rs;
  k.b = -1.0 / (kTwoPi * rs * c2);
  const double tauIn = rp * c1;
  const double tauOut = s == kPostFilter ? r3 * c3 : s == kFeedbackPole ? r2 * c3 : 0.0;
  k.c = kTwoPi * (tauIn + tauOut);
  // k.c and k.d come from multiplying out (1 + j·2πf·tauIn)(1 + j·2πf·tauOut). The minus sign of
  // j² is stored here, which is why Denominator adds k.d.
  k.d = -kTwoPi * kTwoPi * tauIn * tauOut;
  k.tau1 = kTwoPi * (r1 + rx) * c1;
  if (s == kFeedbackPole) k.tau2 = kTwoPi * r2 * c3;
  if (s == kPostFilter) k.tau3 = kTwoPi * r3 * c3;
  k.nR1 = NoiseTerm(Part(R1), 2.0 * kFourKT300);
  k.nR2 = NoiseTerm(Part(R2), 2.0 * kFourKT300);
  if (HasSeriesResistor() && rx > 0) k.nRx = NoiseTerm(Part(Rx), 2.0 * kFourKT300);
  if (s == kPostFilter) k.nR3 = NoiseTerm(Part(R3), kFourKT300);
  k.ra = r1 + rx;
  k.r1 = r1;
  k.r2 = r2;
  k.c1 = c1;
  k.c2 = c2;
  k.c3 = s == kFeedbackPole ? c3 : 0.0;
}

std::complex<double> LoopFilterA_DPFD::Impedance(double f) {
  const Complex d = Denominator(k, poleCount, f);
  return Div(Numerator(k, f), d, Norm(d));
}

void LoopFilterA_DPFD::ImpedanceRange(const YARange& range, Vector<std::complex<double>>& out) {
  const int n = std::min(range.GetCount(), out.n);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < n; ++i) {
    const double f = range.ValueAt(i);
    const Complex d = Denominator(k, poleCount, f);
    const double den = Norm(d);
    // A point whose denominator overflows or is not a number becomes NaN, and the rest of the
    // range is still computed.
    out[i] = den > 0 && std::isfinite(den) ? Div(Numerator(k, f), d, den) : Complex(nan, nan);
  }
}

double LoopFilterA_DPFD::OutputNoiseDensity(double f) {
  const Structure s = GetStructure();
  const Complex d = Denominator(k, poleCount, f);
  const Complex h = Div(Complex(k.a, k.b / f), d, Norm(d));
  const double a = f * k.tau1;
  const double e2 = opAmp.GetVoltageNoise2(f), i2 = opAmp.GetCurrentNoise2(f);
  // One R1 lies ahead of C1 and is weighted 1, the other behind it and weighted 1 + a², which adds
  // up to a² + 2.
  const double tr = Norm(h) * (k.nR1 + k.nRx) * (a * a + 2.0);
  const double ti = (k.a * k.a + (k.b / f) * (k.b / f)) * 16.0 * k.r1 * k.r1 * i2;
  const Complex p = h * Complex(1.0, a);
  switch (s) {
    case kPreFilter:
      return tr + k.nR2 + ti + Norm(1.0 + p) * e2;
    case kPostFilter: {
      const double b = f * k.tau3;
      // h already contains the R3·C3 pole, so tr stays outside the division; the factor (1, b)
      // takes that pole out of p before the whole bracket is filtered once.
      return tr + (ti + k.nR2 + Norm(1.0 + p * Complex(1.0, b)) * e2 + k.nR3) / (1.0 + b * b);
    }
    case kFeedbackPole: {
      const double b = f * k.tau2;
      return tr + (ti + k.nR2) / (1.0 + b * b) + Norm(1.0 + p) * e2;
    }
  }
  return 0.0;
}
