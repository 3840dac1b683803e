// LoopFilterP3C: state layout, the backward-Euler steps of the standard, reversed and diode forms, fastlock
// and the state matrix.
#include <cmath>

#include "foundation/Exceptions.h"
#include "loopfilter/LoopFilterP3C.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"

// Advances the three node voltages of the filter through time by backward Euler, with closed-form
// elimination in place of a matrix solve. AllocateState claims the slots, InitState fills them and
// picks the starting resistances, and TimeStep then chooses the standard, reversed or diode step
// by subtype. A step takes old voltages to new ones, either driven by the output current or with
// the driven node held at a rail. ApplyFastlock changes r1Eff and r2Eff, and the cached
// coefficients notice this through their key.
void LoopFilterP3C::AllocateState(int* next) {
  nodeA = *next;
  nodeB = *next + 1;
  nodeC = *next + 2;
  *next += 3;
}

// Equal voltages on all nodes mean no current flows in the resistors, so the filter starts at rest
// at v.
double LoopFilterP3C::InitState(IntegrationContext&, Vector<double>& state, double v) {
  state[nodeA] = v;
  state[nodeB] = v;
  state[nodeC] = v;
  SetStartResistances();
  return v;
}

double LoopFilterP3C::GetOutputVoltage(const Vector<double>& state) {
  return state[IsReversed() ? nodeA : nodeC];
}

// The current left over at the clamped node once the resistors and the output conductance have
// taken their share, from the old voltages. In the standard form 1 mA in, with 0.1 mA through R1,
// 0.5 mA through R2 and no conductance, leaves 0.4 mA. In the reversed form the clamped node
// touches R2 alone.
double LoopFilterP3C::ClampedCurrent(const IntegrationContext& c, double vc, const double* old) const {
  if (IsReversed()) return c.outputCurrent - (vc - old[nodeA]) / r2Eff;
  return c.outputCurrent - (vc - old[nodeB]) / r1Eff - (vc - old[nodeC]) / r2Eff - vc * c.outputConductance;
}

int LoopFilterP3C::StepBackwardEuler(IntegrationContext& c, double* next, const double* old,
                                     const double* clampedAt) {
  const double dt = c.stepLength, vA = old[nodeA], vB = old[nodeB], vC = old[nodeC];
  const double c2 = C2.Value(), conductance = c.outputConductance, icp = c.outputCurrent;
  StepCoefficients& k = step_;
  // Every quantity used in the block has to be in the key. One left out would let a step run on
  // stale coefficients.
  if (k.key.Changed(dt, r1Eff, r2Eff, c1Eff, c2, c3Eff, conductance, icp)) {
    k.g = dt / (r1Eff * c2);
    k.h = dt / (r2Eff * c3Eff);
    k.l = 1.0 / (1.0 + k.g);
    k.m = 1.0 / (1.0 + k.h);
    k.d = dt / (r1Eff * c1Eff);
    k.e = dt / (r2Eff * c1Eff);
    // Nodes B and C are expressed through the new A voltage and substituted into the charge
    // balance of C1; den collects the factors of that voltage.
    k.den = k.d + 1.0 + k.e - k.l * k.d * k.g - k.m * k.e * k.h + dt * conductance / c1Eff;
    k.charge = icp * dt / c1Eff;
  }
  const double g = k.g, h = k.h, l = k.l, m = k.m;
  // Node A is known here, so B and C follow directly. This needs g, h, l and m, which is why the
  // refresh comes first; den and charge are not used.
  if (clampedAt) {
    const double vc = *clampedAt;
    next[nodeA] = vc;
    next[nodeB] = (vB + vc * g) * l;
    next[nodeC] = (vC + vc * h) * m;
    c.tuningVoltage = next[nodeC];
    return 1;
  }
  const double d = k.d, e = k.e, den = k.den;
  if (den == 0.0) throw XRecalc(kErrorInternal, "P3C BE Timestep");
  const double a = (vB * l * d + vC * m * e + vA + k.charge) / den;
  next[nodeA] = a;
  next[nodeB] = (a * g + vB) * l;
  next[nodeC] = (a * h + vC) * m;
  c.tuningVoltage = next[nodeC];
  // The rail check looks at node A, where the current enters, and not at the tuning voltage on
  // node C.
  return c.CheckOutputVoltage(a, 1);
}

