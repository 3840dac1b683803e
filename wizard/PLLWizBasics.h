// PLLWizBasics: the wizard page of the starting options, bound to its plain rules.
#pragma once

#include "wizard/PLLWizBasicsRules.h"
#include "wizard/WizardPage.h"

// Connects the wizard's page calls to PLLWizBasicsRules, which holds the choices. Loading, storing
// and routing pass straight through to it, while the other methods keep the radios and the rules
// in step. The rules validate the design record, so DoDataExchange(true) has to come before
// Validate.
class PLLContext;
class QButtonGroup;
class QGroupBox;
class QRadioButton;

class PLLWizBasics : public WizardPage {
 public:
  static constexpr int kPageId = 274;

  PLLWizBasics(PLLContext& design, WizardState* state, QWidget* parent = nullptr);

  PLLWizBasicsRules& Rules() { return rules_; }
  // The radio of a control identifier (3242, 3250, 3244, 3252, 3243, 3251, 3245, 3246).
  QRadioButton* Radio(int controlId) const;

  // Fills the indices only; the radios follow when UpdateControls runs.
  void LoadFromDesign() override { rules_.Load(IsMovingForward() != 0); }
  void UpdateControls() override;
  void StoreToDesign() override { rules_.Store(); }
  int Validate() override;
  int GetNextPageId() override { return rules_.NextPageId(); }
  int CanLeave() override { return 1; }
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QButtonGroup* AddGroup(int boxId, const char* title, int firstId, const char* first, int secondId,
                         const char* second, int y, QGroupBox** box);
  void EnableChannelCheck();

  PLLContext& design_;
  PLLWizBasicsRules rules_;
  // The page is the Qt parent of these groups and boxes and deletes them; the pointers own
  // nothing.
  QButtonGroup* output_ = nullptr;
  QButtonGroup* type_ = nullptr;
  QButtonGroup* channels_ = nullptr;
  QButtonGroup* loop_ = nullptr;
  QGroupBox* channelBox_ = nullptr;
  QGroupBox* loopBox_ = nullptr;
};
