// Pop-up menu contents and the state query hosts make before showing one.
#include "platform/core/Commands.h"

namespace platform {

std::vector<unsigned> PopupMenu::Ids() const {
  std::vector<unsigned> ids;
  for (const MenuItem& item : items_)
    if (!item.IsSeparator()) ids.push_back(item.id);
  return ids;
}

std::vector<CommandState> QueryMenuStates(const PopupMenu& menu, CommandTarget* target) {
  std::vector<CommandState> states;
  for (const MenuItem& item : menu.Items()) {
    if (item.IsSeparator()) continue;
    states.emplace_back(item.id);
    if (target) target->OnCommand(item.id, CommandCode::UpdateState, &states.back(), nullptr);
  }
  return states;
}

}  // namespace platform
