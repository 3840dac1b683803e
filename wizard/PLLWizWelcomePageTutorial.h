// PLLWizWelcomePageTutorial: the wizard page that shows the rich-text explanation pages between the others.
#pragma once

#include <memory>
#include <string>

#include "wizard/WizardPage.h"

class QPushButton;
class YARichEditDoc;
class YARichEditView;

class PLLWizWelcomePageTutorial : public WizardPage {
 public:
  static constexpr int kPageId = 257;
  static constexpr int kRichEditId = 3152;
  static constexpr int kFocusButtonId = 3154;
  static constexpr int kResourceFolder = 10;

  explicit PLLWizWelcomePageTutorial(WizardState* state, QWidget* parent = nullptr);
  ~PLLWizWelcomePageTutorial() override;

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  // Shows the state's current rich-text page from the resource folder.
  void RefreshPage() override;
  int GetWizardButtons() override;

  // The full path of the rich-text page shown; empty before the first.
  const std::string& PagePath() const { return path_; }
  YARichEditView* View() const { return view_; }

 private:
  std::unique_ptr<YARichEditDoc> document_;
  YARichEditView* view_;
  QPushButton* focusButton_;
  std::string path_;
};
