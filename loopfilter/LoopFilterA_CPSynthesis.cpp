// LoopFilterA_CP: components from the design values, and the design values read back from the components.
#include <algorithm>
#include <cmath>
#include <string>

#include "dataflow/YARecalcManager.h"
#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "foundation/PreferredNumbers.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterA_CPTopologies.h"
#include "loopfilter/LoopFilterHost.h"

namespace {

constexpr int kZeroLoopGain = LoopFilterA_CP::kErrorZeroLoopGain;
constexpr int kInternal = LoopFilterA_CP::kErrorInternal;
constexpr int kVCOCapacitance = LoopFilterA_CP::kErrorVCOCapacitance;
constexpr int kPDCapacitance = LoopFilterA_CP::kErrorPDCapacitance;
constexpr int kSwitch1 = LoopFilterA_CP::kErrorSwitch1;
constexpr int kSwitch3 = LoopFilterA_CP::kErrorSwitch3;

// Only the resistor choices consult this bit: R1 in InputResistor, R1a, and the post-filter
// resistor. Capacitors and L1 are written without asking.
bool UserFixed(const ELDouble& p) { return (p.GetStateFlags() & ELDoubleFlags::UserOverride) != 0; }

}  // namespace

// One synthesis or analysis pass; every component is written with notification as it is computed, so
// a failure part-way leaves what was written before it.
class ACPSynthesis {
 public:
  using A = LoopFilterA_CP;
  // Both external capacitances are read once per pass. Without a host they are 0, so the whole
  // calculated total becomes the component.
  explicit ACPSynthesis(A& filter) : f(filter) {
    LoopFilterHost* host = f.system;
    cvco = host ? host->GetVCOInputCapacitance() : 0.0;
    cpd = host ? host->GetPDOutputCapacitance() : 0.0;
  }

  void Design();
  void Analyse(YARecalcManager* run);

 private:
  // How a post-filter capacitor that Cvco leaves without room fails.
  enum Remainder { kAtMostZero, kBelowZero };

  double V(A::Component c) const { return f.Value(c); }
  void Set(A::Component c, double x) { f.Part(c).SetValue(x, 1); }
  // The pole of the assignment with this role ("Post Filter", "Pre Filter", ...).
  PoleAssignment& Record(const char* role);
  double IntegratingCapacitance() const;
  double PostResistor(A::Component r, double fq, bool withQ, bool e24) const;
  void InputResistor(double volts, int fullChip);
  // The capacitor that is left of total after Cvco; 1608 with its placeholder when none is.
  void Remainder(A::Component c, double total, double& totalField, Remainder rule);
  // C1 from C1Total less Cpd; 1612 with its placeholder when Cpd leaves nothing.
  void InputCapacitor();
  void AmplifierSteps(double fin);
  void DifferenceSteps();
  void FeedbackPole(double ffb, int kind);
  void ResonantPost(double r, double c);

  A& f;
  double cvco = 0, cpd = 0;
  // Design copies these from the design values before any step runs. Analyse does not fill them,
  // so helpers that read them belong to Design only.
  double F = 0, G0 = 0, fz = 0, fp = 0, fp2 = 0, fp3 = 0, q = 0;
  // Derived once in Design ahead of the topology switch: the resistor ceiling, the integrating
  // capacitance and the zero's angular frequency.
  double limit = 0, ctot = 0, wz = 0;
};

PoleAssignment& ACPSynthesis::Record(const char* role) {
  for (int i = 0; i < f.poleAssignmentCount; ++i)
    if (f.poleAssignments[i].role == role) return f.poleAssignments[i];
  // Every topology that asks for a role has it; an unbound record answers 1.0 and takes nothing.
  static PoleAssignment unbound;
  // The dummy is shared by all calls, so it is reset each time; otherwise a frequency set through
  // one missing role would be read back through another.
  unbound = PoleAssignment{};
  return unbound;
}

