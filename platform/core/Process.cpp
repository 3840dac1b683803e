// Child processes through the toolkit's process class, with arguments passed as a vector.
#include "platform/core/Process.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform {

namespace {

// QProcess takes the program apart from its arguments, so element 0 is left out: {"ls", "-l"}
// gives just "-l".
QStringList Arguments(const std::vector<std::string>& argv) {
  QStringList args;
  for (std::size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  return args;
}

ProcessResult NotStarted(const std::vector<std::string>& argv, const QString& reason) {
  ProcessResult r;
  r.error = (argv.empty() ? std::string("no program given") : "cannot start " + argv[0] + ": ") +
            reason.toStdString();
  return r;
}

}  // namespace

ProcessResult RunAndWait(const std::vector<std::string>& argv, const std::string& workingDir) {
  // The empty argv passed on selects the message "no program given", also when argv[0] is an empty
  // string.
  if (argv.empty() || argv[0].empty()) return NotStarted({}, {});
  QProcess process;
  process.setProgram(QString::fromStdString(argv[0]));
  process.setArguments(Arguments(argv));
  if (!workingDir.empty()) process.setWorkingDirectory(QString::fromStdString(workingDir));
  // The child shares our terminal; nothing reads its output.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  // The child reads our standard input too. With QProcess's default pipe, a program reading to end
  // of input would wait forever, as nothing here closes that pipe.
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.start();
  if (!process.waitForStarted(-1)) return NotStarted(argv, process.errorString());
  // -1 turns off the timeout, which is 30 seconds by default, so a long run is waited out.
  process.waitForFinished(-1);
  ProcessResult r;
  r.started = true;
  // After a crash the exit code means nothing, so exitCode keeps its -1.
  if (process.exitStatus() == QProcess::CrashExit) {
    r.crashed = true;
    r.error = argv[0] + " ended abnormally";
  } else {
    r.exitCode = process.exitCode();
  }
  return r;
}

ProcessResult StartDetached(const std::vector<std::string>& argv, const std::string& workingDir) {
  if (argv.empty() || argv[0].empty()) return NotStarted({}, {});
  QProcess process;
  process.setProgram(QString::fromStdString(argv[0]));
  process.setArguments(Arguments(argv));
  if (!workingDir.empty()) process.setWorkingDirectory(QString::fromStdString(workingDir));
  // A detached child survives this local QProcess, whose destructor kills one begun with start().
  if (!process.startDetached()) return NotStarted(argv, process.errorString());
  ProcessResult r;
  r.started = true;
  return r;
}

}  // namespace platform
