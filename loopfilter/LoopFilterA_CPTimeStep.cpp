// LoopFilterA_CP: its entries of the time-domain state, their start, the backward-Euler step with the
// phase-detector and op-amp clamps, the output voltage and the fastlock switching.
#include <algorithm>

#include "foundation/Exceptions.h"
#include "foundation/LinEquation.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterHost.h"
#include "models/FastlockContext.h"
#include "models/IntegrationContext.h"

namespace {

// Roles of the state entries.
enum Role { kV0 = 0, kVc2 = 1, kR2 = 2, kR3 = 3, kIL = 4, kR5 = 5, kR6 = 6, kVo = 7 };

// Networks that share one step.
enum Family {
  // Types of this family get no state entries. step.last then stays -1 and TimeStep returns 0 for
  // them.
  kNone,
  kSeries,         // 1, 3, 20: C1 at the PD node, R1 to the inverting input, feedback R2 + C2
  kVirtualSeries,  // 2: the PD node is the inverting input, feedback R2 + C2
  kSplit,          // 4, 12, 14, 19: the PD node is the inverting input, feedback C2eq + (R2eq || C3eq)
  kSplitInput,     // 5, 13, 15: R1, C1 before the split feedback
  kChargePump,     // 9, 16, 17, 18 and the difference types: C1Total || (R + C2) at the PD node
};

Family FamilyOf(int type) {
  switch (type) {
    case 1:
    case 3:
    case 20:
      return kSeries;
    case 2:
      return kVirtualSeries;
    case 4:
    case 12:
    case 14:
    case 19:
      return kSplit;
    case 5:
    case 13:
    case 15:
      return kSplitInput;
    case 9:
    case 10:
    case 11:
    case 16:
    case 17:
    case 18:
    case 21:
    case 22:
      return kChargePump;
    default:
      return kNone;
  }
}

bool IsDifference(int type) { return type == 10 || type == 11 || type == 21 || type == 22; }

// The order in which a type takes its entries.
struct Order {
  // A plain view of one of the static tables in AllocationOrder. It owns nothing, and begin and
  // end exist for the range loops.
  const Role* roles;
  int count;
  const Role* begin() const { return roles; }
  const Role* end() const { return roles + count; }
};

// The tables are static because the returned Order still points at them after the call. Entries
// are numbered in the order listed, so a changed table moves the filter's places in the state
// vector.
Order AllocationOrder(int type) {
  static constexpr Role k1[] = {kV0, kVc2, kVo}, k2[] = {kVc2, kR2}, k3[] = {kV0, kVc2, kR2},
                        k4[] = {kVc2, kR2, kVo}, k5[] = {kV0, kVc2, kR2, kVo}, k10[] = {kV0, kVc2, kR2, kIL},
                        k12[] = {kVc2, kR2, kR3, kVo}, k13[] = {kV0, kVc2, kR2, kR3, kVo},
                        k19[] = {kVc2, kR2, kR3, kVo, kIL}, k21[] = {kV0, kVc2, kR2, kIL, kR3, kR5, kR6};
  // Each count must equal the length of its table, since the pointer carries no size. An unknown
  // type gives an empty range, which the loops simply skip.
  switch (type) {
    case 1:
      return {k1, 3};
    case 2:
      return {k2, 2};
    case 3:
    case 9:
    case 16:
    case 17:
      return {k3, 3};
    case 4:
      return {k4, 3};
    case 5:
      return {k5, 4};
    case 10:
    case 11:
    case 18:
    case 20:
      return {k10, 4};
    case 12:
    case 14:
      return {k12, 4};
    case 13:
    case 15:
      return {k13, 5};
    case 19:
      return {k19, 5};
    case 21:
    case 22:
      return {k21, 7};
    default:
      return {nullptr, 0};
  }
}

// The entry the tuning voltage is read from.
Role OutputRole(int type) {
  // The role returned must also be in the type's allocation table; otherwise its index is -1 and
  // the read falls outside the state.
  switch (type) {
    case 1:
    case 4:
    case 5:
      return kVo;
    case 12:
    case 13:
    case 14:
    case 15:
    case 19:
      return kR3;
    case 21:
    case 22:
      return kR6;
    default:
      return kR2;
  }
}

[[noreturn]] void Singular(const char* detail) { throw XRecalc(1600, detail); }

}  // namespace