// Finds the capacitance that brings the loop gain to 1 at F. G0/w is the answer for a bare
// integrator; the remaining factors correct for the lift of the zero and the loss of each pole.
// The order comes from the response as it stood before this pass, because Design rebuilds the
// coefficients only at its end.
double ACPSynthesis::IntegratingCapacitance() const {
  const double w = kTwoPi * F, F2 = F * F;
  const int order = f.response.order;
  const bool withQ = f.qPresent != 0;
  // Same as sqrt((1 + (F/fz)²) / (1 + (F/fp)²)). With fz = F/3 and fp = 3F that is sqrt(10 /
  // 1.111) = 3, so the capacitor is three times G0/w.
  if (order == 1) return (G0 / w) * (fp / fz) * std::sqrt((fz * fz + F2) / (fp * fp + F2));
  // A Q of 0 stands for no inductor: pole 2 is then an ordinary real pole and the two-pole formula
  // holds.
  if (order == 2 || ((order == 3 || order == 99) && withQ && q == 0.0))
    return (G0 / w) * (fp * fp2 / fz) * std::sqrt((fz * fz + F2) / ((fp2 * fp2 + F2) * (fp * fp + F2)));
  if (order == 3 && !withQ)
    return (G0 / w) * (fp * fp2 * fp3 / fz) *
           std::sqrt((fz * fz + F2) / ((fp2 * fp2 + F2) * (fp * fp + F2) * (fp3 * fp3 + F2)));
  // Pole 2 is a resonant pair here and the division by q needs a nonzero Q; a type with Q present
  // and equal to 0 has already returned.
  const double x = F / fp2, y = F / fz, z = F / fp;
  return (G0 / w) * std::sqrt((1 + y * y) / (((1 - x * x) * (1 - x * x) + (x / q) * (x / q)) * (1 + z * z)));
}

// Takes the smallest of the noise limit, 1000 and the value that makes the filter capacitance four
// times Cvco, so that about 3·Cvco remains for the real part. At 1 MHz with Cvco = 50 pF that
// value is 1/(2π·1 MHz·200 pF) = 796. A user's value is returned without limit or rounding.
double ACPSynthesis::PostResistor(A::Component r, double fq, bool withQ, bool e24) const {
  if (UserFixed(f.Part(r))) return V(r);
  double cap = 1000.0;
  if (cvco > 0) {
    double x = 1.0 / (kTwoPi * fq * 4.0 * cvco);
    // The resonant total is 1/(2π·R·fq·Q), so R must shrink by Q to keep the same 4·Cvco.
    if (withQ && q > 0) x /= q;
    if (x < cap) cap = x;
  }
  const double wanted = std::min(limit, cap);
  return e24 ? RoundToE24(wanted) : RoundToE12(wanted);
}

// R1 is the value that drops the given voltage at the charge-pump current: 0.5 V at 5 mA gives 100
// before rounding to E12. Callers compute C1 afterwards from the rounded value.
void ACPSynthesis::InputResistor(double volts, int fullChip) {
  if (UserFixed(f.Part(A::R1))) return;
  // A missing host counts as no current and ends in the same exception. The test is written as
  // !(icp > 0) so that NaN fails too.
  const double icp = f.system ? f.system->GetChargePumpCurrent(fullChip) : 0.0;
  // A current of 0 would make R1 infinite; nothing is written then.
  if (!(icp > 0) || !std::isfinite(icp))
    throw XRecalc(LoopFilter::kRecalcCode, " Charge pump current must be > 0 to synthesise R1");
  Set(A::R1, RoundToE12(volts / icp));
}

// With a total of 200 pF and Cvco = 50 pF the part becomes 150 pF. A remainder of exactly 0 fails
// under kAtMostZero but is accepted under kBelowZero. The word enum is needed because the method's
// own name hides the type.
void ACPSynthesis::Remainder(A::Component c, double total, double& totalField, enum Remainder rule) {
  const double x = total - cvco;
  const bool none = rule == kAtMostZero ? x <= 0 : x < 0;
  if (none) {
    const double placeholder = rule == kAtMostZero ? 1e-15 : 1e-18;
    Set(c, placeholder);
    // The total is made to agree with the placeholder before the throw, so the two stay consistent
    // after a failed pass.
    totalField = rule == kAtMostZero ? cvco + placeholder : cvco;
    throw XRecalc(kVCOCapacitance, nullptr);
  }
  totalField = total;
  Set(c, x);
}

// The caller must have set c1Total first. A remainder of exactly 0 is accepted as C1 = 0; only a
// negative one fails.
void ACPSynthesis::InputCapacitor() {
  A::Derived& d = f.derived;
  const double c1 = d.c1Total - cpd;
  if (c1 < 0) {
    Set(A::C1, 1e-18);
    d.c1Total = cpd;
    throw XRecalc(kPDCapacitance, nullptr);
  }
  Set(A::C1, c1);
}

