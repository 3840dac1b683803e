// VCO: the model of the design's voltage-controlled oscillator: tuning laws, bands, noise, results, state.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "design/ParamValue.h"
#include "design/VCOBandPolynomial.h"
#include "design/VCOContext.h"
#include "foundation/Vector.h"
#include "models/NoiseIcon.h"
#include "models/OscillatorPhaseNoise.h"
#include "models/SimpleDivider.h"
#include "models/VCOCore.h"

class DividerSettings;
class EdListRow;
class EdListRows;
class ELStringView;
class ELVariable;
struct VCOLineStep;
class IntegrationContext;
class PLLContext;
class SchematicValueViews;
class SimpleIniFile;
class ModelHost;
class YAInterpolatingTable;
class YARange;
class YARealResult;

// Frequencies in Hz, voltages in V, Kv in Hz/V. `side` picks, where two bands
// or two Kv lines meet: 0 nominal, 1 the lower band, 2 the upper band.
class VCO : public YAWorkbookDocObject, public YAResultsSource {
 public:
  using MBT = VCOBandPolynomial;
  using MBT_VCO = VCOCore;

  // Flag word.
  static constexpr std::uint32_t kNoiseOff = 0x20;
  static constexpr std::uint32_t kUpperBandHalf = 0x40;
  static constexpr std::uint32_t kRegisterDivider = 0x80;
  static constexpr std::uint32_t kMakerVCO = 0x100;
  // Tuning laws.
  enum Law { kIdealKv = 0, kTwoPoint = 1, kTable = 2, kDatasheetKv = 3, kMultiband = 4 };
  // Multi-band option flags.
  static constexpr std::uint32_t MBO_AUTO_VCOSEL = 1;
  static constexpr std::uint32_t MBO_KMQ2483 = 2;
  static constexpr std::uint32_t MBO_TRANSITION_KV = 4;
  static constexpr std::uint32_t MBO_KSX5103 = 8;
  static constexpr std::uint32_t MBO_KSX5100 = 16;
  static constexpr std::uint32_t MBO_KSX5148 = 32;
  static constexpr std::uint32_t MBO_5V_VTUNE = 256;
  static constexpr std::uint32_t MBO_TUNING_BANDS_OVERLAP = 512;
  static constexpr std::uint32_t MBO_LOWBAND_PRIORITY = 1024;
  static constexpr std::uint32_t MBO_NO_DATA = 2048;
  // Change masks and report codes.
  static constexpr std::uint32_t kTuningChanged = 2, kNoiseChanged = 4;
  static constexpr int kReportCode = 1500;
  static constexpr int kStartFrequencyCode = 2002;
  // The stored form.
  static constexpr int kVersion = 15;
  // Icon cell images of the noise switch.
  static constexpr int kImageNoiseOff = 2, kImageNoiseOn = 3;

  VCO(const char* name, ModelHost* host, YAWorkbookDocObject* owner);
  ~VCO() override;

  // Advances the phase, voltage and frequency entries of the state by one step.
  virtual int Step(IntegrationContext& ctx, Vector<double>& now, const Vector<double>& before);
  // Step's own body (models/VCOStep.h), inline for a caller that knows the VCO is no derived one.
  int StepState(IntegrationContext& ctx, Vector<double>& now, const Vector<double>& before);
  // False unless the tuning law is a straight line and there is no mixer; then s takes the step of
  // method 0 with its choices made (models/VCOStep.h).
  bool GetLineStep(VCOLineStep& s) const;

  // ---- Tuning law (VCOTuningLaw.cpp).
  void RebuildTuningLawOptions();
  // -1 maps the choice's text to its law (0 when it names none).
  int SetTuningLaw(int code);
  int GetTuningLaw() const { return tuningLaw; }
  // Every step of a time simulation asks, so the straight laws answer inline.
  double GetFrequencyAtVoltage(double v) {
    if (!IsLineLaw()) return CurveFrequencyAtVoltage(v);
    const double f = LineFrequency(v);
    return f < 0 ? 0 : f;
  }
  int GetVoltageAtFrequency(double f, double* v);
  double GetTuningLawKv(double f, int side);
  double GetKv(double f, int side);
  double GetKvAtVoltage(double v);
  std::complex<double> GetGain(double f, double w) { return {0, -GetKv(f, 0) / w}; }
  int GetTuningSign() const;
  double GetMinTuningVoltage() const;
  void UpdateDerivedTuning();
  void LoadTuningData(const VCOContext& source);
  void UpdateDesignKv();

  // ---- External inductor and output matching (VCOOutputStage.cpp).
  // After a change of "L(ext)": false when it no longer covers the design's range and may not be fitted.
  bool UpdateExternalInductor(bool fit);
  void UpdateOutputMatching();
  void UpdateOutputPower();

