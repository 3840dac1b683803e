// DialogEditText: a text report shown read-only, and YAEditParamDlg: one number asked for with a prompt.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Fields in, modal run. Each of `lines` is added to `text` with "\r\n".
class DialogEditText : public QDialog {
 public:
  explicit DialogEditText(QWidget* parent = nullptr);

  std::string text;
  std::vector<std::string> lines;
  std::string caption;
  bool fixedFont = false;

  QPlainTextEdit* Edit() const { return edit_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* edit_;
  bool filled_ = false;
};

// Fields in, modal run, `value` out; OK refuses a text that is no number.
class YAEditParamDlg : public QDialog {
 public:
  explicit YAEditParamDlg(QWidget* parent = nullptr);

  std::string prompt;
  double value = 0;
  std::string caption;

  QLineEdit* Field() const { return field_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* prompt_;
  QLineEdit* field_;
};
