// AppLibraryHost: the library code's services as the running application gives them.
#pragma once

#include <functional>

#include "library/LibraryHost.h"

class AppFolders;
class QWidget;

// Folders come from the application; child programs run while the main
// window is hidden; library errors show their window with Edit File, which
// opens the read-only file viewer at the line.
class AppLibraryHost : public LibraryHost {
 public:
  explicit AppLibraryHost(const AppFolders& folders) : folders_(folders) {}

  void SetMainWindow(QWidget* window) { window_ = window; }
  // Called with each viewer or error window before it runs modally (tests press its buttons from here).
  void SetDialogHook(std::function<void(QWidget&)> hook) { hook_ = std::move(hook); }

  std::string GetAppPath(int folderKind) override;
  int ShowLibraryFileError(LibraryFileErrorDlg& dialog) override;
  // `position` is the zero-based line.
  void OpenTextEditorAtLine(const std::string& path, int position) override;
  bool RunProgram(const std::vector<std::string>& argv) override;

 private:
  const AppFolders& folders_;
  QWidget* window_ = nullptr;
  std::function<void(QWidget&)> hook_;
};