int LoopFilterP3C::StepBackwardEulerReversed(IntegrationContext& c, double* next, const double* old,
                                             const double* clampedAt) {
  const double dt = c.stepLength, vA = old[nodeA], vB = old[nodeB], vC = old[nodeC];
  const double c1 = c1Eff, c2 = C2.Value(), c3 = c3Eff, r1 = r1Eff, r2 = r2Eff;
  if (clampedAt) {
    const double vc = *clampedAt;
    // These are computed on the spot and do not touch the cache. Beware of the letters: g here
    // equals the cached cc, and e equals the cached f.
    const double e = dt / (r1 * c2), g = dt / (c1 * r2), b = dt / (c1 * r1);
    const double den = g + 1.0 + b - b * e / (e + 1.0);
    if (den == 0.0) throw XRecalc(kErrorInternal, "P3C BE Timestep");
    next[nodeA] = (g * vc + vA + vB * b / (e + 1.0)) / den;
    next[nodeB] = (next[nodeA] * e + vB) / (e + 1.0);
    next[nodeC] = vc;
    c.tuningVoltage = next[nodeA];
    return 1;
  }
  ReversedCoefficients& k = reversedStep_;
  if (k.key.Changed(dt, r1, r2, c1, c2, c3, c.outputCurrent)) {
    k.g = dt / (r2 * c3);
    k.f = dt / (r1 * c2);
    k.cc = dt / (c1 * r2);
    k.b = dt / (c1 * r1);
    k.den = k.cc + 1.0 + k.b - k.b * k.f / (k.f + 1.0) - k.cc * k.g / (k.g + 1.0);
    // In this form the current enters at node C, so its charge lands on c3. R2 then feeds node A,
    // which carries C1 and the R1-C2 branch and gives the tuning voltage.
    k.charge = c.outputCurrent * dt / c3;
  }
  const double g = k.g, f = k.f, cc = k.cc, b = k.b, den = k.den, charge = k.charge;
  if (den == 0.0) throw XRecalc(kErrorInternal, "P3C BE Timestep");
  const double a = ((charge + vC) * cc / (g + 1.0) + vB * b / (f + 1.0) + vA) / den;
  next[nodeA] = a;
  next[nodeB] = (a * f + vB) / (f + 1.0);
  next[nodeC] = (charge + vC + a * g) / (g + 1.0);
  c.tuningVoltage = a;
  return c.CheckOutputVoltage(next[nodeC], 1);
}

// Finds v with v + 2·a·kDiodeIs·sinh(v/kDiodeVt) = g by Newton's method. a must not be zero. When
// |g/a| is at most 1e-9 the diode is ignored and the result is 0.
double LoopFilterP3C::SolveDiodeVoltage(double g, double a, int* iterations) {
  int used = 0;
  double v = 0.0;
  const double ratio = std::fabs(g / a);
  if (ratio > 1e-9) {
    // Start where the diode current alone would carry g/a.
    const double v0 = kDiodeVt * std::log(ratio / 1e-9) - kDiodeVt;
    // The logarithmic start is used when it lies between 0 and |g|, and gets the sign of g;
    // otherwise half of g serves. A ratio of 2e-9 gives ln 2 - 1, which is negative, so it starts
    // from g/2.
    v = (v0 > std::fabs(g) || v0 < 0) ? g / 2.0 : std::copysign(v0, g);
    while (used < kMaxDiodeIterations) {
      ++used;
      // 2·sinh and 2·cosh from one exponential: this runs in every step of the time simulation.
      const double e = std::exp(v / kDiodeVt), ie = 1.0 / e;
      const double step = (a * kDiodeIs * (e - ie) + v - g) / (a * kDiodeIs / kDiodeVt * (e + ie) + 1.0);
      v -= step;
      // Stops once the correction is below 0.1 % of v. If the iteration limit is reached first,
      // the last estimate is returned.
      if (std::fabs(step / v) < 0.001) break;
    }
  }
  if (iterations) *iterations = used;
  return v;
}

