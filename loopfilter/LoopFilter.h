// LoopFilter: the base of every loop-filter topology: design mode, design parameters, rows, design and
// archive.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAUpdateSource.h"
#include "foundation/Vector.h"

class EdListRow;
class EdListRows;
class EvalBoard;
class FastlockContext;
class IntegrationContext;
class LoopFilterContext;
class LoopFilterHost;
class LoopFilterValueViews;
class PLLContext;
class YADataSource;
class YARange;
class YARecalcManager;
class YAOpAmp;
namespace platform {
class Archive;
}

// The tie of one physical RC section of a topology to one of the design poles.
struct PoleAssignment {
  std::string label;  // the name the bound pole parameter takes, such as "Pole (R3C3)"
  std::string role;   // such as "Post Filter"
  int pole = -1;      // 1 "Pole Loc.", 2 "Pole 2 Loc.", 3 "Pole 3 Loc."
  ELDouble* bound = nullptr;

  // The bound parameter's value; 1.0 when unbound.
  double GetFrequency() const { return bound ? bound->Value() : 1.0; }
  // Sets the bound parameter with notification; nothing when unbound.
  void SetFrequency(double f) {
    if (bound) bound->SetValue(f, 1);
  }
};

// The VCO gain the system used in the last open-loop gain factor it gave.
struct VCOGainRecord {
  static constexpr std::uint32_t kValid = 0x1;   // Kv and VCO frequency valid
  static constexpr std::uint32_t kKvOnly = 0x2;  // Kv only
  std::uint32_t flags = 0;
  double kv = 0;            // Hz/V
  double vcoFrequency = 0;  // Hz
};

// How the filter was designed with respect to the VCO gain; the report reads it.
struct DesignKvNote {
  static constexpr std::uint32_t kOneFrequency = 0x1;  // designed at one VCO frequency
  static constexpr std::uint32_t kAverageKv = 0x2;     // designed with an average Kv
  std::uint32_t flags = 0;
  double kv = 0;
  double vcoFrequency = 0;
};

// The loop-filter manager owns one filter at a time. It calls Design and then
// Synthesize when design values changed (change mask 2 or 4), Synthesize
// alone for a component change (mask 8). A topology derives from this class,
// sets its presence flags, pole assignments and components in its
// constructor, and overrides the operations that concern its components.
// The filter signals its changes through the data source: mask 2 a design
// value, 4 the design mode, 8 a component.
class LoopFilter : public YAUpdateSource {
 public:
  static constexpr int kArchiveVersion = 3;
  static constexpr int kRecalcCode = 1503;  // loop-filter parameter messages

  // Design modes.
  static constexpr int kPhaseMargin = 0;
  static constexpr int kPoleZero = 1;
  static constexpr int kComponents = 2;
  // Bits of the option word.
  static constexpr int kPoleZeroBarred = 0x1;
  // Parameter ids; ids from 10 up belong to the topology.
  static constexpr int kIdMode = 1, kIdBandwidth = 2, kIdPhaseMargin = 3, kIdZero = 4, kIdPole = 5,
                       kIdPole2 = 6, kIdPole3 = 7, kIdQ = 9;
  // Change masks.
  static constexpr std::uint32_t kChangedDesign = 2, kChangedMode = 4, kChangedComponent = 8;
  // The broadcast code of "&Build": components to preferred values.
  static constexpr int kSnapToPreferred = 105;
  // 4kT of the noise-limited resistance.
  static constexpr double kFourKT = 1.656e-20;

  // A context in Components mode starts the filter in Phase Margin mode.
  LoopFilter(LoopFilterContext& ctx, YADataSource* source, LoopFilterHost* system);
  ~LoopFilter() override;
  LoopFilter(const LoopFilter&) = delete;
  LoopFilter& operator=(const LoopFilter&) = delete;

  // --- Parameter traffic ---
  // Ids 1 to 9: the mode re-read (mask 4) or a design value validated (mask 2).
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  // Editable state of the design parameters (and the topology's components) for the mode.
  virtual void SetEditableForMode();

  // --- Commands and queries of the manager, the schematic and the report ---
  // Base: "Eval boards not available for this filter", 0.
  virtual int ExportEvalBoard(EvalBoard& board);
  virtual int GetEvalBoardNetlist(std::string& text);
  // The op-amp model of an active filter; null otherwise.
  virtual YAOpAmp* GetOpAmp();
  // "&Build": Components mode, then the components to preferred values.
  virtual void Build();
  virtual void ShowSpecialHelp() {}
  virtual void ForceComponentsMode() {}
  // -1 for an inverting filter (multiplies the loop gain in Design).
  virtual int GetSign() { return 1; }
  // With q: writes the Q ratio there and returns the ratio of a complex second
  // pole to the bandwidth; without: the ratio of a real second pole.
  virtual double GetPoleRatios(double* q);
  // The component parameters of the topology, and their count.
  virtual int ListComponents(Vector<ELDouble*>& out) = 0;
  // Adds the filter's DC error current to the context's leakage current.
  virtual void AddDCError(IntegrationContext& context);
  virtual double GetDCErrorVoltage() { return 0.0; }
  virtual double GetLargestCapacitor() { return 0.0; }
  // Broadcast code and argument to the components; 105 also snaps them.
  virtual int SnapToPreferredValues(int code, int arg);
  virtual int BindSchematicText(LoopFilterValueViews* schematic);
  virtual int UnbindSchematicText(LoopFilterValueViews* schematic);

