// LoopFilterP2C: coefficients, synthesis, Z(f), noise density and the backward-Euler step.
#include <cmath>

#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "loopfilter/LoopFilterP2C.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"

// Fastlock lowers the resistance in both switched forms: it puts R1a across R1, or bridges an R1a
// in series with it. With R1 = R1a = 1000 the parallel form goes from 1000 to 500 and the series
// form from 2000 to 1000.
double LoopFilterP2C::EffectiveR1(bool active) const {
  switch (subtype) {
    case kParallelSwitch:
      return active ? Parallel(R1.Value(), R1a.Value()) : R1.Value();
    case kSeriesSwitch:
      return active ? R1.Value() : R1.Value() + R1a.Value();
    default:
      return R1.Value();
  }
}

void LoopFilterP2C::SetStartResistances() { r1Eff = EffectiveR1(HasSwitch() && FastlockActive()); }

// Needs c1Eff to be up to date. Reduces the network to Z(f) = (zReal + j·zImag/f) / (1 + j·tau·f)
// with f in hertz, hence the 2·pi factors. For 1000 ohms, c1Eff = 1e-8 and C2 = 1e-7, zReal is
// about 909.
void LoopFilterP2C::ComputeCoefficients(bool forceInactive) {
  const bool active = !forceInactive && HasSwitch() && FastlockActive();
  r1Eff = EffectiveR1(active);
  const double c2 = C2.Value(), ct = c1Eff + c2;
  zReal = r1Eff * c2 / ct;
  zImag = -1.0 / (kTwoPi * ct);
  tau = kTwoPi * r1Eff * c1Eff * c2 / ct;
  shapeR1 = tau * tau;
  // R1's noise voltage reaches the output through the divider of C2 and c1Eff; squared because
  // densities are powers.
  const double share = (c2 / ct) * (c2 / ct);
  switch (subtype) {
    case kParallelSwitch:
      // Parallel resistors add their noise currents, and r1Eff squared turns the sum into a
      // voltage density. The series form adds voltages instead, and a bridged R1a adds none.
      noiseR1 = r1Eff * r1Eff * (CurrentNoise(R1) + (active ? CurrentNoise(R1a) : 0.0)) * share;
      break;
    case kSeriesSwitch:
      noiseR1 = (VoltageNoise(R1) + (active ? 0.0 : VoltageNoise(R1a))) * share;
      break;
    default:
      noiseR1 = r1Eff * r1Eff * CurrentNoise(R1) * share;
      break;
  }
}

// Here the components are the inputs and zero, pole, bandwidth and margin the results. With 1000
// ohms, C2 = 1e-7 and c1Eff = 1e-8 the zero is near 1.59 kHz and the pole near 17.5 kHz.
void LoopFilterP2C::SynthesizeFromComponents(YARecalcManager* run) {
  c1Eff = C1.Value() + VCOCapacitance() + PDCapacitance();
  const double r = EffectiveR1(false), c2 = C2.Value(), ct = c1Eff + c2;
  zero.SetValue(1.0 / (kTwoPi * r * c2), 1);
  pole.SetValue(ct / (kTwoPi * r * c1Eff * c2), 1);
  // Bandwidth and phase margin are found with fastlock off; the last call then restores the
  // coefficients for the chip's actual state.
  ComputeCoefficients(true);
  double pm = 0;
  const double f = FindLoopBandwidth(run, &pm);
  loopBandwidth.SetValue(f, 1);
  phaseMargin.SetValue(pm, 1);
  ComputeCoefficients(false);
}

void LoopFilterP2C::SynthesizeRxComponents(YARecalcManager* run) { SynthesizeFromComponents(run); }

void LoopFilterP2C::SetC1FromEffective(double c1Effective) {
  const double cv = VCOCapacitance(), cp = PDCapacitance();
  // Set before C1 is checked, because both design methods take C2 as the total less c1Eff. For
  // example, 1 nF effective with 0.3 nF of parasitics leaves a C1 of 0.7 nF.
  c1Eff = c1Effective;
  const double c1 = c1Effective - cv - cp;
  if (c1 >= 0) {
    C1.SetValue(c1, 1);
    return;
  }
  C1.SetValue(kUnrealisedCapacitor, 1);
  c1Eff = cv;
  throw XRecalc(cp == 0   ? kErrorVCOCapacitance
                : cv == 0 ? kErrorPDCapacitance
                          : kErrorBothCapacitances,
                nullptr);
}

void LoopFilterP2C::SynthesizeDesign(YARecalcManager* run) {
  const double f = loopBandwidth.Value(), z = zero.Value(), p = pole.Value();
  const double k = GainMagnitudeAt(f);
  // The total capacitance that makes k·|Z(f)| equal 1 at the loop bandwidth. C1eff is then its z/p
  // part: with the pole at ten times the zero, one tenth, leaving nine tenths for C2.
  const double ctot = std::sqrt((z * z + f * f) / (p * p + f * f)) * p * k / (kTwoPi * f * z);
  SetC1FromEffective(z * ctot / p);
  C2.SetValue(ctot - c1Eff, 1);
  const double rz = 1.0 / (kTwoPi * z * C2.Value());
  if (subtype == kParallelSwitch)
    ApplyParallelSwitchRule(R1, R1a, rz);
  else if (subtype == kSeriesSwitch)
    ApplySeriesSwitchRule(R1, R1a, rz, run);
  else
    R1.SetValue(rz, 1);
  ComputeCoefficients(false);
}

