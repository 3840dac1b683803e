// The model choice's right-click menu and the group of mutually exclusive check boxes.
#include "dataflow/ELModel.h"
#include "dataflow/YAShell.h"

namespace {

// Offers a one-entry help menu for a model choice and keeps a group of choices down to a single
// checked member. BuildContextMenu and OnContextCommand share this command number, so a pick in
// the menu is recognised when it comes back.
constexpr unsigned kWhatsThis = ELCommand::First + 2;

}  // namespace

platform::PopupMenu ELModel::BuildContextMenu() const {
  platform::PopupMenu menu;
  menu.AddItem(kWhatsThis, "What's this");
  return menu;
}

void ELModel::ShowContextMenu(int x, int y, platform::MenuHost* host) {
  if (host) host->TrackPopupMenu(BuildContextMenu(), x, y, this);
}

int ELModel::OnContextCommand(unsigned number, int code, platform::CommandState* state, void* handlerInfo) {
  if (number != kWhatsThis) return 0;
  // Without a topic there is nothing to open.
  if (code == platform::CommandCode::UpdateState && state) state->Enable(helpId_ != 0);
  // A call with handlerInfo set, or with no topic, opens nothing but still returns 1 as handled.
  if (code == platform::CommandCode::Execute && !handlerInfo && helpId_ != 0) {
    YAHelpContext help;
    help.SetHelpId(helpId_);
    help.ShowHelp(true);
  }
  return 1;
}

void ELModelGroup::SetMembers(ELModel* a, ELModel* b, ELModel* c, ELModel* d) {
  members_.clear();
  // Null members are skipped and the rest close up: with b null, c gets index 1 for Check.
  for (ELModel* m : {a, b, c, d})
    if (m) members_.push_back(m);
  if (!members_.empty()) Check(0);
}

void ELModelGroup::Check(int k) {
  for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->SetChecked(static_cast<int>(i) == k ? 1 : 0);
}
