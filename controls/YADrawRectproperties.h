// "Rectangle Properties": the caption, its size and placement, and the control string of a frame.
#pragma once

#include <QDialog>

#include "schematic/YADrawRectangle.h"

class QButtonGroup;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;

class YADrawRectproperties : public QDialog {
 public:
  explicit YADrawRectproperties(const YADrawRectangle::Properties& properties, QWidget* parent = nullptr);

  // What OK gives back; the values the dialog was given until then.
  const YADrawRectangle::Properties& Result() const { return result_; }
  void accept() override;

  QPlainTextEdit* CaptionEdit() const { return caption_; }
  QButtonGroup* FontSizes() const { return sizes_; }
  QButtonGroup* Modes() const { return modes_; }
  QLineEdit* ControlEdit() const { return control_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  YADrawRectangle::Properties result_;
  QPlainTextEdit* caption_;
  QButtonGroup* sizes_;
  QButtonGroup* modes_;
  QLineEdit* control_;
  QDialogButtonBox* buttons_;
};

// Installs the dialogs of the drawing objects over `parent` (null removes
// them) and the icon strip the icons draw from.
void InstallDrawObjectDialogs(QWidget* parent);