int LoopFilterP3C::StepBackwardEulerDiode(IntegrationContext& c, double* next, const double* old,
                                          const double* clampedAt) {
  const double dt = c.stepLength, vA = old[nodeA], vB = old[nodeB], vC = old[nodeC];
  const double c1 = c1Eff, c2 = C2.Value(), c3 = c3Eff, r1 = r1Eff, r2 = r2Eff;
  if (clampedAt) {
    const double vc = *clampedAt;
    const double d = dt / (r1 * c2), cc = dt / (c1 * r1) / (d + 1.0);
    const double o = dt / (c1 * r2) + 1.0 + cc;
    // v is the voltage from node C to node A, across R2 and the diodes. Dividing by o brings the
    // balance at node A to the form SolveDiodeVoltage expects.
    const double v = SolveDiodeVoltage(((vc - vB) * cc + vc - vA) / o, dt / c1 / o);
    next[nodeA] = vc - v;
    next[nodeB] = (next[nodeA] * d + vB) / (d + 1.0);
    next[nodeC] = vc;
    c.tuningVoltage = next[nodeA];
    return 1;
  }
  const double icp = c.outputCurrent;
  // The voltage C1 and C3 would share if joined, after the new charge arrives: 3 nF at 1 V and 1
  // nF at 2 V with no current give 1.25 V. Current between the two capacitors cannot change it,
  // which separates the diode equation from the rest.
  const double vAvg = (c3 * vC + c1 * vA + icp * dt) / (c1 + c3);
  const double w = dt / ((c1 + c3) * r1), e = dt / (r1 * c2), s = w + 1.0 + e;
  const double delta = c3 / (c1 + c3);
  const double o = delta * dt / (c1 * r1 * s) + dt / (c1 * delta * r2) + 1.0;
  const double g = ((vAvg - vB) * dt / (r1 * c1 * s) + vC - vA + icp * dt / c3) / o;
  const double v = SolveDiodeVoltage(g, dt / (c1 * delta) / o);
  const double q = vB - e * delta * v, r = w * delta * v + vAvg;
  next[nodeB] = ((w + 1.0) * q + r * e) / s;
  // Node A lies delta·v below the shared voltage and C lies v above A, so the total charge on C1
  // and C3 is kept.
  next[nodeA] = ((e + 1.0) * r + q * w) / s - delta * v;
  next[nodeC] = next[nodeA] + v;
  c.tuningVoltage = next[nodeA];
  return c.CheckOutputVoltage(next[nodeC], 1);
}

int LoopFilterP3C::TimeStep(IntegrationContext& c, Vector<double>& next, const Vector<double>& old) {
  // A node held at a rail takes this whole step there, even when the current check releases it.
  const bool clamped = c.clampState != IntegrationContext::kLinear;
  const double vc = c.GetClampedVoltage();
  // The new voltages do not exist yet, so the release test rests on the old state.
  if (clamped) c.CheckLeaveClamp(ClampedCurrent(c, vc, old.data));
  const double* at = clamped ? &vc : nullptr;
  if (subtype == kReversed) return StepBackwardEulerReversed(c, next.data, old.data, at);
  if (subtype == kReversedDiode) return StepBackwardEulerDiode(c, next.data, old.data, at);
  return StepBackwardEuler(c, next.data, old.data, at);
}

void LoopFilterP3C::ApplyFastlock(FastlockContext& fastlock, Vector<double>& state) {
  if (!HasR1a()) {
    r1Eff = R1.Value();
    return;
  }
  if (FastlockActive()) return;
  EffectiveResistances(false);
  // In the series form R1 carries only part of the switched resistance: 1 k with R1a of 3 k gives
  // 0.25. The other forms use 1.
  const double share = SeriesR1a() ? R1.Value() / (R1.Value() + R1a.Value()) : 1.0;
  TransferCharge(fastlock, state, nodeA, c1Eff, nodeB, C2.Value(), share);
}

void LoopFilterP3C::FillStateMatrix(Vector<Vector<double>>& m, Vector<double>& u) {
  const double r1 = R1.Value(), r2 = R2.Value(), c1 = c1Eff, c2 = C2.Value(), c3 = c3Eff;
  // Each row adds up to zero, since equal node voltages drive no current. The B-C entries are not
  // written, because those nodes have no direct connection, so the caller must have cleared them.
  m[nodeA][nodeA] = -(1.0 / (r2 * c1) + 1.0 / (r1 * c1));
  m[nodeA][nodeB] = 1.0 / (r1 * c1);
  m[nodeA][nodeC] = 1.0 / (r2 * c1);
  m[nodeB][nodeA] = 1.0 / (r1 * c2);
  m[nodeB][nodeB] = -1.0 / (r1 * c2);
  m[nodeC][nodeA] = 1.0 / (r2 * c3);
  m[nodeC][nodeC] = -1.0 / (r2 * c3);
  u[nodeA] = 1.0 / c1;
}
