// The "PLL Options" window over the plain PLLOptionsDialogue, and its installation as the options runner.
#pragma once

#include <QDialog>

#include "analysis/PLLOptions.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

class PLLOptionsDialog : public QDialog {
 public:
  // Shows the values the dialogue holds; OK writes them back into it.
  explicit PLLOptionsDialog(PLLOptionsDialogue& values, QWidget* parent = nullptr);

  // Stays open with the range message, the count field focused and selected,
  // for a spur count that is not a whole number from 3 to 30.
  void accept() override;

  QLineEdit* SpurCount() const { return spurs_; }
  QCheckBox* Sampling() const { return sampling_; }
  QCheckBox* Spline() const { return spline_; }
  // Button ids are the series codes 0 (exact) to 5 (E96).
  QButtonGroup* Resistors() const { return resistors_; }
  QButtonGroup* Capacitors() const { return capacitors_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  PLLOptionsDialogue& values_;
  QLineEdit* spurs_;
  QCheckBox* sampling_;
  QCheckBox* spline_;
  QButtonGroup* resistors_;
  QButtonGroup* capacitors_;
  QDialogButtonBox* buttons_;
};

// Makes "PLL Options" open this window over `parent`; null removes it.
void InstallPLLOptionsDialog(QWidget* parent);
