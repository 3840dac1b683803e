// The "Library Update Errors" window: the problems of a library copy, with OK to copy again.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "library/LibraryMaintenanceDialogs.h"

class QPlainTextEdit;
class QPushButton;

// Shows the folder and the problem text of the headless dialog record;
// "Browse Lib Dir" opens the folder so the user can delete the problem
// files, OK asks for another copy, Cancel gives up.
class LibraryUpdateErrorsWindow : public QDialog {
 public:
  // Opens a folder on the desktop; false when it could not.
  using FolderOpener = std::function<bool(const std::string& folder)>;

  LibraryUpdateErrorsWindow(const LibUpdateErrorsDlg& record, FolderOpener openFolder,
                            QWidget* parent = nullptr);

  QPlainTextEdit* Problems() const { return problems_; }
  QPushButton* CopyButton() const { return copy_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* HelpButton() const { return help_; }

  // True when the user chose OK.
  static bool AskRetry(const std::string& folder, const std::string& problems, const FolderOpener& openFolder,
                       QWidget* parent);

 private:
  std::string folder_;
  QPlainTextEdit* problems_;
  QPushButton* copy_;
  QPushButton* browse_;
  QPushButton* help_;
};