// One attempted step of one filter from the old state to the new.
class ACPTimeStep {
 public:
  using A = LoopFilterA_CP;
  // ix and k point into the filter itself, so the object sees the coefficients that Prepare stored
  // there. TimeStep therefore calls Prepare before it builds this object.
  ACPTimeStep(A& filter, IntegrationContext& context, double* next, const double* old)
      : f(filter),
        c(context),
        n(next),
        o(old),
        ix(filter.step.index),
        k(filter.step.cache),
        family(FamilyOf(filter.type)) {
    h = c.stepLength;
    I = c.outputCurrent;
    G = c.outputConductance;
    vref = f.step.vref;
  }

  int Run();
  // The step-length coefficients of the linear step into the filter's cache.
  static void Prepare(A& f, double h);

 private:
  double V(A::Component k) const { return f.Value(k); }
  double Old(Role r) const { return o[ix[r]]; }
  // Only roles allocated for the type may be passed, because the others have index -1. Old values
  // stay readable throughout, since results go to a separate array.
  void Put(Role r, double x) { n[ix[r]] = x; }
  // The op-amp output the network asks for from a state, with the op amp linear.
  double LinearOutput(const double* s) const;
  double ChargePumpGain() const;
  double ChargePumpResistance() const;
  // The signed drive of the held phase-detector node, from the old state.
  double Drive() const;
  // The network before the op amp: the new front entries, the new PD-node voltage and the linear output.
  void Front();
  void Feedback(double i);
  // The network after the op amp, driven by va.
  void Post(double va);

  A& f;
  IntegrationContext& c;
  double* n;
  const double* o;
  const int* ix;
  const double* k;  // the filter's cached coefficients for this step length
  Family family;
  double h = 0, I = 0, G = 0, vref = 0;
  // Whether each clamp holds during this step. Front picks its equations from the four
  // combinations.
  bool pdHeld = false, ampHeld = false;
  // The held voltages of the phase-detector node and the op-amp output; each has meaning only
  // while its flag is set.
  double vpd = 0, vop = 0;
  double vpdNew = 0, xNew = 0;
};

// Cache slots: the front network in 0 to 7, the post filter in 8 to 11.
enum Slot {
  kA = 0,        // h/(R1·C1), or h/C1Total for the charge pump
  kHOverC1 = 1,  // h/C1; for the charge pump h/C2
  kRatio = 2,    // R2/R1 (series); 1/R1 (split input); 1/R (charge pump)
  kFront = 3,    // h/(R1·C2) (series); h/C2 (virtual series); h/C2eq (split); 1/(1 + b·g) (charge pump)
  kFront2 = 4,   // h/C3eq (split); the amplifier gain (charge pump)
  kGamma = 5,    // 1/(1 + h/(R2eq·C3eq)) (split); 1/(1 + a·g/(1 + b·g)) (charge pump)
  kNoLoad = 6,   // 1/(1 + a) (series, split input)
  kPostB = 8,    // RC: b/(1 + b); RLC: h/C
  kPostInv = 9,  // RC: 1/(1 + b); RLC: 1/((h/C + R)·h + L)
};

