// The modal dialog that changes a tuning table's row count and the unit its frequencies are shown in.
#pragma once

#include <QDialog>

#include "models/TuningTableDialogs.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

class DialogTuningTableProps : public QDialog {
 public:
  explicit DialogTuningTableProps(QWidget* parent = nullptr);
  ~DialogTuningTableProps() override;

  // The caller sets the unit and the number of rows before the dialog runs and
  // reads all five choices after OK.
  TuningTableProps& Choices() { return choices_; }
  const TuningTableProps& Choices() const { return choices_; }

  // Null outside the unit indices 0 to 3 and the resize modes 0 to 2.
  QAbstractButton* UnitButton(int unit) const;
  QAbstractButton* ResizeButton(int mode) const;
  QCheckBox* ChangeRowsBox() const { return changeRows_; }
  QCheckBox* HeadingOnlyBox() const { return headingOnly_; }
  QLineEdit* RowsEdit() const { return rows_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnChangeRows();

  TuningTableProps choices_;
  QButtonGroup* units_;
  QCheckBox* changeRows_;
  QLineEdit* rows_;
  QButtonGroup* resize_;
  QCheckBox* headingOnly_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool filled_ = false;
};
