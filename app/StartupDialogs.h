// The dialogs of the start-up flow: the tutorial question and how to start.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

// "Welcome": offers the tutorial until the user asks not to be asked again.
class WelcomeTutorialQuestionDlg : public QDialog {
 public:
  static constexpr int kResourceId = 256;
  explicit WelcomeTutorialQuestionDlg(QWidget* parent = nullptr);

  bool doNotShowAgain = false;
  bool runTutorial = false;
  // Puts the members into the boxes; the boxes go back into the members on OK.
  void Load();
  QCheckBox* DoNotShowAgainBox() const { return doNotShow_; }
  QCheckBox* RunTutorialBox() const { return run_; }

 protected:
  void accept() override;

 private:
  QCheckBox* doNotShow_;
  QCheckBox* run_;
};

// "How do you want to start Corvelle": a new design, a file, the last file or a reference design.
class YAStartingDialog : public QDialog {
 public:
  static constexpr int kResourceId = 210;
  static constexpr int kAboutHelpTopic = 20006;
  enum Choice { kNewDesign = 0, kOpenFile = 1, kLastFile = 2, kReferenceDesign = 3 };

  YAStartingDialog(const std::string& lastFile, const std::vector<std::string>& referenceTitles,
                   QWidget* parent = nullptr);

  int choice = kNewDesign;
  std::string selectedDesign;

  // The last file as the dialog shows it: "..." and its last 20 characters when longer.
  static QString ShownLastFile(const std::string& path);
  QRadioButton* Radio(int choice) const;
  QListWidget* Designs() const { return designs_; }
  QLabel* LastFileLabel() const { return lastFile_; }
  // Takes the checked choice and the selected design.
  void accept() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Check(int choice);

  QButtonGroup* group_;
  QListWidget* designs_;
  QLabel* lastFile_;
};
