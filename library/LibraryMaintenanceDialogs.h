// The library-update problem dialog and the model information dialog of the library editor, without their
// windows.
#pragma once

#include <string>
#include <vector>

// Problems met while copying the shipped libraries into the user's folder.
// OK asks to try the copy again, Cancel to use the shipped libraries.
class LibUpdateErrorsDlg {
 public:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  static constexpr int kResourceId = 345;
  static constexpr const char* kCaption = "Library Update Errors";
  static constexpr const char* kHelpKeyword = "Library_Update_Errors";
  static constexpr const char* kIntro =
      "Corvelle encountered some problems in updating the library files in the directory:";
  static constexpr const char* kAdvice =
      "It is recommended that you use 'Browse Lib Dir' to open the file manager and to \r\n"
      "delete the problem file(s). If the current user does not have permission to delete\r\n"
      "a file, it may be necessary to do this from an administrator account.";
  static constexpr const char* kCancelHint =
      "Click Cancel to use the Libraries of the installation. This option is \r\n"
      "fine unless you want to create your own VCO library files.";
  static constexpr const char* kRetryHint =
      "Once files have been deleted, click OK to attempt to copy again.  ";

  explicit LibUpdateErrorsDlg(void* parent = nullptr) : parent_(parent) {}
  void* GetParent() const { return parent_; }

  std::string folder;
  std::string problemText;

 private:
  void* parent_;
};

// Edits a model's name, maker and web addresses; refuses a name another model has.
class LibraryModelEditInfoDialog {
 public:
  static constexpr int kResourceId = 321;
  static constexpr const char* kDuplicateCaption = "Error - Duplicate Names";

  explicit LibraryModelEditInfoDialog(void* parent = nullptr) : parent_(parent) {}
  void* GetParent() const { return parent_; }

  // The window text: the title when one is set, else "Dialog".
  std::string GetCaption() const { return title.empty() ? "Dialog" : title; }

  // The check made when the entered texts are taken over: false (after
  // telling the user through the library host) when the model name is one of
  // the existing names, so that the dialog stays open.
  bool AcceptEnteredValues() const;

  std::string makerWebPage;
  std::string maker;
  std::string modelName;
  std::string productWebPage;
  std::string title;
  const std::vector<std::string>* existingNames = nullptr;  // not owned
  std::string duplicateMessage;                             // a format with one %s for the name

 private:
  void* parent_;
};
