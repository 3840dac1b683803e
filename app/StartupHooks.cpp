// What start-up and the application's commands do while their documents, frames and dialogs are not there.
#include "app/StartupHooks.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/CYAApp.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"

StartupHooks::~StartupHooks() = default;

void StartupHooks::RegisterDocumentTemplate(CYAApp&) {}

void StartupHooks::LoadSchematicLibraries(CYAApp&) {}

// Until the frames are there: a main window whose menus send the application's own commands.
QWidget* StartupHooks::CreateMainFrame(CYAApp& app) {
  auto* frame = new QMainWindow;
  frame->setWindowTitle(QString::fromLatin1(CYAApp::kTitle));
  frame->resize(platform::gui::DialogUnits(frame->font()).Size(400, 260));
  struct Item {
    const char* text;
    unsigned id;
    QKeySequence key;
  };
  const auto menu = [&](const char* title, std::initializer_list<Item> items) {
    QMenu* m = frame->menuBar()->addMenu(QString::fromLatin1(title));
    for (const Item& item : items) {
      if (!item.text) {
        m->addSeparator();
        continue;
      }
      QAction* action = m->addAction(QString::fromLatin1(item.text));
      action->setShortcut(item.key);
      const unsigned id = item.id;
      QObject::connect(action, &QAction::triggered, frame, [&app, id] { app.OnCommand(id); });
    }
    return m;
  };
  QMenu* file = menu("&File", {{"&New", AppCommand::FileNew, QKeySequence(QStringLiteral("Ctrl+N"))},
                               {"&Open...", AppCommand::FileOpen, QKeySequence(QStringLiteral("Ctrl+O"))},
                               {"Open Ref. &Design", AppCommand::OpenRefDesign, {}},
                               {nullptr, 0, {}},
                               {"P&rint Setup...", AppCommand::PrintSetup, {}}});
  file->addSeparator();
  QObject::connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, frame, &QWidget::close);
  menu("&Tools", {{"VCO Library Editor", AppCommand::VCOLibraryEditor, {}},
                  {"Reference Library Editor", AppCommand::ReferenceLibraryEditor, {}},
                  {"Explore Library Directory", AppCommand::ExploreLibraries, {}},
                  {nullptr, 0, {}},
                  {"Customise &Tarvis", AppCommand::Options, {}}});
  menu("&Help", {{"&Help Topics", AppCommand::Help, QKeySequence(QStringLiteral("F1"))},
                 {"&Run Tutorial", AppCommand::RunTutorial, {}},
                 {"View Welcome Pages", AppCommand::WelcomePages, {}},
                 {"Obtaining &Support", AppCommand::Support, {}},
                 {"Users' Forum", AppCommand::UsersForum, {}},
                 {nullptr, 0, {}},
                 {"&About Tarvis", AppCommand::About, {}}});
  return frame;
}

bool StartupHooks::OpenDocumentFile(CYAApp&, const std::string& path) {
  platform::ShowMessageBox("Cannot open " + path + ": this program cannot read designs yet.");
  return false;
}

void StartupHooks::OpenNewDocument(CYAApp&) {}

void StartupHooks::RunStartupFlow(CYAApp&) {}

void StartupHooks::ShowWelcomePages(CYAApp&) {}

void StartupHooks::ShowOptions(CYAApp&) {}
