// What start-up and the application's commands do while their documents and dialogs are not there.
#include "app/StartupHooks.h"

#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CYAApp.h"
#include "app/DesignWindows.h"
#include "schematic/YASchematicLib.h"

// Supplies the default for each start-up hook by forwarding to the design windows, the schematic
// libraries, the splash window or back to handlers of CYAApp. A derived class can replace one step
// and keep the others.
StartupHooks::~StartupHooks() = default;

void StartupHooks::RegisterDocumentTemplate(CYAApp&) { RegisterDesignViews(); }

void StartupHooks::LoadSchematicLibraries(CYAApp& app) {
  LoadSchematicLibs(app.GetAppPath(AppFolders::kResource));
}

QWidget* StartupHooks::CreateMainFrame(CYAApp& app) {
  // The callbacks keep this object and the application without owning them, so both must outlive
  // the frame's use of them. They call virtual methods, so an override takes effect here too.
  return new CMainFrame(
      app, [this, &app](const std::string& path) { OpenDocumentFile(app, path); },
      [this, &app](CMainFrame& frame) { ShowSplash(app, frame); });
}

void StartupHooks::ShowSplash(CYAApp& app, QWidget& frame) {
  if (app.SplashEnabled()) CSplashWnd::Show(app, frame);
}

bool StartupHooks::OpenDocumentFile(CYAApp& app, const std::string& path) {
  return OpenDesignFile(app, path);
}

void StartupHooks::OpenNewDocument(CYAApp& app) { OpenNewDesign(app); }

void StartupHooks::RunStartupFlow(CYAApp& app) { app.OnStartupFlow(); }

void StartupHooks::ShowWelcomePages(CYAApp& app) { app.OnViewWelcomePages(); }

void StartupHooks::ShowOptions(CYAApp& app) { app.OnCustomise(); }