// Does the divisions once per step length. The results also depend on components and switched
// resistances, so InitState and SetStartResistances set cachedStep to 0 to force a new run.
void ACPTimeStep::Prepare(A& f, double h) {
  double* k = f.step.cache;
  const A::Derived& d = f.derived;
  auto v = [&f](A::Component c) { return f.Value(c); };
  switch (FamilyOf(f.type)) {
    case kSeries:
      k[kA] = h / (v(A::R1) * v(A::C1));
      k[kHOverC1] = h / v(A::C1);
      k[kRatio] = v(A::R2) / v(A::R1);
      k[kFront] = h / (v(A::R1) * v(A::C2));
      k[kNoLoad] = 1.0 / (1.0 + k[kA]);
      break;
    case kVirtualSeries:
      k[kFront] = h / v(A::C2);
      break;
    case kSplit:
    case kSplitInput:
      // Slots for R1 and C1 are read only by the split-input branch; kSplit uses just the three
      // feedback slots.
      k[kA] = h / (v(A::R1) * v(A::C1));
      k[kHOverC1] = h / v(A::C1);
      k[kRatio] = 1.0 / v(A::R1);
      k[kFront] = h / d.c2eq;
      k[kFront2] = h / d.c3eq;
      // Backward Euler for R2eq || C3eq gives new = (old + h·i/C3eq)·gamma, where gamma accounts
      // for the discharge through R2eq during the step.
      k[kGamma] = 1.0 / (1.0 + h / (d.r2eq * d.c3eq));
      k[kNoLoad] = 1.0 / (1.0 + k[kA]);
      break;
    case kChargePump: {
      const bool difference = IsDifference(f.type);
      const double a = h / d.c1Total, b = h / v(A::C2);
      // The difference types use the resistance chosen by SetStartResistances, and the others use
      // r1Effective. Both change with fastlock, so a stale cache would step the wrong network.
      const double g = 1.0 / (difference ? f.step.rsw : d.r1Effective);
      k[kA] = a;
      k[kHOverC1] = b;
      k[kRatio] = g;
      k[kFront] = 1.0 / (1.0 + b * g);
      k[kFront2] = difference ? 2.0 * f.opAmp.GetGain() : 1.0 + v(A::R4) / v(A::R3);
      // C2's new voltage is substituted into the node equation, which avoids a 2x2 solve. With a·g
      // = 0.5 and b·g = 0.25, kFront is 0.8 and kGamma is 1/(1 + 0.4) = 0.714.
      k[kGamma] = 1.0 / (1.0 + a * g * k[kFront]);
      break;
    }
    default:
      break;
  }
  auto rc = [&](double r, double cap) {
    // new = (old + b·va)/(1 + b). With b = 0.25 the old voltage weighs 0.8 and the drive 0.2; the
    // weights add up to 1, so a settled output stays where it is.
    const double b = h / (r * cap);
    k[kPostB] = b / (1.0 + b);
    k[kPostInv] = 1.0 / (1.0 + b);
  };
  auto rlc = [&](double r, double l, double cap) {
    k[kPostB] = h / cap;
    // Follows from L·(i - iOld)/h + R·i + vOld + h·i/C = va, solved for the new current i. With L1
    // = 0 it reduces to the RC step.
    k[kPostInv] = 1.0 / ((h / cap + r) * h + l);
  };
  // Types 1, 4 and 5 have no post filter, and types 21 and 22 solve their own system in Post, so
  // nothing is cached for them.
  switch (f.type) {
    case 2:
    case 3:
      rc(v(A::R3), d.c3Total);
      break;
    case 20:
      rlc(v(A::R3), v(A::L1), d.c3Total);
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      rc(v(A::R3), d.c4Total);
      break;
    case 19:
      rlc(v(A::R3), v(A::L1), d.c4Total);
      break;
    case 9:
    case 16:
    case 17:
      rc(v(A::R2), d.c3Total);
      break;
    case 10:
    case 11:
    case 18:
      rlc(v(A::R2), v(A::L1), d.c3Total);
      break;
    default:
      break;
  }
  f.step.cachedStep = h;
}

double ACPTimeStep::ChargePumpGain() const { return k[kFront2]; }

double ACPTimeStep::ChargePumpResistance() const {
  return IsDifference(f.type) ? f.step.rsw : f.derived.r1Effective;
}

// Called on the old state for the op amp's last output and on the new state for the output wanted
// now. For the series family with R2/R1 = 2, vref = 2.5, V0 = 2.4 and Vc2 = -3 the result is 2.5 +
// 0.2 + 3 = 5.7.
double ACPTimeStep::LinearOutput(const double* s) const {
  switch (family) {
    case kSeries:
      return vref + k[kRatio] * (vref - s[ix[kV0]]) - s[ix[kVc2]];
    case kVirtualSeries:
      // The detector node rests at vref in this family, so the R2 drop follows from the source
      // current alone and needs no state entry.
      return vref - V(A::R2) * (I - G * vref) - s[ix[kVc2]];
    case kSplit:
    case kSplitInput:
      return vref - s[ix[kVc2]] - s[ix[kR2]];
    case kChargePump:
      return ChargePumpGain() * s[ix[kV0]];
    default:
      return 0.0;
  }
}

