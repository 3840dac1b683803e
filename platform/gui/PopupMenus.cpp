// Turning a pop-up menu and its command states into a QMenu, and running it.
#include "platform/gui/PopupMenus.h"

#include <memory>
#include <vector>

namespace platform::gui {

QMenu* BuildMenu(const PopupMenu& menu, CommandTarget* target, QWidget* parent) {
  auto* qmenu = new QMenu(parent);
  const std::vector<CommandState> states = QueryMenuStates(menu, target);
  std::size_t next = 0;
  for (const MenuItem& item : menu.Items()) {
    if (item.IsSeparator()) {
      qmenu->addSeparator();
      continue;
    }
    const CommandState& state = states[next++];
    QAction* action =
        qmenu->addAction(QString::fromStdString(state.GetText().empty() ? item.text : state.GetText()));
    action->setData(item.id);
    action->setEnabled(state.IsEnabled());
    if (state.GetCheck()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  return qmenu;
}

bool WidgetMenuHost::TrackPopupMenu(const PopupMenu& menu, int x, int y, CommandTarget* target) {
  if (menu.Empty()) return false;
  std::unique_ptr<QMenu> qmenu(BuildMenu(menu, target, window_));
  const QPoint at(x, y);
  QAction* chosen = run_ ? run_(*qmenu, at) : qmenu->exec(at);
  if (chosen && target) target->OnCommand(chosen->data().toUInt(), CommandCode::Execute, nullptr, nullptr);
  return true;
}

}  // namespace platform::gui
