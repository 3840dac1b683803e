// LoopFilterA_CP: the response coefficients and resistor noise terms built from the components.
#include "foundation/MathConstants.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterHost.h"

namespace {

bool NoiseOn(const ELDouble& r) { return (r.GetStateFlags() & ELDoubleFlags::NoiseOff) == 0; }

// For these types fastlock changes the R1 branch. BuildResponseCoefficients uses the answer twice:
// to decide whether fastlock can count at all, and to refresh r1Effective.
bool DependsOnFastlock(int type) {
  return type == 10 || type == 11 || type == 16 || type == 17 || type == 21 || type == 22;
}

}  // namespace

// Series resistance of the branch that sets the loop zero, with or without fastlock. Types 16 and
// 17 ignore switch1, so SetStartResistances can pass 0.0 for them. Type 16 puts R1a across R1 in
// fastlock; type 17 shorts R1a out.
double LoopFilterA_CP::ZeroBranchResistance(bool fastlock, double switch1) const {
  const double r1 = Value(R1), r1a = Value(R1a), r4 = Value(R4);
  switch (type) {
    case 16:
      return fastlock ? r1 * r1a / (r1 + r1a) : r1;
    case 17:
      return fastlock ? r1 : r1 + r1a;
    case 10:
    case 21:
      // R4 and the switch in series lie across R1. With R1 = 700, R4 = 90 and a switch of 10 this
      // gives 100 || 700 = 87.5, an eighth of R1.
      return fastlock ? (r4 + switch1) * r1 / (r1 + r4 + switch1) : r1;
    case 11:
    case 22:
      // The switch lies across R4 only. With R1 = 100, R4 = 60 and a switch of 30 the branch is
      // 100 + 20 = 120 in fastlock and 160 without it.
      return fastlock ? r1 + r4 * switch1 / (r4 + switch1) : r1 + r4;
    default:
      return r1;
  }
}

