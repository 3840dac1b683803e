// PLLWizStartChipOption: the wizard's first page, the kind of design and an early choice of the chip.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "wizard/WizardPage.h"

class ChipLibraryIndex;
class ChipSelectorGuide;
class EncChipLibManager;
class PLLChipData;
class PLLContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// What the page takes from the program: the restricted chips, the profile
// value that remembers the last kind, the web-link opener, the selector
// guide's dialog and the converter clock configuration. The program's
// services come from the application; tests give their own.
class StartPageServices {
 public:
  virtual ~StartPageServices() = default;
  // Null when no restricted chip library is installed.
  virtual const ChipLibraryIndex* RestrictedChips() = 0;
  virtual int GetStoredKind() = 0;
  virtual void StoreKind(int kind) = 0;
  virtual void OpenWebLink(const std::string& address) = 0;
  // Runs the guide's dialog modally; true on OK.
  virtual bool RunSelectorGuide(ChipSelectorGuide& guide, QWidget* parent) = 0;
  // The converter clock configuration of the design's chip, opened by `caller`; true when accepted.
  virtual bool RunConverterConfiguration(PLLContext& design, WizardPage* caller) = 0;
};

// The application's services: "CSO" of section "Settings" in the profile,
// its restricted-chip index and web links.
std::unique_ptr<StartPageServices> MakeAppStartPageServices();

// The converter clock configuration the program installs; without one a
// converter chip cannot be configured and the page keeps the user.
using ConverterConfigurationRunner = std::function<bool(PLLContext& design, WizardPage* caller)>;
void SetConverterConfigurationRunner(ConverterConfigurationRunner runner);
bool RunInstalledConverterConfiguration(PLLContext& design, WizardPage* caller);

class PLLWizStartChipOption : public WizardPage {
 public:
  static constexpr int kPageId = 312;

  // Null services take the application's.
  PLLWizStartChipOption(PLLContext& design, WizardState* state, std::unique_ptr<StartPageServices> services,
                        QWidget* parent = nullptr);
  ~PLLWizStartChipOption() override;

  void LoadFromDesign() override;
  void UpdateControls() override;
  int CanLeave() override;
  int GetNextPageId() override { return 0; }
  int Validate() override { return 1; }
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  // The handlers.
  void ChooseKind(int kind);
  void GeneralChipChosen();
  void ComplexChipChosen();
  void RestrictedChipChosen();
  void ShowEndOfLifeClicked();
  void ViewSelectorGuide();
  void ViewChipWebpage();

  int DesignKind() const { return designKind_; }
  int ShowEndOfLife() const { return showEndOfLife_; }
  int AutoAdvanced() const { return autoAdvanced_; }

 private:
  void FillLists(bool firstEntries);
  // Reads the named chip into the design's library chip; false when it cannot be read.
  bool ReadChip(const std::string& name, bool restricted);
  void SelectIn(QComboBox* list, const std::string& name, bool first);
  bool RunConverterConfiguration();

  PLLContext& design_;
  std::unique_ptr<StartPageServices> services_;
  std::unique_ptr<ChipSelectorGuide> guide_;
  std::unique_ptr<EncChipLibManager> reader_;
  PLLChipData* chip_;
  int designKind_ = 0;
  int showEndOfLife_ = 0;
  int autoAdvanced_ = 0;
  bool chipShown_ = false;

  QButtonGroup* kind_ = nullptr;
  QGroupBox* generalGroup_ = nullptr;
  QGroupBox* complexGroup_ = nullptr;
  QComboBox* general_ = nullptr;
  QComboBox* complex_ = nullptr;
  QComboBox* restricted_ = nullptr;
  QPushButton* guideButton_ = nullptr;
  QPushButton* webButton_ = nullptr;
  QLabel* notes_ = nullptr;
  QLabel* generalEndOfLife_ = nullptr;
  QLabel* complexHint_ = nullptr;
  QLabel* otherEndOfLife_ = nullptr;
  QCheckBox* endOfLife_ = nullptr;
};
