// LoopFilterP4C: the passive fourth-order filter: the three-capacitor network followed by an R3-C4 section,
// with a parallel fastlock resistor form.
#pragma once

#include "design/LoopFilterType.h"
#include "foundation/StepKey.h"
#include "loopfilter/PassiveLoopFilter.h"

// Holds the parts and derived state of a four-capacitor passive filter with an optional resistor
// switched in parallel to R1. Synthesis writes the components and the effective values,
// ComputeCoefficients turns them into the response and noise terms, and the grids and the time
// step read those. The step coefficients are cached across steps, so stepping changes the object
// as well as the state vector.
class LoopFilterP4C : public PassiveLoopFilter {
 public:
  static constexpr int kArchiveVersion = 1;
  static constexpr int kFamily = 5;
  // These values go into the archive, so renumbering them would change the meaning of stored
  // records.
  static constexpr int kPlain = 0, kParallelSwitch = 1;
  static constexpr int kErrorUnrealisable = 1503;

  LoopFilterP4C(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                LoopFilterHost* system);
  ~LoopFilterP4C() override;

  void Serialize(platform::Archive& ar) override;

  void Synthesize(YARecalcManager* run) override;
  void ImpedanceGrid(const double* f, int n, std::complex<double>* out) override;
  void NoiseDensityGrid(const double* f, int n, double* out) override;

  void AllocateState(int* next) override;
  // The second layout is the same as the first and claims four slots too.
  void AllocateState2(int* next) override { AllocateState(next); }
  double InitState(IntegrationContext& context, Vector<double>& state, double v) override;
  void SetStartResistances() override;
  int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) override;
  void ApplyFastlock(FastlockContext& fastlock, Vector<double>& state) override;
  double GetOutputVoltage(const Vector<double>& state) override { return state[nodeD]; }

  // Call this after a component or c4Eff has changed; nothing else refreshes the terms below.
  void ComputeCoefficients(bool forceInactive);
  // clampedAt: the rail voltage holding the phase-detector node; null while linear.
  int StepBackwardEuler(IntegrationContext& context, double* next, const double* old,
                        const double* clampedAt);

  double GetC4Effective() const { return c4Eff; }
  double GetR1Effective() const { return r1Eff; }

  ELDouble C1, R1, R1a, C2, R2, C3, R3, C4;

 private:
  bool HasR1a() const { return subtype == kParallelSwitch; }
  double EffectiveR1(bool active) const;
  void SynthesizeFromComponents(YARecalcManager* run);
  void SynthesizeDesign();

  // After synthesis this includes the VCO input capacitance, so it can be larger than C4.
  double c4Eff = 0;
  // Denominator terms for powers one to four of j·f, with f in Hz.
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
  double zNumReal = 0, zNumImag = 0;
  double noiseR1 = 0, noiseR2 = 0, noiseR3 = 0;
  double r1Eff = 0;
  int nodeA = 0, nodeB = 1, nodeC = 2, nodeD = 3;
  // The backward-Euler coefficients of the last step and what they came from.
  struct StepCoefficients {
    // The size must equal the number of values passed to Changed in StepBackwardEuler.
    StepKey<10> key;
    double g = 0, l = 0, o = 0, gp = 0, m = 0, h = 0, lp = 0, d = 0, den = 0, charge = 0;
  } step_;
};
