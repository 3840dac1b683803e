// Ostrel: the desktop program.
#include <QApplication>
#include <string>
#include <vector>

#include "app/CYAApp.h"
#include "app/HelpViewer.h"
#include "platform/core/HelpSink.h"
#include "platform/core/InstallDir.h"
#include "platform/core/MessageSink.h"
#include "platform/core/WebLink.h"
#include "platform/gui/DesktopWebLinks.h"
#include "platform/gui/MessageBoxes.h"
#include "wizard/ConverterClockDialog.h"
#include "wizard/DesignWizard.h"
#include "wizard/PLLWizStartChipOption.h"
#include "wizard/PLLWizTranslationLoopOptions.h"
#include "wizard/TxLoopConfigDialog.h"

// Starts the desktop program: it creates the Qt application, installs the message, web link and
// help sinks, hands the wizard dialogs over as runners and then gives control to the event loop.
// The exit status is the event loop's, or 1 when start-up fails.
int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvelle"));
  QApplication::setOrganizationName(QStringLiteral("Brenhold"));

  platform::gui::DesktopMessageSink messages;
  platform::gui::DesktopWebLinks links;
  platform::SetMessageSink(&messages);
  platform::SetWebLinkSink(&links);

  int status = 1;
  {
    // The inner scope destroys the application object while the message and web link sinks are
    // still installed.
    CYAApp app;
    // The runners are set before InitInstance, so they are in place for whatever start-up opens.
    app.SetDesignWizardRunner(RunDesignWizard);
    SetConverterConfigurationRunner(RunConverterClockDialog);
    SetTranslationLoopConfigurationRunner(RunTxLoopConfigDialog);
    AppFolders installed;
    installed.SetInstallFolder(platform::InstallDir());
    HelpViewer help(installed.GetPath(AppFolders::kResource) + "help/");
    platform::SetHelpSink(&help);
    // The program's own name, argv[0], is left out.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The splash, once it closes, starts the start-up flow.
    app.SetSplashEnabled(true);
    if (app.InitInstance(arguments)) {
      status = QApplication::exec();
      app.ExitInstance();
    }
  }
  platform::SetHelpSink(nullptr);
  platform::SetWebLinkSink(nullptr);
  platform::SetMessageSink(nullptr);
  return status;
}
