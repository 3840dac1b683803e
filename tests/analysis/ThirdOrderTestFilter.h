// An ideal passive third-order loop filter for the transient tests and benchmarks.
#pragma once

#include <functional>

#include "design/LoopFilterContext.h"
#include "foundation/StepKey.h"
#include "loopfilter/LoopFilter.h"
#include "models/IntegrationContext.h"

// A passive third-order filter: C1 at the phase detector, R2 + C2 to ground, R3 into C3 at the VCO;
// backward Euler on its three capacitor voltages.
class ThirdOrderFilter : public LoopFilter {
 public:
  ThirdOrderFilter(LoopFilterContext& ctx, YADataSource* source, LoopFilterHost* host)
      : LoopFilter(ctx, source, host) {}
  int ListComponents(Vector<ELDouble*>& out) override {
    out.dimension(0);
    return 0;
  }
  void AllocateState(int* next) override {
    first = *next;
    *next += 3;
  }
  double InitState(IntegrationContext& c, Vector<double>& s, double v) override {
    s[first] = s[first + 1] = s[first + 2] = v;
    c.tuningVoltage = v;
    return v;
  }
  int TimeStep(IntegrationContext& c, Vector<double>& next, const Vector<double>& old) override {
    ++steps;
    if (reject) return HookedStep(c, next, old);
    return Advance(c, next, old);
  }
  void WriteOutputVoltage(IntegrationContext& c, const Vector<double>& s) override {
    c.tuningVoltage = s[first + 2];
  }
  double GetOutputVoltage(const Vector<double>& s) override { return s[first + 2]; }

  // A 10 kHz loop (fPD / 100) with 50 degrees of phase margin and its third pole at 100 kHz.
  double C1 = 920e-12, C2 = 6.0e-9, R2 = 7.25e3, R3 = 15.9e3, C3 = 100e-12;
  int first = 0;
  long steps = 0;
  std::function<bool(IntegrationContext&)> reject;

 private:
  // Out of the step's way, so that a step without the hook saves no registers for a call.
  [[gnu::noinline]] int HookedStep(IntegrationContext& c, Vector<double>& next, const Vector<double>& old) {
    return reject(c) ? 0 : Advance(c, next, old);
  }
  [[gnu::always_inline]] int Advance(IntegrationContext& c, Vector<double>& next, const Vector<double>& old) {
    const double i = c.outputCurrent;
    const double v1 = old.data[first], v2 = old.data[first + 1], v3 = old.data[first + 2];
    if (key.Changed(c.stepLength, C1, R2, C2, R3, C3)) {
      const double h = c.stepLength;
      a2 = h / (R2 * C2);
      a3 = h / (R3 * C3);
      g2 = 1 / (R2 * (1 + a2));
      g3 = 1 / (R3 * (1 + a3));
      den = C1 / h + g2 + g3;
    }
    const double n1 = (C1 * v1 / key.First() + i + v2 * g2 + v3 * g3) / den;
    next.data[first] = n1;
    next.data[first + 1] = (v2 + a2 * n1) / (1 + a2);
    next.data[first + 2] = (v3 + a3 * n1) / (1 + a3);
    c.tuningVoltage = next.data[first + 2];
    return 1;
  }

  StepKey<6> key;
  double a2 = 0, a3 = 0, g2 = 0, g3 = 0, den = 0;
};
