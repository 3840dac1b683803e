// PLLWorkbookDoc: the document of one synthesizer design: its System, worksheets, chip page and ".pll" file.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CYADesktopWorkbookDoc.h"
#include "app/YAFontManager.h"
#include "presentation/ReportText.h"

class DesignRunProgress;
class PLLContext;
class PLLManager;
class PLLSweepAnalysis;
class SweepRunner;
class YARichEditDoc;
class YASchematicLib;
class YASymbol;

class PLLWorkbookDoc : public CYADesktopWorkbookDoc {
 public:
  // Document flags.
  static constexpr std::uint32_t kIndividualNoise = 0x10;
  static constexpr std::uint32_t kSecondNoiseSwitch = 0x20;
  static constexpr std::uint32_t kConverterClock = 0x40;
  static constexpr std::uint32_t kNoTimeDomainOffer = 0x80;
  // Worksheet identifiers.
  static constexpr int kAuxSheet = 100, kSheet101 = 101, kJitterSweepSheet = 102, kTimeDomainSheet = 103;
  // The parameter list's display options of a design.
  static constexpr int kListOptions = 51;
  static constexpr const char* kChipPageName = "chip";
  static constexpr const char* kFailedToOpen = "Failed to open document";
  // The file dialogs' filter of designs, for Open and Save As alike.
  static constexpr const char* kFileFilter = "PLL Files (*.pll)|*.pll|";

  // Commands.
  static constexpr unsigned kPLLConfiguration = 32812;
  static constexpr unsigned kPLLOptions = 33006;
  static constexpr unsigned kReportOptions = 33007;
  static constexpr unsigned kIndividualNoiseControl = 32815;
  static constexpr unsigned kSecondNoiseControl = 32816;
  static constexpr unsigned kBuild = 33005;
  static constexpr unsigned kEvaluationBoards = 33015;
  static constexpr unsigned kSelectorGuide = 33018;
  static constexpr unsigned kProgrammingAssistant = 33031;
  static constexpr unsigned kProgramChip = 33068;
  static constexpr unsigned kDisableTimeDomain = 33098;
  static constexpr unsigned kJitterSweep = 33099;
  static constexpr unsigned kEditCurrentVCO = 33056;
  static constexpr unsigned kEditCurrentReference = 33057;
  static constexpr unsigned kAddChipLibraryUpdate = 33079;
  static constexpr unsigned kHelpLocatingLibraries = 33063;
  static constexpr unsigned kHelpUsingLibraries = 33065;
  static constexpr unsigned kHelpModellingVCO = 33066;
  static constexpr unsigned kChipWebPage = 33048;
  static constexpr unsigned kVCOWebPage = 33049;
  static constexpr unsigned kSupportForum = 33050;
  static constexpr unsigned kMakerSynthesizerPage = 33051;
  static constexpr unsigned kProgramMakerPage = 33052;
  static constexpr unsigned kReferenceCircuitPage = 33093;
  static constexpr unsigned kResetTutorialData = 33000;
  static constexpr unsigned kFileSave = 57603;
  static constexpr unsigned kFileSaveAs = 57604;
  static constexpr unsigned kEditFonts = 32807;
  static constexpr unsigned kSaveFonts = 32808;
  static constexpr unsigned kLoadFonts = 32809;
  static constexpr unsigned kEditTutorialList = 32839;
  static constexpr unsigned kDumpResults = 33027;

  // `reportHooks` reach the System's report (tests fix its clock).
  explicit PLLWorkbookDoc(ReportTextHooks reportHooks = {});
  ~PLLWorkbookDoc() override;

  PLLManager* GetSystem() const { return system_; }
  PLLSweepAnalysis* GetSweep() const;
  std::uint32_t GetDocumentFlags() const { return flags_; }
  YAFontManager& GetFonts() { return fonts_; }

