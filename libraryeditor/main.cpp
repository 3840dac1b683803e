// Kestrane: the library editor, started by the main program with a library and a mode.
#include <QApplication>
#include <QDir>
#include <clocale>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/AppLibraryHost.h"
#include "app/HelpViewer.h"
#include "library/LibraryHost.h"
#include "libraryeditor/CYAApp.h"
#include "libraryeditor/DesktopLibraryPrompts.h"
#include "libraryeditor/VCOLibWBDoc.h"
#include "libraryeditor/WBFrame.h"
#include "platform/core/HelpSink.h"
#include "platform/core/InstallDir.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/KeptPixelsStyle.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ProjectFonts.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  platform::gui::UseProjectFonts();
  platform::gui::UseKeptPixelsStyle();
  // Numbers in library files are read and written with a point.
  std::setlocale(LC_NUMERIC, "C");
  // Declared outside the inner block so that it outlives the application, document and window,
  // whose destructors run while it is still installed.
  platform::gui::DesktopMessageSink messages;
  platform::SetMessageSink(&messages);

  // Stays 1 when the library named on the command line cannot be opened; otherwise the event
  // loop's result replaces it.
  int status = 1;
  {
    kestrane::CYAApp app;
    // argv[0] is left out because YACommandLineInfo counts positions from 0 and looks for the mode
    // and model at position 1.
    app.ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    QApplication::setApplicationName(QString::fromStdString(app.ApplicationName()));
    QApplication::setOrganizationName(QString::fromUtf8(kestrane::CYAApp::kProfileKey));
    app.FindHostProduct(QCoreApplication::applicationFilePath().toStdString());
    if (!app.LibraryFolder().empty()) QDir::setCurrent(QString::fromStdString(app.LibraryFolder()));
    app.LoadRecentFileList();

    AppFolders folders;
    folders.SetInstallFolder(platform::InstallDir());
    if (!app.LibraryFolder().empty()) {
      const std::string library = app.LibraryFolder();
      folders.SetLibraryFolder(&library);
    }
    AppLibraryHost host(folders);
    SetLibraryHost(&host);
    HelpViewer help(folders.GetPath(AppFolders::kResource) + "help/");
    platform::SetHelpSink(&help);

    std::string error;
    if (!app.LoadTemplates("templates.dat", error)) platform::ShowMessageBox(error);

    DesktopLibraryPrompts prompts;
    // The document needs its prompts before the frame exists, and the frame needs the document, so
    // the prompts get their parent window only afterwards.
    VCOLibWBDoc document(&prompts, app.IsReferenceMode());
    WBFrame frame(app, document);
    prompts.SetParent(&frame);
    host.SetMainWindow(&frame);
    bool started = true;
    if (app.FileName().empty())
      frame.NewLibrary();
    else
      started = frame.OpenLibrary(app.FileName());
    if (started) {
      frame.showMaximized();
      status = QApplication::exec();
    }
    // Both globals point at locals of this block, so they are cleared before host and help are
    // destroyed. The frame and document go later still, so their destructors run with neither
    // installed.
    SetLibraryHost(nullptr);
    platform::SetHelpSink(nullptr);
  }
  platform::SetMessageSink(nullptr);
  return status;
}
