// LoopFilterP3C: effective resistances, coefficients, synthesis, Z(f) and the noise density.
#include <cmath>

#include "foundation/CubicPolynomial.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "loopfilter/LoopFilterP3C.h"

// Turns the filter's parts into the coefficients of Z(f) and of the resistor noise, and turns a
// wanted bandwidth, zero and pair of poles back into parts. Synthesize picks the direction by
// designMode. Both directions set c1Eff and c3Eff, which include the VCO and phase-detector input
// capacitance, and then end in ComputeCoefficients, which refreshes r1Eff and r2Eff for the
// fastlock state first. ImpedanceGrid and NoiseDensityGrid read the stored coefficients, so a
// synthesis has to come before them.
void LoopFilterP3C::EffectiveResistances(bool active) {
  r1Eff = R1.Value();
  r2Eff = R2.Value();
  if (active) {
    if (subtype == kParallelSwitch || subtype == kParallelSwitches) r1Eff = Parallel(R1.Value(), R1a.Value());
    if (HasR2a()) r2Eff = Parallel(R2.Value(), R2a.Value());
  } else if (SeriesR1a()) {
    r1Eff = R1.Value() + R1a.Value();
  }
}

void LoopFilterP3C::SetStartResistances() { EffectiveResistances(HasR1a() && FastlockActive()); }

void LoopFilterP3C::ComputeCoefficients(bool forceInactive) {
  const bool active = !forceInactive && HasR1a() && FastlockActive();
  EffectiveResistances(active);
  const double c2 = C2.Value(), ctot = c1Eff + c2 + c3Eff;
  zReal = c2 * r1Eff / ctot;
  zImag = -1.0 / (kTwoPi * ctot);
  // With f in Hz the denominator is (1 + j·f/p1)(1 + j·f/p2), so a1 equals 1/p1 + 1/p2 and a2
  // equals -1/(p1·p2). Both read c1Eff and c3Eff, which the caller must have set.
  a1 = kTwoPi * (c3Eff * r2Eff * (c1Eff + c2) + (c3Eff + c1Eff) * c2 * r1Eff) / ctot;
  a2 = -kFourPiSquared * r1Eff * r2Eff * c1Eff * c2 * c3Eff / ctot;

  const double share1 = (c2 / ctot) * (c2 / ctot);
  switch (subtype) {
    case kParallelSwitch:
    case kParallelSwitches:
      // Parallel resistors add noise currents, which the combined r1Eff turns into a voltage. The
      // series case adds noise voltages instead and counts R1a while fastlock is inactive.
      noiseR1 = share1 * r1Eff * r1Eff * (CurrentNoise(R1) + (active ? CurrentNoise(R1a) : 0.0));
      break;
    case kSeriesSwitch:
    case kSeriesSwitches:
      noiseR1 = share1 * (VoltageNoise(R1) + (active ? 0.0 : VoltageNoise(R1a)));
      break;
    default:
      noiseR1 = share1 * r1Eff * r1Eff * CurrentNoise(R1);
      break;
  }
  const double share2 = ((c1Eff + c2) / ctot) * ((c1Eff + c2) / ctot);
  if (HasR2a())
    noiseR2 = share2 * r2Eff * r2Eff * (CurrentNoise(R2) + (active ? CurrentNoise(R2a) : 0.0));
  else if (IsReversed())
    noiseR2 = (c3Eff / ctot) * (c3Eff / ctot) * VoltageNoise(R2);
  else
    noiseR2 = share2 * VoltageNoise(R2);
  if (IsReversed()) {
    shapeR1 = (kTwoPi * R2.Value() * c3Eff) * (kTwoPi * R2.Value() * c3Eff);
    shapeR2 = (kTwoPi * r1Eff * c2) * (kTwoPi * r1Eff * c2);
  } else {
    const double t = kTwoPi * R1.Value() * c1Eff * c2 / (c1Eff + c2);
    shapeR1 = 0.0;
    shapeR2 = t * t;
  }
}

