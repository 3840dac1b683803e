// LibraryFileErrorWindow: the window of a syntax error in a library file, with OK and Edit File.
#pragma once

#include <QDialog>
#include <string>

class QPushButton;

class LibraryFileErrorWindow : public QDialog {
 public:
  // Results of exec(); closing the window or Escape counts as Edit File.
  static constexpr int kOk = 1;
  static constexpr int kEditFile = 2;

  LibraryFileErrorWindow(const std::string& fileName, const std::string& errorText,
                         QWidget* parent = nullptr);

  QPushButton* OkButton() const { return ok_; }
  QPushButton* EditButton() const { return edit_; }

  void reject() override { done(kEditFile); }

 private:
  QPushButton* ok_;
  QPushButton* edit_;
};