  // ---- The ".pll" file.
  void Serialize(platform::Archive& ar) override;
  // Reads the file; false, after a message naming the cause, when it cannot be opened or read whole.
  bool OnOpenDocument(const std::string& path) override;
  // Writes the file whole or not at all; false after a message.
  bool OnSaveDocument(const std::string& path);
  const std::string& GetDocumentPath() const { return path_; }
  void SetDocumentPath(const std::string& path) { path_ = path; }
  // The design a new document is built from where no application holds one (tests, the tutorial design's
  // maker); not owned, filled back by the initialisation.
  void SetPendingDesign(PLLContext* design) { pendingDesign_ = design; }
  // Where "Save As" and a save without a path ask for the file; null takes the desktop's dialog.
  void SetSaveChooser(platform::FileChooser* chooser) { saveChooser_ = chooser; }
  // The time a save stamps into the file (low 32 bits of the Unix time); tests fix it.
  void SetClock(std::function<std::uint32_t()> clock) { clock_ = std::move(clock); }

  // ---- Initialisation and the posted work.
  void InitDocument() override;
  void OnTutorialPageChanged() override;
  void HandlePostedCommand(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

  // ---- What the System and its parts ask of the document.
  void LoadChipPage(const char* key, const char* caption);
  void FindChipProgrammer(const char* chipName);
  void SetDesignFlags(const PLLContext& design);
  void SetAuxSheetTitle(const char* name);
  void ShowAuxSheet(int show);
  void ShowSheet101(int show);
  void ShowTimeDomainSheet(int show);
  void ShowJitterSweepSheet(int show);
  void RunSweep(SweepRunner* runner);
  int DumpSymbolTree(YASymbol* symbol, int level, std::ostream& out);

  // The document's own symbol libraries: 1 the generic symbols, 2 the chip symbols; none for any other
  // number or a library whose file is damaged. Each saves itself when the document goes, if it was changed.
  YASchematicLib* GetSchematicLibrary(int number) const;

  YARichEditDoc* GetChipPage() const { return chipPage_; }
  int IsChipPageShown() const { return chipPageShown_; }
  const std::string& GetChipPageKey() const { return chipPageKey_; }
  const std::string& GetChipPageCaption() const { return chipPageCaption_; }
  int IsChipProgrammerAvailable() const { return chipProgrammerAvailable_; }
  const std::string& GetChipProgrammerPath() const { return chipProgrammerPath_; }

  // ---- Commands.
  int OnCommand(unsigned id, int code, platform::CommandState* state, void* handlerInfo) override;
  void OnPLLConfiguration();
  void ResetTutorialDesign();
  void OnProgramChip();
  void OnAddChipLibraryUpdate();
  // The tutorial list as edited by the user: on with the pages joined by ";", or off.
  void EditTutorialList(bool tutorial, const std::string& pages);
  void OnDumpResults();
  // Closing a changed design: "Save changes to <title>?" with Yes, No and Cancel; true when it may close.
  bool PromptSaveChanges() override;
  // "Save" (Save As without a path) and "Save As"; false when nothing was saved.
  bool DoSave(bool askForPath);

 private:
  void WireSystem();
  void BuildDesignSheets();
  void ApplyDesign(PLLContext& design);
  void SwitchNoiseControlsOff();
  void ToggleFlag(std::uint32_t flag, int broadcastCode);
  std::string ChipTabName() const;

  std::uint32_t flags_ = 0;
  PLLManager* system_ = nullptr;  // a child of the workbook's symbol
  // The dialog with Cancel of the time simulation and the jitter sweep when they run long.
  std::unique_ptr<DesignRunProgress> runProgress_;
  YAFontManager fonts_;
  std::unique_ptr<YASchematicLib> schematicLib_;
  std::unique_ptr<YASchematicLib> chipSchematicLib_;
  YARichEditDoc* chipPage_ = nullptr;
  int chipPageShown_ = 0;
  std::string chipPageKey_;
  std::string chipPageCaption_;
  std::string chipTabName_ = kChipPageName;
  int chipProgrammerAvailable_ = 0;
  std::string chipProgrammerPath_;
  int fileRead_ = 0;
  std::string path_;
  std::function<std::uint32_t()> clock_;
  PLLContext* pendingDesign_ = nullptr;
  platform::FileChooser* saveChooser_ = nullptr;
};

// The design document behind a workbook; null for any other workbook.
PLLWorkbookDoc* AsPLLWorkbookDoc(CYAWorkbookDoc* workbook);
