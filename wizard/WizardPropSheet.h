// WizardPropSheet: the wizard's sheet, one page at a time with Back, Next, Finish, Cancel and Help.
#pragma once

#include <QDialog>
#include <vector>

class QPushButton;
class QStackedWidget;
class WizardPage;

class WizardPropSheet : public QDialog {
 public:
  // What DoModal answers.
  static constexpr int kFinishCommand = 12325;
  static constexpr int kCancelCommand = 2;

  explicit WizardPropSheet(QWidget* parent = nullptr);
  ~WizardPropSheet() override;

  // The sheet owns the page. Adding the tutorial page (the state's
  // tutorialPageId) makes it the start page when the first page has
  // rich-text pages to show in this run.
  void AddPage(WizardPage* page);
  WizardPage* FindPage(int pageId) const;
  bool IsFirstPage(int pageId) const;
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  WizardPage* GetPage(int index) const;
  WizardPage* GetActivePage() const { return active_; }
  WizardPage* GetStartPage() const { return GetPage(startIndex_); }

  // Back (1), Next (2), Finish (4) or disabled Finish (8); Finish stands in Next's place.
  void SetWizardButtons(int buttons);
  int GetWizardButtons() const { return buttons_; }

  // Shows the sheet modally from the start page: kFinishCommand or kCancelCommand.
  int DoModal();
  // Activates the start page when no page is active yet (showing the sheet does it too).
  void Start();

  QPushButton* BackButton() const { return back_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* FinishButton() const { return finish_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* HelpButton() const { return help_; }

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Leaves the active page for the answer of its Next or Back handler.
  void MoveTo(int answer, int step);
  void Activate(WizardPage* page);
  void Finish();
  int IndexOf(const WizardPage* page) const;

  std::vector<WizardPage*> pages_;
  WizardPage* active_ = nullptr;
  int firstPageId_ = 0;
  int startIndex_ = 0;
  int buttons_ = 0;
  QStackedWidget* stack_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
  QPushButton* cancel_;
  QPushButton* help_;
};
