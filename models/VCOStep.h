// The VCO's time step, inline: a transient takes it on every pass.
#pragma once

#include <cmath>

#include "foundation/MathConstants.h"
#include "models/IntegrationContext.h"
#include "models/VCO.h"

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
