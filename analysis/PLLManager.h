// PLLManager: the system manager "System": builds, owns and wires the components of one design and answers
// what they ask of each other.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/PLLOptions.h"
#include "dataflow/YAResultsSource.h"
#include "dataflow/YAWorkbookDocObject.h"
#include "design/SpecificationsHost.h"
#include "loopfilter/LoopFilterSystem.h"
#include "models/ChipModelHost.h"
#include "models/LockDetectCircuit.h"
#include "models/ModelHost.h"

class AuxiliaryOutputs;
class ChipModelSelection;
class FrequencyAnalysis;
class LoopSchematic;
class ChipLibraryIndex;
class ChipSelectorGuide;
class ChipProgrammingRecord;
class SimpleIniFile;
class SystemPart;
namespace platform {
class Archive;
}
class EdListRow;
class EdListRows;
class EncChipLibManager;
class LoopFilterManager;
class LoopFilterValueViews;
class OpAmpLibManager;
class PLLSpecifications;
class PLLSimpleSynthChip;
class PLLSynthChip;
class Prescaler;
class ReferenceOscillator;
class PLLSynthChipI;
class RefLibManager;
class ReportFigureSink;
class SchematicValueViews;
class VCO;
class YAOpAmp;

class PLLManager;

// The components built in the layers above, or not built yet: each maker
// makes one child in its place of the tree, and an absent maker leaves the
// place empty.
struct PLLManagerParts {
  using ChildMaker = std::function<YAResultsSource*(PLLManager&)>;
  ChildMaker auxOutputs, frequencyAnalysis, timeSimulation, report, sweep;
};

