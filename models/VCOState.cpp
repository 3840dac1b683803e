// VCO: its three entries of the time-domain state vector and the step that advances them.
#include <cmath>

#include "foundation/Exceptions.h"
#include "foundation/MathConstants.h"
#include "models/IntegrationContext.h"
#include "models/VCO.h"
#include "models/VCOStep.h"

// Gives the VCO three consecutive entries of the state vector: phase at p_, tuning voltage at v_
// and frequency at q_. The indices must be assigned before any other method here is used. Starting
// from a voltage or a frequency fills in the other and zeroes the phase; Step then advances all
// three through StepState.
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
  // An unchanged voltage keeps the stored frequency and saves a lookup.
  if (ctx.tuningVoltage == s[v_]) return;
  s[v_] = ctx.tuningVoltage;
  s[q_] = GetFrequencyAtVoltage(ctx.tuningVoltage);
}

void VCO::ShiftPhaseState(Vector<double>& s, int n) const { s[p_] -= kTwoPi * n; }

int VCO::Step(IntegrationContext& ctx, Vector<double>& now, const Vector<double>& before) {
  return StepState(ctx, now, before);
}
