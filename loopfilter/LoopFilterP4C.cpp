// LoopFilterP4C: construction, coefficients, synthesis, Z(f), noise, the backward-Euler step and the archive.
#include "loopfilter/LoopFilterP4C.h"

#include <algorithm>
#include <cmath>

#include "design/RecordVersion.h"
#include "foundation/CubicPolynomial.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "loopfilter/ComplexMath.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"
#include "platform/core/Archive.h"

// Models a four-capacitor passive filter from its parts to its behaviour in frequency and time.
// Synthesize either derives zero, poles, bandwidth and phase margin from the components or
// computes the components from zero, poles and bandwidth, and both ways finish in
// ComputeCoefficients. The impedance and noise grids use the results. In a simulation
// AllocateState and InitState come first, then TimeStep, with ApplyFastlock switching r1Eff.
// c4Eff, which is C4 plus the VCO input capacitance, runs through all of these and has to be
// current before the coefficients are formed.
LoopFilterP4C::LoopFilterP4C(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                             LoopFilterHost* system)
    : PassiveLoopFilter(ctx, source, system, entry.subtype, 17) {
  AddComponent(C1, "C1", 10, "F", 1e-8, 0x30, kCapacitor, true);
  AddComponent(R1, "R1", 12, "", 1000, 0x4030, kResistor, true);
  AddComponent(C2, "C2", 11, "F", 1e-7, 0x30, kCapacitor, true);
  AddComponent(R2, "R2", 13, "", 1000, 0x4030, kResistor, true);
  AddComponent(C3, "C3", 14, "F", 1e-9, 0x30, kCapacitor, true);
  AddComponent(R3, "R3", 16, "", 1000, 0x4030, kResistor, true);
  AddComponent(C4, "C4", 17, "F", 1e-9, 0x30, kCapacitor, true);
  AddComponent(R1a, "R1a", 15, "", 1000, 0x4830, kSwitchedResistor, HasR1a());
  SetCheckOrder({10, 11, 14, 17, 12, 16, 13, 15});
  SetHelpIdForComponents(subtype == kPlain ? 20213 : subtype == kParallelSwitch ? 20214 : 0);
  pole2Present = 1;
  pole3Present = 1;
  pole2.Rename("Last Pole");
  // Holds just the row value for now; synthesis adds the VCO capacitance.
  c4Eff = C4.Value();
}

LoopFilterP4C::~LoopFilterP4C() = default;

// The parallel value applies when the subtype has R1a and fastlock is active; otherwise R1 stands
// alone.
double LoopFilterP4C::EffectiveR1(bool active) const {
  return HasR1a() && active ? Parallel(R1.Value(), R1a.Value()) : R1.Value();
}

void LoopFilterP4C::SetStartResistances() { r1Eff = EffectiveR1(HasR1a() && FastlockActive()); }

void LoopFilterP4C::ComputeCoefficients(bool forceInactive) {
  const bool active = !forceInactive && HasR1a() && FastlockActive();
  r1Eff = EffectiveR1(active);
  const double r1 = R1.Value(), r2 = R2.Value(), r3 = R3.Value();
  const double c1 = C1.Value(), c2 = C2.Value(), c3 = C3.Value(), c4 = c4Eff;
  const double r = (r3 + r2) * c4 + c3 * r2, t = c1 * r2 + c2 * r1 + r2 * c2;
  const double p1 = r2 * r1 * c1 * c2, p2 = r3 * r2 * c3 * c4;
  const double w = kTwoPi, w2 = kFourPiSquared;
  // The subtracted terms cancel against parts of r and t, leaving 2π·R2·(C1 + C2 + C3 + C4). The
  // factor R2 also sits in the other coefficients and in the numerator, so it drops out of Z(f).
  a1 = w * (r + t - c4 * r3 - c2 * r1);
  a2 = w2 * (p2 + p1 - c2 * r1 * r3 * c4 + r * t);
  a3 = w2 * w * (r * p1 + p2 * t);
  a4 = w2 * w2 * p2 * p1;
  zNumReal = r2;
  zNumImag = w * r1 * r2 * c2;
  noiseR1 = r1Eff * r1Eff * (CurrentNoise(R1) + (active ? CurrentNoise(R1a) : 0.0));
  noiseR2 = VoltageNoise(R2);
  noiseR3 = VoltageNoise(R3);
}

