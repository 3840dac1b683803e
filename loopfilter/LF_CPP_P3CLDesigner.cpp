// LF_CPP_P3CL::Designer: design of the components, the response, impedance, noise and the time step.
#include "loopfilter/LF_CPP_P3CLDesigner.h"

#include <cmath>
#include <limits>

#include "foundation/CubicPolynomial.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "foundation/RootFinder.h"
#include "loopfilter/LoopFilterHost.h"
#include "models/IntegrationContext.h"

namespace LF_CPP_P3CL {

namespace {

// A component formula whose denominator is zero has no design behind it.
double Over(double num, double den) {
  if (den == 0.0) throw XRecalc(Designer::kUnableToSynthesise, " (a component value divides by zero)");
  return num / den;
}

double Degrees(double radians) { return radians / kRadiansPerDegree; }

}  // namespace

// Tries the requested frequencies first; the adjusted values stay 0 when these work. Otherwise, if
// adjusting is allowed, the second pole is raised until PlaceZeroAndPole and Prepare both succeed.
// False means a parasitic capacitance used up a whole node; a failed synthesis throws.
bool Designer::Design(const DesignRecord& r) {
  adjustedZero = adjustedPole = adjustedPole2 = 0;
  flags = 0;
  if (!Prepare(r.bandwidth, r.zero, r.pole, r.pole2, r.q, r.inverseGain)) {
    if (!r.adjust) throw XRecalc(kUnableToSynthesise, nullptr);
    double fp2 = r.pole2;
    const double limit = 5.0 * fp2;
    for (;;) {
      // The limit is tested after a failed try, and 1.01^162 is the first power above 5, so at
      // most 162 values are tried.
      fp2 *= 1.01;
      double fz = 0, fp = 0;
      if (PlaceZeroAndPole(r.bandwidth, r.phaseMargin, fp2, r.q, &fz, &fp) &&
          Prepare(r.bandwidth, fz, fp, fp2, r.q, r.inverseGain)) {
        adjustedZero = fz;
        adjustedPole = fp;
        adjustedPole2 = fp2;
        break;
      }
      if (fp2 > limit) throw XRecalc(kUnableToSynthesise, nullptr);
    }
  }
  SolveComponents(r.r2);
  ApplyParasitics();
  return flags == 0;
}

// Puts zero and pole symmetrically about F, where they add 2*atan(gamma) - 90 degrees of phase.
// When pm - phiG + phiR is 60, gamma is tan(75) = 3.73; with F = 10 kHz the zero lands at 2.68 kHz
// and the pole at 37.3 kHz.
bool Designer::PlaceZeroAndPole(double F, double pm, double fp2, double qv, double* fz, double* fp) {
  const std::complex<double> g =
      std::complex<double>(0.0, 1.0) * (system ? system->GetOpenLoopGainFactor(F) : std::complex<double>());
  const double phiG = Degrees(std::atan2(g.imag(), g.real()));
  const double p = F / fp2;
  const double phiR = Degrees(std::atan(p / qv / (1.0 - p * p)));
  const double gamma = std::tan(((pm - phiG + phiR) / 2.0 + 45.0) * kRadiansPerDegree);
  if (!(gamma > 0)) return false;
  *fz = F / gamma;
  *fp = F * gamma;
  return true;
}

// On false, prepared stays 0 and the solver may be only partly filled, so SolveComponents must not
// follow.
bool Designer::Prepare(double F, double fz, double fp, double fp2, double qv, double k) {
  Solver& s = solver;
  prepared = 0;
  s.F = F;
  s.fz = fz;
  s.fp = fp;
  s.fp2 = fp2;
  s.q = qv;
  s.k = k;
  const double x2 = (F / fp2) * (F / fp2), y2 = (F / fz) * (F / fz), z2 = (F / fp) * (F / fp);
  // The total capacitance that makes the impedance magnitude at F equal k.
  s.ctot =
      std::sqrt((y2 + 1.0) / ((x2 / (qv * qv) + (1.0 - x2) * (1.0 - x2)) * (z2 + 1.0))) / (kTwoPi * F * k);
  // B0, A0 and D0 are the s, s^2 and s^3 coefficients of the real pole's factor times the pole
  // pair's; Response derives the same three from the parts.
  s.B0 = (1.0 / (fp2 * qv) + 1.0 / fp) / kTwoPi;
  s.A0 = (1.0 / (fp * qv * fp2) + 1.0 / (fp2 * fp2)) / kFourPiSquared;
  s.D0 = 1.0 / (fp * fp2 * fp2 * kTwoPi * kFourPiSquared);
  s.tauz = 1.0 / (kTwoPi * fz);
  const double D0 = s.D0, tz = s.tauz;
  s.c3 = D0;
  s.c2 = tz * tz * tz;
  s.c1 = 2.0 * D0 - tz * s.A0;
  s.u0 = 1.0 - s.B0 / tz;
  s.c0 = tz * tz * s.B0 - s.c2 - tz * s.A0 + D0;
  const double den = 4.0 * D0 * s.c2, split = tz * s.A0 - 2.0 * D0;
  if (den == 0.0 || split == 0.0 || !std::isfinite(s.ctot)) return false;
  // t is the C2 share at which the discriminant in Branch becomes zero, so the low and high
  // branches meet there.
  s.t = (s.c1 * s.c1 - 4.0 * D0 * s.c0) / den;
  if (!(s.t < 1.0)) return false;
  s.xmax = s.t;
  const double rr = 2.0 * D0 / split * s.t + s.t;
  if ((1.0 - rr) * rr * s.ctot == 0.0) return false;
  s.rmax = (s.B0 - (1.0 - s.t) * tz) / ((1.0 - rr) * rr * s.ctot);
  s.xlow = s.u0;
  s.xhigh0 = 1.0 - fz / fp;
  // Each value is taken at the moved bound before the bound itself moves.
  s.rh0 = BranchH(s.xhigh0 + 1e-4);
  // BranchH answers with the stored rh0 up to xhigh0, so moving the bound before the call would
  // read rh0 back instead of computing it.
  s.xhigh0 += 1e-4;
  s.ra = BranchL(s.xmax - 2e-6);
  s.rb = BranchH(s.xmax - 2e-6);
  s.xmax -= 2e-6;
  s.rlow = BranchL(s.xlow + 1e-4);
  s.xlow += 1e-4;
  // SolveComponents relies on the order rlow < ra < rb < rh0 to choose its range.
  if (!(s.ra > s.rlow) || !(s.ra < s.rb) || !(s.rh0 > s.rb)) return false;
  prepared = 1;
  return true;
}

// Gives the R2 that belongs to x, C2's share of ctot. The quadratic yields CV's share a, left in
// lastA for SetSplit; a negative discriminant returns early and leaves lastA as it was.
double Designer::Branch(double x, bool high) {
  const Solver& s = solver;
  const double b = x * s.c2 + s.c0;
  const double delta = s.c1 * s.c1 - 4.0 * s.D0 * b;
  if (delta < 0) return high ? 0.0 : -1.0;
  const double a = (high ? std::sqrt(delta) - s.c1 : -s.c1 - std::sqrt(delta)) * x / (2.0 * b);
  solver.lastA = a;
  return (s.B0 - (1.0 - x) * s.tauz) / (a + x) / ((1.0 - a - x) * s.ctot);
}

double Designer::BranchH(double x) {
  if (x <= solver.xhigh0) return solver.rh0;
  if (x >= solver.xmax) return solver.rmax;
  return Branch(x, true);
}

double Designer::BranchL(double x) {
  if (x <= solver.xlow) return 0.0;
  if (x >= solver.xmax) return solver.rmax;
  return Branch(x, false);
}

// Up to rlow R2 becomes 0, below ra the low branch is searched, and from rb on the high one, with
// r cut to rh0. Between ra and rb the meeting point of the branches is used, so R2 comes out of
// SetSplit and need not equal r.
void Designer::SolveComponents(double r) {
  Solver& s = solver;
  if (r <= s.rlow) {
    // No series resistor: the closed form.
    s.C2 = s.ctot * s.u0;
    const double c = Over(s.D0 * s.u0, s.tauz * s.A0 - s.D0);
    s.CV = s.ctot * c;
    s.R1 = Over(s.tauz, s.C2);
    s.R2 = 0;
    s.CP = s.ctot * (1.0 - c - s.u0);
    s.L1 = Over(Over(s.D0, s.tauz * c), s.CP);
    return;
  }
  double x = 0;
  if (r < s.ra) {
    dFunc<Designer> fn(this, &Designer::BranchL, r);
    if (!FindRootBrent(fn, &x, s.xlow, s.xmax, 1e-8)) return;
    // The share a from the branch formula itself, also where the root lies on a bound.
    Branch(x, false);
    SetSplit(s.lastA, x);
  } else if (r < s.rb) {
    SetSplit(2.0 * s.t * s.D0 / (s.tauz * s.A0 - 2.0 * s.D0), s.t);
  } else {
    dFunc<Designer> fn(this, &Designer::BranchH, std::min(s.rh0, r));
    if (!FindRootBrent(fn, &x, s.xhigh0, s.xmax, 1e-8)) return;
    Branch(x, true);
    SetSplit(s.lastA, x);
  }
}

// CV gets share a, C2 share b and CP the rest, so the sum must stay below 1. With ctot = 10 nF, a
// = 0.1, b = 0.8 and tauz = 80 us, CV is 1 nF, C2 8 nF, CP 1 nF and R1 10 kOhm.
void Designer::SetSplit(double a, double b) {
  Solver& s = solver;
  if (a + b >= 1.0) throw XRecalc(kUnableToSynthesise, nullptr);
  s.CV = s.ctot * a;
  s.C2 = s.ctot * b;
  s.R1 = Over(s.tauz, s.C2);
  s.CP = s.ctot * (1.0 - a - b);
  s.R2 = Over(Over(s.B0 - (1.0 - b) * s.tauz, a + b), s.CP);
  s.L1 = Over(Over(s.D0, s.tauz * a), s.CP);
}

// The solver's CV and CP are whole node capacitances: a CV of 100 pF with 30 pF of VCO input
// leaves C1 = 70 pF. When nothing is left, the part becomes 1e-15 and a flag makes Design return
// false.
void Designer::ApplyParasitics() {
  const double cvco = system ? system->GetVCOInputCapacitance() : 0.0;
  const double cpd = system ? system->GetPDOutputCapacitance() : 0.0;
  C2 = solver.C2;
  R1 = solver.R1;
  R2 = solver.R2;
  L1 = solver.L1;
  C1 = solver.CV - cvco;
  C3 = solver.CP - cpd;
  if (!(C1 > 0)) {
    C1 = 1e-15;
    flags |= kVCOSideNotPositive;
  }
  if (!(C3 > 0)) {
    C3 = 1e-15;
    flags |= kPDSideNotPositive;
  }
  Response();
}

void Designer::SetComponents(double c1, double c2, double c3, double r1, double r2, double l1) {
  C1 = c1;
  C2 = c2;
  C3 = c3;
  R1 = r1;
  R2 = r2;
  L1 = l1;
  Response();
}

void Designer::SetNoiseSwitches(bool r1On, bool r2On) {
  r1NoiseOn = r1On;
  r2NoiseOn = r2On;
  NR1 = r1On ? R1 * kFourKT : 0.0;
  NR2 = r2On ? R2 * kFourKT : 0.0;
}

// Works from the parts back to the denominator 1 + B s + A s^2 + D s^3 and its poles. It must
// follow a change of parts, because Impedance and TimeStep use the values stored here.
void Designer::Response() {
  const double cvco = system ? system->GetVCOInputCapacitance() : 0.0;
  const double cpd = system ? system->GetPDOutputCapacitance() : 0.0;
  CV = C1 + cvco;
  CP = C3 + cpd;
  Ct = CV + C2 + CP;
  tau2 = R1 * C2;
  K0 = tau2 / Ct;
  K1 = -1.0 / Ct;
  B = ((CP + CV) * tau2 + (C2 + CV) * CP * R2) / Ct;
  A = (CV * tau2 * CP * R2 + (C2 + CV) * CP * L1) / Ct;
  D = CV * tau2 * CP * L1 / Ct;
  zero = 1.0 / (kTwoPi * tau2);
  // Without an inductor the denominator is no cubic: the poles keep their values.
  if (D != 0.0) {
    // A real root gives the pole at -root / 2 pi; the other two, complex or real, become one
    // frequency and Q.
    CubicPolynomial cubic(D, A, B, 1.0);
    double w = 0, qq = 0;
    if (cubic.NumRealRoots() == 1) {
      pole = -cubic.Root(0) / kTwoPi;
      if (cubic.GetComplexPairQ(&w, &qq)) {
        pole2 = w / kTwoPi;
        q = qq;
      }
    } else {
      cubic.SortRoots(2);
      pole = -cubic.Root(0) / kTwoPi;
      if (cubic.GetRealPairQ(1, 2, &w, &qq)) {
        pole2 = w / kTwoPi;
        q = qq;
      }
    }
  }
  // NR1 and NR2 scale with R1 and R2, so they are renewed here with the switches unchanged.
  SetNoiseSwitches(r1NoiseOn, r2NoiseOn);
}

std::complex<double> Designer::Impedance(double f) const {
  const double x = kTwoPi * f;
  return std::complex<double>(K0, K1 / x) / std::complex<double>(1.0 - x * x * A, x * (B - x * x * D));
}

// Same formula as Impedance, but a denominator that is zero or not finite gives NaN in both parts.
void Designer::ImpedanceRange(const double* f, int n, std::complex<double>* out) const {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < n; ++i) {
    const double x = kTwoPi * f[i];
    const double nr = K0, ni = K1 / x;
    const double dr = 1.0 - x * x * A, di = x * (B - x * x * D);
    if (!std::isfinite(dr) || !std::isfinite(di) || (dr == 0.0 && di == 0.0)) {
      out[i] = {nan, nan};
      continue;
    }
    // Scaled division: by the larger part of the denominator first.
    if (std::fabs(dr) >= std::fabs(di)) {
      const double r = di / dr, den = dr + di * r;
      out[i] = {(nr + ni * r) / den, (ni - nr * r) / den};
    } else {
      const double r = dr / di, den = dr * r + di;
      out[i] = {(nr * r + ni) / den, (ni * r - nr) / den};
    }
  }
}

