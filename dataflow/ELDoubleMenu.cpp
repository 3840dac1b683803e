// The numeric parameter's right-click menu: which items it offers, what they do and their check marks.
#include "dataflow/ELDouble.h"
#include "dataflow/ELDoubleProperties.h"
#include "dataflow/YAShell.h"

using namespace ELDoubleFlags;

namespace {

namespace Cmd {
// These numbers must stay distinct and within ELCommand::First to ELCommand::Last, or
// OnContextCommand rejects them before its switch. Some names match state flags, so the prefix
// matters: Cmd::UserOverride is a menu command, plain UserOverride a flag.
constexpr unsigned Properties = ELCommand::First;
constexpr unsigned WhatsThis = ELCommand::First + 1;
constexpr unsigned OverrideLibrary = ELCommand::First + 2;
constexpr unsigned EngMultipliers = ELCommand::First + 3;
constexpr unsigned UserOverride = ELCommand::First + 4;
constexpr unsigned SetUnused = ELCommand::First + 5;
}  // namespace Cmd

}  // namespace

platform::PopupMenu ELDouble::BuildContextMenu() const {
  platform::PopupMenu menu;
  menu.AddItem(Cmd::WhatsThis, "What's this");
  menu.AddItem(Cmd::Properties, "Properties");
  menu.AddSeparator();
  // A locked library value loses both "Override Library" and "Set Unused", since either would set
  // it aside.
  const bool locked = Has(FromLibrary) && Has(LibraryLocked);
  if (Has(FromLibrary) && !Has(LibraryLocked)) menu.AddItem(Cmd::OverrideLibrary, "Override Library");
  if (Has(Computed)) menu.AddItem(Cmd::UserOverride, "User Override");
  if (Has(OmitAllowed) && !locked) menu.AddItem(Cmd::SetUnused, "Set Unused");
  menu.AddItem(Cmd::EngMultipliers, "Eng Multipliers");
  return menu;
}

void ELDouble::ShowContextMenu(int x, int y, platform::MenuHost* host) {
  if (host) host->TrackPopupMenu(BuildContextMenu(), x, y, this);
}

// Serves both running a command and updating its menu item. It returns 1 for a known command even
// when nothing is done, and 0 passes the number on.
int ELDouble::OnContextCommand(unsigned number, int code, platform::CommandState* state, void* handlerInfo) {
  if (number < ELCommand::First || number > ELCommand::Last) return 0;
  // A call with handlerInfo set must not act, so it only gets the return value.
  const bool execute = code == platform::CommandCode::Execute && !handlerInfo;
  platform::CommandState* check = code == platform::CommandCode::UpdateState ? state : nullptr;
  switch (number) {
    case Cmd::Properties:
      if (execute) ShowProperties();
      return 1;
    case Cmd::WhatsThis:
      if (execute && helpId_ != 0) {
        YAHelpContext help;
        help.SetHelpId(helpId_);
        help.ShowHelp(true);
      }
      // Without a topic there is nothing to open.
      if (check) check->Enable(helpId_ != 0);
      return 1;
    case Cmd::OverrideLibrary:
      // The lock is tested again because a command number can arrive without this menu having been
      // built.
      if (execute && !Has(LibraryLocked)) SetOverride(Has(OverrideActive) ? 0 : 1, 1);
      if (check) check->SetCheck(Has(OverrideActive) ? 1 : 0);
      return 1;
    case Cmd::EngMultipliers:
      if (execute) {
        flags_ ^= EngMultipliers;
        // The number itself is unchanged; setting it again lets its text follow the new prefix
        // setting.
        SetValue(value_, 1);
      }
      if (check) check->SetCheck(Has(EngMultipliers) ? 1 : 0);
      return 1;
    case Cmd::UserOverride:
      if (execute && Has(UserOverride)) ClearUserOverride(1);
      // The item drops the user's value; with none there is nothing for it to do.
      if (check) {
        check->SetCheck(Has(UserOverride) ? 1 : 0);
        check->Enable(Has(UserOverride));
      }
      return 1;
    case Cmd::SetUnused:
      // Unlike the library and template paths, a user's choice is reported to the owner through
      // the last argument.
      if (execute) SetUnused(Has(NotUsed) ? 0 : 1, 1, 1);
      if (check) check->SetCheck(Has(NotUsed) ? 1 : 0);
      return 1;
    default:
      return 0;
  }
}

// The numbers are kept as float, so 0.1 comes back only to about seven digits. A mode outside
// ELStepMode, such as the page's -1, makes StepTarget return 0 unless it is stepping through
// choices.
void ELDouble::SetStepRule(int mode, double increment, double ratio) {
  stepMode_ = mode;
  increment_ = static_cast<float>(increment);
  ratio_ = static_cast<float>(ratio);
}

// The sheet works on its own copy, so a cancelled run leaves the parameter unchanged.
int ELDouble::ShowProperties() {
  ELDoublePropertiesRunner* runner = GetPropertiesRunner();
  if (!runner) return 0;
  ELDoublePropertiesData sheet;
  sheet.Fill(*this);
  if (!runner->Run(sheet)) return 0;
  sheet.Apply(*this);
  return 1;
}
