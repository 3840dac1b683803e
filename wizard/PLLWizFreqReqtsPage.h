// PLLWizFreqReqtsPage: the wizard page of the output frequency plan, bound to its plain rules.
#pragma once

#include "wizard/FreqReqtsPlan.h"
#include "wizard/WizardPage.h"

// Declares the page that shows a FreqReqtsPlan, with accessors that reach the live plan and
// controls rather than copies.
class ELDblEdit;
class PLLContext;
class QCheckBox;
class QLabel;

class PLLWizFreqReqtsPage : public WizardPage {
 public:
  static constexpr int kPageId = 225;

  PLLWizFreqReqtsPage(PLLContext& design, WizardState* state, QWidget* parent = nullptr);

  FreqReqtsPlan& Plan() { return plan_; }
  // valueId is a plan id counted from 1, so id 1 gives edits_[0] and id 4 the last slot.
  ELDblEdit* Edit(int valueId) const { return edits_[valueId - 1]; }
  QCheckBox* ReferenceBox() const { return referenceBox_; }
  QCheckBox* PrescalerBox() const { return prescalerBox_; }

  void UpdateControls() override;
  int Validate() override;
  int GetNextPageId() override;
  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void ShowReferenceEdit();
  QLabel* AddLabel(int id, const char* text, int x, int y, int w, int h = 8);

  // Held by reference, so the design must outlive the page.
  PLLContext& design_;
  FreqReqtsPlan plan_;
  // Filled by the constructor in the order of the plan's ids.
  ELDblEdit* edits_[4] = {};
  QLabel* minimumLabel_ = nullptr;
  QLabel* maximumLabel_ = nullptr;
  QLabel* thirdLabel_ = nullptr;
  QLabel* explanation_ = nullptr;
  QCheckBox* referenceBox_ = nullptr;
  QCheckBox* prescalerBox_ = nullptr;
};