  // ---- Design record, library re-read and settings export (VCOExchange.cpp).
  void ApplyContext(PLLContext& design, std::string& messages);
  void ApplyRecord(VCOContext& source, PLLContext* design);
  void ApplyIntegratedVCODivider(const VCOContext& chipVCO, PLLContext& design);
  void FillContext(PLLContext& design);
  void FillRecord(VCOContext& target) const;
  // Null for a custom VCO.
  VCOContext* GetLibraryRecord();
  std::string GetModelName() const { return vcoChoice.GetText(); }
  std::string GetLibraryName() const { return libraryFile; }
  bool CanEditInLibraryEditor() const;
  // 1 when the editor changed the library and the model was read again.
  int EditInLibraryEditor();
  void SubscribeToAnalysis();
  // The VCO has no section of its own in the chip-programming settings.
  void WriteSettingsSection(SimpleIniFile&) const {}

  // ---- Archive (VCOArchive.cpp). A record that cannot be read leaves the VCO as it was.
  virtual void Serialize(platform::Archive& ar);

  // ---- Rows, tuning bands, output divider and schematic labels (VCORows.cpp).
  void RebuildTuningBandOptions(VCOContext& source, double scale, bool fresh, bool all);
  // False when the VCO has no output divider.
  bool ApplyDividerSettings(const DividerSettings& s);
  void AddParameterRows(EdListRows* list, int parentRow);
  void UpdateParameterRows();
  void SetRowsExpanded(bool expand);
  void AttachSchematicViews(SchematicValueViews& schematic);
  void DetachSchematicViews(SchematicValueViews& schematic);

  // ---- Data flow (VCO.cpp).
  int CheckUpdate(int id) override;
  int ValidateInputs(int id) override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  void Calculate(YARecalcManager* run, int force) override;

  // ---- Multi-band VCOs (VCOMultiband.cpp, VCOCalibration.cpp).
  void LoadMultibandModel(const VCOContext& source);
  int FindCore(double f) const;
  int FindBand(double f, int side);
  void SelectBand(double f, int side);
  void SetSelectedBand(int i);
  int GetSelectedBand() const { return selectedBand; }
  int ReloadTuning();
  void InitSynthesizedBand();
  void BuildTransitionSegments();
  bool IsInBandTransition(double f, std::string& lowerName, std::string& upperName) const;
  bool HasNominalBandChoice() const;
  std::string GetBandName(int which) const;
  void SetTransitionNoiseFrequency(double f, int side);
  void AppendSelectionText(std::string& text, bool withDivider) const;
  bool IsMultiband() const { return tuningLaw == kMultiband; }
  int GetMultibandModel() const { return IsMultiband() ? mbModel : 0; }
  int GetMultibandModelArg1() const { return IsMultiband() ? mbArg1 : 0; }
  int GetMultibandModelArg2() const { return IsMultiband() ? mbArg2 : 0; }
  double GetBandSearchTrialFrequency(int step, double f);
  int GetMinBandSelectClockDivider() const;
  int GetBandSelectCycleFactor() const;
  int GetAuxBandSelectDivider() const;
  bool HasBandSelectTiming() const;
  void GetAdjacentBandFrequencies(double f, int side, double* f1, double* f2);
  bool StartAtCalibrationVoltage(bool enable, Vector<double>& state, double* V, double* f);
  std::string GetRFDividerBits(int ratio) const;
  bool GetRFDividerName(std::string& name) const;

  // ---- Phase noise and results (VCONoise.cpp, VCOResults.cpp).
  double GetPhaseNoiseAt(double f, int c) const;
  void GetPhaseNoiseCurve(const YARange& range, Vector<double>& curve, double* floor, int c) const;
  YARealResult& GetPhaseNoiseResult(YARealResult& result, double* floor, double* frequency, int c) const;
  int Notify(int id, int code, int arg) override;
  void Broadcast(int code, int arg) override;
  bool IsNoiseOff() const { return (flags & kNoiseOff) != 0; }
  YAResult* CreateResult(int type, int arg) override;
  // A given range is cloned; null takes the result's default range.
  YAResult* CreateResult(int type, const YARange* range);
  int CalculateResult(YAResult* result, int flag) override;
  double GetNoiseTitleFrequency() const;

  // ---- Time-domain state (VCOState.cpp).
  void AssignStateIndices(int& next);
  double SetStateFromVoltage(Vector<double>& s, double V);
  double SetStateFromFrequency(Vector<double>& s, double f);
  void UpdateVoltageState(const IntegrationContext& ctx, Vector<double>& s);
  // A run sizes its state vectors for every index it assigned: no range test on every pass.
  double GetFrequencyState(const Vector<double>& s) const { return s.data[q_]; }
  double GetPhaseState(const Vector<double>& s) const { return s.data[p_]; }
  void SetPhaseState(Vector<double>& s, double x) const { s.data[p_] = x; }
  void ShiftPhaseState(Vector<double>& s, int n) const;
  void SetMixing(bool on, double fLO) {
    mixing_ = on;
    fLO_ = fLO;
  }
  double GetMixedFrequency(double f) const { return mixing_ ? std::fabs(f - fLO_) : f; }

