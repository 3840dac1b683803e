// The full PLL chip model built from chip-library data: parameters, options, rows, recalculation and checks.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "design/ChipType.h"
#include "design/ParamValue.h"
#include "foundation/Vector.h"
#include "models/PLLSynthChipI.h"
#include "models/SlewNoiseTerm.h"

class ChipModelHost;
class EdListRow;
class PLLChipData;
class PN_FOM_Model;

class PLLSynthChip : public PLLSynthChipI {
 public:
  // Chip flag word.
  static constexpr std::uint32_t kNoiseOff = 0x20;
  static constexpr std::uint32_t kIntegratedVCO = 0x40;
  static constexpr std::uint32_t kPrescalerVaries = 0x80;
  static constexpr std::uint32_t kFractionalN = 0x100;
  static constexpr std::uint32_t kIntegratedVCOOff = 0x200;
  static constexpr std::uint32_t kHiKAvailable = 0x400;
  static constexpr std::uint32_t kOffsetList = 0x800;
  static constexpr std::uint32_t kRefAmpChoices = 0x2000;
  static constexpr std::uint32_t kRefInputModel = 0x4000;
  static constexpr std::uint32_t kActive = 0x10000000;
  // PD_Types bits.
  static constexpr std::uint32_t PD_CHARGE_PUMP = 0x1;
  static constexpr std::uint32_t PD_DUAL_PFD_VOUT = 0x2;
  static constexpr std::uint32_t PD_TRISTATE = 0x4;
  static constexpr std::uint32_t PD_DUALOP_PFD_IOUT = 0x8;
  static constexpr std::uint32_t PD_DUALOP_PFD_IOUT_RL = 0x10;
  static constexpr std::uint32_t PD_CAN_INVERT = 0x100;
  static constexpr std::uint32_t PD_CSR_VANTO = 0x1000;
  static constexpr std::uint32_t PD_CSR_POSITIVE_ONLY = 0x2000;
  static constexpr std::uint32_t PD_CSR_ORLANE = 0x4000;
  static constexpr std::uint32_t PD_ORLANE_FRAC_AB = 0x8000;
  static constexpr std::uint32_t PD_FIXED_RLOAD = 0x10000;
  static constexpr std::uint32_t PD_FOM_VAR = 0x20000;
  static constexpr std::uint32_t PD_FOM_AUTO_INT = 0x40000;
  static constexpr std::uint32_t PD_HAS_VCPMID = 0x80000;
  static constexpr std::uint32_t PD_HAS_CPCHILO = 0x100000;
  // LD_Types bits.
  static constexpr std::uint32_t LD_ANALOGUE = 0x1;
  static constexpr std::uint32_t LD_ANALOGUE_OD = 0x2;
  static constexpr std::uint32_t LD_DIGITAL = 0x4;
  static constexpr std::uint32_t LD_OD_PTYPE = 0x8;
  static constexpr std::uint32_t LD_ORLANE = 0x100000;
  static constexpr std::uint32_t LD_NO_TFAIL = 0x200000;
  static constexpr std::uint32_t LD_LOW_START_TRANSIENT = 0x10000000;
  // SpeedupTypes bits.
  static constexpr std::uint32_t FL_SWR1_2xBW = 0x1;
  static constexpr std::uint32_t FL_SWR1_4xBW = 0x2;
  static constexpr std::uint32_t FL_PHI = 0x4;
  static constexpr std::uint32_t FL_DIFF_SWR1_8xBW = 0x8;
  static constexpr std::uint32_t FL_SWR1R2_MAX_ICP = 0x10;
  // Warning word.
  static constexpr std::uint32_t kWarnCSRIcp = 0x4;
  static constexpr std::uint32_t kWarnCSRDoubler = 0x8;
  static constexpr std::uint32_t kWarnCSROddR = 0x10;
  static constexpr std::uint32_t kWarnCSRFastlock = 0x2;
  static constexpr std::uint32_t kWarnCSRNegative = 0x1;
  static constexpr std::uint32_t kWarnDither = 0x20;
  static constexpr std::uint32_t kWarnFracA = 0x40;
  // Report codes.
  static constexpr int kCodeError = 1400;
  static constexpr int kCodeOutOfSpec = 1405;
  static constexpr int kCodeCSR = 1406;
  static constexpr int kCodeFastlockIcp = 1610;
  static constexpr int kCodeContiguous = 1611;
  // Change masks.
  static constexpr std::uint32_t kChangePD = 1, kChangeDividers = 2, kChangeMode = 4, kChangeFastlock = 8,
                                 kChangeNoise = 16, kChangeLockDetect = 32;

  PLLSynthChip(const char* name, ChipModelHost* owner, YAWorkbookDocObject* workbook);
  ~PLLSynthChip() override;