// Tells which way the held node would move if released; Run hands it to CheckLeaveClamp. It needs
// ampHeld, vpd and vop to be set, because a held op amp changes the path of the current.
double ACPTimeStep::Drive() const {
  const A::Derived& d = f.derived;
  switch (family) {
    case kSeries:
      // Net current into C1. With the op amp linear, R1 ends at vref; with it held, the branch
      // runs on through R2 and C2 to the clamped output.
      return I - G * vpd -
             (ampHeld ? (Old(kV0) - vop - Old(kVc2)) / (V(A::R1) + V(A::R2)) : (Old(kV0) - vref) / V(A::R1));
    case kVirtualSeries:
      // Current into R2 + C2 once the node voltage has been eliminated. Without source conductance
      // it is just I.
      return G > 0 ? (I - G * (vop + Old(kVc2))) / (G * V(A::R2) + 1.0) : I;
    case kSplit: {
      const double i = I - G * (vop + Old(kVc2) + Old(kR2));
      // Here the drive is a rate in volts per second: both capacitors charge with i, while R2eq
      // discharges C3eq.
      return i / d.c2eq + i / d.c3eq - Old(kR2) / (d.r2eq * d.c3eq);
    }
    case kSplitInput:
      return I - G * Old(kV0) -
             (ampHeld ? (vpd - vop - Old(kVc2) - Old(kR2)) / V(A::R1) : (vpd - vref) / V(A::R1));
    case kChargePump:
      // Net current into C1Total. The op amp only senses this node, so its clamp plays no part.
      return I - (vpd - Old(kVc2)) / ChargePumpResistance() - G * vpd;
    default:
      return 0.0;
  }
}

// C2eq in series with (R2eq || C3eq) carrying the current i into the op amp's output.
void ACPTimeStep::Feedback(double i) {
  // Both updates read the old state, so their order does not matter.
  Put(kVc2, Old(kVc2) + k[kFront] * i);
  Put(kR2, (Old(kR2) + k[kFront2] * i) * k[kGamma]);
}

