// Pop-up menus on the desktop: the engine's MenuHost shown as a QMenu over a widget.
#pragma once

#include <QMenu>
#include <functional>

#include "platform/core/Commands.h"

class QWidget;

namespace platform::gui {

// Builds the QMenu a pop-up menu stands for, with every item enabled and
// checked as the target's command states say.
QMenu* BuildMenu(const PopupMenu& menu, CommandTarget* target, QWidget* parent);

// Shows pop-up menus over a widget. The chosen command goes to the target
// as an Execute; dismissing the menu executes nothing.
class WidgetMenuHost : public MenuHost {
 public:
  explicit WidgetMenuHost(QWidget* window) : window_(window) {}
  bool TrackPopupMenu(const PopupMenu& menu, int x, int y, CommandTarget* target) override;

  // Replaces the modal run of the menu (tests pick an item from here); it
  // returns the action chosen, or null.
  void SetRunner(std::function<QAction*(QMenu&, const QPoint&)> run) { run_ = std::move(run); }

 private:
  QWidget* window_;
  std::function<QAction*(QMenu&, const QPoint&)> run_;
};

}  // namespace platform::gui
