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
  // The area the dialog may widen into; by default the available geometry of
  // the screen it stands on. Tests set their own.
  void SetScreenArea(const QRect& area) { screenArea_ = area; }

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
  // Centres the dialog on its owner's rectangle, kept on the screen's area.
  void PlaceOver(const QRect& owner, const QRect& area);

  SelectorGuide& guide_;
  DesktopStatusBoxes statusBoxes_;
  CListCtrlEx* list_;
  QLabel* status_;
  QLabel* hint_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* help_;
  bool initialised_ = false;
  QRect screenArea_;
};

}  // namespace platform::gui
