// "Edit Textbox Properties": a text box's label and its place, text, font size, alignment, type, width,
// drop rows, border, link name, tip, control string and the editing and simple-text switches.
#pragma once

#include <QDialog>

#include "schematic/DrawTextBox.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

class DrawTextBoxProperties : public QDialog {
 public:
  explicit DrawTextBoxProperties(const DrawTextBox::Properties& properties, QWidget* parent = nullptr);

  // What OK gives back; the values the dialog was given until then.
  const DrawTextBox::Properties& Result() const { return result_; }
  // Width, drop rows and border outside their ranges are refused with the integer message, the
  // dialog staying open on the field.
  void accept() override;

  QCheckBox* HasLabel() const { return hasLabel_; }
  QLineEdit* LabelEdit() const { return label_; }
  // Left, Above, Right, Below by their ids 0 to 3.
  QButtonGroup* LabelPositions() const { return positions_; }
  QLineEdit* TextEdit() const { return text_; }
  QButtonGroup* FontSizes() const { return sizes_; }
  QButtonGroup* Horizontal() const { return horizontal_; }
  QButtonGroup* Vertical() const { return vertical_; }
  QButtonGroup* Types() const { return types_; }
  QLineEdit* WidthEdit() const { return width_; }
  QLineEdit* RowsEdit() const { return rows_; }
  QLineEdit* BorderEdit() const { return border_; }
  QLineEdit* LinkEdit() const { return link_; }
  QLineEdit* TipEdit() const { return tip_; }
  QLineEdit* ControlEdit() const { return control_; }
  QCheckBox* EditDisabled() const { return editDisabled_; }
  QCheckBox* SimpleText() const { return simpleText_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  // The label's text and places follow "Has Label".
  void EnableLabel(bool on);

  DrawTextBox::Properties result_;
  QCheckBox* hasLabel_;
  QLineEdit* label_;
  QButtonGroup* positions_;
  QLineEdit* text_;
  QButtonGroup* sizes_;
  QButtonGroup* horizontal_;
  QButtonGroup* vertical_;
  QButtonGroup* types_;
  QLineEdit* width_;
  QLineEdit* rows_;
  QLineEdit* border_;
  QLineEdit* link_;
  QLineEdit* tip_;
  QLineEdit* control_;
  QCheckBox* editDisabled_;
  QCheckBox* simpleText_;
  QDialogButtonBox* buttons_;
};

// Installs the text box's dialog over `parent`; null removes it.
void InstallDrawTextBoxDialog(QWidget* parent);
