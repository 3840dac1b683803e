// TemplateChooserDialog: one design template chosen by name, its description shown beside the list.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

// Entries are "name|description"; an entry starting with the character of
// code 1 is not offered. After OK `chosen` holds the selected name, empty
// when none was selected.
class TemplateChooserDialog : public QDialog {
 public:
  explicit TemplateChooserDialog(QWidget* parent = nullptr);

  std::string title;
  std::vector<std::string> entries;
  std::string chosen;

  QListWidget* List() const { return list_; }
  QLabel* Description() const { return description_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowDescription();
  QListWidget* list_;
  QLabel* description_;
  bool filled_ = false;
};
