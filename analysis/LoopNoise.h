// The loop's response and every block's phase-noise contribution at the output, one frequency at a time.
#pragma once

#include <cmath>
#include <complex>

// a / b, NaN when b is not finite or its scaled denominator is zero or not finite.
std::complex<double> DivideComplex(std::complex<double> a, std::complex<double> b);

// Linear density of a level in dBc/Hz; -300 (no noise data) is exactly 0.
double NoiseDbToLinear(double dbc);
// dBc/Hz of a linear density; 0 gives -300.
inline double NoiseLinearToDb(double x) { return 10 * std::log10(std::fabs(x) + 1e-30); }

// The loop, referred to the output.
struct LoopConstants {
  double kd = 0;     // phase-detector gain
  double kvout = 0;  // VCO gain over the VCO-to-output ratio, Hz/V
  double nout = 1;   // total division over the VCO-to-output ratio
  double ntot = 1;   // total division from the VCO (or the mixer) to the phase detector
  double refRatio = 1;
  double pdFrequency = 0;
};

// The noise terms of the chip, the modulator and the dividers for one operating point.
struct NoiseConstants {
  double chipFloorTerm = 0;       // 10^(floor/10) fPD; 0 without floor data
  double flickerCoefficient = 0;  // over f gives the flicker density at the phase detector
  int sdmOrder = 0;               // 0 when the modulator is not in use
  int sdmShape = 1;               // 1 plain, 2 with the second-order feedback term
  double sdmScale = 0;            // (2 pi)^2 / (12 fPD Ndiv^2)
  double prescalerFactor = 0;     // (max(2, P) / Nout)^2; 0 when no prescaler is in use
  int translationLoop = 0;
};

// The source densities at one frequency, linear; lo already multiplied by k^2, filter in V^2/Hz.
struct NoiseSources {
  double vco = 0;
  double reference = 0;
  double lo = 0;
  double prescaler = 0;
  double filter = 0;
};

struct NoiseContributions {
  double vco = 0;
  double reference = 0;
  double lo = 0;
  double chip = 0;
  double sigmaDelta = 0;
  double loopFilter = 0;
  double prescaler = 0;
  double total = 0;
};

// The modulator's quantisation noise at the phase detector; 0 at and above fPD.
inline double SigmaDeltaDensity(double f, const NoiseConstants& c, double fpd) {
  if (c.sdmOrder < 1 || !(f < fpd)) return 0;
  const double t = M_PI * f / fpd;
  const double s = 2 * std::sin(t);
  double v = c.sdmScale;
  for (int i = 1; i < c.sdmOrder; ++i) v *= s * s;
  if (c.sdmShape == 2) {
    // |1 - z + z^2/2|^2 with z = exp(-j 2t)
    const double re = 1 - std::cos(2 * t) + 0.5 * std::cos(4 * t);
    const double im = std::sin(2 * t) - 0.5 * std::sin(4 * t);
    v /= re * re + im * im;
  } else if (c.sdmShape != 1) {
    return 0;
  }
  return v;
}

// Forward gain Kd Z j Kvout / f.
inline std::complex<double> ForwardGain(std::complex<double> z, double f, const LoopConstants& k) {
  return z * std::complex<double>(0, k.kd * k.kvout / f);
}

// Every contribution at f for the forward gain g there. The grid and the report's single offsets both
// come through here, so the plot and the table always agree.
inline NoiseContributions ContributionsAt(double f, std::complex<double> g, const LoopConstants& k,
                                          const NoiseConstants& c, const NoiseSources& s) {
  const std::complex<double> one = 1.0 - g / k.nout;
  const double d = std::norm(one);  // |1 + LG|^2
  const double h = std::norm(g) / d;
  const double v = (k.kvout / f) * (k.kvout / f);
  NoiseContributions out;
  out.vco = s.vco / d;
  out.reference = s.reference * h / (k.refRatio * k.refRatio);
  out.prescaler = c.prescalerFactor * s.prescaler * h;
  out.chip = (c.chipFloorTerm + c.flickerCoefficient / f) * h;
  out.sigmaDelta = SigmaDeltaDensity(f, c, k.pdFrequency) * h;
  out.loopFilter = 0.5 * s.filter * v / d;
  out.total = out.reference + out.vco + out.chip + out.sigmaDelta + out.loopFilter + out.prescaler;
  if (c.translationLoop) {
    // The LO's phase reaches the phase detector divided by the total ratio, like the reference's by R.
    out.lo = s.lo * h / (k.ntot * k.ntot);
    out.total += out.lo;
  }
  return out;
}