void LoopFilterP3C::SynthesizeFromComponents(YARecalcManager* run) {
  const double cv = VCOCapacitance(), cp = PDCapacitance();
  c3Eff = C3.Value() + (IsReversed() ? cp : cv);
  c1Eff = C1.Value() + (IsReversed() ? cv : cp);
  // The zero, poles, bandwidth and phase margin are reported for the filter outside fastlock; the
  // closing call with false restores the coefficients of the present fastlock state.
  ComputeCoefficients(true);
  const double z = 1.0 / (kTwoPi * r1Eff * C2.Value());
  const double disc = a1 * a1 + 4.0 * a2;
  if (disc < 0) throw XRecalc(kErrorInternal, "P3C disc < 0");
  zero.SetValue(z, 1);
  // disc is (1/p1 - 1/p2)², so this root is the lower pole and the next the higher. Poles 1 and 10
  // give a1 = 1.1, a2 = -0.1 and disc = 0.81, hence (0.9 - 1.1) / -0.2 = 1 and (-1.1 - 0.9) / -0.2
  // = 10.
  pole.SetValue((std::sqrt(disc) - a1) / (2.0 * a2), 1);
  pole2.SetValue((-a1 - std::sqrt(disc)) / (2.0 * a2), 1);
  double pm = 0;
  loopBandwidth.SetValue(FindLoopBandwidth(run, &pm), 1);
  phaseMargin.SetValue(pm, 1);
  ComputeCoefficients(false);
}

double LoopFilterP3C::SolveCapacitorFraction(double t2, double cr, double s, double p) const {
  // The unknown is x = c3Eff/ctot, and cr is ctot·R2. Putting c1Eff = p/(R2·t2·x) into the sum of
  // the pole time constants s and multiplying by cr·x gives this cubic.
  CubicPolynomial cubic(cr * cr, -cr * (t2 + cr), cr * s, -p);
  double x3 = cubic.Root(0);
  if (cubic.NumRealRoots() < 2) return x3;
  for (int i = 1; i <= 2; ++i) {
    const double r = cubic.Root(i);
    // kReversed takes the smallest positive root, the other subtypes the largest one inside (0,
    // 1): roots 0.2, 0.6 and 1.5 give 0.2 and 0.6. A result outside the range can still come back,
    // so the caller tests it.
    if (subtype == kReversed) {
      if (x3 <= 0 || (r > 0 && r < x3)) x3 = r;
    } else if (x3 <= 0 || x3 >= 1 || (r > 0 && r < 1 && r > x3)) {
      x3 = r;
    }
  }
  return x3;
}

