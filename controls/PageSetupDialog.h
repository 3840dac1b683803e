// The "Page Setup" window of Print Setup: paper size, orientation and margins of the printer the program
// prints with, written to it on OK.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPrinter;

class PageSetupDialog : public QDialog {
 public:
  explicit PageSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

  // Runs the dialog over `printer`; true when the user chose a page with OK.
  static bool Run(QWidget* parent, QPrinter& printer);

  // Writes the page to the printer; a margin that is not a number from 0 to the most the paper allows keeps
  // the dialog open with the range message and that field selected.
  void accept() override;

  QComboBox* Paper() const { return paper_; }
  // Button ids are the QPageLayout orientations.
  QButtonGroup* Orientation() const { return orientation_; }
  // Left, top, right, bottom, in millimetres.
  QLineEdit* Margin(int side) const { return margins_[side]; }
  QDialogButtonBox* Buttons() const { return buttons_; }

  enum Side { kLeft, kTop, kRight, kBottom };

 private:
  QPrinter& printer_;
  QComboBox* paper_;
  QButtonGroup* orientation_;
  QLineEdit* margins_[4];
  QDialogButtonBox* buttons_;
};
