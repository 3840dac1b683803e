// The library-file error dialog: what it shows and what its result asks of the caller.
#pragma once

#include <string>

class LibraryFileErrorDlg {
 public:
  // Results. Leaving the dialog by its close box or Escape counts as Edit File.
  static constexpr int kOk = 1;
  static constexpr int kEditFile = 2;

  static constexpr int kResourceId = 260;
  static constexpr const char* kCaption = "Error in Library File";
  static constexpr const char* kHeading = "Syntax error in library file:";
  static constexpr const char* kOkHint = "Click OK to ignore and use another Library or custom parameters";
  static constexpr const char* kEditHint = "Click Edit File to open text editor on file";
  static constexpr const char* kEditButton = "Edit File";

  explicit LibraryFileErrorDlg(void* parent = nullptr) : parent_(parent) {}

  // Shows the dialog through the library host; returns kOk or kEditFile.
  int DoModal();

  void* GetParent() const { return parent_; }

  std::string errorText;
  std::string fileName;

 private:
  void* parent_;
};