  // PLLSynthChipI queries.
  double GetFixedPrescaler() override;
  int GetPrescalerP() override;
  double GetNormalPhaseDetectorGain() override;
  double GetPhaseDetectorGain() override;
  int GetPhaseDetectorType() override { return pdTypeIndex; }
  double GetLeakageCurrent() override;
  int SetPolarity(int polarity) override;
  int GetPolarity() override { return polarityChoice.IsSelection("positive") ? 1 : -1; }
  double GetPDOutputCapacitance() override { return pdOutputCapacitance; }
  double GetChargePumpCurrent() override;
  std::string GetNoiseModeName() override;
  int GetFracNSpurBase(double* level) override;
  int GetInBandSpur(double* level) override;
  int GetABPulse(double* width) override;
  int HasFixedRLoad() override { return (pdTypes & PD_FIXED_RLOAD) ? 1 : 0; }
  double GetRLoad() override;
  double GetPNFloor() override;
  double GetFlickerNoise(const DividerSettings& settings) override;
  int GetSDMOrder() override;
  int GetSDMNoiseShape() override;
  int IsFractionalN() override;
  double GetFastlockFactor() override;
  int IsFastlockActive() override { return fastlockActive; }

  // Parameter list.
  void AddParameterRows(EdListRows* list, int parentRow) override;
  void SetRowExpanded(int expanded) override;
  void RefreshParameterRows();
  void ConnectDataSources() override;
  void SetActive(bool active);
  bool IsActive() const { return (chipFlags & kActive) != 0; }

  // Design record, archive, schematic, export and time simulation: their own parts of the model.
  // The workbook record; loading refuses a newer version, and a damaged record changes nothing.
  static constexpr std::int16_t kArchiveVersion = 18;
  void Serialize(platform::Archive& ar) override;
  void ApplyContext(const PLLContext& design, std::string& messages) override;
  void FillContext(PLLContext& design) override;
  // The chip's own text on the loop's picture: "Rset", shown only for chips that take one.
  void UnbindSchematicText(SchematicValueViews* schematic) override;
  void BindSchematicText(SchematicValueViews* schematic) override;
  void WriteProgramSettings(SimpleIniFile& settings) override;
  void FillProgramDetails(ChipProgrammingRecord& record) override;
  // The chip record: selecting a model by name (false, and nothing changed, when it cannot be read or does
  // not suit the design), taking every parameter from a record, and the reverse.
  bool SelectChipModel(const std::string& name, PLLChipData* record);
  void ApplyChipData(const PLLChipData& record, bool newModel);
  void UpdateCapabilityOptions(bool newModel);
  void FillChipData(PLLChipData& record);
  // With a name the "Chip" list is that one name; without, the open chip library's models.
  void FillChipModelList(const std::string& name);

  // Time simulation: the fastlock schedule and the phase detector as the integrator models it.
  FastlockContext& SetupFastlock(FastlockContext& context, int startState) override;
  void SetChargeTransfer(FastlockContext& context) override;
  int StartFastlock(FastlockContext& context) override;
  void SetupIntegrationContext(IntegrationContext& ic) override;
  int StepFastlock(IntegrationContext& ic) override;
  double GetSwitchResistance(int which) override;
  double GetDeviationResolution() override;
  int GetMaxDeviationWord() override;

  ChipType GetChipType() override { return chipType; }
  std::string GetNotes() override { return notes + "\n" + prescalerSettingText; }
  std::string GetModelName() override { return chipChoice.GetText(); }
  int UsesIntegratedVCO() override { return (chipFlags & kIntegratedVCO) ? 1 : 0; }

  // Data flow.
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  int ValidateInputs(int mask) override;
  int ReportWarnings() override;
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  int CalculateResult(YAResult*, int) override { return 0; }
  void Calculate(YARecalcManager* run, int force) override;
  void Broadcast(int code, int arg) override;

  // Derived parameters.
  void SetNoiseEnabled(bool on);
  bool IsNoiseEnabled() const { return (chipFlags & kNoiseOff) == 0; }
  void UpdateRsetCurrents();
  void SetupRsetCurrents(bool newModel);
  void SetCurrentsForSpeedupType(double icp);
  void ApplyNoiseMode();
  // "FracN Spur Base" from entry i of the chip's spur bases (one per noise mode, a single value being
  // entry 0): a negative entry is the level, any other leaves the parameter unused.
  void ApplyFracNSpurBase(int i);
  void SelectNoiseFloorForIcp();
  void UpdateReferenceInput(double fRef);

  // Capability words and their option lists.
  void SetCapabilities(std::uint32_t pdTypesWord, std::uint32_t allowedPolarityBits,
                       std::uint32_t ldTypesWord, std::uint32_t speedupTypesWord, int designSpeedupType);
  void BuildPhaseDetectorOptions();
  void BuildPolarityOptions();
  void BuildLockDetectOptions();
  void BuildSpeedupOptions();
  void BuildModeOptions();
  void BuildTimeoutOptions();
  void BuildCSROptions();
  // Index -1 maps the current text back to its kind.
  void SetPDType(int index);
  void SetMode(int index);
  void SetLockDetectKind(int index);
  void SetSpeedupMode(int index);
  void SetTimeoutKind(int index);

