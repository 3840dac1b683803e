// LoopFilterP2C: the passive second-order filter: C1 at the output node, a series R1-C2 branch, switched
// fastlock resistor forms and a form with the chip's series resistance Rx.
#pragma once

#include <cstdint>

#include "dataflow/YAStringSource.h"
#include "design/LoopFilterType.h"
#include "foundation/StepKey.h"
#include "loopfilter/PassiveLoopFilter.h"

class LoopFilterP2C : public PassiveLoopFilter {
 public:
  static constexpr int kArchiveVersion = 3;
  static constexpr int kFamily = 1;
  // Subtypes.
  static constexpr int kPlain = 0, kParallelSwitch = 1, kSeriesSwitch = 2, kSeriesResistance = 4;
  // Bits of the flag word.
  static constexpr std::uint32_t kCapacitorsExchanged = 0x1, kExchangedBinding = 0x2, kRxForm = 0x4;
  // The series resistance a new series-resistance filter starts with.
  static constexpr double kDefaultRx = 499.0;
  static constexpr int kErrorRxTooLarge = 1617;

  LoopFilterP2C(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                LoopFilterHost* system);
  ~LoopFilterP2C() override;

  int ExportEvalBoard(EvalBoard& board) override;
  int GetEvalBoardNetlist(std::string& text) override;
  int BindSchematicText(LoopFilterValueViews* schematic) override;
  int UnbindSchematicText(LoopFilterValueViews* schematic) override;
  void ApplyPLLContext(PLLContext& context, int arg) override;
  void Serialize(platform::Archive& ar) override;

  void Synthesize(YARecalcManager* run) override;
  void ImpedanceGrid(const double* f, int n, std::complex<double>* out) override;
  void NoiseDensityGrid(const double* f, int n, double* out) override;

  void AllocateState(int* next) override;
  double InitState(IntegrationContext& context, Vector<double>& state, double v) override;
  void SetStartResistances() override;
  int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) override;
  void ApplyFastlock(FastlockContext& fastlock, Vector<double>& state) override;
  double GetOutputVoltage(const Vector<double>& state) override { return state[nodeA]; }

  // Impedance and noise coefficients from the components; forceInactive
  // takes fastlock as off whatever the chip says.
  void ComputeCoefficients(bool forceInactive);
  void StepBackwardEuler(IntegrationContext& context, double* next, const double* old);
  void SynthesizeRxComponents(YARecalcManager* run);
  void SynthesizeRxDesign();
  // Row labels "C1"/"C2" the right way round for the chip's schematic.
  void RelabelCapacitors();

  std::uint32_t GetFlags() const { return flagWord; }
  double GetRx() const { return rx; }
  void SetRx(double ohms) {
    rx = ohms;
    ShowRx();
  }
  double GetC1Effective() const { return c1Eff; }
  double GetR1Effective() const { return r1Eff; }

  ELDouble C1, R1, C2, R1a;

 private:
  bool HasSwitch() const { return subtype == kParallelSwitch || subtype == kSeriesSwitch; }
  void DefineForSubtype();
  // R1eff for the given fastlock state.
  double EffectiveR1(bool fastlockActive) const;
  void SynthesizeFromComponents(YARecalcManager* run);
  void SynthesizeDesign(YARecalcManager* run);
  // C1 = C1eff less the parasitics; refuses a negative one.
  void SetC1FromEffective(double c1Effective);
  // The schematic's "Rx" label shows the series resistance, a plain number of the filter, not a parameter.
  void ShowRx();

  std::uint32_t flagWord = 0;
  double rx = 0;
  YAStringSource rxText;
  double c1Eff = 0;
  double zReal = 0, zImag = 0, tau = 0;
  double r1Eff = 0;
  int nodeA = 0, nodeB = 1;
  double noiseR1 = 0, shapeR1 = 0;
  // The backward-Euler coefficients of the last step and what they came from.
  struct StepCoefficients {
    StepKey<6> key;
    double a = 0, b = 0, den = 0, charge = 0;
  } step_;
};
