// PLLWizChipPage: the wizard page that chooses the PLL chip from the maker's library and sets its options,
// modulus and divider configuration.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "wizard/ChipFigures.h"
#include "wizard/ChipModulus.h"
#include "wizard/WizardPage.h"

class ChipSelectorGuide;
class ELDblEdit;
class EncChipLibManager;
class PLLChipData;
class PLLChipShortform;
class PLLContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
struct ChipConfigEntry;

// The page binds its controls to the plain rules (ChipPageRules, ChipModulus,
// ChipFigures, ChipConfigText, ChipConfigGuide, ChipPageStore). It reads the
// chosen chip's record on every choice and writes the record back only when it
// is left; an incompatible chip lays its reasons over the page and takes Next
// and Finish away until another chip is chosen.
class PLLWizChipPage : public WizardPage, public YAUpdateSource {
 public:
  static constexpr int kPageId = 226;
  static constexpr int kVpId = 2;
  static constexpr const char* kLibraryName = "Veltronic";

  // Runs a modal dialog of the page and answers its result; the program's runner execs it.
  using DialogRunner = std::function<int(QDialog&)>;
  // Installs the runner of every chip page's dialogs (tests answer them); returns the previous one.
  static DialogRunner SetDialogRunner(DialogRunner runner);

  PLLWizChipPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizChipPage() override;

  int Validate() override;
  void LoadFromDesign() override;
  void UpdateControls() override;
  void StoreToDesign() override;
  int GetNextPageId() override { return kSheetOrder; }
  int GetWizardButtons() override;
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  // The handlers, as the controls call them.
  void SelectListEntry(int index);
  void SetFrequencyFilter(bool on);
  void OpenSelectorGuide();
  void VisitChipWebpage();
  void ChooseConfiguration();
  void ChooseModulusMode(int mode);
  void SpinModulus(bool up);
  void OpenExactFrequency();
  void ClearExactChannels();

  // What the page holds, for its tests.
  const std::string& ChipName() const { return chipName_; }
  int ChipValid() const { return chipValid_; }
  int LibrariesFound() const { return librariesFound_; }
  int ConfigIndex() const { return configIndex_; }
  int PDType() const { return pdType_; }
  ChipModulus& Modulus() { return modulus_; }
  ELDouble& Vp() { return vp_; }
  const ChipFigures& Figures() const { return figures_; }
  const PLLChipShortform* Summary() const { return summary_.get(); }
  QToolButton* ModulusArrow(bool up) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The incompatibility box from its own top-left corner to the page's bottom-right one.
  void LayOverPage();
  bool Restricted() const;
  bool LibraryChip() const { return chipKind_ == 0; }
  bool HasTable() const;
  const ChipConfigEntry* SelectedEntry() const;
  ChipModulus::Situation ModulusSituation() const;
  int RunDialog(QDialog& dialog);

  void CheckLibraries();
  void FillList(const std::string& adoptLibrary);
  void ChooseChip(const std::string& name, bool restoring);
  void ChooseDefaultConfiguration(bool restoring);
  void ChooseDefaultVp();
  void RefreshFigures();
  void RefreshPage();
  void ShowDescription();
  void ShowModulusControls();
  void ShowConfiguration();
  void ShowVp();
  void ShowFigures();
  void ShowRadios();

  PLLContext& design_;
  PLLChipData* chip_ = nullptr;
  std::unique_ptr<EncChipLibManager> reader_;
  std::unique_ptr<ChipSelectorGuide> namesGuide_;
  std::unique_ptr<PLLChipShortform> summary_;
  std::vector<std::string> reasons_;

  std::string libraryName_ = kLibraryName;
  std::string chipName_;
  std::string chipLibraryFile_;
  int librariesFound_ = 0;
  int libraryMissing_ = 0;
  int chipValid_ = 0;
  int chipStatus_ = 0;
  int pdType_ = 0;
  int speedupType_ = 0;
  int lockDetectType_ = 0;
  int chipKind_ = 0;
  int frequencyFilter_ = 1;
  int externalVCO_ = 0;
  int vpKnown_ = 0;
  double vpMinimum_ = 0;
  int configIndex_ = 0;
  bool showOutput_ = false;
  bool hasLext_ = false;
  bool forwardEnabled_ = true;
  ChipModulus modulus_;
  ELDouble vp_;
  ChipFigures figures_;

  QComboBox* chips_ = nullptr;
  QCheckBox* frequencyBox_ = nullptr;
  QPushButton* guideButton_ = nullptr;
  QPushButton* webButton_ = nullptr;
  QLabel* description_ = nullptr;
  QPlainTextEdit* incompatible_ = nullptr;
  QLabel* endOfLife_ = nullptr;
  QButtonGroup* lockDetect_ = nullptr;
  QButtonGroup* speedup_ = nullptr;
  QCheckBox* externalVCOBox_ = nullptr;
  QGroupBox* vpGroup_ = nullptr;
  QLabel* vpLabel_ = nullptr;
  ELDblEdit* vpEdit_ = nullptr;
  QGroupBox* configGroup_ = nullptr;
  QPushButton* configButton_ = nullptr;
  QLabel* configText_ = nullptr;
  QGroupBox* modulusGroup_ = nullptr;
  QLabel* modulusLabel_ = nullptr;
  ELDblEdit* modulusEdit_ = nullptr;
  QWidget* modulusSpin_ = nullptr;
  QLabel* rangeLabel_ = nullptr;
  QLabel* rangeMin_ = nullptr;
  QLabel* rangeTo_ = nullptr;
  QLabel* rangeMax_ = nullptr;
  QRadioButton* programmable_ = nullptr;
  QRadioButton* fixed_ = nullptr;
  QLabel* mod1Text_ = nullptr;
  QPushButton* recalc_ = nullptr;
  QPushButton* exactButton_ = nullptr;
  QLabel* pdFrequency_ = nullptr;
  QLabel* spacingLabel_ = nullptr;
  QLabel* spacing_ = nullptr;
  QLabel* noiseFloor_ = nullptr;
  QLabel* notes_ = nullptr;
  QPushButton* clearExact_ = nullptr;
};
