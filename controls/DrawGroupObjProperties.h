// The properties of a group of drawing objects: its control string.
#pragma once

#include <QDialog>
#include <string>

class QDialogButtonBox;
class QLineEdit;

class DrawGroupObjProperties : public QDialog {
 public:
  explicit DrawGroupObjProperties(const std::string& control, QWidget* parent = nullptr);

  // What OK gave back; the string the dialog was given until then.
  const std::string& Result() const { return result_; }
  void accept() override;

  QLineEdit* ControlEdit() const { return control_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  std::string result_;
  QLineEdit* control_;
  QDialogButtonBox* buttons_;
};

// Makes the dialog the groups' properties dialog over `parent`; null removes it.
void InstallDrawGroupDialog(QWidget* parent);