void LoopFilterP2C::SynthesizeRxDesign() {
  const double f = loopBandwidth.Value();
  const double k = GainMagnitudeAt(f);
  const double phi = phaseMargin.Value() * kRadiansPerDegree;
  // Beyond this limit C1eff would exceed the total capacitance and C2 would come out negative.
  if (rx > std::sin(phi) / k) throw XRecalc(kErrorRxTooLarge, nullptr);
  // A margin of 50 degrees gives gamma = tan(70°), about 2.75, so the pole lies at 2.75 times the
  // bandwidth. With rx = 0 the zero would lie at the bandwidth divided by 2.75.
  const double gamma = std::tan(kPi / 4.0 + phi / 2.0);
  const double ctot = gamma / (kTwoPi * f * (rx + 1.0 / k));
  const double tz = gamma / (kTwoPi * f) - 2.0 * rx * ctot;
  SetC1FromEffective(ctot / (kTwoPi * f * gamma * tz));
  C2.SetValue(ctot - c1Eff, 1);
  zero.SetValue(1.0 / (kTwoPi * tz), 1);
  pole.SetValue(f * gamma, 1);
  R1.SetValue(tz / C2.Value(), 1);
  ComputeCoefficients(false);
}

void LoopFilterP2C::Synthesize(YARecalcManager* run) {
  // Component mode is tested first, so an Rx filter shares the plain formulas there; rx enters
  // only when the grids are evaluated.
  if (designMode == kComponents)
    SynthesizeFromComponents(run);
  else if (flagWord & kRxForm)
    SynthesizeRxDesign();
  else
    SynthesizeDesign(run);
}

// Uses the coefficients of the last ComputeCoefficients call. Frequencies must not be 0, as zImag
// is divided by them. Rx adds to the real part alone.
void LoopFilterP2C::ImpedanceGrid(const double* f, int n, std::complex<double>* out) {
  const double series = (flagWord & kRxForm) ? rx : 0.0;
  for (int i = 0; i < n; ++i) {
    // (zReal + j·zImag/f) / (1 + j·tau·f), written out.
    const double a = zReal, b = zImag / f[i], d = tau * f[i];
    const double den = 1.0 + d * d;
    out[i] = {(a + b * d) / den + series, (b - a * d) / den};
  }
}

// R1's part falls to half where tau·f = 1; the thermal noise of Rx is flat.
void LoopFilterP2C::NoiseDensityGrid(const double* f, int n, double* out) {
  const double series = (flagWord & kRxForm) ? kFourKT * rx : 0.0;
  for (int i = 0; i < n; ++i) out[i] = noiseR1 / (1.0 + shapeR1 * f[i] * f[i]) + series;
}

void LoopFilterP2C::AllocateState(int* next) {
  // Claims two adjacent state entries and moves the counter past them for the next user.
  nodeA = *next;
  nodeB = *next + 1;
  *next += 2;
}

double LoopFilterP2C::InitState(IntegrationContext&, Vector<double>& state, double v) {
  // Equal node voltages mean no current through R1, so the filter starts settled.
  state[nodeA] = v;
  state[nodeB] = v;
  SetStartResistances();
  return v;
}

void LoopFilterP2C::StepBackwardEuler(IntegrationContext& c, double* next, const double* old) {
  const double dt = c.stepLength, icp = c.outputCurrent, g = c.outputConductance;
  const double vA = old[nodeA], vB = old[nodeB];
  StepCoefficients& k = step_;
  // r1Eff is part of the key, so a fastlock change renews the coefficients at the next step.
  if (k.key.Changed(dt, r1Eff, c1Eff, C2.Value(), g, icp)) {
    k.a = dt / (r1Eff * c1Eff);
    k.b = dt / (r1Eff * C2.Value());
    k.den = k.a + 1.0 + k.b + (1.0 + k.b) * dt * g / c1Eff;
    k.charge = icp * dt / c1Eff;
  }
  const double a = k.a, b = k.b;
  if (k.den == 0.0) throw XRecalc(kErrorInternal, "P2C BackwardEulerTimestep");
  // Node B is eliminated from the two implicit equations, so A comes first and B follows from the
  // new A. With a = 1, b = 0.1, no current or conductance, and A = 1, B = 0, the step gives A =
  // 0.524 and B = 0.048.
  next[nodeA] = ((1.0 + b) * (vA + k.charge) + a * vB) / k.den;
  next[nodeB] = (b * next[nodeA] + vB) / (1.0 + b);
}

int LoopFilterP2C::TimeStep(IntegrationContext& c, Vector<double>& next, const Vector<double>& old) {
  if (c.clampState != IntegrationContext::kLinear) {
    const double vc = c.GetClampedVoltage(), vB = old.data[nodeB];
    // The current left over after R1 and the output conductance, at the held voltage, is what the
    // clamp check judges. C2 goes on charging through R1 meanwhile.
    c.CheckLeaveClamp(c.outputCurrent - (vc - vB) / r1Eff - vc * c.outputConductance);
    const double b = c.stepLength / (r1Eff * C2.Value());
    next.data[nodeA] = vc;
    next.data[nodeB] = (b * vc + vB) / (1.0 + b);
    c.tuningVoltage = vc;
    return 1;
  }
  StepBackwardEuler(c, next.data, old.data);
  c.tuningVoltage = next.data[nodeA];
  return c.CheckOutputVoltage(next.data[nodeA], 1);
}

void LoopFilterP2C::ApplyFastlock(FastlockContext& fastlock, Vector<double>& state) {
  // Acts only once fastlock has ended, and only for forms with a switch.
  if (!HasSwitch() || FastlockActive()) return;
  r1Eff = EffectiveR1(false);
  const double share = subtype == kSeriesSwitch ? R1.Value() / (R1.Value() + R1a.Value()) : 1.0;
  TransferCharge(fastlock, state, nodeA, c1Eff, nodeB, C2.Value(), share);
}