void LoopFilterP4C::SynthesizeFromComponents(YARecalcManager* run) {
  const double z = 1.0 / (kTwoPi * R1.Value() * C2.Value());
  // ComputeCoefficients reads c4Eff and not C4, so the loading must be added before the call.
  c4Eff = C4.Value() + VCOCapacitance();
  ComputeCoefficients(true);
  // With s = j·f the denominator is s·(a4·s³ + a3·s² + a2·s + a1). The lone s is the pole at the
  // origin, and the cubic holds the other three.
  CubicPolynomial cubic(a4, a3, a2, a1);
  if (cubic.NumRealRoots() != 3) throw XRecalc(kErrorInternal, "P4C < 3 real roots");
  // The roots are negative, so the pole frequencies are their negatives. They are sorted because
  // pole, pole2 and pole3 are reported in rising order.
  double poles[3] = {-cubic.Root(0), -cubic.Root(1), -cubic.Root(2)};
  std::sort(poles, poles + 3);
  zero.SetValue(z, 1);
  pole.SetValue(poles[0], 1);
  pole2.SetValue(poles[1], 1);
  pole3.SetValue(poles[2], 1);
  double pm = 0;
  loopBandwidth.SetValue(FindLoopBandwidth(run, &pm), 1);
  phaseMargin.SetValue(pm, 1);
  // Goes back to the actual fastlock state after the figures above were worked out with fastlock
  // off.
  ComputeCoefficients(false);
}

void LoopFilterP4C::SynthesizeDesign() {
  const double wc = kTwoPi * loopBandwidth.Value(), wz = kTwoPi * zero.Value();
  const double w1 = kTwoPi * pole.Value(), w2 = kTwoPi * pole2.Value(), w3 = kTwoPi * pole3.Value();
  const double k = GainMagnitudeAt(loopBandwidth.Value());
  // The ladder's admittance as partial fractions around two interior points of the poles.
  const double m12 = (w1 + w2) / 2.0, m23 = (w2 + w3) / 2.0;
  const double w =
      std::sqrt((wz * wz + wc * wc) / ((w2 * w2 + wc * wc) * (w1 * w1 + wc * wc) * (w3 * w3 + wc * wc)));
  // b becomes C1. It is scaled so that the loop gain is 1 at the bandwidth wc.
  const double b = w * k * m12 * m23 / wc;
  // a is the conductance of the R1-C2 branch, so R1 = 1/a and C2 = a/wz, which places the zero at
  // wz.
  const double a = b * (w1 - wz) * (w2 - wz) * (w3 - wz) / ((m23 - wz) * (m12 - wz));
  const double b12 = b * (w1 - m12) * (w2 - m12) * (w3 - m12) / ((m23 - m12) * (wz - m12));
  const double b23 = b * (w1 - m23) * (w2 - m23) * (w3 - m23) / ((m12 - m23) * (wz - m23));
  // sum is the conductance of the remaining ladder at high frequency, where C3 acts as a short,
  // and so 1/R2. The lines after it peel off C3 first and then the R3-C4 section.
  const double sum = b12 + b23;
  const double d = b12 * m23 + b23 * m12;
  const double e = m12 + m23 - d / sum;
  const double dp = d - m12 * m23 * sum / e;
  // In the order R1, R2, R3, C1, C2, C3 and total C4. Two equal lower poles make b12 and dp zero,
  // so R3 is unbounded and the loop refuses the set before a row is touched.
  const double values[] = {1.0 / a, 1.0 / sum, e / dp, b, a / wz, sum / e, dp / (m12 * m23)};
  // Poles the ladder cannot realise give a negative or unbounded part; nothing is written then.
  for (double x : values)
    if (!(x > 0) || !std::isfinite(x))
      throw XRecalc(kErrorUnrealisable, "Poles too close to realise circuit");
  R1.SetValue(values[0], 1);
  R2.SetValue(values[1], 1);
  R3.SetValue(values[2], 1);
  C1.SetValue(values[3], 1);
  C2.SetValue(values[4], 1);
  C3.SetValue(values[5], 1);
  c4Eff = values[6];
  const double cv = VCOCapacitance();
  // The VCO input alone is larger than the last capacitor the design wants. The other six parts
  // are already written at this point, while the coefficients still belong to the previous values.
  // With room left, a total of 150 pF and 100 pF of VCO input give a C4 of 50 pF.
  if (c4Eff - cv < 0) {
    C4.SetValue(kUnrealisedCapacitor, 1);
    c4Eff = cv;
    throw XRecalc(kErrorVCOCapacitance, nullptr);
  }
  C4.SetValue(c4Eff - cv, 1);
  // The switched resistor halves R1 during fastlock whatever the chip's factor.
  if (HasR1a() && !(R1a.GetStateFlags() & ELDoubleFlags::UserOverride)) R1a.SetValue(R1.Value(), 1);
  ComputeCoefficients(false);
}

