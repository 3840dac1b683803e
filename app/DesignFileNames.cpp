// Design file dialogs: their starting folder and proposed name.
#include "app/DesignFileNames.h"

#include <QDir>
#include <QStandardPaths>
#include <filesystem>

// Chooses the folder and file name a design dialog opens with, falling back to a usual folder or
// name when the design gives none.
std::string UserDesignsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents.toStdString();
  return QDir::homePath().toStdString();
}

std::string DesignDialogFolder(const std::string& designPath) {
  if (designPath.empty()) return UserDesignsFolder();
  std::error_code ec;
  // Made absolute first, so a bare "a.pll" yields the current directory, not an empty parent.
  const std::filesystem::path folder = std::filesystem::absolute(designPath, ec).parent_path();
  return ec || folder.empty() ? UserDesignsFolder() : folder.string();
}

std::string ProposedFileName(const std::string& title) {
  const std::string name = title.empty() ? std::string("Untitled") : title;
  constexpr const char* kExtension = ".pll";
  // The size test keeps size() - 4 from wrapping. Case counts: "Loop.pll" stays, "Loop.PLL"
  // becomes "Loop.PLL.pll".
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, kExtension) == 0) return name;
  return name + kExtension;
}