// Advances the entries ahead of the op amp by backward Euler, one equation set for each
// combination of clamps. It leaves the new node voltage in vpdNew, where Run needs it, and the
// linear output in xNew; Run checks these before Post is called.
void ACPTimeStep::Front() {
  const A::Derived& d = f.derived;
  switch (family) {
    case kSeries: {
      const double r1 = V(A::R1), c1 = V(A::C1), c2 = V(A::C2), rs = r1 + V(A::R2);
      double v0 = 0, vc2 = 0;
      if (!pdHeld && !ampHeld) {
        const double a = k[kA], num = (r1 * I + vref) * a + Old(kV0);
        v0 = G == 0 ? num * k[kNoLoad] : num / (1.0 + a + G * k[kHOverC1]);
        vc2 = Old(kVc2) + k[kFront] * (v0 - vref);
      } else if (!pdHeld) {
        // With the output fixed at vop, R1 + R2 couples both capacitors, so V0 and Vc2 must be
        // solved together. Row 0 is the current balance at the node, row 1 that of C2.
        LinEquation2 e;
        e.a[0][0] = c1 / h + G + 1.0 / rs;
        e.a[0][1] = -1.0 / rs;
        e.b[0] = c1 * Old(kV0) / h + I + vop / rs;
        e.a[1][0] = -1.0 / rs;
        e.a[1][1] = c2 / h + 1.0 / rs;
        e.b[1] = c2 * Old(kVc2) / h - vop / rs;
        if (!e.Solve()) Singular("A_CP 001 BE Timestep");
        v0 = e.x[0];
        vc2 = e.x[1];
      } else if (!ampHeld) {
        v0 = vpd;
        // Node and virtual ground are both fixed, so the current through R1 is constant and C2
        // changes linearly over the step.
        vc2 = Old(kVc2) + h / (r1 * c2) * (vpd - vref);
      } else {
        v0 = vpd;
        // With both ends held, C2 relaxes through R1 + R2 towards vpd - vop.
        const double b = h / (rs * c2);
        vc2 = (Old(kVc2) + b * (vpd - vop)) / (1.0 + b);
      }
      Put(kV0, v0);
      Put(kVc2, vc2);
      vpdNew = v0;
      break;
    }
    case kVirtualSeries: {
      const double r2 = V(A::R2), c2 = V(A::C2);
      if (!pdHeld && !ampHeld) {
        Put(kVc2, Old(kVc2) + k[kFront] * (I - G * vref));
        vpdNew = vref;
      } else if (!pdHeld) {
        // This local k is the resistance seen by the current over one step, h/C2 + R2, and hides
        // the coefficient array of the same name within this branch.
        const double k = h / c2 + r2;
        const double vn = (vop + Old(kVc2) + k * I) / (1.0 + G * k);
        Put(kVc2, Old(kVc2) + h * (I - G * vn) / c2);
        vpdNew = vn;
      } else {
        // Reached only with both clamps holding: Run returns before Front when the node is held
        // and the op amp is linear in this family.
        const double b = h / (r2 * c2);
        Put(kVc2, (Old(kVc2) + b * (vpd - vop)) / (1.0 + b));
      }
      break;
    }
    case kSplit: {
      const double gamma = 1.0 / k[kGamma];
      // Over one step the feedback stack behaves as a voltage, Vc2 + VR2/gamma, behind a
      // resistance alpha + beta. The node voltage and the current below both come from that
      // equivalent.
      const double alpha = k[kFront], beta = k[kFront2] * k[kGamma];
      if (!pdHeld && !ampHeld) {
        Feedback(I - G * vref);
        vpdNew = vref;
      } else if (!pdHeld) {
        const double vn =
            (vop + Old(kVc2) + Old(kR2) / gamma + (alpha + beta) * I) / (1.0 + G * (alpha + beta));
        Feedback(I - G * vn);
        vpdNew = vn;
      } else {
        Feedback((vpd - vop - Old(kVc2) - Old(kR2) / gamma) / (alpha + beta));
      }
      break;
    }
    case kSplitInput: {
      const double r1 = V(A::R1), c1 = V(A::C1);
      const double c2 = d.c2eq, c3 = d.c3eq, g1 = k[kRatio];
      if (!pdHeld && !ampHeld) {
        const double a = k[kA], num = (r1 * I + vref) * a + Old(kV0);
        const double v0 = G == 0 ? num * k[kNoLoad] : num / (1.0 + a + G * k[kHOverC1]);
        Put(kV0, v0);
        Feedback((v0 - vref) * k[kRatio]);
        vpdNew = v0;
      } else if (!pdHeld) {
        // Unknowns are V0, Vc2 and VR2. One current, (V0 - Vc2 - VR2 - vop)/R1, leaves C1 and
        // enters both feedback capacitors, which is why g1 fills the matrix with alternating
        // signs.
        LinEquation3 e;
        e.a[0][0] = c1 / h + G + g1;
        e.a[0][1] = -g1;
        e.a[0][2] = -g1;
        e.b[0] = c1 * Old(kV0) / h + I + vop * g1;
        e.a[1][0] = -g1;
        e.a[1][1] = c2 / h + g1;
        e.a[1][2] = g1;
        e.b[1] = c2 * Old(kVc2) / h - vop * g1;
        e.a[2][0] = -g1;
        e.a[2][1] = g1;
        e.a[2][2] = c3 / h + 1.0 / d.r2eq + g1;
        e.b[2] = c3 * Old(kR2) / h - vop * g1;
        if (!e.Solve()) Singular("A_CP 002 BE Timestep");
        Put(kV0, e.x[0]);
        Put(kVc2, e.x[1]);
        Put(kR2, e.x[2]);
        vpdNew = e.x[0];
      } else if (!ampHeld) {
        Put(kV0, vpd);
        Feedback((vpd - vref) / r1);
      } else {
        // V0 is known here, so the three-unknown system shrinks to the two feedback voltages, and
        // vpd - vop moves to the right-hand side.
        LinEquation2 e;
        e.a[0][0] = c2 / h + g1;
        e.a[0][1] = g1;
        e.b[0] = c2 * Old(kVc2) / h + (vpd - vop) * g1;
        e.a[1][0] = g1;
        e.a[1][1] = c3 / h + 1.0 / d.r2eq + g1;
        e.b[1] = c3 * Old(kR2) / h + (vpd - vop) * g1;
        if (!e.Solve()) Singular("A_CP 003 BE Timestep");
        Put(kV0, vpd);
        Put(kVc2, e.x[0]);
        Put(kR2, e.x[1]);
      }
      break;
    }
    case kChargePump: {
      const double a = k[kA], b = k[kHOverC1], g = k[kRatio], inv = k[kFront];
      double v0 = vpd;
      if (!pdHeld) {
        // Only the node voltage depends on the clamp. C2 follows v0 through the same formula
        // whether v0 was solved or held, and the op-amp state is not consulted.
        const double num = Old(kV0) + a * I + a * g * Old(kVc2) * inv;
        v0 = G == 0 ? num * k[kGamma] : num / (1.0 + a * G + a * g * inv);
      }
      Put(kV0, v0);
      Put(kVc2, (Old(kVc2) + b * g * v0) * inv);
      vpdNew = v0;
      break;
    }
    default:
      break;
  }
  // Computed even when the op amp is held, because CheckClamped needs the output the network would
  // ask for.
  xNew = LinearOutput(n);
}

