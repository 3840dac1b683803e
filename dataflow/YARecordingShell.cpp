// Recording shell: folders from a table, cursor requests counted.
#include "dataflow/YARecordingShell.h"

std::string YARecordingShell::GetAppPath(int kind) {
  auto found = paths_.find(kind);
  return found == paths_.end() ? std::string() : found->second;
}

void YARecordingShell::BeginWaitCursor() {
  ++waitDepth_;
  ++waitShows_;
}

void YARecordingShell::EndWaitCursor() { --waitDepth_; }
