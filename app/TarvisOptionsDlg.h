// The options dialog: the library folder the program works from, set to another one, the default, or
// filled with the shipped libraries.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class LibraryProvisioning;
class QLabel;
class QLineEdit;
class QPushButton;

// A folder chosen here needs a copy of the shipped libraries unless it was
// just filled; a folder a later version of the program filled is never
// copied into. On OK the caller makes the folder text the library folder.
class TarvisOptionsDlg : public QDialog {
 public:
  static constexpr int kResourceId = 265;
  static constexpr const char* kCaption = "Tarvis User Preferences";
  static constexpr const char* kHelpKeyword = "Tarvis_Options";
  static constexpr const char* kPickerTitle = "Select Library Folder";
  static constexpr const char* kAlreadyDefault = "Library Directory is already default";
  // Asks for a folder, starting in `start`; empty when the user cancelled.
  using FolderPicker = std::function<std::string(const std::string& start)>;

  TarvisOptionsDlg(LibraryProvisioning& provisioning, const std::string& folder, bool currentValid,
                   QWidget* parent = nullptr);

  void SetFolderPicker(FolderPicker picker) { picker_ = std::move(picker); }
  void OnBrowse();
  void OnSetDefault();
  void OnCopy();

  std::string FolderText() const;
  bool NeedsCopy() const { return needsCopy_; }
  bool LaterVersionInUse() const { return laterVersion_; }
  QString StatusText() const;
  QLabel* Status() const { return status_; }
  QPushButton* CopyButton() const { return copy_; }

 private:
  void TakeFolder(const std::string& folder);
  void UpdateStatus();

  LibraryProvisioning& provisioning_;
  bool currentValid_;
  bool needsCopy_ = false;
  bool laterVersion_ = false;
  FolderPicker picker_;
  QLineEdit* folder_;
  QLabel* status_;
  QPushButton* copy_;
};