  // The parameters ("Main Divider" and "Ref Divider" share names).
  ELModel chipChoice, modeChoice, refAmp, specify, pdChoice, polarityChoice, noiseMode, fracNMode, hiKMode,
      offsetDir, csr, cpChiLo, cpMid, lockDetect, speedupModeChoice, timeoutChoice;
  ELDouble slewRate, voltagePP, powerTo50R, risetime;
  ELDouble fixedPS, prescalerP, minContiguous, nBits, nMin, nMaxFreq, psMaxOutFreq, nMinFreq;
  ELDouble rBits, rMin, rMaxFreq, rMinFreq;
  ELDouble vp, vmin, vmax, pdMaxFreq, pnFloor, flicker, icp, iSink, rLoad, abPulse, leakage, iOffset,
      fracNSpurBase, ibs, sdmOrder, vpreset;
  ELDouble rset, vx, r0, rsetMin, rsetMax, rsetNom, rsetInom;
  ELDouble vlow, vhigh, tPass, nPass, tFail;
  ELDouble refIntervals, timeoutPeriod, fastlockIcp, chargeTxfr, swTimeout, icpTimeout, sw12Res, sw3Res,
      stepCycles;

  // Plain state.
  ChipModelHost* owner = nullptr;  // not owned
  std::string libraryFile;
  int modelKind = 0;
  std::string notes;
  std::string prescalerSettingText;
  int libraryStamp = 0;
  std::uint32_t options = 0;
  std::uint32_t enabledOptions = 0;
  ChipType chipType;
  std::uint32_t chipFlags = kActive;
  int designPDType = 0;
  int designSpeedupType = 0;
  int mode = 0;
  int pdTypeIndex = 0;
  std::uint32_t pdTypes = 31;
  double polaritySign = 1.0;
  std::uint32_t allowedPolarities = 3;
  int rsetKind = 0;
  int lockDetectKind = 0;
  std::uint32_t ldTypes = 31;
  Vector<double> lockDetectTable;
  std::uint32_t speedupTypes = 0;
  int speedupMode = 0;
  int timeoutKind = 0;
  int fastlockActive = 0;
  // The schedule of the present run (cycles are reference cycles).
  struct FastlockSchedule {
    int cycleCounter = 0;
    int firstCycle = 0;
    int stepStart = 0;
    int endCycle = 0;
    int stepPeriod = 1;
    int stepCounter = 0;
    int stage = 0;  // 0 off, 1 started, 2 stepping the current down
    int stepNumerator = 64;
    double stepDivisor = 64.0;
  } fastlock;
  std::uint32_t warnings = 0;
  std::string warningText1, warningText2;
  int csrState = 0;
  int csrValue = 0;
  double cspThreshold = 0;
  double pdOutputCapacitance = 0;
  ParamValue refInputTable;
  ParamValue csrTable;
  ParamValue fracNSpurTable;
  ParamValue hiKResistor;
  ParamValue noiseModelData;
  Vector<double> baseCurrents, baseFastlockCurrents;
  SlewNoiseTerm slewTerm;
  double storedFloorInt = 0, storedFloorFrac = 0;
  std::unique_ptr<PN_FOM_Model> noiseModel;

 private:
  void StoreRecord(platform::Archive& ar);
  void LoadRecord(platform::Archive& ar);
  // The parameter part of the record from entry "Chip" on, for version v.
  void SerializeParameters(platform::Archive& ar, int v, bool hasNoiseModel = true);
  double GainForMode(int assumedMode);
  double HiKCurrent();
  void ReloadCurrents(ELDouble& p, const Vector<double>& base, double scale);
  void Warn(int code, const char* text);
  EdListRow* Row(int id) const;
  void ShowRow(int id, bool show);
  void BindRow(int rowId, ELVariable& p, bool show);

  // The floor before and after the reference-input term was last added: a
  // floor still showing the sum starts the next pass from the one before.
  double floorBeforeRefInput_ = 0;
  double floorWithRefInput_ = std::nan("");

  // The model whose record was last applied: choosing it again is not a new model. The "Chip" list is
  // narrowed to the design's chip before the choice, so its text cannot tell.
  std::string appliedModel_;

  EdListRows* list_ = nullptr;  // not owned
  int chipRow_ = 0;
  int groupRows_[8] = {};  // mode, ref amp, slew, main, ref, pd, lock detect, speedup
  int slewSubRows_[3] = {};
  int mainRows_[8] = {};
  int refRows_[4] = {};
  int pdRows_[23] = {};
  int rsetSubRows_[5] = {};
  int ldRows_[5] = {};
  int timeoutRow_ = 0;
  int flRows_[6] = {};
};
