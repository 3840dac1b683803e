// In-memory message window: lines, remembered help contexts, show requests.
#include "dataflow/YATextMessageLog.h"

#include "dataflow/RecalcMessageTexts.h"

// Appends each message to a list of lines and, for help messages, pairs the line's index with a
// help context that the queries scan from the front. Clear empties both lists together because the
// indices refer to the lines.
YAMessageLog::~YAMessageLog() = default;

void YATextMessageLog::WriteHelpMessage(const char* prefix, int id, const char* detail) {
  const char* text = RecalcMessageText(id);
  std::string line;
  if (prefix) line += prefix;
  if (text) line += text;
  if (detail) line += detail;
  // The index is taken before the append, so it names the new line. Past the cap the line is still
  // written without a context.
  if (static_cast<int>(remembered_.size()) < kMaxRememberedMessages)
    remembered_.emplace_back(static_cast<int>(lines_.size()), id + kHelpContextOffset);
  lines_.push_back(std::move(line));
}

void YATextMessageLog::WriteLine(const std::string& line) { lines_.push_back(line); }

void YATextMessageLog::Clear() {
  lines_.clear();
  remembered_.clear();
}

bool YATextMessageLog::HasMessage(int id) const {
  for (const auto& entry : remembered_)
    if (entry.second == id + kHelpContextOffset) return true;
  return false;
}

std::string YATextMessageLog::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

int YATextMessageLog::HelpContextOfLine(int line) const {
  for (const auto& entry : remembered_)
    if (entry.first == line) return entry.second;
  return 0;
}