void ACPTimeStep::Post(double va) {
  const int type = f.type;
  // The resistor and capacitor arguments are left unnamed since their effect is already in the
  // cached coefficients.
  auto rc = [&](Role out, double, double) { Put(out, Old(out) * k[kPostInv] + k[kPostB] * va); };
  auto rlc = [&](Role out, double, double l, double) {
    // The current is solved first and then charges the capacitor, so the output uses the new
    // current, as backward Euler requires.
    const double il = (h * (va - Old(out)) + l * Old(kIL)) * k[kPostInv];
    Put(kIL, il);
    Put(out, Old(out) + k[kPostB] * il);
  };
  switch (type) {
    case 1:
    case 4:
    case 5:
      Put(kVo, va);
      break;
    case 2:
      rc(kR2, V(A::R3), f.derived.c3Total);
      break;
    case 3:
      rc(kR2, V(A::R3), f.derived.c3Total);
      break;
    case 20:
      rlc(kR2, V(A::R3), V(A::L1), f.derived.c3Total);
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      Put(kVo, va);
      rc(kR3, V(A::R3), f.derived.c4Total);
      break;
    case 19:
      Put(kVo, va);
      rlc(kR3, V(A::R3), V(A::L1), f.derived.c4Total);
      break;
    case 9:
    case 16:
    case 17:
      rc(kR2, V(A::R2), f.derived.c3Total);
      break;
    case 18:
      rlc(kR2, V(A::R2), V(A::L1), f.derived.c3Total);
      break;
    case 10:
    case 11: {
      if (!f.step.switchClosed) {
        rlc(kR2, V(A::R2), V(A::L1), f.derived.c3Total);
        break;
      }
      // R3 + r3 joins the amplifier output to the output node beside R2 + L1.
      const double l = V(A::L1), cap = f.derived.c3Total, gs = 1.0 / f.step.rs3;
      // R2 in series with L1 acts over one step as a conductance p with a source L1·iOld/h. The
      // output node then balances this branch, the switch branch gs and C3Total. The cached
      // post-filter slots are not used here.
      const double p = 1.0 / (l / h + V(A::R2));
      const double out = (cap * Old(kR2) / h + gs * va + p * (l * Old(kIL) / h + va)) / (cap / h + gs + p);
      Put(kIL, p * (l * Old(kIL) / h + va - out));
      Put(kR2, out);
      break;
    }
    case 21:
    case 22: {
      // Nodes: kR3 after R2 (C4 to ground), kR2 after L1 || (R5 + C5) (C3 to ground), kR5 the voltage
      // of C5, kR6 the output after R6 (C6Total to ground); R3 + r3 from the amplifier while closed.
      const double gl = h / V(A::L1), g2 = 1.0 / V(A::R2), g5 = 1.0 / V(A::R5), g6 = 1.0 / f.derived.r6Copy;
      const double c3 = V(A::C3), c4 = V(A::C4), c5 = V(A::C5), c6 = f.derived.c6Total;
      // An open switch is a conductance of 0, so the same system serves both switch states.
      const double gs = f.step.switchClosed ? 1.0 / f.step.rs3 : 0.0;
      LinEquation4 e;
      // Unknowns: 0 node after R2, 1 node after L1, 2 the C5 voltage, 3 the output.
      e.a[0][0] = c4 / h + g2 + gl + g5;
      e.a[0][1] = -gl - g5;
      e.a[0][2] = -g5;
      e.a[0][3] = 0;
      // The new inductor current is iOld + gl·(x0 - x1): the gl part sits in the matrix, and iOld
      // goes to the right-hand side with opposite signs in rows 0 and 1.
      e.b[0] = c4 * Old(kR3) / h + va * g2 - Old(kIL);
      e.a[1][0] = -gl - g5;
      e.a[1][1] = c3 / h + gl + g5 + g6;
      e.a[1][2] = g5;
      e.a[1][3] = -g6;
      e.b[1] = c3 * Old(kR2) / h + Old(kIL);
      e.a[2][0] = -g5;
      e.a[2][1] = g5;
      // The current through R5 charges C5 and is (x0 - x1 - x2)/R5, which links the inductor's two
      // nodes to this unknown.
      e.a[2][2] = c5 / h + g5;
      e.a[2][3] = 0;
      e.b[2] = c5 * Old(kR5) / h;
      e.a[3][0] = 0;
      e.a[3][1] = -g6;
      e.a[3][2] = 0;
      e.a[3][3] = c6 / h + g6 + gs;
      e.b[3] = c6 * Old(kR6) / h + gs * va;
      if (!e.Solve()) Singular("A_CP 004 BE Timestep");
      Put(kR3, e.x[0]);
      Put(kR2, e.x[1]);
      Put(kR5, e.x[2]);
      Put(kR6, e.x[3]);
      // The current is not an unknown of the system, so it is recovered from the two solved node
      // voltages.
      Put(kIL, Old(kIL) + gl * (e.x[0] - e.x[1]));
      break;
    }
    default:
      break;
  }
}

