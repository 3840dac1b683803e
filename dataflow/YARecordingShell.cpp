// Recording shell: keeps message boxes and help requests in order.
#include "dataflow/YARecordingShell.h"

void YARecordingShell::ShowMessageWithHelp(int id, const std::string& detail) {
  requests_.push_back({kMessageWithHelp, id, detail});
}

void YARecordingShell::ShowStringMessage(int id) { requests_.push_back({kStringMessage, id, std::string()}); }

void YARecordingShell::ShowTextMessage(const std::string& text) {
  requests_.push_back({kTextMessage, 0, text});
}

void YARecordingShell::ShowHelpContext(int id) { requests_.push_back({kHelpContext, id, std::string()}); }

void YARecordingShell::ShowHelpKeyword(const std::string& keyword) {
  requests_.push_back({kHelpKeyword, 0, keyword});
}

std::string YARecordingShell::GetAppPath(int kind) {
  auto found = paths_.find(kind);
  return found == paths_.end() ? std::string() : found->second;
}

void YARecordingShell::BeginWaitCursor() {
  ++waitDepth_;
  ++waitShows_;
}

void YARecordingShell::EndWaitCursor() { --waitDepth_; }