void LoopFilterP4C::Synthesize(YARecalcManager* run) {
  if (designMode == kComponents)
    SynthesizeFromComponents(run);
  else
    SynthesizeDesign();
}

void LoopFilterP4C::ImpedanceGrid(const double* f, int n, std::complex<double>* out) {
  for (int i = 0; i < n; ++i) {
    const double x = f[i], x2 = x * x;
    // Powers of j set the signs: the fourth-order and second-order terms form the real part, the
    // first and third the imaginary part.
    out[i] = loopfilter_math::Div({zNumReal, zNumImag * x}, {(a4 * x2 - a2) * x2, (a1 - a3 * x2) * x});
  }
}

void LoopFilterP4C::NoiseDensityGrid(const double* f, int n, double* out) {
  const double r1 = r1Eff, r2 = R2.Value(), r3 = R3.Value();
  const double c1 = C1.Value(), c3 = C3.Value(), c4 = c4Eff;
  // alpha is the real part of 1/H1 below. Capacitor values stay fixed over the grid, so this is
  // worked out once outside the loop.
  const double alpha = 1.0 + c1 / C2.Value(), kc2 = 1.0 / (kTwoPi * C2.Value());
  for (int i = 0; i < n; ++i) {
    const double w = kTwoPi * f[i];
    // H1 = Zc1 / (R1 + Zc1 + Zc2) = 1 / (alpha + j·w·R1·C1): R1's noise across C1.
    const double b1 = w * r1 * c1, n1 = 1.0 / (alpha * alpha + b1 * b1);
    // Zs1 = H1·(R1 + Zc2) + R2, with Zc2 = -j/(w·C2).
    const double tr = r1, ti = -kc2 / f[i];
    const double s1r = (alpha * tr + b1 * ti) * n1 + r2, s1i = (alpha * ti - b1 * tr) * n1;
    // H2 = 1 / (1 + j·w·C3·Zs1).
    const double x2r = 1.0 - w * c3 * s1i, x2i = w * c3 * s1r, n2 = 1.0 / (x2r * x2r + x2i * x2i);
    // Zs2 = Zs1·H2 + R3.
    const double s2r = (s1r * x2r + s1i * x2i) * n2 + r3, s2i = (s1i * x2r - s1r * x2i) * n2;
    const double x3r = 1.0 - w * c4 * s2i, x3i = w * c4 * s2r, n3 = 1.0 / (x3r * x3r + x3i * x3i);
    // Noise is filtered by the sections after its source: R1's passes all three, R2's the last two
    // and R3's just the last. The sources are independent, so their squared magnitudes add up.
    out[i] = n3 * (n2 * (n1 * noiseR1 + noiseR2) + noiseR3);
  }
}

void LoopFilterP4C::AllocateState(int* next) {
  nodeA = *next;
  nodeB = *next + 1;
  nodeC = *next + 2;
  nodeD = *next + 3;
  *next += 4;
}

// All four nodes start at v, so no resistor carries current at first.
double LoopFilterP4C::InitState(IntegrationContext&, Vector<double>& state, double v) {
  for (int node : {nodeA, nodeB, nodeC, nodeD}) state[node] = v;
  SetStartResistances();
  return v;
}

