// The "Chip Programming Assistant" window over the plain ProgramDetails.
#pragma once

#include <QDialog>
#include <memory>

#include "analysis/ProgramDetails.h"

class ELDblEdit;
class QLabel;
class QPushButton;
class QToolButton;

class ProgramDetailsDialog : public QDialog {
 public:
  ProgramDetailsDialog(const ProgrammingAssistantValues& values, QWidget* parent = nullptr);
  ~ProgramDetailsDialog() override;

  ProgramDetails& Details() { return details_; }
  ELDblEdit* Edit(int id) const { return edits_[id]; }
  QLabel* Warning() const { return warning_; }
  QLabel* Summary() const { return summary_; }
  // A spin's step: the channel for the frequency, else the register's own step.
  void Spin(int id, bool up);
  // Shows what the plain side now holds: labels, shown fields, summary and warnings.
  void Refresh();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ProgramDetails details_;
  ELDblEdit* edits_[ProgramDetails::kCount] = {};
  QLabel* labels_[ProgramDetails::kCount] = {};
  QWidget* spins_[ProgramDetails::kCount] = {};
  QLabel* options_;
  QLabel* summary_;
  QLabel* warning_;
};

// Makes the system manager's assistant open this window over `parent`; null removes it.
void InstallProgrammingAssistant(QWidget* parent);
