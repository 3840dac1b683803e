// Pop-up menus on the desktop: the engine's MenuHost shown as a QMenu over a widget, sub-menus and radio
// marks, and the command states asked before a menu shows.
#pragma once

#include <QMenu>
#include <functional>

#include "platform/core/CommandTable.h"
#include "platform/core/Commands.h"

class QWidget;

namespace platform::gui {

// Builds the QMenu a pop-up menu stands for, with the items of its own level
// enabled and checked as the target's command states say; each sub-menu asks
// for the states of its items when it opens. With a table the items carry
// their commands' status-bar prompts. The target must outlive the menu.
QMenu* BuildMenu(const PopupMenu& menu, CommandTarget* target, QWidget* parent,
                 const CommandTable* table = nullptr);
// The same, but every level, its own included, asks when it opens: the pop-ups
// of a menu bar, built once and shown many times.
QMenu* BuildMenuAskedOnShow(const QString& title, const PopupMenu& menu, CommandTarget* target,
                            QWidget* parent, const CommandTable* table = nullptr);

// Asks the target for the states of the menu's own level and shows them:
// enabled, checked, radio marks (a run of radio items is one group), texts.
void ApplyMenuStates(QMenu& qmenu, const PopupMenu& menu, CommandTarget* target);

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
