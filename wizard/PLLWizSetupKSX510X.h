// PLLWizSetupKSX510X: the wizard page that sets up the reference input of the two-amplifier chips.
#pragma once

#include "wizard/PLLWizSetupKSX510XRules.h"
#include "wizard/WizardPage.h"

class CXHyperLink;
class ELDblEdit;
class ELModelEdit;
class PLLContext;
class QButtonGroup;
class QCheckBox;
class QLabel;

// The page shows what PLLWizSetupKSX510XRules computes: it attaches the edit
// views of the rules' four parameters and refreshes the texts after each change.
class PLLWizSetupKSX510X : public WizardPage {
 public:
  static constexpr int kPageId = PLLWizSetupKSX510XRules::kPageId;

  PLLWizSetupKSX510X(PLLContext& design, WizardState* state, QWidget* parent = nullptr);
  ~PLLWizSetupKSX510X() override;

  void LoadFromDesign() override;
  void UpdateControls() override;
  int Validate() override;
  int GetNextPageId() override { return PLLWizSetupKSX510XRules::kNextPageId; }
  bool DoDataExchange(bool save) override;
  void OnInitDialog() override;

  void ChooseAmplifier(int index);
  PLLWizSetupKSX510XRules& Rules() { return rules_; }
  CXHyperLink* Link() const { return link_; }

 private:
  void Refresh();

  PLLContext& design_;
  PLLWizSetupKSX510XRules rules_;
  int amplifierIndex_ = 0;

  QLabel* reference_ = nullptr;
  ELModelEdit* specifyEdit_ = nullptr;
  ELDblEdit* slewEdit_ = nullptr;
  ELDblEdit* amplitudeEdit_ = nullptr;
  QLabel* amplitudeLabel_ = nullptr;
  QLabel* amplitudeHint_ = nullptr;
  ELDblEdit* riseEdit_ = nullptr;
  QLabel* riseLabel_ = nullptr;
  QLabel* riseHint_ = nullptr;
  QLabel* limitNote_ = nullptr;
  QButtonGroup* amplifier_ = nullptr;
  QCheckBox* loopFilter_ = nullptr;
  CXHyperLink* link_ = nullptr;
};
