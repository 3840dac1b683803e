// The modal dialog that confirms a pasted tuning table and asks the unit of its frequencies.
#pragma once

#include <QDialog>

#include "models/TuningTableDialogs.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;

class DialogTuningTablePaste : public QDialog {
 public:
  explicit DialogTuningTablePaste(QWidget* parent = nullptr);
  ~DialogTuningTablePaste() override;

  // The caller fills the pasted values before the dialog runs and, after OK,
  // multiplies every frequency by the multiplier.
  TuningTablePaste& Choices() { return choices_; }
  const TuningTablePaste& Choices() const { return choices_; }

  // The unit's radio button (TuningTableUnits index); null outside 0 to 3.
  QAbstractButton* UnitButton(int unit) const;
  QLabel* PreviewText() const { return preview_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnUnit(int unit);

  TuningTablePaste choices_;
  QButtonGroup* units_;
  QLabel* preview_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool filled_ = false;
};
