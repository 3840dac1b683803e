// SelectorGuideDialog: the resizable "Select Device" dialog that shows a SelectorGuide's list.
#pragma once

#include <QDialog>

#include "platform/core/SelectorGuide.h"
#include "platform/gui/StatusBoxDialog.h"

class QLabel;
class QPushButton;

namespace platform::gui {

class CListCtrlEx;

// The guide decides what is listed and what OK hands back; the dialog fills
// its list once when it first shows (or when Initialise is called).
class SelectorGuideDialog : public QDialog {
 public:
  explicit SelectorGuideDialog(SelectorGuide& guide, QWidget* parent = nullptr);

  // Fills the list, sets the status window and widens the dialog for its columns. Runs once.
  void Initialise();
  // The width the screen offers a dialog (its available geometry); tests set their own.
  void SetScreenWidth(int pixels) { screenWidth_ = pixels; }

  CListCtrlEx* List() const { return list_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* HelpButton() const { return help_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();

  SelectorGuide& guide_;
  DesktopStatusBoxes statusBoxes_;
  CListCtrlEx* list_;
  QLabel* status_;
  QLabel* hint_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* help_;
  bool initialised_ = false;
  int screenWidth_ = 0;
};

}  // namespace platform::gui
