// LoopFilterA_DPFD: the active loop filter of phase detectors with two complementary outputs, nine subtypes.
#pragma once

#include <complex>

#include "design/LoopFilterType.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/YAOpAmp.h"

// A differential op-amp integrator behind two mirrored RC pre-filters.
// Subtypes 1 to 3 take voltage outputs, 4 to 6 current sources into a load
// resistor R1, 7 to 9 add a series resistor Rx; within each group the
// structure is pre-filter only, pre-filter plus an R3/C3 post-filter, or
// pre-filter plus a feedback pole (C3 across R2).
class LoopFilterA_DPFD : public LoopFilter {
 public:
  static constexpr int kArchiveVersion = 5;
  static constexpr int kFamily = 4;
  enum Component { C1, R1, C2, R2, C3, R3, Rx, kComponentCount };
  enum Structure { kPreFilter, kPostFilter, kFeedbackPole };
  // Output flags (stored in the document).
  static constexpr int kCurrentOutputs = 0x1;
  static constexpr int kLoadResistor = 0x2;
  // Entries of the state vector, see AllocateState.
  enum Entry { S0, S1, S2, S3, S4, S5, S6, S7, kEntryCount };
  // 4kT at 300 K; the input resistors count twice, one of each half.
  static constexpr double kFourKT300 = 1.656e-20;

  // The coefficients of the response and noise, and the component copies the
  // time step uses; all taken by the last synthesis.
  struct Coefficients {
    double g = 0, a = 0, b = 0, c = 0, d = 0;
    double tau1 = 0, tau2 = 0, tau3 = 0;
    double nR1 = 0, nRx = 0, nR2 = 0, nR3 = 0;
    double ra = 0, r1 = 0, r2 = 0, c1 = 0, c2 = 0, c3 = 0;
  };

  LoopFilterA_DPFD(LoopFilterContext& ctx, const LoopFilterType& entry, YADataSource* source,
                   LoopFilterHost* system);
  ~LoopFilterA_DPFD() override;

  // Puts the nine catalogue records at the head of the catalogue.
  static void RegisterTypes();

  int GetSubtype() const { return subtype; }
  Structure GetStructure() const { return static_cast<Structure>((subtype - 1) % 3); }
  int GetOutputFlags() const { return outputFlags; }
  int GetPoleCount() const { return poleCount; }
  int GetComponentRowCount() const { return componentRowCount; }
  bool HasSeriesResistor() const { return subtype >= 7; }
  bool HasCurrentOutputs() const { return subtype >= 4; }
  const Coefficients& GetCoefficients() const { return k; }
  const int* GetStateIndexes() const { return index; }
  // The coefficients from the present components.
  void ComputeCoefficients();

  // Parameter traffic and modes.
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  void SetEditableForMode() override;
  int ValidateParameters(int id) override;

  // Components, schematic, rows.
  YAOpAmp* GetOpAmp() override { return &opAmp; }
  int ListComponents(Vector<ELDouble*>& out) override;
  int SnapToPreferredValues(int code, int arg) override;
  int BindSchematicText(LoopFilterValueViews* schematic) override;
  int UnbindSchematicText(LoopFilterValueViews* schematic) override;
  void AddParameterRows(EdListRows* list, int parent) override;
  void RemoveParameterRows() override;
  double GetDCErrorVoltage() override { return 0.0; }
  // Current-source outputs become the equivalent voltage levels behind R1.
  void AddDCError(IntegrationContext& context) override;

  // Design.
  void Synthesize(YARecalcManager* run) override;

  // Frequency domain.
  std::complex<double> Impedance(double f) override;
  void ImpedanceRange(const YARange& range, Vector<std::complex<double>>& out) override;
  double OutputNoiseDensity(double f) override;

  // Time domain.
  void AllocateState(int* next) override;
  double InitState(IntegrationContext& context, Vector<double>& state, double v) override;
  int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old) override;
  void ApplyFastlock(FastlockContext&, Vector<double>&) override {}
  void WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) override;
  double GetOutputVoltage(const Vector<double>& state) override;

  // Design record and archive.
  void ApplyPLLContext(PLLContext& context, int arg) override;
  void FillOpAmpData(PLLContext& context) override;
  void Serialize(platform::Archive& ar) override;

  ELDouble components[kComponentCount];
  ELDouble& Part(Component c) { return components[c]; }
  double Value(Component c) const { return components[c].Value(); }
  YAOpAmp opAmp;

 private:
  // The components of the subtype in the order of its rows.
  int RowComponents(Component* out) const;
  double NoiseTerm(const ELDouble& r, double fourKT) const;
  int OutputEntry() const { return index[GetStructure() == kPostFilter ? S4 : S6]; }

  int subtype = 1;
  int poleCount = 1;
  int outputFlags = 0;
  int componentRowCount = 4;
  int index[kEntryCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
  Coefficients k;
  EdListRow* opAmpRow = nullptr;
  EdListRow* componentRows[7] = {};
};
