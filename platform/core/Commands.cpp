// Pop-up menu contents, the state query hosts make before showing one, and routing along a chain.
#include "platform/core/Commands.h"

namespace platform {

std::vector<unsigned> PopupMenu::Ids() const {
  std::vector<unsigned> ids;
  for (const MenuItem& item : items_)
    if (!item.IsSeparator() && !item.IsSubMenu()) ids.push_back(item.id);
  return ids;
}

void QueryCommandState(CommandTarget* target, CommandState& state) {
  if (!target || !target->OnCommand(state.GetId(), CommandCode::UpdateState, &state, nullptr))
    state.Enable(false);
}

CommandState QueryCommandState(CommandTarget* target, unsigned id) {
  CommandState state(id);
  QueryCommandState(target, state);
  return state;
}

std::vector<CommandState> QueryMenuStates(const PopupMenu& menu, CommandTarget* target) {
  std::vector<CommandState> states;
  for (const MenuItem& item : menu.Items()) {
    if (item.IsSeparator() || item.IsSubMenu()) continue;
    states.emplace_back(item.id);
    QueryCommandState(target, states.back());
  }
  return states;
}

bool ExecuteCommand(CommandTarget* target, unsigned id) {
  if (!QueryCommandState(target, id).IsEnabled()) return false;
  return target->OnCommand(id, CommandCode::Execute, nullptr, nullptr) != 0;
}

int CommandChain::OnCommand(unsigned id, int code, CommandState* state, void* handlerInfo) {
  for (CommandTarget* target : targets_)
    if (target && target->OnCommand(id, code, state, handlerInfo)) return 1;
  return 0;
}

}  // namespace platform