// Turns components into coefficients in four dependent steps: equivalent feedback network,
// response, noise densities, then products of those. It reads c1Total, c3Total and c4Total from
// derived, so Design and Analyse must set them first. A flag of 0 follows the host's present
// fastlock state; another value forces the normal state. Coefficients that a type does not assign
// keep their earlier contents.
void LoopFilterA_CP::BuildResponseCoefficients(int flag) {
  const double tp = kTwoPi, tp2 = kFourPiSquared, kT4 = kFourKT;
  const double c1 = Value(C1), c2 = Value(C2), c3 = Value(C3);
  const double r1 = Value(R1), r2 = Value(R2), r3 = Value(R3), r4 = Value(R4);
  const double l1 = Value(L1);
  Derived& d = derived;
  Response& z = response;

  const bool active = flag == 0 && DependsOnFastlock(type) && system && system->IsFastlockActive();
  const double sw1 = active && system ? system->GetSwitchResistance(1) : 0.0;
  const double sw3 = active && system ? system->GetSwitchResistance(3) : 0.0;
  const double rs = r3 + sw3;
  d.rs = active ? rs : r3;

  // Step 1: the feedback network as C2eq in series with (R2eq || C3eq).
  switch (type) {
    case 4:
    case 5:
    case 12:
    case 13:
    case 19:
      d.r2eq = r2;
      d.c2eq = c2;
      d.c3eq = c3;
      break;
    case 14:
    case 15:
      // C3 across (R2 + C2) has the same impedance as this series form. C2 = 3 nF, C3 = 1 nF and
      // R2 = 1600 give C2eq = 4 nF, C3eq = 1.333 nF and R2eq = 900. FeedbackPole applies the
      // inverse, so both must change together.
      d.c2eq = c2 + c3;
      d.c3eq = c3 * (c2 + c3) / c2;
      d.r2eq = r2 * c2 * c2 / ((c2 + c3) * (c2 + c3));
      break;
    default:
      break;
  }
  const double r2eq = d.r2eq, c2eq = d.c2eq, c3eq = d.c3eq;
  const double c1t = d.c1Total, c3t = d.c3Total, c4t = d.c4Total;

  // The resistance of the R1 branch, switched by fastlock in some topologies.
  if (type == 9 || type == 18 || DependsOnFastlock(type)) d.r1Effective = ZeroBranchResistance(active, sw1);
  const double r1e = d.r1Effective;
  if (type == 9 || (type >= 16 && type <= 18)) d.amplifierGain = 1.0 + r4 / r3;
  // The op-amp gain is stored without the factor of 2; the difference lambda below applies that
  // itself.
  if (type == 10 || type == 11 || type == 21 || type == 22) d.amplifierGain = opAmp.GetGain();
  const double k = d.amplifierGain;
  // The charge-pump node holds C1 with the phase-detector capacitance: the designed total.
  const double tauIn = c1t * c2 * r1e / (c1t + c2);

  // Step 2: coefficients.
  auto feedback = [&] {
    // The inverting networks have a negative Kn and a positive Ki. The charge-pump networks below
    // do not invert, so both signs flip there.
    z.Kn = -r2eq * (1.0 + c3eq / c2eq);
    z.Ki = 1.0 / (tp * c2eq);
  };
  auto inverting = [&] {
    z.Kn = -r2;
    z.Ki = 1.0 / (tp * c2);
  };
  auto amplifier = [&] {
    z.Kn = k * c2 * r1e / (c1t + c2);
    z.Ki = -k / (tp * (c1t + c2));
  };
  auto difference = [&] {
    const double av = opAmp.GetGain();
    z.Kn = 2.0 * av * r1e * c2 / (c2 + c1t);
    z.Ki = -2.0 * av / (tp * (c2 + c1t));
    z.T1 = tp * c1t * r1e * c2 / (c2 + c1t);
  };
  switch (type) {
    case 1:
      z.order = 1;
      inverting();
      z.T1 = tp * r1 * c1;
      break;
    case 2:
      z.order = 1;
      inverting();
      z.T1 = tp * r3 * c3t;
      break;
    case 3:
      z.order = 2;
      inverting();
      z.T1 = tp * (r1 * c1 + r3 * c3t);
      // Two real poles multiply out to (1 + jf·a)(1 + jf·b): the time constants add up in T1, and
      // their product lands in A2 with a minus sign because j² = -1.
      z.A2 = -tp2 * r1 * c1 * r3 * c3t;
      break;
    case 4:
      z.order = 1;
      feedback();
      z.T1 = tp * r2eq * c3eq;
      break;
    case 5:
      z.order = 2;
      feedback();
      z.T1 = tp * (r1 * c1 + r2eq * c3eq);
      z.A2 = -tp2 * r1 * c1 * r2eq * c3eq;
      break;
    case 12:
    case 14:
      z.order = 2;
      feedback();
      z.T1 = tp * (r2eq * c3eq + r3 * c4t);
      z.A2 = -tp2 * r3 * r2eq * c4t * c3eq;
      break;
    case 13:
    case 15:
      z.order = 3;
      feedback();
      z.T1 = tp * r1 * c1;
      // With three poles T1 stays a separate first-order factor, while B3 and A3 hold the sum and
      // the negative product of the other two. Resonant types use the same pair, with L1·C in the
      // product.
      z.B3 = tp * (r2eq * c3eq + r3 * c4t);
      z.A3 = -tp2 * r3 * r2eq * c4t * c3eq;
      break;
    case 19:
      feedback();
      z.T1 = tp * r2eq * c3eq;
      z.B3 = tp * r3 * c4t;
      z.A3 = -tp2 * l1 * c4t;
      break;
    case 20:
      inverting();
      z.T1 = tp * r1 * c1t;
      z.B3 = tp * r3 * c3t;
      z.A3 = -tp2 * l1 * c3t;
      break;
    case 9:
    case 16:
    case 17:
      z.order = 2;
      amplifier();
      z.T1 = tp * (tauIn + r2 * c3t);
      z.A2 = -tp2 * tauIn * r2 * c3t;
      break;
    case 18:
      amplifier();
      z.T1 = tp * tauIn;
      z.B3 = tp * r2 * c3t;
      z.A3 = -tp2 * l1 * c3t;
      break;
    case 10:
    case 11:
      z.order = 3;
      difference();
      if (active) {
        // While the switch is closed, rs bypasses R2 + L1 into C3Total. Dividing the divider's
        // numerator and denominator by R2 + rs gives B3, A3 and the numerator term Kz set further
        // down.
        z.B3 = tp * (r2 * rs * c3t + l1) / (r2 + rs);
        z.A3 = -tp2 * l1 * c3t * rs / (r2 + rs);
      } else {
        z.B3 = tp * r2 * c3t;
        z.A3 = -tp2 * l1 * c3t;
      }
      break;
    case 21:
    case 22:
      difference();
      // The time step's Post reads this copy of R6, so the coefficients must be built before types
      // 21 and 22 are stepped.
      d.r6Copy = Value(R6);
      d.switchedConductance = active ? 1.0 / rs : 0.0;
      break;
    default:
      break;
  }
  if (type >= 18 && type <= 20) z.numeratorZero = 0;
  if (type == 10 || type == 11) {
    // Leaving fastlock has to clear this flag, because Kz is written only while fastlock is active
    // and otherwise keeps its last value.
    z.numeratorZero = active ? 1 : 0;
    if (active) z.Kz = tp * l1 / (r2 + rs);
  }

  // Step 3: resistor noise densities, 0 for a resistor whose noise is off.
  double* nr = z.NR;
  // The cases fill only the slots their type uses, and later lines read slots 0 to 2, so leftovers
  // from another type must go.
  for (int i = 0; i < 5; ++i) nr[i] = 0.0;
  const bool on1 = NoiseOn(Part(R1)), on2 = NoiseOn(Part(R2)), on3 = NoiseOn(Part(R3)),
             on4 = NoiseOn(Part(R4));
  auto set = [&](int i, bool on, double value) { nr[i] = on ? value : 0.0; };
  switch (type) {
    case 1:
    case 3:
    case 20:
      set(0, on1, (c1 / c2) * (c1 / c2) * kT4 * r1);
      set(1, on2, kT4 * r2);
      if (type != 1) set(2, on3, kT4 * r3);
      break;
    case 2:
      set(1, on2, kT4 * r2);
      set(2, on3, kT4 * r3);
      break;
    case 4:
      set(1, on2, kT4 * r2eq);
      break;
    case 5:
      set(0, on1, (c1 / c2eq) * (c1 / c2eq) * kT4 * r1);
      set(1, on2, kT4 * r2eq);
      break;
    case 12:
    case 14:
    case 19:
      set(1, on2, kT4 * r2eq);
      set(2, on3, kT4 * r3);
      break;
    // R1 enters here as a current density, 4kT/R1, unlike the voltage densities in the other
    // slots.
    case 13:
    case 15:
      set(0, on1, kT4 / r1);
      set(1, on2, kT4 * r2eq);
      set(2, on3, kT4 * r3);
      break;
    case 9:
    case 16:
    case 17:
    case 18:
      set(0, on1, kT4 * r1e);
      set(1, on2, kT4 * r2);
      set(2, on3, kT4 * r3);
      set(3, on4, kT4 * r4);
      break;
    case 10:
    case 11:
      set(0, on1, kT4 * r1);
      set(1, on2, kT4 * r2);
      set(2, on3, kT4 * (active ? rs : r3));
      set(3, on4, kT4 * r4);
      break;
    // Slots 3 and 4 hold R6 and R5 for these types, in that order, not R4.
    case 21:
    case 22:
      set(0, on1, kT4 * r1);
      set(1, on2, kT4 * r2);
      set(2, on3, kT4 * r3);
      set(3, NoiseOn(Part(R6)), kT4 * Value(R6));
      set(4, NoiseOn(Part(R5)), kT4 * Value(R5));
      break;
    default:
      break;
  }

  // Step 4: the products the noise density reads.
  z.ki2 = z.Ki * z.Ki;
  z.kn2 = z.Kn * z.Kn;
  z.t1sq = z.T1 * z.T1;
  const double r2c2 = tp * r2 * c2;
  const double input = tp * (r1 + r2) * c1 * c2 / (c1 + c2);
  z.r2c2sq = r2c2 * r2c2;
  z.inputsq = input * input;
  z.cratio2 = ((c1 + c2) / c2) * ((c1 + c2) / c2);
  z.r3c3sq = (tp * r3 * c3t) * (tp * r3 * c3t);
  z.fbsq = (tp * r2eq * c3eq) * (tp * r2eq * c3eq);
  z.r3c4sq = (tp * r3 * c4t) * (tp * r3 * c4t);
  // This is the time constant of the feedback network's zero times 2π, so f·fbsum equals f divided
  // by the zero frequency.
  z.fbsum = tp * r2eq * (c3eq + c2eq);
  z.fbsumsq = z.fbsum * z.fbsum;
  z.c2r1e = c2 * r1e;
  z.tauIn = tauIn;
  z.c3r2 = c3t * r2;
  z.diffNR1 = 2.0 * (c2 / (c2 + c1t)) * (c2 / (c2 + c1t)) * nr[0];
  z.switchedH = 0.0;
  z.kz2nr3 = 0.0;
  if (active && (type == 10 || type == 11)) {
    const double den = (r2 + rs) * (r2 + rs);
    // Each source reaches the output through the divider formed with the other resistor. R2 = 700
    // and rs = 100 weight nr[2] by 49/64 and nr[1] by 1/64. A zero denominator yields 0 instead of
    // NaN.
    z.switchedH = den > 0 ? (r2 * r2 * nr[2] + rs * rs * nr[1]) / den : 0.0;
    z.kz2nr3 = z.Kz * z.Kz * nr[2];
  }
  if (active && (type == 21 || type == 22)) {
    const double den = (r2 + r3) * (r2 + r3);
    z.switchedH = den > 0 ? (r2 * r2 * nr[2] + r3 * r3 * nr[1]) / den : 0.0;
  }
}
