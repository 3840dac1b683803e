// TextFileViewer: a library file shown read-only at a line, where a library error points.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPlainTextEdit;

class TextFileViewer : public QDialog {
 public:
  explicit TextFileViewer(QWidget* parent = nullptr);

  // Shows the file with the zero-based line marked and in view; false, with
  // the reason in the window, when the file cannot be read.
  bool Open(const std::string& path, int line);

  QPlainTextEdit* Text() const { return text_; }
  // The zero-based line the cursor stands on.
  int CurrentLine() const;

 private:
  QLabel* where_;
  QPlainTextEdit* text_;
};
