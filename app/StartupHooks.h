// StartupHooks: the parts of start-up and of the application's commands that the documents, frames and
// start-up dialogs supply.
#pragma once

#include <string>

class CYAApp;
class QWidget;

// The application calls these at their place in its fixed order. Each
// default does what the program does while that part is not there: no
// document template, empty symbol libraries, a bare main window, no file
// opened, no start-up flow.
class StartupHooks {
 public:
  virtual ~StartupHooks();

  // Registers the workbook's document template (document, child frame, view).
  virtual void RegisterDocumentTemplate(CYAApp& app);
  // Loads "schdat.lib" and then "schChipDat.lib" from the resource folder;
  // a missing or unreadable one stays empty.
  virtual void LoadSchematicLibraries(CYAApp& app);
  // The main window; null fails start-up.
  virtual QWidget* CreateMainFrame(CYAApp& app);
  // The splash over the main frame, as the frame finishes its creation; none here.
  virtual void ShowSplash(CYAApp& app, QWidget& frame);
  // Opens a ".pll" file; false fails start-up (the document has said why).
  virtual bool OpenDocumentFile(CYAApp& app, const std::string& path);
  // Makes the new workbook from the finished pending design.
  virtual void OpenNewDocument(CYAApp& app);
  // After the splash: welcome pages or a tip, provisioning, the tutorial question, the start dialog.
  virtual void RunStartupFlow(CYAApp& app);
  // "View Welcome Pages" and "Customise &Tarvis".
  virtual void ShowWelcomePages(CYAApp& app);
  virtual void ShowOptions(CYAApp& app);
};
