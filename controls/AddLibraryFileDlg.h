// The modal dialog that asks for a chip library file to install and whether an existing one is backed up.
#pragma once

#include <QDialog>
#include <string>

#include "library/AddLibraryFileData.h"
#include "platform/gui/FileDialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AddLibraryFileDlg : public QDialog {
 public:
  explicit AddLibraryFileDlg(QWidget* parent = nullptr);
  ~AddLibraryFileDlg() override;

  // Set before the dialog runs; read after OK.
  void SetPath(const std::string& path) { data_.path = path; }
  void SetBackup(int backup) { data_.backup = backup ? 1 : 0; }
  const std::string& Path() const { return data_.path; }
  int Backup() const { return data_.backup; }
  // The desktop's open dialog unless replaced (not owned).
  void SetFileChooser(platform::FileChooser* chooser) { chooser_ = chooser ? chooser : &desktopChooser_; }

  QLineEdit* PathEdit() const { return pathEdit_; }
  QPushButton* BrowseButton() const { return browse_; }
  QCheckBox* BackupBox() const { return backupBox_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* Intro() const { return intro_; }
  QLabel* BackupNote() const { return backupNote_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnBrowse();

  AddLibraryFileData data_;
  platform::gui::DesktopFileChooser desktopChooser_;
  platform::FileChooser* chooser_ = &desktopChooser_;
  QLabel* intro_;
  QLineEdit* pathEdit_;
  QPushButton* browse_;
  QCheckBox* backupBox_;
  QLabel* backupNote_;
  QPushButton* ok_;
  QPushButton* cancel_;
  bool filled_ = false;
};