  // ---- Members.
  ModelHost* host;  // not owned; may be null
  std::uint32_t flags = 0;
  std::string libraryFile;
  int libraryFileEditable = 0;
  ELModel vcoChoice;
  std::uint32_t libraryStamp = 0;
  int kind = 0;
  std::string notes;
  VCOContext record;
  ELModel tuningLawChoice;
  int tuningLaw = kIdealKv;
  ELModel rfDiv;
  ELDouble kvTemp;
  ELModel tuningBand;
  int tuningBandsFlag = 0;
  int designKvFlag = 0;
  double designKv = 0;
  Vector<double> designKvTable;  // pairs f, Kv
  ParamValue tempData, designKvData, designKvTemp1, designKvTemp2;
  double spareValue = 0;
  ELDouble kv, f0, v0, v1, f1, v2, f2;
  YAInterpolatingTable* tuningTable = nullptr;  // owned through the symbol tree
  // Multi-band data.
  std::uint32_t mbOptions = 0;
  int mbModel = 0;
  ParamValue mbModelData;
  int mbArg1 = 0, mbArg2 = 0;
  double bandClockLimit = 0;
  double secondClockLimit = 0;
  double calibrationVoltage = 0;
  double synthBandVoltage = 0;
  Vector<MBT> bands;
  int selectedBand = 0;
  int analysisBand = 0;
  double vcoFrequency = 0;
  int coreFirstBand = 0, coreBandCount = 0;
  Vector<MBT_VCO> cores;
  int currentCore = -1;
  Vector<int> transitions;
  // Output stage.
  ELDouble inputCap;
  int dividerPresent = 0;
  ELDouble dividerN;
  SimpleDivider divider;
  int multiplier = 1;
  int lextType = 0;
  ELDouble lext;
  int matchingShown = 0;
  ELModel matching;
  ELDouble lm, rm, cm, driverCurrent, poutNom;
  OscillatorPhaseNoise phaseNoise;

 private:
  // The tuning laws that are not straight lines; 0 for an unknown law.
  double CurveFrequencyAtVoltage(double v);
  double LineFrequency(double v) const { return (v - v0.Value()) * kv.Value() + f0.Value(); }
  double TwoPointSlope() const { return (f2.Value() - f1.Value()) / (v2.Value() - v1.Value()); }
  bool IsLineLaw() const {
    return tuningLaw == kIdealKv || tuningLaw == kTwoPoint || tuningLaw == kDatasheetKv;
  }
  // The slope of the straight laws: the two points' for law 1, "Kv" for laws 0 and 3.
  double LineKv() const { return tuningLaw == kTwoPoint ? TwoPointSlope() : kv.Value(); }
  double TableSlopeAtFrequency(double f);
  double MultibandKv(double f, int side);
  // The frequency scale of the external inductor at "L(ext)".
  double InductorScale(const VCOContext& source) const;
  // The band voltages of the tuning-law result and the band each group of ten belongs to.
  void BandVoltageList(Vector<double>& volts, Vector<int>& owners) const;
  bool BandIndexValid(int i) const { return i >= 0 && i < record.TuningBands.n; }
  bool HasTuningCurve() const;
  // The range a result of this type gets when none is given.
  std::unique_ptr<YARange> DefaultRange(int type) const;
  // The result's range becomes the tuning table's voltages.
  void UseTableSpan(YARealResult& r) const;
  int CalculateTuningLaw(YARealResult& r);
  int CalculateTuningSensitivity(YARealResult& r);
  int CalculatePhaseNoise(YARealResult& r);
  bool MultiplierApplies(int c) const;
  bool DividerAppliesToLevel(int c) const;
  bool DividerAppliesToResult(int c) const;
  double TrialBandFrequency(int band) const;
  void ShowNoiseImage(int image, int shown);

  void Store(platform::Archive& ar);
  void Load(platform::Archive& ar);
  EdListRow* Row(int id) const;
  // Calls fn(parameter, label view) for every schematic label the VCO shows its values in.
  template <class Fn>
  void ForEachSchematicBinding(SchematicValueViews& schematic, Fn fn);
  // A warning through the recalculation manager (code 1500).
  void Warn(const char* text);

  NoiseIcon noiseIcon_{this};
  EdListRows* list_ = nullptr;                // not owned
  SchematicValueViews* schematic_ = nullptr;  // not owned
  int vcoRow_ = 0, kvTempRow_ = 0, tuningBandRow_ = 0, lawRow_ = 0, capRow_ = 0, lextRow_ = 0,
      dividerRow_ = 0, rfDivRow_ = 0, matchingRow_ = 0;
  int lawRows_[5] = {};
  int matchingRows_[4] = {};

  int p_ = 0, v_ = 1, q_ = 2;
  double fLO_ = 0;
  bool mixing_ = false;
};
