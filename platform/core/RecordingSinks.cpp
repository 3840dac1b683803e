// Recording message sink: scripted answers and the record of boxes shown.
#include "platform/core/RecordingSinks.h"

namespace platform {

namespace {

// The opposite of CautiousAnswer where the two differ: a YesNo box gives Yes here and No there.
MessageAnswer FirstButton(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
      return MessageAnswer::Retry;
    case MessageButtons::AbortRetryIgnore:
      break;
  }
  return MessageAnswer::Abort;
}

}  // namespace

MessageAnswer RecordingMessageSink::Show(const MessageBox& box) {
  shown_.push_back(box);
  // Queued answers are not checked against the box's buttons, so a test must queue one that fits.
  if (answers_.empty()) return FirstButton(box.buttons);
  const MessageAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::string> RecordingMessageSink::Texts() const {
  std::vector<std::string> texts;
  for (const MessageBox& box : shown_) texts.push_back(box.text);
  return texts;
}

// With `fail` set, nothing is recorded and no command runs.
bool RecordingMenuHost::TrackPopupMenu(const PopupMenu& menu, int x, int y, CommandTarget* target) {
  if (fail) return false;
  // States are queried before the command runs, since running it could change them.
  shown_.push_back({menu, QueryMenuStates(menu, target), x, y});
  // A choice of 0 or a null target still records the menu and returns true.
  if (choice && target) ExecuteChosenCommand(target, choice);
  return true;
}

}  // namespace platform
