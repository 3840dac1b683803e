// YATutorialDialogue: "Edit Tutorial Properties", whether a design is a tutorial and its page files.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

class YATutorialDialogue : public QDialog {
 public:
  explicit YATutorialDialogue(QWidget* parent = nullptr);

  bool isTutorial = false;
  std::string files;  // ";"-separated, relative to the installation folder

  QCheckBox* TutorialCheck() const { return check_; }
  QLineEdit* FilesEdit() const { return files_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QCheckBox* check_;
  QLineEdit* files_;
};