// Works from the far end of the ladder: D is expressed through C, then B and C through A, which
// leaves one equation for the new voltage at node A. The others follow by substituting back.
int LoopFilterP4C::StepBackwardEuler(IntegrationContext& c, double* next, const double* old,
                                     const double* clampedAt) {
  const double dt = c.stepLength, vA = old[nodeA], vB = old[nodeB], vC = old[nodeC], vD = old[nodeD];
  const double c1 = C1.Value(), c2 = C2.Value(), c3 = C3.Value(), r2 = R2.Value(), r3 = R3.Value();
  const double conductance = c.outputConductance, icp = c.outputCurrent;
  StepCoefficients& k = step_;
  // The ten arguments cover everything the block reads. A new term in a coefficient needs its
  // input added here and the key size in the header raised.
  if (k.key.Changed(dt, r1Eff, c1, c2, c3, c4Eff, r2, r3, conductance, icp)) {
    k.g = dt / (r1Eff * c2);
    k.l = dt / (r2 * c3);
    k.o = dt / (r3 * c4Eff);
    // The order inside the block matters: m needs o, lp needs l and m, d needs gp, and den needs
    // most of them.
    k.gp = 1.0 / (k.g + 1.0);
    k.m = dt / (r3 * c3) / (k.o + 1.0);
    k.h = dt / (r2 * c1);
    k.lp = 1.0 / (k.l + 1.0 + k.m);
    k.d = dt / (r1Eff * c1) * k.gp;
    // The first term is the load of the C3 and R3-C4 part seen through R2, and d is the load of
    // the R1-C2 branch.
    k.den = (k.m * k.h + k.h) * k.lp + k.d + 1.0 + dt * conductance / c1;
    k.charge = icp * dt / c1;
  }
  const double g = k.g, l = k.l, o = k.o, gp = k.gp, m = k.m;
  if (clampedAt) {
    const double vc = *clampedAt;
    next[nodeA] = vc;
    next[nodeB] = (vB + vc * g) * gp;
    next[nodeC] = (vC + vc * l + vD * m) / (l + 1.0 + m);
    // D is computed from the new C voltage, so it has to come after the line above.
    next[nodeD] = (next[nodeC] * o + vD) / (o + 1.0);
    c.tuningVoltage = next[nodeD];
    return 1;
  }
  const double h = k.h, lp = k.lp, d = k.d, den = k.den;
  if (den == 0.0) throw XRecalc(kErrorInternal, "P4C BE Timestep");
  const double a = (k.charge + vA + vB * d + (vD * m + vC) * lp * h) / den;
  next[nodeA] = a;
  next[nodeB] = (a * g + vB) * gp;
  next[nodeC] = (a * l + vC + vD * m) * lp;
  next[nodeD] = (next[nodeC] * o + vD) / (o + 1.0);
  c.tuningVoltage = next[nodeD];
  // The check is made at node A, which takes the current; the VCO sees node D.
  return c.CheckOutputVoltage(a, 1);
}

int LoopFilterP4C::TimeStep(IntegrationContext& c, Vector<double>& next, const Vector<double>& old) {
  // A node held at a rail takes this whole step there, even when the current check releases it.
  const bool clamped = c.clampState != IntegrationContext::kLinear;
  const double vc = c.GetClampedVoltage();
  if (clamped)
    c.CheckLeaveClamp(c.outputCurrent - (vc - old.data[nodeB]) / r1Eff - (vc - old.data[nodeC]) / R2.Value() -
                      vc * c.outputConductance);
  return StepBackwardEuler(c, next.data, old.data, clamped ? &vc : nullptr);
}

void LoopFilterP4C::ApplyFastlock(FastlockContext& fastlock, Vector<double>& state) {
  const bool active = FastlockActive();
  // Set on each call, so r1Eff follows fastlock in both directions and the step coefficients are
  // rebuilt when it changes.
  r1Eff = EffectiveR1(active);
  // Runs on calls with fastlock off. The share is 1 because R1 alone joins nodes A and B in this
  // state.
  if (!active) TransferCharge(fastlock, state, nodeA, C1.Value(), nodeB, C2.Value(), 1.0);
}

void LoopFilterP4C::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    LoopFilter::Serialize(ar);
    ar.WriteInt16(kArchiveVersion);
    ar.WriteInt32(subtype);
    for (ELDouble* p : {&C1, &C2, &C3, &C4, &R1, &R2, &R3}) p->Serialize(ar);
    // R1a is stored just for the switched subtype. The loader decides the same way, which works
    // because the subtype comes earlier in the record.
    if (HasR1a()) R1a.Serialize(ar);
    return;
  }
  LoadKeepingOnFailure([&] {
    LoopFilter::Serialize(ar);
    ReadRecordVersion(ar, "four-capacitor filter", kArchiveVersion);
    const int stored = ar.ReadInt32();
    // Checked before the assignment because the subtype decides whether an R1a follows in the
    // record.
    if (stored != kPlain && stored != kParallelSwitch)
      ar.Fail("four-capacitor filter record: unknown subtype " + std::to_string(stored));
    subtype = stored;
    for (ELDouble* p : {&C1, &C2, &C3, &C4, &R1, &R2, &R3}) p->Serialize(ar);
    if (HasR1a()) R1a.Serialize(ar);
  });
  // Index 7 is R1a, the eighth component the constructor adds. Inserting a row ahead of it there
  // would shift this index.
  slots[7].present = HasR1a();
  SetHelpIdForComponents(subtype == kPlain ? 20213 : 20214);
}
