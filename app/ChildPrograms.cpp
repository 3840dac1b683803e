// Child programs: argument vectors (never a command line) and the wait that keeps the windows painted.
#include "app/ChildPrograms.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QWidget>

#include "app/AppFolders.h"
#include "library/LibraryHost.h"

// Builds argument vectors for the programs the application starts, and runs such a vector as a
// child process until it ends. RunChildAndWait takes element 0 as the program and passes the
// others as separate arguments, so a path with spaces needs no quoting. While it waits, a nested
// event loop keeps the windows painting and an application-wide filter drops user input.
std::string LibraryEditorProgram(const AppFolders& folders) {
  return folders.GetPath(AppFolders::kInstall) + LibraryHost::kLibraryEditorProgram;
}

std::vector<std::string> ReferenceEditorCommand(const AppFolders& folders) {
  return {LibraryEditorProgram(folders), "-r"};
}

std::vector<std::string> VCOEditorCommand(const AppFolders& folders) {
  return {LibraryEditorProgram(folders)};
}

std::vector<std::string> LibraryEditorOnModel(const AppFolders& folders, const std::string& library,
                                              const std::string& mode, const std::string& model) {
  // Mode and model form one argument: "-x" and "abc" arrive as "-xabc".
  return {LibraryEditorProgram(folders), library, mode + model};
}

std::vector<std::string> ChipToolCommand(const std::string& program, const std::string& settingsFile) {
  return {program, settingsFile};
}

namespace {

// Swallows user input to every window while a child program runs.
class NoUserInput : public QObject {
 public:
  NoUserInput() { qApp->installEventFilter(this); }
  ~NoUserInput() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      // Close is dropped as well, so a window cannot be closed under the waiting call.
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

bool RunChildAndWait(const std::vector<std::string>& argv, QWidget* window, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "no program";
    return false;
  }
  QProcess process;
  QStringList arguments;
  for (std::size_t i = 1; i < argv.size(); ++i) arguments << QString::fromStdString(argv[i]);
  process.setProgram(QString::fromStdString(argv[0]));
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.start();
  // Waits without a time limit. On failure the window has not been hidden yet, so nothing needs
  // restoring.
  if (!process.waitForStarted(-1)) {
    if (error) *error = process.errorString().toStdString();
    return false;
  }
  const bool shown = window && window->isVisible();
  if (shown) window->hide();
  {
    NoUserInput filter;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError) {
      // Some errors leave the child running; the wait goes on for those.
      if (process.state() == QProcess::NotRunning) loop.quit();
    });
    // A child that has already ended will not emit finished again, and the loop would never quit.
    if (process.state() != QProcess::NotRunning) loop.exec();
  }
  if (shown) window->show();
  // True whatever the child's exit code.
  return true;
}
