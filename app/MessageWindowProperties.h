// MessageWindowProperties: the "Message Window Properties" dialog.
#pragma once

#include <QDialog>
#include <QFont>
#include <functional>

#include "app/MessageWindowSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Opens with the window's settings and font; OK checks both numbers and
// keeps the dialog open on a refusal. The two numbers can be edited only
// while "Auto Show" is checked. A font chosen counts only with OK.
class MessageWindowProperties : public QDialog {
 public:
  MessageWindowProperties(const MessageWindowSettings& settings, const QFont& font,
                          QWidget* parent = nullptr);

  const MessageWindowSettings& Result() const { return settings_; }
  const QFont& ChosenFont() const { return font_; }
  bool FontChanged() const { return fontChanged_; }

  QCheckBox* AutoShowBox() const { return autoShow_; }
  QLineEdit* SecondsField() const { return seconds_; }
  QLineEdit* LinesField() const { return lines_; }
  QPushButton* FontButton() const { return fontButton_; }
  // Replaces the font dialog (tests answer it); returns false for Cancel.
  void SetFontChooser(std::function<bool(QFont&)> choose) { choose_ = std::move(choose); }

  void accept() override;

 private:
  void EnableFields();
  void ChooseFont();

  MessageWindowSettings settings_;
  QFont font_;
  bool fontChanged_ = false;
  QCheckBox* autoShow_ = nullptr;
  QLineEdit* seconds_ = nullptr;
  QLineEdit* lines_ = nullptr;
  QPushButton* fontButton_ = nullptr;
  std::function<bool(QFont&)> choose_;
};
