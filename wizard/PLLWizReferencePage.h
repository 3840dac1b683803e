// PLLWizReferencePage: the wizard page that chooses the reference source and advises on the reference
// divider.
#pragma once

#include <memory>

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"
#include "wizard/KeptLibraryPart.h"
#include "wizard/PLLWizReferenceRules.h"
#include "wizard/WizardPage.h"

class ELDblEdit;
class OscillatorData;
class PLLContext;
class QButtonGroup;
class QComboBox;
class QLabel;
class QToolButton;
class RefLibManager;

// The page binds its controls to PLLWizReferenceRules, which knows the valid
// reference frequencies; it reads the design on every activation and writes
// the reference back only when it is left by Next or Finish.
class PLLWizReferencePage : public WizardPage, public YAUpdateSource {
 public:
  static constexpr int kPageId = 228;
  // Parameter identifiers of the two frequencies.
  static constexpr int kCustomFrequencyId = 1;
  static constexpr int kModelFrequencyId = 2;

  PLLWizReferencePage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizReferencePage() override;

  int Validate() override;
  void UpdateControls() override;
  // A re-configured design keeps the library and model it came with unless the user chose here.
  void StoreToDesign() override;
  int GetNextPageId() override { return rules_.GetNextPageId(); }
  // Next and Finish stay disabled while the frequency cannot be reached.
  int GetWizardButtons() override;
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;
  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  // The frequency the page stands for now: custom, the range model's, or the library model's.
  double CurrentFrequency() const;
  // A spin control's arrow: up (true) or down, for 3381 or 3383.
  void Spin(int spinId, bool up);
  void ChooseKind(int kind);
  void SelectLibrary(const QString& title);
  void SelectModel(const QString& name);

  PLLWizReferenceRules& Rules() { return rules_; }
  ELDouble& CustomFrequency() { return customFrequency_; }
  ELDouble& ModelFrequency() { return modelFrequency_; }
  int KindIndex() const { return kindIndex_; }
  int AdviceColour() const { return adviceColour_; }
  QToolButton* Arrow(int spinId, bool up) const;

 private:
  void Refresh();
  void FrequencyEditing();
  void ShowAdvice();
  void ShowRequirement();
  void RefreshModelList();
  // No model of the chosen library is loaded: leaving with it is refused.
  void ShowNotLoaded();
  void ShowModelFrequency(bool show);

  PLLContext& design_;
  PLLWizReferenceRules rules_;
  int kindIndex_ = -1;
  int referenceApplies_ = 1;
  int translationLoop_ = 0;
  int specialChip_ = 0;
  int librariesFound_ = 0;
  int rangeModel_ = 0;
  int adviceColour_ = PLLWizReferenceRules::kBlack;
  bool forwardEnabled_ = true;
  std::unique_ptr<RefLibManager> libraries_;
  OscillatorData* libraryRecord_ = nullptr;
  OscillatorData* customRecord_ = nullptr;
  KeptLibraryPart<OscillatorData> kept_;
  ELDouble customFrequency_;
  ELDouble modelFrequency_;

  QButtonGroup* kind_ = nullptr;
  QComboBox* library_ = nullptr;
  QComboBox* model_ = nullptr;
  QLabel* modelInfo_ = nullptr;
  QLabel* requirement_ = nullptr;
  QLabel* instruction_ = nullptr;
  ELDblEdit* customEdit_ = nullptr;
  QWidget* customSpin_ = nullptr;
  ELDblEdit* modelEdit_ = nullptr;
  QWidget* modelSpin_ = nullptr;
  QLabel* modelLabel_ = nullptr;
  QLabel* advice_ = nullptr;
};
