// Shows the library-file error dialog through the application's host.
#include "library/LibraryFileErrorDlg.h"

#include "library/LibraryHost.h"

int LibraryFileErrorDlg::DoModal() {
  int r = GetLibraryHost().ShowLibraryFileError(*this);
  return r == kOk ? kOk : kEditFile;
}
