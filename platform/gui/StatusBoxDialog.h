// StatusBoxDialog: the modeless two-line progress window shown while a catalogue list fills.
#pragma once

#include <QDialog>

#include "platform/core/SelectorGuide.h"

class QLabel;

namespace platform::gui {

// Runs on the GUI thread beside the work it reports: no event loop runs until
// the work is done, so the box lets its pending paint through on each text.
class StatusBoxDialog : public QDialog, public StatusBox {
 public:
  explicit StatusBoxDialog(QWidget* parent = nullptr);

  void SetStatusText(const std::string& text) override;
  // The first line and the window title.
  void SetWindowText(const std::string& text) override;
  QString StatusText() const;

 private:
  QLabel* heading_;
  QLabel* status_;
};

// Opens a shown status box for each list fill.
class DesktopStatusBoxes : public StatusBoxFactory {
 public:
  std::unique_ptr<StatusBox> OpenStatusBox() override;
  // The box of the last fill while it is open; null otherwise.
  StatusBoxDialog* current = nullptr;
};

}  // namespace platform::gui