class PLLManager : public YAWorkbookDocObject,
                   public YAResultsSource,
                   public ChipModelHost,
                   public ModelHost,
                   public LoopFilterSystem,
                   public LockDetectHost,
                   public SpecificationsHost {
 public:
  // Flag word (stored with the document).
  static constexpr std::uint32_t kNoTimeDomain = 0x2;
  static constexpr std::uint32_t kSimpleChip = 0x4;
  static constexpr std::uint32_t kTranslationLoop = 0x8;
  static constexpr std::uint32_t kRestrictedChip = 0x10;
  // Input values of the manager's own links.
  static constexpr std::uint32_t kFromSpecifications = 0x2, kFromVCO = 0x4, kFromReference = 0x8,
                                 kFromChip = 0x10;

  PLLManager(const char* name, YAWorkbookDocObject* document, PLLManagerParts parts = {});
  ~PLLManager() override;

  // ---- The whole design in and out.
  static constexpr int kBodyVersion = 9;
  // Document worksheets the manager shows and hides.
  static constexpr int kAuxOutputSheet = 100, kLocalOscillatorSheet = 101, kTimeDomainSheet = 103;
  // Pushes a design into every component, in a fixed order; their notices go into one message box.
  void ApplyContext(PLLContext* ctx);
  void FillContext(PLLContext* ctx);
  // The system body of the document. Reading does not apply a design: every component restores
  // itself from its own item.
  void Serialize(platform::Archive& ar);
  void WriteProgramSettings(SimpleIniFile& ini);
  void FillProgramDetails(ChipProgrammingRecord& record);
  // Tells the report whether the loaded design uses a restricted chip.
  void UpdateReportRestriction();
  void EnableTimeDomain(int on);
  // 0 without a time simulation.
  int IsTimeDomainEnabled() const;
  void SetJitterSweepEnabled(int on);
  int IsJitterSweepEnabled() const;
  // The document's answers; absent, nothing is shown or hidden.
  std::function<void(int sheet, bool shown)> showWorksheet;
  // The chip's rich-text notes page by name (empty clears it), and the chip-programming tool for a
  // chip; absent, nothing is shown or looked up.
  std::function<void(const std::string& page)> showChipNotes;
  std::function<void(const std::string& chip)> findProgrammingTool;
  std::function<void(int sheet, const std::string& title)> titleWorksheet;
  // The chip library that holds a chip: a library title, "#" for a chip only the restricted
  // libraries list, or empty. Absent, the chip libraries of the program's folders are searched.
  std::function<std::string(const std::string& chip)> chipLibraryLookup;

  // ---- Set-up.
  // Wires the data flow once: the document's set-up asks again after a maker already wired the
  // System, and a second wiring would link every component twice.
  void ConnectDataSources();
  void AttachParameterList(EdListRows* view, int parent);
  // The schematic layer installs how the loop's picture is made; without a maker there is none.
  using SchematicMaker = std::function<LoopSchematic*(PLLManager&)>;
  static SchematicMaker SetSchematicMaker(SchematicMaker maker);
  // Makes the picture (kept by its worksheet, not by the manager) and remembers it.
  LoopSchematic* CreateSchematic();
  // How the picture registers itself; null when it goes.
  void SetSchematic(LoopSchematic* schematic) { schematic_ = schematic; }
  LoopSchematic* GetLoopSchematic() const { return schematic_; }
  void BindSchematic();
  void UnbindSchematic();
  void SelectChipModel(bool simple);
  // The report's figure sink, once the report exists.
  void SetReportSink(ReportFigureSink* report) { report_ = report; }
  ReportFigureSink* GetReportSink() const { return report_; }

  // ---- Data flow: the manager passes its inputs on as they came.
  int CheckUpdate(int) override { return 0; }
  int Notify(int, int, int) override { return 0; }
  void UpdateOutputMask() override { outputMask_ = inputMask_; }
  int CalculateResult(YAResult*, int) override { return 0; }
  void Calculate(YARecalcManager*, int) override {}
  // Forwarded in a fixed order; neither the auxiliary outputs nor the lock detector hear it.
  void Broadcast(int code, int arg) override;

  // ---- Services to the components.
  std::complex<double> GetOpenLoopGainFactor(double x) override;
  double GetInBandNoiseFloor(double* kvOut);
  int FixLoopPolarity() override;
  double GetPDFrequency() override;
  double GetReferenceFrequency() override;
  double GetVCOInputCapacitance();
  double GetVCODesignFrequency();
  double GetPrescalerDivide();
  double GetFeedbackPrescale();
  double GetPDOutputCapacitance();
  double GetPDLoadParameter(int id) override;
  double GetLoopBandwidth();
  double GetPhaseMargin();
  YAOpAmp* GetOpAmp();
  int IsLoopFilterInverting();
  std::string GetDocumentTitle() const { return documentTitle; }
  std::string GetChipWebPage() const { return chipWebPage_; }
  std::string GetVCOWebPage() const { return vcoWebPage_; }
  // The two links: the chip's data sheet (kept for a "custom" chip) and the VCO's.
  void UpdateChipPages();
  // "Edit Current VCO" is offered for a library VCO unless the chip's own VCO is in use.
  bool CanEditVCO();
  // "Edit Current Reference" is offered for a library reference.
  bool CanEditReference();
  void BuildLoopFilter();
  void ForceFilterComponentsMode();
  // "Edit Current VCO" and "Edit Current Reference": 1 when the library was edited and read again.
  int EditCurrentVCO();
  int EditCurrentReference();
  bool ShowOptionsDialog() { return EditOptionsInDialog(options_); }
  // On OK everything is recalculated and the document marked modified; false for Cancel.
  bool ShowReportOptions();
  void ShowProgrammingAssistant();
  // A command the document posted to itself; code 3 wakes a sweep waiting for its worksheet.
  void HandlePostedCommand(int code);
  // The auxiliary outputs: noise mode and name of output 1 (main) or 2, and whether the chip has them.
  int GetAuxNoiseMode(int output);
  std::string GetAuxOutputName(int output);
  bool HasAuxOutputs();
  // Snaps f to the channel grid and sets the PD frequency and reference divider to match.
  void TuneToFrequency(double f, int recalc);

  // ChipModelHost.
  PLLSpecifications* GetSpecifications() override { return specifications_.get(); }
  void GetAnalysisDividerSettings(DividerSettings* out) override;
  YADataSource* GetAnalysisSettingsSource() override;
  std::vector<std::string> GetChipModelNames() override;
  void OpenChipLibrary(const std::string& file) override;
  std::string GetChipLibraryFileName() override;
  bool ReadChipData(const std::string& name, PLLChipData& out) override;
  int IsActiveFilter() override;
  PLLContext* GetArchiveContext() override { return archiveContext_; }
  void FillProgrammingRecord(ChipProgrammingRecord& record) override { FillProgramDetails(record); }
  int IsMainOutputEnabled() override;
  int GetAuxOutputDividerN() override;
  int GetAuxDivide2Setting() override;
  std::string GetOutputName(int output) override { return GetAuxOutputName(output); }

  // ModelHost.
  double GetAnalysisFrequency() override;
  std::string GetReferenceLibraryName() override;
  bool UseCubicSplineForVCOTuning() override { return options_.cubicSpline != 0; }

  // LoopFilterHost and LoopFilterSystem.
  double GetInBandPhaseNoise(double* kv) override { return GetInBandNoiseFloor(kv); }
  int IsFastlockActive() override;
  double GetSwitchResistance(int which) override;
  double GetFastlockFactor() override;
  double GetChargePumpCurrent(int fullChip) override;
  int GetResistorSeries() override { return options_.resistorSeries; }
  int GetCapacitorSeries() override { return options_.capacitorSeries; }
  std::vector<std::string> GetOpAmpModelNames() override;
  bool LoadOpAmpModel(const std::string& name, OpAmpData& record) override;
  YADataSource* GetLoopGainSource() override { return &loopGainNode_; }
  void SetLoopFilterDesignNote(int designed) override;

  // LockDetectHost.
  PLLSynthChipI* GetChip() override { return activeChip_; }
  YADataSource* GetLoopFilterSource() override;
  SchematicValueViews* GetSchematic() override;
  int GetLoopBandwidth(double* bandwidth) override;

  // SpecificationsHost.
  double GetFixedPrescaling() override { return GetFeedbackPrescale(); }
  YADataSource* GetReferenceSource() override;
  YADataSource* GetPrescalerSource() override;

  // ---- The components.
  std::uint32_t GetFlags() const { return flags_; }
  void SetFlags(std::uint32_t flags) { flags_ = flags; }
  PLLOptions& GetOptions() { return options_; }
  VCO* GetVCO() const { return vco_; }
  LoopFilterManager* GetLoopFilterManager() const { return loopFilter_; }
  PLLSynthChip* GetFullChip() const { return fullChip_; }
  PLLSimpleSynthChip* GetSimpleChip() const { return simpleChip_.get(); }
  ReferenceOscillator* GetReference() const { return reference_; }
  ReferenceOscillator* GetLocalOscillator() const { return localOscillator_; }
  Prescaler* GetPrescaler() const { return prescaler_; }
  PLLSynthChipI* GetActiveChip() const { return activeChip_; }
  LockDetectCircuit* GetLockDetect() const { return lockDetect_.get(); }
  EncChipLibManager* GetChipLibrary() const { return chipLibrary_.get(); }
  YADataSource* GetLoopGainNode() { return &loopGainNode_; }
  FrequencyAnalysis* GetFrequencyAnalysis() const;
  AuxiliaryOutputs* GetAuxiliaryOutputs() const;
  EdListRow* GetGroupRow() const { return groupRow_; }

  // The document's title; the document sets it.
  std::string documentTitle;

 private:
  // A child made by one of the part makers, added in its place.
  YAResultsSource* MakeChild(const PLLManagerParts::ChildMaker& maker);
  std::string LookUpChipLibrary(const std::string& chip);
  // Scanning the restricted libraries is slow, so the index is built on first use and kept.
  ChipLibraryIndex& RestrictedIndex();
  void StoreBody(platform::Archive& ar);
  void LoadBody(platform::Archive& ar);
  void ShowWorksheet(int sheet, bool shown);
  std::vector<SystemPart*> Parts() const;

  std::uint32_t flags_ = 0;
  bool connected_ = false;
  std::unique_ptr<RefLibManager> referenceLibrary_;
  std::unique_ptr<EncChipLibManager> chipLibrary_;
  std::unique_ptr<OpAmpLibManager> opAmpLibrary_;
  std::unique_ptr<PLLSpecifications> specifications_;
  YADataSource loopGainNode_;
  PLLOptions options_;
  // Children: owned through the symbol tree.
  ReferenceOscillator* reference_ = nullptr;
  ReferenceOscillator* localOscillator_ = nullptr;
  VCO* vco_ = nullptr;
  LoopFilterManager* loopFilter_ = nullptr;
  PLLSynthChip* fullChip_ = nullptr;
  Prescaler* prescaler_ = nullptr;
  YAResultsSource* auxOutputs_ = nullptr;
  YAResultsSource* frequencyAnalysis_ = nullptr;
  YAResultsSource* timeSimulation_ = nullptr;
  YAResultsSource* reportNode_ = nullptr;
  YAResultsSource* sweep_ = nullptr;
  // Not children.
  std::unique_ptr<PLLSimpleSynthChip> simpleChip_;
  std::unique_ptr<LockDetectCircuit> lockDetect_;
  std::unique_ptr<ChipModelSelection> chipSelection_;
  PLLSynthChipI* activeChip_ = nullptr;
  PLLContext* archiveContext_ = nullptr;   // only while the document body is read or written
  PLLContext* applyingContext_ = nullptr;  // only while a design record is applied
  ReportFigureSink* report_ = nullptr;     // not owned
  LoopSchematic* schematic_ = nullptr;     // not owned
  EdListRows* view_ = nullptr;             // not owned
  EdListRow* groupRow_ = nullptr;
  int groupRowId_ = -1;
  std::string chipWebPage_;
  std::string vcoWebPage_;
  PLLManagerParts parts_;
  std::unique_ptr<ChipSelectorGuide> chipGuide_;
  std::unique_ptr<ChipLibraryIndex> restrictedIndex_;
};

// Reads a saved system body into a fresh System made by `makeSystem`; the
// System is returned only when the whole body was read, so that the open
// document stays as it was otherwise (null, with the reason in `error`).
std::unique_ptr<PLLManager> ReadSystemBody(const std::vector<std::uint8_t>& body,
                                           const std::string& documentName,
                                           const std::function<std::unique_ptr<PLLManager>()>& makeSystem,
                                           std::string* error);
