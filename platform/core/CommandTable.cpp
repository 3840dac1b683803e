// Look-ups in the command table, and the keys an in-place editor keeps.
#include "platform/core/CommandTable.h"

#include <algorithm>

namespace platform {

bool EditorKeepsKey(const KeyChord& key) {
  // Tested first, so Ctrl+Alt with a key is let go although Ctrl alone would keep it.
  if (key.modifiers & KeyMod::Alt) return false;
  if (key.modifiers & KeyMod::Ctrl) return key.key != 0;
  return key.key == VKey::Return || key.key == VKey::Escape || key.key == VKey::Delete || key.key == VKey::F2;
}

void CommandTable::Add(unsigned id, const std::string& prompt, const std::string& image) {
  for (CommandInfo& info : commands_) {
    if (info.id != id) continue;
    // Replaced in place, so the command keeps its position in Commands(). An omitted image clears
    // the earlier one.
    info.prompt = prompt;
    info.image = image;
    return;
  }
  commands_.push_back({id, prompt, image});
}

void CommandTable::AddAccelerator(const KeyChord& key, unsigned id) {
  // Removing the old binding first leaves one entry per key, so the first match in CommandForKey
  // is the sole one.
  std::erase_if(accelerators_, [&](const Accelerator& a) { return a.key == key; });
  accelerators_.push_back({key, id});
}

// The pointer refers into commands_, so a later Add that appends can invalidate it.
const CommandInfo* CommandTable::Find(unsigned id) const {
  for (const CommandInfo& info : commands_)
    if (info.id == id) return &info;
  return nullptr;
}

std::string CommandTable::StatusText(unsigned id) const {
  const CommandInfo* info = Find(id);
  if (!info) return std::string();
  // Without a line feed find gives npos and substr returns the whole prompt. "Save the file\nSave"
  // gives "Save the file" here and "Save" in ToolTip.
  return info->prompt.substr(0, info->prompt.find('\n'));
}

std::string CommandTable::ToolTip(unsigned id) const {
  const CommandInfo* info = Find(id);
  if (!info) return std::string();
  const std::size_t feed = info->prompt.find('\n');
  return feed == std::string::npos ? std::string() : info->prompt.substr(feed + 1);
}

std::string CommandTable::Image(unsigned id) const {
  const CommandInfo* info = Find(id);
  return info ? info->image : std::string();
}

unsigned CommandTable::CommandForKey(const KeyChord& key) const {
  for (const Accelerator& a : accelerators_)
    if (a.key == key) return a.id;
  return 0;
}

std::vector<KeyChord> CommandTable::KeysOf(unsigned id) const {
  std::vector<KeyChord> keys;
  for (const Accelerator& a : accelerators_)
    if (a.id == id) keys.push_back(a.key);
  return keys;
}

}  // namespace platform
