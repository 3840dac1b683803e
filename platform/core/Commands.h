// Command routing as the engine sees it: a command's enabled and check state, and the object that executes
// it.
#pragma once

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
  virtual void SetText(const std::string& text) { text_ = text; }

  bool IsEnabled() const { return enabled_; }
  int GetCheck() const { return check_; }
  const std::string& GetText() const { return text_; }

 private:
  unsigned id_;
  bool enabled_ = true;
  int check_ = 0;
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

// One entry of a pop-up menu: a command, or a separator (id 0).
struct MenuItem {
  unsigned id = 0;
  std::string text;  // '&' marks the access key
  bool IsSeparator() const { return id == 0; }
};

// A pop-up menu as built by its owner, before it is shown.
class PopupMenu {
 public:
  void AddItem(unsigned id, const std::string& text) { items_.push_back({id, text}); }
  void AddSeparator() { items_.push_back({0, std::string()}); }
  const std::vector<MenuItem>& Items() const { return items_; }
  // The commands in menu order, separators left out.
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

// Fills the state of every command of `menu` from `target`, in menu order.
std::vector<CommandState> QueryMenuStates(const PopupMenu& menu, CommandTarget* target);

}  // namespace platform
