// The circuits of the active charge-pump topologies for the nodal solver, and filters built from the same
// values.
#pragma once

#include <memory>
#include <utility>

#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "tests/loopfilter/LoopFilterFakes.h"
#include "tests/loopfilter/NodalSolver.h"

namespace topology_circuits {

using A = LoopFilterA_CP;

// Distinct values, so that a component taken for another shows.
struct Values {
  double c1 = 2.2e-9, r1 = 4.7e3, r1a = 820, c2 = 3.3e-8, r2 = 1.5e3, c3 = 6.8e-10, r3 = 2.2e3, r4 = 3.9e3,
         l1 = 2.7e-3, c4 = 1.2e-9, c5 = 5.6e-10, c6 = 8.2e-10, r5 = 1.8e3, r6 = 680, av = 2.5;
  double sw1 = 50, sw3 = 30;  // fastlock switch resistances
};

// The circuit of a topology as its networks are described, with the
// charge-pump current of 1 A into the phase-detector node; returns the output node.
// The nodes of the op amp in the inverting topologies (0 where there is none).
struct OpAmpNodes {
  int plus = 0, minus = 0;
};

// Net is the complex nodal solver or the test's time-domain one: both take the same elements.
template <class Net>
int Build(Net& c, int type, const Values& v, bool fastlock, OpAmpNodes* amp = nullptr,
          double pdCurrent = 1.0) {
  const int pd = c.Node();
  if (pdCurrent != 0) c.Inject(pd, pdCurrent);
  auto inverting = [&](bool inputRC) {
    int inv = pd;
    if (inputRC) {
      inv = c.Node();
      c.C(pd, 0, v.c1);
      c.R(pd, inv, v.r1);
    }
    return inv;
  };
  auto opAmp = [&](int inv) {
    const int out = c.Node();
    if (amp && amp->plus) {
      c.OpAmp(amp->plus, inv, out);
    } else {
      c.OpAmp(0, inv, out);
    }
    if (amp) amp->minus = inv;
    return out;
  };
  auto seriesFeedback = [&](int inv, int out) {  // R2 in series with C2
    const int m = c.Node();
    c.R(inv, m, v.r2);
    c.C(m, out, v.c2);
  };
  auto splitFeedback = [&](int inv, int out) {  // C2 in series with (R2 || C3)
    const int m = c.Node();
    c.C(inv, m, v.c2);
    c.R(m, out, v.r2);
    c.C(m, out, v.c3);
  };
  auto parallelFeedback = [&](int inv, int out) {  // C3 in parallel with (R2 + C2)
    const int m = c.Node();
    c.C(inv, out, v.c3);
    c.R(inv, m, v.r2);
    c.C(m, out, v.c2);
  };
  auto rc = [&](int in, double r, double cap) {
    const int o = c.Node();
    c.R(in, o, r);
    c.C(o, 0, cap);
    return o;
  };
  auto rlc = [&](int in, double r, double l, double cap) {
    const int m = c.Node(), o = c.Node();
    c.R(in, m, r);
    c.L(m, o, l);
    c.C(o, 0, cap);
    return o;
  };
  // The passive charge-pump network: C1 to ground, the R1 branch in series with C2 to ground.
  auto chargePump = [&](int branchType) {
    c.C(pd, 0, v.c1);
    const int m = c.Node();
    switch (branchType) {
      case 16:
        c.R(pd, m, v.r1);
        if (fastlock) c.R(pd, m, v.r1a);
        break;
      case 17:
        if (fastlock) {
          c.R(pd, m, v.r1);
        } else {
          const int x = c.Node();
          c.R(pd, x, v.r1);
          c.R(x, m, v.r1a);
        }
        break;
      case 10:
        c.R(pd, m, v.r1);
        if (fastlock) c.R(pd, m, v.r4 + v.sw1);
        break;
      case 11: {
        const int x = c.Node();
        c.R(pd, x, v.r1);
        c.R(x, m, v.r4);
        if (fastlock) c.R(x, m, v.sw1);
        break;
      }
      default:
        c.R(pd, m, v.r1);
        break;
    }
    c.C(m, 0, v.c2);
  };
  auto nonInverting = [&] {
    const int inv = c.Node(), out = c.Node();
    c.OpAmp(pd, inv, out);
    c.R(inv, 0, v.r3);
    c.R(out, inv, v.r4);
    return out;
  };
  switch (type) {
    case 1: {
      const int inv = inverting(true), out = opAmp(inv);
      seriesFeedback(inv, out);
      return out;
    }
    case 2: {
      const int inv = inverting(false), out = opAmp(inv);
      seriesFeedback(inv, out);
      return rc(out, v.r3, v.c3);
    }
    case 3: {
      const int inv = inverting(true), out = opAmp(inv);
      seriesFeedback(inv, out);
      return rc(out, v.r3, v.c3);
    }
    case 4:
    case 5: {
      const int inv = inverting(type == 5), out = opAmp(inv);
      splitFeedback(inv, out);
      return out;
    }
    case 12:
    case 13:
    case 14:
    case 15: {
      const int inv = inverting(type == 13 || type == 15), out = opAmp(inv);
      if (type == 12 || type == 13)
        splitFeedback(inv, out);
      else
        parallelFeedback(inv, out);
      return rc(out, v.r3, v.c4);
    }
    case 19: {
      const int inv = inverting(false), out = opAmp(inv);
      splitFeedback(inv, out);
      return rlc(out, v.r3, v.l1, v.c4);
    }
    case 20: {
      const int inv = inverting(true), out = opAmp(inv);
      seriesFeedback(inv, out);
      return rlc(out, v.r3, v.l1, v.c3);
    }
    case 9:
    case 16:
    case 17:
    case 18: {
      chargePump(type);
      const int amp = nonInverting();
      return type == 18 ? rlc(amp, v.r2, v.l1, v.c3) : rc(amp, v.r2, v.c3);
    }
    case 10:
    case 11: {
      chargePump(type);
      const int amp = c.Node();
      c.Gain(pd, amp, 2 * v.av);
      const int out = rlc(amp, v.r2, v.l1, v.c3);
      if (fastlock) c.R(amp, out, v.r3 + v.sw3);
      return out;
    }
    case 21:
    case 22: {
      chargePump(type == 21 ? 10 : 11);
      const int amp = c.Node(), n1 = c.Node(), n2 = c.Node(), m = c.Node(), out = c.Node();
      c.Gain(pd, amp, 2 * v.av);
      c.R(amp, n1, v.r2);
      c.C(n1, 0, v.c4);
      c.L(n1, n2, v.l1);
      c.R(n1, m, v.r5);
      c.C(m, n2, v.c5);
      c.C(n2, 0, v.c3);
      c.R(n2, out, v.r6);
      c.C(out, 0, v.c6);
      if (fastlock) c.R(amp, out, v.r3 + v.sw3);
      return out;
    }
    default:
      return 0;
  }
}

// A filter of the type with the values, its totals those of a loop without
// parasitic capacitances, and its response built.
inline std::unique_ptr<A> MakeFilter(FilterWorld& world, int type, const Values& v, int flag) {
  LoopFilterContext ctx;
  LoopFilterType entry;
  entry.family = 3;
  entry.subtype = type;
  auto f = std::make_unique<A>(ctx, entry, &world.source, &world.host);
  const std::pair<A::Component, double> set[] = {{A::C1, v.c1}, {A::R1, v.r1}, {A::R1a, v.r1a}, {A::C2, v.c2},
                                                 {A::R2, v.r2}, {A::C3, v.c3}, {A::R3, v.r3},   {A::R4, v.r4},
                                                 {A::L1, v.l1}, {A::C4, v.c4}, {A::C5, v.c5},   {A::C6, v.c6},
                                                 {A::R5, v.r5}, {A::R6, v.r6}};
  for (const auto& [c, x] : set) f->Part(c).SetValue(x, 0);
  f->opAmp.gain.SetValue(v.av, 0);
  f->derived.c1Total = v.c1;
  f->derived.c3Total = v.c3;
  f->derived.c4Total = v.c4;
  f->derived.c6Total = v.c6;
  f->BuildResponseCoefficients(flag);
  return f;
}

}  // namespace topology_circuits
