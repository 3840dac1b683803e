// LoopFilterP3C: the passive third-order filter: C1, the R1-C2 zero branch and an R2-C3 section, with
// switched fastlock resistors and a reversed form (with or without a diode pair across R2).
#pragma once

#include "design/LoopFilterType.h"
#include "foundation/StepKey.h"
#include "loopfilter/PassiveLoopFilter.h"

class LoopFilterP3C : public PassiveLoopFilter {
 public:
  static constexpr int kArchiveVersion = 2;
  static constexpr int kFamily = 2;
  // Subtypes: plain; parallel R1a; series R1a; parallel R1a and R2a; series R1a and parallel R2a;
  // reversed; reversed with the diode pair.
  static constexpr int kPlain = 0, kParallelSwitch = 1, kSeriesSwitch = 2, kParallelSwitches = 3,
                       kSeriesSwitches = 4, kReversed = 16, kReversedDiode = 17;
  static constexpr int kErrorUnrealisable = 1503;
  // The diode pair across R2: saturation current (A) and thermal voltage (V).
  static constexpr double kDiodeIs = 1e-9, kDiodeVt = 0.026;
  static constexpr int kMaxDiodeIterations = 7;

  LoopFilterP3C(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                LoopFilterHost* system);
  ~LoopFilterP3C() override;

  int ExportEvalBoard(EvalBoard& board) override;
  int GetEvalBoardNetlist(std::string& text) override;
  void Serialize(platform::Archive& ar) override;

  void Synthesize(YARecalcManager* run) override;
  void ImpedanceGrid(const double* f, int n, std::complex<double>* out) override;
  void NoiseDensityGrid(const double* f, int n, double* out) override;

  void AllocateState(int* next) override;
  void AllocateState2(int* next) override { AllocateState(next); }
  double InitState(IntegrationContext& context, Vector<double>& state, double v) override;
  void SetStartResistances() override;
  int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) override;
  void ApplyFastlock(FastlockContext& fastlock, Vector<double>& state) override;
  double GetOutputVoltage(const Vector<double>& state) override;
  void FillStateMatrix(Vector<Vector<double>>& m, Vector<double>& u) override;

  void ComputeCoefficients(bool forceInactive);
  // The fraction C3eff/Ctot: the root of its cubic that the subtype can realise.
  double SolveCapacitorFraction(double t2, double cr, double s, double p) const;
  // V + a·2·Is·sinh(V/Vt) = g by Newton's method; the iterations used go to iterations.
  static double SolveDiodeVoltage(double g, double a, int* iterations = nullptr);
  // One step of each form; clampedAt is the rail voltage that holds the
  // phase-detector node, or null while the output is linear.
  int StepBackwardEuler(IntegrationContext& context, double* next, const double* old,
                        const double* clampedAt);
  int StepBackwardEulerReversed(IntegrationContext& context, double* next, const double* old,
                                const double* clampedAt);
  int StepBackwardEulerDiode(IntegrationContext& context, double* next, const double* old,
                             const double* clampedAt);

  bool IsReversed() const { return subtype == kReversed || subtype == kReversedDiode; }
  double GetC1Effective() const { return c1Eff; }
  double GetC3Effective() const { return c3Eff; }
  double GetR1Effective() const { return r1Eff; }
  double GetR2Effective() const { return r2Eff; }

  ELDouble C1, R1, R1a, C2, R2, R2a, C3;

 private:
  bool HasR1a() const { return subtype >= kParallelSwitch && subtype <= kSeriesSwitches; }
  bool HasR2a() const { return subtype == kParallelSwitches || subtype == kSeriesSwitches; }
  bool SeriesR1a() const { return subtype == kSeriesSwitch || subtype == kSeriesSwitches; }
  void DefineForSubtype();
  void EffectiveResistances(bool active);
  void SynthesizeFromComponents(YARecalcManager* run);
  void SynthesizeDesign(YARecalcManager* run);
  // The current the phase detector would push into the filter with its node at vc.
  double ClampedCurrent(const IntegrationContext& context, double vc, const double* old) const;

  double c3Eff = 0, c1Eff = 0;
  double zReal = 0, zImag = 0, a1 = 0, a2 = 0;
  double noiseR1 = 0, noiseR2 = 0, shapeR1 = 0, shapeR2 = 0;
  double r1Eff = 0, r2Eff = 0;
  int nodeA = 0, nodeB = 1, nodeC = 2;
  // The standard form's backward-Euler coefficients of the last step and what they came from.
  struct StepCoefficients {
    StepKey<8> key;
    double g = 0, h = 0, l = 0, m = 0, d = 0, e = 0, den = 0, charge = 0;
  } step_;
  // The reversed form's, likewise.
  struct ReversedCoefficients {
    StepKey<7> key;
    double g = 0, f = 0, cc = 0, b = 0, den = 0, charge = 0;
  } reversedStep_;
};
