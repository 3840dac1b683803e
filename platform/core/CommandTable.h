// The one table every command bar reads: each command's status-bar prompt, tool tip and tool-bar picture, and
// the accelerator keys that send it.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Modifier keys of an accelerator, or-ed together.
namespace KeyMod {
constexpr unsigned None = 0;
constexpr unsigned Shift = 1;
constexpr unsigned Ctrl = 2;
constexpr unsigned Alt = 4;
}  // namespace KeyMod

// A key as accelerators name it: a virtual-key code (letters by their
// capital, digits 48..57, F1 is 112) and the modifiers held with it.
struct KeyChord {
  int key = 0;
  unsigned modifiers = KeyMod::None;
  friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// Virtual-key codes the editor rule names.
namespace VKey {
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Delete = 46;
constexpr int F2 = 113;
}  // namespace VKey

// True for the keys an in-place editor with the focus keeps from every
// accelerator: Return, Escape, Delete and F2 with or without Shift or Ctrl,
// and any key with Ctrl. With Alt the key is a menu or accelerator key and
// the editor lets it go.
bool EditorKeepsKey(const KeyChord& key);

struct CommandInfo {
  unsigned id = 0;
  // The status-bar prompt, then after a line feed the tool tip.
  std::string prompt;
  // The tool-bar picture (an SVG or PNG file or resource); empty when none.
  std::string image;
};

struct Accelerator {
  KeyChord key;
  unsigned id = 0;
};

class CommandTable {
 public:
  // Adding an id again replaces its entry.
  void Add(unsigned id, const std::string& prompt, const std::string& image = std::string());
  // A key sends one command: binding a key again moves it to the new command.
  void AddAccelerator(const KeyChord& key, unsigned id);

  // Null for a command the table does not hold.
  const CommandInfo* Find(unsigned id) const;
  // The prompt's first line, or empty.
  std::string StatusText(unsigned id) const;
  // The prompt after its line feed; empty when the prompt has none.
  std::string ToolTip(unsigned id) const;
  std::string Image(unsigned id) const;

  // 0 when no accelerator has the key.
  unsigned CommandForKey(const KeyChord& key) const;
  // The keys of a command in the order they were added.
  std::vector<KeyChord> KeysOf(unsigned id) const;
  const std::vector<Accelerator>& Accelerators() const { return accelerators_; }
  const std::vector<CommandInfo>& Commands() const { return commands_; }

 private:
  std::vector<CommandInfo> commands_;
  std::vector<Accelerator> accelerators_;
};

}  // namespace platform