// Returns 1 for an accepted step and 0 for a rejected one. The clamps are settled from the old
// state, the front network is solved with them, both limits are checked, and only then does the
// accepted op-amp voltage drive the post filter. After a rejection the new state array may be
// partly written.
int ACPTimeStep::Run() {
  YAOpAmp& amp = f.opAmp;
  // What a rejected step must give back.
  const int clampState = c.clampState;
  const double clampedVoltage = c.clampedVoltage, lastOutput = c.lastOutputVoltage;
  // Puts back the three context fields saved on entry, which the clamp checks are given the chance
  // to change, so that a retry starts from the same situation.
  auto reject = [&] {
    c.clampState = clampState;
    c.clampedVoltage = clampedVoltage;
    c.lastOutputVoltage = lastOutput;
    return 0;
  };

  ampHeld = amp.GetClampState() != YAOpAmp::kLinear;
  vop = amp.GetClampedOutput();
  if (c.clampState != IntegrationContext::kLinear) {
    vpd = c.GetClampedVoltage();
    // The held node may be released here. pdHeld then stays false and the node is solved freely in
    // this same step.
    pdHeld = c.CheckLeaveClamp(Drive()) != 0;
  }
  if (pdHeld && !ampHeld && (family == kVirtualSeries || family == kSplit)) {
    // The node is the op amp's virtual ground: while the op amp holds it, nothing moves.
    for (Role r : AllocationOrder(f.type)) n[ix[r]] = o[ix[r]];
    c.tuningVoltage = n[ix[OutputRole(f.type)]];
    return 1;
  }

  amp.SetLastOutput(LinearOutput(o));
  Front();
  // Only a freely solved node is checked; a held one was already judged by its drive.
  if (!pdHeld && !c.CheckOutputVoltage(vpdNew, 1)) return reject();
  double va = vop;
  // A linear op amp passes on the output it was asked for. A held one keeps vop, so the post
  // filter is charged from the clamped voltage.
  if (!ampHeld) {
    if (!amp.CheckLinear(xNew, &c)) return reject();
    va = xNew;
  } else if (!amp.CheckClamped(xNew, c)) {
    return reject();
  }
  Post(va);
  c.tuningVoltage = n[ix[OutputRole(f.type)]];
  return 1;
}

// Roles the type lacks keep index -1, which InitState relies on to skip them. Type 3 starting at
// 10 gets V0 = 10, Vc2 = 11 and R2 = 12, and the caller's counter ends at 13.
void LoopFilterA_CP::AllocateState(int* next) {
  for (int& i : step.index) i = -1;
  step.last = -1;
  for (int role : AllocationOrder(type)) step.last = step.index[role] = (*next)++;
}

// Starts the network at rest with tuning voltage v and returns the matching voltage at the
// phase-detector node. Entries must have been allocated before.
double LoopFilterA_CP::InitState(IntegrationContext& context, Vector<double>& state, double v) {
  step.cachedStep = 0;
  opAmp.StartOutput(v);
  // The reference is the middle of the rails: 5 and 0 give 2.5.
  step.vref = (context.upperRail + context.lowerRail) / 2.0;
  const Family family = FamilyOf(type);
  if (family == kNone) return 0.0;
  const int* ix = step.index;
  auto put = [&](int role, double x) {
    if (ix[role] >= 0) state[ix[role]] = x;
  };
  if (family != kChargePump) {
    put(kV0, step.vref);
    // With V0 at vref no current flows, so this value makes LinearOutput return vref - (vref - v)
    // = v.
    put(kVc2, step.vref - v);
    // Role kR2 has two uses: the voltage across R2eq || C3eq in the split families, 0 at rest, and
    // the filter output in types 2, 3 and 20, which starts at v.
    if (family == kSplit || family == kSplitInput) put(kR2, 0.0);
    if (type == 2 || type == 3 || type == 20) put(kR2, v);
    if (family == kSplit || family == kSplitInput) put(kR3, v);
    put(kVo, v);
    put(kIL, 0.0);
    return step.vref;
  }
  const bool difference = IsDifference(type);
  const double k = difference ? 2.0 * opAmp.GetGain() : 1.0 + Value(R4) / Value(R3);
  // The amplifier multiplies the node voltage by k, so v = 6 and k = 3 need 2 at the node. C2 gets
  // the same voltage, hence no current flows in the zero resistor.
  put(kV0, v / k);
  put(kVc2, v / k);
  put(kR2, v);
  put(kIL, 0.0);
  if (type == 9 || type == 18)
    derived.r1Effective = Value(R1);
  else
    SetStartResistances();
  if (type == 21 || type == 22) {
    put(kR3, v);
    // Both ends of L1 start at v, so there is nothing across R5 + C5 and C5 starts empty.
    put(kR5, 0.0);
    put(kR6, v);
  }
  return v / k;
}