  // --- Frequency domain ---
  // Transimpedance Z(f) in V/A; the loop gain is Z(f) times the host's gain factor.
  virtual std::complex<double> Impedance(double f);
  // Z at every point of range into out, which the caller has sized.
  virtual void ImpedanceRange(const YARange& range, Vector<std::complex<double>>& out);
  // Output noise voltage density squared, V²/Hz.
  virtual double OutputNoiseDensity(double f);
  // Z and the noise density at n frequencies in one call: the grid form the
  // analyses use on every edit. The base loops over the single-point forms.
  virtual void ImpedanceGrid(const double* f, int n, std::complex<double>* out);
  virtual void NoiseDensityGrid(const double* f, int n, double* out);

  // --- Time domain (state entries in one vector shared by the whole loop) ---
  virtual void AllocateState(int* next) { (void)next; }
  virtual void AllocateState2(int* next) { (void)next; }
  // Starts the filter's entries of state at the tuning voltage v; returns the
  // phase-detector-side voltage.
  virtual double InitState(IntegrationContext& context, Vector<double>& state, double v);
  virtual void SetStartResistances() {}
  // The linear state equations dv/dt = M·v + u·i of the filter's nodes, written
  // at the filter's state positions; nothing for most topologies.
  virtual void FillStateMatrix(Vector<Vector<double>>& m, Vector<double>& u);
  // One step from old to new state; 1 accepted, 0 to be repeated shorter.
  virtual int TimeStep(IntegrationContext& context, Vector<double>& next, const Vector<double>& old);
  virtual void ApplyFastlock(FastlockContext& context, Vector<double>& state);
  virtual void WriteOutputVoltage(IntegrationContext& context, const Vector<double>& state);
  virtual double GetOutputVoltage(const Vector<double>& state) {
    (void)state;
    return 0.0;
  }

  // --- Design, synthesis, rows, design record, archive ---
  // Poles and zero from bandwidth and phase margin, or the reverse; XRecalc on failure.
  void Design(YARecalcManager* run);
  // Component values from the design; nothing in the base.
  virtual void Synthesize(YARecalcManager* run);
  virtual void AddParameterRows(EdListRows* view, int parent);
  virtual void RemoveParameterRows();
  virtual void FillLoopFilterContext(LoopFilterContext& ctx);
  // Checks parameter id (every parameter with -1); 0 refuses the edit of id.
  virtual int ValidateParameters(int id);
  virtual void ApplyPLLContext(PLLContext& context, int arg);
  virtual void FillOpAmpData(PLLContext& context);
  // The base part of every filter's record; loading leaves mode and rows as read.
  virtual void Serialize(platform::Archive& ar);

  // --- Non-virtual services ---
  // 0, 1 or 2; -1 takes the mode from the text of the "Specify:" choice.
  int SetDesignMode(int mode);
  void BuildDesignModeChoices();
  void ApplyPoleAssignments();
  int IsDesignDriven() const { return designMode != kComponents ? 1 : 0; }
  // Without notifying the owner (the jitter sweep).
  void SetLoopBandwidth(double f) { loopBandwidth.SetValue(f, 1); }
  // The 0 dB crossing of the loop gain; the phase margin there to phaseMargin.
  double FindLoopBandwidth(YARecalcManager* run, double* phaseMargin);
  // The resistance whose thermal noise equals the in-band noise at the bandwidth.
  double GetNoiseLimitedResistance();
  // The lowest frequency the downward bandwidth search tries.
  static constexpr double kLowestSearchFrequency = 1e-6;

  YADataSource* GetDataSource() const { return source; }
  LoopFilterHost* GetSystem() const { return system; }
  int GetDesignMode() const { return designMode; }
  VCOGainRecord& GetVCOGainRecord() { return vcoGain; }
  DesignKvNote& GetDesignKvNote() { return designKv; }

  // The design parameters and the mode choice, read and written by the
  // topologies, the manager and the analyses.
  ELModel modeChoice;
  ELDouble loopBandwidth, phaseMargin, zero, pole, pole2, pole3, q;

 protected:
  // Loads through body; when body throws, every parameter gets back what it
  // held before and the error goes on (a truncated record changes nothing).
  template <class Body>
  void LoadKeepingOnFailure(Body body);
  void Changed(std::uint32_t mask);
  // The loop gain G(f)·Z(f).
  std::complex<double> LoopGain(double f);

  YADataSource* source;        // not owned
  LoopFilterHost* system;      // not owned
  EdListRows* view = nullptr;  // not owned; null until rows are added
  EdListRow* rows[8] = {};
  EdListRow* qRow = nullptr;
  int designMode = kPhaseMargin;
  int optionBits = 0;
  int pole2Present = 0;
  int pole3Present = 0;
  int qPresent = 0;
  int poleAssignmentCount = 0;
  PoleAssignment poleAssignments[3];
  VCOGainRecord vcoGain;
  DesignKvNote designKv;

 private:
  std::vector<std::uint8_t> BackupBytes();
  // Reads the kept bytes back once; a state that does not read back stays as far as it got, and the
  // error of the load that failed is the one reported.
  void RestoreFrom(const std::vector<std::uint8_t>& bytes);
  bool keeping_ = false;
  ELDouble* PoleParameter(int number);
};

template <class Body>
void LoopFilter::LoadKeepingOnFailure(Body body) {
  // Only the outermost load keeps: a topology's load runs the base's inside it, and the restore
  // reads the kept bytes while still keeping, so it never starts another keep of its own.
  if (keeping_) {
    body();
    return;
  }
  const std::vector<std::uint8_t> before = BackupBytes();
  keeping_ = true;
  try {
    body();
  } catch (...) {
    RestoreFrom(before);
    keeping_ = false;
    throw;
  }
  keeping_ = false;
}
