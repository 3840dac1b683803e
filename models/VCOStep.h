// The VCO's time step, inline: a transient takes it on every pass.
#pragma once

#include <cmath>

#include "foundation/MathConstants.h"
#include "models/IntegrationContext.h"
#include "models/VCO.h"

// StepState of method 0 for a straight tuning law without a mixer, with the law's values read once: a
// run of maximum steps takes it with 2 pi times its step length worked out once, the same product as
// StepState's first.
struct VCOLineStep {
  double v0 = 0, kv = 0, f0 = 0;
  int p = 0, v = 0, q = 0;
  [[gnu::always_inline]] void Step(IntegrationContext& ctx, double twoPiStep, double* n,
                                   const double* b) const {
    const double V = ctx.tuningVoltage;
    const double line = (V - v0) * kv + f0;
    const double f = line < 0 ? 0 : line;
    n[v] = V;
    n[q] = f;
    n[p] = b[p] + twoPiStep * f;
    ctx.tuningVoltage = n[p];
  }
};

inline bool VCO::GetLineStep(VCOLineStep& s) const {
  if (!IsLineLaw() || mixing_) return false;
  s.v0 = v0.Value();
  s.kv = kv.Value();
  s.f0 = f0.Value();
  s.p = p_;
  s.v = v_;
  s.q = q_;
  return true;
}

// The simulation sizes its state vectors for every index it assigned, so the entries are reached
// without a range test.
[[gnu::always_inline]] inline int VCO::StepState(IntegrationContext& ctx, Vector<double>& now,
                                                 const Vector<double>& before) {
  const int method = ctx.integrationMethod;
  if (method != 0 && method != 1) return 0;
  const double V = ctx.tuningVoltage;
  const double f = GetFrequencyAtVoltage(V);
  double* n = now.data;
  const double* b = before.data;
  n[v_] = V;
  n[q_] = f;
  if (method == 0) {
    // The frequency at the end of the step, after the mixer when there is one.
    const double g = mixing_ ? std::fabs(f - fLO_) : f;
    n[p_] = b[p_] + kTwoPi * ctx.stepLength * g;
  } else {
    n[p_] = b[p_] + ctx.stepLength * 0.5 * kTwoPi * (f + b[q_]);
  }
  // The loop takes the phase back through the field that brought the voltage in.
  ctx.tuningVoltage = n[p_];
  return 1;
}
