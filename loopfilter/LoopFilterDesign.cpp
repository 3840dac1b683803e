// LoopFilter: pole/zero design from bandwidth and phase margin, and the 0 dB crossing of the loop gain.
#include <cmath>
#include <cstdio>

#include "dataflow/YARecalcManager.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterHost.h"

namespace {

double Degrees(double radians) { return radians / kRadiansPerDegree; }
double Radians(double degrees) { return degrees * kRadiansPerDegree; }

double Level(std::complex<double> p) {
  return 10.0 * std::log10(p.real() * p.real() + p.imag() * p.imag() + 1e-12);
}

// A bracket that a discontinuous gain keeps wider than 0.5 dB still ends.
constexpr int kMaxRefinementSteps = 200;
// 100 Hz down to the lowest search frequency, one decade a step.
constexpr int kDownwardSteps = 9;

}  // namespace

void LoopFilter::Design(YARecalcManager*) {
  if (designMode == kComponents) return;
  const double F = loopBandwidth.Value();
  const std::complex<double> g = system ? system->GetOpenLoopGainFactor(F) : std::complex<double>(0.0, 0.0);
  // The phase of the loop without the filter, rotated by the 90 degrees an
  // ideal integrating filter takes away: 0 for a plain charge-pump loop.
  const std::complex<double> rotated = std::complex<double>(0.0, GetSign()) * g;
  const double phi0 = Degrees(std::atan2(rotated.imag(), rotated.real()));

  auto furtherPolesPhase = [&](bool withPole3) {
    double phi = 0.0;
    if (pole2Present) {
      double x = F / pole2.Value();
      if (qPresent && q.Value() > 0) x = (x / q.Value()) / (1.0 - x * x);
      phi = -Degrees(std::atan(x));
    }
    if (pole3Present && withPole3) phi -= Degrees(std::atan(F / pole3.Value()));
    return phi;
  };
  auto overrideAbove = [](const ELDouble& p, double limit, bool inclusive) {
    if (!(p.GetStateFlags() & ELDoubleFlags::UserOverride)) return false;
    return inclusive ? p.GetReferenceValue() >= limit : p.GetReferenceValue() > limit;
  };

  if (designMode == kPoleZero) {
    const double phix = furtherPolesPhase(false);
    if (pole.Value() <= zero.Value() || (pole2Present && pole2.Value() <= zero.Value()))
      throw XRecalc(kRecalcCode, " Zero Frequency must be less than pole frequencies");
    const double pm =
        Degrees(std::atan(F / zero.Value())) - Degrees(std::atan(F / pole.Value())) + phi0 + phix;
    phaseMargin.SetValue(pm, 1);
    return;
  }

  double qRatio = 1.6;
  GetPoleRatios(&qRatio);
  if (pole2Present) {
    if (overrideAbove(pole2, F, false)) {
      pole2.ApplyUserOverride(1);
    } else {
      double scratch = qRatio;
      const bool complexPair = qPresent && q.Value() != 0;
      pole2.SetComputedValue(GetPoleRatios(complexPair ? &scratch : nullptr) * F, 1);
    }
  }
  if (qPresent) {
    if (overrideAbove(q, 0.0, true))
      q.ApplyUserOverride(1);
    else
      q.SetComputedValue(qRatio, 1);
  }
  if (pole3Present) {
    if (overrideAbove(pole3, F, false))
      pole3.ApplyUserOverride(1);
    else
      pole3.SetComputedValue(30.0 * F, 1);
  }
  const double phix = furtherPolesPhase(true);
  const double angle = (phaseMargin.Value() - phi0 - phix) / 2.0 + 45.0;
  // tan of exactly 90 degrees comes out huge and positive in doubles.
  const double t = angle >= 90.0 ? -1.0 : std::tan(Radians(angle));
  if (!(t > 0)) {
    if (pole2Present) {
      char text[256];
      std::snprintf(text, sizeof text, " Frequency of '%s' is too low, unable to synthesise loop filter",
                    pole2.GetName().c_str());
      throw XRecalc(kRecalcCode, text);
    }
    throw XRecalc(1600, " Loop Filter - 001");
  }
  zero.SetValue(F / t, 1);
  pole.SetValue(F * t, 1);
}

double LoopFilter::FindLoopBandwidth(YARecalcManager* run, double* phaseMarginOut) {
  auto failed = [run]() {
    if (run) run->AddWarning(1601, "LBW failed to converge", 0);
    return 1.0;
  };
  // Downward in decades from 100 Hz until the loop gain is at least 0 dB.
  double fL = 1000.0;
  double gL = 0.0;
  for (int step = 0;; ++step) {
    fL /= 10.0;
    const std::complex<double> p = LoopGain(fL);
    if (std::hypot(p.real(), p.imag()) == 0.0) throw XRecalc(1505, nullptr);
    gL = Level(p);
    if (gL >= 0.0) break;
    if (step + 1 >= kDownwardSteps)
      throw XRecalc(kRecalcCode,
                    " Loop gain stays below 0 dB down to 1 uHz (no integrator in the loop): unable to find "
                    "the loop bandwidth");
  }
  double uL = std::log10(fL);
  double fH = 10.0 * fL;
  double gH = Level(LoopGain(fH));
  while (gH > 0.0) {
    fL = fH;
    gL = gH;
    fH *= 10.0;
    if (fH > 1e9) return failed();
    gH = Level(LoopGain(fH));
  }
  uL = std::log10(fL);
  double uH = std::log10(fH);

  // Refinement in log f; the interpolations overshoot the straight-line root
  // by 20 % so that the new point usually lands beyond the crossing.
  enum { kLower, kUpper };
  int lastEnd = -gH > gL ? kLower : kUpper;
  bool bisect = false;
  for (int step = 0; gL - gH > 0.5 && step < kMaxRefinementSteps; ++step) {
    double u;
    if (bisect)
      u = (uL + uH) / 2.0;
    else if (gL < 1.0 && -gH > gL)
      u = uL + (uH - uL) * 1.2 * gL / (gL - gH);
    else if (gH > -1.0)
      u = uH + (uH - uL) * 1.2 * gH / (gL - gH);
    else
      u = (uL + uH) / 2.0;
    const double g = Level(LoopGain(std::pow(10.0, u)));
    const int end = g > 0.0 ? kLower : kUpper;
    if (end == kLower) {
      uL = u;
      gL = g;
    } else {
      uH = u;
      gH = g;
    }
    bisect = end == lastEnd;
    lastEnd = end;
  }
  const double u = gL - gH > 0.0 ? (uH * gL - uL * gH) / (gL - gH) : uL;
  const double f = std::pow(10.0, u);
  if (phaseMarginOut) {
    const std::complex<double> p = LoopGain(f);
    *phaseMarginOut = Degrees(std::atan2(p.imag(), p.real())) + 180.0;
  }
  return f;
}
