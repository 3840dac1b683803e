// Pop-up menu contents, the state query hosts make before showing one, and routing along a chain.
#include "platform/core/Commands.h"

#include "platform/core/EventGuard.h"

namespace platform {

std::vector<unsigned> PopupMenu::Ids() const {
  std::vector<unsigned> ids;
  for (const MenuItem& item : items_)
    if (!item.IsSeparator() && !item.IsSubMenu()) ids.push_back(item.id);
  return ids;
}

void QueryCommandState(CommandTarget* target, CommandState& state) {
  // A state the target cannot tell is a disabled command. No box here: the bars ask after every key press.
  bool answered = false;
  try {
    answered = target && target->OnCommand(state.GetId(), CommandCode::UpdateState, &state, nullptr);
  } catch (...) {
    answered = false;
  }
  if (!answered) state.Enable(false);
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
  return ExecuteChosenCommand(target, id);
}

bool ExecuteChosenCommand(CommandTarget* target, unsigned id) {
  if (!target) return false;
  int handled = 0;
  const bool completed = RunGuarded(
      [&] { handled = target->OnCommand(id, CommandCode::Execute, nullptr, nullptr); }, kCommandFailed);
  return completed && handled != 0;
}

int CommandChain::OnCommand(unsigned id, int code, CommandState* state, void* handlerInfo) {
  for (CommandTarget* target : targets_)
    if (target && target->OnCommand(id, code, state, handlerInfo)) return 1;
  return 0;
}

}  // namespace platform