// Picks the resistances for the present fastlock state. It runs at the start and on each fastlock
// change, and discards the cached coefficients because they contain these resistances.
void LoopFilterA_CP::SetStartResistances() {
  step.cachedStep = 0;
  const bool active = system && system->IsFastlockActive();
  if (type == 16 || type == 17) derived.r1Effective = ZeroBranchResistance(active, 0.0);
  if (IsDifference(type)) {
    const double sw1 = system ? system->GetSwitchResistance(1) : 0.0;
    const double sw3 = system ? system->GetSwitchResistance(3) : 0.0;
    // The previous position has to be saved before the next line overwrites it.
    step.switchWasClosed = step.switchClosed;
    step.switchClosed = active ? 1 : 0;
    step.rsw = ZeroBranchResistance(active, sw1);
    step.rs3 = Value(R3) + sw3;
  }
}

int LoopFilterA_CP::TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) {
  if (context.integrationMethod != 0)
    throw XRecalc(2002, "the active loop filter steps by backward Euler only (trapezoidal step asked for)");
  // No entries were allocated for this type, so there is nothing to advance.
  if (step.last < 0) return 0;
  // Indices are handed out in ascending order, so testing the last one covers the whole filter.
  if (step.last >= next.n || step.last >= old.n)
    throw XError("Loop filter state outside the state vector", 0);
  // Adaptive stepping may change the length between calls, and a cachedStep of 0 also leads here
  // after a resistance change.
  if (context.stepLength != step.cachedStep) ACPTimeStep::Prepare(*this, context.stepLength);
  return ACPTimeStep(*this, context, next.data, old.data).Run();
}

// Resistances are refreshed on every call. The state changes only for types 16 and 17, and only
// when the context marks its charge transfer as valid.
void LoopFilterA_CP::ApplyFastlock(FastlockContext& context, Vector<double>& state) {
  SetStartResistances();
  if (!(context.flagWord & FastlockContext::kChargeTransferValid)) return;
  if (type != 16 && type != 17) return;
  const double r1 = Value(R1), r1a = Value(R1a);
  // Type 17 takes the share R1/(R1 + R1a) of the charge: R1 = 100 and R1a = 700 give an eighth.
  const double q = type == 16 ? context.chargeTransfer : context.chargeTransfer * r1 / (r1 + r1a);
  // Charge leaves C2 and enters C1Total, so their sum is unchanged. 1 pC raises 1 nF by 1 mV and
  // lowers 5 nF by 0.2 mV.
  state[step.index[kV0]] += q / derived.c1Total;
  state[step.index[kVc2]] -= q / Value(C2);
}

void LoopFilterA_CP::WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) {
  if (FamilyOf(type) == kNone) return;
  if (type == 2) {
    // Type 2 has no entry for the detector node, so its voltage is rebuilt from C2 and the R2
    // drop. If the wanted output passes the rail test, the node is the virtual ground at vref.
    // Otherwise it follows the clamped output: 5 with Vc2 = -3 and a drop of 0.1 gives 2.1.
    const double vc2 = state[step.index[kVc2]], drop = Value(R2) * context.outputCurrent;
    if (opAmp.ClampToRails(step.vref - drop - vc2))
      context.SetOutputVoltage(step.vref);
    else
      context.SetOutputVoltage(opAmp.GetClampedOutput() + vc2 + drop);
  }
  context.tuningVoltage = state[step.index[OutputRole(type)]];
}

// Reads the same entry that WriteOutputVoltage reports as the tuning voltage, leaving the context
// alone.
double LoopFilterA_CP::GetOutputVoltage(const Vector<double>& state) {
  if (FamilyOf(type) == kNone) return 0.0;
  return state[step.index[OutputRole(type)]];
}