// The op amp amplifies by k = 1 + R4/R3 behind a passive charge-pump network (R1, C1, C2).
void ACPSynthesis::AmplifierSteps(double fin) {
  A::Derived& d = f.derived;
  const double k = 1.0 + V(A::R4) / V(A::R3);
  // The op amp multiplies the capacitor voltage by k, so the capacitance must grow by k to keep
  // the loop gain. R3 and R4 are inputs here; this pass does not set them for these types.
  const double ct = k * ctot;
  // The ratio of pole to zero is (C1Total + C2)/C1Total. With ct = 6 nF, fz = 10 kHz and fin = 60
  // kHz, C1Total is 1 nF and C2 is 5 nF. fin has to lie above fz for C2 to be positive.
  d.c1Total = ct * fz / fin;
  Set(A::C2, (1.0 - fz / fin) * ct);
  const double rz = 1.0 / (wz * V(A::C2));
  InputCapacitor();
  const int type = f.type;
  if (type == 9 || type == 18) {
    Set(A::R1, rz);
  } else if (type == 16) {
    // R1a joins R1 in parallel during fastlock.
    Set(A::R1, rz);
    // In fastlock R1 || R1a should be Rz/factor, hence R1a = Rz/(factor - 1). Factor 8 and Rz =
    // 700 give 100, and 700 || 100 = 87.5. A factor of 1 would divide by zero, so R1a takes Rz
    // there.
    const double factor = f.system ? f.system->GetFastlockFactor() : 1.0;
    if (factor == 1.0)
      Set(A::R1a, rz);
    else if (!UserFixed(f.Part(A::R1a)))
      Set(A::R1a, rz / (factor - 1.0));
  } else if (type == 17) {
    // R1a in series, shorted during fastlock. A factor of 1 gives x = 0: R1a = 0 and R1 = Rz, so that
    // R1 + R1a is the zero resistance whatever the factor.
    const double factor = f.system ? f.system->GetFastlockFactor() : 1.0;
    // What remains after R1a is shorted must be Rz/factor. Factor 8 and Rz = 800 give R1a = 700
    // and R1 = 100.
    const double x = (factor - 1.0) * rz / factor;
    ELDouble& r1a = f.Part(A::R1a);
    if (!UserFixed(r1a)) {
      r1a.SetComputedValue(x, 1);
      Set(A::R1, rz - x);
    } else {
      // The user's own value. While the part carries a computed value, that number is kept as the
      // reference value instead.
      const double u =
          (r1a.GetStateFlags() & ELDoubleFlags::Computed) ? r1a.GetReferenceValue() : r1a.Value();
      // The user's R1a acts as an upper limit. With Rz = 800 and x = 700, a user value of 500 is
      // used and R1 becomes 300, whereas 750 gives way to 700 and R1 = 100. In both cases R1 + R1a
      // stays Rz and R1 does not fall below Rz/factor.
      if (x > u) {
        if (r1a.GetStateFlags() & ELDoubleFlags::Computed)
          r1a.ApplyUserOverride(1);
        else
          r1a.SetValue(u, 1);
        Set(A::R1, rz - u);
      } else {
        r1a.SetComputedValue(x, 1);
        Set(A::R1, rz - x);
      }
    }
  }
}

