// ExactFreqWizDlg: the exact-frequency dialog, a thin view of ExactFreqCalc.
#pragma once

#include <QDialog>

#include "wizard/ExactFreqCalc.h"

class ELDblEdit;
class QLabel;
class QPushButton;

class ExactFreqWizDlg : public QDialog {
 public:
  static constexpr int kDialogId = 346;

  explicit ExactFreqWizDlg(QWidget* parent = nullptr);

  // The caller sets the inputs here before Open and reads the results after OK.
  ExactFreqCalc& Calc() { return calc_; }
  // Binds the edits, calculates and shows the outcome with OK disabled.
  void Open();

  ELDblEdit* Edit(int valueId) const { return edits_[valueId - 1]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CalculateButton() const { return calculate_; }
  QLabel* OutcomeLabel() const { return outcome_; }

  void accept() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowOutcome();

  ExactFreqCalc calc_;
  ELDblEdit* edits_[3] = {};
  QLabel* outcome_ = nullptr;
  QLabel* resultLabel_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* calculate_ = nullptr;
};