void LoopFilterP3C::SynthesizeDesign(YARecalcManager* run) {
  const double f = loopBandwidth.Value(), z = zero.Value(), p1 = pole.Value(), p2 = pole2.Value();
  const double k = GainMagnitudeAt(f);
  // Chosen so that k·|Z(f)| is 1 at the loop bandwidth.
  const double ctot =
      k * p1 * p2 / (kTwoPi * f * z) * std::sqrt((z * z + f * f) / ((p2 * p2 + f * f) * (p1 * p1 + f * f)));
  const double t2 = 1.0 / (kTwoPi * z);
  const double s = (1.0 / p1 + 1.0 / p2) / kTwoPi;
  const double p = 1.0 / (kFourPiSquared * p1 * p2);

  // The smallest R2 for which the three capacitors are all positive.
  CubicPolynomial bound(4 * p - s * s, 4 * s * s * s - 2 * t2 * s * s + 12 * t2 * p - 18 * s * p,
                        27 * p * p - s * s * t2 * t2 + 12 * t2 * t2 * p - 18 * s * p * t2,
                        4 * p * t2 * t2 * t2);
  double x = 0;
  const bool hasRoot = bound.SmallestPositiveRoot(&x);
  if (hasRoot && (R2.GetStateFlags() & ELDoubleFlags::UserOverride)) {
    // bound is the negated discriminant of SolveCapacitorFraction's cubic, divided by cr³, so at x
    // two of its roots merge. The 0.1 % margin keeps R2 just off that point.
    const double rMin = 1.001 * x / ctot;
    if (R2.GetReferenceValue() > rMin)
      R2.ApplyUserOverride(1);
    else
      R2.SetValue(rMin, 1);
  } else {
    // kk, j and j/sqrt(h) are the shares of ctot for C3, C2 and C1. They add up to 1 and meet both
    // s and p: t2 = 10, s = 3.7 and p = 1 give h = 64 and shares 0.19, 0.72 and 0.09.
    const double g = t2 * t2 / p;
    const double h = std::fabs(g - s * t2 / p + 1.0);
    const double j = (h + std::sqrt(h)) / g;
    const double kk = 1.0 - j - j / std::sqrt(h);
    R2.SetComputedValue(p / ((1.0 - kk - j) * t2 * kk * ctot), 1);
  }

  const double x3 = SolveCapacitorFraction(t2, ctot * R2.Value(), s, p);
  // Written as a negated test so that a NaN root is refused too.
  if (!(x3 > 0 && x3 < 1)) throw XRecalc(kErrorUnrealisable, "Poles too close to realise circuit");
  c3Eff = x3 * ctot;
  c1Eff = p / (R2.Value() * t2 * x3);

  // The VCO side first: its capacitor is the one the loop sees directly.
  const double cv = VCOCapacitance(), cp = PDCapacitance();
  const double c3Parasitic = IsReversed() ? cp : cv, c1Parasitic = IsReversed() ? cv : cp;
  const int c3Error = IsReversed() ? kErrorPDCapacitance : kErrorVCOCapacitance;
  const int c1Error = IsReversed() ? kErrorVCOCapacitance : kErrorPDCapacitance;
  // The parasitic capacitance alone exceeds what the design wants here. The row gets a marker
  // value and the throw leaves C1, C2 and the R1 rows as they were.
  if (c3Eff - c3Parasitic < 0) {
    C3.SetValue(kUnrealisedCapacitor, 1);
    c3Eff = c3Parasitic;
    throw XRecalc(c3Error, nullptr);
  }
  C3.SetValue(c3Eff - c3Parasitic, 1);
  if (c1Eff - c1Parasitic < 0) {
    C1.SetValue(kUnrealisedCapacitor, 1);
    c1Eff = c1Parasitic;
    throw XRecalc(c1Error, nullptr);
  }
  C1.SetValue(c1Eff - c1Parasitic, 1);
  C2.SetValue(ctot - c1Eff - c3Eff, 1);
  const double rz = t2 / C2.Value();
  if (subtype == kParallelSwitch || subtype == kParallelSwitches)
    ApplyParallelSwitchRule(R1, R1a, rz);
  else if (SeriesR1a())
    ApplySeriesSwitchRule(R1, R1a, rz, run);
  else
    R1.SetValue(rz, 1);
  if (HasR2a()) ApplySecondSwitchRule(R2, R2a);
  ComputeCoefficients(false);
}

void LoopFilterP3C::Synthesize(YARecalcManager* run) {
  if (designMode == kComponents)
    SynthesizeFromComponents(run);
  else
    SynthesizeDesign(run);
}

void LoopFilterP3C::ImpedanceGrid(const double* f, int n, std::complex<double>* out) {
  for (int i = 0; i < n; ++i) {
    // (zReal + j·zImag/f) / ((1 + a2·f²) + j·a1·f), a zero or non-finite divisor giving NaN.
    const double x = f[i], nr = zReal, ni = zImag / x, dr = 1.0 + a2 * x * x, di = a1 * x;
    const double den = dr * dr + di * di;
    if (den == 0.0 || !std::isfinite(den)) {
      out[i] = {std::nan(""), std::nan("")};
      continue;
    }
    out[i] = {(nr * dr + ni * di) / den, (ni * dr - nr * di) / den};
  }
}

void LoopFilterP3C::NoiseDensityGrid(const double* f, int n, double* out) {
  for (int i = 0; i < n; ++i) {
    const double x = f[i], x2 = x * x, d = 1.0 + a2 * x2;
    // The divisor is the squared magnitude of the denominator of Z(f), shared by both resistors.
    out[i] = (noiseR2 * (1.0 + shapeR2 * x2) + noiseR1 * (1.0 + shapeR1 * x2)) / (a1 * a1 * x2 + d * d);
  }
}
