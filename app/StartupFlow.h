// The start-up flow: what a start without a file shows, in order.
#pragma once

#include <string>
#include <vector>

class CYAApp;
class WelcomeTutorialQuestionDlg;
class YAStartingDialog;

// How the flow shows its dialogs; tests answer them instead.
class StartupFlowDialogs {
 public:
  virtual ~StartupFlowDialogs() = default;
  virtual void ShowWelcomePages(CYAApp& app);
  virtual void ShowTip(CYAApp& app);
  // True when the dialog was closed with OK.
  virtual bool AskTutorial(WelcomeTutorialQuestionDlg& dialog);
  virtual bool AskStart(YAStartingDialog& dialog);
};

// Welcome pages on the first run, else a tip; provisioning of the library
// folder; the tutorial question while the user wants it; then the start
// dialog, whose choice is carried out.
void RunStartupFlow(CYAApp& app, StartupFlowDialogs& dialogs);

// The titles of the ".pll" files of the library folder's "ReferenceDesigns" folder.
std::vector<std::string> ReferenceDesignTitles(const std::string& libraryFolder);
