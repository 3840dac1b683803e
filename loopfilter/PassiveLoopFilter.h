// PassiveLoopFilter: what every passive topology shares: its component table, rows, checks, snapping,
// schematic texts, fastlock switched resistors, thermal noise and parasitic-capacitance failures.
#pragma once

#include <complex>
#include <cstdint>
#include <string>

#include "loopfilter/LoopFilter.h"

class FastlockContext;

class PassiveLoopFilter : public LoopFilter {
 public:
  // 4kT of the passive networks, at 290 K.
  static constexpr double kFourKT = 4.0 * 1.38e-23 * 290.0;
  // What a capacitor that synthesis cannot realise is left at.
  static constexpr double kUnrealisedCapacitor = 1e-15;
  // Recalculation errors of a design that a parasitic capacitance spoils.
  static constexpr int kErrorVCOCapacitance = 1608, kErrorPDCapacitance = 1612, kErrorBothCapacitances = 1613;
  static constexpr int kErrorZeroLoopGain = 1505, kErrorInternal = 1600;
  static constexpr int kMaxComponents = 8;

  enum Kind { kCapacitor, kResistor, kSwitchedResistor, kInductor };

  int GetSubtype() const { return subtype; }
  // The component with parameter id; null when the filter has none present.
  ELDouble* FindComponent(int id);

  // Ids below 10 go to the base; the topology's ids are validated and, when
  // accepted, signal a component change.
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  void SetEditableForMode() override;
  void AddParameterRows(EdListRows* view, int parent) override;
  void RemoveParameterRows() override;
  int ListComponents(Vector<ELDouble*>& out) override;
  double GetLargestCapacitor() override;
  int SnapToPreferredValues(int code, int arg) override;
  int BindSchematicText(LoopFilterValueViews* schematic) override;
  int UnbindSchematicText(LoopFilterValueViews* schematic) override;
  int ValidateParameters(int id) override;

  // One point is the grid of one: each topology writes its response once, as a grid.
  std::complex<double> Impedance(double f) override;
  double OutputNoiseDensity(double f) override;
  void ImpedanceRange(const YARange& range, Vector<std::complex<double>>& out) override;
  void ImpedanceGrid(const double* f, int n, std::complex<double>* out) override = 0;
  void NoiseDensityGrid(const double* f, int n, double* out) override = 0;

  // The tuning voltage of state into the context (through its rail check).
  void WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state) override;

  static double Parallel(double a, double b) { return a * b / (a + b); }
  static bool NoiseOn(const ELDouble& r) { return (r.GetStateFlags() & ELDoubleFlags::NoiseOff) == 0; }
  // 4kT·R, or 0 with the resistor's noise off.
  static double VoltageNoise(const ELDouble& r) { return NoiseOn(r) ? kFourKT * r.Value() : 0.0; }
  // 4kT/R, or 0 with the resistor's noise off.
  static double CurrentNoise(const ELDouble& r) { return NoiseOn(r) ? kFourKT / r.Value() : 0.0; }

 protected:
  // lastId: the highest component id of the topology.
  PassiveLoopFilter(LoopFilterContext& ctx, YADataSource* source, LoopFilterHost* system, int subtype,
                    int lastId);

  // Defines a component and appends it to the table in row order. Absent
  // components keep their row (hidden) and take no part in anything else.
  void AddComponent(ELDouble& p, const char* name, int id, const char* units, double initial,
                    std::uint32_t flags, Kind kind, bool present, bool alwaysEditable = false);
  // The order in which ValidateParameters tests the components; zeroAllowed
  // names the one component that may be 0 (id, or 0 for none).
  void SetCheckOrder(std::initializer_list<int> ids, int zeroAllowed = 0);
  void SetHelpIdForComponents(int helpId);

  // The chip's fastlock state, read from the system (none: inactive).
  bool FastlockActive();
  // |K| at the bandwidth; XRecalc 1505 for zero gain.
  double GainMagnitudeAt(double f);
  double VCOCapacitance();
  double PDCapacitance();

  // The switched-resistor rules of synthesis for the designed zero resistance
  // rz and the chip's fastlock factor. A factor of 1 designs no switching
  // resistor: in parallel R1 takes rz and R1a keeps its value; in series R1 and
  // R1a together are rz (R1a 0 unless the user fixed it; 1503 when the user's
  // R1a leaves no R1), and run is told so once.
  void ApplyParallelSwitchRule(ELDouble& r1, ELDouble& r1a, double rz);
  void ApplySeriesSwitchRule(ELDouble& r1, ELDouble& r1a, double rz, YARecalcManager* run);
  void ApplySecondSwitchRule(ELDouble& r2, ELDouble& r2a);

  // The netlist lines "name = value\n" of the present components, in ids order given.
  void AppendNetlistLines(std::string& text, std::initializer_list<int> ids);

  // End of fastlock: the charge the chip hands over moves from C2 to C1.
  static void TransferCharge(const FastlockContext& fastlock, Vector<double>& state, int nodeC1, double c1,
                             int nodeC2, double c2, double share);

  struct Slot {
    ELDouble* param = nullptr;
    Kind kind = kCapacitor;
    bool present = false;
    bool alwaysEditable = false;
    EdListRow* row = nullptr;
  };
  Slot slots[kMaxComponents];
  int slotCount = 0;
  int checkOrder[kMaxComponents] = {};
  int checkCount = 0;
  int zeroAllowedId = 0;
  int subtype = 0;
  int lastComponentId = 0;
  Vector<double> rangePoints;  // scratch of ImpedanceRange, kept between calls
};
