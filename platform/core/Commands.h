// Command routing as the engine sees it: a command's enabled and check state, and the object that executes
// it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Codes a command target is called with.
namespace CommandCode {
constexpr int Execute = 0;
constexpr int UpdateState = -1;  // fill the command state; do not execute
}  // namespace CommandCode

// What a menu item, toolbar button or accelerator shows of one command; the
// target fills it when asked with CommandCode::UpdateState.
class CommandState {
 public:
  explicit CommandState(unsigned id = 0) : id_(id) {}
  virtual ~CommandState() = default;

  unsigned GetId() const { return id_; }
  virtual void Enable(bool on) { enabled_ = on; }
  // 0 clear, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check) { check_ = check; }
  // A check shown as the mark of one choice of a group (a bullet, not a tick).
  virtual void SetRadio(bool on) {
    radio_ = true;
    check_ = on ? 1 : 0;
  }
  virtual void SetText(const std::string& text) {
    text_ = text;
    textSet_ = true;
  }

  bool IsEnabled() const { return enabled_; }
  int GetCheck() const { return check_; }
  bool IsRadio() const { return radio_; }
  const std::string& GetText() const { return text_; }
  // Whether the target set a text (an empty one included).
  bool HasText() const { return textSet_; }

 private:
  unsigned id_;
  bool enabled_ = true;
  int check_ = 0;
  bool radio_ = false;
  bool textSet_ = false;
  std::string text_;
};

// An object commands are routed to. Nonzero means the command is one of its
// own (handled, or its state filled); 0 lets routing try the next target.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // code Execute with no handler information executes; UpdateState with a
  // state object fills it. handlerInfo is for routing queries and is null otherwise.
  virtual int OnCommand(unsigned id, int code, CommandState* state, void* handlerInfo) = 0;
};

class PopupMenu;

// One entry of a pop-up menu: a command, a sub-menu, or a separator (id 0 and
// no sub-menu). A sub-menu item has no command of its own.
struct MenuItem {
  unsigned id = 0;
  std::string text;  // '&' marks the access key; a tab puts the key text after it
  std::shared_ptr<const PopupMenu> subMenu;
  bool IsSeparator() const { return id == 0 && !subMenu; }
  bool IsSubMenu() const { return subMenu != nullptr; }
};

// A pop-up menu as built by its owner, before it is shown.
class PopupMenu {
 public:
  void AddItem(unsigned id, const std::string& text) { items_.push_back({id, text, nullptr}); }
  void AddSeparator() { items_.push_back({0, std::string(), nullptr}); }
  void AddSubMenu(const std::string& text, PopupMenu menu) {
    items_.push_back({0, text, std::make_shared<const PopupMenu>(std::move(menu))});
  }
  const std::vector<MenuItem>& Items() const { return items_; }
  // The commands of this level in menu order, separators and sub-menus left out.
  std::vector<unsigned> Ids() const;
  bool Empty() const { return items_.empty(); }

 private:
  std::vector<MenuItem> items_;
};

// The window a pop-up menu is shown over. Before showing, the host asks the
// target for the state of every command (UpdateState); the command chosen is
// executed through the target (Execute). Returns false when no menu could be shown.
class MenuHost {
 public:
  virtual ~MenuHost() = default;
  // x and y in screen coordinates; the menu is tracked with the right button.
  virtual bool TrackPopupMenu(const PopupMenu& menu, int x, int y, CommandTarget* target) = 0;
};

// Asks the target for the state of one command. A command no target answers
// is disabled, as is every command without a target.
void QueryCommandState(CommandTarget* target, CommandState& state);
CommandState QueryCommandState(CommandTarget* target, unsigned id);

// Fills the state of every command of `menu`'s own level from `target`, in
// menu order; a sub-menu's commands are asked when the sub-menu opens.
std::vector<CommandState> QueryMenuStates(const PopupMenu& menu, CommandTarget* target);

// Executes a command the way a menu, a button or an accelerator sends it:
// only while its state says it is enabled. false when it was not executed.
// Whatever the command throws is shown (RunGuarded) and goes no further.
bool ExecuteCommand(CommandTarget* target, unsigned id);
// Executes the command a pop-up menu's user chose from the states it showed, under the same guard.
bool ExecuteChosenCommand(CommandTarget* target, unsigned id);

// Routes a command to targets in order (the active view, its document, the
// frame, the application); the first that answers it owns it, for the state
// query and the execution alike.
class CommandChain : public CommandTarget {
 public:
  // Null entries are skipped, so a frame can pass "no active view" as it is.
  void SetTargets(std::vector<CommandTarget*> targets) { targets_ = std::move(targets); }
  const std::vector<CommandTarget*>& Targets() const { return targets_; }
  int OnCommand(unsigned id, int code, CommandState* state, void* handlerInfo) override;

 private:
  std::vector<CommandTarget*> targets_;
};

}  // namespace platform