void ACPSynthesis::DifferenceSteps() {
  A::Derived& d = f.derived;
  const int type = f.type;
  // Follows the 4·Cvco idea of PostResistor, but without the noise limit and without Q.
  if (!UserFixed(f.Part(A::R2)))
    Set(A::R2, RoundToE12(cvco > 0 ? std::min(1000.0, 1.0 / (kTwoPi * fp2 * 4.0 * cvco)) : 1000.0));
  const double av = f.opAmp.GetGain();
  d.amplifierGain = av;
  // The response gain of these types is 2·Av, so the charge-pump capacitance is scaled by the same
  // factor and then split by the ratio fz/fp.
  const double ct = 2.0 * av * ctot;
  d.c1Total = ct * fz / fp;
  const double c2 = ct - d.c1Total;
  const double rz = 1.0 / (wz * c2);
  InputCapacitor();
  Set(A::C2, c2);

  const double r1 = f.system ? f.system->GetSwitchResistance(1) : 0.0;
  if (type == 10 || type == 21) {
    // R4 + r1 across R1 during fastlock gives Rz/8.
    Set(A::R1, rz);
    // Rz || Rz/7 equals Rz/8, so R4 is Rz/7 less the switch: 700/7 - 10 = 90. A switch above Rz/7
    // leaves nothing for R4. R1, C1 and C2 are already written when this throws.
    const double r4 = rz / 7.0 - r1;
    if (r4 < 0) throw XRecalc(kSwitch1, nullptr);
    Set(A::R4, r4);
  } else {
    // R4 || r1 in series with R1 during fastlock gives Rz/8.
    const double a = 0.875 * rz;
    // Positive root of R4² = a·(R4 + r1), which follows from R1 + R4 = Rz and R1 + R4 || r1 =
    // Rz/8. Rz = 800 and a switch of 77 give a = 700 and R4 = 350·(1 + 1.2) = 770. R1 is then 30,
    // and 30 + 70 = 100.
    const double b = (a / 2.0) * (1.0 + std::sqrt(1.0 + 4.0 * r1 / a));
    // R4 above Rz would need a negative R1. The limit is again a switch of Rz/7, as in the other
    // layout.
    if (b > rz) throw XRecalc(kSwitch1, nullptr);
    Set(A::R1, rz - b);
    Set(A::R4, b);
  }

  const double r3 = f.system ? f.system->GetSwitchResistance(3) : 0.0;
  const double r2 = V(A::R2);
  if (q > 0) {
    // Together with the capacitor below this gives L·C = 1/(2π·fp2)² and sqrt(L/C)/R2 = Q, the two
    // relations ResonantPost reads back.
    Set(A::L1, q * r2 / (kTwoPi * fp2));
    Remainder(A::C3, 1.0 / (kTwoPi * q * r2 * fp2), d.c3Total, kBelowZero);
  } else {
    Set(A::L1, 0.0);
    Remainder(A::C3, 1.0 / (kTwoPi * fp2 * r2), d.c3Total, kBelowZero);
  }
  // R3 plus its switch should be R2/7, so that R2 drops to R2/8 in fastlock. R2 = 700 and a switch
  // of 30 give R3 = 70.
  const double rsw3 = r2 / 7.0 - r3;
  if (rsw3 < 0) throw XRecalc(kSwitch3, nullptr);
  Set(A::R3, rsw3);

  // Overwrites the R2, R3, C3 and L1 found above while keeping C1, C2, R1 and R4. The VCO and
  // switch checks on the calculated network have already run, so they can still stop a pass for
  // these types.
  if (type == 21 || type == 22) {
    // The post network of these boards is fixed.
    Set(A::R2, 560);
    Set(A::R3, 22);
    Set(A::R6, 560);
    Set(A::R5, 1800);
    Set(A::C3, 4.7e-10);
    Set(A::C4, 4.7e-10);
    Set(A::C5, 4.7e-11);
    Set(A::C6, 4.7e-10);
    Set(A::L1, 0.001);
    // Cvco loads the last capacitor, C6, in this network, not C3.
    d.c6Total = cvco + V(A::C6);
  }
}

// C2 in series with (R2 || C3) from Ctot, a zero at Fz and a pole at ffb; kind 14 spreads the same
// response over C3 in parallel with (R2 + C2).
void ACPSynthesis::FeedbackPole(double ffb, int kind) {
  if (fz >= ffb) throw XRecalc(kInternal, " LF_ACP 002");
  // The pole lies (ctot + c3)/c3 times above the zero. ctot = 3 nF and ffb/fz = 4 give c3 = 1 nF.
  // A ratio of 1 or less would give an infinite or negative capacitor, hence the check before it.
  const double c3 = ctot / (ffb / fz - 1.0);
  const double r2 = 1.0 / ((ctot + c3) * wz);
  if (kind == 12) {
    Set(A::R2, r2);
    Set(A::C2, ctot);
    Set(A::C3, c3);
  } else {
    // For the same 3 nF and 1 nF, k is 4/3: C2 = 2.25 nF, C3 = 0.75 nF and R2 grows by 16/9. C2 +
    // C3 is 3 nF again, which is what BuildResponseCoefficients recovers as C2eq.
    const double k = 1.0 + c3 / ctot;
    Set(A::C2, ctot / k);
    Set(A::C3, c3 / k);
    Set(A::R2, r2 * k * k);
  }
}

