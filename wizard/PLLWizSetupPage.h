// PLLWizSetupPage: the wizard's last page: loop bandwidth and phase margin from default sets or typed, the
// FSK figures, the analysis ranges and what a re-configuration resets.
#pragma once

#include <memory>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "design/LoopFilterContext.h"
#include "wizard/PLLWizSetupRules.h"
#include "wizard/WizardPage.h"

class ELDblEdit;
class LibraryObject;
class PLLContext;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

// The page binds its controls to PLLWizSetupRules. A default set goes into
// the design's loop-filter section at once (Undo Changes puts back the section
// as it was on arrival); the typed figures, the FSK values and the resets are
// written when the page is left by Finish.
class PLLWizSetupPage : public WizardPage, public YAUpdateSource {
 public:
  static constexpr int kPageId = 299;
  // Parameter identifiers.
  static constexpr int kBandwidthId = 0;
  static constexpr int kPhaseMarginId = 1;
  static constexpr int kDeviationId = 2;
  static constexpr int kDataRateId = 3;

  PLLWizSetupPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizSetupPage() override;

  void LoadFromDesign() override;
  void UpdateControls() override;
  void StoreToDesign() override;
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  // A default set by its radio (PLLWizSetupRules::Set), as a click on it.
  void ApplySet(int set);
  // "Set Defaults": the radio's set, or the message that none is chosen.
  void SetDefaults();
  void UndoChanges();
  // "Change": the frequency-domain setup dialog over the design.
  void ChangeRanges();

  PLLWizSetupRules& Rules() { return rules_; }
  ELDouble& Param(int id);
  int DefaultSet() const { return defaultSet_; }
  const LoopFilterContext& Arrival() const { return arrival_; }
  const LibraryObject* ChipDefaults() const { return chipDefaults_.get(); }

 private:
  void ShowFigures();
  void ShowTexts();
  void ShowModulation(bool show);
  // The prompt for the VCO's noise at 10 kHz when it has no noise data.
  bool AskNoiseAt10k(double* v);

  PLLContext& design_;
  PLLWizSetupRules rules_;
  int newDesign_ = 0;
  int modulationOn_ = 0;
  int resetLoopFilter_ = 0;
  int resetLockDetect_ = 0;
  int resetOthers_ = 0;
  int defaultSet_ = -1;
  LoopFilterContext arrival_;
  std::shared_ptr<LibraryObject> chipDefaults_;
  ELDouble values_[4];

  ELDblEdit* edits_[4] = {};
  QButtonGroup* sets_ = nullptr;
  QCheckBox* modulation_ = nullptr;
  QCheckBox* resets_[3] = {};
  QLabel* resetText_ = nullptr;
  QLabel* analysisText_ = nullptr;
  QLabel* jitterText_ = nullptr;
  QLabel* kindText_ = nullptr;
};
