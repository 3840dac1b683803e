// EditNameDialog: the "Edit Name" dialog, one name typed in an edit field.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

namespace platform::gui {

// The caller sets `name`, and `label` and `caption` to replace the label and
// the title when they are not empty; after OK `name` holds the text typed.
class EditNameDialog : public QDialog {
 public:
  explicit EditNameDialog(QWidget* parent = nullptr);

  std::string name;
  std::string label;
  std::string caption;

  QLineEdit* Field() const { return field_; }
  QLabel* Label() const { return label_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* label_;
  QLineEdit* field_;
};

}  // namespace platform::gui
