// The start-up flow and the application's welcome-pages command.
#include "app/StartupFlow.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/AdDlg.h"
#include "app/CXHTMLTipOfTheDayDlg.h"
#include "app/CYAApp.h"
#include "app/StartupDialogs.h"
#include "app/StartupHooks.h"
#include "platform/core/Profile.h"
#include "presentation/AdFile.h"

// Carries out the start-up sequence and turns the user's answers into application commands or a
// file to open. RunStartupFlow reaches its dialogs through the virtual methods of
// StartupFlowDialogs, whose defaults show the real ones, and reads the answers from the dialogs'
// public members. CYAApp::OnStartupFlow starts it with those defaults, and opening a file goes on
// to the application's hooks.
void StartupFlowDialogs::ShowWelcomePages(CYAApp& app) { app.OnViewWelcomePages(); }

void StartupFlowDialogs::ShowTip(CYAApp& app) {
  CXHTMLTipOfTheDayDlg tip("tips.txt", app, app.MainWindow());
  tip.exec();
}

bool StartupFlowDialogs::AskTutorial(WelcomeTutorialQuestionDlg& dialog) {
  // The flow sets the members after construction, so they are put into the boxes just before the
  // dialog is shown.
  dialog.Load();
  return dialog.exec() == QDialog::Accepted;
}

bool StartupFlowDialogs::AskStart(YAStartingDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

// The folder must end in a slash because the subfolder name is simply appended. Titles come in
// directory order; the start dialog's list sorts them.
std::vector<std::string> ReferenceDesignTitles(const std::string& libraryFolder) {
  namespace fs = std::filesystem;
  std::vector<std::string> titles;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields an empty range instead of an
  // exception, and the start dialog then disables its reference choice.
  for (const fs::directory_entry& e : fs::directory_iterator(libraryFolder + "ReferenceDesigns/", ec)) {
    if (e.is_directory(ec)) continue;
    std::string ext = e.path().extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".pll") titles.push_back(e.path().stem().string());
  }
  return titles;
}

void RunStartupFlow(CYAApp& app, StartupFlowDialogs& dialogs) {
  const std::string settings = AppSettings::Section("Settings");
  const int welcomed = app.Profile().GetInt(settings, "wm", 0);
  // Stored before anything is shown, so the next start gets the tip however this one ends. A
  // missing entry reads as 0 and counts as a first run.
  app.Profile().WriteInt(settings, "wm", 1);
  if (welcomed == 0)
    dialogs.ShowWelcomePages(app);
  else
    dialogs.ShowTip(app);

  // Comes before the library folder is asked for and its reference designs are listed further
  // down.
  app.ProvisionLibraries();

  if (app.Settings().tutorialQuestion) {
    WelcomeTutorialQuestionDlg question(app.MainWindow());
    question.runTutorial = true;
    question.doNotShowAgain = false;
    // Closing the question without OK discards both answers and goes on to the start dialog, so
    // the question returns at the next start.
    if (dialogs.AskTutorial(question)) {
      if (question.doNotShowAgain) {
        // Changed in the live settings and in the profile, before the tutorial branch can return.
        app.Settings().tutorialQuestion = 0;
        app.Profile().WriteInt(settings, "STQ", 0);
      }
      if (question.runTutorial) {
        app.OnCommand(AppCommand::RunTutorial);
        return;
      }
    }
  }

  const std::string library = app.Folders().LibraryFolder();
  YAStartingDialog start(app.Settings().lastFile, ReferenceDesignTitles(library), app.MainWindow());
  // Cancelling ends the flow without opening or creating a design.
  if (!dialogs.AskStart(start)) return;
  switch (start.choice) {
    case YAStartingDialog::kNewDesign:
      app.OnCommand(AppCommand::FileNew);
      break;
    case YAStartingDialog::kOpenFile:
      app.OnCommand(AppCommand::FileOpen);
      break;
    case YAStartingDialog::kLastFile:
      app.OpenDocumentFile(app.Settings().lastFile);
      break;
    case YAStartingDialog::kReferenceDesign:
      // Rebuilds the path from the title, which has neither folder nor extension: library "/lib/"
      // and title "Demo" give "/lib/ReferenceDesigns/Demo.pll".
      app.OpenDocumentFile(library + "ReferenceDesigns/" + start.selectedDesign + ".pll");
      break;
    default:
      break;
  }
}

void CYAApp::OnStartupFlow() {
  StartupFlowDialogs dialogs;
  RunStartupFlow(*this, dialogs);
}

void CYAApp::OnViewWelcomePages() {
  // Declared before the dialog that gets its address, so it is destroyed after it.
  AdFile file(GetAppPathFile(AppFolders::kResource, "wel.dat"));
  AdDlg dialog("Welcome", &file, MainWindow());
  dialog.exec();
}

bool CYAApp::OpenDocumentFile(const std::string& path) { return hooks_->OpenDocumentFile(*this, path); }
