// The reduced chip model of a data-converter clock PLL: its dividers, a charge pump and two noise figures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "design/ChipType.h"
#include "models/PLLSynthChipI.h"

// Models a PLL chip with a plain positive charge pump, so many interface queries return constants
// and many hooks have empty bodies. What varies sits in public fields: the flag word, five
// dividers, the pump current and two noise figures. On and off states are bits of that one flag
// word, read through small inline tests. Rows in the parameter list are remembered by pointer
// beside the list itself, which belongs to someone else.
class ChipModelHost;
class EdListRow;
class PLLCustomContext;

class PLLSimpleSynthChip : public PLLSynthChipI {
 public:
  // Flag word.
  static constexpr std::uint32_t kActive = 0x1;
  // The sense is inverted: a set bit means off. With flags at its default of 0, IsNoiseEnabled is
  // therefore true while IsActive is false.
  static constexpr std::uint32_t kNoiseOff = 0x20;
  static constexpr std::uint32_t kIntegratedVCO = 0x40;
  static constexpr std::int16_t kArchiveVersion = 1;

  PLLSimpleSynthChip(const char* name, ChipModelHost* owner, YAWorkbookDocObject* workbook);
  // Declared here and defined elsewhere because context is a unique_ptr to a type that is only
  // forward declared in this header.
  ~PLLSimpleSynthChip() override;

  void SetActive(bool active);
  bool IsActive() const { return (flags & kActive) != 0; }
  void UpdateRowVisibility();
  void SetNoiseEnabled(bool on);
  bool IsNoiseEnabled() const { return (flags & kNoiseOff) == 0; }
  // Labels of the five divider rows, as the chip family names them.
  void NameDividers();
  // The pointer from Divider is used without a test, so i must be an index that yields a divider;
  // dividerRows_ has places 0 to 4.
  std::string GetDividerLabel(int i) { return Divider(i)->GetRowText(); }

  // PLLSynthChipI: a plain positive charge pump, no fastlock, no modulator, no spurs.
  double GetNormalPhaseDetectorGain() override { return GetPhaseDetectorGain(); }
  double GetPhaseDetectorGain() override;
  int GetPhaseDetectorType() override { return 0; }
  double GetLeakageCurrent() override { return 0.0; }
  // Returns 0 for either sign, the value the full chip model uses for a refused polarity, and
  // GetPolarity stays at 1.
  int SetPolarity(int) override { return 0; }
  int GetPolarity() override { return 1; }
  double GetChargePumpCurrent() override { return icp.Value(); }
  std::string GetNoiseModeName() override { return {}; }
  // Returns 0 without writing through the pointer, so a caller must test the result before reading
  // its level.
  int GetFracNSpurBase(double*) override { return 0; }
  int GetInBandSpur(double*) override { return 0; }
  int GetABPulse(double*) override { return 0; }
  double GetPNFloor() override;
  double GetFlickerNoise(const DividerSettings& settings) override;
  void AddParameterRows(EdListRows* list, int parentRow) override;
  void SetRowExpanded(int expanded) override;
  void ConnectDataSources() override;
  void Serialize(platform::Archive& ar) override;
  void ApplyContext(const PLLContext& design, std::string& messages) override;
  void FillContext(PLLContext& design) override;
  void UnbindSchematicText(SchematicValueViews*) override {}
  void BindSchematicText(SchematicValueViews*) override {}
  void WriteProgramSettings(SimpleIniFile&) override {}
  void FillProgramDetails(ChipProgrammingRecord&) override {}
  ChipType GetChipType() override { return chipType; }
  // The line break is added even when both notes are empty, so the result has at least one
  // character.
  std::string GetNotes() override { return note1 + "\n" + note2; }
  std::string GetModelName() override { return chipChoice.GetText(); }
  int UsesIntegratedVCO() override { return (flags & kIntegratedVCO) ? 1 : 0; }
  FastlockContext& SetupFastlock(FastlockContext& context, int startState) override;
  void SetChargeTransfer(FastlockContext&) override {}
  int StartFastlock(FastlockContext&) override { return 0; }
  void SetupIntegrationContext(IntegrationContext& ic) override;
  int StepFastlock(IntegrationContext&) override { return 0; }

  // Data flow: only "CP Current" may be edited; nothing is checked or published.
  int CheckUpdate(int id) override;
  int Notify(int id, int code, int arg) override;
  int ValidateInputs(int) override { return 1; }
  int ReportWarnings() override { return 0; }
  // Passes the input mask on whole, as no input is filtered out here.
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  int CalculateResult(YAResult*, int) override { return 0; }
  void Calculate(YARecalcManager*, int) override {}
  void Broadcast(int code, int arg) override;

  ChipModelHost* owner = nullptr;  // not owned
  ELModel chipChoice;
  std::string note1, note2;
  int reserved[3] = {};
  std::unique_ptr<PLLCustomContext> context;
  ChipType chipType;
  std::uint32_t flags = 0;
  ELDouble dividerR, dividerN, dividerM, dividerD, dividerL;
  ELModel unnamedChoice;  // kept in the record only
  ELDouble icp, pnFloor, flicker;

 private:
  void StoreRecord(platform::Archive& ar);
  void LoadRecord(platform::Archive& ar);
  ELDouble* Divider(int i);

  EdListRows* list_ = nullptr;  // not owned
  int rowId_ = -1;
  EdListRow* row_ = nullptr;
  EdListRow* dividerRows_[5] = {};
  EdListRow* pdRow_ = nullptr;
  EdListRow* pdRows_[3] = {};
};
