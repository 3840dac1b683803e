// PLLWizTranslationLoopOptions: the wizard page of a translation loop's PFD chip, tuning mode and
// frequencies.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "wizard/PLLWizTranslationLoopRules.h"
#include "wizard/WizardPage.h"

class ChipSelectorGuide;
class ELDblEdit;
class EncChipLibManager;
class PLLChipData;
class PLLContext;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;

// The transmit translation-loop configuration the program installs: its
// dialog in wizard mode for the design, opened by `caller` with the PFD chip
// and the option bits; true when it was confirmed (and set the page route).
// Without one the loop cannot be configured and the page keeps the user.
using TranslationLoopConfigurationRunner =
    std::function<bool(PLLContext& design, WizardPage* caller, const std::string& pfdChipName, int options)>;
void SetTranslationLoopConfigurationRunner(TranslationLoopConfigurationRunner runner);

// The page binds its edit boxes to the values of PLLWizTranslationLoopRules,
// shows what the rules decide for the mode, and on Next stores everything and
// runs the configuration; it moves on only when that is confirmed.
class PLLWizTranslationLoopOptions : public WizardPage {
 public:
  static constexpr int kPageId = 352;
  static constexpr int kPFDListId = 3551;
  static constexpr int kFirstModeId = 3260;

  PLLWizTranslationLoopOptions(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizTranslationLoopOptions() override;

  int Validate() override { return 1; }
  void LoadFromDesign() override;
  void UpdateControls() override;
  void StoreToDesign() override {}
  int CanLeave() override;
  int GetNextPageId() override { return 0; }
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

  // The handlers.
  void ChooseMode(int index);
  void PFDChosen();
  void CheckVCOCoverage();
  void CheckLoopCoverage();
  void RunTest();
  void ShowReport(std::vector<std::string> lines);

  PLLWizTranslationLoopRules& Rules() { return rules_; }
  ELDblEdit* Edit(int valueId) const { return edits_[valueId - 1]; }

  // Runs the page's text dialog; tests answer it themselves.
  using DialogRunner = std::function<int(QDialog&)>;
  static DialogRunner SetDialogRunner(DialogRunner runner);

 private:
  void Apply(const PLLWizTranslationLoopRules::Controls& controls);
  // A value still being typed is handed to its parameter; false when one is refused.
  bool CommitEdits();
  void ReadRadios();
  TranslationLoopConfig* Config() const;

  PLLContext& design_;
  PLLWizTranslationLoopRules rules_;
  std::unique_ptr<EncChipLibManager> reader_;
  std::unique_ptr<ChipSelectorGuide> guide_;
  PLLChipData* chip_;

  QComboBox* pfd_ = nullptr;
  QLabel* description_ = nullptr;
  QButtonGroup* modes_ = nullptr;
  QButtonGroup* loChoice_ = nullptr;
  ELDblEdit* edits_[PLLWizTranslationLoopRules::kValueCount] = {};
};
