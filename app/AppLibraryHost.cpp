// The application's library host: its folders, the error window, the file viewer and the wait for a child.
#include "app/AppLibraryHost.h"

#include "app/AppFolders.h"
#include "app/ChildPrograms.h"
#include "app/LibraryFileErrorWindow.h"
#include "app/TextFileViewer.h"
#include "library/LibraryFileErrorDlg.h"

// Answers the library code's requests with the application's folders, modal windows and child
// programs. Each window lives on the stack and runs to its end within the call, so the library
// code resumes only after it is closed.
std::string AppLibraryHost::GetAppPath(int folderKind) { return folders_.GetPath(folderKind); }

int AppLibraryHost::ShowLibraryFileError(LibraryFileErrorDlg& dialog) {
  LibraryFileErrorWindow window(dialog.fileName, dialog.errorText, window_);
  if (hook_) hook_(window);
  // Every result but kEditFile becomes kOk, so dismissing the window never leads to the file.
  return window.exec() == LibraryFileErrorWindow::kEditFile ? LibraryFileErrorDlg::kEditFile
                                                            : LibraryFileErrorDlg::kOk;
}

void AppLibraryHost::OpenTextEditorAtLine(const std::string& path, int position) {
  TextFileViewer viewer(window_);
  viewer.Open(path, position);
  if (hook_) hook_(viewer);
  viewer.exec();
}

bool AppLibraryHost::RunProgram(const std::vector<std::string>& argv) {
  return RunChildAndWait(argv, window_);
}