// Copies the design values, derives the shared quantities, writes the parts of one topology and
// finally rebuilds the response. Each step reads components written by the steps before it, so the
// order within a case matters. An exception from a step skips the rebuild.
void ACPSynthesis::Design() {
  using C = A::Component;
  A::Derived& d = f.derived;
  F = f.loopBandwidth.Value();
  // Without a host the gain is 0 and the pass stops before it has written a component.
  G0 = f.system ? std::abs(f.system->GetOpenLoopGainFactor(F)) : 0.0;
  if (G0 == 0.0) throw XRecalc(kZeroLoopGain, nullptr);
  fz = f.zero.Value();
  fp = f.pole.Value();
  fp2 = f.pole2.Value();
  fp3 = f.pole3.Value();
  q = f.q.Value();
  // The noise limit is divided by 20 but kept at 30 or more: 10000 gives 500, while 400 would give
  // 20 and becomes 30.
  limit = std::max(f.GetNoiseLimitedResistance() / 20.0, 30.0);
  ctot = IntegratingCapacitance();
  wz = kTwoPi * fz;
  const double tp = kTwoPi;

  switch (f.type) {
    case 1:
      InputResistor(0.5, 0);
      // Reading R1 back after rounding puts the pole at the wanted frequency even though R1 is a
      // preferred number.
      Set(C::C1, 1.0 / (tp * fp * V(C::R1)));
      Set(C::C2, ctot);
      Set(C::R2, 1.0 / (wz * ctot));
      break;
    case 2: {
      Set(C::R3, PostResistor(C::R3, fp, false, true));
      Set(C::C2, ctot);
      Set(C::R2, 1.0 / (wz * ctot));
      Remainder(C::C3, 1.0 / (tp * fp * V(C::R3)), d.c3Total, kAtMostZero);
      break;
    }
    case 3: {
      const double fpost = Record("Post Filter").GetFrequency(), fpre = Record("Pre Filter").GetFrequency();
      InputResistor(0.5, 1);
      Set(C::R3, PostResistor(C::R3, fpost, false, true));
      Set(C::C1, 1.0 / (tp * fpre * V(C::R1)));
      Set(C::C2, ctot);
      Set(C::R2, 1.0 / (wz * ctot));
      Remainder(C::C3, 1.0 / (tp * fpost * V(C::R3)), d.c3Total, kAtMostZero);
      break;
    }
    case 4:
      Set(C::C2, ctot);
      if (fz >= fp) throw XRecalc(kInternal, " LF_ACP 001");
      Set(C::C3, ctot / (fp / fz - 1.0));
      Set(C::R2, 1.0 / ((ctot + V(C::C3)) * wz));
      // C3 sits in the feedback network here, so neither Cvco nor Cpd is taken off it.
      d.c3Total = V(C::C3);
      break;
    case 5: {
      const double ffb = Record("Feedback Pole").GetFrequency(), fpre = Record("Pre Filter").GetFrequency();
      InputResistor(0.5, 0);
      Set(C::C1, 1.0 / (tp * fpre * V(C::R1)));
      Set(C::C2, ctot);
      if (fz >= ffb) throw XRecalc(kInternal, " LF_ACP 002");
      Set(C::C3, ctot / (ffb / fz - 1.0));
      Set(C::R2, 1.0 / ((ctot + V(C::C3)) * wz));
      d.c3Total = V(C::C3);
      break;
    }
    case 9:
    case 16:
    case 17: {
      const double fpost = Record("Post Filter").GetFrequency();
      Set(C::R2, PostResistor(C::R2, fpost, false, false));
      // The post filter is settled first, so when Cvco leaves no room, C1, C2 and R1 keep their
      // earlier values.
      Remainder(C::C3, 1.0 / (tp * V(C::R2) * fpost), d.c3Total, kBelowZero);
      AmplifierSteps(Record("Input Pole").GetFrequency());
      break;
    }
    case 18: {
      Set(C::R2, PostResistor(C::R2, fp2, true, false));
      double total = 1.0 / (tp * V(C::R2) * fp2);
      // A resonant filter needs 1/(2π·R·fp2·Q). With Q = 0 the RC value stays and L1 becomes 0.
      if (q > 0) total /= q;
      Set(C::L1, q > 0 ? 1.0 / ((tp * fp2) * (tp * fp2) * total) : 0.0);
      Remainder(C::C3, total, d.c3Total, kBelowZero);
      AmplifierSteps(fp);
      break;
    }
    case 10:
    case 11:
    case 21:
    case 22:
      DifferenceSteps();
      break;
    case 12:
    case 13:
    case 14:
    case 15: {
      const double fpost = Record("Post Filter").GetFrequency(), ffb = Record("Feedback Pole").GetFrequency();
      if (f.type == 13 || f.type == 15) {
        InputResistor(0.5, 0);
        Set(C::C1, 1.0 / (tp * Record("Pre Filter").GetFrequency() * V(C::R1)));
      }
      Set(C::R3, PostResistor(C::R3, fpost, false, true));
      Remainder(C::C4, 1.0 / (tp * fpost * V(C::R3)), d.c4Total, kAtMostZero);
      FeedbackPole(ffb, f.type == 12 || f.type == 13 ? 12 : 14);
      break;
    }
    case 19: {
      Set(C::C2, ctot);
      if (fz >= fp) throw XRecalc(kInternal, " LF_ACP 001");
      Set(C::C3, ctot / (fp / fz - 1.0));
      Set(C::R2, 1.0 / ((V(C::C3) + ctot) * wz));
      Set(C::R3, PostResistor(C::R3, fp2, true, true));
      double total = 1.0 / (tp * V(C::R3) * fp2);
      if (q > 0) total /= q;
      Set(C::L1, q > 0 ? 1.0 / ((tp * fp2) * (tp * fp2) * total) : 0.0);
      Remainder(C::C4, total, d.c4Total, kBelowZero);
      break;
    }
    case 20: {
      InputResistor(2.5, 1);
      Set(C::R3, PostResistor(C::R3, fp2, true, true));
      Set(C::C1, 1.0 / (tp * fp * V(C::R1)));
      // C1 is taken without Cpd for type 20, and Analyse counts it the same way, so switching
      // between the two modes does not move the pole.
      d.c1Total = V(C::C1);
      Set(C::C2, ctot);
      Set(C::R2, 1.0 / (wz * ctot));
      double total = 1.0 / (tp * V(C::R3) * fp2);
      if (q > 0) total /= q;
      Set(C::L1, q > 0 ? 1.0 / ((tp * fp2) * (tp * fp2) * total) : 0.0);
      Remainder(C::C3, total, d.c3Total, kBelowZero);
      break;
    }
    default:
      break;
  }
  // Passing 0 lets an active fastlock show in the response straight after synthesis.
  f.BuildResponseCoefficients(0);
}

