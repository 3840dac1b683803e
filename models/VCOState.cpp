// VCO: its three entries of the time-domain state vector and the step that advances them.
#include <cmath>

#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "models/IntegrationContext.h"
#include "models/VCO.h"

void VCO::AssignStateIndices(int& next) {
  p_ = next;
  v_ = next + 1;
  q_ = next + 2;
  next += 3;
}

double VCO::SetStateFromVoltage(Vector<double>& s, double V) {
  s[v_] = V;
  s[q_] = GetFrequencyAtVoltage(V);
  s[p_] = 0;
  return s[q_];
}

double VCO::SetStateFromFrequency(Vector<double>& s, double f) {
  double V = 0;
  if (!GetVoltageAtFrequency(f, &V)) throw XRecalc(kStartFrequencyCode, "start frequency out of range");
  s[v_] = V;
  s[q_] = f;
  s[p_] = 0;
  return V;
}

void VCO::UpdateVoltageState(const IntegrationContext& ctx, Vector<double>& s) {
  if (ctx.tuningVoltage == s[v_]) return;
  s[v_] = ctx.tuningVoltage;
  s[q_] = GetFrequencyAtVoltage(ctx.tuningVoltage);
}

void VCO::ShiftPhaseState(Vector<double>& s, int n) const { s[p_] -= kTwoPi * n; }

// Runs once per simulation step. The simulation sizes its state vectors for every
// index it assigned, so the entries are reached without a range test.
int VCO::Step(IntegrationContext& ctx, Vector<double>& now, const Vector<double>& before) {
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