// Sums the two resistors' noise as powers over the squared denominator of Impedance; a resistor
// switched off adds 0.
double Designer::OutputNoiseDensity(double f) const {
  const double x = kTwoPi * f, d = x * tau2;
  const double re = 1.0 - x * x * A, im = x * (B - x * x * D);
  const double den2 = im * im + re * re;
  const double m = 1.0 - x * x * CP * L1, cpr2 = CP * R2;
  return (C2 * C2 * NR1 * (x * x * cpr2 * cpr2 + m * m) + (d * d + 1.0) * C3 * C3 * NR2) / (Ct * Ct * den2);
}

// Takes four consecutive slots, so *next = 12 gives 12 to 15: VCO node voltage, C2 voltage, phase
// detector node voltage and inductor current.
void Designer::AllocateState(int* next) {
  for (int& i : index) i = (*next)++;
}

double Designer::InitState(Vector<double>& state, double v) {
  state[index[0]] = v;
  state[index[1]] = v;
  state[index[2]] = v;
  state[index[3]] = 0.0;
  return v;
}

void Designer::WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) const {
  context.tuningVoltage = state[index[0]];
}

// Returns 0 when the output voltage is refused; next is written only after that check, so a
// refused step leaves it untouched.
int Designer::TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) {
  if (context.integrationMethod != 0)
    throw XRecalc(2002, "the passive filter steps by backward Euler only (trapezoidal step asked for)");
  const int last = index[3];
  if (last < 0 || last >= next.n || last >= old.n)
    throw XError("Loop filter state outside the state vector", 0);
  const double* o = old.data;
  double* n = next.data;
  const double vvOld = o[index[0]], vc2Old = o[index[1]], vpOld = o[index[2]], ilOld = o[index[3]];
  const double h = context.stepLength, I = context.outputCurrent, G = context.outputConductance;
  const int clampState = context.clampState;
  bool held = false;
  if (clampState != IntegrationContext::kLinear) {
    const double vpd = context.GetClampedVoltage();
    // A nonzero answer keeps the output held at the clamp voltage for this step.
    held = context.CheckLeaveClamp(I - ilOld - G * vpd) != 0;
  }
  // With d = 1 and c = 1, e is 2 and f is 2/3; f comes from eliminating the C2 voltage from the
  // VCO node's equation.
  const double a = h / CP, g = h / L1, d = h / (R1 * C2), e = d + 1.0, c = h / (R1 * CV),
               f = e / (c + 1.0 + d);
  const double gh = G > 0 ? g / (a * G + 1.0) : g;
  const double history = (vc2Old * c / e + vvOld) * (f * g);
  double il = 0, vp = 0;
  if (!held) {
    // The inductor current is solved first, with both node voltages eliminated; vp and vv then
    // follow by substitution.
    il = ((a * I + vpOld) * gh + ilOld - history) / ((f * c * R1 + R2) * g + (gh * a + 1.0));
    vp = (I - il) * a + vpOld;
    if (G > 0) vp /= a * G + 1.0;
  } else {
    vp = context.GetClampedVoltage();
    // With vp fixed by the clamp, the gh * a term drops out.
    il = (g * vp + ilOld - history) / ((f * c * R1 + R2) * g + 1.0);
  }
  const double vv = ((il * R1 + vc2Old / e) * c + vvOld) * f;
  if (!held && !context.CheckOutputVoltage(vp, 1)) {
    // Puts back the state read on entry, so a repeated step starts from the same clamp condition.
    context.clampState = clampState;
    return 0;
  }
  n[index[0]] = vv;
  n[index[1]] = (vv * d + vc2Old) / e;
  n[index[2]] = vp;
  n[index[3]] = il;
  context.tuningVoltage = vv;
  return 1;
}

}  // namespace LF_CPP_P3CL
