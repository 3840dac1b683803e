// "Text Editor": the text of a drawing text, its alignment, font size and control string, and an icon
// flag and id that other callers may use.
#pragma once

#include <QDialog>
#include <string>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;

class CEditDrawText : public QDialog {
 public:
  // Alignments 0 left, 1 centred, 2 right and 0 top, 1 centred, 2 bottom; font roles 0 (smallest) to
  // 4 (largest); -1 selects no button.
  struct Values {
    std::string text;
    int horizontal = -1;
    int vertical = -1;
    int fontRole = -1;
    std::string control;
    bool hasIcon = false;
    int iconId = 0;
  };

  // Empty, nothing selected, until the caller fills it.
  explicit CEditDrawText(QWidget* parent = nullptr);
  explicit CEditDrawText(const Values& values, QWidget* parent = nullptr);

  // What OK gave back; the values the dialog was given until then.
  const Values& Result() const { return result_; }
  // An icon id that is not a whole number from 0 to 65535 while "Has Icon" is checked is refused with
  // its message, the dialog staying open.
  void accept() override;

  QPlainTextEdit* TextEdit() const { return text_; }
  QButtonGroup* Horizontal() const { return horizontal_; }
  QButtonGroup* Vertical() const { return vertical_; }
  QButtonGroup* FontSizes() const { return sizes_; }
  QLineEdit* ControlEdit() const { return control_; }
  QCheckBox* HasIcon() const { return hasIcon_; }
  QLineEdit* IconIdEdit() const { return iconId_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Values result_;
  QPlainTextEdit* text_;
  QButtonGroup* horizontal_;
  QButtonGroup* vertical_;
  QButtonGroup* sizes_;
  QLineEdit* control_;
  QCheckBox* hasIcon_;
  QLineEdit* iconId_;
  QDialogButtonBox* buttons_;
};

// Makes the dialog the editor of drawing texts over `parent`; null removes it.
void InstallEditDrawTextDialog(QWidget* parent);