// Pole 2 and Q of a post filter whose resistor r feeds the capacitor c through L1 (or directly).
void ACPSynthesis::ResonantPost(double r, double c) {
  // Inverse of the L1 and C formulas in Design. 1 mH, 1 nF and R = 500 give 159 kHz and Q =
  // 1000/500 = 2. Without an inductor Q is set to 0, which marks a real pole.
  const double l1 = V(A::L1);
  if (l1 > 0) {
    f.pole2.SetValue(1.0 / (kTwoPi * std::sqrt(l1 * c)), 1);
    f.q.SetValue(std::sqrt(l1 / c) / r, 1);
  } else {
    f.pole2.SetValue(1.0 / (kTwoPi * r * c), 1);
    f.q.SetValue(0.0, 1);
  }
}

// Reads frequencies back from the components, builds the response from them and only then searches
// for the loop bandwidth, since that search depends on the response. It works on the network
// outside fastlock.
void ACPSynthesis::Analyse(YARecalcManager* run) {
  using C = A::Component;
  A::Derived& d = f.derived;
  const double tp = kTwoPi;
  // Default totals for the whole switch; cases whose external capacitance sits elsewhere replace
  // them before use.
  d.c1Total = V(C::C1) + cpd;
  d.c3Total = V(C::C3) + cvco;
  const double c1 = V(C::C1), c2 = V(C::C2), c3 = V(C::C3);
  const double r1 = V(C::R1), r2 = V(C::R2), r3 = V(C::R3);
  auto series = [](double a, double b) { return a * b / (a + b); };
  auto setZero = [&](double x) { f.zero.SetValue(x, 1); };
  auto setPole = [&](double x) { f.pole.SetValue(x, 1); };
  auto setRecord = [&](const char* role, double x) { Record(role).SetFrequency(x); };

  switch (f.type) {
    case 1:
    case 20:
      // Type 20's synthesis counts no phase-detector capacitance in C1 and its response reads the
      // total, so the analysis counts none either.
      if (f.type == 20) d.c1Total = c1;
      setZero(1.0 / (tp * r2 * c2));
      setPole(1.0 / (tp * r1 * d.c1Total));
      if (f.type == 20) ResonantPost(r3, d.c3Total);
      break;
    case 2:
      setZero(1.0 / (tp * r2 * c2));
      setPole(1.0 / (tp * r3 * d.c3Total));
      break;
    case 3:
      setZero(1.0 / (tp * r2 * c2));
      setRecord("Post Filter", 1.0 / (tp * r3 * d.c3Total));
      setRecord("Pre Filter", 1.0 / (tp * r1 * d.c1Total));
      break;
    case 4:
    case 5:
      d.c3Total = c3;
      setZero(1.0 / (tp * r2 * (c2 + c3)));
      if (f.type == 4) {
        setPole(1.0 / (tp * r2 * c3));
      } else {
        setRecord("Feedback Pole", 1.0 / (tp * r2 * c3));
        setRecord("Pre Filter", 1.0 / (tp * r1 * d.c1Total));
      }
      break;
    case 9:
    case 16:
    case 17:
    case 18: {
      // Matches ZeroBranchResistance without fastlock: type 17 has both resistors in series, and
      // the others have R1 alone.
      d.r1Effective = f.type == 17 ? r1 + V(C::R1a) : r1;
      const double re = d.r1Effective, cs = series(d.c1Total, c2);
      setZero(1.0 / (tp * re * c2));
      if (f.type == 18) {
        setPole(1.0 / (tp * re * cs));
        ResonantPost(r2, d.c3Total);
      } else {
        setRecord("Post Filter", 1.0 / (tp * r2 * d.c3Total));
        setRecord("Input Pole", 1.0 / (tp * re * cs));
      }
      break;
    }
    case 10:
    case 11:
    case 21:
    case 22: {
      const double r = (f.type == 10 || f.type == 21) ? r1 : r1 + V(C::R4);
      if (f.type == 21 || f.type == 22) {
        d.c6Total = V(C::C6) + cvco;
        d.c3Total = c3;
      }
      setZero(1.0 / (tp * r * c2));
      setPole(1.0 / (tp * r * series(d.c1Total, c2)));
      ResonantPost(r2, d.c3Total);
      break;
    }
    case 12:
    case 13:
    case 14:
    case 15: {
      d.c4Total = V(C::C4) + cvco;
      const bool split = f.type == 12 || f.type == 13;
      // With the capacitors split, the zero sees C2 + C3 and the pole C3. In the other layout the
      // zero sees C2 alone and the pole C2 in series with C3: 2.25 nF and 0.75 nF give 0.5625 nF,
      // again a ratio of 4.
      setZero(split ? 1.0 / (tp * r2 * (c2 + c3)) : 1.0 / (tp * r2 * c2));
      setRecord("Post Filter", 1.0 / (tp * r3 * d.c4Total));
      setRecord("Feedback Pole", split ? 1.0 / (tp * r2 * c3) : 1.0 / (tp * r2 * series(c2, c3)));
      if (f.type == 13 || f.type == 15) setRecord("Pre Filter", 1.0 / (tp * r1 * c1));
      break;
    }
    case 19:
      d.c4Total = V(C::C4) + cvco;
      setZero(1.0 / (tp * r2 * (c3 + c2)));
      setPole(1.0 / (tp * r2 * c3));
      ResonantPost(r3, d.c4Total);
      break;
    default:
      f.BuildResponseCoefficients(1);
      return;
  }
  f.BuildResponseCoefficients(1);
  double pm = 0.0;
  const double bandwidth = f.FindLoopBandwidth(run, &pm);
  f.loopBandwidth.SetValue(bandwidth, 1);
  f.phaseMargin.SetValue(pm, 1);
}

// A type missing from the topology table only has its response rebuilt. For known types the design
// mode decides the direction: components to frequencies, or design values to components.
void LoopFilterA_CP::Synthesize(YARecalcManager* run) {
  ACPSynthesis synthesis(*this);
  if (!FindACPTopology(type)) {
    BuildResponseCoefficients(designMode == kComponents ? 1 : 0);
    return;
  }
  if (designMode == kComponents)
    synthesis.Analyse(run);
  else
    synthesis.Design();
}
