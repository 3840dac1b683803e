// LoopFilterA_CP: the active charge-pump loop filter, one class for its 19 op-amp topologies.
#pragma once

#include <complex>
#include <vector>

#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/YAOpAmp.h"

class LoopFilterA_CP : public LoopFilter {
 public:
  static constexpr int kArchiveVersion = 7;
  // Indices of the components, in the order of the components array.
  enum Component { C1, R1, R1a, C2, R2, C3, R3, R4, L1, C4, C5, C6, R5, R6, kComponentCount };
  // 4kT of the resistor noise of this filter.
  static constexpr double kFourKT = 1.656e-20;
  // Recalculation errors of the synthesis.
  static constexpr int kErrorZeroLoopGain = 1505, kErrorInternal = 1600, kErrorVCOCapacitance = 1608,
                       kErrorPDCapacitance = 1612, kErrorSwitch1 = 1614, kErrorSwitch3 = 1615;

  // Transimpedance and noise description built from the components by
  // BuildResponseCoefficients; Impedance and the noise density read only these.
  struct Response {
    int order = 0;          // 1, 2, 3 or 99 (the network of types 21 and 22)
    int numeratorZero = 0;  // N(f) times (1 + j·f·Kz)
    double Kn = 0, Ki = 0, T1 = 0, A2 = 0, B3 = 0, A3 = 0, Kz = 0;
    double NR[5] = {};  // resistor noise densities NR1..NR5, V²/Hz (or A²/Hz)
    // Products of the noise density, by the types that use them.
    double ki2 = 0, kn2 = 0, t1sq = 0;
    double r2c2sq = 0;   // (2π·R2·C2)²
    double inputsq = 0;  // (2π·(R1 + R2)·C1C2/(C1 + C2))²
    double cratio2 = 0;  // ((C1 + C2)/C2)²
    double r3c3sq = 0;   // (2π·R3·C3Total)²
    double fbsq = 0;     // (2π·R2eq·C3eq)²
    double r3c4sq = 0;   // (2π·R3·C4Total)²
    double fbsum = 0;    // 2π·R2eq·(C3eq + C2eq)
    double fbsumsq = 0;  // its square
    double c2r1e = 0, tauIn = 0, c3r2 = 0;
    double diffNR1 = 0;    // 2·(C2/(C2 + C1Total))²·NR1
    double switchedH = 0;  // (R2²·NR3 + Rs²·NR2)/(R2 + Rs)² while fastlock is active
    double kz2nr3 = 0;     // Kz²·NR3
  };
  // Values that synthesis derives and the response and time steps read.
  struct Derived {
    double c1Total = 0, c3Total = 0, c4Total = 0, c6Total = 0;
    double r1Effective = 0, amplifierGain = 0;
    double r2eq = 0, c2eq = 0, c3eq = 0;  // feedback network: C2eq in series with (R2eq || C3eq)
    double r6Copy = 0;
    double switchedConductance = 0;  // 1/(R3 + r3) while fastlock is active (types 21, 22)
    double rs = 0;                   // R3 plus the switch-3 resistance while fastlock is active
  };

  LoopFilterA_CP(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                 LoopFilterHost* system);
  ~LoopFilterA_CP() override;

  int GetType() const { return type; }
  // 1 for an RC post filter after the op amp (types 3, 9, 12 to 17), 2 for RLC (18 to 20), else 0.
  void SetPostFilterKind();
  int GetPostFilterKind() const { return postFilterKind; }
  // From the present components; flag 0 takes the chip's fastlock state, 1 counts it inactive.
  void BuildResponseCoefficients(int flag);
  const Response& GetResponse() const { return response; }

  // Parameter traffic and modes.
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  void SetEditableForMode() override;
  int ValidateParameters(int id) override;
  void ShowSpecialHelp() override;
  void ForceComponentsMode() override;

  // Components, schematic, rows.
  YAOpAmp* GetOpAmp() override { return &opAmp; }
  int GetSign() override;
  int ListComponents(Vector<ELDouble*>& out) override;
  int SnapToPreferredValues(int code, int arg) override;
  int BindSchematicText(LoopFilterValueViews* schematic) override;
  int UnbindSchematicText(LoopFilterValueViews* schematic) override;
  void AddParameterRows(EdListRows* view, int parent) override;
  void RemoveParameterRows() override;
  // The op amp's input currents, amperes: |offset| + |bias|.
  double GetDCErrorVoltage() override;
  // The time simulation's leakage becomes |leakage| plus that error.
  void AddDCError(IntegrationContext& context) override;

  // Frequency domain.
  std::complex<double> Impedance(double f) override;
  void ImpedanceRange(const YARange& range, Vector<std::complex<double>>& out) override;
  double OutputNoiseDensity(double f) override;
  void ImpedanceGrid(const double* f, int n, std::complex<double>* out) override;
  void NoiseDensityGrid(const double* f, int n, double* out) override;

  // Synthesis: components from the design, or in Components mode the design from the components.
  void Synthesize(YARecalcManager* run) override;

  // Time domain. The entries of the state vector by role; -1 for a role the type lacks.
  struct StepState {
    int index[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    double vref = 0;       // the op amp's reference input: the middle of the PD compliance range
    int switchClosed = 0;  // fastlock switch of the difference-amplifier types
    int switchWasClosed = 0;
    double rsw = 0;  // PD node to C2 node while stepping (types 10, 11, 21, 22)
    double rs3 = 0;  // R3 plus the switch-3 resistance
    int last = -1;   // the highest entry taken
    // Coefficients of the linear step for the step length cachedStep (0: none); the components do not
    // change during a run, and the start and fastlock switching clear them.
    double cachedStep = 0;
    double cache[12] = {};
  };
  void AllocateState(int* next) override;
  double InitState(IntegrationContext& context, Vector<double>& state, double v) override;
  void SetStartResistances() override;
  // Backward Euler only: any other method is refused with XRecalc.
  int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) override;
  void ApplyFastlock(FastlockContext& context, Vector<double>& state) override;
  void WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) override;
  double GetOutputVoltage(const Vector<double>& state) override;
  const StepState& GetStepState() const { return step; }

  // Design record and archive.
  void ApplyPLLContext(PLLContext& context, int arg) override;
  void FillOpAmpData(PLLContext& context) override;
  void Serialize(platform::Archive& ar) override;

  // The components in the order of the Component enumeration.
  ELDouble components[kComponentCount];
  ELDouble& Part(Component c) { return components[c]; }
  double Value(Component c) const { return components[c].Value(); }
  YAOpAmp opAmp;
  Derived derived;

 protected:
  // The components the topology shows, in the order of its rows.
  const std::vector<Component>& ShownComponents() const;
  std::complex<double> NetworkImpedance(double f) const;
  // The resistance between the PD node and C2 of the charge-pump types, with the fastlock switch
  // closed or open (switch1: the switch-1 resistance); R1 for the others.
  double ZeroBranchResistance(bool fastlock, double switch1) const;
  double NoiseAt(double f, double E, double I) const;
  double NetworkNoise(double f, double d) const;
  void SetTopology();
  void DefineComponents();
  void ApplyTopologySettings();

  int type = 0;
  int postFilterKind = 0;
  Response response;
  EdListRow* opAmpRow = nullptr;
  EdListRow* componentRows[13] = {};
  int componentRowCount = 0;
  Vector<double> rangePoints;  // scratch of ImpedanceRange, kept between calls
  StepState step;

 private:
  friend class ACPSynthesis;
  friend class ACPTimeStep;
};
