// The file chooser on QFileDialog: filter translation, initial name, existing files only when asked.
#include "platform/gui/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace platform::gui {

QString ToNameFilters(const std::string& filter) {
  QStringList out;
  for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
    QString name = QString::fromStdString(entry.name).trimmed();
    // The shown name may list its patterns already ("(*.lib, *.lix)"); the
    // dialog reads the last bracket as the patterns, so that one is replaced.
    if (name.endsWith(u')')) {
      const qsizetype open = name.lastIndexOf(u'(');
      if (open >= 0) name = name.left(open).trimmed();
    }
    QStringList patterns;
    for (const std::string& p : entry.patterns) patterns << QString::fromStdString(p);
    out << QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
  }
  return out.join(QStringLiteral(";;"));
}

bool DesktopFileChooser::Choose(const FileChoice& choice, std::string* path) {
  QFileDialog dialog(nullptr);
  dialog.setAcceptMode(choice.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(choice.open && choice.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!choice.defaultExtension.empty())
    dialog.setDefaultSuffix(QString::fromStdString(choice.defaultExtension));
  const QString filters = ToNameFilters(choice.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters.split(QStringLiteral(";;")));
  if (!choice.initialFolder.empty()) dialog.setDirectory(QString::fromStdString(choice.initialFolder));
  if (!choice.initialName.empty()) dialog.selectFile(QString::fromStdString(choice.initialName));
  if (!choice.title.empty()) dialog.setWindowTitle(QString::fromStdString(choice.title));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  if (path) *path = chosen.front().toStdString();
  return true;
}

}  // namespace platform::gui
