// CChooseName: the "Choose Name" dialog, one name picked from a sorted list.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

namespace platform::gui {

// The caller fills `names`, runs the dialog and reads `choice` after OK; a
// `choice` set before it runs is selected when the list holds it.
class CChooseName : public QDialog {
 public:
  explicit CChooseName(QWidget* parent = nullptr);

  std::vector<std::string> names;
  std::string choice;

  QListWidget* List() const { return list_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillList();
  QListWidget* list_;
  bool filled_ = false;
};

}  // namespace platform::gui
