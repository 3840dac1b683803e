// "Edit Line Properties": the line's style, colour, arrowheads and control string.
#pragma once

#include <QDialog>

#include "schematic/DrawLine.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

namespace platform::gui {
class ColourBox;
}

class DrawLineDialog : public QDialog {
 public:
  explicit DrawLineDialog(const DrawLine::Properties& properties, QWidget* parent = nullptr);

  // What OK gives back: the arrow bits from the five boxes, the other flags as given.
  const DrawLine::Properties& Result() const { return result_; }
  void accept() override;

  QButtonGroup* Styles() const { return styles_; }
  platform::gui::ColourBox* Swatch() const { return swatch_; }
  // Start, End, Midpoint, Midpoint (rev), Large.
  QCheckBox* Arrow(int index) const { return arrows_[index]; }
  QLineEdit* ControlEdit() const { return control_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  DrawLine::Properties result_;
  QButtonGroup* styles_;
  platform::gui::ColourBox* swatch_;
  QCheckBox* arrows_[5];
  QLineEdit* control_;
  QDialogButtonBox* buttons_;
};

// Installs the line's dialog over `parent`; null removes it.
void InstallDrawLineDialog(QWidget* parent);
