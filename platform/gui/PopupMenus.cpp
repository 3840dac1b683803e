// Turning a pop-up menu and its command states into a QMenu, and running it.
#include "platform/gui/PopupMenus.h"

#include <QActionGroup>
#include <memory>
#include <vector>

namespace platform::gui {

namespace {

// Fills the actions of one level; sub-menus ask for their states on opening.
void AddItems(QMenu& qmenu, const PopupMenu& menu, CommandTarget* target, const CommandTable* table) {
  // Actions go in one for one and in item order, separators and sub-menus included, because
  // ApplyMenuStates pairs actions with items by position. An item left out here would shift the
  // states of those after it.
  for (const MenuItem& item : menu.Items()) {
    if (item.IsSeparator()) {
      qmenu.addSeparator();
      continue;
    }
    if (item.IsSubMenu()) {
      // The sub-menu is a child of this menu, so it is deleted along with it.
      QMenu* sub =
          BuildMenuAskedOnShow(QString::fromStdString(item.text), *item.subMenu, target, &qmenu, table);
      qmenu.addMenu(sub);
      continue;
    }
    QAction* action = qmenu.addAction(QString::fromStdString(item.text));
    // TrackPopupMenu reads this id back from the chosen action.
    action->setData(item.id);
    if (table) action->setStatusTip(QString::fromStdString(table->StatusText(item.id)));
  }
}

}  // namespace

QMenu* BuildMenu(const PopupMenu& menu, CommandTarget* target, QWidget* parent, const CommandTable* table) {
  auto* qmenu = new QMenu(parent);
  AddItems(*qmenu, menu, target, table);
  ApplyMenuStates(*qmenu, menu, target);
  return qmenu;
}

QMenu* BuildMenuAskedOnShow(const QString& title, const PopupMenu& menu, CommandTarget* target,
                            QWidget* parent, const CommandTable* table) {
  auto* qmenu = new QMenu(title, parent);
  AddItems(*qmenu, menu, target, table);
  // The menu may open long after the caller's PopupMenu is gone, so the slot shares ownership of a
  // copy. The target is held as a bare pointer.
  auto items = std::make_shared<const PopupMenu>(menu);
  QObject::connect(qmenu, &QMenu::aboutToShow, qmenu,
                   [qmenu, items, target] { ApplyMenuStates(*qmenu, *items, target); });
  return qmenu;
}

void ApplyMenuStates(QMenu& qmenu, const PopupMenu& menu, CommandTarget* target) {
  const std::vector<CommandState> states = QueryMenuStates(menu, target);
  const QList<QAction*> actions = qmenu.actions();
  // Radio groups are made afresh: a state may stop being a radio mark.
  for (QActionGroup* group : qmenu.findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly))
    delete group;
  QActionGroup* run = nullptr;
  // Counts command items, while `i` counts separators and sub-menus too: for Open, separator,
  // Close, the items at 0 and 2 take states 0 and 1.
  std::size_t next = 0;
  for (qsizetype i = 0; i < actions.size() && i < static_cast<qsizetype>(menu.Items().size()); ++i) {
    const MenuItem& item = menu.Items()[static_cast<std::size_t>(i)];
    QAction* action = actions[i];
    if (item.IsSeparator() || item.IsSubMenu()) {
      run = nullptr;
      continue;
    }
    const CommandState& state = states[next++];
    // Falling back to the item's own text undoes a text set at an earlier opening.
    action->setText(QString::fromStdString(state.HasText() ? state.GetText() : item.text));
    action->setEnabled(state.IsEnabled());
    if (state.IsRadio()) {
      if (!run) {
        run = new QActionGroup(&qmenu);
        // Optional exclusion lets a run show no mark when the target marks none of its items.
        run->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
      }
      run->addAction(action);
    } else {
      run = nullptr;
    }
    action->setCheckable(state.IsRadio() || state.GetCheck() != 0);
    action->setChecked(state.GetCheck() != 0);
  }
}

bool WidgetMenuHost::TrackPopupMenu(const PopupMenu& menu, int x, int y, CommandTarget* target) {
  if (menu.Empty()) return false;
  // Owned here although it has a parent, so menus do not pile up on the window. `chosen` belongs
  // to this menu, so its id must be read before the return.
  std::unique_ptr<QMenu> qmenu(BuildMenu(menu, target, window_));
  const QPoint at(x, y);
  QAction* chosen = run_ ? run_(*qmenu, at) : qmenu->exec(at);
  if (chosen && target) ExecuteChosenCommand(target, chosen->data().toUInt());
  return true;
}

}  // namespace platform::gui
