// The tip-of-the-day dialog: one tip of "tips.txt" at a time, with Next and Previous.
#pragma once

#include <QDialog>
#include <QSvgRenderer>
#include <QTimer>
#include <string>

#include "app/TipFile.h"

class CXHTMLStatic;
class CYAApp;
class QCheckBox;
class QLabel;
class QPushButton;

// Starts at the tip after the one shown last time (the application keeps
// the number in its profile) and stores the tip shown last when it closes.
// Its buttons appear after a short pause, so that a tip is read before it
// is dismissed.
class CXHTMLTipOfTheDayDlg : public QDialog {
 public:
  static constexpr int kButtonDelayMs = 3000;
  static constexpr int kTipLimit = 10000;
  static constexpr const char* kCaption = "Veltronic Tech Tips";
  static constexpr const char* kHeading = "Did you know...";

  CXHTMLTipOfTheDayDlg(const std::string& fileName, CYAApp& app, QWidget* parent = nullptr);
  ~CXHTMLTipOfTheDayDlg() override;

  int TipIndex() const { return tipIndex_; }
  const std::string& TipText() const { return tipText_; }
  CXHTMLStatic* Header() const { return header_; }
  CXHTMLStatic* Tip() const { return tip_; }
  QPushButton* ContinueButton() const { return continue_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* PreviousButton() const { return previous_; }
  void OnNextTip();
  void OnPrevTip();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void ShowTip(int n);
  void RevealButtons();

  CYAApp& app_;
  TipFile tips_;
  bool fileOpen_ = false;
  std::string tipText_;
  int tipIndex_ = 0;
  bool showTips_ = true;
  bool stored_ = false;
  QRect side_, bulb_, logo_;
  // Read once: the pictures are drawn on every paint.
  QSvgRenderer bulbPicture_{QStringLiteral(":/app/tip-bulb.svg")};
  QSvgRenderer logoPicture_{QStringLiteral(":/app/tip-logo.svg")};
  CXHTMLStatic* header_;
  CXHTMLStatic* tip_;
  QPushButton* continue_;
  QPushButton* next_;
  QPushButton* previous_;
  QCheckBox* showAtStartup_;
  QTimer buttonTimer_;
};
