// PLLWizSetupFreqDomain: the setup page's dialog for the analysis frequency range and the jitter range.
#pragma once

#include <QDialog>

#include "wizard/PLLWizSetupFreqDomainRules.h"

class ELDblEdit;
class PLLContext;
class QCheckBox;
class QToolButton;

// The edits are views of the rules' four values; OK writes them into the
// design record, Cancel writes nothing.
class PLLWizSetupFreqDomain : public QDialog {
 public:
  static constexpr int kDialogId = 347;

  PLLWizSetupFreqDomain(PLLContext& design, QWidget* parent = nullptr);
  ~PLLWizSetupFreqDomain() override;

  void accept() override;
  PLLWizSetupFreqDomainRules& Rules() { return rules_; }
  // The up (true) or down arrow of a spin control.
  QToolButton* Arrow(int spinId, bool up) const;
  ELDblEdit* Edit(int parameterId) const { return edits_[parameterId - 1]; }

 private:
  void ShowJitter(bool on);
  void Place(QWidget* w, int x, int y, int width, int height);

  PLLContext& design_;
  PLLWizSetupFreqDomainRules rules_;
  ELDblEdit* edits_[4] = {};
  QWidget* spins_[4] = {};
  QCheckBox* jitterCheck_ = nullptr;
  QWidget* toText_ = nullptr;
};
